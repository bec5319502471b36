#!/usr/bin/env bash
# Installs the Debian packages the project needs and that are missing.
#   install-deps.sh build      compilers, Qt 6, Boost, libpq, minizip, GoogleTest, libqrencode
#   install-deps.sh demo       build + what the demo needs to show a window (Xvfb, Qt's platform plugins)
#   install-deps.sh test       build + PostgreSQL server, Python for the protocol tests, clang-format,
#                              Chromium and nginx for the page tests, and what packaging needs
#                              (CI builds and installs the package)
#   install-deps.sh package    build + manual pages (help2man) and the Debian package tools
#   install-deps.sh fuzz       clang with libFuzzer and the sanitizer runtimes, llvm's symbolizer
#   install-deps.sh load       wrk and nginx for bench/units_load.sh
#   install-deps.sh soak       Debian's Python with matplotlib for scripts/soak.sh's chart
set -euo pipefail

build_packages=(g++ make cmake pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpq-dev
                libminizip-dev libboost-dev libgtest-dev libgmock-dev libavahi-client-dev libqrencode-dev)
demo_packages=(qt6-qpa-plugins xvfb xauth fonts-dejavu-core)
test_packages=(postgresql python3 procps clang-format chromium nginx)
package_packages=(help2man dpkg-dev file desktop-file-utils)
fuzz_packages=(clang libclang-rt-14-dev llvm)
load_packages=(wrk nginx)
soak_packages=(python3 python3-matplotlib)

packages=("${build_packages[@]}")
for kind in "$@"; do
    case "$kind" in
        build) ;;
        demo) packages+=("${demo_packages[@]}") ;;
        test) packages+=("${test_packages[@]}" "${package_packages[@]}") ;;
        package) packages+=("${package_packages[@]}") ;;
        fuzz) packages+=("${fuzz_packages[@]}") ;;
        load) packages+=("${load_packages[@]}") ;;
        soak) packages+=("${soak_packages[@]}") ;;
        *) echo "install-deps.sh: unknown kind '$kind'" >&2; exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "install-deps.sh: please install as root: apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
