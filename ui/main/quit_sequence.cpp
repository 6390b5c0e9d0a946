/*
 * Composes the farewell and carries out the quit, each step waiting for the one before: the log
 * must be removed before the process end is called, since the immediate one never returns.
 */
#include "ui/main/quit_sequence.h"

#include "log/winners_log.h"

#include "ui/common/message_box.h"

#include <cstdio>
#include <unistd.h>

namespace quorvane {

QString FarewellText() {
    return QCoreApplication::translate("quorvane::QuitProgram",
                                       "You could help this struggling programmer.") +
           QChar(10) + QChar(13) +
           QCoreApplication::translate("quorvane::QuitProgram",
                                       "My address can be found in the About menu item.");
}

void ImmediateProcessEnd::EndProcess() {
    // _exit leaves stdio buffers unwritten, so they go out first; nullptr means all open output
    // streams.
    std::fflush(nullptr);
    ::_exit(0);
}

void QuitProgram(QWidget* parent, MessageBox& box, WinnersLogStore& log, ProcessEnd& end) {
    box.ShowMessage(parent, MessageIcon::Stop,
                    QCoreApplication::translate("quorvane::QuitProgram", kFarewellTitle),
                    FarewellText());
    log.RemoveWinnersLog();
    end.EndProcess();
}

} // namespace quorvane
