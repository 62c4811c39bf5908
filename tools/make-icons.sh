#!/usr/bin/env bash
# Remakes the application icon's bitmaps from the product icon, for the
# desktop's icon theme (hicolor):
#   packaging/icons/SIZExSIZE.png  at 16, 24, 32, 48, 64, 128 and 256 pixels
# The scalable icon is app/resources/quillora.svg itself. The outputs are
# committed, so that the build needs no SVG renderer; the build never runs
# this. Needs ImageMagick (apt-get install imagemagick).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
svg="$here/app/resources/quillora.svg"
out="$here/packaging/icons"
mkdir -p "$out"

# The SVG is drawn on a 48-pixel canvas; each size is rendered at four times
# its own resolution and scaled down, so that its edges stay smooth. Dates and
# other text chunks are left out, so that a remake of the same picture gives
# the same bytes.
for size in 16 24 32 48 64 128 256; do
  convert -background none -density $((96 * size * 4 / 48)) "$svg" \
    -resize "${size}x${size}" -depth 8 -strip \
    -define png:exclude-chunks=date,time \
    "PNG32:$out/${size}x${size}.png"
done
