#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# icon_files.py rgba IN.png OUT.rgba
# icon_files.py ico OUT.ico IN.png...
# The icon files made from the PNGs that rsvg-convert renders from ui/icons/tsifrolov.svg:
# the window icon's stored pixels (premultiplied RGBA, row by row, rounded as Qt rounds,
# so that the start-up test finds them equal to the decoded PNG) and the Windows icon
# (256 pixels as PNG, the smaller sizes as 32-bit bitmaps, which every Windows reads).
# Only what rsvg-convert writes is read: 8-bit RGBA, not interlaced.
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack_from('>I4s', data, pos)
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f'{path}: only 8-bit RGBA without interlacing is read')
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + guess) & 0xFF
            elif kind != 0:
                sys.exit(f'{path}: unknown row filter {kind}')
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def premultiplied(rows):
    out = bytearray()
    for row in rows:
        for i in range(0, len(row), 4):
            r, g, b, a = row[i:i + 4]
            for c in (r, g, b):
                t = c * a
                out.append((t + (t >> 8) + 0x80) >> 8)
            out.append(a)
    return bytes(out)


def bitmap_entry(width, height, rows):
    # BITMAPINFOHEADER with the height of colour and mask together, the pixels as BGRA
    # bottom row first, then the 1-bit mask (set where the pixel is transparent).
    pixels, mask = bytearray(), bytearray()
    mask_stride = (width + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + bytes(pixels) + bytes(mask)


def write_ico(out, pngs):
    images = []
    for path in pngs:
        width, height, rows = read_png(path)
        body = open(path, 'rb').read() if width >= 256 else bitmap_entry(width, height, rows)
        images.append((width, height, body))
    images.sort(key=lambda image: -image[0])
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for width, height, body in images:
        data += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    for _, _, body in images:
        data += body
    open(out, 'wb').write(data)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'rgba':
        _, _, rows = read_png(sys.argv[2])
        open(sys.argv[3], 'wb').write(premultiplied(rows))
    elif len(sys.argv) >= 4 and sys.argv[1] == 'ico':
        write_ico(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__ or 'usage: icon_files.py rgba IN.png OUT.rgba | ico OUT.ico IN.png...')
