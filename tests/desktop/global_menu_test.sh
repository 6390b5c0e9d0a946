#!/bin/bash
# On a desktop with a global menu bar the main window keeps its own bar: the
# registrar holds no menu for it, and About opens both by a mouse click on the
# bar and by Alt+A. A stand-in registrar owns its name on a private session
# bus, so that Qt finds one exactly as it would on such a desktop.
# Usage: global_menu_test.sh BUILT_PROGRAM
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

need Xvfb xdotool dbus-run-session dbus-send timeout
need_python_modules "dbus, gi.repository.GLib"
open_session desktop
use_private_bus 100 "$@"
stage_program "$1"
registrar_name=com.canonical.AppMenu.Registrar

# Qt looks for a registrar once, as the program starts: it must be up first.
/usr/bin/python3 "$here/menu_registrar.py" >"$tmp/registrar.log" 2>&1 &
pids+=($!)
logs+=("$tmp/registrar.log")
wait_for 'grep -q ^READY "$tmp/registrar.log"' || fail "the registrar did not start"

start_xvfb
start_program QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"

window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }
main=
wait_for 'main=$(window "^Quorvane$"); [ -n "$main" ]' 20 || fail "no main window"
# The bar's platform counterpart is made, and on this platform registered,
# along with the window; proof that Qt took the registrar for a real one.
wait_for 'grep -q "^REGISTER $main " "$tmp/registrar.log"' ||
    fail "the program never asked the registrar, so this test proves nothing"
# A bar left native registers again once the window is shown.
sleep 0.3

reply=$(dbus-send --session --print-reply --dest=$registrar_name /com/canonical/AppMenu/Registrar \
    $registrar_name.GetMenuForWindow "uint32:$main")
grep -q 'string ""' <<<"$reply" || fail "the window's menu went to the registrar: $reply"

# With no window manager to hand it out, the focus is given by hand.
xdotool windowfocus --sync "$main"
eval "$(xdotool getwindowgeometry --shell "$main")" # WIDTH HEIGHT
# Along the bar from its right end: About is its last item and opens no drop-down.
about=
for ((x = WIDTH - 3; x > 0; x -= 8)); do
    xdotool mousemove --window "$main" "$x" 9 mousedown 1 mouseup 1
    sleep 0.05
    about=$(window '^About Quorvane$')
    [ -z "$about" ] || break
done
[ -n "$about" ] || fail "no click along the menu bar opened the About window"
xdotool windowfocus --sync "$about" key Return
wait_for '[ -z "$(window "^About Quorvane$")" ]' || fail "Return on Ok left the About window open"

xdotool windowfocus --sync "$main" key alt+a
wait_for '[ -n "$(window "^About Quorvane$")" ]' || fail "Alt+A opened no About window"
echo "PASS: the menu bar stays in the window under a global menu registrar"
