# shellcheck shell=bash
# The one desktop session of the script tests (sourced by tests/desktop/*,
# tests/a11y/run_session.sh and tests/install/run_installed_as_user.sh): a
# scratch folder with a home of its own, an X display, a window manager or a
# Wayland compositor nested in it, a private session bus on demand, bounded
# waits, and every process started here ended by its id on exit. Nothing
# outside the scratch folder is written.

# Exit status that ctest reports as a skip.
readonly SKIP=77

skip() {
    echo "SKIP: $*"
    exit "$SKIP"
}

# Skips the test, saying why, unless every command named is there.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is missing (make deps installs it)"
    done
}

# Skips the test unless the system's Python has the named modules.
need_python_modules() {
    /usr/bin/python3 -c "import $1" 2>/dev/null ||
        skip "/usr/bin/python3 cannot import $1 (make deps installs it)"
}

# Runs the calling script again on a session bus of its own, for $1 seconds at
# most, and exits with its status; the script's arguments follow. In that run,
# which already has its bus, it returns at once. Call it after open_session:
# the bus and all it starts then live in the session's folders too. As root the
# bus daemon warns that it cannot raise its file limit: that line is dropped.
use_private_bus() {
    local seconds=$1 status=0
    shift
    [ -z "${QUORVANE_SESSION_DIR:-}" ] || return 0
    need dbus-run-session timeout
    QUORVANE_SESSION_DIR=$tmp timeout -k 5 "$seconds" dbus-run-session -- bash "$0" "$@" \
        2> >(grep -v 'Failed to set fd limit' >&2) || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: the session took longer than $seconds s" >&2
    exit "$status"
}

# Processes to end on exit, in the order started; the program under test.
pids=()
app_pid=
# Ends the program, then the rest from the last started to the first (the
# display, started first, last); whatever does not go within 5 s is killed.
cleanup() {
    local i pid order=("$app_pid")
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        order+=("${pids[i]}")
    done
    for pid in "${order[@]}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || continue
        timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
    done
    # A tree made read-only for the test.
    chmod -R u+w "$tmp" 2>/dev/null || true
    rm -rf "$tmp"
}

# Makes the scratch folder $tmp (named after $1, "desktop" by default; open to
# all to pass through, so that a user dropped to can reach it), arranges for
# the clean-up, and gives this script and all it starts a home and a runtime
# folder inside it, and nothing of the caller's desktop. The run on a private
# bus keeps the folder its caller made.
open_session() {
    tmp=${QUORVANE_SESSION_DIR:-}
    trap cleanup EXIT
    [ -z "$tmp" ] || return 0
    tmp=$(mktemp -d "/tmp/quorvane-${1:-desktop}.XXXXXX")
    chmod 755 "$tmp"
    mkdir -p "$tmp/home"
    mkdir -m 700 "$tmp/runtime"
    unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER
    export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
}

# Logs shown on a failure, their last lines each marked with the log's name.
logs=()
fail() {
    local log
    echo "FAIL: $*" >&2
    for log in "${logs[@]}"; do
        [ -s "$log" ] && tail -n 15 "$log" | sed "s/^/  $(basename "$log" .log)| /" >&2
    done
    exit 1
}

# Retries the command $1 every 0.1 s, for $2 seconds at most (30 by default,
# which only a failure waits out, so that a machine busy with other builds
# still passes); gives up at once when the program under test has ended.
wait_for() {
    local tries=$((${2:-30} * 10))
    while ((tries-- > 0)); do
        eval "$1" && return 0
        [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Copies the built program, its help file and its printer and print queues'
# plugins into the scratch folder: the program writes its winners log beside itself.
stage_program() {
    local built=$1
    [ -x "$built" ] || fail "no built program at $built"
    program_dir=$tmp/program
    mkdir -p "$program_dir"
    cp "$built" "$(dirname "$built")/lotto.hlp" "$program_dir/"
    cp "$(dirname "$built")/libquorvane_queue.so" "$(dirname "$built")/libquorvane_printer.so" \
        "$program_dir/"
    # shellcheck disable=SC2034 # for the tests that source this
    winners_log=$program_dir/print.txt
}

# An X display of its own, 1024x768; sets DISPLAY. -displayfd picks a free
# display and reports its number once the server is listening.
start_xvfb() {
    need Xvfb
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    pids+=($!)
    logs+=("$tmp/xvfb.log")
    wait_for '[ -s "$tmp/display" ] || ! kill -0 "${pids[-1]}" 2>/dev/null' || true
    [ -s "$tmp/display" ] || fail "Xvfb did not start"
    DISPLAY=:$(head -n1 "$tmp/display")
    export DISPLAY
}

# openbox on the display: it frames each new window and hands it the focus,
# and gives the focus back when a window closes. Returns once openbox has
# taken the screen, so that the first window is framed.
start_window_manager() {
    need openbox xprop
    openbox --sm-disable --startup "touch $tmp/wm-ready" >"$tmp/wm.log" 2>&1 &
    pids+=($!)
    logs+=("$tmp/wm.log")
    wait_for '[ -e "$tmp/wm-ready" ]' || fail "openbox did not start"
    wait_for 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "openbox did not take the screen"
}

# weston nested in the X display (start_xvfb first), listening on the Wayland
# socket $1 of the runtime folder, with no animations: a window would still be
# fading in or out when looked at, and the shell hands the keyboard back to the
# main window only once a closing window's fade has ended. weston's output is
# the X display's only window, at its top-left corner, and no window manager
# gives it the focus: it is given here, so that keys sent with xdotool reach
# weston. Sets socket and output (that window's id).
start_weston() {
    need weston xdotool
    socket=$1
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
    output=
    wait_for 'output=$(sed -n "s/.*x11 output .*, window id \([0-9]*\).*/\1/p" "$tmp/weston.log"); [ -n "$output" ]' ||
        fail "weston made no output window"
    xdotool windowfocus --sync "$output"
}

# Starts the staged program in the background from the session's home, with
# its folders and only the environment given (NAME=VALUE...) besides: no
# display or session bus is passed on unless named. Sets app_pid.
start_program() {
    local vars=(PATH=/usr/bin:/bin LANG=C.UTF-8) name
    # The session's folders, and a debug build's sanitizer settings.
    for name in HOME XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
        ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -z "${!name:-}" ] || vars+=("$name=${!name}")
    done
    env -i -C "$HOME" "${vars[@]}" "$@" "$program_dir/quorvane" >"$tmp/program.log" 2>&1 &
    app_pid=$!
    logs+=("$tmp/program.log")
}

# Whether the program has a file without a name (O_TMPFILE) open in folder
# $1, as a print to PDF has while it writes.
writing_nameless_in() {
    [ -n "$(find "/proc/$app_pid/fd" -lname "$1/#* (deleted)" 2>/dev/null)" ]
}

# Waits for the program to end by itself and checks its status.
expect_program_exit() {
    local status=0
    timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Waits for the program's main window, shown under its English title, and
# sets `main` to it.
main=
wait_main_window() {
    wait_for 'main=$(xdotool search --onlyvisible --name "^Quorvane\$" 2>/dev/null | head -n1) &&
        [ -n "$main" ]' || fail "no main window appeared"
}

# Generate Lotto 649 by the keyboard, as a user does with the focus the main
# window ($main) starts with, and waits for its entry in the winners log.
generate_by_space() {
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool key --window "$main" space
    wait_for '[ -s "$winners_log" ]' || fail "Generate logged nothing"
}

# Whether window $1 is centred on the 1024x768 screen, its outer frame (sets
# `outer`): the client area's place on the screen widened by the frame
# that the window manager reports. The program re-centres it once framed.
outer=
centred() {
    local main=$1
    local info extents x y w h l r t b
    info=$(xwininfo -id "$main") || return 1
    x=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p' <<<"$info")
    w=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
    h=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
    extents=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    IFS=, read -r l r t b <<<"$extents"
    # shellcheck disable=SC2034 # read by the scripts that report it
    outer="left $((x - l)) top $((y - t)) width $((w + l + r)) height $((h + t + b))"
    # Twice the centre against the screen's 1024x768, so that half pixels count.
    local dx=$((2 * (x - l) + w + l + r - 1024)) dy=$((2 * (y - t) + h + t + b - 768))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && [ "$t" -gt 0 ]
}

# Closes window $1 from its title bar as a keyboard user does (Alt+F4, which
# the window manager turns into a close request), then expects the program
# to end. A window still shown after 10 s, on a machine so busy that the
# window manager lost the key, gets it once more, as a user would press again.
close_from_title_bar() {
    local try
    for try in 1 2; do
        xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null ||
            true
        xdotool key alt+F4
        ! timeout 10 tail --pid="$app_pid" -f /dev/null || break
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || break
        echo "the window was still shown 10 s after Alt+F4 (try $try)" >&2
    done
    expect_program_exit
}
