#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quorvane {

// Gives the controls marked below the accessible objects that screen readers
// need from them. Call once, after the QApplication exists and before any
// window is built, as an object keeps the accessible object it was first given.
void InstallAccessibility();

// Tells screen readers a short message without moving the focus and without
// showing anything: it is never shown, has no size and takes no focus. Its
// accessible object is a notification named after the latest message, and
// each message goes out as that notification appearing, which screen readers
// speak at once.
class Announcer final : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void Announce(const QString& message);
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// The box reads as the number it shows, and as nothing while it shows none
// (an empty label would otherwise be named after the frame around it). Mark
// it before anything else is set on it.
void MarkNumberBox(QLabel* box);

// The window reads as a dialog whose description is the texts of its labels in
// their order, so that a screen reader speaks all of them when the window
// opens, the short ones too. Mark it first thing, before it has a title or
// children.
void MarkDialog(QWidget* window);

} // namespace quorvane
