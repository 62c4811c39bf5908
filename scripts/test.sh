#!/usr/bin/env bash
# Sets everything up (packages, build) and runs the whole test suite without a
# display. Extra arguments go to ctest (for example -R Converter).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The tests need a browser too: one of them opens a hostile browser preview
# in headless Chromium and checks that nothing ran, another measures the
# preview against it. The desktop's validators check the menu entry and the
# AppStream file that cmake --install lays out.
QUILLORA_WITH_BROWSER=1 QUILLORA_WITH_VALIDATORS=1 "$here/scripts/setup.sh"
cd "$here"
export QT_QPA_PLATFORM=offscreen
ctest --preset dev "$@"
