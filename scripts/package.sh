#!/usr/bin/env bash
# Builds the Debian package into dist/: the programs in Release mode, their manual pages,
# the menu and autostart entries and the icon.
#   package.sh [BUILD_DIR]   default build-package; a configured build (the tests' one) is reused
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$root/build-package}"

bash "$root/scripts/install-deps.sh" package
if [ -f "$build_dir/CMakeCache.txt" ]; then
    # Configured again so that tools installed since (help2man) are found.
    cmake -S "$root" -B "$build_dir" >/dev/null
    cmake --build "$build_dir" -j2
else
    bash "$root/scripts/build.sh" "$build_dir" -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF
fi
desktop-file-validate "$root"/packaging/*.desktop
rm -f "$root"/dist/lumivane_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
package="$(ls "$root"/dist/lumivane_*.deb)"
echo "Package: $package"
dpkg-deb --field "$package" Package Version Depends
