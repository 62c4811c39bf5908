#!/usr/bin/env bash
# Sets everything up (packages, build) and starts the editor.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$here/scripts/setup.sh"
exec "$here/build/bin/quillora" "$@"
