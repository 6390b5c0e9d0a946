/*
 * Gives tests a winners log in a temporary folder and, one level up, the main window working on
 * that same log. Clock and seed are fixed, so the drawn numbers repeat from run to run. A test
 * drives the window through Find and then reads the log text or the recording fakes, which the
 * window shares with the fixture. Members are built in declaration order, and later ones refer to
 * earlier ones, so their order matters.
 */
#pragma once

#include "core/random_source.h"
#include "log/winners_log.h"
#include "tests/fakes/fixed_clock.h"
#include "tests/fakes/pdf_print_devices.h"
#include "tests/fakes/recording_help_engine.h"
#include "tests/fakes/recording_message_box.h"
#include "tests/support/temp_folder.h"
#include "ui/about/single_about_window.h"
#include "ui/help/help_engine.h"
#include "ui/main/form1.h"
#include "ui/main/quit_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quorvane::testing {

// A winners log in a fresh temporary folder, and the fakes around it.
class LogFixture : public ::testing::Test {
protected:
    // Opens the file anew on each call, in binary so line ends arrive unchanged. A missing file
    // gives "", which LogExists can tell from an empty one.
    std::string LogText() const {
        std::ifstream in(m_log.Path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool LogExists() const { return std::filesystem::exists(m_log.Path()); }

    TempFolder m_folder;
    // Made before the log, which opens it once.
    std::filesystem::path m_programFolder{MadeFolder(m_folder.Path() / "program")};
    // 45296.25 seconds is 12:34:56.25.
    FixedClock m_clock{45296.25f};
    XoshiroRandomSource m_random{m_clock, 0x5eedU};
    WinnersLog m_log{m_programFolder, m_folder.Path() / "user"};
    RecordingMessageBox m_messageBox{&m_log};
    RecordingProcessEnd m_end{&m_log};
};

// The main window on that log.
class Form1Fixture : public LogFixture {
protected:
    // Uses EXPECT_NE because a gtest ASSERT cannot be used in a function that returns a value. A
    // wrong name or type therefore fails the test but still returns null to the caller.
    template <typename T = QWidget> T* Find(const QString& name) const {
        T* child = m_form.findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }

    SingleAboutWindow m_about;
    RecordingEngine m_help;
    PdfPrintDevices m_print{QString::fromStdString((m_folder.Path() / "out.pdf").string())};
    Form1 m_form{Form1Services{m_random, m_log, m_messageBox, m_end, m_about, m_help, m_print}};
};

} // namespace quorvane::testing
