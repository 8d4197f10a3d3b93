#!/usr/bin/env bash
# Builds the Debian package of Quorvel: build-package/quorvel_<version>_<arch>.deb, for /usr,
# its run-time dependencies computed from what the programs and libraries link.
#   ./package.sh
# Then: sudo apt install ./build-package/quorvel_*.deb
set -euo pipefail

cd "$(dirname "$0")"
source tools/packages.sh
tools/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build-package -- --quiet
(cd build-package && cpack -G DEB)
