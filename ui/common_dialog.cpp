/*
 * Runs Qt's file and print dialogs modally and reports cancellation as a DialogCancelled exception
 * instead of a result. When ShowOpen returns, the user has accepted, and FileName is empty until
 * then. ShowPrinter leaves its choices in the caller's QPrinter, which is held by reference and
 * must outlive the object.
 */
#include "ui/common_dialog.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>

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
    const QStringList parts = QString::fromUtf8(filter).split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // A description with no pattern after it matches every file: "Text|*.txt;*.log|Other"
        // gives "Text (*.txt *.log)" and "Other (*)".
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        patterns.replace(u';', u' ');
        filters << QStringLiteral("%1 (%2)").arg(
            parts[i].trimmed(), patterns.isEmpty() ? QStringLiteral("*") : patterns);
    }
    return filters;
}

QtOpenDialog::QtOpenDialog(QWidget* parent, std::string_view filter)
    : m_parent(parent), m_nameFilters(QtNameFilters(filter)) {}

void QtOpenDialog::ShowOpen() {
    QFileDialog dialog(Owner(m_parent));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(m_nameFilters);
    if (dialog.exec() != QDialog::Accepted)
        throw DialogCancelled();
    // Reached only on acceptance, so a cancelled dialog leaves the earlier file name as it was.
    m_fileName = dialog.selectedFiles().value(0);
}

std::string QtOpenDialog::FileName() const {
    // The file system's own bytes, not UTF-8 by assumption.
    return QFile::encodeName(m_fileName).toStdString();
}

QtPrinterDialog::QtPrinterDialog(QWidget* parent, QPrinter& printer, std::string_view title)
    : m_parent(parent), m_printer(printer), m_title(QString::fromUtf8(title)) {}

void QtPrinterDialog::ShowPrinter() {
    QPrintDialog dialog(&m_printer, Owner(m_parent));
    dialog.setWindowTitle(m_title);
    if (dialog.exec() != QDialog::Accepted)
        throw DialogCancelled();
}

} // namespace quorvane
