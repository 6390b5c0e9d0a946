#include "ui/common/message_box.h"

#include <QMessageBox>

namespace quorvane {

void QtMessageBox::ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                               const QString& text) {
    // A plain-text label breaks the line at a line feed but would draw a
    // carriage return as a stray glyph on some fonts, so only the display drops it.
    QString shown = text;
    shown.remove(QChar(13));
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning, title,
                    shown, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace quorvane
