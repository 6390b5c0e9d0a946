#pragma once

#include "print/printer.h"

#include <memory>

class QPrinter;

namespace quorvane {

class PrintQueues;

// The printer object on a QPrinter, in a fixed-pitch font. Lines are painted
// as they come, onto a document of our own that nothing else can see until
// EndDoc releases it: for a PDF, a nameless file in the chosen one's folder
// (PdfFile), which takes the chosen name once whole; for a print queue, an
// unnamed file in $TMPDIR that EndDoc then hands to the print server. So an
// abandoned or failed document never reaches a printer, never leaves a file,
// and never takes away the PDF an earlier print left. A PDF holds the copies
// the printer dialog asked for; a queue's are the server's to make.
class QtPrinter final : public Printer {
public:
    // The QPrinter must outlive this object; it is what the printer dialog sets up.
    // A queue's document goes through `queues`, which must outlive it too;
    // without, or where its plugin cannot be opened, it fails (PDF still prints).
    explicit QtPrinter(QPrinter& printer, PrintQueues* queues = nullptr);
    ~QtPrinter() override;

    // Sets the QPrinter's document name at once, so the printer dialog, the
    // print job and a PDF's title all carry it.
    void SetDocumentName(std::string_view name) override;
    void SetOrientation(PageOrientation orientation) override;
    // Paints the piece: a line too wide for the page carried on to further
    // rows, a new page whenever a page is full, keeping to the page range
    // chosen in the printer dialog. A PDF's failed write throws here.
    void PrintLinePiece(std::string_view text, bool last) override;
    // Completes the document. A PDF, synced to the disk, takes the chosen name
    // in one rename (at a symbolic link's target, keeping the mode of the file
    // it replaces); on any failure the earlier file stays as it was. A queue's
    // document goes to the print server as one job with every option the
    // printer dialog set; this returns once the server holds all of it.
    void EndDoc() override;
    void AbortDoc() noexcept override;
    // Painting counts its pages there; Cancel stops EndDoc's sending at once,
    // and a job the server already has is cancelled by its number, awaited a
    // few seconds at most (then in the background, or by the next run); one
    // that had already printed sets CancelTooLate.
    void Watch(PrintMonitor* monitor) override { m_monitor = monitor; }

private:
    struct Document;

    QPrinter& m_printer;
    PrintQueues* m_queues;
    std::unique_ptr<Document> m_document;
    PrintMonitor* m_monitor = nullptr;
};

} // namespace quorvane
