#include "ui/centre_on_screen.h"

#include "ui/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quorvane {

TwipsPoint CentreOnScreen(float screenWidth, float screenHeight, float windowWidth,
                          float windowHeight) {
    return {(screenWidth - windowWidth) / 2.0f, (screenHeight - windowHeight) / 2.0f};
}

namespace {

// Centres the window for its outer size as Qt knows it now; gives that size.
QSize ApplyCentre(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->geometry();
    const QSize outer = window.frameGeometry().size();
    const TwipsPoint edge = CentreOnScreen(static_cast<float>(PixelsToTwips(area.width())),
                                           static_cast<float>(PixelsToTwips(area.height())),
                                           static_cast<float>(PixelsToTwips(outer.width())),
                                           static_cast<float>(PixelsToTwips(outer.height())));
    // For a top-level window, move() places the frame's corner.
    window.move(area.x() + TwipsToPixels(edge.Left), area.y() + TwipsToPixels(edge.Top));
    return outer;
}

// Watches the window's first exposure, when the window manager has framed it,
// and centres it again if the frame turned out other than assumed.
class RecentreWhenFramed final : public QObject {
public:
    RecentreWhenFramed(QWidget& window, QSize assumed)
        : QObject(&window), m_window(window), m_assumed(assumed) {
        m_window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (m_window.frameGeometry().size() != m_assumed)
                ApplyCentre(m_window);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
    QSize m_assumed;
};

} // namespace

void CentreOnScreen(QWidget& window) {
    // The size is final once the layout has run; the native window must exist
    // to be watched for its first exposure.
    window.ensurePolished();
    window.adjustSize();
    window.winId();
    const QSize assumed = ApplyCentre(window);
    if (!window.isVisible() && window.windowHandle())
        new RecentreWhenFramed(window, assumed);
}

} // namespace quorvane
