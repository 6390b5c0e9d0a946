#pragma once

#include "core/random_source.h"
#include "log/winners_log.h"
#include "ui/about_window.h"
#include "ui/form1.h"
#include "ui/help_engine.h"
#include "ui/quit_sequence.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane::testing {

class FixedClock final : public Clock {
public:
    float SecondsSinceMidnight() override { return 45296.25f; }
};

// Answers the farewell box at once, noting what it showed and whether the
// log was still there at that moment.
class RecordingMessageBox final : public StopMessageBox {
public:
    explicit RecordingMessageBox(const WinnersLog& log) : m_log(log) {}
    void ShowStopMessage(QWidget* parent, const QString& title, const QString& text) override {
        Calls.push_back({parent, title, text, std::filesystem::exists(m_log.Path())});
    }

    struct Call {
        QWidget* Parent;
        QString Title;
        QString Text;
        bool LogPresent;
    };
    std::vector<Call> Calls;

private:
    const WinnersLog& m_log;
};

// Notes each end request instead of ending the test run, with whether the log
// was still there.
class RecordingProcessEnd final : public ProcessEnd {
public:
    explicit RecordingProcessEnd(const WinnersLog& log) : m_log(log) {}
    void EndProcess() override { LogPresentAtEnd.push_back(std::filesystem::exists(m_log.Path())); }

    std::vector<bool> LogPresentAtEnd;

private:
    const WinnersLog& m_log;
};

class NoHelp final : public HelpEngine {
public:
    std::int32_t WinHelpA(std::int32_t, const char*, std::uint32_t, std::int32_t) override {
        return 0;
    }
};

// A winners log in a fresh temporary folder, and the fakes around it.
class LogFixture : public ::testing::Test {
protected:
    LogFixture() { std::filesystem::create_directories(m_programFolder); }

    std::string LogText() const {
        std::ifstream in(m_log.Path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool LogExists() const { return std::filesystem::exists(m_log.Path()); }

    QTemporaryDir m_folder;
    std::filesystem::path m_programFolder{(m_folder.path() + "/program").toStdString()};
    FixedClock m_clock;
    XoshiroRandomSource m_random{m_clock, 0x5eedU};
    WinnersLog m_log{m_programFolder, (m_folder.path() + "/user").toStdString()};
    RecordingMessageBox m_messageBox{m_log};
    RecordingProcessEnd m_end{m_log};
};

// The main window on that log.
class Form1Fixture : public LogFixture {
protected:
    template <typename T = QWidget> T* Find(const QString& name) const {
        T* child = m_form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    AboutWindow m_about;
    NoHelp m_help;
    Form1 m_form{Form1Services{m_random, m_log, m_messageBox, m_end, m_about, m_help}};
};

} // namespace quorvane::testing
