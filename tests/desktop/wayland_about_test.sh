#!/bin/bash
# The About window minimised on Wayland comes back on Alt+A, still one window:
# weston nested in an X display of its own, the program a native client. Alt+A
# opens About; a click on the minimise button of its title bar takes it away;
# a click on the main window's title bar and Alt+A again bring it back, shown
# as it was (a screenshot of weston's output), the keyboard in it (Escape
# closes it), and weston's scene graph holds one About window all along.
# Usage: wayland_about_test.sh BUILT_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

need Xvfb xdotool weston weston-debug import compare timeout
open_session desktop
stage_program "$1"

start_xvfb
socket=quorvane-about
# No animations: a window would still be fading in or out when looked at.
cat >"$tmp/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
close-animation=none
startup-animation=none
focus-animation=none
animation=none
panel-position=none
INI
weston --backend=x11-backend.so --use-pixman --debug \
    --config="$tmp/weston.ini" --socket="$socket" --width=1024 --height=768 \
    --log="$tmp/weston.log" >/dev/null 2>&1 &
pids+=($!)
logs+=("$tmp/weston.log")
wait_for '[ -S "$XDG_RUNTIME_DIR/$socket" ]' || fail "weston made no socket"
# weston's output is the X display's only window, at its top-left corner.
output=
wait_for 'output=$(sed -n "s/.*x11 output .*, window id \([0-9]*\).*/\1/p" "$tmp/weston.log"); [ -n "$output" ]' ||
    fail "weston made no output window"
xdotool windowfocus --sync "$output"

scene() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null || true
}
# The shown windows called $1, one line each: "left top right bottom".
views() {
    scene | grep -A1 -F "top-level window '$1' of" |
        sed -n 's/.*position: (\(-\?[0-9]*\), \(-\?[0-9]*\)) -> (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p'
}
count() { views "$1" | wc -l; }
# A click at x y of the screen. weston follows the pointer from where it last
# saw it, so the pointer first goes to the corner it starts from.
click_at() {
    xdotool mousemove 0 0
    sleep 0.2
    xdotool mousemove "$1" "$2"
    sleep 0.2
    xdotool click 1
    sleep 0.2
    xdotool mousemove 0 0 # out of the way of the screenshots
}
# A screenshot of the About window at $1 (its view "left top right bottom").
shoot_about() {
    local left top right bottom
    read -r left top right bottom <<<"$1"
    import -window "$output" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
        "$2"
}
# Whether two screenshots show the same pixels.
same() { [ "$(compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1)" = 0 ]; }
# A screenshot of the About window at $1 once it is painted: two in a row alike.
steady_shot() {
    local view=$1 file=$2
    shoot_about "$view" "$file"
    wait_for 'sleep 0.3; shoot_about "$view" "$tmp/next.png"; same "$file" "$tmp/next.png" ||
        { mv "$tmp/next.png" "$file"; false; }'
}

start_program QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" ASAN_OPTIONS=detect_leaks=0
if ! wait_for '[ "$(count Quorvane)" -eq 1 ]' 20; then
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$tmp/program.log"; then
        skip "Qt has no wayland platform plugin (make deps installs qt6-wayland)"
    fi
    fail "no main window on Wayland"
fi

# Alt+A, again after a key lost while the main window takes the keyboard.
for attempt in 1 2 3; do
    xdotool key alt+a
    ! wait_for '[ "$(count "About Quorvane")" -eq 1 ]' 3 || break
    [ "$attempt" -lt 3 ] || fail "Alt+A showed no About window"
done
about=$(views "About Quorvane")
steady_shot "$about" "$tmp/opened.png" || fail "the About window never stopped changing"

# The minimise button of the title bar that Qt draws: the third from the
# right, 64 pixels in from the window's right edge and 15 down.
read -r left top right _ <<<"$about"
click_at $((right - 64)) $((top + 15))
wait_for '[ "$(count "About Quorvane")" -eq 0 ]' ||
    fail "the About window's minimise button left it shown"

# The keyboard back in the main window, as a user gives it: a click on its title.
read -r left top right _ <<<"$(views Quorvane)"
click_at $(((left + right) / 2)) $((top + 15))
xdotool key alt+a
wait_for '[ "$(count "About Quorvane")" -ge 1 ]' || fail "Alt+A left the minimised About window hidden"
about=$(views "About Quorvane")
[ "$(wc -l <<<"$about")" -eq 1 ] || fail "Alt+A made a second About window: $about"
# Shown as it was: the same pixels, wherever weston placed it.
wait_for 'shoot_about "$about" "$tmp/back.png" && same "$tmp/opened.png" "$tmp/back.png"' ||
    fail "the About window came back otherwise than it was:" \
        "$(compare -metric AE -fuzz 5% "$tmp/opened.png" "$tmp/back.png" null: 2>&1) pixels differ"

# Alt+A again while it is shown: still the one window.
click_at $(((left + right) / 2)) $((top + 15))
xdotool key alt+a
sleep 1
[ "$(count "About Quorvane")" -eq 1 ] || fail "Alt+A on a shown About window made another"

# The keyboard is in it: Escape closes it.
xdotool key Escape
wait_for '[ "$(count "About Quorvane")" -eq 0 ]' || fail "Escape did not reach the About window"
[ "$(count Quorvane)" -eq 1 ] || fail "the main window went with the About window"
echo "PASS: a minimised About window came back on Alt+A on Wayland, one window, with the keyboard"
