#!/bin/bash
# Runs a copy of the built program on an X display, a session bus and an
# accessibility bus of its own, under a window manager, and drives it with
# driver.py beside this script; for the speech scenario Orca listens as well.
# Usage: run_session.sh APP_DIR bus|speech|french NAME STREET TOWN COUNTRY POSTAL_CODE EMAIL
# (the About window's contact texts, as the build has them).
# Exits 77, saying why, where the run cannot be made: a tool is missing, or
# Orca already runs for this user (one per user, and a test never replaces it).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../support/session.sh"

app_dir=$1
scenario=$2
need Xvfb xdotool openbox dbus-run-session timeout
[ "$scenario" = speech ] && need orca pgrep
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
    skip "the accessibility bus is not installed (at-spi2-core; make deps installs it)"
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
    skip "python3-gi or gir1.2-atspi-2.0 is not installed (make deps installs them)"

# Nothing of the caller's desktop: home, settings, display and buses are the run's own.
open_session a11y
# French runs under a Canadian French locale, which Qt reads from LANG
# whether or not the C library has it generated.
lang=C.UTF-8
[ "$scenario" = french ] && lang=fr_CA.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
export GSETTINGS_BACKEND=memory LANG=$lang
use_private_bus 150 "$@"
shift 2

# The program writes its winners log beside itself, so a copy runs in a folder of its own.
mkdir -p "$tmp/app"
cp "$app_dir/quorvane" "$app_dir/lotto.hlp" "$tmp/app/"
cp -r "$app_dir/fr" "$tmp/app/" # the help in French
start_xvfb
start_window_manager

orca_log=$tmp/orca-debug.log
if [ "$scenario" = speech ]; then
    # Orca declines to start while another of the user's runs, wherever it runs.
    pgrep -u "$(id -u)" -x orca >/dev/null && skip "Orca already runs for this user"
    # Orca's debug file is block-buffered; its customisations make it
    # line-buffered, so that what it says can be waited for as it says it.
    mkdir -p "$XDG_DATA_HOME/orca"
    printf 'import orca.debug\norca.debug.debugFile.reconfigure(line_buffering=True)\n' \
        >"$XDG_DATA_HOME/orca/orca-customizations.py"
    # Without speech Orca needs no speech server, and still logs what it would say.
    NO_AT_BRIDGE=1 orca --disable=speech --debug-file="$orca_log" >"$tmp/orca.stderr.log" 2>&1 &
    pids+=($!)
    logs+=("$tmp/orca.stderr.log")
    if ! wait_for 'grep -q "ORCA: Starting registry" "$orca_log" 2>/dev/null'; then
        grep -q "Another screen reader" "$tmp/orca.stderr.log" && skip "Orca already runs for this user"
        fail "Orca did not start"
    fi
fi

# The driver listens first, so that the program hears of it from its start.
/usr/bin/python3 "$here/driver.py" "$scenario" "$tmp" "$@" &
driver_pid=$!
pids+=("$driver_pid")
wait_for '[ -e "$tmp/listening" ]' || fail "the driver did not start"

# Qt joins the accessibility bus even where no screen reader has asked for it.
(cd "$tmp/app" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./quorvane) >"$tmp/app.log" 2>&1 &
app_pid=$!
logs+=("$tmp/app.log")

wait "$driver_pid" || fail "the driver failed"

# The driver has ended it through Quit.
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after Quit"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ ! -e "$tmp/app/print.txt" ] || fail "Quit left the winners log"
# Warnings of the accessibility bridge about the program's objects. Qt's own
# about key events that a screen reader answers late are not the program's.
if grep -v "QSpiApplication::keyEventError" "$tmp/app.log" | grep -i "accessib\|atspi"; then
    fail "the program's accessible objects drew warnings"
fi
echo "the program ended cleanly"
