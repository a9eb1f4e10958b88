#!/usr/bin/env bash
# Builds the tree as a Debian packager does: a Release build with the
# compiler and linker flags of dpkg-buildflags, hardening included, in the
# folder given (build-release by default). Warnings are errors here, so a
# build that passes is a clean one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake ignores CPPFLAGS (_FORTIFY_SOURCE); debhelper hands them over with
# the compiler's flags, and so does this.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZORVANE_WERROR=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
