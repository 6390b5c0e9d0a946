#pragma once

#include "print/print_text_file.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string_view>

class QWidget;

namespace quorvane {

// The Print command's Open dialog title and filter, and its printer dialog title.
inline constexpr const char* kOpenDialogTitle = QT_TRANSLATE_NOOP("quorvane::PrintDialogs", "Open");
inline constexpr const char* kPrintFileFilter =
    //: The description, a bar, then the file pattern, which stays as it is.
    QT_TRANSLATE_NOOP("quorvane::PrintDialogs", "Print Files|*.txt");
inline constexpr const char* kPrintDialogTitle =
    QT_TRANSLATE_NOOP("quorvane::PrintDialogs", "Print Brisko's Lucky Numbers");

// Turns a filter in "Description|pattern;pattern|..." form into Qt's name
// filters, "Description (pattern pattern)", one per pair.
QStringList QtNameFilters(std::string_view filter);

// The Open dialog on QFileDialog, with its title, its filter, the folder it
// starts in and the file it selects there, when that file exists, so that
// Return takes it at once. Cancel ends the Print command.
class QtOpenDialog final : public OpenDialog {
public:
    // Asked each time the dialog is shown, as the folder may change meanwhile.
    // An empty path, or a folder that does not exist, leaves the desktop's default.
    using StartFolder = std::function<std::filesystem::path()>;

    // With no parent the dialog belongs to whichever window is active when it is shown.
    QtOpenDialog(QWidget* parent, std::string_view title, std::string_view filter,
                 StartFolder startFolder = {}, std::string selectedName = {});

    void ShowOpen() override;
    std::string FileName() const override;

private:
    QWidget* m_parent;
    QString m_title;
    QStringList m_nameFilters;
    StartFolder m_startFolder;
    std::string m_selectedName;
    QString m_fileName;
};

} // namespace quorvane
