#!/usr/bin/env bash
# Builds the Debian package tamsel_VERSION_ARCH.deb.
#
#   scripts/build_deb.sh [BUILD_DIR [OUT_DIR]]
#       configures a release build in BUILD_DIR (default build-deb) without tests and
#       benchmarks, builds it and packages it into OUT_DIR (default BUILD_DIR)
#   scripts/build_deb.sh --package-only BUILD_DIR OUT_DIR
#       packages an existing build tree as it is
#
# The package's Depends are computed by dpkg-shlibdeps from the binaries. When lintian is
# installed the package is checked with it, and any error fails the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

package_only=0
if [ "${1:-}" = --package-only ]; then
    package_only=1
    shift
fi
build=${1:-$root/build-deb}
out=${2:-$build}
mkdir -p "$build"
build=$(cd "$build" && pwd)

if [ "$package_only" -eq 0 ]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    # Debian's hardening flags (stack protector, fortify, full RELRO, bind now), which a
    # first configure takes from the environment.
    if command -v dpkg-buildflags >/dev/null; then
        export DEB_BUILD_MAINT_OPTIONS=hardening=+all
        CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
        export CXXFLAGS LDFLAGS
    fi
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTAMSEL_BUILD_TESTS=OFF -DTAMSEL_BUILD_BENCH=OFF "${launcher[@]}"
    cmake --build "$build"
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
(cd "$build" && cpack -G DEB -B "$out" --config "$build/CPackConfig.cmake")
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/tamsel_*.deb | head -n 1)

if command -v lintian >/dev/null; then
    lintian --fail-on error --info "$deb" 2> >(grep -v "running with root privileges" >&2) ||
        { echo "lintian reports errors in $deb" >&2; exit 1; }
fi
echo "$deb"
