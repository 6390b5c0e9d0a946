#pragma once

#include <QString>

class QWidget;

namespace quorvane {

enum class MessageIcon { Warning, Stop };

// A modal message box with one OK button, its text shown as plain text, so
// that file names are never taken for markup.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // owner may be null. Returns once the box has been dismissed, however that was done.
    virtual void ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                             const QString& text) = 0;
};

// The box on QMessageBox.
class QtMessageBox final : public MessageBox {
public:
    void ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                     const QString& text) override;
};

} // namespace quorvane
