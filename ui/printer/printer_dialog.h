#pragma once

#include "print/dialogs.h"

#include <QPrinter>
#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace quorvane {

// The name of the PDF file proposed for a document: its name with .pdf in
// place of its last extension (notes.txt gives notes.pdf), print.pdf for none.
QString PdfNameFor(const QString& document);

// The printer dialog on QPrintDialog, setting up the program's QPrinter. With
// no printer installed it still offers printing to a PDF file. Cancel closes
// the chosen file and prints nothing.
class QtPrinterDialog final : public PrinterDialog {
public:
    // With no parent the dialog belongs to whichever window is active when it is shown.
    QtPrinterDialog(QWidget* parent, QPrinter& printer, std::string_view title);

    // Starts where the last accepted dialog sent the document, a queue or a
    // PDF file, and always proposes a PDF file named after the printer's
    // document, in the folder of the last PDF chosen, else the user's
    // documents folder (home where there is none). The paper is the
    // destination's own (DestinationPaper) unless the user picks one in the
    // dialog, for that print only.
    void ShowPrinter() override;
    // A line the next dialogs show above their own controls; empty for none.
    void SetNote(const QString& note) { m_note = note; }

private:
    // Where an accepted dialog sent the document.
    struct Destination {
        bool pdfFile;
        QString printerName;
    };
    void Restore(bool pdfFile, const QString& pdf);

    QWidget* m_parent;
    QPrinter& m_printer;
    QString m_title;
    std::optional<Destination> m_chosen;
    QString m_pdfFolder; // the last PDF's, empty before one is chosen
    QString m_note;
};

} // namespace quorvane
