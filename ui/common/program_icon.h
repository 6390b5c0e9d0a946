#pragma once

#include <QIcon>

namespace quorvane {

// The bull's-eye, in the 16 and 32 pixel versions compiled into the program.
QIcon ProgramIcon();

} // namespace quorvane
