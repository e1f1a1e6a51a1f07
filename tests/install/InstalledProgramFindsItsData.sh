#!/usr/bin/env bash
# Installs the build into a staging folder and checks the installed copy: the program is on the
# prefix's bin/, answers --version, and on a start reads the installation folder of its prefix
# (share/plantora), not the source tree; the desktop entry, the MIME types and the icon are where
# the desktop looks and pass the desktop's own checks.
# Usage: InstalledProgramFindsItsData.sh <source folder> <build folder> <work folder>
set -euo pipefail
source=$1
build=$2
work=$3
prefix=/opt/plantora
rm -rf "$work"
mkdir -p "$work"
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" > "$work/install.log"
root="$stage$prefix"

fail() { echo "$*"; exit 1; }

for file in bin/plantora bin/plantora_library share/plantora/Settings/Symbols.vol share/plantora/Templates/Default.vot \
    share/plantora/Projects/Appartamento.vop share/plantora/Databases/CircuitBreakers.xml \
    share/applications/plantora.desktop share/mime/packages/plantora.xml \
    share/icons/hicolor/scalable/apps/plantora.svg; do
    [ -f "$root/$file" ] || fail "the installation lacks $file"
done
[ ! -e "$root/share/plantora/plantora.desktop" ] || fail "the desktop entry is also in the installation folder"

version=$("$root/bin/plantora" --version)
grep -q '^Plantora - V[0-9]' <<<"$version" || fail "--version printed: $version"

# The program finds its data by its own place: no PLANTORA_HOME, a working folder elsewhere.
# The start is traced so that the files it opened can be told from the ones it only looked for.
# strace needs ptrace, which a container may forbid.
if command -v strace > /dev/null && strace -o /dev/null true 2> /dev/null && command -v Xvfb > /dev/null; then
    cd "$work"
    env -u PLANTORA_HOME timeout 120 strace -f -qq -e trace=openat -o "$work/opened.log" \
        "$source/scripts/with-own-display.sh" "$root/bin/plantora" --exit-when-shown > "$work/run.log" 2>&1 ||
        { cat "$work/run.log"; fail "the installed program did not start"; }
    grep -q '^shown$' "$work/run.log" || fail "the installed program did not show its window"
    # Filtered into a file: "grep -q" leaving a pipe early would fail the pipeline under pipefail.
    grep -v ENOENT "$work/opened.log" > "$work/found.log" || true
    grep -qF "$root/share/plantora/Settings/Symbols.vol" "$work/found.log" ||
        fail "the installed program did not read the symbols of its installation folder"
    grep -qF "$root/share/plantora/Templates/Default.vot" "$work/found.log" ||
        fail "the installed program did not read the template of its installation folder"
    ! grep -qF "$source/data/" "$work/found.log" || fail "the installed program read the source tree"
else
    echo "strace (or ptrace) or Xvfb missing: the installed program's start is not checked"
fi

# The desktop's own tools: the entry validates, the MIME file is well-formed and compiles to the
# two types, the icon is well-formed SVG.
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$root/share/applications/plantora.desktop" || fail "the desktop entry is not valid"
fi
grep -q '^Icon=plantora$' "$root/share/applications/plantora.desktop" || fail "the desktop entry does not name the installed icon"
if command -v xmllint > /dev/null; then
    xmllint --noout "$root/share/mime/packages/plantora.xml" "$root/share/icons/hicolor/scalable/apps/plantora.svg" ||
        fail "the MIME file or the icon is not well-formed"
fi
if command -v update-mime-database > /dev/null; then
    update-mime-database "$root/share/mime" > "$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database refused the MIME file"; }
    ! grep -qi 'warning\|error' "$work/mime.log" || { cat "$work/mime.log"; fail "update-mime-database warned"; }
    for type in x-plantora-project x-plantora-template; do
        [ -f "$root/share/mime/application/$type.xml" ] || fail "the MIME type application/$type is not registered"
    done
    grep -q '\*\.vop' "$root/share/mime/globs2" || fail "*.vop is not a registered pattern"
fi
