#include "ui/main/quit_sequence.h"

#include "log/winners_log.h"

#include <QMessageBox>

#include <cstdio>
#include <unistd.h>

namespace quorvane {

QString FarewellText() {
    return QStringLiteral("You could help this struggling programmer.") + QChar(10) + QChar(13) +
           QStringLiteral("My address can be found in the About menu item.");
}

void QtStopMessageBox::ShowStopMessage(QWidget* parent, const QString& title, const QString& text) {
    // A plain-text label breaks the line at the line feed but would draw the
    // carriage return as a stray glyph on some fonts, so only the display drops it.
    QString shown = text;
    shown.remove(QChar(13));
    QMessageBox box(QMessageBox::Critical, title, shown, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void ImmediateProcessEnd::EndProcess() {
    std::fflush(nullptr);
    ::_exit(0);
}

void QuitProgram(QWidget* parent, StopMessageBox& box, WinnersLogStore& log, ProcessEnd& end) {
    box.ShowStopMessage(parent, QString::fromUtf8(kFarewellTitle), FarewellText());
    log.RemoveWinnersLog();
    end.EndProcess();
}

} // namespace quorvane
