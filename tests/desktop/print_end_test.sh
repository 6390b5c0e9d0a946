#!/bin/bash
# The built program ended during a long print to PDF, as a desktop user's
# session can end it: SIGTERM (a logout, a `kill`) cancels the print as Quit
# does and ends the program with 128 + 15, leaving no PDF, whole or partial,
# and keeping the winners log; a lost display (the X server gone) ends it
# without a crash and without a PDF.
# Usage: print_end_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool openbox timeout
open_session print-end
stage_program "$1"

# A long file: its print runs for seconds.
seq -f "          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45   line %g" 400000 \
    >"$tmp/long.txt"

# Starts the program on the display, logs a Lotto 649 set (Space on the first
# button), then prints the long file to the PDF that the printer dialog offers
# (Tab Tab Space: the Print button; the path and Return: the Open dialog;
# Return: the printer dialog), and waits for its nameless file in the home folder.
start_print() {
    start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb CUPS_SERVER="$tmp/no-cups.sock" \
        ASAN_OPTIONS=detect_leaks=0
    wait_main_window
    generate_by_space
    xdotool key Tab Tab space
    wait_for '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" != Quorvane ]' ||
        fail "no Open dialog"
    xdotool type --delay 10 "$tmp/long.txt"
    xdotool key Return
    sleep 1
    xdotool key Return
    wait_for 'writing_nameless_in "$HOME"' 20 || fail "the print did not start"
}

# What the print left in the home folder besides the session's own folders.
left_behind() {
    find "$HOME" -maxdepth 1 -name '*long*' -printf '%f '
}

start_xvfb
start_window_manager

start_print
log_before=$(cat "$winners_log")
kill -TERM "$app_pid"
status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "SIGTERM did not end the program"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 143 ] || fail "SIGTERM: the program ended with status $status, not 143"
[ -z "$(left_behind)" ] || fail "SIGTERM left $(left_behind)"
[ "$(cat "$winners_log")" = "$log_before" ] || fail "SIGTERM changed the winners log"

start_print
# The display goes (Xvfb, the first process started); the window manager with it.
kill "${pids[0]}"
status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the lost display did not end the program"
wait "$app_pid" || status=$?
app_pid=
if grep -q 'AddressSanitizer\|Segmentation\|Aborted\|ASSERT' "$tmp/program.log" ||
    [ "$status" -gt 128 ]; then
    fail "the program crashed when the display went (status $status)"
fi
[ -z "$(left_behind)" ] || fail "the lost display left $(left_behind)"
echo "PASS"
