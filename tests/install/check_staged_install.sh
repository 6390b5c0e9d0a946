#!/bin/bash
# Installs the build into a staging folder and checks what a desktop reads from
# it: the menu entry, the software centre's metadata, the icons at their sizes,
# the help file, the manual page and the package documents.
# Usage: check_staged_install.sh BUILD_DIR APP_ID
set -euo pipefail

build=$1
app_id=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
stage=$tmp/stage
cmake --install "$build" --prefix "$stage" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
icons=share/icons/hicolor
for file in bin/quorvane "$desktop" "$metainfo" "$icons/scalable/apps/$app_id.svg" \
    share/quorvane/lotto.hlp share/quorvane/fr/lotto.hlp \
    share/man/man1/quorvane.1.gz share/man/fr/man1/quorvane.1.gz \
    share/doc/quorvane/copyright share/doc/quorvane/changelog.gz; do
    [ -f "$stage/$file" ] || fail "not installed: $file"
done
[ -x "$stage/bin/quorvane" ] || fail "bin/quorvane is not executable"
# The printer's and the print queues' plugins, where the installed program
# looks for them.
for plugin in libquorvane_printer.so libquorvane_queue.so; do
    [ -f "$stage/lib/quorvane/$plugin" ] ||
        [ -n "$(find "$stage" -path "*/quorvane/$plugin" -print -quit)" ] ||
        fail "not installed: the plugin $plugin"
done

# The installed tree is for everyone to read and no one but root to change.
writable=$(find "$stage" -perm /022 -printf '%M %P\n')
[ -z "$writable" ] || fail "writable by group or others:"$'\n'"$writable"

if [ -f "$stage/$desktop" ]; then
    desktop-file-validate "$stage/$desktop" || fail "desktop-file-validate rejects $desktop"
    # The desktop matches the running window to its entry by this id and finds
    # the icon by it, so all three must agree.
    grep -qx "Icon=$app_id" "$stage/$desktop" || fail "$desktop does not use the icon $app_id"
    exec_line=$(sed -n 's/^Exec=//p' "$stage/$desktop")
    [ -x "$stage/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
    for key in Name GenericName Comment Keywords; do
        grep -q "^$key\[fr\]=." "$stage/$desktop" || fail "$desktop has no ${key}[fr]"
    done
fi

if [ -f "$stage/$metainfo" ]; then
    appstreamcli validate --no-net "$stage/$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -q "<id>$app_id</id>" "$stage/$metainfo" || fail "$metainfo does not carry the id $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$stage/$metainfo" ||
        fail "$metainfo does not launch $app_id.desktop"
    grep -q '<summary xml:lang="fr">' "$stage/$metainfo" || fail "$metainfo has no French summary"
    grep -q '<p xml:lang="fr">' "$stage/$metainfo" || fail "$metainfo has no French description"
fi

# A PNG's size sits in its IHDR chunk: big-endian width and height at bytes 16 to 23.
png_size() {
    local -a bytes
    read -r -d '' -a bytes < <(od -An -v -tu1 -N24 "$1") || true
    [ "${#bytes[@]}" -eq 24 ] || return 1
    [ "${bytes[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || return 1
    [ "$(printf '%s' "${bytes[@]:12:4}" | tr -d ' ')" = 73726882 ] || return 1 # "IHDR"
    local width=$(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19]))
    local height=$(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23]))
    echo "${width}x${height}"
}
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
    icon=$stage/$icons/$size/apps/$app_id.png
    if [ ! -f "$icon" ]; then
        fail "no $size icon"
    elif ! actual=$(png_size "$icon"); then
        fail "the $size icon is not a PNG"
    elif [ "$actual" != "$size" ]; then
        fail "the $size icon is $actual"
    fi
done
svg=$stage/$icons/scalable/apps/$app_id.svg
[ ! -f "$svg" ] || grep -q '<svg' "$svg" || fail "the scalable icon is not an SVG"

for gz in share/man/man1/quorvane.1.gz share/man/fr/man1/quorvane.1.gz \
    share/doc/quorvane/changelog.gz; do
    [ ! -f "$stage/$gz" ] || gzip -t "$stage/$gz" || fail "$gz is not a valid gzip file"
done
if [ -f "$stage/share/man/man1/quorvane.1.gz" ] &&
    ! zcat "$stage/share/man/man1/quorvane.1.gz" | grep -q '^\.TH QUORVANE 1 '; then
    fail "the manual page is not a section 1 page"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "staged install in order"
