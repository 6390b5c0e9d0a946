#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QLabel;

namespace quorvane {

// The program's sans serif at that size: the designed face where the machine
// has it, else the nearest faces of the same build, metric twins first; asked
// for by the first of them that the machine has. Only once the application
// exists, as it asks the font database.
QFont SansSerif(double points, bool bold = false);

// How a text is laid out in its room: on one line, or wrapped at word breaks.
enum class TextFlow { SingleLine, Wrapped };

// The smallest size a text is drawn at, in points: the desktop's smallest
// readable font where its theme names one, and never less than 8 points.
// Read from the desktop at the first call, once the application exists, and
// kept for the run.
double SmallestReadablePoints();

// The font, made smaller in half points where the machine's face runs wide,
// in which every one of the texts fits the room. It stops shrinking at
// SmallestReadablePoints(), below which the text would be hard to read.
QFont FitFont(QFont font, const QStringList& texts, QSize room,
              TextFlow flow = TextFlow::SingleLine);

// Fits the label's font to its text and room as FitFont does, wrapped if the
// label wraps. A text that does not fit even at the smallest size is cut with
// an ellipsis, and the whole text becomes the label's tooltip and accessible
// name, and what a copy of it gives (see CopyWhole), so nothing of it is lost
// to the reader.
void FitLabel(QLabel& label);

// For a label whose text ends in an ellipsis that stands for hidden: a copy
// of a selection that reaches the ellipsis, by keyboard, menu or mouse
// selection, gives the hidden text in its place.
void CopyWhole(QLabel& label, const QString& hidden);

} // namespace quorvane
