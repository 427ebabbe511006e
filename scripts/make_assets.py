#!/usr/bin/env python3
"""Writes the program's pictures: assets/quarvel.ico, assets/background.bmp,
the desktop icons assets/icon-16.png, icon-32.png, icon-48.png and icon-256.png,
and the still busy and wait pointers assets/pointer-busy.png and
pointer-wait.png.

All are drawn here from code, so running this again gives the same bytes.
Standard library only.  Usage: python3 scripts/make_assets.py [output-dir]
"""

import math
import struct
import sys
import zlib
from pathlib import Path

# --- Icon -------------------------------------------------------------------
# A page of text with one blue, underlined line (a link) under a magnifier.

ICON_PALETTE = [
    (0, 0, 0),          # 0 black; also what the transparent pixels hold
    (255, 255, 255),    # 1 page
    (222, 226, 232),    # 2 folded corner
    (160, 168, 178),    # 3 text lines
    (84, 92, 102),      # 4 page outline
    (36, 44, 54),       # 5 lens ring
    (28, 92, 206),      # 6 link
    (136, 180, 232),    # 7 link seen through the lens
    (214, 232, 250),    # 8 page seen through the lens
    (150, 176, 206),    # 9 text seen through the lens
    (96, 150, 214),     # 10 lens highlight
    (96, 62, 34),       # 11 handle, dark
    (158, 108, 60),     # 12 handle, light
    (70, 84, 100),      # 13 ring, light side
    (190, 200, 210),    # 14 fold shadow
    (18, 48, 120),      # 15 link, dark
]


def _seg_dist(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def _icon_sample(x, y, n):
    """Colour of the icon at point (x, y) of an n x n design, or None if clear.

    Coordinates are in a 32-unit square so both sizes share one design; the
    16 px image uses fewer, thicker text lines so it stays legible.
    """
    x, y = x * 32.0 / n, y * 32.0 / n
    small = n < 32

    # Magnifier first: it lies over the page.
    if small:
        cx, cy, r, ring, grip = 20.0, 18.0, 8.0, 2.6, 2.4
    else:
        cx, cy, r, ring, grip = 19.5, 17.5, 7.5, 2.2, 2.2
    d = math.hypot(x - cx, y - cy)
    if _seg_dist(x, y, 24.5, 22.5, 29.5, 28.5) < grip and d > r:
        # Handle, lit along its upper edge.
        side = (x - 24.5) * -0.77 + (y - 22.5) * 0.64
        return ICON_PALETTE[12] if side < -0.2 else ICON_PALETTE[11]
    if r - ring <= d <= r:
        return ICON_PALETTE[13] if (x - cx) + (y - cy) < -3 else ICON_PALETTE[5]
    in_lens = d < r - ring

    # The page, with its top-right corner folded over.
    if small:
        left, top, right, bottom, fold = 2.0, 2.0, 24.0, 30.0, 8.0
    else:
        left, top, right, bottom, fold = 4.0, 2.0, 24.0, 30.0, 7.0
    if not (left <= x <= right and top <= y <= bottom):
        return ICON_PALETTE[10] if in_lens else None
    if x - (right - fold) > y - top:           # cut-off corner
        return ICON_PALETTE[10] if in_lens else None
    edge = 1.2 if not small else 2.0
    on_fold = x >= right - fold and y <= top + fold
    if on_fold and x - (right - fold) > y - top - edge:
        return ICON_PALETTE[4]                 # the fold's diagonal edge
    if x < left + edge or x > right - edge or y < top + edge or y > bottom - edge:
        return ICON_PALETTE[4]
    if on_fold:
        return ICON_PALETTE[2] if x - (right - fold) < y - top - 2.5 else ICON_PALETTE[14]

    # Text lines; the middle one is the link, blue and underlined.
    if small:
        rows = [(6.0, 3), (12.0, 6), (18.0, 3), (24.0, 3)]
        thick = 2.0
    else:
        rows = [(8.0, 3), (12.0, 3), (16.0, 6), (20.0, 3), (24.0, 3)]
        thick = 1.6
    for ry, colour in rows:
        line_right = right - 4 if ry > top + fold else right - fold - 2
        if left + (3.5 if not small else 4.0) <= x <= line_right and ry <= y < ry + thick:
            if colour == 6:
                return ICON_PALETTE[7] if in_lens else ICON_PALETTE[6]
            return ICON_PALETTE[9] if in_lens else ICON_PALETTE[3]
        if colour == 6 and not small and left + 3.5 <= x <= line_right and ry + thick + 0.8 <= y < ry + thick + 1.8:
            return ICON_PALETTE[15] if not in_lens else ICON_PALETTE[6]
    return ICON_PALETTE[8] if in_lens else ICON_PALETTE[1]


def render_icon(n):
    """Rows (top first) of (palette index, opaque) pairs for an n x n image."""
    ss = 6  # samples per pixel side
    rows = []
    for py in range(n):
        row = []
        for px in range(n):
            hits = []
            for sy in range(ss):
                for sx in range(ss):
                    c = _icon_sample(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss, n)
                    if c is not None:
                        hits.append(c)
            if len(hits) * 2 < ss * ss:
                row.append((0, False))
                continue
            # The commonest colour keeps edges crisp; mixing would smear thin lines.
            row.append((ICON_PALETTE.index(max(set(hits), key=hits.count)), True))
        rows.append(row)
    return rows


def icon_dib(n):
    """One icon image: BITMAPINFOHEADER, 16-colour palette, 4 bpp XOR, 1 bpp AND."""
    rows = render_icon(n)
    xor_stride = (n * 4 + 31) // 32 * 4
    and_stride = (n + 31) // 32 * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(rows):               # DIB rows run bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, (index, opaque) in enumerate(row):
            line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            if not opaque:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in ICON_PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def make_icon():
    sizes = [32, 16]
    images = [icon_dib(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b''.join(images)


# --- Desktop icons ----------------------------------------------------------
# The same design in full colour for the desktop's icon theme. Here the samples
# of a pixel are averaged, colour and coverage alike: with 8-bit alpha and no
# palette, smooth edges read better than the window icon's crisp ones.

DESKTOP_ICON_SIZES = [16, 32, 48, 256]


def render_icon_rgba(n):
    """Bytes of an n x n RGBA image of the icon, rows top first."""
    return render_rgba(n, _icon_sample)


def render_rgba(n, sample):
    """Bytes of an n x n RGBA image, rows top first, of sample(x, y, n)."""
    ss = 6 if n <= 48 else 3    # 3 x 3 samples are plenty at 256 px, and quick
    out = bytearray()
    for py in range(n):
        for px in range(n):
            r = g = b = hits = 0
            for sy in range(ss):
                for sx in range(ss):
                    c = sample(px + (sx + 0.5) / ss, py + (sy + 0.5) / ss, n)
                    if c is not None:
                        r, g, b, hits = r + c[0], g + c[1], b + c[2], hits + 1
            if hits == 0:
                out += bytes(4)
            else:
                out += bytes((round(r / hits), round(g / hits), round(b / hits),
                              round(255 * hits / (ss * ss))))
    return bytes(out)


def png(n, rgba):
    """A PNG file of an n x n RGBA image: no filter, no text, no time stamp."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data)))
    stride = 4 * n
    raw = b''.join(b'\0' + rgba[y * stride:(y + 1) * stride] for y in range(n))
    header = struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0)   # 8-bit RGBA
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# --- Pointers ---------------------------------------------------------------
# Still pictures of the busy pointer (an arrow with an hourglass) and the wait
# pointer (an hourglass), for where the toolkit's own animated ones can't be
# used (Wayland). 32 x 32, black outlines on white, the sand amber.

POINTER_SIZE = 32
OUTLINE, FILL, SAND = (0, 0, 0), (255, 255, 255), (214, 150, 40)


def _inside(x, y, points):
    """Whether (x, y) lies inside the polygon (even-odd rule)."""
    inside = False
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def _outlined(x, y, points, width):
    """OUTLINE near the polygon's edge, FILL inside it, or None outside."""
    edge = min(_seg_dist(x, y, ax, ay, bx, by)
               for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]))
    if edge <= width / 2:
        return OUTLINE
    return FILL if _inside(x, y, points) else None


def _hourglass(x, y, cx, cy, k):
    """An hourglass centred on (cx, cy), k times the size of the wait pointer's."""
    u, v = (x - cx) / k, (y - cy) / k
    if abs(u) <= 8 and 9.5 <= abs(v) <= 12:               # the bars, top and bottom
        return OUTLINE
    if abs(v) < 9.5:
        half = 6.5 * abs(v) / 9.5 + 1.0                    # the glass narrows to its neck
        if abs(u) > half + 1.3 / k:
            return None
        if abs(u) > half:
            return OUTLINE
        sand = (v > 3.5) or (-8.0 < v < -4.0) or (abs(u) < 0.8 and 0 < v < 3.5)
        return SAND if sand else FILL
    return None


ARROW = [(1, 1), (1, 23), (6.5, 18), (10.5, 27), (14, 25.5), (10, 17), (17, 17)]


def _busy_sample(x, y, n):
    x, y = x * 32.0 / n, y * 32.0 / n
    glass = _hourglass(x, y, 23.5, 22.5, 0.62)
    return glass if glass is not None else _outlined(x, y, ARROW, 1.6)


def _wait_sample(x, y, n):
    x, y = x * 32.0 / n, y * 32.0 / n
    return _hourglass(x, y, 16, 16, 1.0)


# --- Background -------------------------------------------------------------
# A soft vertical ramp from pale grey-teal to a muted slate, with faint
# diagonal stripes, ordered-dithered onto 31 colours. The top stays light so
# black label text on it reads well.

BG_WIDTH, BG_HEIGHT, BG_COLOURS = 420, 305, 31
BG_TOP = (226, 233, 235)
BG_BOTTOM = (112, 140, 150)
BG_FILE_SIZE = 128280   # the pixel data is followed by 2 bytes so the file is a whole number of dwords

BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def background_palette():
    last = BG_COLOURS - 1
    return [tuple(round(a + (b - a) * i / last) for a, b in zip(BG_TOP, BG_BOTTOM))
            for i in range(BG_COLOURS)]


def background_index(x, y):
    last = BG_COLOURS - 1
    # Mostly vertical, slightly darker to the right; eased so the top stays light longer.
    t = (y / (BG_HEIGHT - 1)) * 0.85 + (x / (BG_WIDTH - 1)) * 0.15
    level = (t ** 1.3) * last
    if (x + y) % 28 < 2:                     # faint diagonal stripes, a little lighter
        level -= 1.5
    level += (BAYER4[y % 4][x % 4] + 0.5) / 16 - 0.5
    return max(0, min(last, round(level)))


def make_background():
    stride = (BG_WIDTH + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(BG_HEIGHT)):     # bottom-up
        row = bytearray(background_index(x, y) for x in range(BG_WIDTH))
        pixels += row + bytes(stride - BG_WIDTH)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in background_palette())
    offset = 14 + 40 + len(palette)
    info = struct.pack('<IiiHHIIiiII', 40, BG_WIDTH, BG_HEIGHT, 1, 8, 0,
                       len(pixels), 2835, 2835, BG_COLOURS, 0)
    body = info + palette + bytes(pixels)
    tail = bytes(BG_FILE_SIZE - 14 - len(body))
    head = struct.pack('<2sIHHI', b'BM', BG_FILE_SIZE, 0, 0, offset)
    return head + body + tail


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'assets'
    out.mkdir(parents=True, exist_ok=True)
    (out / 'quarvel.ico').write_bytes(make_icon())
    (out / 'background.bmp').write_bytes(make_background())
    for n in DESKTOP_ICON_SIZES:
        (out / f'icon-{n}.png').write_bytes(png(n, render_icon_rgba(n)))
    (out / 'pointer-busy.png').write_bytes(png(POINTER_SIZE, render_rgba(POINTER_SIZE, _busy_sample)))
    (out / 'pointer-wait.png').write_bytes(png(POINTER_SIZE, render_rgba(POINTER_SIZE, _wait_sample)))


if __name__ == '__main__':
    main()
