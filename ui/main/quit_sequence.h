#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace quorvane {

class MessageBox;
class WinnersLogStore;

// The farewell box's texts. The sentences are joined by a line feed and then a
// carriage return, in that order.
inline constexpr const char* kFarewellTitle =
    QT_TRANSLATE_NOOP("quorvane::QuitProgram", "If you win a large amount of money...");
QString FarewellText();

// Ends the whole process with status 0.
class ProcessEnd {
public:
    virtual ~ProcessEnd() = default;
    virtual void EndProcess() = 0;
};

// Ends at once: no further event is handled and no close handler runs, so
// every window goes with the process. Standard streams are flushed first.
class ImmediateProcessEnd final : public ProcessEnd {
public:
    [[noreturn]] void EndProcess() override;
};

// The regular way out: the farewell box (the stop icon), then the winners log
// is removed, then the process ends with status 0. A log that stays with
// something in it is told in a warning box before the end. There is no way
// back once it has started.
void QuitProgram(QWidget* parent, MessageBox& box, WinnersLogStore& log, ProcessEnd& end);

} // namespace quorvane
