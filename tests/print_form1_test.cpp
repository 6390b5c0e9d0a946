// The Print button of the main window, end to end: Open dialog, printer dialog, PDF.
#include "core/random_source.h"
#include "log/winners_log.h"
#include "tests/print_modal_answer.h"
#include "ui/about_window.h"
#include "ui/form1.h"
#include "ui/help_engine.h"
#include "ui/quit_sequence.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

using namespace quorvane;

namespace {

// Always gives 12 * 3600 = 43200 seconds, so the time of day adds no variation between runs.
class NoonClock final : public Clock {
public:
    float SecondsSinceMidnight() override { return 43200.0f; }
};

// Swallows the message, so no box can open and wait for a click that the test would never make.
class SilentBox final : public StopMessageBox {
public:
    void ShowStopMessage(QWidget*, const QString&, const QString&) override {}
};

// Does nothing, so that a quit reaching it leaves the test process running.
class NoEnd final : public ProcessEnd {
public:
    void EndProcess() override {}
};

class NoHelp final : public HelpEngine {
public:
    std::int32_t WinHelpA(std::int32_t, const char*, std::uint32_t, std::int32_t) override {
        return 0;
    }
};

class PrintButtonTest : public testing::Test {
protected:
    // The button is looked up by object name, so renaming it in the form breaks these tests.
    void ClickPrint() { m_form.findChild<QPushButton*>("CmdPrint")->click(); }

    QTemporaryDir m_folder;
    QString m_pdf = m_folder.filePath("winners.pdf");
    NoonClock m_clock;
    XoshiroRandomSource m_random{m_clock, 649};
    WinnersLog m_log{m_folder.path().toStdString(), {}};
    SilentBox m_box;
    NoEnd m_end;
    AboutWindow m_about;
    NoHelp m_help;
    // Stays last: it is built from the members above, which must exist before it and outlive it.
    // Members are destroyed in reverse order, so the window goes first and the temporary folder
    // last.
    Form1 m_form{{m_random, m_log, m_box, m_end, m_about, m_help}};
};

TEST_F(PrintButtonTest, PrintsTheChosenWinnersLogThroughBothDialogs) {
    // One command of each game puts both headings into the log, with 649 first, which the
    // startsWith check below relies on.
    m_form.findChild<QPushButton*>("CmdLotto649")->click();
    m_form.findChild<QPushButton*>("CmdSuper7")->click();
    const QString log = QString::fromStdString(m_log.Path().string());

    ModalAnswer<QFileDialog> open([&](QFileDialog& dialog) {
        dialog.selectFile(log);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own accept is protected
    });
    QString title;
    ModalAnswer<QPrintDialog> printer([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        // Found by the object name inside Qt's own dialog, so it may be null and is tested before
        // use.
        auto* fileName = dialog.findChild<QLineEdit*>("filename");
        if (fileName)
            fileName->setText(m_pdf);
        dialog.accept();
    });
    ClickPrint();

    EXPECT_EQ(open.Count(), 1);
    EXPECT_EQ(printer.Count(), 1);
    EXPECT_EQ(title, "Print Brisko's Lucky Numbers");
    QProcess text;
    // The "-" sends the extracted text to standard output. If the program cannot be started,
    // waitForFinished returns false and the assertion ends the test.
    text.start("pdftotext", {"-layout", m_pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    // simplified() folds each run of spaces and line ends into one space, so the checks do not
    // depend on the page layout.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(printed.startsWith("LOTTO 649 WINNERS:")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("SUPER 7 WINNERS:")) << printed.toStdString();
}

TEST_F(PrintButtonTest, SecondPrintOffersTheChoicesOfTheFirst) {
    const QString log = QString::fromStdString(m_log.Path().string());
    m_form.findChild<QPushButton*>("CmdLotto649")->click();
    ModalAnswer<QFileDialog> open([&](QFileDialog& dialog) {
        dialog.selectFile(log);
        static_cast<QDialog&>(dialog).accept();
    });
    QStringList offered;
    ModalAnswer<QPrintDialog> printer([&](QPrintDialog& dialog) {
        auto* fileName = dialog.findChild<QLineEdit*>("filename");
        offered << (fileName ? fileName->text() : QString());
        // Only the first dialog is given the PDF path. The second is accepted untouched, so the
        // text it offers can only be what was kept from the first print.
        if (offered.size() == 1 && fileName)
            fileName->setText(m_pdf);
        dialog.accept();
    });
    ClickPrint();
    ClickPrint();

    ASSERT_EQ(offered.size(), 2);
    // Shows that the path was not already the default, without which the next check would prove
    // nothing.
    EXPECT_NE(offered[0], m_pdf);
    EXPECT_EQ(offered[1], m_pdf);
}

TEST_F(PrintButtonTest, CancelledOpenDialogShowsNoPrinterDialog) {
    ModalAnswer<QFileDialog> open([](QFileDialog& dialog) { dialog.reject(); });
    // Not expected to run. It is there so that a printer dialog opened by mistake would be counted
    // and closed instead of blocking the test.
    ModalAnswer<QPrintDialog> printer([](QPrintDialog& dialog) { dialog.reject(); });
    ClickPrint();
    EXPECT_EQ(open.Count(), 1);
    EXPECT_EQ(printer.Count(), 0);
}

} // namespace
