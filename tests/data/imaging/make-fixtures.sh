#!/usr/bin/env bash
# Rebuilds the picture and clip fixtures of tests/platform/imaging and tests/editor/views with
# real tools: ImageMagick (convert), exiftool, cjpeg and ffmpeg. The files are committed; run
# this only to change them.
#
# The test picture is 48 x 32 pixels in four flat quarters so that colours survive JPEG:
#   top left red, top right lime, bottom left blue, bottom right yellow.
set -euo pipefail
cd "$(dirname "$0")"
command -v convert exiftool cjpeg ffmpeg >/dev/null

convert -size 24x16 xc:red xc:lime +append \( -size 24x16 xc:blue xc:yellow +append \) -append \
  +repage -depth 8 PNG24:quarters.png

convert quarters.png BMP3:quarters.bmp
convert quarters.png DIB:quarters.dib
convert quarters.png -colors 4 quarters.gif
convert quarters.png -colors 4 -interlace GIF quarters-interlaced.gif
convert quarters.png -transparent blue quarters-transparent.gif
convert quarters.png -define icon:auto-resize=32,16 quarters.ico
convert quarters.png quarters.pcx
convert quarters.png quarters.psd
convert quarters.png quarters.tga
convert quarters.png -compress lzw quarters.tif
convert quarters.png -alpha set -channel A -fx 'i<24?1:0.5' +channel PNG32:quarters-alpha.png
convert quarters.png -colorspace gray -depth 16 PNG:quarters-gray16.png
convert quarters.png -quality 95 quarters.jpg
convert quarters.png -quality 95 -interlace JPEG quarters-progressive.jpg
convert quarters.png -quality 95 -colorspace CMYK quarters-cmyk.jpg
convert quarters.png -resize 768x512\! PCD:quarters.pcd

# The same stored pixels with every EXIF orientation.
for n in 1 2 3 4 5 6 7 8; do
  cp quarters.jpg orientation-$n.jpg
  exiftool -q -n -Orientation=$n -overwrite_original orientation-$n.jpg
done
convert quarters.png -compress lzw -orient RightTop quarters-orientation6.tif

# A larger photograph-like JPEG for the reduced-size decoding (1600 x 1200, DCT scaling).
convert -size 1600x1200 gradient:red-blue -quality 80 large.jpg

# Damaged files: cut short, and garbage behind a valid signature.
head -c 300 quarters.jpg >truncated.jpg
head -c 100 quarters.png >truncated.png
head -c 40 quarters.gif >truncated.gif
head -c 60 quarters.tif >truncated.tif
head -c 90 quarters.bmp >truncated.bmp
{ printf '\x89PNG\r\n\x1a\n'; head -c 200 /dev/zero | tr '\0' 'x'; } >garbage.png
printf 'not a picture at all' >garbage.tga

# A placeable Windows metafile drawing a red rectangle on a 48 x 32 frame (written record by
# record: no Debian package ships a WMF and ImageMagick does not write them).
python3 - <<'PY'
import struct
def record(function, *words):
    return struct.pack('<IH', 3 + len(words), function) + struct.pack('<%dh' % len(words), *words)
body = b''.join([
    record(0x020B, 0, 0),            # SetWindowOrg
    record(0x020C, 32, 48),          # SetWindowExt (height, width)
    record(0x02FC, 0, 0x00FF, 0, 0), # CreateBrushIndirect: solid red (0x000000FF)
    record(0x012D, 0),               # SelectObject 0
    record(0x041B, 32, 48, 0, 0),    # Rectangle (bottom, right, top, left)
    record(0x0000),                  # end of file
])
header = struct.pack('<HHHIHI', 1, 9, 0x0300, (18 + len(body)) // 2, 1, 7) + struct.pack('<H', 0)
placeable = struct.pack('<IHhhhhHI', 0x9AC6CDD7, 0, 0, 0, 48, 32, 96, 0)
checksum = 0
for (word,) in struct.iter_unpack('<H', placeable[:20]):
    checksum ^= word
open('quarters.wmf', 'wb').write(placeable[:20] + struct.pack('<H', checksum) + header + body)
PY

# AVI clips: the codecs the player takes, one it does not, and a layout the reader refuses.
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v cinepak clip-cinepak.avi
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=25 -t 0.4 -c:v msvideo1 -vtag CRAM clip-cram.avi
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x24:rate=5 -t 1 -c:v rawvideo -pix_fmt bgr24 clip-raw.avi
ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v mpeg4 -vtag XVID clip-xvid.avi
# A "JUNK" chunk between the main header and the stream list: valid AVI, other offsets.
python3 - <<'PY'
import struct
data = bytearray(open('clip-cinepak.avi', 'rb').read())
junk = b'JUNK' + struct.pack('<I', 8) + b'\0' * 8
hdrl_size = struct.unpack_from('<I', data, 16)[0]
struct.pack_into('<I', data, 16, hdrl_size + len(junk))
struct.pack_into('<I', data, 4, struct.unpack_from('<I', data, 4)[0] + len(junk))
data[88:88] = junk
open('clip-extra-chunk.avi', 'wb').write(data)
PY
head -c 200 clip-cinepak.avi >clip-short.avi
# A photograph-like progressive JPEG (800 x 600): its first scans give the picture at 1/8.
convert -seed 7 -size 800x600 plasma:fractal -blur 0x2 -quality 85 -interlace Plane photo-progressive.jpg
