#include "ui/common/program_icon.h"

// The resources live in a static library, so nothing would pull them in
// unless they are registered by hand; this must sit outside any namespace.
static void InitIconResources() {
    Q_INIT_RESOURCE(quorvane_icons);
}

namespace quorvane {

QIcon ProgramIcon() {
    InitIconResources();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/quorvane-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/icons/quorvane-32.png"), QSize(32, 32));
    return icon;
}

} // namespace quorvane
