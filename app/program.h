#pragma once

#include "app/print_stopper.h"
#include "core/random_source.h"
#include "log/winners_log.h"
#include "platform/system_clock.h"
#include "ui/about/single_about_window.h"
#include "ui/common/message_box.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"
#include "ui/print/print_devices.h"

#include <QString>

#include <filesystem>

namespace quorvane {

// The program's services wired to its main window, apart from main() so that
// a test can build the program as it ships. main() gives it the program's own
// folders; a test, folders of its own.
class Program {
public:
    // The winners log is kept in programFolder, or in userFolder where that
    // cannot be written or is empty, as for an installed copy. The help is
    // looked for in `language` first.
    Program(const std::filesystem::path& programFolder, const std::filesystem::path& userFolder,
            const QString& language);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Form1& Window() { return m_form; }
    const WinnersLog& Log() const { return m_log; }

private:
    SystemClock m_clock;
    XoshiroRandomSource m_random{m_clock};
    WinnersLog m_log;
    QtMessageBox m_messages;
    ImmediateProcessEnd m_end;
    SingleAboutWindow m_about;
    ViewerHelpEngine m_help;
    // The Open dialog starts in the winners log's folder, wherever the log went.
    QtPrintDevices m_print{[this] { return m_log.Path().parent_path(); }, &m_messages};
    Form1 m_form;
    PrintStopper m_stopper{m_form.Printing()};
};

} // namespace quorvane
