#!/usr/bin/env bash
# Builds the Debian package from a build tree, installs it on this machine with apt-get,
# checks what a desktop user gets (the programs on the PATH, the manual pages, the menu
# entry and document types, the AppStream metadata), starts `tamsel` under Xvfb, removes
# the package and checks that nothing is left behind.
#
#   scripts/test_package.sh [BUILD_DIR]      (default: build; needs root)
#
# It changes the machine's installed packages, so it wants root and a display server to
# start (xvfb-run); without them it exits 77, which CTest reports as skipped. An installed
# tamsel package is left alone: the test then stops with an error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "test_package: skipped: $*"; exit 77; }
# From CTest it installs packages only on a desktop (a display) or when asked to: a test
# run on a build server must not change the machine's packages unasked.
if [ "${1:-}" = "--ctest" ]; then
    shift
    [ -n "${DISPLAY:-}" ] || [ "${TAMSEL_TEST_PACKAGE:-0}" = 1 ] ||
        skip "no display; set TAMSEL_TEST_PACKAGE=1 to run it here"
fi
build=$(cd "${1:-$root/build}" && pwd)
[ "$(id -u)" -eq 0 ] || skip "needs root to install a package"
command -v xvfb-run >/dev/null || skip "needs xvfb-run (apt-get install xvfb xauth)"
command -v apt-get >/dev/null || skip "needs apt-get"
[ -f "$build/CPackConfig.cmake" ] || { echo "no CPack configuration in $build"; exit 1; }

# One run at a time on this machine: two would install and remove the same package.
exec 9>/var/lock/tamsel-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' tamsel 2>/dev/null | grep -q "installed"; then
    echo "test_package: the package tamsel is already installed; remove it first"
    exit 1
fi

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y tamsel >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail=0
check() { # check DESCRIPTION COMMAND...: runs COMMAND, notes a failure
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; fail=1; fi
}

# Everything on the machine that a package could leave behind.
snapshot() {
    find /usr /etc /opt -xdev \( -path /usr/share/mime -o -path /etc/ld.so.cache \) -prune -o \
        -print 2>/dev/null | grep -v -e '/mimeinfo\.cache$' -e '/icon-theme\.cache$' | LC_ALL=C sort
}

"$root/scripts/build_deb.sh" --package-only "$build" "$work" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; exit 1; }
deb=$(ls "$work"/tamsel_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb --field "$deb" Depends

snapshot >"$work/before"
DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; exit 1; }
installed=1
dpkg-query -L tamsel >"$work/files"

check "tamsel and tamsel-cli are on the PATH" \
    test "$(command -v tamsel)" = /usr/bin/tamsel -a "$(command -v tamsel-cli)" = /usr/bin/tamsel-cli
check "tamsel --version" bash -c 'tamsel --version | grep -qx "tamsel [0-9].*"'
check "tamsel-cli calculates an installed example" bash -c \
    'TAMSEL_LOCALE=en_US.UTF-8 tamsel-cli calc /usr/share/tamsel/examples/rule78-loan.tm1 --format json |
     grep -q "\"apr\""'
for type in application/x-tamsel-cash-flow application/x-tamsel-rv5-cash-flow; do
    check "xdg-mime names tamsel.desktop for $type" \
        test "$(xdg-mime query default "$type")" = tamsel.desktop
done
mandb -q >/dev/null 2>&1 || true
check "man -k lists tamsel(1) and tamsel-cli(1)" bash -c \
    'man -k tamsel | grep -q "^tamsel (1)" && man -k tamsel | grep -q "^tamsel-cli (1)"'
if command -v appstreamcli >/dev/null; then
    check "the installed metainfo validates" \
        appstreamcli validate --no-net /usr/share/metainfo/com.mirrowan.tamsel.metainfo.xml
fi
if command -v desktop-file-validate >/dev/null; then
    check "the installed menu entry validates" \
        desktop-file-validate /usr/share/applications/tamsel.desktop
fi
check "the bash completion is installed" test -f /usr/share/bash-completion/completions/tamsel-cli

# The window starts on an X display and shows its window.
mkdir -p "$work/data"
started() {
    env -u QT_QPA_PLATFORM TAMSEL_DATA_DIR="$work/data" TAMSEL_LOCALE=en_US.UTF-8 \
        xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
        tamsel /usr/share/tamsel/examples/rule78-loan.tm1 &
        pid=$!
        shown=1
        for _ in $(seq 1 60); do
            if ! kill -0 "$pid" 2>/dev/null; then break; fi
            if command -v xdotool >/dev/null; then
                if xdotool search --onlyvisible --name "Tamsel" >/dev/null 2>&1; then shown=0; break; fi
            elif [ "$_" -ge 10 ]; then shown=0; break; fi
            sleep 0.5
        done
        kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        exit $shown'
}
check "tamsel starts under Xvfb and shows its window" started

DEBIAN_FRONTEND=noninteractive apt-get remove -y tamsel >"$work/remove.log" 2>&1 ||
    { cat "$work/remove.log"; exit 1; }
installed=0
check "the package is gone" bash -c '! dpkg-query -W -f="\${Status}" tamsel 2>/dev/null | grep -q installed'
snapshot >"$work/after"
# What appeared meanwhile and no installed package owns (another package installed at
# the same time owns its files).
left=$(comm -13 "$work/before" "$work/after" | while read -r path; do
    dpkg-query -S "$path" >/dev/null 2>&1 || echo "$path"
done)
check "removing leaves no files behind" test -z "$left"
[ -z "$left" ] || echo "$left"
check "no file of the package is left" bash -c '
    while read -r path; do [ -d "$path" ] || [ ! -e "$path" ] || { echo "left: $path"; exit 1; }; done <"$1"' \
    _ "$work/files"
check "no document type is left in the MIME database" \
    bash -c '! ls /usr/share/mime/application 2>/dev/null | grep -q tamsel'
check "xdg-mime no longer names tamsel.desktop" \
    test "$(xdg-mime query default application/x-tamsel-cash-flow)" != tamsel.desktop
exit $fail
