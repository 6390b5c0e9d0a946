#!/bin/bash
# The About window and the help window, minimised on Wayland, come back on
# their commands, each still one window: weston nested in an X display of its
# own, the program a native client. For each, its keys open it (Alt+A; Alt+H
# then C); a click on the minimise button of its title bar takes it away; a
# click on the main window's title bar and the keys again bring it back, shown
# as it was (a screenshot of weston's output), the keyboard in it (Escape
# closes it), and weston's scene graph holds one such window all along.
# Usage: wayland_minimised_test.sh BUILT_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

need Xvfb xdotool weston weston-debug import compare timeout
open_session desktop
stage_program "$1"

start_xvfb
start_weston quorvane-minimised

scene() {
    WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null || true
}
# The shown windows called $1, one line each: "left top right bottom".
views() {
    scene | grep -A1 -F "top-level window '$1' of" |
        sed -n 's/.*position: (\(-\?[0-9]*\), \(-\?[0-9]*\)) -> (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p'
}
count() { views "$1" | wc -l; }
# The title of the window in front.
topmost() { scene | sed -n "s/.*top-level window '\(.*\)' of .*/\1/p" | head -n1; }
menu_open() { scene | grep -q 'role xdg_popup'; }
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
# A screenshot of a window at $1 (its view "left top right bottom"), less a
# margin of 4 pixels: the title bar's rounded corners show what lies behind.
shoot() {
    local left top right bottom
    read -r left top right bottom <<<"$1"
    import -window "$output" -crop "$((right - left - 8))x$((bottom - top - 8))+$((left + 4))+$((top + 4))" \
        +repage "$2"
}
# Whether two screenshots show the same pixels.
same() { [ "$(compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1)" = 0 ]; }
# A screenshot of a window at $1 once it is painted: two in a row alike.
steady_shot() {
    local view=$1 file=$2
    shoot "$view" "$file"
    wait_for 'sleep 0.3; shoot "$view" "$tmp/next.png"; same "$file" "$tmp/next.png" ||
        { mv "$tmp/next.png" "$file"; false; }'
}
# The keys of the command that opens the window titled $1: the About item of
# the menu bar, or Contents in the Help menu.
command_keys() {
    if [ "$1" = "About Quorvane" ]; then
        xdotool key alt+a
    else
        # Pressed again where a compositor this busy lost the key, as a user would.
        local try
        for try in 1 2 3; do
            xdotool key alt+h
            wait_for menu_open 10 && break
            [ "$try" -lt 3 ] || fail "Alt+H opened no Help menu"
            echo "note: Alt+H pressed again" >&2
        done
        xdotool key c
    fi
}
# The keyboard back in the main window, as a user gives it: a click on its title.
click_main_title() {
    local left top right
    read -r left top right _ <<<"$(views Quorvane)"
    click_at $(((left + right) / 2)) $((top + 15))
}

start_program QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$socket" ASAN_OPTIONS=detect_leaks=0
if ! wait_for '[ "$(count Quorvane)" -eq 1 ]' 20; then
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$tmp/program.log"; then
        skip "Qt has no wayland platform plugin (make deps installs qt6-wayland)"
    fi
    fail "no main window on Wayland"
fi

for title in "About Quorvane" "Quorvane Help"; do
    # The keys, again after a key lost while the main window takes the keyboard.
    for attempt in 1 2 3; do
        ! menu_open || xdotool key Escape
        command_keys "$title"
        ! wait_for '[ "$(count "$title")" -eq 1 ]' 3 || break
        [ "$attempt" -lt 3 ] || fail "the keys showed no window titled $title"
    done
    view=$(views "$title")
    steady_shot "$view" "$tmp/opened.png" || fail "$title never stopped changing"

    # The minimise button of the title bar that Qt draws: the third from the
    # right, 64 pixels in from the window's right edge and 15 down.
    read -r left top right _ <<<"$view"
    click_at $((right - 64)) $((top + 15))
    wait_for '[ "$(count "$title")" -eq 0 ]' || fail "the minimise button left $title shown"

    click_main_title
    command_keys "$title"
    wait_for '[ "$(count "$title")" -ge 1 ]' || fail "the keys left the minimised $title hidden"
    view=$(views "$title")
    [ "$(wc -l <<<"$view")" -eq 1 ] || fail "the keys made a second window titled $title: $view"
    # Shown as it was: the same pixels, wherever weston placed it.
    wait_for 'shoot "$view" "$tmp/back.png" && same "$tmp/opened.png" "$tmp/back.png"' ||
        fail "$title came back otherwise than it was:" \
            "$(compare -metric AE -fuzz 5% "$tmp/opened.png" "$tmp/back.png" null: 2>&1) pixels differ"

    # The keys again while it is shown, in the main window: still the one
    # window. The window may cover the main window's title bar: the keyboard
    # goes back to the main window through weston's window switcher.
    xdotool key super+Tab
    wait_for '[ "$(topmost)" = Quorvane ]' || fail "Super+Tab left $title in front"
    command_keys "$title"
    sleep 1
    [ "$(count "$title")" -eq 1 ] || fail "the keys on a shown $title made another"

    # The keyboard is in it: Escape closes it.
    xdotool key Escape
    wait_for '[ "$(count "$title")" -eq 0 ]' || fail "Escape did not reach $title"
    [ "$(count Quorvane)" -eq 1 ] || fail "the main window went with $title"
done
echo "PASS: the minimised About and help windows came back on their keys on Wayland, each one window, with the keyboard"
