#!/bin/bash
# The built program under a file-size limit that its winners log has reached:
# a Generate by Space on the focused Generate Lotto 649 cannot add its entry,
# and the program lives on to say so, in its warning box and on standard
# error, rather than being killed by SIGXFSZ; the log keeps its bytes.
# Usage: file_size_limit_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool openbox prlimit cmp timeout
open_session file-size-limit
stage_program "$1"

# A thousand Lotto 649 entries of 60 bytes: the log is at the limit, and the
# next byte written to it would be past it.
limit=60000
for ((i = 0; i < 1000; i++)); do
    printf '          LOTTO 649 WINNERS:  3,  12,  19,  27,  38,  45\r\n\r\n'
done >"$winners_log"
[ "$(stat -c %s "$winners_log")" -eq "$limit" ] || fail "the log is not at the limit"
cp "$winners_log" "$tmp/log-before"
start_xvfb
start_window_manager

# Leaks at exit belong to the libraries' teardown, not to what this test checks.
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    CUPS_SERVER="$tmp/no-cups.sock" LANGUAGE=en
wait_main_window
# The limit from now on, as a shell's ulimit -f or a service's LimitFSIZE= sets it.
prlimit --pid "$app_pid" --fsize="$limit:$limit" || fail "cannot limit the program's file size"

xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --window "$main" space
box=
wait_for 'box=$(xdotool search --onlyvisible --name "^Winners log not saved\$" 2>/dev/null |
    head -n1) && [ -n "$box" ]' 20 || {
    status=0
    kill -0 "$app_pid" 2>/dev/null || wait "$app_pid" || status=$?
    fail "no warning box appeared (the program's status: $status)"
}
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the warning"
grep -q "^quorvane: cannot append to $winners_log: File too large\$" "$tmp/program.log" ||
    fail "standard error did not say that the log reached the size limit"
cmp -s "$winners_log" "$tmp/log-before" || fail "the winners log changed"

xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for '! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable' || fail "Return left the warning up"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended with the warning"
echo "PASS"
