#pragma once

#include "log/print_text_file.h"

#include <QString>
#include <QStringList>

#include <string_view>

class QPrinter;
class QWidget;

namespace quorvane {

// The Print command's Open dialog filter and printer dialog title.
inline constexpr const char* kPrintFileFilter = "Print Files|*.txt";
inline constexpr const char* kPrintDialogTitle = "Print Brisko's Lucky Numbers";

// Turns a filter in "Description|pattern;pattern|..." form into Qt's name
// filters, "Description (pattern pattern)", one per pair.
QStringList QtNameFilters(std::string_view filter);

// The Open dialog on QFileDialog. It keeps only its filter: no title, folder or
// file name, so the desktop's defaults apply. Cancel ends the Print command.
class QtOpenDialog final : public OpenDialog {
public:
    // With no parent the dialog belongs to whichever window is active when it is shown.
    QtOpenDialog(QWidget* parent, std::string_view filter);

    void ShowOpen() override;
    std::string FileName() const override;

private:
    QWidget* m_parent;
    QStringList m_nameFilters;
    QString m_fileName;
};

// The printer dialog on QPrintDialog, setting up the program's QPrinter. With
// no printer installed it still offers printing to a PDF file. Cancel closes
// the chosen file and prints nothing.
class QtPrinterDialog final : public PrinterDialog {
public:
    // With no parent the dialog belongs to whichever window is active when it is shown.
    QtPrinterDialog(QWidget* parent, QPrinter& printer, std::string_view title);

    void ShowPrinter() override;

private:
    QWidget* m_parent;
    QPrinter& m_printer;
    QString m_title;
};

} // namespace quorvane
