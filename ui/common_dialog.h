#pragma once

#include "log/print_text_file.h"

#include <QString>
#include <QStringList>

#include <string_view>

class QPrinter;
class QWidget;

namespace quorvane {

// Turns a filter in "Description|pattern;pattern|..." form into Qt's name
// filters, "Description (pattern pattern)", one per pair.
QStringList QtNameFilters(std::string_view filter);

// The Open dialog on QFileDialog. It keeps only its filter: no title, folder or
// file name, so the desktop's defaults apply. Cancel ends the Print command.
class QtOpenDialog final : public OpenDialog {
public:
    QtOpenDialog(QWidget* parent, std::string_view filter);

    void ShowOpen() override;
    std::string FileName() const override;

    const QStringList& NameFilters() const { return m_nameFilters; }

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
    QtPrinterDialog(QWidget* parent, QPrinter& printer, std::string_view title);

    void ShowPrinter() override;

    const QString& DialogTitle() const { return m_title; }

private:
    QWidget* m_parent;
    QPrinter& m_printer;
    QString m_title;
};

} // namespace quorvane
