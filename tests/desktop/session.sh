# Shared by the desktop tests (sourced): a scratch folder with a copy of the
# built program, an X display of its own, bounded waits, and every process
# started here ended by its id on exit. Nothing outside the scratch folder is
# written: HOME and the XDG folders of everything started live inside it.

# Exit status that ctest reports as a skip.
readonly SKIP=77

# Skips the test, saying why, unless every command named is there.
need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "SKIP: $tool is missing (make deps installs it)"
            exit "$SKIP"
        }
    done
}

# Skips the test unless the system's Python has the named modules.
need_python_modules() {
    /usr/bin/python3 -c "import $1" 2>/dev/null || {
        echo "SKIP: /usr/bin/python3 cannot import $1 (make deps installs it)"
        exit "$SKIP"
    }
}

pids=()
app_pid=
cleanup() {
    local pid
    for pid in $app_pid "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $app_pid "${pids[@]}"; do
        timeout 5 tail --pid="$pid" -f /dev/null 2>/dev/null || kill -9 "$pid" 2>/dev/null || true
    done
    rm -rf "$tmp"
}

# Makes the scratch folder $tmp, arranges for the clean-up, and gives this
# script and all it starts a home and a runtime folder inside it.
open_session() {
    tmp=$(mktemp -d /tmp/quorvane-desktop.XXXXXX)
    trap cleanup EXIT
    mkdir -p "$tmp/home"
    mkdir -m 700 "$tmp/runtime"
    export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/runtime
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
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

# Retries the command $1 every 0.1 s, for $2 seconds at most (10 by default);
# gives up at once when the program under test has ended.
wait_for() {
    local tries=$((${2:-10} * 10))
    while ((tries-- > 0)); do
        eval "$1" && return 0
        [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Copies the built program and its help file into the scratch folder: the
# program writes its winners log beside itself.
stage_program() {
    local built=$1
    [ -x "$built" ] || fail "no built program at $built"
    program_dir=$tmp/program
    mkdir -p "$program_dir"
    cp "$built" "$(dirname "$built")/lotto.hlp" "$program_dir/"
    winners_log=$program_dir/print.txt
}

# An X display of its own; sets DISPLAY.
start_xvfb() {
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    pids+=($!)
    logs+=("$tmp/xvfb.log")
    wait_for '[ -s "$tmp/display" ]' || fail "Xvfb did not start"
    export DISPLAY=:$(head -n1 "$tmp/display")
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

# Waits for the program to end by itself and checks its status.
expect_program_exit() {
    local status=0
    timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
    wait "$app_pid" || status=$?
    app_pid=
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
