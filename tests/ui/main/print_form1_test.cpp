// The Print button of the main window, end to end: Open dialog, printer dialog, PDF.
#include "tests/support/built_plugins.h"
#include "tests/support/form1_fixture.h"
#include "tests/support/print_modal_answer.h"
#include "ui/print/background_print.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

class PrintButtonTest : public Form1Fixture {
protected:
    void Click(const char* name) { Find<QPushButton>(name)->click(); }

    // The Lotto 649 sets in the winners log.
    std::size_t Entries() const {
        const std::string text = LogText();
        std::size_t count = 0;
        for (std::size_t at = 0; (at = text.find("LOTTO 649 WINNERS:", at)) != std::string::npos;
             ++at)
            ++count;
        return count;
    }

    QString PrintedText() {
        QProcess text;
        text.start("pdftotext", {"-layout", m_print.Printer.outputFileName(), "-"});
        EXPECT_TRUE(text.waitForFinished(30000));
        return QString::fromUtf8(text.readAllStandardOutput()).simplified();
    }
};

TEST_F(PrintButtonTest, PrintsTheChosenWinnersLogThroughBothDialogs) {
    Click("CmdLotto649");
    Click("CmdSuper7");
    m_print.Open.Name = m_log.Path().string();

    QSignalSpy busy(&m_form.Printing(), &BackgroundPrint::busyChanged);
    Click("CmdPrint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return busy.count() == 2; }, 120000));
    EXPECT_FALSE(busy[1][0].toBool());

    EXPECT_EQ(m_print.Asked, (Events{"open dialog", "printer dialog"}));
    const QString printed = PrintedText();
    EXPECT_TRUE(printed.startsWith("LOTTO 649 WINNERS:")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("SUPER 7 WINNERS:")) << printed.toStdString();
}

TEST_F(PrintButtonTest, CancelledOpenDialogShowsNoPrinterDialog) {
    m_print.Open.Cancel = true;
    Click("CmdPrint");
    EXPECT_EQ(m_print.Asked, Events{"open dialog"});
    EXPECT_FALSE(QFile::exists(m_print.Printer.outputFileName()));
}

// Print disabled with the focus hands it to Generate Lotto 649, not to the
// window nor to Quit: Space generates meanwhile, after the window has been
// left and activated again too.
TEST_F(PrintButtonTest, DuringAPrintTheFocusIsOnGenerateLotto649EvenAfterLeavingTheWindow) {
    const std::filesystem::path input = m_folder.Path() / "long.txt";
    {
        std::ofstream out(input);
        for (int i = 0; i < 200000; ++i)
            out << "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\n";
    }
    m_print.Open.Name = input.string();
    m_form.show();
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    auto* print = Find<QPushButton>("CmdPrint");
    auto* lotto649 = Find<QPushButton>("CmdLotto649");
    print->setFocus();
    QTest::keyClick(m_form.windowHandle(), Qt::Key_Space);
    ASSERT_TRUE(m_form.Printing().Busy());
    EXPECT_EQ(QApplication::focusWidget(), lotto649);
    QTest::keyClick(m_form.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(Entries(), 1u);

    // The progress window comes, once the print has lasted half a second,
    // and takes the keys; the user goes back to the window from there.
    QProgressDialog* progress = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            progress = m_form.findChild<QProgressDialog*>();
            return progress && progress->isVisible();
        },
        60000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(progress, 60000));

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    EXPECT_EQ(QApplication::focusWidget(), lotto649);
    QTest::keyClick(m_form.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(Entries(), 2u);

    ASSERT_TRUE(m_form.Printing().Busy()) << "the print outlasted the keys";
    m_form.Printing().CancelAndWait();
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(m_end.LogPresentAtEnd.empty()) << "nothing quit";
}

// The desktop's devices: one printer dialog, titled as the program's, on one
// printer for the program's life. Cancelled, so nothing is printed.
TEST(QtPrintDevices, OneTitledPrinterDialogForTheProgramsLife) {
    QtPrintDevices devices({}, nullptr, BuiltPrinterPlugin());
    PrinterDialog& first = devices.CdlPrint();
    Printer& printer = devices.PrinterObject();
    EXPECT_EQ(&devices.CdlPrint(), &first);
    EXPECT_EQ(&devices.PrinterObject(), &printer);

    QString title;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        dialog.reject();
    });
    EXPECT_THROW(first.ShowPrinter(), DialogCancelled);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(title, "Print Brisko's Lucky Numbers");
}

} // namespace
