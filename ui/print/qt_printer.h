#pragma once

#include "print/printer.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace quorvane {

// The printer object on a QPrinter, in a fixed-pitch font. Lines are spooled to
// an unnamed temporary file and reach the QPrinter only at EndDoc: Qt's PDF and
// CUPS engines cannot abort a job once painting has begun, so this is what
// keeps an abandoned document from ever reaching a printer or a file.
class QtPrinter final : public Printer {
public:
    // The QPrinter must outlive this object; it is what the printer dialog sets up.
    explicit QtPrinter(QPrinter& printer);
    ~QtPrinter() override;

    // Sets the QPrinter's document name at once, so the printer dialog, the
    // print job and a PDF's title all carry it.
    void SetDocumentName(std::string_view name) override;
    void SetOrientation(PageOrientation orientation) override;
    PageOrientation Orientation() const override;
    void PrintLinePiece(std::string_view text, bool last) override;
    // Paints the spooled lines onto the QPrinter, a line too wide for the page
    // carried on to further rows, a new page whenever a page is full, keeping
    // to the page range chosen in the printer dialog.
    void EndDoc() override;
    void AbortDoc() noexcept override;
    // EndDoc's painting reports to it and stops at its Cancel.
    void Watch(PrintMonitor* monitor) override { m_monitor = monitor; }

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    QPrinter& m_printer;
    std::unique_ptr<std::FILE, CloseFile> m_spool;
    PrintMonitor* m_monitor = nullptr;
};

// The folders the print system makes its spool files in, TMPDIR where it is
// set and /tmp, each also as this process's descriptors name it: symbolic
// links, "." and ".." resolved, a relative TMPDIR made absolute. A folder
// missed here lets a cancelled document go out to the queue.
std::vector<std::string> SpoolFolders(const char* tmpdir);

// The print system's spool files that this process holds open among `before`
// and `after` (the targets of its descriptors before and after a document was
// begun): files new in `after`, directly in `tempFolder`, whose names are the
// hexadecimal digits that the print system makes from this process's id. Only
// such a file, removed before the document ends, keeps the job from printing.
std::vector<std::string> NewSpoolFiles(const std::vector<std::string>& before,
                                       const std::vector<std::string>& after,
                                       const std::string& tempFolder, long processId);

} // namespace quorvane
