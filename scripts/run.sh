#!/usr/bin/env bash
# Sets everything up (packages, the optimised build) and starts the editor.
# The build treats compiler warnings as warnings, so that a newer compiler's
# new warning never stops it; the test command keeps them errors.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
QUILLORA_PRESET=run "$here/scripts/setup.sh"
echo "run: starting the editor ($here/build-run/bin/quillora)"
exec "$here/build-run/bin/quillora" "$@"
