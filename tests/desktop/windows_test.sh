#!/bin/bash
# The main window and the About window as a keyboard user meets them under a
# real window manager, with English first and French after it in LANGUAGE:
# the window speaks English; the first button shows its focus ring before any
# key; neither fixed-size window offers to maximise; a minimised About comes
# back on Alt+A, still one window; and the warning of a failed append
# (print.txt a folder) covers none of the number boxes, stays on the screen,
# and leaves an English line on standard error though the C library would
# say it in French.
# Usage: windows_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool xwininfo xprop openbox import cmp timeout
open_session windows
stage_program "$1"
mkdir "$winners_log" # no entry can go in
start_xvfb
start_window_manager

# Leaks at exit belong to the libraries' teardown, not to what this test checks.
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    LANGUAGE=en_CA:fr
wait_main_window
wait_for 'xprop -id "$main" _NET_FRAME_EXTENTS | grep -q "="' || fail "the main window was not framed"
# Where the window ends up, once the program has re-centred it in its frame,
# is what the warning below must keep clear of: its place, once it holds for
# a second.
place=
same_place() {
    local now
    now=$(xwininfo -id "$main" | grep -E 'Absolute upper-left [XY]') || return 1
    [ "$now" = "$place" ] && return 0
    place=$now
    sleep 1
    return 1
}
wait_for same_place || fail "the main window never stopped moving"
xdotool mousemove 0 0
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

# Geometry of a window's client area: sets x y w h.
client_geometry() {
    local info
    info=$(xwininfo -id "$1") || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
    h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
}

# The focus ring: the window at start looks as it does once Tab and Shift+Tab
# have brought the focus back by keyboard, where every style draws the ring.
# Each picture is taken once two in a row agree, so that a slow repaint on a
# busy machine is waited for rather than caught half-way.
picture=
same_as_last() {
    sleep 0.2
    import -window "$main" -depth 8 "ppm:$tmp/next.ppm"
    cmp -s "$tmp/next.ppm" "$tmp/$picture.ppm" && return 0
    mv "$tmp/next.ppm" "$tmp/$picture.ppm"
    return 1
}
settled_picture() {
    picture=$1
    import -window "$main" -depth 8 "ppm:$tmp/$picture.ppm"
    wait_for same_as_last || fail "the main window never stopped changing"
}
settled_picture start
xdotool key Tab
wait_for '! { import -window "$main" -depth 8 "ppm:$tmp/tab.ppm" && cmp -s "$tmp/tab.ppm" "$tmp/start.ppm"; }' ||
    fail "Tab moved no focus ring"
xdotool key shift+Tab
wait_for 'import -window "$main" -depth 8 "ppm:$tmp/keyboard.ppm" && cmp -s "$tmp/start.ppm" "$tmp/keyboard.ppm"' ||
    fail "at start the window is drawn without the focus ring that Tab then shows"

# Neither fixed-size window asks for a maximise button, nor lets it work.
no_maximise() {
    local actions motif
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    motif=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p')
    [[ $actions != *MAXIMIZE* ]] || fail "$2 may be maximised: $actions"
    IFS=', ' read -r flags functions decorations _ <<<"$motif"
    if ! ((flags & 3)) || ((functions & 0x10)) || ((decorations & 0x40)); then
        fail "$2 asks for maximising in its Motif hints: $motif"
    fi
}
no_maximise "$main" "the main window"

about_windows() { xdotool search --onlyvisible --name '^About Quorvane$' 2>/dev/null || true; }
xdotool key alt+a
about=
wait_for 'about=$(about_windows | head -n1) && [ -n "$about" ]' ||
    fail "Alt+A opened no English About window"
no_maximise "$about" "the About window"

# Minimised, then Alt+A in the main window: the same window, shown again.
hidden() { xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN; }
xdotool windowminimize "$about"
wait_for hidden || fail "the About window did not minimise"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key alt+a
wait_for '! hidden' || fail "Alt+A left the minimised About window hidden"
wait_for 'xwininfo -id "$about" | grep -q IsViewable' || fail "the About window is not shown"
[ "$(about_windows | wc -l)" -eq 1 ] || fail "Alt+A made a second About window"
xdotool windowactivate --sync "$about" 2>/dev/null || true
xdotool key Escape
wait_for '[ -z "$(about_windows)" ]' || fail "Escape left the About window open"

# The warning: a Generate by Space, whose entry cannot go in.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key space
box=
wait_for 'box=$(xdotool search --onlyvisible --name "^Winners log not saved\$" 2>/dev/null |
    head -n1) && [ -n "$box" ]' || fail "no warning box appeared"
wait_for 'xprop -id "$box" _NET_FRAME_EXTENTS | grep -q "="' || fail "the warning was not framed"
sleep 0.5
client_geometry "$main"
# The boards, from the client area's designed rectangles: the number frames
# from 40 to 321 pixels down the 384 below the menu bar, 8 to 441 across.
top=$((y + h - 384))
boards=($((x + 8)) $((top + 40)) $((x + 441)) $((top + 321)))
client_geometry "$box"
IFS=, read -r l r t b <<<"$(xprop -id "$box" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')"
outer=($((x - l)) $((y - t)) $((x + w + r)) $((y + h + b)))
echo "boards ${boards[*]}; warning ${outer[*]}"
((outer[0] >= 0 && outer[1] >= 0 && outer[2] <= 1024 && outer[3] <= 768)) ||
    fail "the warning reaches off the 1024x768 screen: ${outer[*]}"
((outer[2] <= boards[0] || outer[0] >= boards[2] || outer[3] <= boards[1] ||
    outer[1] >= boards[3])) || fail "the warning ${outer[*]} covers the boards ${boards[*]}"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for '! xwininfo -id "$box" 2>/dev/null | grep -q IsViewable' || fail "Return left the warning up"

grep -q "^quorvane: cannot append to $winners_log: Is a directory\$" "$tmp/program.log" ||
    fail "standard error did not say the reason in English"

close_from_title_bar "$main"
echo "focus ring at start, no maximising, About restored, warning clear of the boards"
