#!/usr/bin/env python3
"""Draws the main menu's art: the three campaign maps, their markers, the start
menu's cards and vista, and the menu's interface icons.

Every picture is built from a parametric description (terrain features, level
positions, palettes) and written as plain SVG the game rasterises when the menu
opens: hex colours, paths, rects, circles, ellipses, polygons, lines, strokes,
fill-opacity and linear/radial gradients; no <text>, <use>, clip paths, masks,
filters or CSS. Random scatter is seeded, so every run writes the same files.
Writes, under content/:
  art/menus/maps/{humans,orcs,dwarves}.svg   (4800 x 2880 campaign maps)
  menus/maps.json                            (each map's twelve level positions)
  art/menus/city_{humans,orcs,dwarves}.svg, city_sign.svg, attack_icon.svg,
  art/menus/star_plate.svg                   (level markers)
  art/menus/{background,title_banner,faction_card,card_plank,shield_weapons,
  art/menus/chainlock,arena_card,creative_card,counter}.svg   (start menu)
  art/ui/icons/{settings,gift,army,creative,globe,analytics,tutorial,chest,
  art/ui/icons/back,check,store,map}.svg     (64 x 64 interface icons)
Run from anywhere: python3 tools/content_gen/generate_menus.py
"""

import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "art")
MENUS = os.path.join(ART, "menus")
ICONS = os.path.join(ART, "ui", "icons")

# ---------------------------------------------------------------------------
# SVG writing
# ---------------------------------------------------------------------------

_PREC = [1]


def n(v):
    """A number as short as the current precision allows."""
    r = round(v, _PREC[0])
    if r == int(r):
        return str(int(r))
    return ("%.*f" % (_PREC[0], r)).rstrip("0").rstrip(".")


def fixed(v, digits):
    """A number to a fixed number of decimals at most, whatever the path precision."""
    s = ("%.*f" % (digits, v)).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pc(v):
    return fixed(v * 100, 1) + "%"


def pts_str(points):
    return " ".join(n(x) + " " + n(y) for x, y in points)


def attr_str(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        key = k.rstrip("_").replace("_", "-")
        if isinstance(v, (float, int)):
            v = fixed(v, 2 if "opacity" in key else 1)
        out.append('%s="%s"' % (key, v))
    return " ".join(out)


class Svg:
    def __init__(self, w, h, prec=1):
        self.w, self.h, self.prec = w, h, prec
        self.defs = []
        self.els = []
        self.ids = set()
        _PREC[0] = prec

    def el(self, tag, **a):
        self.els.append("<%s %s/>" % (tag, attr_str(a)))

    def comment(self, text):
        self.els.append("<!-- %s -->" % text)

    def path(self, d, **a):
        if d:
            self.el("path", d=d, **a)

    def circle(self, cx, cy, r, **a):
        self.el("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def rect(self, x, y, w, h, **a):
        self.el("rect", x=x, y=y, width=w, height=h, **a)

    def poly(self, points, **a):
        self.el("polygon", points=pts_str(points), **a)

    def line(self, x1, y1, x2, y2, **a):
        self.el("line", x1=x1, y1=y1, x2=x2, y2=y2, **a)

    def lin(self, gid, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient over each shape's box; stops are (offset, colour). The ends are
        written as percentages: the rasteriser reads bare fractions as user units."""
        if gid in self.ids:
            return "url(#%s)" % gid
        self.ids.add(gid)
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (fixed(o, 3), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, pc(x1), pc(y1), pc(x2), pc(y2), s))
        return "url(#%s)" % gid

    def rad(self, gid, stops):
        """A radial gradient centred in each shape's box (no cx/cy/r: see ui/README.md)."""
        if gid in self.ids:
            return "url(#%s)" % gid
        self.ids.add(gid)
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (fixed(o, 3), c) for o, c in stops)
        self.defs.append('<radialGradient id="%s">%s</radialGradient>' % (gid, s))
        return "url(#%s)" % gid

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        body = [head]
        if self.defs:
            body.append("<defs>" + "".join(self.defs) + "</defs>")
        body.extend(self.els)
        body.append("</svg>")
        return "\n".join(body) + "\n"

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(self.text())


# Path data builders --------------------------------------------------------

def d_poly(points, close=True):
    """Polyline path data with relative steps (short, and exact after rounding)."""
    if not points:
        return ""
    q = 10 ** _PREC[0]
    r = [(round(x * q), round(y * q)) for x, y in points]
    s = "M" + n(r[0][0] / q) + " " + n(r[0][1] / q)
    if len(r) > 1:
        steps = []
        for (ax, ay), (bx, by) in zip(r, r[1:]):
            dx, dy = n((bx - ax) / q), n((by - ay) / q)
            steps.append(dx + ("" if dy.startswith("-") else " ") + dy)
        out = steps[0]
        for st in steps[1:]:
            out += st if st.startswith("-") else " " + st
        s += "l" + out
    return s + ("z" if close else "")


def d_circle(cx, cy, r):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (
        n(cx - r), n(cy), n(r), n(r), n(2 * r), n(r), n(r), n(-2 * r))


def d_ellipse(cx, cy, rx, ry):
    return "M%s %sa%s %s 0 1 0 %s 0a%s %s 0 1 0 %s 0Z" % (
        n(cx - rx), n(cy), n(rx), n(ry), n(2 * rx), n(rx), n(ry), n(-2 * rx))


def d_smooth(points, close=True):
    """A smooth curve through the midpoints of a polygon's edges."""
    k = len(points)
    if k < 3:
        return d_poly(points, close)
    if close:
        mids = [((points[i][0] + points[(i + 1) % k][0]) / 2, (points[i][1] + points[(i + 1) % k][1]) / 2)
                for i in range(k)]
        s = "M%s %s" % (n(mids[-1][0]), n(mids[-1][1]))
        for i in range(k):
            s += "Q%s %s %s %s" % (n(points[i][0]), n(points[i][1]), n(mids[i][0]), n(mids[i][1]))
        return s + "Z"
    s = "M%s %s" % (n(points[0][0]), n(points[0][1]))
    for i in range(1, k - 1):
        mx, my = (points[i][0] + points[i + 1][0]) / 2, (points[i][1] + points[i + 1][1]) / 2
        if i == k - 2:
            mx, my = points[-1]
        s += "Q%s %s %s %s" % (n(points[i][0]), n(points[i][1]), n(mx), n(my))
    return s


def blob(cx, cy, rx, ry, rnd, k=10, jitter=0.18, rot=0.0):
    """Points of a wobbly ellipse."""
    out = []
    ph = rnd.random() * math.tau
    for i in range(k):
        a = ph + math.tau * i / k
        j = 1 + rnd.uniform(-jitter, jitter)
        x, y = math.cos(a) * rx * j, math.sin(a) * ry * j
        out.append((cx + x * math.cos(rot) - y * math.sin(rot), cy + x * math.sin(rot) + y * math.cos(rot)))
    return out


def rot_pts(points, cx, cy, ang):
    c, s = math.cos(ang), math.sin(ang)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def catmull(pts, step=20.0):
    """Samples a Catmull-Rom spline through pts roughly every step units."""
    P = [pts[0]] + list(pts) + [pts[-1]]
    out = []
    for i in range(1, len(P) - 2):
        p0, p1, p2, p3 = P[i - 1], P[i], P[i + 1], P[i + 2]
        seg = math.dist(p1, p2)
        m = max(2, int(seg / step))
        for k in range(m):
            t = k / m
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    out.append(pts[-1])
    return out


def resample(line, step):
    """Points along a polyline every step units."""
    out = [line[0]]
    carry = 0.0
    for a, b in zip(line, line[1:]):
        seg = math.dist(a, b)
        t = step - carry
        while t <= seg:
            out.append((a[0] + (b[0] - a[0]) * t / seg, a[1] + (b[1] - a[1]) * t / seg))
            t += step
        carry = seg - (t - step)
    if math.dist(out[-1], line[-1]) > step * 0.3:
        out.append(line[-1])
    return out


def offset_line(line, dist):
    """A polyline shifted sideways (positive = to the right of travel, y down)."""
    out = []
    for i, p in enumerate(line):
        a = line[max(0, i - 1)]
        b = line[min(len(line) - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        d = dist(i) if callable(dist) else dist
        out.append((p[0] - dy / ln * d, p[1] + dx / ln * d))
    return out


def seg_intersect(p1, p2, p3, p4):
    d = (p2[0] - p1[0]) * (p4[1] - p3[1]) - (p2[1] - p1[1]) * (p4[0] - p3[0])
    if abs(d) < 1e-9:
        return None
    t = ((p3[0] - p1[0]) * (p4[1] - p3[1]) - (p3[1] - p1[1]) * (p4[0] - p3[0])) / d
    u = ((p3[0] - p1[0]) * (p2[1] - p1[1]) - (p3[1] - p1[1]) * (p2[0] - p1[0])) / d
    if 0 <= t <= 1 and 0 <= u <= 1:
        return (p1[0] + t * (p2[0] - p1[0]), p1[1] + t * (p2[1] - p1[1]))
    return None


class Batch:
    """Collects path data by style so many small shapes become one element."""

    def __init__(self):
        self.order = []
        self.parts = {}
        self.count = 0

    def add(self, d, merge=True, **style):
        key = tuple(sorted(style.items()))
        if not merge:
            self.count += 1
            key = key + (("_solo", self.count),)
        if key not in self.parts:
            self.parts[key] = []
            self.order.append(key)
        self.parts[key].append(d)

    def flush(self, svg):
        for key in self.order:
            style = {k: v for k, v in key if k != "_solo"}
            svg.path("".join(self.parts[key]), **style)
        self.order, self.parts = [], {}


class Layers:
    """Painter's layers for one band of depth-sorted objects."""

    def __init__(self, k=8):
        self.l = [Batch() for _ in range(k)]

    def __getitem__(self, i):
        return self.l[i]

    def flush(self, svg):
        for b in self.l:
            b.flush(svg)


def draw_sorted(svg, objects, band=50.0):
    """Draws (y, fn) objects back to front; fn(layers) adds its parts."""
    objects.sort(key=lambda o: o[0])
    i = 0
    while i < len(objects):
        y0 = objects[i][0]
        L = Layers()
        while i < len(objects) and objects[i][0] < y0 + band:
            objects[i][1](L)
            i += 1
        L.flush(svg)


class Clearance:
    """Points with radii (roads, rivers, plazas, placed features) to keep clear of."""

    def __init__(self, cell=120.0):
        self.cell = cell
        self.g = {}
        self.maxr = 0.0

    def add(self, x, y, r):
        key = (int(x // self.cell), int(y // self.cell))
        self.g.setdefault(key, []).append((x, y, r))
        self.maxr = max(self.maxr, r)

    def add_line(self, line, r, step=20.0):
        for p in resample(line, step):
            self.add(p[0], p[1], r)

    def free(self, x, y, need):
        reach = need + self.maxr
        c = int(reach // self.cell) + 1
        cx, cy = int(x // self.cell), int(y // self.cell)
        for i in range(cx - c, cx + c + 1):
            for j in range(cy - c, cy + c + 1):
                for px, py, r in self.g.get((i, j), ()):
                    if (px - x) ** 2 + (py - y) ** 2 < (r + need) ** 2:
                        return False
        return True

    def free_box(self, x0, y0, x1, y1, need, step=40.0):
        nx = max(1, int((x1 - x0) / step))
        ny = max(1, int((y1 - y0) / step))
        for i in range(nx + 1):
            for j in range(ny + 1):
                if not self.free(x0 + (x1 - x0) * i / nx, y0 + (y1 - y0) * j / ny, need):
                    return False
        return True


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


SHADOW = "#1E140A"

# ---------------------------------------------------------------------------
# Campaign maps
# ---------------------------------------------------------------------------

MAP_W, MAP_H = 4800, 2880
# Level i unlocks these levels (1-based), the same for every faction.
UNLOCKS = {1: [2, 3], 2: [4], 3: [4, 5], 4: [6], 5: [6, 7], 6: [8], 7: [8, 9], 8: [10],
           9: [10, 11], 10: [12], 11: [12]}
EDGES = [(a, b) for a in sorted(UNLOCKS) for b in UNLOCKS[a]]
PLAZA_R = 112


def level_positions(centre, width, s_bias=None):
    """Twelve positions along a winding centre line: levels 1 and 12 on it, the
    even ones on its left, the odd ones on its right, so that the unlock graph
    (a strip of triangles) runs along the line without crossings."""
    line = catmull(centre, 10)
    acc = [0.0]
    for a, b in zip(line, line[1:]):
        acc.append(acc[-1] + math.dist(a, b))
    total = acc[-1]
    out = []
    for i in range(1, 13):
        s = total * (i - 1) / 11
        if s_bias:
            s += s_bias.get(i, 0.0)
        k = 0
        while k < len(acc) - 2 and acc[k + 1] < s:
            k += 1
        a, b = line[k], line[k + 1]
        t = (s - acc[k]) / max(1e-6, acc[k + 1] - acc[k])
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy)
        side = 0 if i in (1, 12) else (-1 if i % 2 == 0 else 1)
        w = width[i] if isinstance(width, dict) else width
        out.append((round(x - dy / ln * side * w), round(y + dx / ln * side * w)))
    return out


def road_line(a, b, bend):
    """A gently bent road from a to b."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    ln = math.hypot(dx, dy)
    c = (mx - dy / ln * bend * ln, my + dx / ln * bend * ln)
    pts = []
    m = max(8, int(ln / 18))
    for k in range(m + 1):
        t = k / m
        pts.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * c[0] + t * t * b[0],
                    (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * c[1] + t * t * b[1]))
    return pts


def check_layout(levels, roads, waters):
    for line, width, kind in waters:
        for k, p in enumerate(levels):
            d = min(math.dist(p, q) for q in line)
            assert d > width / 2 + PLAZA_R + 60, ("water passes level %d" % (k + 1))
    for i, p in enumerate(levels):
        assert 250 <= p[0] <= MAP_W - 250 and 200 <= p[1] <= MAP_H - 260, ("level near border", i + 1, p)
        for j, q in enumerate(levels):
            if j > i:
                assert math.dist(p, q) >= 480, ("levels too close", i + 1, j + 1)
    for (a, b), line in zip(EDGES, roads):
        for k, p in enumerate(levels):
            if k + 1 in (a, b):
                continue
            d = min(math.dist(p, q) for q in line)
            assert d > PLAZA_R + 90, ("road %d-%d passes level %d" % (a, b, k + 1))


# Terrain pieces --------------------------------------------------------------
# Each draws into painter's layers: 0 shadow, 1 trunk/base, 2 outline, 3 body,
# 4 light, 5 highlight, 6 detail, 7 top detail.

def shadow(L, x, y, rx, ry, op=0.26):
    L[0].add(d_ellipse(x, y, rx, ry), fill=SHADOW, fill_opacity=op)


def tree_round(L, x, y, s, pal, rnd):
    shadow(L, x + 16 * s, y + 1 * s, 34 * s, 11 * s)
    L[1].add(d_poly([(x - 5 * s, y + 2 * s), (x - 4 * s, y - 26 * s), (x + 4 * s, y - 26 * s),
                     (x + 5 * s, y + 2 * s)]), fill=pal["trunk"], stroke=pal["outline"],
             stroke_width=3, stroke_linejoin="round")
    cy = y - 42 * s
    r = 24 * s * rnd.uniform(0.9, 1.1)
    lobes = [(x - 13 * s, cy + 6 * s, r * 0.78), (x + 13 * s, cy + 5 * s, r * 0.8),
             (x + rnd.uniform(-3, 3) * s, cy - 9 * s, r)]
    L[3].add("".join(d_circle(a, b, c) for a, b, c in lobes), fill=pal["crown_dark"], stroke=pal["outline"],
             stroke_width=3.5)
    L[4].add("".join(d_circle(a - c * 0.2, b - c * 0.22, c * 0.7) for a, b, c in lobes),
             fill=pal["crown"])
    L[5].add(d_circle(x - 8 * s, cy - 16 * s, r * 0.32), fill=pal["crown_light"], fill_opacity=0.85)


def tree_pine(L, x, y, s, pal, rnd, snow=False):
    h = 96 * s * rnd.uniform(0.9, 1.15)
    w = 30 * s
    shadow(L, x + 18 * s, y + 1 * s, 32 * s, 10 * s)
    L[1].add(d_poly([(x - 4 * s, y + 2 * s), (x - 4 * s, y - 14 * s), (x + 4 * s, y - 14 * s),
                     (x + 4 * s, y + 2 * s)]), fill=pal["trunk"], stroke=pal["outline"], stroke_width=3)
    tiers = 3
    bases = [y - 8 * s - (h * 0.26) * k for k in range(tiers)]
    tops = [b - h * 0.5 for b in bases]
    tops[-1] = y - h
    outline, dark, light, snows = [], [], [], []
    for k in range(tiers):
        wk = w * (1 - 0.24 * k)
        b, t = bases[k], tops[k]
        tri = [(x, t), (x + wk, b), (x + wk * 0.4, b + 4 * s), (x - wk * 0.4, b + 4 * s), (x - wk, b)]
        outline.append(d_poly(tri))
        # the part of this tier not hidden by the one above it
        vis_top = bases[k + 1] + 3 * s if k + 1 < tiers else t
        f = (b - vis_top) / (b - t)
        wv = wk * (1 - f)
        dark.append(d_poly([(x - wv, vis_top), (x + wv, vis_top), (x + wk, b), (x + wk * 0.4, b + 4 * s),
                            (x - wk * 0.4, b + 4 * s), (x - wk, b)] if k + 1 < tiers else tri))
        light.append(d_poly([(x - wv * 0.95, vis_top + 1), (x - wv * 0.1, vis_top + 1),
                             (x - wk * 0.05, b - 1), (x - wk * 0.9, b - 2)] if k + 1 < tiers else
                            [(x, t + 2), (x - wk * 0.1, b - 1), (x - wk * 0.9, b - 2)]))
        if snow:
            sy = vis_top if k + 1 < tiers else t
            sw = wv if k + 1 < tiers else 0
            snows.append(d_poly([(x - sw - 6 * s, sy + 1), (x + sw + 6 * s, sy + 1),
                                 (x + sw * 0.7 + 10 * s, sy + 11 * s), (x + 2 * s, sy + 7 * s),
                                 (x - sw * 0.7 - 11 * s, sy + 12 * s)] if k + 1 < tiers else
                                [(x, t - 2), (x + 8 * s, t + 16 * s), (x + 1 * s, t + 12 * s),
                                 (x - 9 * s, t + 18 * s)]))
    L[2].add("".join(outline), fill=pal["outline"], stroke=pal["outline"], stroke_width=6,
             stroke_linejoin="round")
    L[3].add("".join(dark), fill=pal["pine_dark"])
    L[4].add("".join(light), fill=pal["pine"])
    if snows:
        L[5].add("".join(snows), fill="#F4F8FC")


def tree_dead(L, x, y, s, pal, rnd):
    shadow(L, x + 14 * s, y + 1 * s, 26 * s, 8 * s)
    segs = []

    def branch(x0, y0, ang, ln, depth):
        x1, y1 = x0 + math.cos(ang) * ln, y0 + math.sin(ang) * ln
        segs.append((x0, y0, x1, y1, depth))
        if depth < 3:
            for da in (-0.55, 0.5):
                if rnd.random() < 0.85:
                    branch(x1, y1, ang + da + rnd.uniform(-0.25, 0.25), ln * rnd.uniform(0.55, 0.7), depth + 1)

    branch(x, y, -math.pi / 2 + rnd.uniform(-0.15, 0.15), 34 * s, 0)
    for w, col, lay in ((10, pal["outline"], 2), (5.5, pal["trunk"], 3)):
        for depth in range(4):
            d = "".join("M%s %sL%s %s" % (n(a), n(b), n(c), n(e)) for a, b, c, e, dd in segs if dd == depth)
            L[lay].add(d, fill="none", stroke=col, stroke_width=max(2.0, (w - depth * (1.6 if lay == 2 else 1.2)) * s),
                       stroke_linecap="round")
    L[4].add("".join("M%s %sL%s %s" % (n(a - 1.5 * s), n(b), n(c - 1.5 * s), n(e)) for a, b, c, e, dd in segs if dd < 2),
             fill="none", stroke=pal["trunk_light"], stroke_width=1.8 * s, stroke_linecap="round")


def rock(L, x, y, s, pal, rnd):
    rx, ry = 30 * s * rnd.uniform(0.8, 1.2), 22 * s * rnd.uniform(0.8, 1.2)
    shadow(L, x + 12 * s, y + 2 * s, rx * 1.1, ry * 0.45)
    k = 7
    pts = []
    for i in range(k):
        a = math.pi + math.pi * i / (k - 1)
        pts.append((x + math.cos(a) * rx * rnd.uniform(0.85, 1.1), y - 4 * s + math.sin(a) * ry * 1.6 * rnd.uniform(0.8, 1.1)))
    pts.append((x + rx * 0.8, y + 2 * s))
    pts.append((x - rx * 0.8, y + 2 * s))
    L[2].add(d_poly(pts), fill=pal["rock_dark"], stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
    top = pts[1:5] + [(pts[4][0] - rx * 0.3, pts[4][1] + ry * 0.9), (pts[1][0] + rx * 0.2, pts[1][1] + ry * 0.9)]
    L[3].add(d_poly([pts[0]] + top[:4] + [(x + rx * 0.1, y - 2 * s), (x - rx * 0.75, y)]), fill=pal["rock"])
    L[4].add(d_poly(top[:3] + [(top[2][0] - rx * 0.1, top[2][1] + ry * 0.6), (top[0][0] + rx * 0.15, top[0][1] + ry * 0.5)]),
             fill=pal["rock_light"])


def spike_rocks(L, x, y, s, pal, rnd):
    k = rnd.randint(2, 4)
    shadow(L, x + 16 * s, y + 2 * s, 44 * s, 12 * s, 0.3)
    spikes = []
    for i in range(k):
        ox = (i - (k - 1) / 2) * 18 * s + rnd.uniform(-5, 5) * s
        h = (rnd.uniform(50, 90) if i % 2 == 0 else rnd.uniform(35, 60)) * s
        w = rnd.uniform(12, 17) * s
        lean = rnd.uniform(-10, 10) * s
        spikes.append((x + ox, y + abs(ox) * 0.1, w, h, lean))
    spikes.sort(key=lambda t: -t[3])
    outl, dark, light = [], [], []
    for bx, by, w, h, lean in spikes:
        tip = (bx + lean, by - h)
        outl.append(d_poly([(bx - w, by), tip, (bx + w, by), (bx, by + 5 * s)]))
    L[2].add("".join(outl), fill=pal["outline"], stroke=pal["outline"], stroke_width=5, stroke_linejoin="round")
    for bx, by, w, h, lean in spikes:
        tip = (bx + lean, by - h)
        L[3].add(d_poly([(bx - w, by), tip, (bx + w, by), (bx, by + 5 * s)]), fill=pal["rock_dark"])
        L[3].add(d_poly([(bx - w, by), tip, (bx + w * 0.05, by + 4 * s)]), fill=pal["rock"])
        L[3].add(d_poly([(bx - w * 0.7, by - h * 0.15), (tip[0] - 1, tip[1] + 6 * s), (bx - w * 0.3, by - h * 0.2)]),
                 fill=pal["rock_light"])


def mountain(L, svg, x, y, w, h, pal, rnd, snow=0.0, key="m"):
    """A peak whose base is centred at (x, y): lit west face, shaded east face."""
    peak = (x + rnd.uniform(-0.12, 0.12) * w, y - h)
    left, right = (x - w / 2, y), (x + w / 2, y)
    ridge_l = [left]
    for t in (0.25, 0.45, 0.62, 0.8, 0.92):
        px = left[0] + (peak[0] - left[0]) * t
        py = left[1] + (peak[1] - left[1]) * t + rnd.uniform(-0.06, 0.05) * h
        ridge_l.append((px, py))
    ridge_l.append(peak)
    ridge_r = []
    for t in (0.1, 0.25, 0.42, 0.6, 0.78):
        px = peak[0] + (right[0] - peak[0]) * t
        py = peak[1] + (right[1] - peak[1]) * t + rnd.uniform(-0.05, 0.07) * h
        ridge_r.append((px, py))
    ridge_r.append(right)
    crease = [peak, (peak[0] + w * 0.05, y - h * 0.62), (peak[0] - w * 0.02, y - h * 0.35), (x + w * 0.08, y)]
    sil = ridge_l + ridge_r
    shadow(L, x + w * 0.1, y + 6, w * 0.62, h * 0.1 + 12, 0.28)
    L[2].add(d_poly(sil), fill=pal["mtn_dark"], stroke=pal["outline"], stroke_width=6, stroke_linejoin="round",
             stroke_opacity=0.85)
    L[2].add(d_poly(sil[:len(ridge_l)] + crease[1:]), merge=False,
             fill=svg.lin(key + "_lit", [(0, pal["mtn_light"]), (1, pal["mtn"])]))
    # gullies on both faces
    gul = []
    for t in (0.3, 0.55, 0.78):
        gx = x - w * 0.32 + w * 0.64 * t
        gy = y - h * (0.18 + 0.2 * rnd.random())
        gul.append("M%s %sL%s %sL%s %s" % (n(gx), n(gy), n(gx + w * 0.03), n(gy + h * 0.14), n(gx + w * 0.02), n(y - 4)))
    L[3].add("".join(gul), fill="none", stroke=pal["mtn_dark"], stroke_width=max(3, w * 0.012), stroke_linecap="round",
             stroke_opacity=0.6)
    if snow > 0:
        sl = snow
        pts = [peak]
        for p in reversed(ridge_l):
            if p[1] < peak[1] + h * sl:
                pts.insert(0, p)
        lp = (peak[0] + (left[0] - peak[0]) * sl * 1.05, peak[1] + h * sl)
        rp = (peak[0] + (right[0] - peak[0]) * sl * 0.95, peak[1] + h * sl * 0.95)
        hem = [rp]
        m = 6
        for i in range(1, m):
            t = i / m
            hx = rp[0] + (lp[0] - rp[0]) * t
            hy = rp[1] + (lp[1] - rp[1]) * t + (h * 0.12 if i % 2 else -h * 0.02) * rnd.uniform(0.6, 1.2)
            hem.append((hx, hy))
        hem.append(lp)
        cap = [p for p in ridge_l if p[1] < lp[1]] + [peak] + [p for p in ridge_r if p[1] < rp[1]] + hem
        L[4].add(d_poly(cap), merge=False, fill="#F6FAFF", stroke=pal["outline"], stroke_width=3,
                 stroke_linejoin="round", stroke_opacity=0.5)
        # the cap's shaded half
        L[5].add(d_poly([peak] + [p for p in ridge_r if p[1] < rp[1]] + hem[:3] + [(peak[0] + w * 0.03, peak[1] + h * sl * 0.8)]),
                 fill="#B9CBE0")
    # the shaded east face over the lit one
    L[3].add(d_poly(ridge_r + list(reversed(crease))), fill=pal["mtn_dark"], fill_opacity=0.55)
    L[6].add(d_poly([ridge_l[2], ridge_l[3], (ridge_l[3][0] + w * 0.05, ridge_l[3][1] + h * 0.12)]),
             fill=pal["mtn_light"], fill_opacity=0.7)
    # rocky ledges: lit strokes on the west face, dark ones on the east
    lit, dark = [], []
    for _ in range(7):
        t = rnd.uniform(0.25, 0.9)
        gy = y - h * t * rnd.uniform(0.55, 0.95)
        half = (y - gy) / h * w / 2
        gx = peak[0] + (x - peak[0]) * (1 - (y - gy) / h) - half * rnd.uniform(0.25, 0.8)
        lit.append(d_poly([(gx, gy), (gx + w * 0.06, gy + h * 0.03), (gx + w * 0.1, gy + h * 0.025)], close=False))
        gx2 = peak[0] + (x - peak[0]) * (1 - (y - gy) / h) + half * rnd.uniform(0.3, 0.8)
        dark.append(d_poly([(gx2, gy), (gx2 - w * 0.05, gy + h * 0.04), (gx2 - w * 0.09, gy + h * 0.035)], close=False))
    L[6].add("".join(lit), fill="none", stroke=pal["mtn_light"], stroke_width=max(3, w * 0.01), stroke_linecap="round",
             stroke_linejoin="round", stroke_opacity=0.8)
    L[6].add("".join(dark), fill="none", stroke=pal["outline"], stroke_width=max(3, w * 0.01), stroke_linecap="round",
             stroke_linejoin="round", stroke_opacity=0.35)


def hill(L, svg, x, y, w, h, pal, rnd, key="hill"):
    """A rounded hill: lit crown to the north west, shaded flank to the south east."""
    pts = []
    k = 12
    for i in range(k):
        a = math.pi + math.pi * i / (k - 1)
        pts.append((x + math.cos(a) * w / 2, y + math.sin(a) * h * rnd.uniform(0.94, 1.04)))
    pts += [(x + w * 0.45, y + h * 0.1), (x, y + h * 0.16), (x - w * 0.45, y + h * 0.1)]
    shadow(L, x + w * 0.1, y + h * 0.14, w * 0.58, h * 0.24, 0.25)
    L[2].add(d_smooth(pts), fill=pal["hill"], stroke=pal["hill_edge"], stroke_width=5)
    flank = [(x + w * 0.02, y - h * 0.98), (x + w * 0.3, y - h * 0.8), (x + w * 0.5, y - h * 0.05), (x + w * 0.45, y + h * 0.1),
             (x, y + h * 0.16), (x - w * 0.3, y + h * 0.12), (x - w * 0.05, y - h * 0.2), (x + w * 0.12, y - h * 0.6)]
    L[3].add(d_smooth(flank), fill=pal["hill_dark"], fill_opacity=0.55)
    L[4].add(d_smooth([(x - w * 0.42, y - h * 0.3), (x - w * 0.3, y - h * 0.8), (x - w * 0.02, y - h * 0.98),
                       (x + w * 0.06, y - h * 0.7), (x - w * 0.16, y - h * 0.45), (x - w * 0.34, y - h * 0.12)]),
             fill=pal["hill_light"], fill_opacity=0.6)
    L[5].add("M%s %sQ%s %s %s %s" % (n(x - w * 0.38), n(y - h * 0.45), n(x - w * 0.2), n(y - h * 1.02), n(x + w * 0.06),
                                     n(y - h * 0.93)), fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.3,
             stroke_linecap="round")


def tufts(rnd, region, count, size, avoid):
    """Short grass strokes as one path."""
    x0, y0, x1, y1 = region
    d = []
    for _ in range(count):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        if not avoid.free(x, y, 10):
            continue
        s = size * rnd.uniform(0.7, 1.3)
        d.append("M%s %sl%s %sM%s %sl%s %sM%s %sl%s %s" % (
            n(x), n(y), n(-3 * s), n(-7 * s), n(x), n(y), n(0.5 * s), n(-9 * s), n(x), n(y), n(4 * s), n(-6 * s)))
    return "".join(d)


def draw_ground(svg, pal, rnd, clear):
    svg.rect(0, 0, MAP_W, MAP_H, fill=svg.lin("ground", [(0, pal["ground_top"]), (1, pal["ground_bottom"])], 0, 0, 0.4, 1))
    # broad patches of lighter and darker ground, then smaller mottling
    for col, op, count, size in ((pal["patch_dark"], 0.22, 22, 520), (pal["patch_light"], 0.26, 26, 460),
                                 (pal["patch_dark"], 0.18, 50, 200), (pal["patch_light"], 0.24, 60, 170)):
        d = []
        for _ in range(count):
            x, y = rnd.uniform(-100, MAP_W + 100), rnd.uniform(-100, MAP_H + 100)
            r = size * rnd.uniform(0.6, 1.3)
            d.append(d_smooth(blob(x, y, r, r * rnd.uniform(0.45, 0.7), rnd, 10, 0.22, rnd.uniform(-0.3, 0.3))))
        svg.path("".join(d), fill=col, fill_opacity=op)


def draw_vignette(svg):
    for w, op in [(8 + 8 * k, 0.008) for k in range(36)]:
        svg.rect(w / 2 - 4, w / 2 - 4, MAP_W - w + 8, MAP_H - w + 8, fill="none", stroke=SHADOW,
                 stroke_width=w, stroke_opacity=op)


def draw_water(svg, line, width, pal, rnd, kind):
    d = d_poly(line, close=False)
    cap = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    if kind == "water":
        svg.path(d, stroke=pal["bank_dark"], stroke_width=width + 56, stroke_opacity=0.45, **cap)
        svg.path(d, stroke=pal["bank"], stroke_width=width + 34, **cap)
        svg.path(d, stroke=pal["bank_edge"], stroke_width=width + 8, **cap)
        svg.path(d, stroke=pal["water_deep"], stroke_width=width, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.14), close=False), stroke=pal["water"], stroke_width=width * 0.62, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.26), close=False), stroke=pal["water_light"], stroke_width=width * 0.16,
                 stroke_opacity=0.55, **cap)
        glints = []
        pts = resample(line, 70)
        for i in range(1, len(pts) - 1):
            if rnd.random() < 0.6:
                off = rnd.uniform(-0.3, 0.3) * width
                a, b = offset_line(pts[i - 1:i + 2], off)[1], offset_line(pts[i - 1:i + 2], off)[2]
                mx, my = a[0] + (b[0] - a[0]) * 0.35, a[1] + (b[1] - a[1]) * 0.35
                glints.append("M%s %sL%s %s" % (n(a[0]), n(a[1]), n(mx), n(my)))
        svg.path("".join(glints), stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.55, **cap)
    elif kind == "ice":
        svg.path(d, stroke=pal["bank_dark"], stroke_width=width + 60, stroke_opacity=0.35, **cap)
        svg.path(d, stroke="#F4F8FB", stroke_width=width + 40, **cap)
        svg.path(d, stroke="#9FB8CC", stroke_width=width + 8, **cap)
        svg.path(d, stroke="#9CCDE6", stroke_width=width, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.15), close=False), stroke="#C7E6F4", stroke_width=width * 0.55, **cap)
        cracks = []
        pts = resample(line, 90)
        for i in range(1, len(pts) - 1):
            o1, o2 = rnd.uniform(-0.4, 0.4) * width, rnd.uniform(-0.4, 0.4) * width
            a = offset_line(pts[i - 1:i + 2], o1)[1]
            b = offset_line(pts[i:i + 2] + [pts[min(i + 2, len(pts) - 1)]], o2)[1]
            cracks.append("M%s %sL%s %sL%s %s" % (n(a[0]), n(a[1]), n((a[0] + b[0]) / 2 + rnd.uniform(-12, 12)),
                                                  n((a[1] + b[1]) / 2 + rnd.uniform(-12, 12)), n(b[0]), n(b[1])))
        svg.path("".join(cracks), stroke="#FFFFFF", stroke_width=3.5, stroke_opacity=0.8, **cap)
        svg.path("".join(cracks), stroke="#6E9CBC", stroke_width=1.5, stroke_opacity=0.5, **cap)
    elif kind == "lava":
        for extra, col, op in ((120, "#FF6A10", 0.10), (80, "#FF7A18", 0.16), (46, "#FF9A30", 0.22)):
            svg.path(d, stroke=col, stroke_width=width + extra, stroke_opacity=op, **cap)
        svg.path(d, stroke="#2A120A", stroke_width=width + 20, **cap)
        svg.path(d, stroke="#C8301A", stroke_width=width, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.1), close=False), stroke="#F0701E", stroke_width=width * 0.66, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.12), close=False), stroke="#FFB83A", stroke_width=width * 0.3, **cap)
        svg.path(d_poly(offset_line(line, -width * 0.14), close=False), stroke="#FFF0A0", stroke_width=width * 0.09,
                 stroke_opacity=0.9, **cap)
        crust = []
        for p in resample(line, 55)[1:-1]:
            if rnd.random() < 0.7:
                r = rnd.uniform(6, 13)
                crust.append(d_smooth(blob(p[0] + rnd.uniform(-0.3, 0.3) * width, p[1] + rnd.uniform(-0.3, 0.3) * width,
                                           r * 1.4, r, rnd, 6, 0.3)))
        svg.path("".join(crust), fill="#3A1A10", fill_opacity=0.85)
    elif kind == "canyon":
        lo = offset_line(line, lambda i: -width / 2 - 14 * math.sin(i * 0.7))
        hi = offset_line(line, lambda i: width / 2 + 12 * math.sin(i * 0.9 + 1))
        rim = lo + list(reversed(hi))
        svg.path(d_poly(offset_line(line, lambda i: -width / 2 - 40), close=False), stroke=pal["patch_dark"],
                 stroke_width=40, stroke_opacity=0.4, **cap)
        svg.path(d_poly(rim), fill="#3A160C", stroke=pal["outline"], stroke_width=6, stroke_linejoin="round")
        # the far wall seen from above: red strata fading into the dark floor
        wall = offset_line(line, lambda i: -width / 2 - 14 * math.sin(i * 0.7) + width * 0.42)
        svg.path(d_poly(lo + list(reversed(wall))), fill=svg.lin("canyon_wall", [(0, "#B0573A"), (1, "#5A2416")]))
        for f in (0.14, 0.27):
            st = offset_line(line, lambda i, f=f: -width / 2 - 14 * math.sin(i * 0.7) + width * f)
            svg.path(d_poly(st, close=False), stroke="#7A3220", stroke_width=5, stroke_opacity=0.7, **cap)
        svg.path(d_poly(offset_line(line, width * 0.12), close=False), stroke="#E8521E", stroke_width=10, stroke_opacity=0.7, **cap)
        svg.path(d_poly(offset_line(line, width * 0.12), close=False), stroke="#FFC040", stroke_width=3.5, **cap)
        svg.path(d_poly(lo, close=False), stroke="#E09A68", stroke_width=7, **cap)


def draw_bridge(svg, p, ang, length, pal, kind):
    c, s = math.cos(ang), math.sin(ang)

    def at(u, v):  # u along the road, v across
        return (p[0] + c * u - s * v, p[1] + s * u + c * v)

    hl, hw = length / 2, 40
    svg.poly([at(-hl + 6, -hw + 14), at(hl + 6, -hw + 14), at(hl + 6, hw + 16), at(-hl + 6, hw + 16)],
             fill=SHADOW, fill_opacity=0.3)
    if kind == "stone":
        svg.poly([at(-hl, -hw), at(hl, -hw), at(hl, hw), at(-hl, hw)], fill="#8C96A0", stroke=pal["outline"], stroke_width=5,
                 stroke_linejoin="round")
        svg.poly([at(-hl + 6, -hw + 12), at(hl - 6, -hw + 12), at(hl - 6, hw - 12), at(-hl + 6, hw - 12)], fill="#C2BCA8")
        d = "".join(d_poly([at(u, -hw + 13), at(u, hw - 13)], False) for u in range(int(-hl + 30), int(hl - 10), 34))
        svg.path(d, stroke="#9A9482", stroke_width=3)
        for v in (-hw + 6, hw - 6):
            svg.path(d_poly([at(-hl, v), at(hl, v)], False), stroke="#B4BDC6", stroke_width=10)
            svg.path(d_poly([at(-hl, v - 3), at(hl, v - 3)], False), stroke="#DCE2E8", stroke_width=3)
        return
    svg.poly([at(-hl, -hw + 8), at(hl, -hw + 8), at(hl, hw - 8), at(-hl, hw - 8)], fill="#6A4426", stroke=pal["outline"],
             stroke_width=5, stroke_linejoin="round")
    planks = []
    u = -hl + 4
    k = 0
    while u < hl - 8:
        wob = 3 if k % 2 else -2
        planks.append(d_poly([at(u, -hw + 10 + wob), at(u + 13, -hw + 10 + wob), at(u + 13, hw - 10 + wob), at(u, hw - 10 + wob)]))
        u += 16
        k += 1
    svg.path("".join(planks), fill="#B07A44", stroke="#5A3A1E", stroke_width=2)
    svg.path("".join(d_poly([at(uu + 2, -hw + 14), at(uu + 2, hw - 16)], False) for uu in range(int(-hl + 4), int(hl - 8), 32)),
             stroke="#D4A066", stroke_width=2.5)
    rope = kind == "rope"
    for v in (-hw + 4, hw - 4):
        svg.path(d_poly([at(-hl - 4, v), at(hl + 4, v)], False), stroke=pal["outline"], stroke_width=11, stroke_linecap="round")
        svg.path(d_poly([at(-hl - 4, v), at(hl + 4, v)], False), stroke="#C8A070" if rope else "#8A5A30",
                 stroke_width=6 if rope else 7, stroke_linecap="round")
        for uu in (-hl - 2, hl + 2) + (() if rope else (0,)):
            q = at(uu, v)
            svg.circle(q[0], q[1], 10, fill="#7A4E28", stroke=pal["outline"], stroke_width=4)
            svg.circle(q[0] - 2, q[1] - 3, 4, fill="#B88450")


def draw_roads(svg, roads, pal, rnd):
    d = "".join(d_poly(r, close=False) for r in roads)
    cap = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    svg.path(d, stroke=SHADOW, stroke_width=84, stroke_opacity=0.12, **cap)
    svg.path(d, stroke=pal["road_edge"], stroke_width=62, **cap)
    svg.path(d, stroke=pal["road"], stroke_width=46, **cap)
    svg.path("".join(d_poly(offset_line(r, -5), close=False) for r in roads), stroke=pal["road_light"],
             stroke_width=22, stroke_opacity=0.7, **cap)
    # ruts, dashes and pebbles
    svg.path("".join(d_poly(offset_line(r, o), close=False) for r in roads for o in (-15, 15)),
             stroke=pal["road_edge"], stroke_width=3, stroke_opacity=0.25, **cap)
    dashes, pebbles = [], []
    for r in roads:
        pts = resample(r, 23)
        for i in range(2, len(pts) - 3, 2):
            a, b = pts[i], pts[i + 1]
            dashes.append("M%s %sL%s %s" % (n(a[0]), n(a[1]), n(b[0]), n(b[1])))
        for p in resample(r, 40)[1:-1]:
            if rnd.random() < 0.5:
                o = rnd.choice((-1, 1)) * rnd.uniform(17, 24)
                q = offset_line([p, (p[0] + 1, p[1]), (p[0] + 2, p[1])], 0)[0]
                pebbles.append(d_ellipse(p[0] + rnd.uniform(-6, 6), p[1] + o * 0.8, rnd.uniform(3, 5.5), rnd.uniform(2.5, 4)))
    svg.path("".join(dashes), stroke=pal["road_dash"], stroke_width=6, stroke_opacity=0.9, **cap)
    svg.path("".join(pebbles), fill=pal["road_edge"], fill_opacity=0.6)


def draw_plaza(svg, x, y, pal, rnd):
    rx, ry = PLAZA_R, PLAZA_R * 0.86
    svg.ellipse(x + 8, y + 12, rx + 14, ry + 12, fill=SHADOW, fill_opacity=0.22)
    svg.ellipse(x, y, rx, ry, fill=pal["plaza_edge"], stroke=pal["outline"], stroke_width=5)
    svg.ellipse(x, y - 3, rx - 14, ry - 14, fill=svg.rad("plaza", [(0, pal["plaza_light"]), (0.7, pal["plaza"]),
                                                                  (1, mix(pal["plaza"], pal["plaza_edge"], 0.5))]))
    stones = []
    for k in range(14):
        a = math.tau * k / 14 + rnd.uniform(-0.05, 0.05)
        stones.append(d_ellipse(x + math.cos(a) * (rx - 7), y + math.sin(a) * (ry - 7), 9, 6))
    svg.path("".join(stones), fill=pal["plaza_light"], fill_opacity=0.5)
    svg.ellipse(x - 30, y - 30, 44, 20, fill="#FFFFFF", fill_opacity=0.12)


def crossings(roads, waters):
    """Where roads cross water: (point, road angle, water width, water kind)."""
    out = []
    for r in roads:
        for line, width, kind in waters:
            for a, b in zip(r, r[1:]):
                for c, d in zip(line, line[1:]):
                    p = seg_intersect(a, b, c, d)
                    if p:
                        out.append((p, math.atan2(b[1] - a[1], b[0] - a[0]), width, kind))
    return out


class MapMaker:
    """Lays out one faction's map: features placed where roads and water leave room."""

    def __init__(self, plan):
        self.plan = plan
        self.pal = plan["pal"]
        self.rnd = random.Random(plan["seed"])
        self.svg = Svg(MAP_W, MAP_H, prec=0)
        self.levels = level_positions(plan["centre"], plan.get("width", 290), plan.get("s_bias"))
        for i, p in plan.get("nudge", {}).items():
            self.levels[i - 1] = (self.levels[i - 1][0] + p[0], self.levels[i - 1][1] + p[1])
        rr = random.Random(plan["seed"] + 1)
        self.roads = [road_line(self.levels[a - 1], self.levels[b - 1], rr.uniform(0.06, 0.12) * rr.choice((-1, 1)))
                      for a, b in EDGES]
        self.waters = [(catmull(w["pts"], 18), w["width"], w["kind"]) for w in plan.get("waters", [])]
        check_layout(self.levels, self.roads, self.waters)
        self.clear = Clearance()
        for r in self.roads:
            self.clear.add_line(r, 46)
        for x, y in self.levels:
            self.clear.add(x, y, PLAZA_R + 40)
            self.clear.add(x, y + 90, PLAZA_R + 10)  # room for the sign under the marker
        for line, width, kind in self.waters:
            self.clear.add_line(line, width / 2 + (40 if kind != "lava" else 50))
        self.objects = []

    def place_box(self, x, y, w, h, need=20):
        return (40 < x < MAP_W - 40 and 40 < y < MAP_H + 40 and
                self.clear.free_box(x - w / 2, y - h, x + w / 2, y, need))

    def occupy(self, x, y, w, h):
        for i in range(3):
            for j in range(3):
                self.clear.add(x - w / 3 + w / 3 * i, y - h * 0.15 - h * 0.35 * j, min(w, h) * 0.28)

    def add(self, y, fn):
        self.objects.append((y, fn))

    def mountains(self, line, count, wr, hr, snow, gap=0.55, need=20, occupy=True):
        pal, rnd = self.pal, self.rnd
        pts = resample(catmull(line, 20), 10)
        placed = 0
        later = []
        for _ in range(count * 6):
            if placed >= count:
                break
            x, y = rnd.choice(pts)
            x += rnd.uniform(-60, 60)
            y += rnd.uniform(-50, 50)
            w, h = rnd.uniform(*wr), 0
            h = w * rnd.uniform(*hr)
            if not self.place_box(x, y, w * gap, h * 0.9, need):
                continue
            placed += 1
            sn = snow if isinstance(snow, float) else rnd.uniform(*snow)
            key = "m%d" % (len(self.objects) % 3)
            seed = rnd.random()
            self.add(y, lambda L, x=x, y=y, w=w, h=h, sn=sn, key=key, seed=seed:
                     mountain(L, self.svg, x, y, w, h, pal, random.Random(seed), sn, key))
            if occupy:
                later.append((x, y, w * 0.8, h))
        for box in later:
            self.occupy(*box)

    def hills(self, count, wr, region=None, need=10):
        pal, rnd = self.pal, self.rnd
        x0, y0, x1, y1 = region or (100, 150, MAP_W - 100, MAP_H - 60)
        placed = 0
        for _ in range(count * 10):
            if placed >= count:
                break
            x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
            w = rnd.uniform(*wr)
            h = w * rnd.uniform(0.32, 0.45)
            if not self.place_box(x, y + h * 0.1, w * 0.95, h * 1.05, need):
                continue
            placed += 1
            seed = rnd.random()
            self.add(y, lambda L, x=x, y=y, w=w, h=h, seed=seed: hill(L, self.svg, x, y, w, h, pal, random.Random(seed)))
            self.occupy(x, y, w * 0.9, h)

    def forests(self, clusters, rr, kinds, density=1.0, region=None, size=(0.85, 1.15), need=8):
        """Clusters of trees; kinds is a list of (draw function, weight)."""
        pal, rnd = self.pal, self.rnd
        x0, y0, x1, y1 = region or (80, 140, MAP_W - 80, MAP_H - 40)
        total = sum(w for _, w in kinds)
        for _ in range(clusters):
            cx, cy = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
            r = rnd.uniform(*rr)
            count = int(density * r * r / 2600)
            trees = []
            for _ in range(count * 3):
                if len(trees) >= count:
                    break
                a = rnd.uniform(0, math.tau)
                d = r * math.sqrt(rnd.random())
                x, y = cx + math.cos(a) * d, cy + math.sin(a) * d * 0.7
                s = rnd.uniform(*size) * (1.05 - 0.25 * d / r)
                if not (60 < x < MAP_W - 60 and 60 < y < MAP_H + 20):
                    continue
                if not self.clear.free(x, y, 22 * s + need) or not self.clear.free(x, y - 55 * s, 26 * s + need):
                    continue
                if any((x - tx) ** 2 + ((y - ty) * 1.6) ** 2 < (30 * s) ** 2 for tx, ty in trees):
                    continue
                trees.append((x, y))
                pick = rnd.uniform(0, total)
                for fn, w in kinds:
                    pick -= w
                    if pick <= 0:
                        break
                seed = rnd.random()
                self.add(y, lambda L, fn=fn, x=x, y=y, s=s, seed=seed: fn(L, x, y, s, pal, random.Random(seed)))
            for x, y in trees:
                self.clear.add(x, y - 20, 16)

    def scatter(self, count, fn, size, need=30, height=40, region=None):
        pal, rnd = self.pal, self.rnd
        x0, y0, x1, y1 = region or (80, 120, MAP_W - 80, MAP_H - 50)
        placed = 0
        for _ in range(count * 8):
            if placed >= count:
                break
            x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
            s = rnd.uniform(*size)
            if not self.clear.free(x, y, need * s) or not self.clear.free(x, y - height * s, need * s):
                continue
            placed += 1
            seed = rnd.random()
            self.add(y, lambda L, x=x, y=y, s=s, seed=seed: fn(L, x, y, s, pal, random.Random(seed)))
            self.clear.add(x, y - height * s / 2, need * s * 0.8)

    def draw_paths(self):
        svg, pal = self.svg, self.pal
        for line, width, kind in self.waters:
            draw_water(svg, line, width, pal, self.rnd, kind)
        svg.comment("the campaign roads, one along every unlock")
        draw_roads(svg, self.roads, pal, self.rnd)
        for p, ang, width, kind in crossings(self.roads, self.waters):
            draw_bridge(svg, p, ang, width + (90 if kind in ("canyon", "lava") else 70), pal, self.plan["bridge"] if kind != "canyon" else "rope")
        svg.comment("cleared ground where each level's marker stands")
        for x, y in self.levels:
            draw_plaza(svg, x, y, pal, self.rnd)

    def finish(self, path):
        self.svg.comment("terrain features, back to front")
        draw_sorted(self.svg, self.objects)
        draw_vignette(self.svg)
        self.svg.save(path)
        return self.levels


# Faction pieces --------------------------------------------------------------

def fields(mm, count, region):
    """Patchwork farmland: rows of tilted plots with furrows and hedges."""
    svg, rnd, pal = mm.svg, mm.rnd, mm.pal
    x0, y0, x1, y1 = region
    colours = ["#E3C65A", "#C8D86A", "#A9C94E", "#C29256", "#D9B24A", "#9CC458"]
    for _ in range(count * 8):
        if count <= 0:
            break
        cx, cy = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        cols, rows = rnd.randint(2, 3), rnd.randint(1, 2)
        pw, ph = rnd.uniform(150, 210), rnd.uniform(110, 150)
        ang = rnd.uniform(-0.35, 0.35)
        w, h = cols * pw, rows * ph
        corners = rot_pts([(cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)],
                          cx, cy, ang)
        if not all(mm.clear.free(x, y, 30) for x, y in corners + [(cx, cy)]) or \
                not mm.clear.free_box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 20, 60):
            continue
        count -= 1
        svg.poly([(x + 10, y + 12) for x, y in corners], fill=SHADOW, fill_opacity=0.12)
        svg.poly(corners, fill=pal["hedge"], stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
        for i in range(cols):
            for j in range(rows):
                ax, ay = cx - w / 2 + i * pw + 8, cy - h / 2 + j * ph + 8
                quad = rot_pts([(ax, ay), (ax + pw - 16, ay), (ax + pw - 16, ay + ph - 16), (ax, ay + ph - 16)], cx, cy, ang)
                col = rnd.choice(colours)
                svg.poly(quad, fill=col)
                furrows = []
                vertical = rnd.random() < 0.5
                k = 7
                for f in range(1, k):
                    t = f / k
                    if vertical:
                        a, b = (ax + (pw - 16) * t, ay + 4), (ax + (pw - 16) * t, ay + ph - 20)
                    else:
                        a, b = (ax + 4, ay + (ph - 16) * t), (ax + pw - 20, ay + (ph - 16) * t)
                    a, b = rot_pts([a, b], cx, cy, ang)
                    furrows.append("M%s %sL%s %s" % (n(a[0]), n(a[1]), n(b[0]), n(b[1])))
                svg.path("".join(furrows), fill="none", stroke=mix(col, "#5A4020", 0.35), stroke_width=3, stroke_opacity=0.6)
                hl = rot_pts([(ax + 6, ay + 6), (ax + pw * 0.5, ay + 6), (ax + 6, ay + ph * 0.45)], cx, cy, ang)
                svg.poly(hl, fill="#FFFFFF", fill_opacity=0.12)
        # hay bales on one plot
        bx, by = rot_pts([(cx - w / 2 + pw * 0.5, cy - h / 2 + ph * 0.55)], cx, cy, ang)[0]
        for k in range(3):
            svg.ellipse(bx + k * 22 + 6, by + 8, 11, 5, fill=SHADOW, fill_opacity=0.25)
            svg.circle(bx + k * 22, by, 10, fill="#E8C860", stroke="#7A5A20", stroke_width=2.5)
            svg.circle(bx + k * 22 - 2, by - 2, 4, fill="none", stroke="#B8902E", stroke_width=2)
        mm.clear.add(cx, cy, max(w, h) * 0.55)


def watchtower(L, x, y, s, pal, rnd):
    """A round stone watchtower with a blue cone roof and a gold pennant."""
    w, h = 30 * s, 70 * s
    shadow(L, x + 22 * s, y + 2 * s, 44 * s, 12 * s, 0.3)
    L[2].add(d_poly([(x - w, y - h), (x + w, y - h), (x + w, y), (x - w, y)]) + d_ellipse(x, y, w, 8 * s),
             fill="#8E8A80", stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
    L[3].add(d_poly([(x - w + 3, y - h), (x - w * 0.2, y - h), (x - w * 0.2, y + 4 * s), (x - w + 3, y + 2 * s)]), fill="#B9B4A6")
    L[3].add("".join("M%s %sL%s %s" % (n(x - w), n(y - h + k * 14 * s), n(x + w), n(y - h + k * 14 * s)) for k in range(1, 5)),
             fill="none", stroke="#6E6A62", stroke_width=2, stroke_opacity=0.7)
    L[4].add(d_poly([(x - w - 6 * s, y - h + 2), (x, y - h - 52 * s), (x + w + 6 * s, y - h + 2), (x, y - h + 10 * s)]),
             fill="#3C6FC0", stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
    L[5].add(d_poly([(x - w - 4 * s, y - h + 1), (x - 2 * s, y - h - 48 * s), (x - 6 * s, y - h + 8 * s)]), fill="#6FA0E6")
    L[5].add(d_poly([(x - 5 * s, y - h - 22 * s), (x + 5 * s, y - h - 22 * s), (x + 5 * s, y - h - 8 * s), (x - 5 * s, y - h - 8 * s)]),
             fill="#2A2018")
    L[6].add("M%s %sL%s %s" % (n(x), n(y - h - 50 * s), n(x), n(y - h - 78 * s)), fill="none", stroke=pal["outline"], stroke_width=3)
    L[6].add(d_poly([(x + 1, y - h - 78 * s), (x + 30 * s, y - h - 71 * s), (x + 1, y - h - 63 * s)]), fill="#F2B632",
             stroke=pal["outline"], stroke_width=2.5, stroke_linejoin="round")


def windmill(L, x, y, s, pal, rnd):
    shadow(L, x + 24 * s, y + 2 * s, 46 * s, 12 * s, 0.3)
    L[2].add(d_poly([(x - 26 * s, y), (x - 17 * s, y - 64 * s), (x + 17 * s, y - 64 * s), (x + 26 * s, y)]),
             fill="#E8DCC0", stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
    L[3].add(d_poly([(x + 4 * s, y), (x + 8 * s, y - 64 * s), (x + 17 * s, y - 64 * s), (x + 26 * s, y)]), fill="#C6B694")
    L[3].add(d_poly([(x - 7 * s, y), (x - 7 * s, y - 18 * s), (x + 7 * s, y - 18 * s), (x + 7 * s, y)]), fill="#6A4426")
    L[4].add(d_poly([(x - 22 * s, y - 62 * s), (x, y - 90 * s), (x + 22 * s, y - 62 * s)]), fill="#C8452F",
             stroke=pal["outline"], stroke_width=4, stroke_linejoin="round")
    hx, hy = x, y - 70 * s
    blades = []
    a0 = rnd.uniform(0, 1.5)
    for k in range(4):
        a = a0 + k * math.pi / 2
        c, sn = math.cos(a), math.sin(a)
        p = lambda u, v: (hx + c * u - sn * v, hy + sn * u + c * v)
        blades.append(d_poly([p(6 * s, -3 * s), p(58 * s, -3 * s), p(58 * s, 11 * s), p(14 * s, 11 * s), p(6 * s, 3 * s)]))
    L[5].add("".join(blades), fill="#F4ECD8", stroke=pal["outline"], stroke_width=3, stroke_linejoin="round")
    L[6].add(d_circle(hx, hy, 6 * s), fill="#7A4E26", stroke=pal["outline"], stroke_width=2.5)


def bushes(L, x, y, s, pal, rnd):
    shadow(L, x + 10 * s, y + 2 * s, 26 * s, 7 * s)
    lobes = [(x - 10 * s, y - 8 * s, 11 * s), (x + 8 * s, y - 9 * s, 12 * s), (x, y - 17 * s, 12 * s)]
    L[2].add("".join(d_circle(a, b, c + 3) for a, b, c in lobes), fill=pal["outline"])
    L[3].add("".join(d_circle(a, b, c) for a, b, c in lobes), fill=pal["crown_dark"])
    L[4].add("".join(d_circle(a - c * 0.25, b - c * 0.25, c * 0.6) for a, b, c in lobes), fill=pal["crown"])
    if rnd.random() < 0.5:
        L[5].add("".join(d_circle(a + rnd.uniform(-4, 4), b + rnd.uniform(-4, 4), 2.6 * s) for a, b, c in lobes),
                 fill=rnd.choice(("#E8392C", "#F4E4C1", "#F2B632")))


def stone_wall(mm, line):
    """An old stone wall with crenels: the castles' land."""
    svg = mm.svg
    pts = resample(catmull(line, 15), 14)
    pts2 = []
    for p in pts:
        if mm.clear.free(p[0], p[1], 26):
            pts2.append(p)
        else:
            if len(pts2) > 2:
                draw_wall_run(svg, pts2, mm.pal)
            pts2 = []
    if len(pts2) > 2:
        draw_wall_run(svg, pts2, mm.pal)
    for p in pts:
        mm.clear.add(p[0], p[1], 20)


def draw_wall_run(svg, pts, pal):
    d = d_poly(pts, close=False)
    cap = dict(fill="none", stroke_linejoin="round")
    svg.path(d_poly([(x + 8, y + 10) for x, y in pts], close=False), stroke=SHADOW, stroke_width=26, stroke_opacity=0.25, **cap)
    svg.path(d, stroke=pal["outline"], stroke_width=26, stroke_linecap="round", **cap)
    svg.path(d, stroke="#A8A296", stroke_width=19, stroke_linecap="round", **cap)
    svg.path(d_poly([(x - 2, y - 3) for x, y in pts], close=False), stroke="#CFC9BA", stroke_width=7, stroke_linecap="round", **cap)
    cren = "".join(d_poly([(x - 5, y - 11), (x + 5, y - 11), (x + 5, y - 4), (x - 5, y - 4)]) for x, y in pts[::2])
    svg.path(cren, fill="#DAD4C6", stroke=pal["outline"], stroke_width=2.5)


def mesa(L, x, y, s, pal, rnd):
    """A flat-topped butte with banded red cliffs."""
    rx = 90 * s * rnd.uniform(0.8, 1.3)
    ry = rx * 0.38
    h = 70 * s * rnd.uniform(0.8, 1.2)
    top = blob(x, y - h, rx, ry, rnd, 12, 0.12)
    top.sort(key=lambda p: math.atan2(p[1] - (y - h), p[0] - x))
    front = [p for p in top if p[1] >= y - h - ry * 0.15]
    front.sort(key=lambda p: p[0])
    base = [(px + (px - x) * 0.08, py + h) for px, py in front]
    shadow(L, x + rx * 0.25, y + ry * 0.5, rx * 1.25, ry * 0.9, 0.3)
    cliff = front + list(reversed(base))
    L[2].add(d_poly(cliff), fill=pal["mtn_dark"], stroke=pal["outline"], stroke_width=5, stroke_linejoin="round")
    lit = [p for p in front if p[0] <= x - rx * 0.1]
    if len(lit) >= 2:
        L[3].add(d_poly(lit + [(lit[-1][0], lit[-1][1] + h * 0.9)] + list(reversed([(px + (px - x) * 0.08, py + h) for px, py in lit]))),
                 fill=pal["mtn"])
    strata = []
    for f in (0.3, 0.55, 0.78):
        row = [(px + (px - x) * 0.08 * f, py + h * f + rnd.uniform(-3, 3)) for px, py in front]
        strata.append(d_poly(row, close=False))
    L[4].add("".join(strata), fill="none", stroke=pal["outline"], stroke_width=3, stroke_opacity=0.35)
    L[5].add(d_poly(top), fill=pal["mtn_light"], stroke=pal["outline"], stroke_width=5, stroke_linejoin="round")
    L[6].add(d_smooth(blob(x - rx * 0.2, y - h - ry * 0.15, rx * 0.5, ry * 0.45, rnd, 8, 0.15)), fill="#E8A878", fill_opacity=0.6)
    if rnd.random() < 0.6:
        L[7].add(d_smooth(blob(x + rx * 0.3, y - h + ry * 0.1, rx * 0.2, ry * 0.25, rnd, 7, 0.2)), fill=pal["patch_dark"],
                 fill_opacity=0.5)


def lava_cracks(mm, count, region):
    svg, rnd = mm.svg, mm.rnd
    x0, y0, x1, y1 = region
    glow, dark, core = [], [], []
    for _ in range(count * 6):
        if count <= 0:
            break
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        ang = rnd.uniform(0, math.pi)
        pts = [(x, y)]
        for k in range(rnd.randint(4, 7)):
            ang += rnd.uniform(-0.6, 0.6)
            px, py = pts[-1]
            pts.append((px + math.cos(ang) * rnd.uniform(30, 60), py + math.sin(ang) * rnd.uniform(20, 40)))
        if not all(mm.clear.free(px, py, 30) for px, py in pts):
            continue
        count -= 1
        d = d_poly(pts, close=False)
        br = pts[len(pts) // 2]
        d2 = d_poly([br, (br[0] + rnd.uniform(-50, 50), br[1] + rnd.uniform(20, 45)),
                     (br[0] + rnd.uniform(-70, 70), br[1] + rnd.uniform(45, 70))], close=False)
        glow.append(d + d2)
        for px, py in pts:
            mm.clear.add(px, py, 20)
    d = "".join(glow)
    cap = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    svg.path(d, stroke="#FF7A1A", stroke_width=34, stroke_opacity=0.16, **cap)
    svg.path(d, stroke="#2A120A", stroke_width=13, **cap)
    svg.path(d, stroke="#F06A1E", stroke_width=7, **cap)
    svg.path(d, stroke="#FFE08A", stroke_width=2.5, **cap)


def bones(L, x, y, s, pal, rnd):
    """A horned beast's skull and a few ribs bleaching in the dust."""
    shadow(L, x + 8 * s, y + 3 * s, 30 * s, 7 * s, 0.22)
    ribs = "".join("M%s %sq%s %s %s %s" % (n(x + (k * 9 - 14) * s), n(y), n(3 * s), n(-16 * s), n(12 * s), n(-18 * s))
                   for k in range(4))
    L[2].add(ribs, fill="none", stroke=pal["outline"], stroke_width=7 * s, stroke_linecap="round")
    L[3].add(ribs, fill="none", stroke="#EDE2C8", stroke_width=3.5 * s, stroke_linecap="round")
    hx, hy = x + 26 * s, y - 6 * s
    L[4].add(d_poly([(hx - 8 * s, hy - 8 * s), (hx - 26 * s, hy - 22 * s), (hx - 12 * s, hy - 4 * s)]) +
             d_poly([(hx + 8 * s, hy - 8 * s), (hx + 26 * s, hy - 22 * s), (hx + 12 * s, hy - 4 * s)]) +
             d_ellipse(hx, hy, 11 * s, 10 * s), fill="#EDE2C8", stroke=pal["outline"], stroke_width=3, stroke_linejoin="round")
    L[5].add(d_circle(hx - 4 * s, hy - 2 * s, 2.6 * s) + d_circle(hx + 4 * s, hy - 2 * s, 2.6 * s), fill=pal["outline"])


def volcano(mm, x, y, w, h):
    """A smoking volcano with a glowing crater and lava tongues."""
    pal = mm.pal
    seed = mm.rnd.random()

    def draw(L):
        rnd = random.Random(seed)
        mountain(L, mm.svg, x, y, w, h, pal, rnd, 0.0, "volc")
        cx, cy = x, y - h * 0.86
        L[6].add(d_ellipse(cx, cy, w * 0.1, h * 0.04), fill="#2A120A", stroke=pal["outline"], stroke_width=4)
        L[6].add(d_ellipse(cx, cy + 2, w * 0.07, h * 0.022), fill="#FF9A30")
        tongues = []
        for dx in (-0.06, 0.02, 0.07):
            pts = [(cx + dx * w, cy + 4)]
            for k in range(1, 6):
                pts.append((pts[-1][0] + dx * w * 0.45 + rnd.uniform(-14, 14), cy + h * 0.13 * k))
            tongues.append(d_poly(pts, close=False))
        L[7].add("".join(tongues), fill="none", stroke="#FF7A1A", stroke_width=44, stroke_opacity=0.22, stroke_linecap="round",
                 stroke_linejoin="round")
        L[7].add("".join(tongues), fill="none", stroke="#2A120A", stroke_width=22, stroke_linecap="round", stroke_linejoin="round")
        L[7].add("".join(tongues), fill="none", stroke="#E8501E", stroke_width=15, stroke_linecap="round", stroke_linejoin="round")
        L[7].add("".join(tongues), fill="none", stroke="#FFC040", stroke_width=6, stroke_linecap="round", stroke_linejoin="round")
        smoke = "".join(d_circle(cx + k * 26 + rnd.uniform(-10, 10), cy - 40 - k * 55, 34 + k * 10) for k in range(5))
        L[7].add(smoke, fill="#4A3A36", fill_opacity=0.35)
        L[7].add("".join(d_circle(cx + k * 26 - 12, cy - 50 - k * 55, 16 + k * 5) for k in range(5)), fill="#8A7A74",
                 fill_opacity=0.3)

    mm.add(y, draw)
    mm.occupy(x, y, w * 0.8, h)


def frozen_lake(mm, x, y, rx, ry):
    svg, rnd = mm.svg, mm.rnd
    pts = blob(x, y, rx, ry, rnd, 14, 0.14)
    svg.path(d_smooth([(px + 12, py + 14) for px, py in pts]), fill=SHADOW, fill_opacity=0.18)
    svg.path(d_smooth(pts), fill="#F4F8FB", stroke=mm.pal["outline"], stroke_width=5)
    inner = [(x + (px - x) * 0.86, y + (py - y) * 0.82) for px, py in pts]
    svg.path(d_smooth(inner), fill=svg.rad("ice", [(0, "#D8F0FA"), (0.7, "#A6D6EC"), (1, "#7FB6D6")]),
             stroke="#8AB0C8", stroke_width=4)
    cracks = []
    for _ in range(7):
        a = rnd.uniform(0, math.tau)
        p0 = (x + math.cos(a) * rx * 0.15, y + math.sin(a) * ry * 0.15)
        p1 = (x + math.cos(a + 0.2) * rx * 0.5, y + math.sin(a + 0.2) * ry * 0.5)
        p2 = (x + math.cos(a - 0.1) * rx * 0.78, y + math.sin(a - 0.1) * ry * 0.76)
        cracks.append(d_poly([p0, p1, p2], close=False))
        cracks.append(d_poly([p1, (p1[0] + rnd.uniform(-40, 40), p1[1] + rnd.uniform(-30, 30))], close=False))
    svg.path("".join(cracks), fill="none", stroke="#FFFFFF", stroke_width=4, stroke_linejoin="round", stroke_linecap="round")
    svg.path("".join(cracks), fill="none", stroke="#6E9CBC", stroke_width=1.5, stroke_opacity=0.6)
    svg.path(d_ellipse(x - rx * 0.3, y - ry * 0.3, rx * 0.3, ry * 0.12), fill="#FFFFFF", fill_opacity=0.45)
    svg.path(d_ellipse(x + rx * 0.25, y + ry * 0.25, rx * 0.16, ry * 0.07), fill="#FFFFFF", fill_opacity=0.35)
    for px, py in inner:
        mm.clear.add(px, py, 50)
    mm.clear.add(x, y, min(rx, ry) * 0.9)


def mine(L, x, y, s, pal, rnd):
    """A mine mouth dug into a rocky knoll: timber frame, lantern, rails and a cart."""
    w, h = 120 * s, 95 * s
    shadow(L, x + 20 * s, y + 4 * s, w * 0.75, 20 * s, 0.3)
    knoll = [(x - w * 0.62, y), (x - w * 0.55, y - h * 0.5), (x - w * 0.3, y - h * 0.92), (x + w * 0.05, y - h),
             (x + w * 0.4, y - h * 0.8), (x + w * 0.6, y - h * 0.35), (x + w * 0.65, y)]
    L[2].add(d_poly(knoll), fill=pal["mtn_dark"], stroke=pal["outline"], stroke_width=5, stroke_linejoin="round")
    L[3].add(d_poly(knoll[:4] + [(x - w * 0.05, y - h * 0.5), (x - w * 0.3, y)]), fill=pal["mtn"])
    L[3].add(d_poly([knoll[2], knoll[3], knoll[4], (x + w * 0.1, y - h * 0.8), (x - w * 0.2, y - h * 0.78)]), fill="#F4F8FB")
    ax, ay, aw, ah = x, y, 34 * s, 52 * s
    arch = [(ax - aw, ay)] + [(ax - aw * math.cos(t), ay - ah + 16 * s - aw * 0.8 * math.sin(t))
                             for t in [k * math.pi / 8 for k in range(9)]] + [(ax + aw, ay)]
    L[4].add(d_poly(arch), fill="#15100C", stroke=pal["outline"], stroke_width=3)
    frame = "M%s %sL%s %sM%s %sL%s %sM%s %sL%s %s" % (
        n(ax - aw + 3 * s), n(ay), n(ax - aw + 3 * s), n(ay - ah + 4 * s),
        n(ax + aw - 3 * s), n(ay), n(ax + aw - 3 * s), n(ay - ah + 4 * s),
        n(ax - aw - 6 * s), n(ay - ah + 6 * s), n(ax + aw + 6 * s), n(ay - ah + 6 * s))
    L[5].add(frame, fill="none", stroke=pal["outline"], stroke_width=12 * s, stroke_linecap="round")
    L[6].add(frame, fill="none", stroke="#9A6A3A", stroke_width=7 * s, stroke_linecap="round")
    L[7].add(d_circle(ax + aw + 12 * s, ay - ah * 0.55, 9 * s), fill="#FFC040", fill_opacity=0.35)
    L[7].add(d_circle(ax + aw + 12 * s, ay - ah * 0.55, 4.5 * s), fill="#FFE080", stroke=pal["outline"], stroke_width=2)
    rails = "M%s %sL%s %sM%s %sL%s %s" % (n(ax - 12 * s), n(ay - 2), n(ax - 22 * s), n(ay + 44 * s),
                                          n(ax + 12 * s), n(ay - 2), n(ax + 22 * s), n(ay + 44 * s))
    sleepers = "".join("M%s %sL%s %s" % (n(ax - (14 + 2.2 * k) * s), n(ay + k * 9 * s), n(ax + (14 + 2.2 * k) * s),
                                          n(ay + k * 9 * s)) for k in range(1, 5))
    L[6].add(sleepers, fill="none", stroke="#6A4426", stroke_width=5 * s)
    L[7].add(rails, fill="none", stroke="#B8C0C8", stroke_width=3 * s)
    cx, cy = ax + 44 * s, ay + 30 * s
    L[7].add(d_poly([(cx - 16 * s, cy - 18 * s), (cx + 16 * s, cy - 18 * s), (cx + 12 * s, cy), (cx - 12 * s, cy)]),
             fill="#7A6A5A", stroke=pal["outline"], stroke_width=3, stroke_linejoin="round")
    L[7].add(d_ellipse(cx, cy - 19 * s, 14 * s, 5 * s), fill="#3A3A44")
    L[7].add(d_circle(cx - 4 * s, cy - 22 * s, 4 * s) + d_circle(cx + 5 * s, cy - 21 * s, 3.5 * s), fill="#F2B632")
    L[7].add(d_circle(cx - 8 * s, cy + 2 * s, 4 * s) + d_circle(cx + 8 * s, cy + 2 * s, 4 * s), fill="#2A2A30")


def snow_patches(mm, count):
    svg, rnd = mm.svg, mm.rnd
    d = []
    for _ in range(count):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(0, MAP_H)
        r = rnd.uniform(90, 260)
        d.append(d_smooth(blob(x, y, r, r * 0.5, rnd, 10, 0.25)))
    moss = []
    for _ in range(count // 2):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(0, MAP_H)
        r = rnd.uniform(120, 300)
        moss.append(d_smooth(blob(x, y, r, r * 0.55, rnd, 10, 0.25)))
    svg.path("".join(moss), fill="#7E9A84", fill_opacity=0.35)
    svg.path("".join(d), fill="#5E6E7E", fill_opacity=0.25, transform="translate(10 14)")
    svg.path("".join(d), fill="#F2F6FA", fill_opacity=0.85)
    svg.path("".join(d[: count // 2]), fill="#FFFFFF", fill_opacity=0.6)


def flowers(mm, clusters, colours):
    """Little meadow flowers in clusters, one path a colour."""
    rnd = mm.rnd
    dots = {c: [] for c in colours}
    for _ in range(clusters * 4):
        if clusters <= 0:
            break
        cx, cy = rnd.uniform(100, MAP_W - 100), rnd.uniform(100, MAP_H - 100)
        if not mm.clear.free(cx, cy, 50):
            continue
        clusters -= 1
        col = rnd.choice(colours)
        for _ in range(rnd.randint(5, 9)):
            dots[col].append(d_circle(cx + rnd.uniform(-40, 40), cy + rnd.uniform(-22, 22), rnd.uniform(3.5, 5.5)))
    for col, d in dots.items():
        mm.svg.path("".join(d), fill=col, stroke="#2E5A1C", stroke_width=1.5)


HUMANS_PAL = dict(
    ground_top="#8CC456", ground_bottom="#5C9A36", patch_light="#A8D66C", patch_dark="#4A8A2C",
    outline="#263618", trunk="#6B4424", trunk_light="#9A6A3E", crown_dark="#2E7429", crown="#4C9E36",
    crown_light="#96D45E", pine_dark="#22582A", pine="#3B8638",
    rock="#ABA89C", rock_dark="#77756C", rock_light="#DAD7CA",
    mtn="#8C98A6", mtn_dark="#5A6676", mtn_light="#CAD3DC",
    hill="#6FAE43", hill_light="#B4E070", hill_dark="#3C7424", hill_edge="#2F5A1C",
    road_edge="#7A5532", road="#C9A46A", road_light="#E0C38C", road_dash="#F3E0B4",
    plaza="#D6BE88", plaza_light="#EEDCAE", plaza_edge="#A5865A",
    water="#3C7FD1", water_deep="#2C62AE", water_light="#9ED0F4", bank="#D9C890", bank_edge="#B8A46C",
    bank_dark="#3E6E24", hedge="#3F7A2A")


def humans_map():
    plan = dict(seed=11, pal=HUMANS_PAL, bridge="wood",
                centre=[(330, 2280), (1150, 2230), (1850, 1850), (2350, 1350), (2950, 930), (3700, 780), (4450, 620)],
                width=290,
                waters=[dict(kind="water", width=110,
                             pts=[(2150, -120), (2300, 400), (2220, 850), (2340, 1150), (2360, 1720), (2700, 2150),
                                  (3300, 2330), (3950, 2450), (4950, 2600)])])
    mm = MapMaker(plan)
    svg = mm.svg
    draw_ground(svg, mm.pal, mm.rnd, mm.clear)
    # a lake in the south east fed by the river
    lake = blob(4350, 2560, 420, 190, mm.rnd, 14, 0.12)
    svg.path(d_smooth([(x + 14, y + 16) for x, y in lake]), fill=mm.pal["bank_dark"], fill_opacity=0.4)
    svg.path(d_smooth(lake), fill=mm.pal["bank"], stroke=mm.pal["bank_edge"], stroke_width=8)
    inner = [(4350 + (x - 4350) * 0.9, 2560 + (y - 2560) * 0.86) for x, y in lake]
    svg.path(d_smooth(inner), fill=svg.rad("lake", [(0, "#5A9BE0"), (0.8, mm.pal["water"]), (1, mm.pal["water_deep"])]))
    for k in range(9):
        gx, gy = 4350 + mm.rnd.uniform(-300, 300), 2560 + mm.rnd.uniform(-110, 110)
        svg.path("M%d %dq20 -8 40 0" % (gx, gy), fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.5,
                 stroke_linecap="round")
    for x, y in inner:
        mm.clear.add(x, y, 60)
    mm.clear.add(4350, 2560, 300)
    # mountains along the north-west and the north edge
    mm.mountains([(-50, 420), (700, 380), (1500, 300), (2000, 250)], 16, (380, 620), (0.7, 0.95), (0.22, 0.36))
    mm.mountains([(-40, 900), (400, 760), (900, 640)], 6, (320, 480), (0.6, 0.8), 0.0)
    mm.mountains([(2600, 240), (3400, 250), (4200, 230), (4900, 250)], 12, (320, 520), (0.6, 0.85), (0.0, 0.28))
    fields(mm, 9, (200, 1000, 3400, 2800))
    mm.draw_paths()
    mm.scatter(5, watchtower, (1.0, 1.2), 50, 130)
    mm.scatter(3, windmill, (1.0, 1.15), 55, 100, region=(300, 1000, 3200, 2800))
    mm.hills(13, (260, 520))
    mm.forests(34, (130, 330), [(tree_round, 3), (lambda L, x, y, s, p, r: tree_pine(L, x, y, s, p, r), 1)])
    mm.forests(40, (50, 110), [(tree_round, 3), (bushes, 2)], density=0.8)
    mm.scatter(40, rock, (0.7, 1.2), 26, 24)
    mm.scatter(70, bushes, (0.8, 1.2), 18, 20)
    svg.path(tufts(mm.rnd, (60, 60, MAP_W - 60, MAP_H - 60), 450, 2.2, mm.clear), fill="none", stroke="#3E7A26",
             stroke_width=3, stroke_linecap="round", stroke_opacity=0.7)
    flowers(mm, 55, ("#FFF4DC", "#F2B632", "#E8392C", "#B07AE0"))
    return mm.finish(os.path.join(MENUS, "maps", "humans.svg"))


ORCS_PAL = dict(
    ground_top="#C47A48", ground_bottom="#94502E", patch_light="#E4A86E", patch_dark="#6E301A",
    outline="#2A140C", trunk="#4A2C1C", trunk_light="#8A5A3A", crown_dark="#5A5A28", crown="#7A7634",
    crown_light="#A09A48", pine_dark="#3E4A22", pine="#5A6A2E",
    rock="#A65C3A", rock_dark="#6A3222", rock_light="#D8906A",
    mtn="#A4573A", mtn_dark="#5E2A1C", mtn_light="#D48A60",
    hill="#B0683E", hill_light="#D89868", hill_dark="#7A3A22", hill_edge="#5A2A18",
    road_edge="#5A2E1A", road="#D8A474", road_light="#EAC092", road_dash="#F6DDB6",
    plaza="#D2A274", plaza_light="#E8C49A", plaza_edge="#8E5A3A", hedge="#6A3A20")

DWARVES_PAL = dict(
    ground_top="#A6B8BE", ground_bottom="#7A8C92", patch_light="#CAD6DA", patch_dark="#5E7078",
    outline="#1C2632", trunk="#5A3E2A", trunk_light="#8A6A4A", crown_dark="#2A5A46", crown="#3E7A5C",
    crown_light="#7AB090", pine_dark="#1E4638", pine="#2F6A50",
    rock="#9AA6B2", rock_dark="#64707E", rock_light="#D0D8E2",
    mtn="#8C9CB2", mtn_dark="#52627A", mtn_light="#C8D4E2",
    hill="#8FA09E", hill_light="#C2CECC", hill_dark="#5E7070", hill_edge="#3E4E54",
    road_edge="#54483C", road="#BBA78A", road_light="#D6C6A8", road_dash="#ECE0C8",
    plaza="#C6C0B2", plaza_light="#E2DDD2", plaza_edge="#7C7870",
    bank_dark="#4E5E66", hedge="#4E5E56")


def cracked_earth(mm, count):
    """Sun-baked mud: patches of polygonal cracks."""
    svg, rnd = mm.svg, mm.rnd
    d = []
    for _ in range(count):
        cx, cy = rnd.uniform(100, MAP_W - 100), rnd.uniform(100, MAP_H - 100)
        r = rnd.uniform(120, 220)
        step = 46
        for gx in range(-int(r), int(r), step):
            for gy in range(-int(r * 0.6), int(r * 0.6), int(step * 0.7)):
                x, y = cx + gx + rnd.uniform(-12, 12), cy + gy + rnd.uniform(-8, 8)
                if (gx / r) ** 2 + (gy / (r * 0.6)) ** 2 > 1 or not mm.clear.free(x, y, 6):
                    continue
                d.append(d_poly([(x, y), (x + step * 0.55 + rnd.uniform(-6, 6), y + rnd.uniform(-8, 8)),
                                 (x + step * 0.9, y + step * 0.3)], close=False))
                d.append(d_poly([(x, y), (x + rnd.uniform(-10, 10), y + step * 0.55)], close=False))
    svg.path("".join(d), fill="none", stroke="#5A2814", stroke_width=3, stroke_opacity=0.4, stroke_linejoin="round")


def orcs_map():
    plan = dict(seed=23, pal=ORCS_PAL, bridge="wood",
                centre=[(330, 720), (800, 1500), (1500, 2150), (2300, 2250), (3000, 1750), (3500, 1100), (4450, 800)],
                width=290,
                waters=[dict(kind="lava", width=70,
                             pts=[(2150, 700), (2250, 1100), (2380, 1500), (2380, 1810), (2364, 2195), (2330, 2600), (2300, 2990)]),
                        dict(kind="canyon", width=120,
                             pts=[(3900, -100), (3800, 400), (3700, 1020), (3760, 1400), (4100, 1800), (4500, 2100), (4950, 2250)])])
    mm = MapMaker(plan)
    svg, rnd = mm.svg, mm.rnd
    draw_ground(svg, mm.pal, rnd, mm.clear)
    # wind-swept dust streaks
    streaks = []
    for _ in range(70):
        x, y = rnd.uniform(0, MAP_W), rnd.uniform(0, MAP_H)
        ln = rnd.uniform(120, 320)
        streaks.append("M%d %dq%d %d %d %d" % (x, y, ln / 2, rnd.uniform(-20, 20), ln, rnd.uniform(-10, 10)))
    svg.path("".join(streaks), fill="none", stroke="#E8B080", stroke_width=6, stroke_opacity=0.25, stroke_linecap="round")
    volcano(mm, 2050, 780, 760, 560)
    cracked_earth(mm, 14)
    lava_cracks(mm, 26, (100, 150, MAP_W - 100, MAP_H - 80))
    mm.mountains([(-50, 380), (600, 330), (1400, 300)], 12, (340, 560), (0.65, 0.9), 0.0)
    mm.mountains([(2700, 300), (3400, 260), (4300, 280), (4900, 300)], 10, (320, 520), (0.6, 0.9), 0.0)
    mm.mountains([(-40, 2700), (400, 2650), (900, 2750)], 4, (300, 460), (0.55, 0.75), 0.0)
    mm.draw_paths()
    mm.scatter(16, mesa, (0.8, 1.4), 110, 90)
    mm.forests(26, (90, 200), [(tree_dead, 1)], density=0.35)
    mm.scatter(55, spike_rocks, (0.8, 1.5), 36, 70)
    mm.scatter(50, rock, (0.7, 1.3), 26, 24)
    mm.scatter(22, bones, (0.9, 1.3), 36, 20)
    mm.scatter(40, tree_dead, (0.7, 1.2), 30, 60)
    svg.path(tufts(rnd, (60, 60, MAP_W - 60, MAP_H - 60), 420, 2.0, mm.clear), fill="none", stroke="#6A5A24",
             stroke_width=3, stroke_linecap="round", stroke_opacity=0.6)
    return mm.finish(os.path.join(MENUS, "maps", "orcs.svg"))


def dwarves_map():
    plan = dict(seed=37, pal=DWARVES_PAL, bridge="stone",
                centre=[(400, 2350), (700, 1500), (1250, 800), (2000, 650), (2600, 1300), (3200, 2050), (3900, 1850), (4400, 800)],
                width=290,
                waters=[dict(kind="ice", width=100,
                             pts=[(1500, -100), (1400, 700), (1420, 1171), (1600, 1800), (1700, 2400), (1800, 2990)])])
    mm = MapMaker(plan)
    svg, rnd = mm.svg, mm.rnd
    draw_ground(svg, mm.pal, rnd, mm.clear)
    snow_patches(mm, 60)
    frozen_lake(mm, 2450, 2400, 360, 170)
    frozen_lake(mm, 4050, 2520, 300, 150)
    frozen_lake(mm, 3050, 330, 230, 110)
    mm.mountains([(-50, 330), (500, 300), (1200, 280), (2000, 260), (2700, 300)], 18, (380, 640), (0.75, 1.05), (0.3, 0.45))
    mm.mountains([(3500, 320), (4200, 260), (4900, 300)], 8, (380, 600), (0.75, 1.0), (0.3, 0.45))
    mm.mountains([(2700, 1050), (3000, 900), (3500, 1000), (3900, 1150)], 8, (300, 520), (0.7, 1.0), (0.25, 0.4))
    mm.mountains([(-40, 1200), (150, 1100)], 3, (300, 460), (0.7, 0.9), (0.25, 0.4))
    mm.mountains([(400, 2900), (1000, 2850), (2200, 2950), (3000, 2900), (4900, 2950)], 12, (320, 520), (0.6, 0.85),
                 (0.25, 0.4))
    mm.draw_paths()
    mm.scatter(5, mine, (1.35, 1.5), 75, 100)
    mm.forests(40, (110, 280), [(lambda L, x, y, s, p, r: tree_pine(L, x, y, s, p, r, True), 5), (rock, 1)], density=0.8)
    mm.scatter(60, rock, (0.7, 1.3), 26, 24)
    mm.scatter(30, lambda L, x, y, s, p, r: tree_pine(L, x, y, s, p, r, True), (0.8, 1.1), 24, 60)
    svg.path(tufts(rnd, (60, 60, MAP_W - 60, MAP_H - 60), 400, 2.0, mm.clear), fill="none", stroke="#4E6460",
             stroke_width=3, stroke_linecap="round", stroke_opacity=0.6)
    return mm.finish(os.path.join(MENUS, "maps", "dwarves.svg"))


# ---------------------------------------------------------------------------
# Shared props: swords, axes, rims
# ---------------------------------------------------------------------------

INK = "#3B2A1A"
GOLD = "#F2B632"
GOLD_DARK = "#B07A10"
GOLD_LIGHT = "#FFE08A"


def frame_at(hx, hy, ang):
    c, s = math.cos(ang), math.sin(ang)
    return lambda u, v: (hx + c * u - s * v, hy + s * u + c * v)


def sword(svg, hx, hy, ang, length, k=1.0, ink=INK, steel=("#E4EAF0", "#9AA8B8"), guard=GOLD, grip="#6A4426",
          sw=None):
    """A sword whose crossguard centre is at (hx, hy), the blade pointing along ang."""
    at = frame_at(hx, hy, ang)
    sw = sw if sw is not None else 3.0 * k
    bw = 7 * k
    tip = length
    blade = [at(0, -bw), at(tip - 16 * k, -bw), at(tip, 0), at(tip - 16 * k, bw), at(0, bw)]
    svg.poly(blade, fill=steel[1], stroke=ink, stroke_width=sw, stroke_linejoin="round")
    svg.poly([at(0, -bw + 1 * k), at(tip - 16 * k, -bw + 1 * k), at(tip - 3 * k, 0), at(0, 0)], fill=steel[0])
    svg.path(d_poly([at(6 * k, 0), at(tip - 22 * k, 0)], False), fill="none", stroke=steel[1], stroke_width=1.6 * k)
    g = 22 * k
    svg.poly([at(-5 * k, -7 * k), at(-5 * k, 7 * k), at(-8 * k, 0)], fill=grip)
    svg.path(d_poly([at(-22 * k, 0), at(-4 * k, 0)], False), fill="none", stroke=ink, stroke_width=10 * k + sw, stroke_linecap="round")
    svg.path(d_poly([at(-22 * k, 0), at(-4 * k, 0)], False), fill="none", stroke=grip, stroke_width=10 * k, stroke_linecap="round")
    svg.path("".join(d_poly([at(-19 * k + 5 * i * k, -5 * k), at(-17 * k + 5 * i * k, 5 * k)], False) for i in range(3)),
             fill="none", stroke=mix(grip, "#000000", 0.35), stroke_width=1.6 * k)
    svg.poly([at(-3 * k, -g), at(3 * k, -g - 2 * k), at(5 * k, 0), at(3 * k, g + 2 * k), at(-3 * k, g), at(-1 * k, 0)],
             fill=guard, stroke=ink, stroke_width=sw, stroke_linejoin="round")
    svg.path(d_poly([at(0, -g + 3 * k), at(0, g - 3 * k)], False), fill="none", stroke=GOLD_LIGHT, stroke_width=1.6 * k,
             stroke_opacity=0.8)
    p = at(-28 * k, 0)
    svg.circle(p[0], p[1], 7 * k, fill=guard, stroke=ink, stroke_width=sw)
    svg.circle(p[0] - 2 * k, p[1] - 2 * k, 2.4 * k, fill=GOLD_LIGHT)


def axe(svg, hx, hy, ang, length, k=1.0, ink=INK, sw=None):
    """A battle axe: handle from (hx, hy) along ang, a bearded head near its end."""
    at = frame_at(hx, hy, ang)
    sw = sw if sw is not None else 3.0 * k
    svg.path(d_poly([at(0, 0), at(length, 0)], False), fill="none", stroke=ink, stroke_width=11 * k + sw, stroke_linecap="round")
    svg.path(d_poly([at(0, 0), at(length, 0)], False), fill="none", stroke="#8A5A30", stroke_width=11 * k, stroke_linecap="round")
    svg.path(d_poly([at(4 * k, -2.5 * k), at(length - 4 * k, -2.5 * k)], False), fill="none", stroke="#B88450",
             stroke_width=3 * k, stroke_linecap="round")
    for u in (length * 0.12, length * 0.2):
        svg.path(d_poly([at(u, -7 * k), at(u + 4 * k, 7 * k)], False), fill="none", stroke="#4A2E14", stroke_width=3.5 * k)
    hu = length - 26 * k
    head = [at(hu - 10 * k, -6 * k), at(hu - 22 * k, -30 * k), at(hu - 30 * k, -50 * k), at(hu + 8 * k, -56 * k),
            at(hu + 32 * k, -50 * k), at(hu + 20 * k, -28 * k), at(hu + 12 * k, -6 * k)]
    svg.poly(head, fill="#9AA8B8", stroke=ink, stroke_width=sw, stroke_linejoin="round")
    svg.poly([at(hu - 6 * k, -10 * k), at(hu - 20 * k, -34 * k), at(hu - 26 * k, -47 * k), at(hu + 4 * k, -51 * k),
              at(hu + 4 * k, -10 * k)], fill="#DDE4EC")
    svg.path(d_poly([at(hu - 27 * k, -48 * k), at(hu + 8 * k, -53 * k), at(hu + 30 * k, -48 * k)], False), fill="none",
             stroke="#F6F9FC", stroke_width=2.5 * k, stroke_linecap="round")
    back = [at(hu - 4 * k, 6 * k), at(hu - 8 * k, 22 * k), at(hu + 8 * k, 26 * k), at(hu + 6 * k, 6 * k)]
    svg.poly(back, fill="#7A8898", stroke=ink, stroke_width=sw, stroke_linejoin="round")
    p = at(hu, 0)
    svg.circle(p[0], p[1], 4 * k, fill=GOLD, stroke=ink, stroke_width=2 * k)


def spear(svg, hx, hy, ang, length, k=1.0, ink=INK, sw=None):
    at = frame_at(hx, hy, ang)
    sw = sw if sw is not None else 3.0 * k
    svg.path(d_poly([at(0, 0), at(length - 30 * k, 0)], False), fill="none", stroke=ink, stroke_width=9 * k + sw, stroke_linecap="round")
    svg.path(d_poly([at(0, 0), at(length - 30 * k, 0)], False), fill="none", stroke="#9A6A3A", stroke_width=9 * k, stroke_linecap="round")
    head = [at(length - 36 * k, -5 * k), at(length - 28 * k, -12 * k), at(length, 0), at(length - 28 * k, 12 * k), at(length - 36 * k, 5 * k)]
    svg.poly(head, fill="#A9B8C8", stroke=ink, stroke_width=sw, stroke_linejoin="round")
    svg.poly([at(length - 33 * k, -4 * k), at(length - 28 * k, -10 * k), at(length - 3 * k, 0), at(length - 33 * k, 0)], fill="#E4EAF0")
    q = at(length - 36 * k, 0)
    svg.circle(q[0], q[1], 5.5 * k, fill=GOLD, stroke=ink, stroke_width=2 * k)


def soft_shadow(svg, cx, cy, rx, ry, op=0.3, steps=4):
    """A soft-edged shadow from stacked translucent ellipses."""
    for i in range(steps):
        f = 1 - i / steps * 0.45
        svg.ellipse(cx, cy, rx * f, ry * f, fill=SHADOW, fill_opacity=op / steps * 1.6)


# ---------------------------------------------------------------------------
# Level markers
# ---------------------------------------------------------------------------

def city_humans():
    svg = Svg(240, 240)
    o = "#2A2218"
    soft_shadow(svg, 124, 202, 104, 20, 0.4)
    stone = svg.lin("stone", [(0, "#D8D2C2"), (1, "#A8A294")], 0, 0, 1, 0.3)
    # keep behind the wall
    svg.rect(86, 58, 68, 90, fill=stone, stroke=o, stroke_width=4, stroke_linejoin="round")
    svg.rect(122, 58, 32, 90, fill="#8E887A", fill_opacity=0.55)
    svg.path("".join("M86 %dH154" % y for y in (76, 94, 112, 130)), fill="none", stroke="#8A8476", stroke_width=2)
    svg.path("".join("M%d %dv18" % (x + (9 if (y // 18) % 2 else 0), y) for y in (58, 76, 94, 112, 130) for x in (98, 120, 142)),
             fill="none", stroke="#8A8476", stroke_width=2)
    svg.path("M80 60L120 24L160 60Z", fill="#3C6FC0", stroke=o, stroke_width=4, stroke_linejoin="round")
    svg.path("M88 58L120 28L111 58Z", fill="#6FA0E6")
    svg.path("M92 60h56", fill="none", stroke="#27508E", stroke_width=5)
    svg.rect(114, 86, 12, 20, rx=6, fill="#2A2018", stroke=o, stroke_width=2)
    svg.rect(116.5, 92, 7, 12, rx=3.5, fill="#F2B632")
    svg.path("M120 26V6", fill="none", stroke=o, stroke_width=3.5, stroke_linecap="round")
    svg.path("M121 8C132 4 140 14 152 10L150 26C139 30 131 20 121 24Z", fill="#3C7FD1", stroke=o, stroke_width=2.5,
             stroke_linejoin="round")
    svg.path("M134 12l3 5l-3 5l-3 -5Z", fill=GOLD)
    # curtain wall
    svg.rect(40, 128, 160, 72, fill=stone, stroke=o, stroke_width=4)
    svg.rect(40, 128, 160, 10, fill="#E6E0D0")
    svg.path("".join("M%d 120h14v10h-14Z" % x for x in range(44, 196, 24)), fill="#DCD6C6", stroke=o, stroke_width=3,
             stroke_linejoin="round")
    svg.path("".join("M40 %dH200" % y for y in (152, 176)), fill="none", stroke="#8A8476", stroke_width=2)
    svg.path("".join("M%d %dv24" % (x + (10 if y == 152 else 0), y) for y in (128, 152, 176) for x in range(56, 200, 22)),
             fill="none", stroke="#8A8476", stroke_width=2)
    svg.rect(140, 128, 60, 72, fill="#6E6A5E", fill_opacity=0.3)
    # gate
    svg.path("M98 200V164C98 150 108 142 120 142C132 142 142 150 142 164V200Z", fill="#DCD6C6", stroke=o, stroke_width=4)
    svg.path("M104 200V166C104 156 111 149 120 149C129 149 136 156 136 166V200Z", fill="#3A2414", stroke=o, stroke_width=2.5)
    svg.path("M112 151V200M120 149V200M128 151V200M104 166H136M104 180H136", fill="none", stroke="#6A4A2A", stroke_width=2.5)
    svg.path("M115 140h10l-2 8h-6Z", fill=GOLD, stroke=o, stroke_width=2)
    # banners on the wall
    for bx in (72, 160):
        svg.path("M%d 140h18v30l-9 -6l-9 6Z" % bx, fill="#3C7FD1", stroke=o, stroke_width=2.5, stroke_linejoin="round")
        svg.path("M%d 147l4 5l-4 5l-4 -5Z" % (bx + 9), fill=GOLD)
    # side towers
    for tx in (34, 206):
        svg.rect(tx - 22, 100, 44, 100, fill=stone, stroke=o, stroke_width=4)
        svg.rect(tx + 4, 100, 18, 100, fill="#6E6A5E", fill_opacity=0.35)
        svg.path("".join("M%d %dH%d" % (tx - 22, y, tx + 22) for y in (124, 148, 172)), fill="none", stroke="#8A8476", stroke_width=2)
        svg.rect(tx - 4, 128, 8, 16, rx=4, fill="#2A2018")
        svg.rect(tx - 2, 133, 4, 9, rx=2, fill="#F2B632")
        svg.path("M%d 102L%d 44L%d 102Z" % (tx - 28, tx, tx + 28), fill="#3C6FC0", stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.path("M%d 100L%d 48L%d 100Z" % (tx - 22, tx, tx - 8), fill="#6FA0E6")
        svg.path("M%d 102H%d" % (tx - 24, tx + 24), fill="none", stroke="#27508E", stroke_width=5)
        svg.path("M%d 44V28" % tx, fill="none", stroke=o, stroke_width=3)
        svg.path("M%d 28l16 4l-16 5Z" % (tx + 1), fill=GOLD, stroke=o, stroke_width=2, stroke_linejoin="round")
    svg.path("M14 200H226", fill="none", stroke=o, stroke_width=4, stroke_linecap="round")
    svg.path("M22 206C60 212 180 212 218 206", fill="none", stroke="#6E8A4A", stroke_width=5, stroke_linecap="round",
             stroke_opacity=0.6)
    svg.save(os.path.join(MENUS, "city_humans.svg"))


def city_orcs():
    svg = Svg(240, 240)
    o = "#22120A"
    soft_shadow(svg, 124, 202, 106, 20, 0.42)
    # hide tents behind the palisade
    for tx, ty, w, h, c1, c2 in ((78, 132, 50, 98, "#C49A64", "#9A7044"), (160, 128, 58, 110, "#B0824E", "#84582E")):
        svg.path("M%d %dL%d %d" % (tx - 6, ty - h - 14, tx + 8, ty - h + 20), fill="none", stroke=o, stroke_width=8, stroke_linecap="round")
        svg.path("M%d %dL%d %d" % (tx - 6, ty - h - 14, tx + 8, ty - h + 20), fill="none", stroke="#6A4426", stroke_width=4, stroke_linecap="round")
        svg.path("M%d %dL%d %d" % (tx + 10, ty - h - 10, tx - 4, ty - h + 20), fill="none", stroke="#6A4426", stroke_width=4, stroke_linecap="round")
        svg.path("M%d %dL%d %dQ%d %d %d %dZ" % (tx, ty - h, tx + w, ty, tx, ty + 8, tx - w, ty), fill=c1, stroke=o, stroke_width=4,
                 stroke_linejoin="round")
        svg.path("M%d %dL%d %dQ%d %d %d %dZ" % (tx, ty - h, tx + w, ty, tx + w * 0.4, ty + 6, tx + 4, ty - 10), fill=c2)
        svg.path("M%d %dL%d %dM%d %dL%d %d" % (tx - 4, ty - h + 30, tx - w * 0.5, ty - 6, tx + 6, ty - h + 40, tx + w * 0.45, ty - 10),
                 fill="none", stroke=o, stroke_width=2, stroke_dasharray=None, stroke_opacity=0.6)
        svg.path("M%d %dl%d %dl%d %dZ" % (tx - 14, ty - h * 0.45, 18, -4, -4, 16), fill="#D8B888", stroke=o, stroke_width=2)
        svg.path("M%d %dq10 -6 20 0" % (tx - 12, ty - h * 0.2), fill="none", stroke="#6A1A10", stroke_width=4, stroke_linecap="round")
    # the palisade
    logs = []
    x = 20
    k = 0
    rnd = random.Random(5)
    while x < 220:
        w = rnd.uniform(13, 17)
        top = 128 + abs(x - 120) * 0.12 + rnd.uniform(-6, 6) - (8 if k % 2 else 0)
        base = 200 - (1 - ((x - 120) / 100) ** 2) * -4
        logs.append((x, w, top, base))
        x += w - 1
        k += 1
    for x, w, top, base in logs:
        if 104 < x + w / 2 < 136:
            continue
        col = "#8A5A30" if int(x) % 3 else "#7A4E26"
        svg.path("M%s %sL%s %sL%s %sL%s %sL%s %sZ" % (n(x), n(base), n(x), n(top + 12), n(x + w / 2), n(top), n(x + w), n(top + 12),
                                                     n(x + w), n(base)), fill=col, stroke=o, stroke_width=3, stroke_linejoin="round")
        svg.path("M%s %sL%s %s" % (n(x + w * 0.3), n(top + 10), n(x + w * 0.3), n(base - 4)), fill="none", stroke="#B07A44",
                 stroke_width=2.5, stroke_linecap="round")
        svg.path("M%s %sL%s %sL%s %sZ" % (n(x + 2), n(top + 12), n(x + w / 2), n(top + 1), n(x + w / 2), n(top + 12)), fill="#C89860")
    svg.path("M18 162Q120 172 222 162", fill="none", stroke=o, stroke_width=8, stroke_linecap="round")
    svg.path("M18 162Q120 172 222 162", fill="none", stroke="#C8A070", stroke_width=4, stroke_linecap="round")
    svg.path("M18 186Q120 194 222 186", fill="none", stroke=o, stroke_width=7, stroke_linecap="round")
    svg.path("M18 186Q120 194 222 186", fill="none", stroke="#C8A070", stroke_width=3.5, stroke_linecap="round")
    # gate gap with a fire glow and the skull totem
    svg.path("M104 200V150H136V200Z", fill="#2A140A")
    svg.circle(120, 188, 22, fill="#FF8A2A", fill_opacity=0.25)
    svg.circle(120, 190, 12, fill="#FFB040", fill_opacity=0.35)
    svg.rect(115, 96, 10, 108, rx=3, fill="#6A4426", stroke=o, stroke_width=3)
    svg.path("M117 100V200", fill="none", stroke="#9A6A3A", stroke_width=2.5)
    svg.path("M92 116Q120 128 148 116", fill="none", stroke=o, stroke_width=8, stroke_linecap="round")
    svg.path("M92 116Q120 128 148 116", fill="none", stroke="#E6DCC2", stroke_width=4, stroke_linecap="round")
    svg.path("M98 80C90 70 92 56 100 50C98 62 104 70 110 74Z M142 80C150 70 148 56 140 50C142 62 136 70 130 74Z",
             fill="#E6DCC2", stroke=o, stroke_width=3, stroke_linejoin="round")
    svg.path("M104 88C102 70 110 62 120 62C130 62 138 70 136 88C136 96 130 100 128 106H112C110 100 104 96 104 88Z",
             fill="#EEE6D2", stroke=o, stroke_width=3.5, stroke_linejoin="round")
    svg.path("M110 80a5 5 0 1 0 8 0Z M122 80a5 5 0 1 0 8 0Z", fill="#C8301A")
    svg.ellipse(114, 83, 4.5, 5, fill="#22120A")
    svg.ellipse(126, 83, 4.5, 5, fill="#22120A")
    svg.path("M117 94l3 -5l3 5Z", fill="#22120A")
    svg.path("M112 106v-5M116 106v-5M120 106v-5M124 106v-5M128 106v-5", fill="none", stroke=o, stroke_width=2)
    svg.path("M108 66q6 -4 12 0", fill="none", stroke="#C8301A", stroke_width=3, stroke_linecap="round")
    svg.path("M146 118l10 22l-8 -2l4 12", fill="none", stroke=o, stroke_width=2.5, stroke_linecap="round")
    svg.path("M150 124l-4 10l8 6Z", fill="#C8452F", stroke=o, stroke_width=2, stroke_linejoin="round")
    svg.path("M94 118l-10 22M90 122l4 14", fill="none", stroke=o, stroke_width=2.5, stroke_linecap="round")
    svg.path("M86 124l-6 12l8 4Z", fill="#3A3A3A", stroke=o, stroke_width=2, stroke_linejoin="round")
    svg.path("M14 200H226", fill="none", stroke=o, stroke_width=4, stroke_linecap="round")
    svg.save(os.path.join(MENUS, "city_orcs.svg"))


def city_dwarves():
    svg = Svg(240, 240)
    o = "#1A222C"
    soft_shadow(svg, 122, 202, 108, 20, 0.42)
    rock = [(10, 200), (14, 150), (30, 112), (52, 86), (70, 52), (96, 34), (122, 40), (148, 28), (176, 50), (196, 84),
            (214, 110), (226, 152), (230, 200)]
    svg.poly(rock, fill="#6A7A90", stroke=o, stroke_width=4, stroke_linejoin="round")
    svg.poly([(10, 200), (14, 150), (30, 112), (52, 86), (70, 52), (96, 34), (122, 40), (120, 90), (80, 120), (60, 200)],
             fill="#97A6BA")
    svg.poly([(176, 50), (196, 84), (214, 110), (226, 152), (230, 200), (190, 200), (170, 120)], fill="#56647A")
    svg.path("M40 140l18 -8M30 170l14 -4M196 130l14 10M190 168l20 6M150 60l10 14M80 70l-8 16", fill="none", stroke=o,
             stroke_width=2.5, stroke_opacity=0.5, stroke_linecap="round")
    svg.path("M38 120l12 -6M64 90l10 -10M60 150l12 -4", fill="none", stroke="#C8D4E2", stroke_width=3, stroke_linecap="round")
    # snow on the crags
    svg.path("M52 86L70 52L96 34L122 40L148 28L176 50L196 84L184 80L176 90L164 74L150 82L138 66L122 76L108 62L94 74L82 64L66 84Z",
             fill="#F4F8FC", stroke=o, stroke_width=3, stroke_linejoin="round")
    svg.path("M148 28L176 50L196 84L184 80L176 90L164 74L150 82Z", fill="#C2D2E4")
    # the carved gate
    svg.path("M60 200V110L120 80L180 110V200Z", fill="#8C96A4", stroke=o, stroke_width=4, stroke_linejoin="round")
    svg.path("M60 110L120 80L180 110L170 116L120 92L70 116Z", fill="#B8C2CE")
    svg.path("M70 200V120H86V200Z M154 200V120H170V200Z", fill="#A8B2BE", stroke=o, stroke_width=3)
    svg.path("M74 124V196M158 124V196", fill="none", stroke="#D8E0E8", stroke_width=2.5)
    svg.path("M66 120H90M150 120H174M66 196H90M150 196H174", fill="none", stroke=o, stroke_width=4, stroke_linecap="round")
    svg.path("M94 200V134C94 120 106 112 120 112C134 112 146 120 146 134V200Z", fill="#3E4654", stroke=o, stroke_width=4)
    svg.path("M120 114V200", fill="none", stroke=o, stroke_width=3)
    svg.path("M100 200V136C100 126 108 119 117 118V200Z", fill="#545E6E")
    svg.path("M123 118C132 119 140 126 140 136V200H123Z", fill="#485262")
    # runes glowing on the door
    runes = "M104 142l6 -8l6 8M107 152v14M104 160l6 -4M128 134v14l6 -6M126 156l8 8l-8 8M106 176h8l-4 8M128 180l6 6"
    svg.path(runes, fill="none", stroke="#6FE0FF", stroke_width=6, stroke_opacity=0.3, stroke_linecap="round", stroke_linejoin="round")
    svg.path(runes, fill="none", stroke="#BFF4FF", stroke_width=2.5, stroke_linecap="round", stroke_linejoin="round")
    svg.circle(120, 100, 10, fill=GOLD, stroke=o, stroke_width=3)
    svg.path("M114 100l6 -6l6 6l-6 6Z", fill="#8A5A10")
    svg.path("M84 96L120 78L156 96", fill="none", stroke=GOLD, stroke_width=3, stroke_linecap="round")
    # lanterns on the pillars
    for lx in (78, 162):
        svg.circle(lx, 136, 12, fill="#FFC040", fill_opacity=0.25)
        svg.rect(lx - 5, 130, 10, 13, rx=2, fill="#FFE08A", stroke=o, stroke_width=2.5)
        svg.path("M%d 130h14" % (lx - 7), fill="none", stroke=o, stroke_width=3, stroke_linecap="round")
    svg.path("M40 200H200", fill="none", stroke=o, stroke_width=4, stroke_linecap="round")
    svg.path("M86 200L80 214H160L154 200Z", fill="#A8B2BE", stroke=o, stroke_width=3, stroke_linejoin="round")
    svg.path("M92 206H148", fill="none", stroke="#D8E0E8", stroke_width=2)
    svg.save(os.path.join(MENUS, "city_dwarves.svg"))


def city_sign():
    """A plank in light greys: the game tints it brown (locked) or green (open)."""
    svg = Svg(260, 84)
    svg.path("M18 14C60 9 200 9 242 14C251 15 255 22 255 30V56C255 64 250 71 242 72C200 77 60 77 18 72C10 71 5 64 5 56V30C5 22 10 15 18 14Z",
             fill="#6E6E6E", fill_opacity=0.35, transform=None)
    svg.path("M16 8C60 3 200 3 244 8C252 9 256 16 256 24V54C256 62 251 68 244 69C200 74 60 74 16 69C9 68 4 62 4 54V24C4 16 9 9 16 8Z",
             fill=svg.lin("plank", [(0, "#FFFFFF"), (0.55, "#F2F2F2"), (1, "#D6D6D6")]), stroke="#7C7C7C", stroke_width=4)
    svg.path("M22 24C70 20 120 26 170 22C200 20 224 22 238 24M26 52C80 56 140 50 190 54C210 56 226 54 236 52"
             "M40 38C60 36 76 40 92 38M178 40C198 38 214 42 232 40",
             fill="none", stroke="#BDBDBD", stroke_width=2.5, stroke_linecap="round")
    svg.ellipse(60, 46, 9, 4, fill="none", stroke="#C4C4C4", stroke_width=2)
    svg.path("M16 12C60 7 200 7 244 12", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round")
    svg.path("M10 60C12 64 14 66 18 66C60 71 200 71 242 66", fill="none", stroke="#A8A8A8", stroke_width=3, stroke_linecap="round")
    for nx in (20, 240):
        svg.circle(nx, 39, 5, fill="#8A8A8A", stroke="#5E5E5E", stroke_width=1.5)
        svg.circle(nx - 1.5, 37.5, 1.8, fill="#E8E8E8")
    svg.save(os.path.join(MENUS, "city_sign.svg"))


def attack_icon():
    svg = Svg(128, 128)
    for r, c, op in ((62, "#E8401E", 0.12), (54, "#F0601E", 0.16), (46, "#FF7A22", 0.2), (38, "#FF9A30", 0.24), (28, "#FFC050", 0.3)):
        svg.circle(64, 64, r, fill=c, fill_opacity=op)
    sword(svg, 36, 92, -math.pi / 4, 74, 0.82, steel=("#F2F6FA", "#A4B2C2"))
    sword(svg, 92, 92, -3 * math.pi / 4, 74, 0.82, steel=("#F2F6FA", "#A4B2C2"))
    svg.circle(64, 38, 3, fill="#FFF4DC", fill_opacity=0.9)
    svg.save(os.path.join(MENUS, "attack_icon.svg"))


def star_plate():
    svg = Svg(200, 110)
    svg.rect(10, 16, 182, 88, rx=30, fill=SHADOW, fill_opacity=0.3)
    svg.rect(6, 8, 188, 90, rx=30, fill="#3B2A1A", fill_opacity=0.78, stroke=GOLD, stroke_width=4)
    svg.rect(13, 15, 174, 76, rx=24, fill="none", stroke="#8A6420", stroke_width=2)
    svg.path("M34 18H166", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_opacity=0.18, stroke_linecap="round")
    for cx in (6, 194):
        svg.circle(cx, 53, 6, fill=GOLD, stroke="#6A4810", stroke_width=2)
    svg.save(os.path.join(MENUS, "star_plate.svg"))


# ---------------------------------------------------------------------------
# Start menu
# ---------------------------------------------------------------------------

def ridge(rnd, x0, x1, base, amp, step, jag=0.5):
    """Points of a mountain skyline from x0 to x1 around height base."""
    pts = []
    x = x0
    up = True
    while x <= x1 + step:
        y = base - (amp * rnd.uniform(0.5, 1.0) if up else amp * rnd.uniform(0.0, 0.35) * jag)
        pts.append((x, y))
        x += step * rnd.uniform(0.6, 1.3)
        up = not up
    return pts


def cloud(svg, x, y, w, rnd, op=0.92):
    lobes = []
    k = 5
    for i in range(k):
        t = i / (k - 1)
        r = w * (0.16 + 0.12 * math.sin(t * math.pi)) * rnd.uniform(0.85, 1.15)
        lobes.append((x - w / 2 + w * t, y - r * 0.5, r))
    svg.path("".join(d_circle(a + 10, b + 14, r) for a, b, r in lobes), fill="#6A8AB0", fill_opacity=0.18)
    svg.path("".join(d_circle(a, b, r) for a, b, r in lobes) + d_poly([(x - w / 2, y), (x + w / 2, y), (x + w / 2, y - w * 0.1),
                                                                        (x - w / 2, y - w * 0.1)]),
             fill="#DCE8F4", fill_opacity=op)
    svg.path("".join(d_circle(a - r * 0.12, b - r * 0.16, r * 0.82) for a, b, r in lobes), fill="#FFFFFF", fill_opacity=op)


def background():
    svg = Svg(2400, 1440)
    rnd = random.Random(77)
    svg.rect(0, 0, 2400, 1440, fill=svg.lin("sky", [(0, "#4E92D4"), (0.35, "#8EC2EA"), (0.55, "#D8ECF2"), (0.7, "#FBE7BE"),
                                                   (1, "#F6D49A")]))
    # sun glow high on the right
    for r, op in ((520, 0.06), (400, 0.08), (290, 0.1), (190, 0.14), (120, 0.2)):
        svg.circle(1640, 420, r, fill="#FFF4C8", fill_opacity=op)
    svg.circle(1640, 420, 70, fill="#FFF8DC")
    svg.circle(1640, 420, 56, fill="#FFFFFF", fill_opacity=0.8)
    for x, y, w in ((380, 210, 420), (980, 130, 360), (1980, 190, 460), (2300, 420, 300), (120, 470, 280), (1340, 300, 260)):
        cloud(svg, x, y, w, rnd)
    # far mountains fading into the haze
    for base, amp, step, col, snow in ((700, 260, 150, "#9DB8D6", "#E6EFF8"), (760, 200, 120, "#86A6C8", "#DDE8F4")):
        pts = ridge(rnd, -100, 2500, base, amp, step)
        svg.path(d_poly([(-100, 1000)] + pts + [(2500, 1000)]), fill=col)
        caps = []
        for a, b, c in zip(pts, pts[1:], pts[2:]):
            if b[1] < a[1] and b[1] < c[1] and base - b[1] > amp * 0.6:
                caps.append(d_poly([b, (b[0] + (a[0] - b[0]) * 0.3, b[1] + (a[1] - b[1]) * 0.3 + 8),
                                    (b[0] - 4, b[1] + (a[1] - b[1]) * 0.2 + 22),
                                    (b[0] + (c[0] - b[0]) * 0.3, b[1] + (c[1] - b[1]) * 0.3 + 6)]))
        svg.path("".join(caps), fill=snow)
        svg.path("".join(d_poly([b, (b[0] + (c[0] - b[0]) * 0.5, (b[1] + c[1]) / 2), (b[0] + 6, base)]) for a, b, c in
                         zip(pts, pts[1:], pts[2:]) if b[1] < a[1] and b[1] < c[1]), fill="#5E7EA8", fill_opacity=0.22)
    pts = [(x, 800 - 40 * (0.5 + 0.5 * math.sin(x / 340.0 + 2))) for x in range(-100, 2600, 100)]
    svg.path(d_smooth([(-100, 1500)] + pts + [(2600, 1500)]), fill="#B4CCC4")
    # rolling hills, far to near
    layers = [(860, 60, "#9CC27A", "#B8D898"), (930, 70, "#7FB05A", "#A2CC78"), (1030, 80, "#64A044", "#8CC260")]
    for base, amp, col, lit in layers:
        pts = [(x, base - amp * (0.5 + 0.5 * math.sin(x / 260.0 + base))) for x in range(-100, 2600, 100)]
        svg.path(d_smooth([(-100, 1500)] + pts + [(2600, 1500)], close=True), fill=col)
        svg.path(d_smooth([(x, y + 4) for x, y in pts], close=False), fill="none", stroke=lit, stroke_width=10, stroke_opacity=0.6)
    # the castle on its hill to the right
    mound = [(1380, 1060), (1470, 930), (1600, 830), (1760, 786), (1920, 786), (2080, 830), (2200, 920), (2290, 1060)]
    svg.path(d_smooth(mound, False) + "Z", fill="#5A9638")
    svg.path(d_smooth([(1380, 1060), (1470, 930), (1600, 830), (1760, 786), (1800, 800), (1660, 880), (1560, 1060)], False) + "Z",
             fill="#8CC260", fill_opacity=0.6)
    svg.path(d_smooth(mound[:-1], False), fill="none", stroke="#A8D878", stroke_width=8, stroke_opacity=0.5)
    o = "#2E2A3A"
    cx, cy = 1840, 790
    stone, shade = "#D6D0C4", "#A29C90"
    svg.ellipse(cx + 20, cy + 6, 240, 22, fill=SHADOW, fill_opacity=0.15)
    svg.rect(cx - 170, cy - 80, 340, 86, fill=stone, stroke=o, stroke_width=4)
    svg.rect(cx + 40, cy - 80, 130, 86, fill=shade, fill_opacity=0.55)
    svg.path("".join("M%d %dh18v12h-18Z" % (x, cy - 92) for x in range(cx - 166, cx + 170, 30)), fill=stone, stroke=o,
             stroke_width=3)
    svg.rect(cx - 60, cy - 200, 120, 130, fill=stone, stroke=o, stroke_width=4)
    svg.rect(cx + 10, cy - 200, 50, 130, fill=shade, fill_opacity=0.55)
    svg.path("M%d %dL%d %dL%d %dZ" % (cx - 74, cy - 196, cx, cy - 300, cx + 74, cy - 196), fill="#3C6FC0", stroke=o,
             stroke_width=4, stroke_linejoin="round")
    svg.path("M%d %dL%d %dL%d %dZ" % (cx - 64, cy - 198, cx, cy - 292, cx - 18, cy - 198), fill="#6FA0E6")
    svg.path("M%d %dV%d" % (cx, cy - 300, cy - 350), stroke=o, stroke_width=4)
    svg.path("M%d %dC%d %d %d %d %d %dL%d %dC%d %d %d %d %d %dZ" % (cx + 2, cy - 348, cx + 20, cy - 356, cx + 34, cy - 338, cx + 58, cy - 346,
                                                                   cx + 54, cy - 322, cx + 32, cy - 314, cx + 20, cy - 332, cx + 2, cy - 324),
             fill="#C8452F", stroke=o, stroke_width=3, stroke_linejoin="round")
    for tx, h in ((cx - 170, 170), (cx + 170, 150), (cx - 100, 120)):
        svg.rect(tx - 32, cy - h, 64, h + 6, fill=stone, stroke=o, stroke_width=4)
        svg.rect(tx + 6, cy - h, 26, h + 6, fill=shade, fill_opacity=0.55)
        svg.path("M%d %dL%d %dL%d %dZ" % (tx - 42, cy - h + 4, tx, cy - h - 80, tx + 42, cy - h + 4), fill="#3C6FC0",
                 stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.path("M%d %dL%d %dL%d %dZ" % (tx - 34, cy - h + 2, tx, cy - h - 72, tx - 10, cy - h + 2), fill="#6FA0E6")
        svg.path("M%d %dV%d" % (tx, cy - h - 80, cy - h - 108), stroke=o, stroke_width=3)
        svg.path("M%d %dl26 7l-26 8Z" % (tx + 1, cy - h - 108), fill=GOLD, stroke=o, stroke_width=2)
        for wy in (cy - h + 40, cy - h + 90):
            if wy < cy - 20:
                svg.rect(tx - 7, wy, 14, 24, rx=7, fill="#2A2018")
                svg.rect(tx - 4, wy + 8, 8, 14, rx=4, fill="#F2B632")
    for wx in (cx - 30, cx + 14):
        svg.rect(wx, cy - 168, 16, 28, rx=8, fill="#2A2018")
        svg.rect(wx + 4, cy - 158, 8, 16, rx=4, fill="#F2B632")
    svg.path("M%d %dV%dC%d %d %d %d %d %dV%dZ" % (cx - 26, cy + 6, cy - 34, cx - 26, cy - 54, cx + 26, cy - 54, cx + 26, cy - 34,
                                                   cy + 6), fill="#3A2414", stroke=o, stroke_width=3)
    for bx in (cx - 130, cx + 100):
        svg.path("M%d %dh26v52l-13 -9l-13 9Z" % (bx, cy - 70), fill="#3C7FD1", stroke=o, stroke_width=3, stroke_linejoin="round")
        svg.path("M%d %dl6 8l-6 8l-6 -8Z" % (bx + 13, cy - 60), fill=GOLD)
    # a winding road up to the gate
    road = catmull([(1100, 1480), (1200, 1300), (1450, 1150), (1680, 1040), (1760, 930), (cx, cy + 6)], 14)
    m = len(road) - 1
    for extra, col in ((10, "#8A6A40"), (0, "#D8B880")):
        left = offset_line(road, lambda i: -(16 + 70 * (1 - i / m) ** 1.5) - extra * (1.2 - i / m))
        right = offset_line(road, lambda i: (16 + 70 * (1 - i / m) ** 1.5) + extra * (1.2 - i / m))
        svg.path(d_poly(left + list(reversed(right))), fill=col)
    svg.path(d_poly(offset_line(road, -4)[:-4], False), fill="none", stroke="#ECD4A0", stroke_width=10, stroke_linecap="round",
             stroke_opacity=0.7)
    # near hills and foreground meadow
    near = [(x, 1120 + 60 * math.sin(x / 300.0) + 30 * math.sin(x / 133.0)) for x in range(-100, 2600, 100)]
    svg.rect(0, 1300, 2400, 140, fill="#3A7424")
    svg.path(d_smooth([(-100, 1500)] + near + [(2600, 1500)]), fill=svg.lin("meadow", [(0, "#5A9A3A"), (1, "#3A7424")]))
    svg.path(d_smooth([(x, y + 5) for x, y in near], False), fill="none", stroke="#8CC860", stroke_width=12, stroke_opacity=0.6)
    near_road = road[: len(road) // 3]
    mm = len(road) - 1
    for extra, col in ((10, "#8A6A40"), (0, "#D8B880")):
        left = offset_line(near_road, lambda i: -(16 + 70 * (1 - i / mm) ** 1.5) - extra * (1.2 - i / mm))
        right = offset_line(near_road, lambda i: (16 + 70 * (1 - i / mm) ** 1.5) + extra * (1.2 - i / mm))
        svg.path(d_poly(left + list(reversed(right))), fill=col)
    # tree lines along the hills, softer with distance
    def tree(x, y, s, col, lite, dark):
        svg.ellipse(x + 14 * s, y + 2 * s, 28 * s, 8 * s, fill=SHADOW, fill_opacity=0.18)
        svg.rect(x - 4 * s, y - 22 * s, 8 * s, 24 * s, fill="#5A3A22")
        svg.path(d_circle(x - 12 * s, y - 34 * s, 18 * s) + d_circle(x + 12 * s, y - 34 * s, 18 * s) + d_circle(x, y - 50 * s, 22 * s),
                 fill=col, stroke=dark, stroke_width=3 * s)
        svg.path(d_circle(x - 8 * s, y - 54 * s, 12 * s) + d_circle(x - 16 * s, y - 38 * s, 9 * s), fill=lite)
    for x in list(range(40, 560, 64)) + list(range(2060, 2400, 60)):
        tree(x + rnd.uniform(-15, 15), 890 + rnd.uniform(-10, 25) + (0 if x < 1200 else 0), 0.7, "#5E9A56", "#8AC07A", "#3E6A44")
    for x in list(range(-20, 420, 80)) + list(range(2140, 2460, 80)):
        tree(x + rnd.uniform(-15, 15), 1150 + rnd.uniform(-10, 30), 1.5, "#3E8A2E", "#72B84A", "#1E4A18")
    # banners on tall poles, framing the view
    for px, col in ((300, "#C8452F"), (2100, "#3C7FD1")):
        svg.ellipse(px + 20, 1282, 40, 10, fill=SHADOW, fill_opacity=0.25)
        svg.rect(px - 7, 560, 14, 722, rx=5, fill="#6A4426", stroke=o, stroke_width=4)
        svg.circle(px, 552, 14, fill=GOLD, stroke=o, stroke_width=4)
        svg.path("M%d 600h150v8H%dZ" % (px - 75, px - 75), fill="#7A4E26", stroke=o, stroke_width=3)
        svg.path("M%d 608h134v300l-67 -44l-67 44Z" % (px - 67), fill=col, stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.path("M%d 608h40v272l-40 28Z" % (px - 67), fill="#FFFFFF", fill_opacity=0.14)
        svg.path("M%d 620h110v270l-55 -36l-55 36Z" % (px - 55), fill="none", stroke=GOLD, stroke_width=5, stroke_linejoin="round")
        svg.path("M%d 700l34 30l-34 40l-34 -40Z" % px, fill=GOLD, stroke=o, stroke_width=3, stroke_linejoin="round")
    # grass and flowers in the foreground
    tuft = []
    for _ in range(200):
        x, y = rnd.uniform(0, 2400), rnd.uniform(1200, 1430)
        tuft.append("M%d %dl-5 -14M%d %dl1 -18M%d %dl7 -12" % (x, y, x, y, x, y))
    svg.path("".join(tuft), fill="none", stroke="#2E6A1E", stroke_width=4, stroke_linecap="round", stroke_opacity=0.7)
    svg.path("".join(d_circle(rnd.uniform(0, 2400), rnd.uniform(1220, 1430), rnd.uniform(4, 7)) for _ in range(60)), fill="#F4E4C1")
    svg.path("".join(d_circle(rnd.uniform(0, 2400), rnd.uniform(1220, 1430), rnd.uniform(4, 6)) for _ in range(40)), fill="#F2B632")
    svg.path("".join(d_circle(rnd.uniform(0, 2400), rnd.uniform(1220, 1430), rnd.uniform(4, 6)) for _ in range(30)), fill="#E8392C")
    svg.save(os.path.join(MENUS, "background.svg"))


def title_banner():
    """A red ribbon with gold edges over crossed swords and a crested shield; the
    band x 170..930, y 90..210 stays plain for the title text."""
    svg = Svg(1100, 300)
    o = INK
    # crossed swords behind everything
    sword(svg, 400, 252, -0.62, 430, 1.8, ink=o)
    sword(svg, 700, 252, math.pi + 0.62, 430, 1.8, ink=o)
    # ribbon tails
    for sgn in (-1, 1):
        cx = 550 + sgn * 470
        x_in, x_out = 550 + sgn * 380, 550 + sgn * 540
        svg.path(d_poly([(x_in, 120), (x_out, 124), (x_out - sgn * 60, 180), (x_out, 236), (x_in, 232)]), fill=SHADOW,
                 fill_opacity=0.25, transform="translate(6 8)")
        svg.poly([(x_in, 120), (x_out, 124), (x_out - sgn * 60, 180), (x_out, 236), (x_in, 232)], fill="#8E2A1C", stroke=o,
                 stroke_width=5, stroke_linejoin="round")
        svg.poly([(x_in, 132), (x_out - sgn * 14, 135), (x_out - sgn * 62, 180), (x_in, 180)], fill="#A8362A")
        svg.path(d_poly([(x_in, 134), (x_out - sgn * 18, 137)], False) + d_poly([(x_in, 220), (x_out - sgn * 18, 224)], False),
                 fill="none", stroke=GOLD, stroke_width=4, stroke_opacity=0.8)
        # the fold that tucks the tail under the band
        svg.poly([(550 + sgn * 380, 232), (550 + sgn * 440, 232), (550 + sgn * 440, 252), (550 + sgn * 390, 258)], fill="#5E1A10",
                 stroke=o, stroke_width=4, stroke_linejoin="round")
    # main band
    band = "M110 74C300 62 800 62 990 74L990 236C800 226 300 226 110 236Z"
    svg.path(band, fill=SHADOW, fill_opacity=0.3, transform="translate(6 10)")
    svg.path(band, fill=GOLD, stroke=o, stroke_width=6, stroke_linejoin="round")
    svg.path("M124 86C300 75 800 75 976 86L976 224C800 215 300 215 124 224Z",
             fill=svg.lin("ribbon", [(0, "#E0553A"), (0.5, "#C8452F"), (1, "#9A3020")]))
    svg.path("M124 86C300 75 800 75 976 86", fill="none", stroke="#FFFFFF", stroke_width=5, stroke_opacity=0.25)
    svg.path("M134 98C300 88 800 88 966 98", fill="none", stroke="#F08A6A", stroke_width=3, stroke_opacity=0.5)
    svg.path("M124 224C300 215 800 215 976 224", fill="none", stroke="#6A1E12", stroke_width=4, stroke_opacity=0.5)
    svg.path("M116 80C300 68 800 68 984 80M116 230C300 220 800 220 984 230", fill="none", stroke=GOLD_LIGHT,
             stroke_width=2.5, stroke_opacity=0.8)
    # gold studs along the edges, outside the text band
    for x in range(150, 960, 50):
        for y in (80, 230):
            yy = y - (6 if y == 80 else 6) * (1 - ((x - 550) / 440.0) ** 2)
            svg.circle(x, yy, 5, fill=GOLD_LIGHT, stroke="#8A5A10", stroke_width=2)
    # end caps with gems
    for sgn in (-1, 1):
        x = 550 + sgn * 440
        svg.path("M%d 70L%d 155L%d 240L%d 155Z" % (x, x + sgn * 34, x, x - sgn * 20), fill=GOLD, stroke=o, stroke_width=5,
                 stroke_linejoin="round")
        svg.circle(x + sgn * 4, 155, 14, fill="#3C7FD1", stroke=o, stroke_width=4)
        svg.circle(x + sgn * 4 - 4, 150, 4.5, fill="#CFE4FA")
    # gold laurels either side of the crest
    for sgn in (-1, 1):
        for k in range(5):
            t = k / 4
            lx = 550 + sgn * (58 + 86 * t)
            ly = 60 - 26 * math.sin(t * math.pi * 0.8) + 8 * t
            ang = math.degrees(-sgn * (0.5 + 0.5 * t)) + (180 if sgn < 0 else 0)
            tr = "rotate(%s %s %s)" % (fixed(ang, 1), fixed(lx, 1), fixed(ly, 1))
            svg.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (fixed(lx - 18, 1), fixed(ly, 1), fixed(lx, 1), fixed(ly - 11, 1),
                                                          fixed(lx + 18, 1), fixed(ly, 1), fixed(lx, 1), fixed(ly + 11, 1),
                                                          fixed(lx - 18, 1), fixed(ly, 1)),
                     fill=GOLD, stroke=o, stroke_width=3, stroke_linejoin="round", transform=tr)
            svg.path("M%s %sQ%s %s %s %s" % (fixed(lx - 12, 1), fixed(ly, 1), fixed(lx, 1), fixed(ly - 5, 1), fixed(lx + 12, 1),
                                              fixed(ly, 1)), fill="none", stroke="#A86A08", stroke_width=2, transform=tr)
    # crest: a shield boss over the band's top edge, kept above y 90
    svg.path("M550 2L606 14L602 56C598 76 578 88 550 96C522 88 502 76 498 56L494 14Z", fill=SHADOW, fill_opacity=0.3,
             transform="translate(4 6)")
    svg.path("M550 2L606 14L602 56C598 76 578 88 550 96C522 88 502 76 498 56L494 14Z", fill=GOLD, stroke=o, stroke_width=5,
             stroke_linejoin="round")
    svg.path("M550 12L596 22L593 55C590 71 574 80 550 86C526 80 510 71 507 55L504 22Z", fill="#2F5DA8")
    svg.path("M550 12L596 22L593 55C590 71 574 80 550 86Z", fill="#1B3566", fill_opacity=0.5)
    svg.circle(550, 46, 17, fill=GOLD, stroke=o, stroke_width=4)
    svg.circle(550, 46, 8, fill=GOLD_LIGHT, stroke="#8A5A10", stroke_width=2)
    svg.circle(546, 42, 3.5, fill="#FFFFFF", fill_opacity=0.8)
    svg.path("M508 24L540 18L512 54Z", fill="#FFFFFF", fill_opacity=0.18)
    svg.save(os.path.join(MENUS, "title_banner.svg"))


def card_frame(svg, face):
    """Dark carved wooden frame with gold corners around a face drawn by face(svg)."""
    o = "#24160A"
    svg.rect(14, 20, 420, 616, rx=36, fill=SHADOW, fill_opacity=0.35)
    svg.rect(6, 6, 428, 624, rx=36, fill=svg.lin("wood", [(0, "#6E4626"), (0.5, "#583418"), (1, "#3E2410")], 0, 0, 0.3, 1),
             stroke=o, stroke_width=5)
    svg.rect(14, 14, 412, 608, rx=30, fill="none", stroke="#8A5A32", stroke_width=3)
    # carved grooves and grain on the frame
    svg.path("M60 22C140 18 300 26 380 22M60 614C140 618 300 610 380 614M22 80C18 200 26 440 22 560M418 80C422 200 414 440 418 560",
             fill="none", stroke="#2E1A0A", stroke_width=3, stroke_opacity=0.5, stroke_linecap="round")
    svg.path("M90 16C170 14 260 18 350 16M90 626C170 624 260 628 350 626", fill="none", stroke="#9A6A3E", stroke_width=2,
             stroke_opacity=0.5, stroke_linecap="round")
    svg.rect(30, 30, 380, 576, rx=20, fill=o)
    face(svg)
    svg.rect(32, 32, 376, 572, rx=18, fill="none", stroke="#B98A4E", stroke_width=3)
    svg.rect(38, 38, 364, 560, rx=14, fill="none", stroke="#FFFFFF", stroke_width=1.5, stroke_opacity=0.35)
    # gold corner pieces
    for cx, cy, sx, sy in ((30, 30, 1, 1), (410, 30, -1, 1), (30, 606, 1, -1), (410, 606, -1, -1)):
        def pt(u, v):
            return (cx + sx * u, cy + sy * v)
        leaf = [pt(-14, -14), pt(70, -14), pt(62, -2), pt(30, 4), pt(12, 12), pt(4, 30), pt(-2, 62), pt(-14, 70)]
        svg.poly(leaf, fill=GOLD, stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.poly([pt(-8, -8), pt(58, -8), pt(28, -1), pt(8, 8), pt(-1, 28), pt(-8, 58)], fill=GOLD_LIGHT, fill_opacity=0.7)
        svg.path(d_poly([pt(40, 2), pt(24, 8), pt(8, 24), pt(2, 40)], False), fill="none", stroke="#8A5A10", stroke_width=2.5)
        c = pt(6, 6)
        svg.circle(c[0], c[1], 9, fill="#C8452F", stroke=o, stroke_width=3)
        svg.circle(c[0] - 2.5, c[1] - 2.5, 3, fill="#FFB8A0")
        for u, v in ((48, -6), (-6, 48)):
            q = pt(u, v)
            svg.circle(q[0], q[1], 3.5, fill="#8A5A10")
    # little carved diamonds mid-side
    for x, y in ((220, 18), (220, 618), (18, 318), (422, 318)):
        svg.path("M%d %dl10 -8l10 8l-10 8Z" % (x - 10, y), fill=GOLD, stroke=o, stroke_width=2.5)


def parchment_face(svg, glow=True):
    svg.rect(34, 34, 372, 568, rx=16, fill=svg.lin("parch", [(0, "#F8EACB"), (0.6, "#F0DDB4"), (1, "#E2C896")]))
    if glow:
        svg.ellipse(220, 220, 190, 190, fill=svg.rad("glow", [(0, "#FFFBEA"), (0.55, "#FAEDCB"), (1, "#F4E4BF")]))
    # stains and fibres to make it look aged
    rnd = random.Random(3)
    svg.path("".join(d_smooth(blob(rnd.uniform(60, 380), rnd.uniform(400, 580), rnd.uniform(20, 50), rnd.uniform(10, 24), rnd, 8, 0.25))
                     for _ in range(6)), fill="#D8BC88", fill_opacity=0.25)
    svg.path("M34 60C80 50 120 70 150 58M290 580C330 590 370 576 406 584M40 430C60 426 90 432 110 428", fill="none",
             stroke="#C8A878", stroke_width=2, stroke_opacity=0.6)
    # the banner strip where the campaign plank and stars go
    svg.path("M48 452C150 444 290 444 392 452L392 590C290 584 150 584 48 590Z", fill="#E2C896", fill_opacity=0.55)
    svg.path("M60 448C150 440 290 440 380 448", fill="none", stroke="#B98A4E", stroke_width=3)
    svg.path("M196 448l24 -12l24 12l-24 12Z", fill=GOLD, stroke="#8A5A10", stroke_width=2.5)
    for x in (110, 330):
        svg.path("M%d 446c12 -10 28 -10 40 0" % (x - 20), fill="none", stroke="#B98A4E", stroke_width=2.5)


def faction_card():
    svg = Svg(440, 640)
    card_frame(svg, lambda s: parchment_face(s))
    svg.save(os.path.join(MENUS, "faction_card.svg"))


def card_plank():
    """A light wooden plank: white in the game means untinted, so it keeps its own pale wood."""
    svg = Svg(400, 110)
    o = "#7A6248"
    svg.path("M22 18C120 12 280 12 378 18C390 19 396 28 396 40V76C396 88 390 96 378 97C280 102 120 102 22 97C10 96 4 88 4 76V40C4 28 10 19 22 18Z",
             fill=SHADOW, fill_opacity=0.25, transform="translate(2 6)")
    svg.path("M22 10C120 4 280 4 378 10C390 11 396 20 396 32V72C396 84 390 92 378 93C280 98 120 98 22 93C10 92 4 84 4 72V32C4 20 10 11 22 10Z",
             fill=svg.lin("plank", [(0, "#FFF6E6"), (0.5, "#F4E2C4"), (1, "#E2C8A0")]), stroke=o, stroke_width=4)
    svg.path("M20 30C90 24 160 34 240 28C300 24 350 28 382 30M18 74C100 80 180 70 260 76C320 80 360 76 384 74"
             "M60 52C90 48 120 54 150 50M250 54C290 50 320 56 350 52", fill="none", stroke="#D2B48A", stroke_width=2.5,
             stroke_linecap="round")
    svg.ellipse(300, 40, 12, 5, fill="none", stroke="#D2B48A", stroke_width=2)
    svg.path("M22 14C120 8 280 8 378 14", fill="none", stroke="#FFFFFF", stroke_width=4, stroke_linecap="round", stroke_opacity=0.8)
    svg.path("M10 80C12 86 16 88 22 89C120 94 280 94 378 89", fill="none", stroke="#C8A878", stroke_width=3, stroke_linecap="round")
    for nx in (22, 378):
        svg.circle(nx, 52, 6, fill="#A8927A", stroke="#6A5640", stroke_width=2)
        svg.circle(nx - 2, 50, 2, fill="#F4ECE0")
    svg.save(os.path.join(MENUS, "card_plank.svg"))


def shield_weapons():
    svg = Svg(360, 360)
    soft_shadow(svg, 180, 330, 120, 16, 0.25)
    axe(svg, 306, 318, -math.pi + 0.8, 340, 1.7)
    sword(svg, 86, 274, -0.8, 262, 1.6)
    svg.save(os.path.join(MENUS, "shield_weapons.svg"))


def chain(svg, a, b, link=38):
    """Heavy iron links from a to b, alternately face-on rings and edge-on bars."""
    o = "#16181C"
    ang = math.atan2(b[1] - a[1], b[0] - a[0])
    ln = math.dist(a, b)
    k = int(ln / (link * 0.78))
    deg = math.degrees(ang)
    svg.path(d_poly([(a[0] + 8, a[1] + 12), (b[0] + 8, b[1] + 12)], False), fill="none", stroke=SHADOW, stroke_width=26,
             stroke_opacity=0.25)
    for i in range(k + 1):
        t = i / k
        x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
        tr = "rotate(%s %s %s)" % (fixed(deg, 1), fixed(x, 1), fixed(y, 1))
        if i % 2 == 0:
            svg.ellipse(x, y, link * 0.55, link * 0.36, fill="none", stroke=o, stroke_width=15, transform=tr)
            svg.ellipse(x, y, link * 0.55, link * 0.36, fill="none", stroke="#6A7280", stroke_width=9, transform=tr)
            svg.ellipse(x - 1, y - 2, link * 0.5, link * 0.3, fill="none", stroke="#B8C2CE", stroke_width=3, transform=tr)
        else:
            svg.rect(x - link * 0.55, y - 7, link * 1.1, 14, rx=7, fill="#5A626E", stroke=o, stroke_width=4, transform=tr)
            svg.rect(x - link * 0.45, y - 4, link * 0.9, 4, rx=2, fill="#C8D0DA", transform=tr)


def chainlock():
    svg = Svg(440, 640)
    chain(svg, (-10, 40), (450, 600))
    chain(svg, (450, 40), (-10, 600))
    o = "#16181C"
    cx, cy = 220, 330
    soft_shadow(svg, cx + 8, cy + 96, 90, 16, 0.35)
    svg.path("M%d %dV%dC%d %d %d %d %d %dV%d" % (cx - 48, cy, cy - 60, cx - 48, cy - 128, cx + 48, cy - 128, cx + 48, cy - 60, cy),
             fill="none", stroke=o, stroke_width=30, stroke_linecap="round")
    svg.path("M%d %dV%dC%d %d %d %d %d %dV%d" % (cx - 48, cy, cy - 60, cx - 48, cy - 128, cx + 48, cy - 128, cx + 48, cy - 60, cy),
             fill="none", stroke="#8A94A2", stroke_width=20, stroke_linecap="round")
    svg.path("M%d %dV%dC%d %d %d %d %d %d" % (cx - 52, cy - 10, cy - 60, cx - 52, cy - 118, cx - 4, cy - 126, cx + 20, cy - 118),
             fill="none", stroke="#D8E0E8", stroke_width=5, stroke_linecap="round")
    svg.rect(cx - 86, cy - 30, 172, 140, rx=22, fill=svg.lin("lockbody", [(0, "#F6C84A"), (0.6, "#D89A1A"), (1, "#A86A08")]),
             stroke=o, stroke_width=6)
    svg.rect(cx - 76, cy - 20, 152, 18, rx=8, fill="#FFE08A", fill_opacity=0.6)
    svg.path("M%d %dH%dM%d %dH%d" % (cx - 80, cy + 14, cx + 80, cx - 80, cy + 92, cx + 80), fill="none", stroke="#8A5A08",
             stroke_width=4)
    for x, y in ((cx - 68, cy - 6), (cx + 68, cy - 6), (cx - 68, cy + 96), (cx + 68, cy + 96)):
        svg.circle(x, y, 6, fill="#FFE08A", stroke="#6A4808", stroke_width=2.5)
    svg.circle(cx, cy + 44, 20, fill="#3A2A10", stroke="#6A4808", stroke_width=3)
    svg.path("M%d %dl-10 34h20Z" % (cx, cy + 44), fill="#3A2A10")
    svg.circle(cx, cy + 44, 9, fill="#1A1208")
    svg.path("M%d %dh8l-1 26h-6Z" % (cx - 4, cy + 44), fill="#1A1208")
    svg.save(os.path.join(MENUS, "chainlock.svg"))


def helmet(svg, x, y, k):
    """The golden crested arena helmet, centred at (x, y), k times its 64-unit icon."""
    def P(px, py):
        return "%s %s" % (fixed(x + (px - 32) * k, 1), fixed(y + (py - 32) * k, 1))
    o = "#5A3A08"
    sw = 3 * k
    svg.path("M%s C%s %s %s C%s %s %s Z" % (P(7, 24), P(3, 11), P(17, 3), P(32, 3), P(47, 3), P(61, 11), P(57, 24)) +
             "C%s %s %sZ" % (P(50, 18), P(14, 18), P(7, 24)), fill="#E09A10", stroke=o, stroke_width=sw, stroke_linejoin="round")
    svg.path("M%s L%s M%s L%s M%s L%s" % (P(23, 17), P(25, 5.5), P(32, 16.5), P(32, 5), P(41, 17), P(39, 5.5)), fill="none",
             stroke="#A86A08", stroke_width=2 * k, stroke_linecap="round")
    svg.path("M%s C%s %s %s C%s %s %s L%s C%s %s %s L%s L%s L%s L%s L%s L%s L%s L%s L%s C%s %s %s Z" % (
        P(12, 38), P(12, 25), P(20, 18), P(32, 18), P(44, 18), P(52, 25), P(52, 38), P(52, 53), P(52, 57), P(49, 59), P(46, 59),
        P(38, 59), P(38, 44), P(45, 44), P(45, 37), P(19, 37), P(19, 44), P(26, 44), P(26, 59), P(18, 59), P(15, 59), P(12, 57),
        P(12, 53)), fill="#F6B830", stroke=o, stroke_width=sw, stroke_linejoin="round")
    svg.path("M%s L%s L%s L%s L%s L%s L%s L%s Z" % (P(19, 37), P(45, 37), P(45, 44), P(38, 44), P(38, 59), P(26, 59), P(26, 44),
                                                    P(19, 44)), fill="#3A2A1E")
    svg.path("M%s C%s %s %s L%s C%s %s %s Z" % (P(13, 29), P(20, 25), P(44, 25), P(51, 29), P(51.5, 33), P(44, 29), P(20, 29),
                                                P(12.5, 33)), fill="#C9861C")
    svg.ellipse(x + (23 - 32) * k, y + (23.5 - 32) * k, 6 * k, 2.5 * k, fill="#FFF3C4",
                transform="rotate(-20 %s %s)" % (fixed(x + (23 - 32) * k, 1), fixed(y + (23.5 - 32) * k, 1)))
    svg.rect(x + (15 - 32) * k, y + (40 - 32) * k, 3 * k, 8 * k, rx=1.5 * k, fill="#FFE08A")


def arena_card():
    def face(svg):
        parchment_face(svg, glow=False)
        # a sunset sky behind the colosseum
        svg.rect(48, 48, 344, 360, rx=12, fill=svg.lin("arena_sky", [(0, "#F6C27A"), (0.6, "#FCE2A8"), (1, "#FFF2CC")]))
        svg.circle(220, 250, 120, fill="#FFF6D8", fill_opacity=0.7)
        o = "#3A2414"
        # the colosseum: tiers of arches
        svg.ellipse(220, 392, 168, 20, fill=SHADOW, fill_opacity=0.25)
        wall = "M62 390V270C120 248 320 248 378 270V390Z"
        svg.path(wall, fill=svg.lin("arena_stone", [(0, "#EAD2A4"), (1, "#C8A470")], 0, 0, 1, 0), stroke=o, stroke_width=4)
        svg.path("M240 256C300 258 350 262 378 270V390H240Z", fill="#A8844E", fill_opacity=0.35)
        for tier, (y0, h, n_) in enumerate(((276, 44, 8), (330, 52, 7))):
            for k in range(n_):
                x0 = 70 + k * (300 / n_) + 300 / n_ * 0.18
                w = 300 / n_ * 0.64
                svg.path("M%s %sV%sA%s %s 0 0 1 %s %sV%sZ" % (fixed(x0, 1), y0 + h, y0 + w / 2, fixed(w / 2, 1), fixed(w / 2, 1),
                                                             fixed(x0 + w, 1), y0 + w / 2, y0 + h),
                         fill="#5A3A22" if tier else "#7A5232", stroke=o, stroke_width=2.5)
        svg.path("M62 270C120 248 320 248 378 270M62 326H378M62 390H378", fill="none", stroke=o, stroke_width=4)
        svg.path("M64 262C120 240 320 240 376 262L378 270C320 248 120 248 62 270Z", fill="#F6E2B8", stroke=o, stroke_width=3)
        # flags on the top rim
        for fx, col in ((90, "#C8452F"), (160, "#3C7FD1"), (280, "#3C7FD1"), (350, "#C8452F")):
            top = 200 + abs(fx - 220) * 0.1
            svg.path("M%d %dV%d" % (fx, 256 - abs(fx - 220) * 0.05, top), fill="none", stroke=o, stroke_width=3)
            svg.path("M%d %dl30 7l-30 9Z" % (fx + 1, top), fill=col, stroke=o, stroke_width=2, stroke_linejoin="round")
        # the arena floor
        svg.path("M48 392H392V408H48Z", fill="#E8C890")
        helmet(svg, 220, 150, 2.6)
        for x, y in ((120, 120), (330, 140), (300, 80), (140, 200)):
            svg.path("M%d %dl4 10l10 4l-10 4l-4 10l-4 -10l-10 -4l10 -4Z" % (x, y - 14), fill="#FFFFFF", fill_opacity=0.85)
        svg.rect(48, 48, 344, 360, rx=12, fill="none", stroke="#B98A4E", stroke_width=4)

    svg = Svg(440, 640)
    card_frame(svg, face)
    svg.save(os.path.join(MENUS, "arena_card.svg"))


def creative_card():
    def face(svg):
        parchment_face(svg, glow=False)
        o = "#3A2414"
        svg.ellipse(220, 240, 180, 170, fill=svg.rad("cglow", [(0, "#FFFBEA"), (1, "#F2E0B8")]))
        # the workbench
        svg.ellipse(224, 398, 170, 16, fill=SHADOW, fill_opacity=0.25)
        svg.path("M70 392L84 350H356L370 392Z", fill="#8A5A30", stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.path("M70 392H370V408H70Z", fill="#6A4426", stroke=o, stroke_width=4)
        svg.path("M90 362H350M80 378H360", fill="none", stroke="#B07A44", stroke_width=2.5)
        # a sketch of a battlefield pinned on the bench
        sheet = [(96, 116), (346, 100), (362, 330), (106, 346)]
        svg.poly([(x + 6, y + 8) for x, y in sheet], fill=SHADOW, fill_opacity=0.25)
        svg.poly(sheet, fill="#FBF2DC", stroke=o, stroke_width=3.5, stroke_linejoin="round")
        lanes = "M116 180L346 166M120 240L350 226M124 298L354 284"
        svg.path(lanes, fill="none", stroke="#6A8AB0", stroke_width=3, stroke_opacity=0.8)
        svg.path("M132 160l10 -18l10 18Z M326 150l10 -18l10 18Z", fill="none", stroke="#5A4030", stroke_width=3, stroke_linejoin="round")
        svg.path("M170 214q30 -30 70 -6l-8 -10M240 208l-10 6", fill="none", stroke="#C8452F", stroke_width=4, stroke_linecap="round",
                 stroke_linejoin="round")
        svg.path("M180 270q40 20 90 0M270 270l-12 -6M270 270l-8 10", fill="none", stroke="#3C7FD1", stroke_width=4,
                 stroke_linecap="round", stroke_linejoin="round")
        for x, y in ((160, 206), (200, 262), (290, 204), (310, 256)):
            svg.circle(x, y, 7, fill="none", stroke="#5A4030", stroke_width=2.5)
        svg.path("M228 150l8 8M236 150l-8 8", fill="none", stroke="#5A4030", stroke_width=3)
        for x, y in ((104, 124), (340, 110)):
            svg.circle(x, y, 6, fill="#C8452F", stroke=o, stroke_width=2)
        # little flags stuck in the sketch
        for fx, fy, col in ((150, 318, "#C8452F"), (318, 300, "#3C7FD1"), (244, 322, "#5BB33A")):
            svg.path("M%d %dV%d" % (fx, fy, fy - 58), fill="none", stroke=o, stroke_width=4, stroke_linecap="round")
            svg.path("M%d %dl34 9l-34 11Z" % (fx + 1, fy - 58), fill=col, stroke=o, stroke_width=2.5, stroke_linejoin="round")
            svg.ellipse(fx + 4, fy + 2, 8, 3, fill=SHADOW, fill_opacity=0.3)
        # hammer and brush crossed over the bench
        at = frame_at(96, 392, -0.75)
        svg.path(d_poly([at(0, 0), at(170, 0)], False), fill="none", stroke=o, stroke_width=18, stroke_linecap="round")
        svg.path(d_poly([at(0, 0), at(170, 0)], False), fill="none", stroke="#B07A44", stroke_width=11, stroke_linecap="round")
        svg.path(d_poly([at(6, -3), at(160, -3)], False), fill="none", stroke="#D8A870", stroke_width=3, stroke_linecap="round")
        head = [at(150, -22), at(196, -22), at(200, 20), at(150, 22)]
        svg.poly(head, fill="#8A94A2", stroke=o, stroke_width=4, stroke_linejoin="round")
        svg.poly([at(154, -18), at(192, -18), at(193, -6), at(154, -6)], fill="#D8E0E8")
        bt = frame_at(344, 396, -math.pi + 0.8)
        svg.path(d_poly([bt(0, 0), bt(140, 0)], False), fill="none", stroke=o, stroke_width=14, stroke_linecap="round")
        svg.path(d_poly([bt(0, 0), bt(140, 0)], False), fill="none", stroke="#C8452F", stroke_width=8, stroke_linecap="round")
        svg.poly([bt(136, -9), bt(160, -9), bt(160, 9), bt(136, 9)], fill="#B8C0C8", stroke=o, stroke_width=3)
        svg.path("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            fixed(bt(160, -10)[0], 1), fixed(bt(160, -10)[1], 1), fixed(bt(180, -16)[0], 1), fixed(bt(180, -16)[1], 1),
            fixed(bt(196, -6)[0], 1), fixed(bt(196, -6)[1], 1), fixed(bt(206, 0)[0], 1), fixed(bt(206, 0)[1], 1),
            fixed(bt(196, 6)[0], 1), fixed(bt(196, 6)[1], 1), fixed(bt(180, 16)[0], 1), fixed(bt(180, 16)[1], 1),
            fixed(bt(160, 10)[0], 1), fixed(bt(160, 10)[1], 1)), fill="#E8D2A8", stroke=o, stroke_width=3, stroke_linejoin="round")
        tip = bt(200, 0)
        svg.circle(tip[0], tip[1], 8, fill="#3C7FD1")
        svg.path("M70 120q12 -20 24 0q-12 14 -24 0Z", fill="#F2B632", stroke=o, stroke_width=2)

    svg = Svg(440, 640)
    card_frame(svg, face)
    svg.save(os.path.join(MENUS, "creative_card.svg"))


def counter():
    """A dark pill with a thin gold rim; its ends' detail stays within 36 units."""
    svg = Svg(300, 80)
    svg.rect(4, 10, 292, 66, rx=33, fill=SHADOW, fill_opacity=0.3)
    svg.rect(3, 5, 294, 66, rx=33, fill="#2A1C10", fill_opacity=0.85, stroke=GOLD, stroke_width=3)
    svg.rect(9, 11, 282, 54, rx=27, fill="none", stroke="#6A4A1C", stroke_width=2)
    svg.rect(36, 14, 228, 8, rx=4, fill="#FFFFFF", fill_opacity=0.12)
    svg.rect(36, 58, 228, 3, rx=1.5, fill="#000000", fill_opacity=0.25)
    svg.save(os.path.join(MENUS, "counter.svg"))


# ---------------------------------------------------------------------------
# Interface icons (64 x 64: cream glyphs with a dark outline)
# ---------------------------------------------------------------------------

CREAM = "#FFF4D6"
LINE = "#3A2A1E"


def icon(name, draw):
    svg = Svg(64, 64)
    draw(svg)
    svg.save(os.path.join(ICONS, name + ".svg"))


def stroke2(svg, d, w, inner=CREAM, outer=LINE, cap="round"):
    """A thick stroke with a dark outline: the outer stroke, then the inner one."""
    svg.path(d, fill="none", stroke=outer, stroke_width=w + 6, stroke_linecap=cap, stroke_linejoin="round")
    svg.path(d, fill="none", stroke=inner, stroke_width=w, stroke_linecap=cap, stroke_linejoin="round")


def icon_settings(svg):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = math.tau * k / (teeth * 4) - math.pi / 2
        r = 28 if (k % 4) in (1, 2) else 21
        pts.append((32 + math.cos(a) * r, 32 + math.sin(a) * r))
    svg.poly(pts, fill=CREAM, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.circle(32, 32, 13, fill="#D8C8A8", stroke=LINE, stroke_width=3)
    svg.circle(32, 32, 6.5, fill=LINE)
    svg.path("M15 22C17 17 21 13 26 11", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round")


def icon_gift(svg):
    svg.path("M31 18C24 6 12 8 14 15C15 19 24 19 31 18Z M33 18C40 6 52 8 50 15C49 19 40 19 33 18Z", fill=GOLD, stroke=LINE,
             stroke_width=3, stroke_linejoin="round")
    svg.path("M30 17C25 12 19 11 18 14M34 17C39 12 45 11 46 14", fill="none", stroke="#A86A08", stroke_width=2)
    svg.rect(10, 30, 44, 28, rx=3, fill="#D8543C", stroke=LINE, stroke_width=3)
    svg.rect(6, 18, 52, 14, rx=3, fill="#E8664A", stroke=LINE, stroke_width=3)
    svg.path("M27 18H37V58H27Z", fill=GOLD, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.rect(29.5, 20, 3, 36, fill=GOLD_LIGHT)
    svg.rect(10, 30, 44, 4, fill="#8E2A1C", fill_opacity=0.5)
    svg.path("M10 22H22", fill="none", stroke="#FFB8A0", stroke_width=3, stroke_linecap="round")


def icon_army(svg):
    sword(svg, 16, 48, -math.pi / 4, 40, 0.5, ink=LINE, sw=2.5)
    sword(svg, 48, 48, -3 * math.pi / 4, 40, 0.5, ink=LINE, sw=2.5)
    svg.path("M32 14L50 20V34C50 46 42 53 32 58C22 53 14 46 14 34V20Z", fill=CREAM, stroke=LINE, stroke_width=3,
             stroke_linejoin="round")
    svg.path("M32 19L45 23.5V34C45 43 39.5 48.5 32 52.5Z", fill="#3C7FD1")
    svg.path("M32 19L19 23.5V34C19 43 24.5 48.5 32 52.5Z", fill="#C8452F")
    svg.path("M32 19V52.5", fill="none", stroke=LINE, stroke_width=2)
    svg.circle(32, 34, 5, fill=GOLD, stroke=LINE, stroke_width=2)


def icon_creative(svg):
    at = frame_at(12, 54, -math.pi / 4)
    stroke2(svg, d_poly([at(0, 0), at(38, 0)], False), 6, inner="#C8894A")
    svg.poly([at(34, -10), at(48, -10), at(48, 10), at(34, 10)], fill="#B8C2CC", stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.poly([at(36, -7), at(46, -7), at(46, -2), at(36, -2)], fill="#FFFFFF")
    bt = frame_at(54, 54, -3 * math.pi / 4)
    stroke2(svg, d_poly([bt(0, 0), bt(28, 0)], False), 5, inner="#D8543C")
    svg.poly([bt(27, -4.5), bt(33, -4.5), bt(33, 4.5), bt(27, 4.5)], fill="#B8C2CC", stroke=LINE, stroke_width=2.5)
    tip = [bt(33, -5), bt(40, -6), bt(48, -2), bt(50, 0), bt(48, 2), bt(40, 6), bt(33, 5)]
    svg.poly(tip, fill=CREAM, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    q = bt(47, 0)
    svg.circle(q[0], q[1], 3.5, fill="#3C7FD1")


def icon_globe(svg):
    svg.circle(32, 32, 25, fill=CREAM, stroke=LINE, stroke_width=3.5)
    svg.path("M14 24C20 22 26 26 24 32C22 38 28 40 26 46C22 46 16 40 14 34Z M36 12C42 14 46 20 42 24C38 26 40 32 46 32C50 32 54 28 56 26"
             "C57 32 56 38 52 44C48 42 46 38 40 40C36 42 36 50 38 56C34 57 30 57 28 56",
             fill="#8CCB5E", fill_opacity=0.9)
    svg.path("M32 7C22 16 22 48 32 57C42 48 42 16 32 7Z M7 32H57M11 19H53M11 45H53", fill="none", stroke=LINE, stroke_width=2.5)
    svg.circle(32, 32, 25, fill="none", stroke=LINE, stroke_width=3.5)
    svg.path("M15 20C18 15 22 12 27 10", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round")


def icon_analytics(svg):
    svg.path("M8 56H57", fill="none", stroke=LINE, stroke_width=5, stroke_linecap="round")
    for x, h, col in ((11, 16, CREAM), (25, 28, CREAM), (39, 40, GOLD)):
        svg.rect(x, 54 - h, 12, h, rx=2, fill=col, stroke=LINE, stroke_width=3)
        svg.rect(x + 2.5, 56 - h, 3, h - 6, rx=1.5, fill="#FFFFFF", fill_opacity=0.7)
    svg.path("M10 30L24 20L34 24L50 8", fill="none", stroke=LINE, stroke_width=8, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M10 30L24 20L34 24L50 8", fill="none", stroke="#5BB33A", stroke_width=4, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M42 6L54 4L52 16Z", fill="#5BB33A", stroke=LINE, stroke_width=2.5, stroke_linejoin="round")


def icon_tutorial(svg):
    svg.path("M32 18C24 12 14 11 5 13V52C14 50 24 51 32 57C40 51 50 50 59 52V13C50 11 40 12 32 18Z", fill="#8A5A34", stroke=LINE,
             stroke_width=3, stroke_linejoin="round")
    svg.path("M32 16C25 10 16 9 9 10V48C16 47 25 48 32 53Z", fill=CREAM, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.path("M32 16C39 10 48 9 55 10V48C48 47 39 48 32 53Z", fill="#F0E0BC", stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.path("M14 20C19 19 24 20 28 22M14 28C19 27 24 28 28 30M14 36C19 35 24 36 28 38M36 22C40 20 45 19 50 20M36 30C40 28 45 27 50 28",
             fill="none", stroke="#A88A64", stroke_width=2.5, stroke_linecap="round")
    svg.path("M42 10V30L46 26L50 30V9", fill="#D8543C", stroke=LINE, stroke_width=2.5, stroke_linejoin="round")


def star_pts(cx, cy, r1, r2, k=5, rot=-math.pi / 2):
    return [(cx + math.cos(rot + math.pi * i / k) * (r1 if i % 2 == 0 else r2),
             cy + math.sin(rot + math.pi * i / k) * (r1 if i % 2 == 0 else r2)) for i in range(2 * k)]


def icon_chest(svg):
    svg.path("M8 30C8 16 18 10 32 10C46 10 56 16 56 30Z", fill=GOLD, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.path("M14 28C14 19 21 15 32 15", fill="none", stroke=GOLD_LIGHT, stroke_width=3, stroke_linecap="round")
    svg.rect(8, 30, 48, 26, rx=3, fill="#E0A020", stroke=LINE, stroke_width=3)
    svg.path("M20 11V56M44 11V56", fill="none", stroke=LINE, stroke_width=3)
    svg.path("M17 12.5V54M41 12.5V54", fill="none", stroke="#B07A10", stroke_width=4)
    svg.rect(8, 30, 48, 5, fill="#A86A08", fill_opacity=0.6)
    svg.poly(star_pts(32, 42, 11, 4.8), fill=CREAM, stroke=LINE, stroke_width=2.5, stroke_linejoin="round")
    svg.path("M11 38V50", fill="none", stroke=GOLD_LIGHT, stroke_width=2.5, stroke_linecap="round")


def icon_back(svg):
    svg.path("M40 11 L19 32 L40 53", fill="none", stroke=LINE, stroke_width=18, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M40 11 L19 32 L40 53", fill="none", stroke=CREAM, stroke_width=12, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M42 11 L38 9 L26 21 L29 24 Z", fill="#FFFFFF")


def icon_check(svg):
    svg.path("M11 33 L26 48 L54 16", fill="none", stroke=LINE, stroke_width=18, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M11 33 L26 48 L54 16", fill="none", stroke="#5BB33A", stroke_width=11, stroke_linecap="round", stroke_linejoin="round")
    svg.path("M12 31 L15 29 L25 39 L24 42 Z M47 19 L51 15 L53 17 L49 21 Z", fill="#A8E27A")


def icon_store(svg):
    svg.path("M22 22V16C22 6 42 6 42 16V22", fill="none", stroke=LINE, stroke_width=9, stroke_linecap="round")
    svg.path("M22 22V16C22 6 42 6 42 16V22", fill="none", stroke="#C8894A", stroke_width=4, stroke_linecap="round")
    svg.path("M10 20H54L57 56C57 58 56 59 54 59H10C8 59 7 58 7 56Z", fill=CREAM, stroke=LINE, stroke_width=3, stroke_linejoin="round")
    svg.path("M10 20H54L54.6 27H9.4Z", fill="#D8543C", stroke=LINE, stroke_width=2.5, stroke_linejoin="round")
    svg.circle(32, 42, 10, fill=GOLD, stroke=LINE, stroke_width=2.5)
    svg.path("M32 36V48M28.5 39.5C29 37.5 35 37.5 35.5 40C36 43 28 41.5 28.5 44.5C29 47 35 47 35.5 45", fill="none", stroke="#8A5A10",
             stroke_width=2, stroke_linecap="round")
    svg.path("M13 31V52", fill="none", stroke="#FFFFFF", stroke_width=3, stroke_linecap="round")


def icon_map(svg):
    svg.poly([(6, 14), (22, 8), (42, 14), (58, 8), (58, 50), (42, 56), (22, 50), (6, 56)], fill=CREAM, stroke=LINE, stroke_width=3,
             stroke_linejoin="round")
    svg.poly([(22, 8), (42, 14), (42, 56), (22, 50)], fill="#E8D6AE")
    svg.path("M22 8V50M42 14V56", fill="none", stroke=LINE, stroke_width=2.5)
    svg.path("M12 46C16 38 22 40 26 34C30 28 36 34 40 28C43 24 46 24 48 22", fill="none", stroke="#C8452F", stroke_width=3,
             stroke_linecap="round", stroke_dasharray=None)
    for k in range(1, 4):
        pass
    svg.path("M46 15l7 7M53 15l-7 7", fill="none", stroke="#C8452F", stroke_width=3.5, stroke_linecap="round")
    svg.path("M10 22c3 -3 6 -3 8 0M28 20l4 -5l4 5Z", fill="#5BB33A", stroke=LINE, stroke_width=1.5)
    svg.circle(12, 46, 3, fill="#C8452F", stroke=LINE, stroke_width=1.5)


ICON_SET = [("settings", icon_settings), ("gift", icon_gift), ("army", icon_army), ("creative", icon_creative),
            ("globe", icon_globe), ("analytics", icon_analytics), ("tutorial", icon_tutorial), ("chest", icon_chest),
            ("back", icon_back), ("check", icon_check), ("store", icon_store), ("map", icon_map)]


def main():
    maps = []
    for name, fn in (("Humans", humans_map), ("Orcs", orcs_map), ("Dwarves", dwarves_map)):
        levels = fn()
        maps.append(dict(faction=name, art="menus/maps/" + name.lower(), size=[MAP_W, MAP_H],
                         levels=[[int(x), int(y)] for x, y in levels]))
    for fn in (city_humans, city_orcs, city_dwarves, city_sign, attack_icon, star_plate, background, title_banner,
               faction_card, card_plank, shield_weapons, chainlock, arena_card, creative_card, counter):
        fn()
    for name, draw in ICON_SET:
        icon(name, draw)
    os.makedirs(os.path.join(CONTENT, "menus"), exist_ok=True)
    with open(os.path.join(CONTENT, "menus", "maps.json"), "w") as f:
        f.write('{"maps": [\n' + ",\n".join(
            '  {"faction": "%s", "art": "%s", "size": [%d, %d],\n   "levels": %s}' % (
                m["faction"], m["art"], MAP_W, MAP_H, json.dumps(m["levels"])) for m in maps) + "\n]}\n")


if __name__ == "__main__":
    main()
