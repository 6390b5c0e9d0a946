#pragma once

#include <QGroupBox>

namespace quorvane {

// A game's frame: an etched border with the caption set into its top edge.
// It paints itself because the style's group box is drawn from a scaled
// image, several times dearer to show than the whole rest of the window, and
// it puts the caption above the border rather than in it.
class GameFrame final : public QGroupBox {
public:
    GameFrame(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quorvane
