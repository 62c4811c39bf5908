#!/usr/bin/env bash
# Builds the Debian package of the editor for installing for all users: sets
# the machine up, makes the optimised build for /usr (preset "package", in
# build-package/), packs it with cpack and checks the package with lintian,
# which fails the script on an error. Install the package with
#   sudo apt install ./build-package/package/quillora_VERSION_ARCH.deb
# (apt brings its dependencies; dpkg -i does not) and remove it with
#   sudo apt remove quillora
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Files and folders in the package get the usual modes whatever the caller's
# umask.
umask 022
QUILLORA_PRESET=package QUILLORA_WITH_PACKAGING=1 "$here/scripts/setup.sh"

out="$here/build-package/package"
rm -f "$out"/quillora_*.deb
echo "package: packing the Debian package"
(cd "$here/build-package" && cpack -G DEB)
deb=$(ls "$out"/quillora_*.deb)
echo "package: checking it with lintian"
lintian --info --display-info --fail-on error "$deb"
echo "package: $deb"
