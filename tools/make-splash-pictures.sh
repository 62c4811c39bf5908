#!/usr/bin/env bash
# Remakes the splash window's pictures from the product icon:
#   app/resources/splash_banner.gif  260 x 59, the banner across the top
#   app/resources/splash_logo.png    32 x 32, the maker's mark beside its name
# The outputs are committed; the build never runs this. Needs ImageMagick
# (apt-get install imagemagick).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
res="$here/app/resources"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The icon, rendered large and scaled down, so that its edges stay smooth.
convert -background none -density 768 "$res/quillora.svg" -resize 44x44 "$work/icon.png"

# A soft gradient from a pale morning sky behind the icon to a deeper blue on
# the right, a light haze rising to the bottom edge, and three faint writing
# strokes trailing after the quill.
convert -size 59x260 gradient:'#f2f7fc'-'#3b74b0' -rotate -90 \
  \( -size 260x59 gradient:'rgba(255,255,255,0)'-'rgba(255,255,255,0.3)' \) -composite \
  -fill none -stroke 'rgba(255,255,255,0.55)' -strokewidth 1.6 \
  -draw "path 'M 70,40 C 104,26 136,50 172,35 S 230,24 254,31'" \
  -stroke 'rgba(255,255,255,0.35)' -strokewidth 1.2 \
  -draw "path 'M 70,46 C 108,34 142,56 184,42 S 238,33 256,39'" \
  -stroke 'rgba(255,255,255,0.2)' -strokewidth 1 \
  -draw "path 'M 70,52 C 112,42 152,60 194,49 S 242,43 258,47'" \
  "$work/back.png"

# A soft shadow under the icon lifts it off the gradient.
convert "$work/icon.png" -background '#1b3556' -shadow 40x2+1+2 "$work/shadow.png"
convert "$work/back.png" \
  "$work/shadow.png" -geometry +11+6 -composite \
  "$work/icon.png" -geometry +12+7 -composite \
  -dither None -colors 255 "$res/splash_banner.gif"

# The maker's mark: a ring in deep teal around a leaf-shaped pen nib.
convert -size 128x128 xc:none \
  -fill '#1d6b6b' -stroke none -draw "circle 64,64 64,6" \
  -fill '#f3efe2' -draw "circle 64,64 64,16" \
  -fill '#1d6b6b' -draw "path 'M 64,26 C 88,46 90,78 64,104 C 38,78 40,46 64,26 Z'" \
  -fill '#f3efe2' -draw "circle 64,70 64,77" \
  -stroke '#f3efe2' -strokewidth 5 -draw "line 64,74 64,100" \
  -resize 32x32 "$res/splash_logo.png"
