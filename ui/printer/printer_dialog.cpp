#include "ui/printer/printer_dialog.h"

#include "ui/printer/print_destination.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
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
