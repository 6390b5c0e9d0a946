#!/bin/bash
# Runs a copy of the built program on an X display, a session bus and an
# accessibility bus of its own, under a window manager, and drives it with
# driver.py beside this script; for the speech scenario Orca listens as well.
# Usage: run_session.sh APP_DIR bus|speech|french NAME STREET TOWN COUNTRY POSTAL_CODE EMAIL
# (the About window's contact texts, as the build has them).
# Exits 77, saying why, where the run cannot be made: a tool is missing, or
# Orca already runs for this user (one per user, and a test never replaces it).
set -euo pipefail

skip() {
    echo "SKIP: $*"
    exit 77
}

if [ "${1:-}" != --inner ]; then
    app_dir=$1
    scenario=$2
    shift 2
    here=$(cd "$(dirname "$0")" && pwd)

    tools=(Xvfb xdotool openbox dbus-run-session timeout)
    [ "$scenario" = speech ] && tools+=(orca pgrep)
    for tool in "${tools[@]}"; do
        command -v "$tool" >/dev/null || skip "$tool is not installed (make deps installs it)"
    done
    [ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] ||
        skip "the accessibility bus is not installed (at-spi2-core; make deps installs it)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        skip "python3-gi or gir1.2-atspi-2.0 is not installed (make deps installs them)"

    # The program writes its winners log beside itself, so a copy runs in a folder of its own.
    tmp=$(mktemp -d /tmp/quorvane-a11y.XXXXXX)
    trap 'rm -rf "$tmp"' EXIT
    mkdir -p "$tmp/app" "$tmp/home" "$tmp/runtime"
    chmod 700 "$tmp/runtime"
    cp "$app_dir/quorvane" "$app_dir/lotto.hlp" "$tmp/app/"
    cp -r "$app_dir/fr" "$tmp/app/" # the help in French

    # French runs under a Canadian French locale, which Qt reads from LANG
    # whether or not the C library has it generated.
    lang=C.UTF-8
    [ "$scenario" = french ] && lang=fr_CA.UTF-8
    unset LANGUAGE LC_ALL LC_MESSAGES
    # Nothing of the caller's desktop: home, settings, display and buses are the run's own.
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
    export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
        XDG_CACHE_HOME=$tmp/home/.cache XDG_STATE_HOME=$tmp/home/.local/state \
        XDG_RUNTIME_DIR=$tmp/runtime GSETTINGS_BACKEND=memory LANG=$lang
    status=0
    timeout -k 5 150 dbus-run-session -- bash "$here/run_session.sh" --inner "$here" "$tmp" \
        "$scenario" "$@" || status=$?
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        for log in app orca.stderr wm; do
            [ -s "$tmp/$log.log" ] || continue
            echo "--- $log.log" >&2
            tail -n 40 "$tmp/$log.log" >&2
        done
    fi
    exit "$status"
fi

here=$2
tmp=$3
scenario=$4
shift 4
pids=()
# Ends what this run started, the last started first and the display last;
# whatever does not go within two seconds is killed.
cleanup() {
    local i pid
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        pid=${pids[i]}
        kill "$pid" 2>/dev/null || continue
        timeout 2 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Waits up to 10 s for the command to succeed.
await() {
    for _ in $(seq 100); do
        "$@" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# -displayfd picks a free display and reports its number once it is listening.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
await test -s "$tmp/display" || fail "Xvfb reported no display: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$(head -n1 "$tmp/display")

# The window manager hands the focus to each new window, and back when it closes.
openbox --sm-disable --startup "touch $tmp/wm-ready" >"$tmp/wm.log" 2>&1 &
pids+=($!)
await test -e "$tmp/wm-ready" || fail "openbox did not start"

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
    if ! await grep -q "ORCA: Starting registry" "$orca_log"; then
        grep -q "Another screen reader" "$tmp/orca.stderr.log" && skip "Orca already runs for this user"
        fail "Orca did not start"
    fi
fi

# The driver listens first, so that the program hears of it from its start.
/usr/bin/python3 "$here/driver.py" "$scenario" "$tmp" "$@" &
driver_pid=$!
pids+=("$driver_pid")
await test -e "$tmp/listening" || fail "the driver did not start"

# Qt joins the accessibility bus even where no screen reader has asked for it.
(cd "$tmp/app" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./quorvane) >"$tmp/app.log" 2>&1 &
app_pid=$!
pids+=("$app_pid")

wait "$driver_pid" || fail "the driver failed"

# The driver has ended it through Quit.
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end after Quit"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ ! -e "$tmp/app/print.txt" ] || fail "Quit left the winners log"
# Warnings of the accessibility bridge about the program's objects. Qt's own
# about key events that a screen reader answers late are not the program's.
if grep -v "QSpiApplication::keyEventError" "$tmp/app.log" | grep -i "accessib\|atspi"; then
    fail "the program's accessible objects drew warnings"
fi
echo "the program ended cleanly"
