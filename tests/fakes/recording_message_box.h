#pragma once

#include "log/winners_log.h"
#include "ui/common/message_box.h"
#include "ui/main/quit_sequence.h"

#include <QRect>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

namespace quorvane::testing {

// Answers every message box at once, noting what it showed and, given a
// log, whether the log was still there at that moment.
class RecordingMessageBox final : public MessageBox {
public:
    explicit RecordingMessageBox(const WinnersLogStore* log = nullptr) : m_log(log) {}
    void ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                     const QString& text) override {
        if (WhenShown)
            WhenShown();
        Calls.push_back(
            {owner, icon, title, text, m_log && std::filesystem::exists(m_log->Path()), {}});
    }
    void ShowMessageClearOf(QWidget* owner, MessageIcon icon, const QString& title,
                            const QString& text, const QRect& keepClear) override {
        ShowMessage(owner, icon, title, text);
        Calls.back().KeepClear = keepClear;
    }

    struct Call {
        QWidget* Parent;
        MessageIcon Icon;
        QString Title;
        QString Text;
        bool LogPresent;
        QRect KeepClear; // empty for a box placed as Qt places it
    };
    std::vector<Call> Calls;
    // Runs as each box comes up, to look at what the windows behind it show.
    std::function<void()> WhenShown;

private:
    const WinnersLogStore* m_log;
};

// Notes each end request instead of ending the test run, with whether the log
// was still there.
class RecordingProcessEnd final : public ProcessEnd {
public:
    explicit RecordingProcessEnd(const WinnersLogStore* log = nullptr) : m_log(log) {}
    void EndProcess() override {
        LogPresentAtEnd.push_back(m_log && std::filesystem::exists(m_log->Path()));
    }

    std::vector<bool> LogPresentAtEnd;

private:
    const WinnersLogStore* m_log;
};

} // namespace quorvane::testing
