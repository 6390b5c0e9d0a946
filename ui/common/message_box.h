#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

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
    // As ShowMessage, the box standing where it covers nothing of keepClear
    // (in the screen's coordinates), such as the numbers the message speaks
    // of: beside or below its owner, on the owner's screen. A box that cannot
    // be placed, as here, stands where ShowMessage puts it.
    virtual void ShowMessageClearOf(QWidget* owner, MessageIcon icon, const QString& title,
                                    const QString& text, const QRect& keepClear) {
        (void)keepClear;
        ShowMessage(owner, icon, title, text);
    }
};

// Where a window of that outer size goes to cover nothing of keepClear: right
// of the owner's outer frame, below it, left of it or above it, the first of
// those that stays on the screen's available area without covering the owner;
// else right of, below, left of or above keepClear itself, pushed back onto
// the screen. Empty where no such place covers none of keepClear.
std::optional<QPoint> PlaceClearOf(QSize frame, const QRect& owner, const QRect& keepClear,
                                   const QRect& screen);

// The box on QMessageBox.
class QtMessageBox final : public MessageBox {
public:
    void ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                     const QString& text) override;
    void ShowMessageClearOf(QWidget* owner, MessageIcon icon, const QString& title,
                            const QString& text, const QRect& keepClear) override;
};

} // namespace quorvane
