#include "ui/main/quit_sequence.h"

#include "log/winners_log.h"

#include "ui/common/message_box.h"
#include "ui/common/translation.h"

#include <QFile>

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
    // A log that stays on disk is the user's to know of before the program
    // goes; standard error has it in English already.
    for (const RemovalFailure& failure : log.RemoveWinnersLog())
        box.ShowMessage(
            parent, MessageIcon::Warning,
            QCoreApplication::translate("quorvane::QuitProgram", "Winners log not removed"),
            //: %1 is the file's full path; %2 says why, as a clause: "it is a folder".
            QCoreApplication::translate("quorvane::QuitProgram",
                                        "The winners log could not be removed or emptied:\n%1\n\n"
                                        "Reason: %2.\n\nWhat it holds stays on the disk.")
                .arg(QFile::decodeName(failure.Path.c_str()), SystemReason(failure.Error)));
    end.EndProcess();
}

} // namespace quorvane
