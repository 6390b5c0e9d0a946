#!/bin/bash
# The help viewer by keyboard, as a desktop user meets it: Help > Contents
# (Alt+H, C) shows the program's own help even when the folder it was started
# from holds a lotto.hlp of its own; a link followed with Tab and Return shows
# its section, and after Back (Alt+Left) and Forward (Alt+Right) the window
# shows that section again exactly as it did, not the contents scrolled to the
# link.
# Usage: help_viewer_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool xprop openbox import compare timeout
open_session desktop
stage_program "$1"
start_xvfb

start_window_manager

# The program starts from its home, where a stranger's help file waits.
cat >"$HOME/lotto.hlp" <<'EOF'
<html><head><title>Planted Help</title></head><body><p>Not ours.</p></body></html>
EOF
# Leaks at exit belong to the libraries' teardown, not to what this test checks.
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
wait_main_window
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

xdotool key alt+h
sleep 0.3
xdotool key c
help=
wait_for 'help=$(xdotool search --onlyvisible --name "Help\$" 2>/dev/null | head -n1) &&
    [ -n "$help" ]' 10 || fail "Help > Contents showed no help window"
title=$(xdotool getwindowname "$help")
[ "$title" = "Quorvane Help" ] || fail "the help window shows \"$title\", not the program's help"
wait_for '[ "$(xdotool getactivewindow 2>/dev/null)" = "$help" ]' ||
    fail "the help window did not take the focus"

# The window's picture once it has settled: two shots in a row alike.
shot() {
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.2
        import -window "$help" "$tmp/$1.png" 2>/dev/null || continue
        [ ! -e "$tmp/$1.prev.png" ] || [ "$(compare -metric AE "$tmp/$1.png" \
            "$tmp/$1.prev.png" null: 2>&1)" != 0 ] || return 0
        cp "$tmp/$1.png" "$tmp/$1.prev.png"
    done
    fail "the help window did not settle for its $1 shot"
}
differs() {
    [ "$(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1)" != 0 ]
}

# Tab from the buttons into the page and on to its fifth link, "Printing".
for _ in 1 2 3 4 5; do
    xdotool key Tab
done
shot contents
xdotool key Return
shot section
differs contents section || fail "Return on a link did not move the page"
xdotool key alt+Left
shot back
differs back section || fail "Back did not leave the section"
xdotool key alt+Right
shot forward
differs forward section && fail "Forward did not return to the section as it was shown"
echo "the program's own help; Back and Forward after a keyboard link return to the section"
