#!/bin/bash
# The built program under a real window manager, as a desktop user meets it:
# the main window's outer frame, title bar included, is centred on the screen
# once the window manager has framed it; closing the window from its title bar
# (Alt+F4) ends the program, because its last window has closed, and keeps the
# winners log for the next run.
# Usage: window_manager_test.sh PROGRAM HELP_FILE
# Exits 77 (skipped) when Xvfb, xdotool, xwininfo, xprop or openbox is missing.
set -euo pipefail

program=$1
help_file=$2

for tool in Xvfb xdotool xwininfo xprop openbox timeout; do
    command -v "$tool" >/dev/null || {
        echo "SKIP: $tool is missing (make deps installs it)"
        exit 77
    }
done

tmp=$(mktemp -d /tmp/quorvane-wm.XXXXXX)
app_pid=
wm_pid=
xvfb_pid=
cleanup() {
    for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
        [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ ! -s "$tmp/app.log" ] || sed 's/^/  | /' "$tmp/app.log" >&2
    exit 1
}

# The program keeps its log beside itself: run a copy in a folder of the test's.
mkdir -p "$tmp/program" "$tmp/home" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp "$program" "$help_file" "$tmp/program/"
log=$tmp/program/print.txt

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
    sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb reported no display"
export DISPLAY=:$(head -n1 "$tmp/display")
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
    XDG_CACHE_HOME=$tmp/home/.cache XDG_RUNTIME_DIR=$tmp/runtime

openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"

# No session bus: the program must not wait on one. Leaks at exit belong to the
# libraries' teardown, not to what this test checks.
env -C "$tmp/home" -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS=detect_leaks=0 "$tmp/program/$(basename "$program")" >"$tmp/app.log" 2>&1 &
app_pid=$!

main=
for _ in $(seq 200); do
    main=$(xdotool search --onlyvisible --name '^Quorvane$' 2>/dev/null | head -n1) || true
    [ -n "$main" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.1
done
[ -n "$main" ] || fail "no main window appeared"

# The outer frame: the client area's place on the screen widened by the frame
# that the window manager reports. Re-centring follows the first framed expose.
centred() {
    local info extents x y w h l r t b
    info=$(xwininfo -id "$main") || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
    h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    IFS=, read -r l r t b <<<"$extents"
    outer="left $((x - l)) top $((y - t)) width $((w + l + r)) height $((h + t + b))"
    # Twice the centre against the screen's 1024x768, so that half pixels count.
    local dx=$((2 * (x - l) + w + l + r - 1024)) dy=$((2 * (y - t) + h + t + b - 768))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && [ "$t" -gt 0 ]
}
outer=
for _ in $(seq 50); do
    centred && break
    sleep 0.1
done
centred || fail "the framed window is not centred on the 1024x768 screen: $outer"

# The focus starts on Generate Lotto 649 Numbers.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key space
for _ in $(seq 100); do
    [ -s "$log" ] && break
    sleep 0.1
done
[ -s "$log" ] || fail "Generate wrote no log"

# Closed from its title bar, the last window takes the program with it.
xdotool key alt+F4
status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program kept running after its last window closed"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -s "$log" ] || fail "closing from the title bar removed the log"
echo "centred ($outer), ended with its last window, kept the log"
