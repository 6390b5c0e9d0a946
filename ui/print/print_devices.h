#pragma once

#include "print/print_text_file.h"
#include "ui/print/print_dialogs.h"

#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;

namespace quorvane {

// Where a print goes: a PDF file's full path, or a print queue's name.
struct PrintTarget {
    bool PdfFile = false;
    QString Name;
};

// What the Print button works with: the Open dialog, the printer dialog and
// the printer that dialog sets up. Whoever builds the main window owns them.
class PrintDevices {
public:
    virtual ~PrintDevices() = default;
    virtual OpenDialog& Getfile() = 0;
    virtual PrinterDialog& CdlPrint() = 0;
    virtual Printer& PrinterObject() = 0;
    // Where the printer dialog last sent the document.
    virtual PrintTarget Destination() = 0;
};

// The same for a QPrinter.
PrintTarget PrintDestination(const QPrinter& printer);

// The paper of a size in millimetres, as the C library's locales give it: a
// standard size where it is one within a millimetre (216 x 279 is Letter), A4
// where there is no size.
QPageSize PaperOfSize(int widthMm, int heightMm);
// The paper that the user's LC_PAPER names (the calling thread's locale).
QPageSize LocalePaper();
// The paper a print takes where the user picks none: the queue's own default,
// else the locale's, as always for a PDF file.
QPageSize DestinationPaper(const QPrinter& printer);
// Gives the printer that paper.
void UseDestinationPaper(QPrinter& printer);

// The desktop's own: QFileDialog, starting in the folder that the given
// function names with the winners log selected there, and QPrintDialog over whichever window is
// active, and the printer object on a QPrinter. The QPrinter is made on first use, as making one
// asks the print system for its printers, which the program's start need not wait for; it then
// serves the program's life, so the choices made in its dialog hold from one print to the next.
class QtPrintDevices final : public PrintDevices {
public:
    explicit QtPrintDevices(QtOpenDialog::StartFolder openFolder = {});
    ~QtPrintDevices() override;
    QtPrintDevices(const QtPrintDevices&) = delete;
    QtPrintDevices& operator=(const QtPrintDevices&) = delete;

    OpenDialog& Getfile() override;
    PrinterDialog& CdlPrint() override;
    Printer& PrinterObject() override;
    PrintTarget Destination() override;

private:
    struct Printing;
    Printing& Made();

    std::unique_ptr<OpenDialog> m_getfile;
    std::unique_ptr<Printing> m_printing;
};

} // namespace quorvane
