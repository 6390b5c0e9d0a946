#!/bin/bash
# The built program under a real window manager, as a desktop user meets it:
# the main window's outer frame, title bar included, is centred on the screen
# once the window manager has framed it; closing the window from its title bar
# (Alt+F4) ends the program, because its last window has closed, and keeps the
# winners log for the next run.
# Usage: window_manager_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool xwininfo xprop openbox timeout
open_session desktop
stage_program "$1"
start_xvfb

start_window_manager

# Leaks at exit belong to the libraries' teardown, not to what this test checks.
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
wait_main_window

wait_for "centred $main" || fail "the framed window is not centred on the 1024x768 screen: $outer"

# The focus starts on Generate Lotto 649 Numbers.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key space
wait_for '[ -s "$winners_log" ]' || fail "Generate wrote no log"

# Closed from its title bar, the last window takes the program with it.
close_from_title_bar "$main"
[ -s "$winners_log" ] || fail "closing from the title bar removed the log"
echo "centred ($outer), ended with its last window, kept the log"
