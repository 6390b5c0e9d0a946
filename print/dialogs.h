#pragma once

#include <stdexcept>
#include <string>

namespace quorvane {

// What a dialog throws when the user cancels it.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled() : std::runtime_error("dialog cancelled") {}
};

// The Open dialog: shown, then asked for the chosen file's full name.
class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // Modal. Throws DialogCancelled when cancelled.
    virtual void ShowOpen() = 0;
    virtual std::string FileName() const = 0;
};

// The printer dialog: it configures the printer; nothing is read back from it.
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // Modal. Throws DialogCancelled when cancelled.
    virtual void ShowPrinter() = 0;
};

} // namespace quorvane
