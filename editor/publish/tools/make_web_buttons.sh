#!/bin/sh
# Draws the five navigation buttons of the web show (our own artwork) with ImageMagick and
# writes them as GIF files into the folder given, normally editor/res/share/web_template.
# The results are kept in the repository; run this only to change the artwork.
set -eu
out=${1:?usage: make_web_buttons.sh FOLDER}
face='roundrectangle 0,0 43,31 7,7'
draw() {
    convert -size 44x32 xc:none -fill '#2F5F8F' -draw "$face" \
        -fill '#FFFFFF' -stroke '#FFFFFF' -strokewidth 1 -draw "$2" \
        -background '#2F5F8F' -alpha remove -colors 16 +dither "GIF87:$out/$1"
}
draw but_first.gif 'rectangle 12,9 14,22 polygon 31,9 31,22 17,15.5'
draw but_prev.gif 'polygon 27,9 27,22 16,15.5'
draw but_next.gif 'polygon 17,9 17,22 28,15.5'
draw but_last.gif 'polygon 13,9 13,22 27,15.5 rectangle 29,9 31,22'
draw but_home.gif 'polygon 22,7 11,16 14,16 14,25 20,25 20,19 24,19 24,25 30,25 30,16 33,16'
