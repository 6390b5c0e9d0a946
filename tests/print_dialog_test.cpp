// The Open and printer dialogs, answered from the test while they are up.
#include "tests/print_modal_answer.h"
#include "ui/common_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace quorvane;

namespace {

TEST(QtNameFilters, TurnsDescriptionPatternPairsIntoQtFilters) {
    // Bars separate descriptions from patterns: "Text|*.txt;*.log|All|*.*" gives two filters, and
    // the semicolon inside the first pattern becomes a space. A description with no pattern after
    // it gets "*", and empty text gives an empty list rather than one blank filter.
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
    QtOpenDialog m_dialog{nullptr, "Print Files|*.txt"};
};

TEST_F(OpenDialogTest, GivesTheChosenFilesFullName) {
    const QString path = m_folder.filePath("print.txt");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // dialog is asked to select it.
    std::ofstream(path.toStdString()) << "x\n";
    QStringList shownFilters;
    // Has to exist before ShowOpen is called, because the lambda works on the dialog while that
    // call is still running. The filters are copied out here and compared after it returns.
    ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept(); // QFileDialog's own accept is protected
    });
    m_dialog.ShowOpen();
    EXPECT_EQ(m_dialog.FileName(), path.toStdString());
    EXPECT_EQ(shownFilters, QStringList{"Print Files (*.txt)"});
}

TEST_F(OpenDialogTest, CancelThrows) {
    ModalAnswer<QFileDialog> answer([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_THROW(m_dialog.ShowOpen(), DialogCancelled);
}

class PrinterDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(m_folder.filePath("out.pdf"));
    }
    QTemporaryDir m_folder;
    // Declared before m_dialog, which is constructed from it, and after m_folder, so the folder
    // for out.pdf is removed last.
    QPrinter m_printer{QPrinter::HighResolution};
    QtPrinterDialog m_dialog{nullptr, m_printer, "Print Brisko's Lucky Numbers"};
};

TEST_F(PrinterDialogTest, ShowsItsTitleAndOffersAPdfFileWithoutAPrinter) {
    QString title;
    QStringList choices;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        title = dialog.windowTitle();
        // Gathers the entries of every combo box, so the check does not depend on which one lists
        // the printers.
        for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
            for (int i = 0; i < combo->count(); ++i)
                choices << combo->itemText(i);
        dialog.accept();
    });
    EXPECT_NO_THROW(m_dialog.ShowPrinter());
    EXPECT_EQ(title, "Print Brisko's Lucky Numbers");
    // With a printer installed the list of choices is not checked, only the title.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(choices.contains("Print to File (PDF)")) << choices.join(", ").toStdString();
    }
}

TEST_F(PrinterDialogTest, CancelThrows) {
    ModalAnswer<QPrintDialog> answer([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_THROW(m_dialog.ShowPrinter(), DialogCancelled);
}

} // namespace
