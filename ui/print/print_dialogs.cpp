#include "ui/print/print_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>

namespace quorvane {

namespace {

// A dialog made with no parent sits over the window the user is working in.
QWidget* Owner(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

QStringList QtNameFilters(std::string_view filter) {
    QStringList filters;
    if (filter.empty())
        return filters;
    // The description is shown; the patterns stay as they are in every language.
    const QStringList parts =
        QCoreApplication::translate("quorvane::PrintDialogs", std::string(filter).c_str())
            .split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(
            parts[i].trimmed(), patterns.isEmpty() ? QStringLiteral("*") : patterns);
    }
    return filters;
}

QtOpenDialog::QtOpenDialog(QWidget* parent, std::string_view title, std::string_view filter,
                           StartFolder startFolder, std::string selectedName)
    : m_parent(parent),
      m_title(QCoreApplication::translate("quorvane::PrintDialogs", std::string(title).c_str())),
      m_nameFilters(QtNameFilters(filter)), m_startFolder(std::move(startFolder)),
      m_selectedName(std::move(selectedName)) {}

void QtOpenDialog::ShowOpen() {
    QFileDialog dialog(Owner(m_parent));
    // Set, as the GTK dialog has none of its own.
    dialog.setWindowTitle(m_title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(m_nameFilters);
    if (m_startFolder) {
        const std::filesystem::path folder = m_startFolder();
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            dialog.setDirectory(QFile::decodeName(folder.c_str()));
            const std::filesystem::path file = folder / m_selectedName;
            if (!m_selectedName.empty() && std::filesystem::is_regular_file(file, error))
                dialog.selectFile(QFile::decodeName(file.c_str()));
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        throw DialogCancelled();
    m_fileName = dialog.selectedFiles().value(0);
}

std::string QtOpenDialog::FileName() const {
    // The file system's own bytes, not UTF-8 by assumption.
    return QFile::encodeName(m_fileName).toStdString();
}

} // namespace quorvane
