#!/bin/bash
# A print server that takes connections and never answers holds nothing up:
# the Open dialog shows soon after Print, the printer dialog soon after the
# file is chosen, a PDF still prints, and SIGTERM then ends the program at once.
# The bounds are ten times what a working machine needs.
# Usage: print_silent_server_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool openbox timeout python3
open_session print-silent
stage_program "$1"

# The silent server: accepts every connection, reads nothing, answers nothing.
python3 -c '
import socket, sys
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(64)
open(sys.argv[2], "w").close()
kept = []
while True:
    kept.append(server.accept()[0])
' "$tmp/silent.sock" "$tmp/silent-ready" &
pids+=($!)
wait_for '[ -e "$tmp/silent-ready" ]' || fail "the silent server did not start"

# Seconds since the epoch, to the millisecond.
now() { date +%s.%N; }
# Whether $2 - $1 is below $3 seconds; says how long it was, after $4.
within() {
    python3 -c "import sys; print('$4: %.2f s' % ($2 - $1)); sys.exit(0 if $2 - $1 < $3 else 1)"
}

start_xvfb
start_window_manager
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb CUPS_SERVER="$tmp/silent.sock" \
    ASAN_OPTIONS=detect_leaks=0
wait_main_window
generate_by_space

start=$(now)
xdotool key Tab Tab space
wait_for '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Open ]' 20 ||
    fail "no Open dialog within 20 s of Print"
within "$start" "$(now)" 20 "Open dialog" || fail "the Open dialog took more than 20 s"
xdotool type --delay 10 "$winners_log"
start=$(now)
xdotool key Return
wait_for '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = "Print Brisko'"'"'s Lucky Numbers" ]' 40 ||
    fail "no printer dialog within 40 s of the file"
within "$start" "$(now)" 40 "printer dialog" || fail "the printer dialog took more than 40 s"
grep -q 'the print server does not answer' "$tmp/program.log" ||
    fail "standard error does not say that the print server does not answer"
xdotool key Return
wait_for '[ -s "$HOME/print.pdf" ]' 20 || fail "no PDF printed"

start=$(now)
kill -TERM "$app_pid"
timeout 30 tail --pid="$app_pid" -f /dev/null || fail "SIGTERM did not end the program within 30 s"
within "$start" "$(now)" 30 "SIGTERM to the end" || true
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 143 ] || [ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASS"
