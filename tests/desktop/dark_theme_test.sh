#!/bin/bash
# Under a dark desktop theme, GTK's Adwaita dark through Qt's GTK platform
# theme, the numbers, the frames' captions and the banner measure at least
# 4.5:1 against the window on a screenshot taken after a Generate of each game.
# Usage: dark_theme_test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

need Xvfb xdotool xwininfo import timeout python3
compgen -G "/usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so" >/dev/null ||
    skip "Qt's GTK platform theme is missing (qt6-gtk-platformtheme; make deps installs it)"
[ -d /usr/share/themes/Adwaita-dark ] ||
    skip "the Adwaita dark theme is missing (gnome-themes-extra; make deps installs it)"
open_session desktop
stage_program "$1"
start_xvfb

start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 \
    GTK_THEME=Adwaita:dark ASAN_OPTIONS=detect_leaks=0
main=
# shellcheck disable=SC2016 # wait_for expands its command at each try
wait_for 'main=$(xdotool search --onlyvisible --name "^Quorvane\$" 2>/dev/null | head -n1) &&
    [ -n "$main" ]' 20 || fail "no main window appeared"

# The focus starts on Generate Lotto 649 Numbers; Tab goes on to Super 7's.
xdotool windowfocus --sync "$main"
xdotool key space
xdotool key Tab space
# shellcheck disable=SC2016
wait_for '[ "$(grep -c WINNERS "$winners_log" 2>/dev/null)" = 2 ]' || fail "the Generates wrote no log"
sleep 0.5 # the last repaint

info=$(xwininfo -id "$main")
x=$(sed -n 's/.*Absolute upper-left X: *\([0-9]*\).*/\1/p' <<<"$info")
y=$(sed -n 's/.*Absolute upper-left Y: *\([0-9]*\).*/\1/p' <<<"$info")
h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
import -window root -depth 8 "ppm:$tmp/screen.ppm"

# The client area, 448 x 384 pixels (6720 x 5760 twips), is the bottom of the
# window, under the menu bar; its controls at their designed places.
top=$((y + h - 384)) left=$((x))
areas=("Label3=$((left + 8)),$((top + 8)),433,25")
# Each frame's caption, clear of its border, and its number boxes.
areas+=("Frame1=$((left + 15)),$((top + 40)),34,12" "Frame2=$((left + 15)),$((top + 192)),34,12")
for i in 0 1 2 3 4 5; do
    areas+=("Label2_$i=$((left + 40 + 64 * i)),$((top + 72)),49,33")
done
for i in 0 1 2 3 4 5 6; do
    areas+=("Label4_$i=$((left + 32 + 56 * i)),$((top + 224)),49,33")
done
python3 "$here/measure_contrast.py" "$tmp/screen.ppm" 4.5 "${areas[@]}" ||
    fail "a text reads under 4.5:1 on the dark theme"
