#include "ui/main/game_frame.h"

#include <QStyle>
#include <QStyleFactory>

namespace quorvane {

GameFrame::GameFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    // One style for every frame, kept for the whole run: a widget does not own its style.
    static QStyle* const etched = QStyleFactory::create(QStringLiteral("Windows"));
    if (etched != nullptr)
        setStyle(etched);
}

} // namespace quorvane
