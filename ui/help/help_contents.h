#pragma once

class QWidget;

namespace quorvane {

class HelpEngine;

// The help file, named without a folder: finding it is the help engine's business.
inline constexpr const char* kHelpFileName = "lotto.hlp";

// Help > Contents: asks the help engine for the help file's contents page on
// behalf of mainWindow. The engine deals with the user itself when it cannot.
void ShowHelpContents(HelpEngine& engine, QWidget& mainWindow);

} // namespace quorvane
