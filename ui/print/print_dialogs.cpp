#include "ui/print/print_dialogs.h"

#include "ui/print/print_devices.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardPaths>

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

QString PdfNameFor(const QString& document) {
    QString name = QFileInfo(document).fileName();
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return (name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf");
}

QtPrinterDialog::QtPrinterDialog(QWidget* parent, QPrinter& printer, std::string_view title)
    : m_parent(parent), m_printer(printer),
      m_title(QCoreApplication::translate("quorvane::PrintDialogs", std::string(title).c_str())) {}

void QtPrinterDialog::ShowPrinter() {
    QString folder = m_pdfFolder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    const QString pdf = QDir(folder).filePath(PdfNameFor(m_printer.docName()));
    // Before the first print the printer is as made: a PDF where there is no queue.
    const bool pdfFile =
        m_chosen ? m_chosen->pdfFile : m_printer.outputFormat() == QPrinter::PdfFormat;
    Restore(pdfFile, pdf); // the dialog is built from the printer's settings,
    QPrintDialog dialog(&m_printer, Owner(m_parent));
    // and building it turns the printer to the default queue, wherever one
    // exists, dropping the file; shown, it follows the printer.
    Restore(pdfFile, pdf);
    const QPageSize proposed = m_printer.pageLayout().pageSize();
    // Qt proposes a bare folder but on X11, and the working folder there;
    // and with a queue chosen the printer has no file for the field to show.
    if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        field->setText(pdf);
    dialog.setWindowTitle(m_title);
    if (!m_note.isEmpty()) {
        auto* note = new QLabel(m_note, &dialog);
        note->setObjectName(QStringLiteral("PrinterDialogNote"));
        note->setWordWrap(true);
        if (auto* box = qobject_cast<QBoxLayout*>(dialog.layout()))
            box->insertWidget(0, note);
        else if (dialog.layout())
            dialog.layout()->addWidget(note);
    }
    if (dialog.exec() != QDialog::Accepted)
        throw DialogCancelled();
    const PrintTarget chosen = PrintDestination(m_printer);
    m_chosen = Destination{chosen.PdfFile, m_printer.printerName()};
    if (chosen.PdfFile)
        m_pdfFolder = QFileInfo(chosen.Name).absolutePath();
    // A paper picked in the dialog holds for this print; else the paper is
    // the one of where the document now goes, which the dialog may have changed.
    if (m_printer.pageLayout().pageSize().isEquivalentTo(proposed))
        UseDestinationPaper(m_printer);
}

void QtPrinterDialog::Restore(bool pdfFile, const QString& pdf) {
    if (pdfFile) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(pdf);
    } else if (m_chosen) {
        m_printer.setOutputFileName({});
        m_printer.setPrinterName(m_chosen->printerName);
    }
    // Whatever the last print's paper was.
    UseDestinationPaper(m_printer);
}

} // namespace quorvane
