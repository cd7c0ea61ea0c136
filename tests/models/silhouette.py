#!/usr/bin/env python3
"""silhouette.py FILE X0 Y0 X1 Y1 COLOUR MIN_SHARE: exits 0 when at least MIN_SHARE (0..1) of the pixels in the
rectangle (fractions of the picture's width and height from its top left) are of COLOUR, the colour family of
a figure's clothes: "red" (the boy's cap and shirt), "blue" (the Father's shirt), "white" (the child's capsule
while the house is drawn without models); or of a surface: "wood" (planks), "orange" (the classic car). A figure missing from where
the camera shows it, or drawn as a grey box, fails."""

import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit(f"{path}: only 8-bit RGB or RGBA")
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


FAMILIES = {
    "red": lambda r, g, b: r > 70 and r > 1.6 * g and r > 1.6 * b,
    "blue": lambda r, g, b: b > 70 and b > 1.2 * r and b > 1.05 * g,
    # The white capsule the child is drawn as where the window draws no models.
    "white": lambda r, g, b: min(r, g, b) > 120 and max(r, g, b) - min(r, g, b) < 30,
    # Wooden planks (the level mode's floor); its flat beige box fails.
    "wood": lambda r, g, b: r > 45 and g < r and r > 1.6 * b,
    # The classic courses' orange car.
    "orange": lambda r, g, b: r > 170 and 70 < g < 175 and b < 90,
}


def main():
    if len(sys.argv) != 8:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    x0, y0, x1, y1 = (float(v) for v in sys.argv[2:6])
    family, share = FAMILIES[sys.argv[6]], float(sys.argv[7])
    w, h, bpp, rows = read_png(path)
    hits = total = 0
    for y in range(int(y0 * h), int(y1 * h)):
        row = rows[y]
        for x in range(int(x0 * w), int(x1 * w), 2):
            r, g, b = row[x * bpp], row[x * bpp + 1], row[x * bpp + 2]
            total += 1
            hits += family(r, g, b)
    got = hits / max(1, total)
    print(f"{path}: {got:.3f} of the rectangle is {sys.argv[6]} (at least {share} wanted)")
    sys.exit(0 if got >= share else 1)


if __name__ == "__main__":
    main()
