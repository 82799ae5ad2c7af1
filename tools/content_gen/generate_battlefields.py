#!/usr/bin/env python3
"""Draws the ten battlefields, the lane road and the goal markers.

Each battlefield is a scene of layers, back to front: a sky gradient with a
sun or moon and clouds, a far range in haze, a middle layer of hills, woods,
walls or stands, the near edge of the field with its props, the ground
(where the roads run) with patches, tufts and stones, then light: a warm
glow from the sun's side and a darker foot. The canvas is 2560 x 1400: at
1080 lines a screen it is wide enough for a 21:9 phone, and tall enough that
the game can lift or lower it to put the horizon just above a level's first
lane (battlefield_map.cpp); the game scales it up for anything wider and
crops the sides on narrower screens, so the middle 1440 px (4:3) carry the
landmarks. Roads are drawn by the game over the ground (lane.svg,
tinted per map in battle_roads.cpp); the ground colours here are chosen so
every road stands out from the field around it.

Plain SVG the game rasterises: hex colours, no <use>, <text>, clip paths or
filters. Writes content/art/battlefield/{<map>,lane,goal_player,goal_enemy}.svg
Run from anywhere: python3 tools/content_gen/generate_battlefields.py
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "art", "battlefield")

W, H = 2560, 1400
# Where the field meets the backdrop: 864 px (8 world units) above the
# bottom. The game puts this line just above the level's first lane, so a
# one-lane level shows the whole sky and a five-lane level mostly field;
# 8 units of field cover the view below any lane stack, and the 4.96 units
# of sky above cover it over a single lane.
HORIZON = H - 864


def fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ca, cb))


class Scene:
    def __init__(self, name, seed):
        self.name = name
        self.rng = random.Random(seed)
        self.defs = []
        self.items = []
        self._ids = 0

    def add(self, s):
        self.items.append(s)

    def comment(self, s):
        self.items.append("<!-- %s -->" % s)

    def linear(self, stops, x2="0%", y2="100%"):
        """A top-to-bottom (or given) gradient; stops are (offset %, colour, opacity)."""
        self._ids += 1
        gid = "g%d" % self._ids
        s = "".join('<stop offset="%d%%" stop-color="%s" stop-opacity="%s"/>' % (o, c, fmt(a))
                    for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" x1="0%%" y1="0%%" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, x2, y2, s))
        return "url(#%s)" % gid

    def radial(self, colour, inner=0.8):
        # No cx/cy/r: the rasteriser's defaults give a glow centred on the shape.
        self._ids += 1
        gid = "g%d" % self._ids
        self.defs.append('<radialGradient id="%s"><stop offset="0%%" stop-color="%s" stop-opacity="%s"/>'
                         '<stop offset="100%%" stop-color="%s" stop-opacity="0"/></radialGradient>'
                         % (gid, colour, fmt(inner), colour))
        return "url(#%s)" % gid

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '  <defs>\n    %s\n  </defs>\n  %s\n</svg>\n'
                % (W, H, W, H, "\n    ".join(self.defs), "\n  ".join(self.items)))


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" fill="%s"%s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (fmt(cx), fmt(cy), fmt(r), fill, extra)


def poly(points, fill, extra=""):
    return '<polygon points="%s" fill="%s"%s/>' % (" ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points), fill, extra)


def path(d, fill, extra=""):
    return '<path d="%s" fill="%s"%s/>' % (d, fill, extra)


def line(x1, y1, x2, y2, colour, width, extra=""):
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
            % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), colour, fmt(width), extra))


# --- sky ---------------------------------------------------------------------

def sky(s, top, bottom, to=HORIZON + 60):
    s.add(rect(0, 0, W, to, s.linear([(0, top, 1), (100, bottom, 1)])))


def sun(s, x, y, r, colour, glow):
    s.add(ellipse(x, y, r * 7, r * 5, s.radial(glow, 0.55)))
    s.add(circle(x, y, r * 1.35, colour, ' fill-opacity="0.35"'))
    s.add(circle(x, y, r, colour))


def clouds(s, count, colour, y0, y1, opacity=0.85):
    for _ in range(count):
        x = s.rng.uniform(0, W)
        y = s.rng.uniform(y0, y1)
        w = s.rng.uniform(120, 260)
        shade = mix(colour, "#8090A8", 0.25)
        s.add(ellipse(x, y + 10, w * 0.55, 16, shade, ' fill-opacity="%s"' % fmt(opacity * 0.6)))
        for k in range(5):
            cx = x + (k - 2) * w * 0.2 + s.rng.uniform(-10, 10)
            r = s.rng.uniform(22, 40) * (1.25 if k == 2 else 1.0)
            s.add(circle(cx, y - r * 0.35, r, colour, ' fill-opacity="%s"' % fmt(opacity)))


def stars(s, count, y1):
    for _ in range(count):
        s.add(circle(s.rng.uniform(0, W), s.rng.uniform(4, y1), s.rng.uniform(1.2, 2.6), "#FFF6D8",
                     ' fill-opacity="%s"' % fmt(s.rng.uniform(0.4, 0.9))))


# --- far and middle layers ---------------------------------------------------

def ridge(s, base, height, colour, step=(90, 180), jag=0.35, snow=None, rock=None):
    """A mountain range across the whole width: peaks of random height."""
    pts = [(-40, base)]
    x = -40.0
    peaks = []
    while x < W + 40:
        x += s.rng.uniform(*step)
        peak = base - height * s.rng.uniform(0.45, 1.0)
        pts.append((x, peak))
        peaks.append((x, peak))
        x += s.rng.uniform(*step) * 0.7
        pts.append((x, base - height * s.rng.uniform(0.1, jag)))
    pts.append((W + 40, base))
    s.add(poly(pts, colour))
    for i in range(1, len(pts) - 1):
        px, py = pts[i]
        if (px, py) not in peaks:
            continue
        lx, ly = pts[i - 1]
        rx, ry = pts[i + 1]
        # Shadowed right face.
        s.add(poly([(px, py), (rx, ry), (px + (rx - px) * 0.3, base)], mix(colour, "#101828", 0.22),
                   ' fill-opacity="0.7"'))
        if snow and base - py > height * 0.6:
            t = 0.32
            s.add(poly([(px, py), (px + (rx - px) * t, py + (ry - py) * t),
                        (px + (rx - px) * t * 0.5, py + (ry - py) * t * 0.8),
                        (px, py + (base - py) * 0.22),
                        (px - (px - lx) * t * 0.5, py + (ly - py) * t * 0.9),
                        (px - (px - lx) * t, py + (ly - py) * t)], snow))
        if rock:
            s.add(line(px, py + 20, px - 10, py + 60, rock, 3, ' stroke-opacity="0.5"'))


def hills(s, base, height, colour, waves=6, phase=0.0):
    d = "M -20 %s " % fmt(base + 40)
    n = 64
    for i in range(n + 1):
        x = -20 + (W + 40) * i / n
        y = base - height * (0.55 + 0.45 * math.sin(phase + i / n * waves * math.pi)) \
            - height * 0.15 * math.sin(phase * 2 + i / n * waves * 2.7 * math.pi)
        d += "L %s %s " % (fmt(x), fmt(y))
    d += "L %s %s Z" % (fmt(W + 20), fmt(base + 40))
    s.add(path(d, colour))


def pine(s, x, y, h, colour, snow=None, trunk="#4A3222"):
    w = h * 0.42
    s.add(rect(x - h * 0.04, y - h * 0.18, h * 0.08, h * 0.2, trunk))
    dark = mix(colour, "#000000", 0.25)
    for k in range(3):
        top = y - h + k * h * 0.22
        bot = y - h * 0.12 - (2 - k) * h * 0.18
        ww = w * (0.55 + k * 0.25)
        s.add(poly([(x, top), (x + ww, bot), (x - ww, bot)], colour))
        s.add(poly([(x, top), (x + ww, bot), (x + ww * 0.15, bot)], dark, ' fill-opacity="0.6"'))
        if snow:
            s.add(poly([(x, top), (x + ww * 0.45, top + (bot - top) * 0.45), (x, top + (bot - top) * 0.3),
                        (x - ww * 0.45, top + (bot - top) * 0.45)], snow))


def oak(s, x, y, h, colour, trunk="#5B4030"):
    s.add(rect(x - h * 0.06, y - h * 0.5, h * 0.12, h * 0.5, trunk))
    light = mix(colour, "#F4F0A0", 0.25)
    dark = mix(colour, "#0A1A10", 0.3)
    s.add(circle(x, y - h * 0.62, h * 0.34, dark))
    s.add(circle(x - h * 0.22, y - h * 0.55, h * 0.24, colour))
    s.add(circle(x + h * 0.2, y - h * 0.58, h * 0.26, colour))
    s.add(circle(x, y - h * 0.8, h * 0.26, colour))
    s.add(circle(x - h * 0.08, y - h * 0.86, h * 0.14, light, ' fill-opacity="0.7"'))


def dead_tree(s, x, y, h, colour):
    s.add(poly([(x - h * 0.05, y), (x + h * 0.05, y), (x + h * 0.02, y - h), (x - h * 0.02, y - h)], colour))
    for k, (a, l) in enumerate([(-40, 0.35), (35, 0.3), (-25, 0.25), (50, 0.2)]):
        by = y - h * (0.45 + k * 0.13)
        ex = x + math.sin(math.radians(a)) * h * l
        ey = by - math.cos(math.radians(a)) * h * l
        s.add(line(x, by, ex, ey, colour, max(2, h * 0.03)))


def rock(s, x, y, r, colour):
    s.add(ellipse(x, y + r * 0.1, r * 1.2, r * 0.35, "#000000", ' fill-opacity="0.18"'))
    s.add(poly([(x - r, y), (x - r * 0.7, y - r * 0.7), (x + r * 0.1, y - r * 0.9), (x + r, y - r * 0.4), (x + r * 0.9, y)], colour))
    s.add(poly([(x - r * 0.7, y - r * 0.7), (x + r * 0.1, y - r * 0.9), (x - r * 0.1, y - r * 0.5)], mix(colour, "#FFFFFF", 0.3)))


def house(s, x, y, w, h, wall, roof, window="#FFD77A"):
    s.add(rect(x, y - h, w, h, wall))
    s.add(rect(x + w * 0.7, y - h, w * 0.3, h, mix(wall, "#000000", 0.18)))
    s.add(poly([(x - w * 0.1, y - h), (x + w * 0.5, y - h - w * 0.55), (x + w * 1.1, y - h)], roof))
    s.add(poly([(x + w * 0.5, y - h - w * 0.55), (x + w * 1.1, y - h), (x + w * 0.8, y - h)], mix(roof, "#000000", 0.25)))
    for k in range(2):
        s.add(rect(x + w * (0.16 + k * 0.38), y - h * 0.72, w * 0.16, h * 0.24, window))
        s.add(rect(x + w * (0.16 + k * 0.38), y - h * 0.72, w * 0.16, h * 0.04, "#3A2A20"))
    s.add(rect(x + w * 0.42, y - h * 0.38, w * 0.16, h * 0.38, "#4A3022"))
    s.add(rect(x - 2, y - h, w + 4, 4, "#3A2A20", ' fill-opacity="0.6"'))


def tower(s, x, y, w, h, stone, roof=None, banner=None):
    s.add(rect(x, y - h, w, h, stone))
    s.add(rect(x + w * 0.65, y - h, w * 0.35, h, mix(stone, "#000000", 0.2)))
    for k in range(3):
        s.add(rect(x - 4 + k * (w + 8) / 3, y - h - 16, (w + 8) / 3 * 0.6, 18, stone))
    for k in range(int(h / 40)):
        s.add(rect(x, y - h + 30 + k * 40, w, 2, mix(stone, "#000000", 0.15)))
    s.add(rect(x + w * 0.4, y - h * 0.75, w * 0.2, h * 0.12, "#1E1A22"))
    if roof:
        s.add(poly([(x - 8, y - h - 16), (x + w / 2, y - h - 16 - w * 1.1), (x + w + 8, y - h - 16)], roof))
    if banner:
        s.add(rect(x + w * 0.25, y - h * 0.6, w * 0.5, h * 0.28, banner))
        s.add(poly([(x + w * 0.25, y - h * 0.32), (x + w * 0.5, y - h * 0.26), (x + w * 0.75, y - h * 0.32)], banner))


def wall(s, x0, x1, y, h, stone):
    s.add(rect(x0, y - h, x1 - x0, h, stone))
    x = x0
    while x < x1:
        s.add(rect(x, y - h - 14, 22, 16, stone))
        x += 38
    for k in range(int(h / 24)):
        s.add(rect(x0, y - h + 12 + k * 24, x1 - x0, 2, mix(stone, "#000000", 0.15)))
    s.add(rect(x0, y - 10, x1 - x0, 10, mix(stone, "#000000", 0.25)))


def tent(s, x, y, w, h, cloth, pole="#3A2414"):
    s.add(poly([(x - w / 2, y), (x, y - h), (x + w / 2, y)], cloth))
    s.add(poly([(x, y - h), (x + w / 2, y), (x + w * 0.1, y)], mix(cloth, "#000000", 0.3)))
    s.add(poly([(x - w * 0.1, y), (x, y - h * 0.45), (x + w * 0.1, y)], "#1C120C"))
    s.add(line(x, y - h, x, y - h - 22, pole, 4))
    s.add(poly([(x, y - h - 22), (x + 24, y - h - 16), (x, y - h - 10)], "#8E1F1A"))


def palisade(s, x0, x1, y, h, wood):
    x = x0
    while x < x1:
        hh = h * s.rng.uniform(0.85, 1.0)
        s.add(poly([(x, y), (x, y - hh), (x + 9, y - hh - 14), (x + 18, y - hh), (x + 18, y)], wood))
        s.add(rect(x + 12, y - hh, 6, hh, mix(wood, "#000000", 0.25)))
        x += 20
    s.add(rect(x0, y - h * 0.7, x1 - x0, 8, mix(wood, "#000000", 0.35)))


def banner_pole(s, x, y, h, colour):
    s.add(line(x, y, x, y - h, "#3A2A1A", 5))
    s.add(poly([(x, y - h + 4), (x + 40, y - h + 8), (x + 34, y - h + 34), (x + 40, y - h + 60), (x, y - h + 56)], colour))


def torch(s, x, y, glow="#FFB040"):
    s.add(ellipse(x, y - 40, 70, 60, s.radial(glow, 0.6)))
    s.add(rect(x - 4, y - 36, 8, 36, "#3A2A1A"))
    s.add(poly([(x - 10, y - 36), (x, y - 70), (x + 10, y - 36)], "#FF8A20"))
    s.add(poly([(x - 5, y - 38), (x, y - 58), (x + 5, y - 38)], "#FFE070"))


# --- ground and light --------------------------------------------------------

def ground(s, top, bottom, patch, tuft=None, stone="#8A8070", flowers=(), edge=None):
    s.add(rect(0, HORIZON, W, H - HORIZON, s.linear([(0, top, 1), (100, bottom, 1)])))
    for _ in range(70):
        y = s.rng.uniform(HORIZON + 20, H)
        s.add(ellipse(s.rng.uniform(0, W), y, s.rng.uniform(60, 200), s.rng.uniform(10, 26), patch,
                      ' fill-opacity="%s"' % fmt(s.rng.uniform(0.25, 0.55))))
    if tuft:
        for _ in range(260):
            x, y = s.rng.uniform(0, W), s.rng.uniform(HORIZON + 10, H)
            k = 0.7 + (y - HORIZON) / (H - HORIZON) * 0.8
            s.add(path("M %s %s l %s %s l %s %s l %s %s l %s %s Z" % (
                fmt(x), fmt(y), fmt(-6 * k), fmt(-14 * k), fmt(8 * k), fmt(10 * k), fmt(3 * k),
                fmt(-16 * k), fmt(4 * k), fmt(16 * k)), tuft))
    for _ in range(90):
        x, y = s.rng.uniform(0, W), s.rng.uniform(HORIZON + 10, H)
        r = s.rng.uniform(3, 8)
        s.add(ellipse(x, y, r * 1.3, r * 0.8, stone))
        s.add(ellipse(x - r * 0.3, y - r * 0.3, r * 0.6, r * 0.35, mix(stone, "#FFFFFF", 0.35)))
    for colour in flowers:
        for _ in range(50):
            s.add(circle(s.rng.uniform(0, W), s.rng.uniform(HORIZON + 10, H), s.rng.uniform(2.5, 4.5), colour))
    if edge:
        # A darker seam where the field meets the backdrop.
        s.add(rect(0, HORIZON - 4, W, 22, s.linear([(0, edge, 0.7), (100, edge, 0)])))


def bushes(s, colour, count, y=H - 6):
    """Low bushes along the foot of the field, in front of the ground."""
    dark = mix(colour, "#000000", 0.3)
    light_colour = mix(colour, "#F0F0A0", 0.25)
    for _ in range(count):
        x = s.rng.uniform(0, W)
        r = s.rng.uniform(26, 46)
        s.add(ellipse(x, y + 4, r * 1.8, r * 0.4, "#000000", ' fill-opacity="0.2"'))
        s.add(circle(x - r * 0.8, y - r * 0.3, r * 0.75, dark))
        s.add(circle(x + r * 0.8, y - r * 0.35, r * 0.7, dark))
        s.add(circle(x, y - r * 0.6, r, colour))
        s.add(circle(x - r * 0.25, y - r * 0.95, r * 0.4, light_colour, ' fill-opacity="0.7"'))


def light(s, x, warm="#FFE9B0", strength=0.35):
    s.add(ellipse(x, HORIZON, 1500, 700, s.radial(warm, strength)))
    s.add(rect(0, H - 260, W, 260, s.linear([(0, "#000000", 0), (100, "#000000", 0.28)])))
    s.add(rect(0, 0, 260, H, s.linear([(0, "#000000", 0.22), (100, "#000000", 0)], x2="100%", y2="0%")))
    s.add(rect(W - 260, 0, 260, H, s.linear([(0, "#000000", 0), (100, "#000000", 0.22)], x2="100%", y2="0%")))


def scatter(s, fn, count, y0, y1, *args, margin=0):
    xs = sorted(s.rng.uniform(margin, W - margin) for _ in range(count))
    for x in xs:
        fn(s, x, s.rng.uniform(y0, y1), *args)


# --- the maps ----------------------------------------------------------------

def human_mountains(s):
    s.comment("green highlands under a bright sky, snow-capped peaks far off")
    sky(s, "#3D8FDB", "#CFE8F6")
    sun(s, 1900, 350, 46, "#FFF4C8", "#FFF0B0")
    clouds(s, 9, "#FFFFFF", 250, 400)
    ridge(s, HORIZON - 10, 247, "#8AA3BE", snow="#F4F8FC")
    ridge(s, HORIZON, 143, "#5E8A6A", step=(120, 220), jag=0.5)
    hills(s, HORIZON + 6, 40, "#4F8A3A", waves=9, phase=1.0)
    for x in range(40, W, 110):
        pine(s, x + s.rng.uniform(-30, 30), HORIZON + 10, s.rng.uniform(80, 130), "#2D6A3A")
    ground(s, "#6FAE46", "#4C8A2E", "#86C058", tuft="#3D7A26", stone="#9A9484",
           flowers=("#F4E04A", "#FFFFFF", "#E86A8A"), edge="#2E5A20")
    scatter(s, rock, 8, HORIZON + 30, H - 40, 22, "#8C8878")
    bushes(s, "#3E7E2E", 10)
    light(s, 1900)


def orc_mountains(s):
    s.comment("scorched red peaks under a smoky dusk, bones and dead trees")
    sky(s, "#5A1E1E", "#E8884A")
    sun(s, 700, 380, 56, "#FFD08A", "#FF9A4A")
    clouds(s, 7, "#6A3A3A", 240, 390, opacity=0.7)
    ridge(s, HORIZON - 10, 260, "#6A2E2A", step=(60, 140), jag=0.2, rock="#2A1010")
    ridge(s, HORIZON, 156, "#4A2220", step=(80, 160), jag=0.4)
    for x in range(60, W, 220):
        dead_tree(s, x + s.rng.uniform(-50, 50), HORIZON + 12, s.rng.uniform(70, 120), "#2A1A14")
    palisade(s, 1050, 1510, HORIZON + 12, 90, "#5A3A22")
    for x in (1030, 1530):
        banner_pole(s, x, HORIZON + 12, 120, "#9E2420")
    ground(s, "#5E3A28", "#3E2418", "#7A4A30", tuft="#4A3A1A", stone="#6E5446", edge="#2A140C")
    for _ in range(14):
        x, y = s.rng.uniform(0, W), s.rng.uniform(HORIZON + 40, H - 20)
        s.add(line(x - 14, y, x + 14, y - 4, "#E8DCC0", 5))
        s.add(circle(x - 15, y, 4, "#E8DCC0"))
        s.add(circle(x + 15, y - 4, 4, "#E8DCC0"))
    scatter(s, rock, 10, HORIZON + 30, H - 40, 24, "#5A3A30")
    scatter(s, rock, 10, H - 30, H, 44, "#4A2A22")
    light(s, 700, warm="#FF9A50", strength=0.4)


def dwarf_mountains(s):
    s.comment("grey granite peaks and a carved mine gate in a cool morning")
    sky(s, "#5C84B0", "#D8E2EA")
    sun(s, 520, 340, 40, "#FFF8E0", "#FFF2C8")
    clouds(s, 8, "#F4F6FA", 250, 390)
    ridge(s, HORIZON - 10, 273, "#8890A0", step=(70, 150), snow="#EEF2F6")
    ridge(s, HORIZON, 169, "#646A74", step=(90, 170), jag=0.45, rock="#3A3E46")
    # The mine gate in the middle of the range.
    s.add(rect(1130, HORIZON - 150, 300, 160, "#54585F"))
    s.add(path("M 1190 %d L 1190 %d Q 1280 %d 1370 %d L 1370 %d Z" % (HORIZON + 10, HORIZON - 70, HORIZON - 150, HORIZON - 70, HORIZON + 10), "#1A1614"))
    s.add(rect(1110, HORIZON - 170, 340, 26, "#B08A3A"))
    for x in (1150, 1410):
        s.add(rect(x - 12, HORIZON - 150, 24, 160, "#6E737C"))
        torch(s, x, HORIZON - 60)
    for x in range(60, W, 160):
        if abs(x - 1280) > 260:
            pine(s, x + s.rng.uniform(-30, 30), HORIZON + 10, s.rng.uniform(50, 80), "#3A5A44")
    ground(s, "#5E7A52", "#3E5636", "#6E8A5A", tuft="#34502C", stone="#8A8A86", edge="#2A3A22")
    scatter(s, rock, 12, HORIZON + 30, H - 40, 26, "#7A7C80")
    bushes(s, "#3E5A34", 7)
    light(s, 520)


def dwarf_mountains_snow(s):
    s.comment("a snowbound pass: white peaks, frosted pines, a pale winter sun")
    sky(s, "#6A8EB8", "#E6EEF6")
    sun(s, 1700, 360, 40, "#FFFFFF", "#EAF2FF")
    clouds(s, 10, "#FFFFFF", 240, 400, opacity=0.9)
    ridge(s, HORIZON - 10, 273, "#B8C8DA", snow="#FFFFFF")
    ridge(s, HORIZON, 156, "#90A6BE", step=(100, 190), jag=0.5, snow="#F6FAFF")
    for x in range(30, W, 90):
        pine(s, x + s.rng.uniform(-25, 25), HORIZON + 12, s.rng.uniform(80, 130), "#2E5A4C", snow="#F4FAFF")
    ground(s, "#EEF4FA", "#C8D8E8", "#FFFFFF", stone="#9AA8B8", edge="#8EA4BC")
    for _ in range(40):
        x, y = s.rng.uniform(0, W), s.rng.uniform(HORIZON + 20, H)
        s.add(ellipse(x, y, s.rng.uniform(40, 120), 8, "#A8BCD2", ' fill-opacity="0.45"'))
    scatter(s, rock, 8, HORIZON + 30, H - 40, 22, "#7C8A9A")
    for _ in range(120):
        s.add(circle(s.rng.uniform(0, W), s.rng.uniform(0, H), s.rng.uniform(1.5, 3.5), "#FFFFFF", ' fill-opacity="0.8"'))
    scatter(s, rock, 10, H - 30, H, 40, "#8A9AAA")
    light(s, 1700, warm="#FFFFFF", strength=0.3)


def human_city(s):
    s.comment("a market town: timbered houses, a church spire, a dark slate square")
    sky(s, "#4A90D8", "#F2E6CC")
    sun(s, 1800, 340, 44, "#FFF2C0", "#FFE6A0")
    clouds(s, 7, "#FFFFFF", 240, 380)
    hills(s, HORIZON - 60, 60, "#8AAE8A", waves=5)
    x = -20
    while x < W:
        w = s.rng.uniform(100, 170)
        h = s.rng.uniform(110, 190)
        wall_colour = s.rng.choice(["#F0E2C4", "#E8D5B0", "#EADCC0", "#D9C8A4"])
        roof = s.rng.choice(["#B03A2E", "#943126", "#A9442C", "#7A3A2A"])
        if abs(x - 1260) < 80:
            tower(s, 1240, HORIZON + 8, 90, 270, "#CFC6B8", roof="#4E5A6A")
            x += 120
            continue
        house(s, x, HORIZON + 8, w, h, wall_colour, roof)
        x += w + s.rng.uniform(14, 30)
    for x in range(80, W, 340):
        banner_pole(s, x, HORIZON + 8, 110, "#2F5DA8")
    ground(s, "#5E6470", "#444A56", "#6E7482", stone="#7E8490", edge="#2A2E36")
    # Cobble joints on the square.
    for k in range(10):
        y = HORIZON + 40 + k * 86
        s.add(rect(0, y, W, 3, "#3A3E48", ' fill-opacity="0.5"'))
    for k in range(30):
        s.add(rect(k * 90 + (k % 2) * 40, HORIZON, 2, H - HORIZON, "#3A3E48", ' fill-opacity="0.3"'))
    for x in (360, 2200):
        s.add(ellipse(x, H - 70, 120, 34, "#7E8490"))
        s.add(ellipse(x, H - 80, 90, 22, "#4E8EC8"))
    light(s, 1800)


def orc_camp(s):
    s.comment("an orc war camp at sunset: hide tents, spiked fences, campfire smoke")
    sky(s, "#3A2A4A", "#F0A05A")
    sun(s, 1280, 410, 70, "#FFC070", "#FF8A40")
    clouds(s, 6, "#5A3A4A", 240, 370, opacity=0.7)
    ridge(s, HORIZON - 20, 195, "#5A3040", step=(110, 200), jag=0.4)
    hills(s, HORIZON, 60, "#4A2E24", waves=4)
    palisade(s, 0, W, HORIZON + 8, 60, "#6A4A2A")
    for x in range(120, W, 300):
        tent(s, x + s.rng.uniform(-40, 40), HORIZON + 6, s.rng.uniform(160, 210), s.rng.uniform(120, 160),
             s.rng.choice(["#8A5A34", "#7A4A2A", "#9A6A3E"]))
    for x in (640, 1920):
        s.add(ellipse(x, HORIZON - 120, 60, 200, "#6A6A6A", ' fill-opacity="0.25"'))
    ground(s, "#4A3422", "#2E1E12", "#5A4028", tuft="#3A2A14", stone="#5E4A3A", edge="#1E120A")
    for x in (420, 2140):
        s.add(ellipse(x, H - 60, 90, 30, s.radial("#FF9A30", 0.6)))
        s.add(poly([(x - 24, H - 56), (x, H - 100), (x + 24, H - 56)], "#FF8A20"))
    scatter(s, rock, 8, HORIZON + 30, H - 40, 20, "#4E3A2E")
    scatter(s, rock, 8, H - 30, H, 40, "#3E2A1E")
    light(s, 1280, warm="#FFA050", strength=0.4)


def arena(s):
    s.comment("the arena: crowded stands, pennants, a raked sand floor")
    sky(s, "#3E7EC8", "#E8DCC0")
    sun(s, 1280, 320, 40, "#FFF6D0", "#FFEAB0")
    # The stands: tiers of coloured crowd dots behind a stone wall.
    s.add(rect(0, HORIZON - 330, W, 320, "#A88A66"))
    for row in range(10):
        y = HORIZON - 300 + row * 28
        s.add(rect(0, y + 14, W, 6, "#7A6048"))
        for k in range(int(W / 16)):
            x = k * 16 + (row % 2) * 8 + s.rng.uniform(-2, 2)
            c = s.rng.choice(["#C8382E", "#2F5DA8", "#E8C84A", "#F0E0C8", "#4A8A3A", "#8A4A9A"])
            s.add(circle(x, y + 6, 6, c))
            s.add(circle(x, y - 2, 4, "#E8B890"))
    for x in range(0, W, 240):
        s.add(rect(x, HORIZON - 340, 26, 330, "#C8B090"))
        s.add(poly([(x + 13, HORIZON - 380), (x + 13, HORIZON - 340), (x + 60, HORIZON - 360)], s.rng.choice(["#C8382E", "#2F5DA8", "#E8C84A"])))
    s.add(rect(0, HORIZON - 30, W, 40, "#8A6E52"))
    s.add(rect(0, HORIZON - 34, W, 8, "#D8C0A0"))
    ground(s, "#A87A48", "#8A6034", "#C08E58", stone="#9A7A58", edge="#5A3A20")
    for k in range(12):
        y = HORIZON + 30 + k * 72
        s.add(path("M 0 %d Q 640 %d 1280 %d T 2560 %d" % (y, y + 12, y, y), "none", ' stroke="#966A3C" stroke-width="4"'))
    light(s, 1280, strength=0.3)


def human_castle(s):
    s.comment("a royal castle: curtain wall, blue-roofed towers, courtyard lawn")
    sky(s, "#3A86D6", "#DCEEF8")
    sun(s, 600, 340, 44, "#FFF4C8", "#FFF0B0")
    clouds(s, 8, "#FFFFFF", 240, 400)
    hills(s, HORIZON - 40, 50, "#7EA872", waves=4)
    wall(s, 0, W, HORIZON + 10, 150, "#B8B2A8")
    for x in range(120, W, 420):
        tower(s, x, HORIZON + 10, 100, 250, "#C4BEB2", roof="#2F5DA8", banner="#2F5DA8")
    s.add(path("M 1220 %d L 1220 %d Q 1280 %d 1340 %d L 1340 %d Z" % (HORIZON + 10, HORIZON - 70, HORIZON - 140, HORIZON - 70, HORIZON + 10), "#3A2A1A"))
    ground(s, "#5E9E3E", "#3E7A28", "#76B250", tuft="#2E6A1E", stone="#9A9484",
           flowers=("#FFFFFF", "#F4E04A"), edge="#2A4A1A")
    scatter(s, oak, 5, H - 60, H - 10, 90, "#3A7A34", margin=80)
    bushes(s, "#3A7A2E", 8)
    light(s, 600)


def human_forest(s):
    s.comment("a deep wood: layered pines and oaks, shafts of light, a mossy floor")
    sky(s, "#5A9AB0", "#E0F0E0")
    sun(s, 1500, 330, 38, "#FFFBE0", "#FFF6C0")
    for x in range(-20, W, 70):
        pine(s, x + s.rng.uniform(-20, 20), HORIZON - 30, s.rng.uniform(200, 280), "#3E6E5A")
    for x in range(10, W, 90):
        pine(s, x + s.rng.uniform(-30, 30), HORIZON - 6, s.rng.uniform(160, 220), "#2A5A36")
    # The shade of the undergrowth behind the front trunks.
    s.add(rect(0, HORIZON - 90, W, 100, s.linear([(0, "#2A5A36", 1), (100, "#16301A", 1)])))
    bushes(s, "#24502C", 40, y=HORIZON + 4)
    for x in range(60, W, 180):
        oak(s, x + s.rng.uniform(-40, 40), HORIZON + 16, s.rng.uniform(140, 190), "#2E7D32")
    for x in (700, 1500, 2100):
        s.add(poly([(x - 40, 0), (x + 40, 0), (x + 260, H), (x + 120, H)], "#FFF6C0", ' fill-opacity="0.1"'))
    ground(s, "#3E6A2A", "#24441A", "#4E7A34", tuft="#1E3A12", stone="#6A6A5A",
           flowers=("#C0392B", "#E8E0A0"), edge="#142A0C")
    for _ in range(30):
        x, y = s.rng.uniform(0, W), s.rng.uniform(HORIZON + 30, H)
        s.add(path("M %s %s q 8 -14 16 0 Z" % (fmt(x), fmt(y)), "#B04A1A"))
        s.add(rect(x + 6, y, 4, 8, "#F0E8D0"))
    bushes(s, "#2A5A22", 14)
    light(s, 1500, strength=0.3)


def dwarf_castle(s):
    s.comment("a dwarf hold under the mountain: carved pillars, braziers, lava glow")
    s.add(rect(0, 0, W, HORIZON + 60, s.linear([(0, "#1A1620", 1), (100, "#3A2E2E", 1)])))
    for x in range(0, W, 320):
        s.add(path("M %d 0 L %d 0 L %d %d Q %d %d %d %d Z" % (x, x + 320, x + 320, 80, x + 160, 200, x, 80), "#2A2430"))
    # Carved hall: pillars with gold bands and arches between them.
    for k, x in enumerate(range(40, W, 260)):
        s.add(rect(x, 20, 70, HORIZON, "#4A4450"))
        s.add(rect(x + 46, 20, 24, HORIZON, "#3A3440"))
        for y in (60, HORIZON - 40):
            s.add(rect(x - 8, y, 86, 14, "#C8962E"))
        s.add(rect(x + 110, HORIZON - 120, 110, 130, "#241E26"))
        s.add(path("M %d %d Q %d %d %d %d Z" % (x + 110, HORIZON - 120, x + 165, HORIZON - 190, x + 220, HORIZON - 120), "#241E26"))
        s.add(ellipse(x + 165, HORIZON - 40, 50, 80, s.radial("#FF6A1A", 0.5)))
        torch(s, x + 35, HORIZON - 70)
    s.add(rect(0, HORIZON - 14, W, 20, "#5A4A3A"))
    ground(s, "#3A3440", "#24202A", "#4A4450", stone="#5A5460", edge="#120E14")
    for k in range(8):
        y = HORIZON + 50 + k * 110
        s.add(rect(0, y, W, 3, "#1A161E", ' fill-opacity="0.6"'))
    for x in (300, 1280, 2260):
        s.add(ellipse(x, H - 40, 180, 40, s.radial("#FF6A1A", 0.5)))
    scatter(s, rock, 8, H - 30, H, 40, "#2E2A34")
    light(s, 1280, warm="#FF9A40", strength=0.25)


MAPS = [human_mountains, orc_mountains, dwarf_mountains, dwarf_mountains_snow, human_city,
        orc_camp, arena, human_castle, human_forest, dwarf_castle]


# --- the road and the goals --------------------------------------------------

def lane_svg():
    """One lane's road, 512 x 96 for 1.5 world units: opaque, light so the
    battlefield tints it, with dark kerbs and ruts that keep its edges clear."""
    rng = random.Random(7)
    items = [rect(0, 24, 512, 52, "#FFFFFF")]
    for k in range(40):
        x = rng.uniform(0, 512)
        y = rng.uniform(30, 70)
        items.append(ellipse(x, y, rng.uniform(6, 16), rng.uniform(2, 4), "#D8D8D8"))
    for k in range(60):
        x = rng.uniform(0, 512)
        y = rng.uniform(28, 72)
        items.append(circle(x, y, rng.uniform(1.5, 3), "#B4B4B4"))
    items.append(path("M 0 44 Q 128 40 256 45 T 512 44 M 0 58 Q 128 62 256 57 T 512 58", "none",
                      ' stroke="#CDCDCD" stroke-width="4" stroke-opacity="0.7"'))
    for edge in (20, 76):
        items.append(rect(0, edge, 512, 5, "#585858"))
        for k in range(0, 512, 32):
            items.append(rect(k + 1, edge, 29, 5, "#707070"))
    items.append(rect(0, 81, 512, 3, "#000000", ' fill-opacity="0.3"'))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="96" viewBox="0 0 512 96">\n  %s\n</svg>\n'
            % "\n  ".join(items))


def goal_svg(colour, flag_right):
    """A side's goal on one lane, 64 x 160: the bottom 96 px are the lane (a
    chalk line across the road), a banner on a pole stands above it."""
    dark = mix(colour, "#000000", 0.35)
    items = []
    # The chalk line, across the road (road from y 84 to 140 of 160).
    for y in range(84, 140, 12):
        items.append(rect(26, y, 12, 8, "#FFFFFF", ' fill-opacity="0.85"'))
    items.append(rect(24, 84, 16, 56, colour, ' fill-opacity="0.35"'))
    # The banner pole at the road's upper edge.
    items.append(ellipse(32, 84, 12, 4, "#000000", ' fill-opacity="0.3"'))
    items.append(rect(29, 6, 6, 80, "#4A3222"))
    items.append(circle(32, 6, 5, "#E8C84A"))
    sx = 1 if flag_right else -1
    tip = 32 + sx * 30
    items.append(poly([(32, 12), (tip, 14), (tip - sx * 8, 28), (tip, 42), (32, 44)], colour))
    items.append(poly([(32, 12), (tip, 14), (tip - sx * 4, 20), (32, 18)], mix(colour, "#FFFFFF", 0.3)))
    items.append(line(32, 44, tip, 42, dark, 2))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="160" viewBox="0 0 64 160">\n  %s\n</svg>\n'
            % "\n  ".join(items))


def write(name, text):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    for seed, draw in enumerate(MAPS):
        s = Scene(draw.__name__, 100 + seed)
        draw(s)
        write(draw.__name__ + ".svg", s.text())
    write("lane.svg", lane_svg())
    # The player's side is the left, its banner flies inwards; the enemy's mirrors it.
    write("goal_player.svg", goal_svg("#2F6FD8", True))
    write("goal_enemy.svg", goal_svg("#C8382E", False))


if __name__ == "__main__":
    main()
