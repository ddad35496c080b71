#!/bin/sh
# Draws the toolbar pictures with ImageMagick primitives, each at its size and twice that for
# screens scaled by two (Qt picks "name@2x.png" there), and renders the application icon's
# sizes from its scalable drawing, icons/tesvar.svg (rsvg-convert, Debian's librsvg2-bin).
# The PNGs are committed; run this again only after changing a drawing.
set -eu
cd "$(dirname "$0")"

font=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf

# picture FILE SIZE SCALE MVG: renders MVG drawn on a 33 grid, scaled by SCALE.
picture() {
    convert -size "$2x$2" xc:none -font "$font" \
        -draw "scale $3,$3 $4" \
        -depth 8 -strip -define png:exclude-chunks=date,time "$1"
}

toolbar() {
    picture "toolbar/$1.png" 33 1 "$2"
    picture "toolbar/$1@2x.png" 66 2 "$2"
}

# Select all: white letters ABC on a dark blue box.
toolbar selectall "
  fill #10247a stroke #06103a stroke-width 1 roundrectangle 2,8 30,25 3,3
  fill white stroke none font-size 12 text 4.5,21 'ABC'"

# Cut: scissors, blades crossing above two finger rings.
toolbar cut "
  stroke #5a6470 stroke-width 2.4 stroke-linecap round
  line 12,19 21,4   line 21,19 12,4
  fill #8a95a3 stroke none circle 16.5,12 17.6,12
  fill none stroke #b01818 stroke-width 2.6
  circle 10,24 10,28.5   circle 23,24 23,28.5"

# Copy: two overlapping sheets with lines of text.
toolbar copy "
  fill white stroke #202020 stroke-width 1
  rectangle 4.5,3.5 18.5,21.5
  stroke #7a7a7a line 7,8 16,8  line 7,11 16,11  line 7,14 13,14
  fill white stroke #202020 rectangle 13.5,11.5 27.5,29.5
  stroke #1c3f9e line 16,16 25,16  line 16,19 25,19  line 16,22 25,22  line 16,25 21,25"

# Paste: a clipboard with a sheet on it.
toolbar paste "
  fill #a0652a stroke #5a3512 stroke-width 1 roundrectangle 4.5,5.5 22.5,29.5 2,2
  fill #c8c8c8 stroke #505050 roundrectangle 9.5,2.5 17.5,7.5 1,1
  fill white stroke #202020 rectangle 13.5,11.5 28.5,30.5
  stroke #1c3f9e line 16,16 26,16  line 16,19 26,19  line 16,22 26,22  line 16,25 22,25"

# Delete: a red diagonal cross.
toolbar delete "
  stroke #c41010 stroke-width 4.5 stroke-linecap round
  line 8,8 25,25   line 25,8 8,25"

# Help: a question mark in a speech balloon.
toolbar help "
  fill #fff7b0 stroke #5a5020 stroke-width 1
  path 'M 16.5,3.5 C 26,3.5 30.5,8 30.5,14 C 30.5,20 26,24.5 16.5,24.5 L 12,24.5 L 5.5,30.5 L 7.5,23 C 4,21 2.5,18 2.5,14 C 2.5,8 7,3.5 16.5,3.5 Z'
  fill #1c3f9e stroke none font-size 17 text 11.5,20.5 '?'"

# The application icon: the sizes the desktop and the program's windows use.
for size in 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icons/tesvar.svg -o "icons/tesvar-$size.png"
done
