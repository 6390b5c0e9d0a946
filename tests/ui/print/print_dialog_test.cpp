// The Open and printer dialogs, answered from the test while they are up.
#include "tests/support/built_plugins.h"
#include "tests/support/print_modal_answer.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_dialogs.h"
#include "ui/printer/print_destination.h"
#include "ui/printer/printer_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace quorvane;
using quorvane::testing::BuiltPrinterPlugin;

static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

TEST(QtNameFilters, TurnsDescriptionPatternPairsIntoQtFilters) {
    const std::vector<std::pair<std::string, QStringList>> cases{
        {"Print Files|*.txt", {"Print Files (*.txt)"}},
        {"Text|*.txt;*.log|All|*.*", {"Text (*.txt *.log)", "All (*.*)"}},
        {"Lonely", {"Lonely (*)"}},
        {"", {}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtNameFilters(filter), expected) << filter;
}

class OpenDialogTest : public ::testing::Test {
protected:
    QTemporaryDir m_folder;
    QtOpenDialog m_dialog{nullptr, "Open", "Print Files|*.txt"};
};

TEST_F(OpenDialogTest, GivesTheChosenFilesFullName) {
    const QString path = m_folder.filePath("print.txt");
    std::ofstream(path.toStdString()) << "x\n";
    QStringList shownFilters;
    ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own accept is protected
    });
    m_dialog.ShowOpen();
    EXPECT_EQ(m_dialog.FileName(), path.toStdString());
    EXPECT_EQ(shownFilters, QStringList{"Print Files (*.txt)"});
}

struct StartCase {
    const char* name;
    std::string folder; // ~ stands for the test's folder
    bool startsThere;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class OpenDialogStartTest : public OpenDialogTest,
                            public ::testing::WithParamInterface<StartCase> {};

// The desktop's Open dialog, as the Print button meets it: in the winners
// log's folder, when there is one, showing text files.
TEST_P(OpenDialogStartTest, StartsInTheLogsFolderWithThePrintFilter) {
    std::string folder = GetParam().folder;
    if (folder.starts_with('~'))
        folder = m_folder.path().toStdString() + folder.substr(1);
    QtPrintDevices devices([folder] { return std::filesystem::path(folder); }, nullptr,
                           BuiltPrinterPlugin());
    QString shown;
    QStringList filters;
    ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        filters = dialog.nameFilters();
        dialog.reject();
    });
    EXPECT_THROW(devices.Getfile().ShowOpen(), DialogCancelled);
    EXPECT_EQ(filters, QStringList{"Print Files (*.txt)"});
    if (GetParam().startsThere) {
        EXPECT_EQ(shown, QString::fromStdString(folder));
    } else {
        EXPECT_NE(shown, QString::fromStdString(folder));
        EXPECT_TRUE(QDir(shown).exists()) << shown.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, OpenDialogStartTest,
                         ::testing::Values(StartCase{"LogsFolder", "~", true},
                                           StartCase{"MissingFolder", "~/not-yet", false},
                                           StartCase{"NoFolder", "", false}),
                         [](const auto& info) { return info.param.name; });

// The Print button's Open dialog in a folder like a build folder, where
// folders and other text files come before the log: Return takes the log at once.
TEST_F(OpenDialogTest, SelectsTheWinnersLogSoReturnTakesIt) {
    for (const char* folder : {"CMakeFiles", "fr"})
        QDir(m_folder.path()).mkdir(folder);
    std::ofstream(m_folder.filePath("a.txt").toStdString()) << "a\n";
    for (const bool logThere : {true, false}) {
        const QString log = m_folder.filePath("print.txt");
        if (logThere)
            std::ofstream(log.toStdString()) << "x\n";
        else
            QFile::remove(log);
        QtPrintDevices devices([this] { return m_folder.path().toStdString(); }, nullptr,
                               BuiltPrinterPlugin());
        QString title;
        bool returnClosed = false;
        ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            // Where the keys go when the dialog opens.
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
            returnClosed = !dialog.isVisible();
            if (!returnClosed)
                dialog.reject();
        });
        if (logThere) {
            devices.Getfile().ShowOpen();
            EXPECT_EQ(devices.Getfile().FileName(), log.toStdString());
        } else {
            // Nothing is chosen for the user.
            EXPECT_THROW(devices.Getfile().ShowOpen(), DialogCancelled);
        }
        EXPECT_EQ(returnClosed, logThere);
        EXPECT_EQ(title, "Open");
    }
}

TEST_F(OpenDialogTest, CancelThrows) {
    ModalAnswer<QFileDialog> answer([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_THROW(m_dialog.ShowOpen(), DialogCancelled);
}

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
