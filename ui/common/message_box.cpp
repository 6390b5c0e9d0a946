#include "ui/common/message_box.h"

#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>
#include <array>

namespace quorvane {
namespace {

// A box that takes its place once it knows its size, just before it appears:
// QMessageBox sizes itself, and QDialog centres it on its owner, as it is shown.
class PlacedMessageBox final : public QMessageBox {
public:
    PlacedMessageBox(MessageIcon icon, const QString& title, const QString& text, QWidget* owner,
                     std::optional<QRect> keepClear)
        : QMessageBox(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Warning,
                      title, Shown(text), QMessageBox::Ok, owner),
          m_keepClear(keepClear) {
        setTextFormat(Qt::PlainText);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QWidget* const owner = parentWidget();
        if (!m_keepClear || !owner || event->spontaneous())
            return;
        // The box's own frame is not known before it is mapped; the window
        // manager frames it as it framed its owner.
        const QRect ownerFrame = owner->frameGeometry();
        const QRect ownerInside = owner->geometry();
        const QSize frameExtra = ownerFrame.size() - ownerInside.size();
        if (const std::optional<QPoint> at =
                PlaceClearOf(size() + frameExtra, ownerFrame, *m_keepClear,
                             owner->screen()->availableGeometry()))
            move(*at);
    }

private:
    // A plain-text label breaks the line at a line feed but would draw a
    // carriage return as a stray glyph on some fonts, so only the display drops it.
    static QString Shown(QString text) {
        text.remove(QChar(13));
        return text;
    }

    std::optional<QRect> m_keepClear;
};

// The rectangle moved as little as it takes to lie within the screen (its
// top-left corner on it, where it is larger than the screen).
QRect OnScreen(QRect rect, const QRect& screen) {
    rect.moveLeft(
        std::max(screen.left(), std::min(rect.left(), screen.right() - rect.width() + 1)));
    rect.moveTop(std::max(screen.top(), std::min(rect.top(), screen.bottom() - rect.height() + 1)));
    return rect;
}

} // namespace

std::optional<QPoint> PlaceClearOf(QSize frame, const QRect& owner, const QRect& keepClear,
                                   const QRect& screen) {
    const auto around = [frame](const QRect& r) {
        return std::array{QRect(QPoint(r.right() + 1, r.top()), frame),
                          QRect(QPoint(r.left(), r.bottom() + 1), frame),
                          QRect(QPoint(r.left() - frame.width(), r.top()), frame),
                          QRect(QPoint(r.left(), r.top() - frame.height()), frame)};
    };
    for (const QRect& place : around(owner)) {
        if (screen.contains(place))
            return place.topLeft();
    }
    for (const QRect& place : around(keepClear)) {
        const QRect moved = OnScreen(place, screen);
        if (!moved.intersects(keepClear))
            return moved.topLeft();
    }
    return std::nullopt;
}

void QtMessageBox::ShowMessage(QWidget* owner, MessageIcon icon, const QString& title,
                               const QString& text) {
    PlacedMessageBox(icon, title, text, owner, std::nullopt).exec();
}

void QtMessageBox::ShowMessageClearOf(QWidget* owner, MessageIcon icon, const QString& title,
                                      const QString& text, const QRect& keepClear) {
    PlacedMessageBox(icon, title, text, owner, keepClear).exec();
}

} // namespace quorvane
