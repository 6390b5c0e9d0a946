// The Open dialog, answered from the test while it is up, and the devices that
// open it for the Print button.
#include "tests/support/built_plugins.h"
#include "tests/support/print_modal_answer.h"
#include "ui/print/print_devices.h"
#include "ui/print/print_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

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

} // namespace
