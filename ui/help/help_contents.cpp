#include "ui/help/help_contents.h"

#include "ui/help/help_engine.h"

#include <QWidget>

#include <cstdint>

namespace quorvane {

void ShowHelpContents(HelpEngine& engine, QWidget& mainWindow) {
    // The engine takes a 32-bit handle; X11 window ids fit in one.
    const auto hwnd = static_cast<std::int32_t>(mainWindow.winId());
    [[maybe_unused]] const std::int32_t result =
        engine.WinHelpA(hwnd, kHelpFileName, HELP_CONTENTS, 0);
}

} // namespace quorvane
