#pragma once

#include "ui/help/help_viewer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace quorvane {

class MessageBox;

// The command that opens a help file at its contents page.
inline constexpr std::uint32_t HELP_CONTENTS = 3;

// The desktop's help engine, called as the program has always called it: the
// caller's window handle, the help file's 8-bit name, a command and its data.
// The result is nonzero when the engine did what was asked.
class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    virtual std::int32_t WinHelpA(std::int32_t hwnd, const char* helpFile, std::uint32_t command,
                                  std::int32_t data) = 0;
};

// Where a help file named without a folder is looked for, in this order: the
// program's folder, then the installed data folder (beside the program's, and
// the configured one). Never the working folder: the help is part of the
// program, as trusted as the executable beside it, and a file that happens to
// lie where the program was started from is not.
std::vector<std::filesystem::path> StandardHelpFolders();

// The folders with, before each, its subfolder for the language ("fr"), so
// that a translated help file is found first and the English one beside it
// stands in where there is none. An empty language gives the folders as they are.
std::vector<std::filesystem::path>
LocalisedHelpFolders(const std::vector<std::filesystem::path>& folders, const QString& language);

// Our help engine: shows a help file in a viewer window of its own, one viewer
// for all calls, brought back in front (showAgain says how) when it is open
// already, and tells the user itself, in a warning box titled "Help", when
// there is no file to show.
class ViewerHelpEngine final : public HelpEngine {
public:
    ViewerHelpEngine(std::vector<std::filesystem::path> folders, MessageBox& messages,
                     HelpViewer::ShowAgain showAgain = HelpViewer::PlatformWay());
    ~ViewerHelpEngine() override;

    std::int32_t WinHelpA(std::int32_t hwnd, const char* helpFile, std::uint32_t command,
                          std::int32_t data) override;

private:
    // The file in the first folder that holds a regular file of that name; empty if none.
    std::filesystem::path FindHelpFile(const std::string& name) const;

    std::vector<std::filesystem::path> m_folders;
    MessageBox& m_messages;
    HelpViewer::ShowAgain m_showAgain;
    std::unique_ptr<HelpViewer> m_viewer;
};

} // namespace quorvane
