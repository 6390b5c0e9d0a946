#pragma once

// The Print command's printer and dialogs, played by the test: no Qt, no print system.
#include "print/print_text_file.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::testing {

// Everything the dialogs and the printer were asked to do, in order.
using Events = std::vector<std::string>;

class RecordingPrinter final : public Printer {
public:
    explicit RecordingPrinter(Events& events) : m_events(events) {}

    void SetDocumentName(std::string_view name) override { DocumentName = name; }
    void SetOrientation(PageOrientation orientation) override {
        Orientation = orientation;
        m_events.push_back("orientation " + std::to_string(static_cast<int>(orientation)));
    }
    // A line's pieces make one "line" event, once the last has come.
    void PrintLinePiece(std::string_view text, bool last) override {
        if (!InLine)
            Pieces.emplace_back();
        Pieces.back().emplace_back(text);
        InLine = !last;
        m_line += text;
        LongestPiece = std::max(LongestPiece, text.size());
        if (!last)
            return;
        if (FailAtLine == ++m_lines)
            throw std::runtime_error("printer jammed");
        m_events.push_back("line " + m_line + " @" + std::to_string(static_cast<int>(Orientation)));
        m_line.clear();
    }
    void EndDoc() override {
        if (FailAtEnd)
            throw std::runtime_error("printer gone");
        m_events.push_back("end");
    }
    void AbortDoc() noexcept override { m_events.push_back("abort"); }

    int FailAtLine = 0;
    bool FailAtEnd = false;
    std::string DocumentName;
    PageOrientation Orientation = PageOrientation::Landscape; // as last set
    std::size_t LongestPiece = 0;
    std::vector<std::vector<std::string>> Pieces; // each line's pieces as they came
    bool InLine = false;                          // a line's last piece is still to come

private:
    Events& m_events;
    int m_lines = 0;
    std::string m_line; // the current line's pieces so far
};

// The user's part in the printer dialog: OnShow makes the choices, Cancel cancels.
class FakePrinterDialog final : public PrinterDialog {
public:
    explicit FakePrinterDialog(Events& events) : m_events(events) {}
    void ShowPrinter() override {
        m_events.push_back("printer dialog");
        if (OnShow)
            OnShow();
        if (Cancel)
            throw DialogCancelled();
    }
    std::function<void()> OnShow;
    bool Cancel = false;

private:
    Events& m_events;
};

// The user's part in the Open dialog: the name chosen, or Cancel.
class FakeOpenDialog final : public OpenDialog {
public:
    FakeOpenDialog(Events& events, std::string name) : Name(std::move(name)), m_events(events) {}
    void ShowOpen() override {
        m_events.push_back("open dialog");
        if (Cancel)
            throw DialogCancelled();
    }
    std::string FileName() const override { return Name; }
    bool Cancel = false;
    std::string Name;

private:
    Events& m_events;
};

} // namespace quorvane::testing
