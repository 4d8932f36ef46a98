#!/usr/bin/env bash
# Installs the build tree $1 into a temporary prefix and checks what a desktop needs.
set -euo pipefail
build=${1:?usage: check_install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() { if [ ! -e "$prefix/$1" ]; then echo "missing: $1"; fail=1; fi; }
need bin/tamsel
need bin/tamsel-cli
need share/man/man1/tamsel.1.gz
need share/man/man1/tamsel-cli.1.gz
need share/bash-completion/completions/tamsel-cli
need share/metainfo/com.mirrowan.tamsel.metainfo.xml
need share/doc/tamsel/copyright
need share/doc/tamsel/changelog.gz
need share/tamsel/examples/rule78-loan.tm1
need share/applications/tamsel.desktop
need share/mime/packages/tamsel.xml
need share/icons/hicolor/scalable/apps/tamsel.svg
for s in 16 24 32 48 64 128 256; do need "share/icons/hicolor/${s}x${s}/apps/tamsel.png"; done
need share/locale/de/LC_MESSAGES/tamsel.mo
need share/tamsel/help/index.html
need share/tamsel/skins

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/tamsel.desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/com.mirrowan.tamsel.metainfo.xml" >/dev/null ||
        { echo "metainfo does not validate"; fail=1; }
fi
if command -v update-mime-database >/dev/null; then
    # The MIME package must compile, and a ".tm1" must map to our type.
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || { echo "mime package does not compile"; fail=1; }
    grep -q 'application/x-tamsel-cash-flow:\*\.tm1' "$prefix/share/mime/globs2" 2>/dev/null ||
        { echo "'.tm1' is not registered"; fail=1; }
fi
# The installed program finds its catalogue and help beside itself.
QT_QPA_PLATFORM=offscreen TAMSEL_DATA_DIR="$prefix/data" TAMSEL_LOCALE=en_US.UTF-8 \
    "$prefix/bin/tamsel" --print-pdf "$prefix/out.pdf" \
    "$(dirname "$0")/../examples/rule78-loan.tm1" || { echo "installed program fails"; fail=1; }
exit $fail
