#!/bin/bash
# Fails when a translation is out of step with the code or has a text without
# its finished translation. Runs lupdate as `make translations` does, on a copy
# of each .ts, so the sources are never touched: any difference means the
# code has texts the .ts lacks, or the .ts keeps texts the code dropped.
# Usage: check_translations.sh LUPDATE SOURCE_LIST -- LUPDATE_OPTIONS... -- TS_FILES...
set -euo pipefail

lupdate=$1 sources=$2
shift 2
[ "$1" = -- ] && shift
options=()
while [ "$1" != -- ]; do options+=("$1"); shift; done
shift

if ! [ -x "$lupdate" ]; then
    echo "SKIP: lupdate is missing at $lupdate (make deps installs qt6-l10n-tools)"
    exit 77
fi

tmp=$(mktemp -d /tmp/quorvane-ts.XXXXXX)
trap 'rm -rf "$tmp"' EXIT

status=0
for ts in "$@"; do
    name=$(basename "$ts")
    cp "$ts" "$tmp/$name"
    "$lupdate" "${options[@]}" "@$sources" -ts "$tmp/$name" >"$tmp/lupdate.log" 2>&1 || {
        cat "$tmp/lupdate.log"
        echo "FAIL: lupdate could not read the sources for $name"
        status=1
        continue
    }
    if ! diff -u "$ts" "$tmp/$name"; then
        echo "FAIL: $name is out of step with the code: run 'make translations'," \
             "translate what it marks unfinished and commit it"
        status=1
    fi
    # What lupdate would leave for a translator, in the committed file.
    if grep -nE 'type="(unfinished|vanished|obsolete)"|<translation( [^>]*)?>\s*</translation>|<translation( [^>]*)?/>' "$ts"; then
        echo "FAIL: $name has texts without a finished translation (above)"
        status=1
    fi
done
exit "$status"
