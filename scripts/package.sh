#!/usr/bin/env bash
# Builds the Debian package from a release build in build-deb/ and checks it with lintian:
#   build-deb/orvelfont_<version>_<architecture>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
BUILD_DIR=build-deb scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DOV_BUILD_TESTS=OFF \
  -DOV_BUILD_BENCH=OFF >/dev/null
rm -f build-deb/orvelfont_*.deb
# The archive writer stores the file name "한글.lang" only under a UTF-8 locale.
LC_ALL=C.UTF-8 cpack --config build-deb/CPackConfig.cmake -G DEB -B build-deb
lintian --fail-on error build-deb/orvelfont_*.deb
ls build-deb/orvelfont_*.deb
