#pragma once

#include <QGroupBox>

namespace quorvane {

// A game's frame: an etched border with the caption set into its top edge,
// as Qt's Windows style draws a group box. The desktop's style may draw it
// otherwise (Fusion puts the caption above a rounded border), so the frames
// take that style whatever the rest of the window does; their children keep
// the desktop's.
class GameFrame final : public QGroupBox {
public:
    GameFrame(const QString& caption, QWidget* parent);
};

} // namespace quorvane
