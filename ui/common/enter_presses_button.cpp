#include "ui/common/enter_presses_button.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace quorvane {
namespace {

// Owned by its button; only the focused button sees key events.
class EnterFilter final : public QObject {
public:
    explicit EnterFilter(QAbstractButton& button) : QObject(&button), m_button(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_button || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Alt+Return or Ctrl+Enter are someone else's; the keypad's Enter
        // carries the keypad flag and counts as bare.
        if (!enter || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (!key->isAutoRepeat())
            m_button.click();
        return true;
    }

private:
    QAbstractButton& m_button;
};

} // namespace

void PressOnEnter(QAbstractButton& button) {
    button.installEventFilter(new EnterFilter(button));
}

} // namespace quorvane
