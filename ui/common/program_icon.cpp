#include "ui/common/program_icon.h"

#include <QImageReader>
#include <QPixmap>

// The resources live in a static library, so nothing would pull them in
// unless they are registered by hand; this must sit outside any namespace.
static void InitIconResources() {
    Q_INIT_RESOURCE(quorvane_icons);
}

namespace quorvane {

QIcon ProgramIcon() {
    InitIconResources();
    QIcon icon;
    for (const int size : {16, 32}) {
        // Read as the PNGs they are: a reader left to find the format itself
        // loads every image plugin installed to ask it first.
        QImageReader reader(QStringLiteral(":/icons/quorvane-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace quorvane
