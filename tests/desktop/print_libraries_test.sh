#!/bin/bash
# The printing libraries stay out of a run that does not print: once the
# built program's window is shown and a set drawn with a real key press, its
# memory maps hold no libcups, nor the TLS, Kerberos and Avahi libraries that
# libcups pulls in, nor Qt's printing library. The Print button's Open dialog
# brings none in either; the file chosen there, when the printer is made, does
# (so that the check sees them where they are).
# Usage: print_libraries_test.sh PROGRAM
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

need Xvfb xdotool openbox
open_session print-libraries
stage_program "$1"

# The printing libraries that the program has mapped, by name.
server_libraries() {
    grep -oE 'lib(cups|gnutls|krb5|gssapi_krb5|avahi-[a-z]+|Qt6PrintSupport)\.so[.0-9]*' "/proc/$app_pid/maps" |
        sort -u | tr '\n' ' '
}

start_xvfb
start_window_manager
start_program DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb CUPS_SERVER="$tmp/no-cups.sock" \
    ASAN_OPTIONS=detect_leaks=0
wait_main_window
generate_by_space
[ -z "$(server_libraries)" ] || fail "loaded without a print: $(server_libraries)"

xdotool key Tab Tab space
wait_for '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" != Quorvane ]' ||
    fail "no Open dialog"
[ -z "$(server_libraries)" ] || fail "loaded for the Open dialog: $(server_libraries)"
xdotool type --delay 10 "$winners_log"
xdotool key Return
for library in libcups libQt6PrintSupport; do
    wait_for "server_libraries | grep -q $library" 20 ||
        fail "the printer dialog's $library never showed: the check sees nothing"
done
echo "PASS"
