#!/bin/bash
# The program as a native Wayland client: Generate, About, the Print button's
# Open dialog, a print to the PDF file the printer dialog proposes and
# File > Quit, all from the keyboard. weston runs nested in an
# X display of its own; the keys go in through weston's X window, and weston's
# debug scene graph tells which windows are shown.
# Usage: wayland_smoke_test.sh BUILT_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

need Xvfb xdotool weston weston-debug timeout
open_session desktop
stage_program "$1"

start_xvfb
start_weston quorvane-wayland

scene() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null || true
}
# Titles of the shown windows, topmost first.
windows() { scene | sed -n "s/.*top-level window '\(.*\)' of .*/\1/p"; }
shown() { windows | grep -qxF "$1"; }
menu_open() { scene | grep -q 'role xdg_popup'; }
# Sends the keys until the condition $2 holds, three times at most: a key that
# arrives while the keyboard focus passes from one window to the next can be
# lost. Only for keys that do no harm when repeated.
press_until() {
    local attempt
    for attempt in 1 2 3; do
        [ "$attempt" -eq 1 ] || echo "note: $1 sent again"
        xdotool key --delay 100 "$1"
        wait_for "$2" 10 && return 0
    done
    fail "$3: $(windows | tr '\n' ' ')"
}

start_program QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" CUPS_SERVER="$tmp/no-print-server"
if ! wait_for 'shown Quorvane' 20; then
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$tmp/program.log"; then
        echo "SKIP: Qt has no wayland platform plugin (make deps installs qt6-wayland)"
        exit "$SKIP"
    fi
    fail "no main window on Wayland"
fi

# The focus starts on Generate Lotto 649.
press_until space 'grep -q "LOTTO 649 WINNERS:" "$winners_log" 2>/dev/null' "Space on Generate logged nothing"

# Tab past Generate Super 7 to Print these Lucky Numbers.
xdotool key --delay 100 Tab Tab space
wait_for 'shown Open' || fail "the Print button showed no Open dialog: $(windows | tr '\n' ' ')"
press_until Escape '! shown Open' "Escape left the Open dialog open"

press_until alt+a 'shown "About Quorvane"' "Alt+A showed no About window"
press_until Return '! shown "About Quorvane"' "Return on Ok left the About window open"

# A print to PDF, as the printer dialog proposes it with no print queue: a
# file named after the log in the documents folder, never a bare folder.
mkdir -p "$HOME/Documents"
xdotool key --delay 100 space
wait_for 'shown Open' || fail "the Print button showed no Open dialog the second time"
press_until Return 'shown "Print Brisko'"'"'s Lucky Numbers"' "Return took print.txt to no printer dialog"
press_until Return '[ -s "$HOME/Documents/print.pdf" ]' \
    "Print in the printer dialog wrote no $HOME/Documents/print.pdf"

press_until alt+f menu_open "Alt+F opened no File menu"
press_until q 'shown "If you win a large amount of money..."' "Q in the File menu showed no farewell box"
# Return on the farewell box's OK ends the program.
for attempt in 1 2 3; do
    [ "$attempt" -eq 1 ] || echo "note: Return sent again"
    xdotool key Return
    ! timeout 3 tail --pid="$app_pid" -f /dev/null || break
done
expect_program_exit
[ ! -e "$winners_log" ] || fail "Quit left the winners log behind"
echo "PASS: generated, showed the Open dialog and About, printed to a PDF, and quit on Wayland"
