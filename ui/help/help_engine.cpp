#include "ui/help/help_engine.h"

#include "ui/common/message_box.h"

#include "platform/program_folder.h"
#include "platform/regular_file.h"
#include "ui/common/translation.h"
#include "ui/help/help_viewer.h"

#include <QCoreApplication>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <system_error>

namespace quorvane {
namespace {

// A path as the user reads it in a message.
QString DisplayPath(const std::filesystem::path& path) {
    return QString::fromUtf8(path.native());
}

// The window behind a handle that the caller passed, if it is one of ours.
QWidget* OwnerWindow(std::int32_t hwnd) {
    if (hwnd == 0)
        return nullptr;
    QWidget* widget = QWidget::find(static_cast<WId>(static_cast<std::uint32_t>(hwnd)));
    return widget && widget->isWindow() ? widget : nullptr;
}

QString HelpTitle() {
    return QCoreApplication::translate("quorvane::HelpEngine", "Help");
}

} // namespace

std::vector<std::filesystem::path> StandardHelpFolders() {
    const auto program = ProgramFolder();
    std::vector<std::filesystem::path> folders{
        program,
        (program / ".." / "share" / "quorvane").lexically_normal(),
        std::filesystem::path(QUORVANE_DATA_DIR),
    };
    // A program folder that cannot be found is empty; a folder met twice is looked in once.
    std::vector<std::filesystem::path> unique;
    for (auto& folder : folders) {
        if (folder.empty())
            continue;
        if (std::find(unique.begin(), unique.end(), folder) == unique.end())
            unique.push_back(std::move(folder));
    }
    return unique;
}

std::vector<std::filesystem::path>
LocalisedHelpFolders(const std::vector<std::filesystem::path>& folders, const QString& language) {
    // A language is a short name of letters, digits and '_', never a path.
    const bool isName = !language.isEmpty() && language.size() <= 16 &&
                        std::all_of(language.begin(), language.end(), [](QChar c) {
                            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                   (c >= u'0' && c <= u'9') || c == u'_';
                        });
    if (!isName)
        return folders;
    std::vector<std::filesystem::path> localised;
    for (const auto& folder : folders) {
        localised.push_back(folder / language.toStdString());
        localised.push_back(folder);
    }
    return localised;
}

ViewerHelpEngine::ViewerHelpEngine(std::vector<std::filesystem::path> folders, MessageBox& messages,
                                   HelpViewer::ShowAgain showAgain)
    : m_folders(std::move(folders)), m_messages(messages), m_showAgain(showAgain) {}

ViewerHelpEngine::~ViewerHelpEngine() = default;

std::filesystem::path ViewerHelpEngine::FindHelpFile(const std::string& name) const {
    if (name.empty())
        return {};
    for (const auto& folder : m_folders) {
        const auto candidate = folder / name;
        std::error_code error;
        // A folder or a pipe of that name is no help file, and reading a pipe would hang.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

std::int32_t ViewerHelpEngine::WinHelpA(std::int32_t hwnd, const char* helpFile,
                                        std::uint32_t command, std::int32_t /*data*/) {
    if (command != HELP_CONTENTS || helpFile == nullptr)
        return 0;
    const std::string name(helpFile);
    QWidget* owner = OwnerWindow(hwnd);

    const auto file = FindHelpFile(name);
    if (file.empty()) {
        QString text =
            QCoreApplication::translate("quorvane::HelpEngine",
                                        "Cannot find the help file \"%1\".\n\nLooked in:")
                .arg(QString::fromLocal8Bit(helpFile));
        for (const auto& folder : m_folders)
            text += "\n    " + DisplayPath(folder);
        m_messages.ShowMessage(owner, MessageIcon::Warning, HelpTitle(), text);
        return 0;
    }
    // Read here, under the same cap as every page the viewer follows to, so
    // that the user is told why when it cannot be shown.
    const FileRead page = ReadRegularFile(file, kMaxHelpFileBytes);
    if (!page.Refusal.empty()) {
        m_messages.ShowMessage(
            owner, MessageIcon::Warning, HelpTitle(),
            QCoreApplication::translate("quorvane::HelpEngine",
                                        "The help file \"%1\" cannot be shown: %2.")
                .arg(DisplayPath(file), DisplayText(page.Refusal)));
        return 0;
    }

    if (!m_viewer)
        m_viewer = std::make_unique<HelpViewer>(m_showAgain);
    m_viewer->ShowContents(file, QByteArray::fromStdString(page.Bytes));
    return 1;
}

} // namespace quorvane
