#include "ui/common/centre_on_screen.h"

#include "ui/common/twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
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

// Centres the window once more when the window manager has framed it, if the
// frame turned out other than assumed. Usually the frame is known by the time
// the window is first exposed. On a busy display the window manager may report
// it a moment later, with no event to say so, so its size is looked at again
// for up to ten seconds (a machine busy with other work was seen to take more
// than two); without a window manager there is never a frame, and the looks
// simply run out.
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
            Check();
        }
        return false;
    }

private:
    static constexpr int kLooks = 200;
    static constexpr int kLookEveryMs = 50;

    void Check() {
        // While the window manager builds its frame, Qt may read a frame that
        // does not yet hold the window; that is no size to centre by.
        const QRect frame = m_window.frameGeometry();
        const bool settled = frame.contains(m_window.geometry());
        if (settled && frame.size() != m_assumed)
            m_assumed = ApplyCentre(m_window);
        if ((settled && frame != m_window.geometry()) || ++m_looks > kLooks) {
            deleteLater();
            return;
        }
        QTimer::singleShot(kLookEveryMs, this, &RecentreWhenFramed::Check);
    }

    QWidget& m_window;
    QSize m_assumed;
    int m_looks = 0;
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
