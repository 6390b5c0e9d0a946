// The Print button of the main window, end to end: Open dialog, printer dialog, PDF.
#include "tests/support/form1_fixture.h"
#include "tests/support/print_modal_answer.h"
#include "ui/print/background_print.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_dialogs.h"

#include <QFile>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

using namespace quorvane;
using namespace quorvane::testing;

namespace {

class PrintButtonTest : public Form1Fixture {
protected:
    void Click(const char* name) { Find<QPushButton>(name)->click(); }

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

    QSignalSpy finished(&m_form.Printing(), &BackgroundPrint::finished);
    Click("CmdPrint");
    ASSERT_TRUE(finished.wait(30000));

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

// The desktop's devices: one printer dialog, titled as the program's, on one
// printer for the program's life. Cancelled, so nothing is printed.
TEST(QtPrintDevices, OneTitledPrinterDialogForTheProgramsLife) {
    QtPrintDevices devices;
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
