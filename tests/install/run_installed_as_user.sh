#!/bin/bash
# Starts the installed program the way an ordinary user meets it: from a tree
# they can read but not write, on an X display of its own, driven by keys.
# One Generate must land in the user's own data folder, Help > Contents must
# find the installed help file, and Quit must remove the log again and end the
# program with status 0.
# Usage: run_installed_as_user.sh BUILD_DIR APP_ID [root]
# As root the program runs as nobody (65534); otherwise as the caller, with the
# installed tree made read-only. With "root" (as root only), root runs it from
# a tree another account installed, where root could write but must not.
set -euo pipefail

build=$1
app_id=$2
as_root=${3:-}
log_header='          LOTTO 649 WINNERS:  '
farewell_title='If you win a large amount of money...'

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
need Xvfb xdotool setpriv timeout
[ -z "$as_root" ] || [ "$(id -u)" -eq 0 ] || skip "running the installed program as root needs root"

# Under /tmp and open to all to pass through, so that the unprivileged user can reach the tree.
open_session run
stage=$tmp/stage
home=$tmp/home
runtime=$tmp/runtime
cmake --install "$build" --prefix "$stage" >/dev/null

if [ -n "$as_root" ]; then
    # Root owns the system's folders and may write any; the staging prefix is
    # none of the system's, so it is the owner that marks it as an installed
    # copy's, as for a prefix that another account installed.
    chown -R 65534:65534 "$stage"
    as_user=()
elif [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$home" "$runtime"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    "${as_user[@]}" test ! -w "$stage/bin" || fail "the user can write the installed bin folder"
else
    chmod -R a-w "$stage"
    as_user=()
    test ! -w "$stage/bin" || fail "the user can write the installed bin folder"
fi

start_xvfb

data_home=$home/.local/share
user_log=$data_home/quorvane/print.txt
env_vars=(HOME="$home" XDG_DATA_HOME="$data_home" XDG_RUNTIME_DIR="$runtime"
    DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb PATH=/usr/bin:/bin LANG=C.UTF-8)
# Keep the sanitizers' settings of a debug build.
for name in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    [ -z "${!name:-}" ] || env_vars+=("$name=${!name}")
done
# From the user's home, so that only the installed help file can be found.
"${as_user[@]}" env -i -C "$home" "${env_vars[@]}" "$stage/bin/quorvane" >"$tmp/app.log" 2>&1 &
app_pid=$!
logs+=("$tmp/app.log")

app_output() { sed 's/^/  | /' "$tmp/app.log" >&2; }
# Prints the id of the first shown window titled to match $1; gives up after
# 20 s or as soon as the program has ended.
find_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) || true
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$app_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

main_window=$(find_window '^Quorvane$') || true
[ -n "$main_window" ] || { app_output; fail "no main window appeared"; }
# Docks on X11 match the window to its menu entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$stage/share/applications/$app_id.desktop")
xdotool search --onlyvisible --class "^$wm_class\$" 2>/dev/null | grep -qx "$main_window" ||
    fail "the main window's class is not StartupWMClass=$wm_class"
# There is no window manager to hand out the focus.
xdotool windowfocus --sync "$main_window"

# The focus starts on the Lotto 649 Generate button.
xdotool key space
for _ in $(seq 100); do
    [ -s "$user_log" ] && break
    sleep 0.1
done
[ -s "$user_log" ] || { app_output; fail "Generate wrote no log at $user_log"; }
line=$(head -n1 "$user_log")
[[ $line =~ ^"$log_header"[0-9]{1,2}(,\ \ [0-9]{1,2}){5}$'\r'$ ]] ||
    fail "unexpected log line: $(printf '%q' "$line")"
# Nothing beside the installed program: not the log, nor anything else.
check_bin_alone() {
    local beside
    beside=$(find "$stage/bin" -mindepth 1 ! -name quorvane -printf '%f ')
    [ -z "$beside" ] || fail "the program wrote beside itself in the installed tree: $beside"
}
check_bin_alone

# The viewer takes its title from the help file, so its window shows which file it found.
help_title=$(sed -n 's:.*<title>\(.*\)</title>.*:\1:p' "$stage/share/quorvane/lotto.hlp" | head -n1)
[ -n "$help_title" ] || fail "the installed help file has no title"
xdotool key --delay 100 alt+h c
help_window=$(find_window "^${help_title}\$") || true
[ -n "$help_window" ] || { app_output; fail "Help > Contents did not show the installed help"; }

xdotool windowfocus --sync "$main_window"
xdotool key --delay 100 alt+f q
farewell=$(find_window "^${farewell_title//./\\.}\$") || true
[ -n "$farewell" ] || { app_output; fail "no farewell box appeared"; }
xdotool windowfocus --sync "$farewell"
xdotool key Return

status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || { app_output; fail "the program did not end"; }
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { app_output; fail "the program ended with status $status"; }
[ ! -e "$user_log" ] || fail "Quit left the log at $user_log"
check_bin_alone
echo "installed program ran as $("${as_user[@]}" id -un) and cleaned up"
