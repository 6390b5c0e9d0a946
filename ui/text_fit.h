#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

namespace quorvane {

// The font, made smaller in half points where the machine's face runs wide,
// in which every one of the texts fits the room on a single line. It stops
// shrinking at 6 points, where the text would no longer be legible anyway.
QFont FitFont(QFont font, const QStringList& texts, QSize room);

} // namespace quorvane
