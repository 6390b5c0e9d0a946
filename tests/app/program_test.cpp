// The program as main() wires it: its own services, not the tests' fakes.
#include "app/program.h"
#include "tests/support/print_modal_answer.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

using namespace quorvane;
using quorvane::testing::TempFolder;

namespace {

// The Print button's Open dialog starts where the winners log is, not in the
// working folder (the dialog's default, here the tests' build folder).
TEST(Program, PrintButtonOpensTheOpenDialogInTheWinnersLogsFolder) {
    TempFolder folder;
    const std::filesystem::path programFolder = folder.Path() / "bin";
    std::filesystem::create_directory(programFolder);
    Program program(programFolder, folder.Path() / "user", QStringLiteral("en"));
    ASSERT_EQ(program.Log().Path(), programFolder / "print.txt");
    ASSERT_NE(QDir::currentPath().toStdString(), programFolder.string());

    QString shown;
    ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    auto* print = program.Window().findChild<QPushButton*>("CmdPrint");
    ASSERT_NE(print, nullptr);
    print->click();
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(shown.toStdString(), programFolder.string());
}

// An installed copy, which main() gives no program folder: its log is the
// user's, made at the first Generate.
TEST(Program, AnInstalledCopyKeepsItsLogInTheUsersFolder) {
    TempFolder folder;
    const std::filesystem::path user = folder.Path() / "user";
    Program program({}, user, QStringLiteral("en"));
    EXPECT_EQ(program.Log().Path(), user / "print.txt");
    auto* generate = program.Window().findChild<QPushButton*>("CmdLotto649");
    ASSERT_NE(generate, nullptr);
    generate->click();
    EXPECT_GT(std::filesystem::file_size(user / "print.txt"), 0u);
}

} // namespace
