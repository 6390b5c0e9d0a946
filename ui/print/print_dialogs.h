#pragma once

#include "print/print_text_file.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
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
