// The printer dialog, answered from the test while it is up, and the PDF
// file it proposes.
#include "tests/support/print_modal_answer.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/printer_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace quorvane;

static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

class PrinterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            GTEST_SKIP() << "a print queue is visible; ctest points CUPS_SERVER at nothing";
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_folder.filePath("out.pdf"));
    }
    QTemporaryDir m_folder;
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinterDialog m_dialog{nullptr, m_printer, "Print Brisko's Lucky Numbers"};
};

TEST_F(PrinterDialogTest, ShowsItsTitleAndOffersAPdfFile) {
    QString title;
    QStringList choices;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                choices << combo->itemText(i);
        dialog.accept();
    });
    EXPECT_NO_THROW(m_dialog.ShowPrinter());
    EXPECT_EQ(title, "Print Brisko's Lucky Numbers");
    EXPECT_TRUE(choices.contains("Print to File (PDF)")) << choices.join(", ").toStdString();
}

TEST(PdfNameFor, PutsPdfInPlaceOfTheLastExtension) {
    const std::pair<QString, QString> cases[]{
        {"notes.txt", "notes.pdf"}, {"archive.tar.gz", "archive.tar.pdf"},
        {"README", "README.pdf"},   {".profile", ".profile.pdf"},
        {"", "print.pdf"},          {"caf\u00e9 2027.txt", "caf\u00e9 2027.pdf"},
    };
    for (const auto& [document, pdf] : cases)
        EXPECT_EQ(PdfNameFor(document), pdf) << document.toStdString();
}

// The file each dialog proposes, as the user sees it and as Print takes it
// untouched: never a folder, named after the document, in the folder of the
// last PDF, else the documents folder, else home. A file typed holds for its print.
TEST_F(PrinterDialogTest, ProposesAPdfNamedAfterTheDocumentInTheLastPdfsFolder) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath())) << "the test's own home";
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString elsewhere = m_folder.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Step {
        const char* document;
        QString typed; // by the user in the dialog; empty for none
        QString proposed;
        QString printed;
    };
    const Step steps[]{
        {"first.txt", {}, documents + "/first.pdf", documents + "/first.pdf"},
        {"notes.txt", elsewhere + "/mine.pdf", documents + "/notes.pdf", elsewhere + "/mine.pdf"},
        {"print.txt", {}, elsewhere + "/print.pdf", elsewhere + "/print.pdf"},
    };
    QString shown;
    QString typed;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        auto* field = dialog.findChild<QLineEdit*>("filename");
        shown = field->text();
        if (!typed.isEmpty())
            field->setText(typed);
        dialog.accept();
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.document);
        m_printer.setDocName(step.document);
        typed = step.typed;
        m_dialog.ShowPrinter();
        EXPECT_EQ(shown, step.proposed);
        EXPECT_EQ(m_printer.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(m_printer.outputFileName(), step.printed);
    }

    // With no documents folder, and no PDF printed yet, home.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    QtPrinterDialog first(nullptr, m_printer, "Print");
    typed.clear();
    first.ShowPrinter();
    EXPECT_EQ(shown, QDir::homePath() + "/print.pdf");
}

TEST_F(PrinterDialogTest, CancelThrows) {
    ModalAnswer<QPrintDialog> answer([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_THROW(m_dialog.ShowPrinter(), DialogCancelled);
}

} // namespace
