"""Procedural textures written as PNG (RGB, 8 bits): wood planks, floor tiles, carpet, wallpapers, grass,
paving, asphalt, plaster, bark fence boards, and the children's costume atlases. The noise is an integer hash of
the pixel and a seed, so every run draws the same pixels."""

import math
import struct
import zlib


def png(width, height, pixel):
    """PNG bytes of an RGB image; `pixel(x, y)` gives (r, g, b) floats 0..1, y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b = pixel(x, y)
            rows.extend((_byte(r), _byte(g), _byte(b)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def _byte(v):
    return max(0, min(255, int(round(v * 255))))


def hash01(x, y, seed=0):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, cell, seed, wrap):
    """Smooth noise tiling every `wrap` pixels (wrap a multiple of cell)."""
    n = wrap // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def h(i, j):
        return hash01(i % n, j % n, seed)

    a = h(x0, y0) + (h(x0 + 1, y0) - h(x0, y0)) * fx
    b = h(x0, y0 + 1) + (h(x0 + 1, y0 + 1) - h(x0, y0 + 1)) * fx
    return a + (b - a) * fy


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    return tuple(v * f for v in c)


S = 128  # room textures are 128 x 128 and tile seamlessly


def wood():
    """Floor planks along X: four planks per tile, staggered joints, grain."""
    base = (0.62, 0.42, 0.24)

    def px(x, y):
        plank = y // 32
        off = (plank * 53) % S
        joint = (x + off) % S < 2 or y % 32 < 2
        tone = 0.85 + 0.2 * hash01(plank, (x + off) // S, 7)
        grain = value_noise(x, y * 6, 16, 11 + plank, S) * 0.25 + 0.06 * math.sin((x + off) * 0.35 +
                                                                                    value_noise(x, y, 32, 3, S) * 6)
        c = shade(base, tone + grain - 0.1)
        return shade(c, 0.55) if joint else c
    return png(S, S, px)


def tiles(c1=(0.93, 0.93, 0.9), c2=(0.75, 0.82, 0.86)):
    """Kitchen floor: a checker of two tile colours with grout."""
    def px(x, y):
        tx, ty = x // 32, y // 32
        grout = x % 32 < 2 or y % 32 < 2
        c = c1 if (tx + ty) % 2 == 0 else c2
        c = shade(c, 0.95 + 0.08 * value_noise(x, y, 16, 5, S))
        return (0.55, 0.55, 0.52) if grout else c
    return png(S, S, px)


def carpet(color):
    def px(x, y):
        n = value_noise(x, y, 4, 21, S) * 0.5 + value_noise(x, y, 16, 22, S) * 0.5
        fleck = hash01(x, y, 23)
        return shade(color, 0.8 + 0.3 * n + (0.08 if fleck > 0.92 else 0))
    return png(S, S, px)


def wallpaper(base, stripe, kind):
    """`kind`: "stripes" (vertical), "dots" (small diamonds on a grid) or "plain" (a light weave)."""
    def px(x, y):
        n = 0.97 + 0.05 * value_noise(x, y, 8, 31, S)
        if kind == "stripes":
            c = stripe if (x % 32) < 10 else base
            if (x % 32) in (10, 11, 31):
                c = mix(c, stripe, 0.5)
        elif kind == "dots":
            cx, cy = (x % 32) - 16, (y % 32) - 16
            if (y // 32) % 2:
                cx = ((x + 16) % 32) - 16
            c = stripe if abs(cx) + abs(cy) < 5 else base
        else:
            c = base if (x + y) % 4 else shade(base, 0.96)
        return shade(c, n)
    return png(S, S, px)


def grass():
    def px(x, y):
        n = value_noise(x, y, 16, 41, S) * 0.6 + value_noise(x, y, 4, 42, S) * 0.4
        blade = hash01(x, y, 43)
        c = mix((0.24, 0.48, 0.18), (0.42, 0.66, 0.26), n)
        if blade > 0.9:
            c = shade(c, 1.2)
        elif blade < 0.08:
            c = shade(c, 0.75)
        return c
    return png(S, S, px)


def paving():
    """Front yard and porch: rectangular slabs in running bond."""
    def px(x, y):
        row = y // 32
        off = 32 if row % 2 else 0
        joint = y % 32 < 2 or (x + off) % 64 < 2
        slab = ((x + off) // 64, row)
        tone = 0.85 + 0.15 * hash01(slab[0] % 2, slab[1] % 4, 51)
        c = shade((0.72, 0.68, 0.62), tone * (0.92 + 0.12 * value_noise(x, y, 8, 52, S)))
        return (0.42, 0.4, 0.37) if joint else c
    return png(S, S, px)


def asphalt():
    def px(x, y):
        n = hash01(x, y, 61) * 0.5 + value_noise(x, y, 8, 62, S) * 0.5
        return shade((0.3, 0.3, 0.32), 0.8 + 0.35 * n)
    return png(S, S, px)


def plaster(color):
    def px(x, y):
        return shade(color, 0.95 + 0.07 * value_noise(x, y, 8, 71, S) + 0.03 * hash01(x, y, 72))
    return png(S, S, px)


def boards(color):
    """Fence and gate boards: vertical planks with gaps."""
    def px(x, y):
        gap = x % 32 < 3
        tone = 0.85 + 0.2 * hash01(x // 32, 0, 81)
        grain = value_noise(x * 6, y, 16, 82, S) * 0.2
        return shade(color, 0.4) if gap else shade(color, tone + grain - 0.08)
    return png(S, S, px)


def concrete():
    def px(x, y):
        n = value_noise(x, y, 16, 91, S) * 0.6 + hash01(x, y, 92) * 0.4
        return shade((0.6, 0.6, 0.62), 0.85 + 0.25 * n)
    return png(S, S, px)


def hedge():
    def px(x, y):
        n = value_noise(x, y, 8, 95, S) * 0.7 + value_noise(x, y, 32, 96, S) * 0.3
        leaf = hash01(x // 3, y // 3, 97)
        c = mix((0.1, 0.3, 0.12), (0.25, 0.55, 0.2), n)
        return shade(c, 1.15) if leaf > 0.85 else c
    return png(S, S, px)


def sky():
    """The garden's sky: a vertical gradient (top of the image = zenith) with soft clouds."""
    w, h = 256, 128

    def px(x, y):
        t = y / (h - 1)
        c = mix((0.32, 0.55, 0.9), (0.78, 0.88, 0.97), t ** 1.5)
        cloud = value_noise(x, y * 2, 32, 101, w) * 0.7 + value_noise(x, y * 2, 8, 102, w) * 0.3
        k = max(0.0, cloud - 0.55) * 2.2 * (1 - t) * 1.6
        return mix(c, (1, 1, 1), min(1.0, k))
    return png(w, h, px)


ROOM_TEXTURES = {
    "Wood": wood, "Tiles": tiles, "CarpetBlue": lambda: carpet((0.36, 0.5, 0.78)),
    "CarpetRed": lambda: carpet((0.66, 0.3, 0.26)), "Grass": grass, "Paving": paving, "Asphalt": asphalt,
    "WallpaperKids": lambda: wallpaper((0.72, 0.84, 0.96), (0.95, 0.95, 0.98), "dots"),
    "WallpaperLiving": lambda: wallpaper((0.9, 0.82, 0.66), (0.8, 0.66, 0.48), "stripes"),
    "WallpaperHall": lambda: wallpaper((0.93, 0.9, 0.82), (0.9, 0.86, 0.76), "plain"),
    "KitchenWall": lambda: tiles((0.96, 0.96, 0.94), (0.88, 0.94, 0.9)),
    "Plaster": lambda: plaster((0.95, 0.94, 0.9)), "OuterWall": lambda: plaster((0.86, 0.76, 0.62)),
    "Concrete": concrete, "FenceBoards": lambda: boards((0.55, 0.38, 0.22)), "Hedge": hedge, "Sky": sky,
}
