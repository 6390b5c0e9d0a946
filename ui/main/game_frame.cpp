#include "ui/main/game_frame.h"

#include <QFontMetrics>
#include <QPainter>

namespace quorvane {

void GameFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QPalette& colours = palette();

    // The border runs through the middle of the caption's line.
    const QRect border = rect().adjusted(0, metrics.height() / 2, -2, -2);
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(border);
    painter.setPen(colours.color(QPalette::Light));
    painter.drawRect(border.translated(1, 1));

    const int indent = metrics.averageCharWidth();
    const QRect caption(indent, 0, metrics.horizontalAdvance(title()) + indent, metrics.height());
    painter.fillRect(caption, colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

} // namespace quorvane
