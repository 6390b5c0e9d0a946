#!/bin/bash
# The Print button on a real desktop, by real clicks and keys under a window
# manager. The Open dialog selects the winners log in a folder where other
# names come first, so Return takes it, on Qt's own dialog and on GTK's, and
# every dialog has its title. While a long print to PDF shows its progress
# window, the main window takes clicks and keys: Space generates, as the focus
# left the disabled Print for Generate Lotto 649, also after Alt+Tab away and
# back; a click on Generate logs at once, Alt+A opens About; minimised, the
# main window takes the progress window with it and brings it back. Quit then stops the print and says farewell, and the
# program ends with status 0 leaving no PDF, whole or partial; a title-bar
# close stops the print the same way and keeps the log.
# Usage: print_busy_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool xwininfo xprop openbox timeout
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null ||
    skip "Qt's GTK platform theme is missing (qt6-gtk-platformtheme; make deps installs it)"
open_session printbusy
stage_program "$1"
# As in a build folder, where folders and another text file sort before the log.
mkdir "$program_dir/CMakeFiles" "$program_dir/fr"
echo "notes" >"$program_dir/a.txt"
# About 30 MB of winners-log lines.
long=$tmp/long.txt
head -c 30000000 < <(yes '          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45') >"$long"
start_xvfb
start_window_manager

# The visible window of that exact title, in $found.
found='' title=''
find_window() {
    # shellcheck disable=SC2034 # read by the command that wait_for runs
    title=$1
    # shellcheck disable=SC2016 # wait_for expands its command at each try
    wait_for 'found=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n1) &&
        [ -n "$found" ]' "${2:-30}"
}
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
}
# The PDF files anywhere in the session, a hidden one included.
pdfs() {
    find "$tmp" -name '*pdf*' -printf '%P\n'
}
log_lines() {
    grep -c WINNERS "$winners_log" 2>/dev/null || true
}

# A click on a control of the main window, its place in twips within the
# client area, which is the bottom 448 x 384 pixels of the window, below the
# menu bar.
click_control() {
    local left=$1 top=$2 width=$3 height=$4 info h
    info=$(xwininfo -id "$main")
    h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
    xdotool mousemove --window "$main" $(((left + width / 2) / 15)) \
        $((h - 384 + (top + height / 2) / 15)) click 1
}
generate_649() { click_control 2100 1800 2535 495; }
quit_button() { click_control 5640 5160 975 375; }

# Starts the program (environment given), generates once, and opens the
# Print button's Open dialog; sets $main and $open.
start_and_open() {
    start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb CUPS_SERVER="$tmp/no-print-server" \
        ASAN_OPTIONS=detect_leaks=0 "$@"
    find_window Quorvane || fail "no main window appeared"
    main=$found
    focus "$main"
    # The focus starts on Generate Lotto 649 Numbers; Print is two Tabs on.
    xdotool key space
    wait_for '[ -s "$winners_log" ]' || fail "Generate wrote no log"
    xdotool key Tab Tab space
    find_window Open || fail "no Open dialog titled Open appeared"
    open=$found
    focus "$open"
}

# The printer dialog, titled as the program's, after Return in the Open dialog.
expect_printer_dialog() {
    find_window "Print Brisko's Lucky Numbers" ||
        fail "Return in the Open dialog did not take print.txt to the printer dialog"
    printer=$found
    focus "$printer"
}

# 1. GTK's Open dialog: the log is selected, so Return takes it.
start_and_open QT_QPA_PLATFORMTHEME=gtk3
sleep 1 # GTK reads the folder, then selects
xdotool key Return
expect_printer_dialog
xdotool key Escape
close_from_title_bar "$main"

# Starts a long print to PDF through Qt's own dialogs: the long file's name
# typed in the Open dialog, the printer dialog's PDF file taken as offered.
start_long_print() {
    start_and_open
    [ "${1:-}" != check-selection ] || {
        xdotool key Return
        expect_printer_dialog
        xdotool key Escape
        sleep 0.5
        focus "$main"
        xdotool key space # the focus stayed on Print
        find_window Open || fail "no second Open dialog"
        open=$found
        focus "$open"
    }
    xdotool key ctrl+a
    xdotool type --delay 5 "$long"
    sleep 0.3
    xdotool key Escape # the completer's list, if it is open
    find_window Open 1 || fail "Escape closed the Open dialog instead of the completion list"
    xdotool key Return
    expect_printer_dialog
    xdotool key Return
    find_window Printing || fail "no progress window titled Printing appeared"
    progress=$found
    # Once the file is read, the pages go to a nameless file in the PDF's folder.
    wait_for 'writing_nameless_in "$HOME"' 60 || fail "the print wrote no PDF meanwhile"
}

# 2. Qt's own dialogs; the log selected there too, then the long print.
start_long_print check-selection

# Print had the focus when it was disabled: Generate Lotto 649 has it now, so
# Space generates, and again once Alt+Tab has left the window and come back.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
space_generates() {
    local before
    before=$(log_lines)
    xdotool key space
    # shellcheck disable=SC2016
    wait_for '[ "$(log_lines)" -gt "'"$before"'" ]' || fail "Space during the print $1 generated nothing"
}
focus "$main"
space_generates "on the main window"
xdotool key alt+Tab
wait_for "! active $main" || fail "Alt+Tab did not leave the main window"
xdotool key alt+Tab
wait_for "active $main" || fail "a second Alt+Tab did not come back to the main window"
space_generates "after Alt+Tab away and back"

# shellcheck disable=SC2034 # read by the command that wait_for runs
before=$(log_lines)
clicked=$(date +%s%N)
generate_649
# shellcheck disable=SC2016
wait_for '[ "$(log_lines)" -gt "$before" ]' 10 ||
    fail "a click on Generate during the print logged nothing within ten seconds"
logged_ms=$((($(date +%s%N) - clicked) / 1000000))
xdotool key alt+a
find_window "About Quorvane" || fail "Alt+A during the print opened no About window"
about=$found

# Minimised, the main window takes the progress window with it.
hidden() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
xdotool windowminimize "$main"
wait_for "hidden $main && hidden $progress" ||
    fail "the progress window stayed up with the main window minimised"
focus "$main"
wait_for "! hidden $main && ! hidden $progress" ||
    fail "the progress window did not come back with the main window"
xdotool windowclose "$about" 2>/dev/null || true

quit_button
find_window "If you win a large amount of money\.\.\." ||
    fail "a click on Quit during the print brought no farewell box"
[ -z "$(pdfs)" ] || fail "the print left a PDF behind at the farewell: $(pdfs)"
focus "$found"
xdotool key Return
expect_program_exit
[ -z "$(pdfs)" ] || fail "the print left a PDF behind: $(pdfs)"
[ ! -e "$winners_log" ] || fail "Quit kept the winners log"

# 3. A title-bar close during the print stops it too, and keeps the log.
start_long_print
close_from_title_bar "$main"
[ -z "$(pdfs)" ] || fail "the print left a PDF behind after the title-bar close: $(pdfs)"
[ -s "$winners_log" ] || fail "closing from the title bar removed the log"
echo "Return took the log in both Open dialogs; during a print Generate (logged" \
    "${logged_ms} ms after the click), About, minimise, Quit and a title-bar close all" \
    "answered; no PDF left"
