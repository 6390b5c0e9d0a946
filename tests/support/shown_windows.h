#pragma once

#include "ui/about/frmabout.h"
#include "ui/help/help_viewer.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace quorvane::testing {

// The program's windows and their controls found as a user and the
// accessibility tree find them: by their object names, among what is shown.

// The shown top-level window of that name; null while none is shown (a
// closed window that lingers until the event loop deletes it is not).
template <typename T = QWidget> T* ShownWindow(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->objectName() == name)
            if (auto* window = qobject_cast<T*>(widget))
                return window;
    return nullptr;
}

// The About window while it is loaded; null once it has been closed.
inline frmabout* AboutWindow() {
    return ShownWindow<frmabout>("frmabout");
}

// The help viewer while it is shown; null before it is opened and once closed.
inline HelpViewer* HelpWindow() {
    return ShownWindow<HelpViewer>("HelpViewer");
}

// The control of that name in window; a failure of the calling test when there is none.
template <typename T = QWidget> T* Control(const QWidget& window, const QString& name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

} // namespace quorvane::testing
