#!/usr/bin/env python3
"""Draws the house's inventory icons: content/Icons/<Item>.png, 64 x 64 RGBA pictures of the screwdriver, the
notepad, the cassette, the pliers and the dog food, which the HUD's slots show (the item assets name them as
"Icons/<Item>"). Standard library only; the same drawing gives the same bytes every time, so regenerate with
python3 scripts/make-icons.py rather than editing the files.

Each picture is drawn at four times its size from a few shapes (rounded boxes, discs, thick lines, polygons)
and averaged down, which smooths the edges."""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT = os.path.join(ROOT, "content", "Icons")
SIZE = 64
SS = 4  # supersampling
N = SIZE * SS


class Canvas:
    """Paints in icon coordinates (0..64, y down) on a supersampled RGBA grid."""

    def __init__(self):
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (N * N)

    def _paint(self, inside, color, box):
        x0, y0, x1, y1 = [int(max(0, min(N, v * SS))) for v in box]
        r, g, b, a = color
        for y in range(y0, y1):
            for x in range(x0, x1):
                u, v = (x + 0.5) / SS, (y + 0.5) / SS
                if inside(u, v):
                    pr, pg, pb, pa = self.px[y * N + x]
                    out = a + pa * (1 - a)
                    if out <= 0:
                        continue
                    self.px[y * N + x] = ((r * a + pr * pa * (1 - a)) / out, (g * a + pg * pa * (1 - a)) / out,
                                          (b * a + pb * pa * (1 - a)) / out, out)

    def box(self, x0, y0, x1, y1, color, radius=0.0):
        def inside(u, v):
            dx = max(x0 + radius - u, 0, u - (x1 - radius))
            dy = max(y0 + radius - v, 0, v - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius if radius else (x0 <= u <= x1 and y0 <= v <= y1)
        self._paint(inside, color, (x0, y0, x1, y1))

    def disc(self, cx, cy, r, color):
        self._paint(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r, color, (cx - r, cy - r, cx + r, cy + r))

    def line(self, ax, ay, bx, by, width, color):
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        half = width / 2

        def inside(u, v):
            t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / length2))
            px, py = ax + t * dx - u, ay + t * dy - v
            return px * px + py * py <= half * half
        self._paint(inside, color, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half))

    def polygon(self, points, color):
        def inside(u, v):
            hit = False
            for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
                if (y1 > v) != (y2 > v) and u < (x2 - x1) * (v - y1) / (y2 - y1) + x1:
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self._paint(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def png(self):
        rows = []
        for y in range(SIZE):
            row = bytearray([0])  # no filter
            for x in range(SIZE):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[(y * SS + sy) * N + x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3] / (SS * SS)
                rgb = [c / acc[3] if acc[3] > 0 else 0.0 for c in acc[:3]]
                row += bytes(int(round(max(0.0, min(1.0, c)) * 255)) for c in rgb + [a])
            rows.append(bytes(row))
        raw = b"".join(rows)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rgb(r, g, b, a=1.0):
    return (r / 255, g / 255, b / 255, a)


OUTLINE = rgb(30, 25, 20)


def screwdriver(c):
    # A yellow handle at the bottom left, the steel shaft to the top right.
    c.line(30, 34, 56, 8, 5.5, OUTLINE)
    c.line(30, 34, 55, 9, 3.5, rgb(190, 195, 205))
    c.line(52, 12, 57, 7, 5.5, rgb(120, 125, 135))
    c.line(10, 54, 30, 34, 15, OUTLINE)
    c.line(10, 54, 30, 34, 12, rgb(245, 200, 40))
    for t in (0.3, 0.5, 0.7):
        x, y = 10 + 20 * t, 54 - 20 * t
        c.line(x - 3, y - 3, x + 3, y + 3, 1.8, rgb(200, 150, 20))


def notepad(c):
    c.box(12, 8, 54, 58, OUTLINE, radius=4)
    c.box(14, 10, 52, 56, rgb(255, 246, 205), radius=3)
    c.box(14, 10, 52, 18, rgb(230, 90, 80), radius=3)
    for y in range(26, 54, 7):
        c.line(19, y, 47, y, 1.6, rgb(120, 150, 210))
    for x in range(19, 50, 7):
        c.disc(x, 10, 2.2, rgb(90, 90, 100))
    c.line(20, 33, 40, 33, 2.6, rgb(60, 60, 70))  # the code written on it


def cassette(c):
    c.box(5, 14, 59, 52, OUTLINE, radius=4)
    c.box(7, 16, 57, 50, rgb(60, 60, 70), radius=3)
    c.box(12, 19, 52, 38, rgb(240, 235, 220), radius=2)
    c.box(12, 19, 52, 24, rgb(230, 120, 60))
    for x in (22, 42):
        c.disc(x, 31, 6, rgb(40, 40, 45))
        c.disc(x, 31, 3, rgb(220, 220, 225))
    c.box(24, 30, 40, 32, rgb(90, 60, 40))  # the tape between the reels
    c.polygon([(17, 50), (21, 42), (43, 42), (47, 50)], rgb(90, 90, 100))


def pliers(c):
    # Two red handles that meet at the pivot, and steel jaws above it.
    c.line(20, 58, 30, 30, 9, OUTLINE)
    c.line(44, 58, 34, 30, 9, OUTLINE)
    c.line(20, 58, 30, 30, 6.5, rgb(220, 50, 45))
    c.line(44, 58, 34, 30, 6.5, rgb(220, 50, 45))
    c.polygon([(27, 32), (37, 32), (36, 8), (31, 6), (28, 8)], OUTLINE)
    c.polygon([(29, 31), (35, 31), (34.5, 9), (31.5, 7.5), (29.5, 9)], rgb(185, 190, 200))
    c.line(32, 10, 32, 26, 1.2, rgb(90, 95, 105))
    c.disc(32, 30, 4.5, OUTLINE)
    c.disc(32, 30, 3, rgb(150, 155, 165))


def dogfood(c):
    # A brown sack with a bone on its front.
    c.polygon([(14, 16), (50, 16), (54, 58), (10, 58)], OUTLINE)
    c.polygon([(16, 18), (48, 18), (52, 56), (12, 56)], rgb(175, 120, 60))
    c.box(14, 10, 50, 19, OUTLINE, radius=2)
    c.box(16, 12, 48, 18, rgb(140, 90, 45), radius=2)
    bone = rgb(250, 245, 235)
    c.line(23, 37, 41, 37, 6, bone)
    for x in (22, 42):
        c.disc(x, 34, 4, bone)
        c.disc(x, 40, 4, bone)


ICONS = {"Screwdriver": screwdriver, "Notepad": notepad, "Cassette": cassette, "Pliers": pliers,
         "DogFood": dogfood}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in sorted(ICONS.items()):
        c = Canvas()
        draw(c)
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(c.png())


if __name__ == "__main__":
    main()
