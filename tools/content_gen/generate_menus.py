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
        """A linear gradient over each shape's box; stops are (offset, colour)."""
        if gid in self.ids:
            return "url(#%s)" % gid
        self.ids.add(gid)
        s = "".join('<stop offset="%s" stop-color="%s"/>' % (fixed(o, 3), c) for o, c in stops)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, fixed(x1, 3), fixed(y1, 3), fixed(x2, 3), fixed(y2, 3), s))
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
    for w, op in ((16, 0.06), (40, 0.05), (70, 0.04), (110, 0.04), (160, 0.035), (220, 0.03), (290, 0.025)):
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

    def __init__(self, spec):
        self.spec = spec
        self.pal = spec["pal"]
        self.rnd = random.Random(spec["seed"])
        self.svg = Svg(MAP_W, MAP_H, prec=0)
        self.levels = level_positions(spec["centre"], spec.get("width", 290), spec.get("s_bias"))
        for i, p in spec.get("nudge", {}).items():
            self.levels[i - 1] = (self.levels[i - 1][0] + p[0], self.levels[i - 1][1] + p[1])
        rr = random.Random(spec["seed"] + 1)
        self.roads = [road_line(self.levels[a - 1], self.levels[b - 1], rr.uniform(0.06, 0.12) * rr.choice((-1, 1)))
                      for a, b in EDGES]
        self.waters = [(catmull(w["pts"], 18), w["width"], w["kind"]) for w in spec.get("waters", [])]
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
            draw_bridge(svg, p, ang, width + (90 if kind in ("canyon", "lava") else 70), pal, self.spec["bridge"] if kind != "canyon" else "rope")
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
    svg.path("".join(d), fill="#F2F6FA", fill_opacity=0.55)
    svg.path("".join(d[: count // 2]), fill="#FFFFFF", fill_opacity=0.4)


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
    spec = dict(seed=11, pal=HUMANS_PAL, bridge="wood",
                centre=[(330, 2280), (1150, 2230), (1850, 1850), (2350, 1350), (2950, 930), (3700, 780), (4450, 620)],
                width=290,
                waters=[dict(kind="water", width=110,
                             pts=[(2150, -120), (2300, 400), (2220, 850), (2340, 1150), (2360, 1720), (2700, 2150),
                                  (3300, 2330), (3950, 2450), (4950, 2600)])])
    mm = MapMaker(spec)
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
    svg.path(tufts(mm.rnd, (60, 60, MAP_W - 60, MAP_H - 60), 650, 2.2, mm.clear), fill="none", stroke="#3E7A26",
             stroke_width=3, stroke_linecap="round", stroke_opacity=0.7)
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
    spec = dict(seed=23, pal=ORCS_PAL, bridge="wood",
                centre=[(330, 720), (800, 1500), (1500, 2150), (2300, 2250), (3000, 1750), (3500, 1100), (4450, 800)],
                width=290,
                waters=[dict(kind="lava", width=70,
                             pts=[(2150, 700), (2250, 1100), (2380, 1500), (2380, 1810), (2364, 2195), (2330, 2600), (2300, 2990)]),
                        dict(kind="canyon", width=120,
                             pts=[(3900, -100), (3800, 400), (3700, 1020), (3760, 1400), (4100, 1800), (4500, 2100), (4950, 2250)])])
    mm = MapMaker(spec)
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
    spec = dict(seed=37, pal=DWARVES_PAL, bridge="stone",
                centre=[(400, 2350), (700, 1500), (1250, 800), (2000, 650), (2600, 1300), (3200, 2050), (3900, 1850), (4400, 800)],
                width=290,
                waters=[dict(kind="ice", width=100,
                             pts=[(1500, -100), (1400, 700), (1420, 1171), (1600, 1800), (1700, 2400), (1800, 2990)])])
    mm = MapMaker(spec)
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
    mm.forests(40, (110, 280), [(lambda L, x, y, s, p, r: tree_pine(L, x, y, s, p, r, True), 5), (rock, 1)], density=0.9)
    mm.scatter(60, rock, (0.7, 1.3), 26, 24)
    mm.scatter(30, lambda L, x, y, s, p, r: tree_pine(L, x, y, s, p, r, True), (0.8, 1.1), 24, 60)
    svg.path(tufts(rnd, (60, 60, MAP_W - 60, MAP_H - 60), 400, 2.0, mm.clear), fill="none", stroke="#4E6460",
             stroke_width=3, stroke_linecap="round", stroke_opacity=0.6)
    return mm.finish(os.path.join(MENUS, "maps", "dwarves.svg"))


def main():
    maps = []
    for name, fn in (("Humans", humans_map), ("Orcs", orcs_map), ("Dwarves", dwarves_map)):
        levels = fn()
        maps.append(dict(faction=name, art="menus/maps/" + name.lower(), size=[MAP_W, MAP_H],
                         levels=[[int(x), int(y)] for x, y in levels]))
    os.makedirs(os.path.join(CONTENT, "menus"), exist_ok=True)
    with open(os.path.join(CONTENT, "menus", "maps.json"), "w") as f:
        f.write('{"maps": [\n' + ",\n".join(
            '  {"faction": "%s", "art": "%s", "size": [%d, %d],\n   "levels": %s}' % (
                m["faction"], m["art"], MAP_W, MAP_H, json.dumps(m["levels"])) for m in maps) + "\n]}\n")


if __name__ == "__main__":
    main()
