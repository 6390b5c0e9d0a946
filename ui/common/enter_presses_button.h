#pragma once

class QAbstractButton;

namespace quorvane {

// Return and the keypad's Enter press the button while it has the focus, as
// Space does. The button does not become the window's default: with the focus
// elsewhere, Enter still does nothing. A held key presses once.
void PressOnEnter(QAbstractButton& button);

} // namespace quorvane
