#!/usr/bin/env python3
"""Draws the creative editor's decorations and writes their entity templates.

The battlefields' look: flat fills, #1A1A1A outlines 2 px wide, a soft ground
shadow; plain SVG the game rasterises at load (hex colours, no <use>, <text>,
clip paths or filters). Each decoration is drawn once and written twice: as
battle art and as the catalogue's icon. Writes, under content/:
  art/decorations/<name>.svg (+ sprites.json), art/icons/decorations/<name>.svg
  templates/decorations/decoration_<name>.json
Run from anywhere: python3 tools/content_gen/generate_decorations.py
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "art")
TEMPLATES = os.path.join(CONTENT, "templates", "decorations")

OUT = "#1A1A1A"
PPU = 108.0
S = 160  # every decoration is drawn in a 160 x 160 px box, its foot at GROUND
GROUND = 146.0


def stroke(extra=""):
    return f'stroke="{OUT}" stroke-width="2" stroke-linejoin="round"{extra}'


def poly(points, fill):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {stroke()}/>'


def rect(x, y, w, h, fill, rx=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{fill}" {stroke()}/>'


def circle(cx, cy, r, fill):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" {stroke()}/>'


def ellipse(cx, cy, rx, ry, fill):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}" {stroke()}/>'


def line(x1, y1, x2, y2, colour, width=2):
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def shadow(rx):
    return (f'<ellipse cx="80" cy="{GROUND}" rx="{rx}" ry="7" fill="#000000" '
            f'fill-opacity="0.25"/>')


def oak_tree():
    return [shadow(40), rect(72, 92, 16, 54, "#7A4E26"),
            circle(80, 62, 36, "#3E8E2E"), circle(56, 80, 22, "#4FA33A"),
            circle(104, 80, 22, "#4FA33A"), circle(70, 50, 14, "#6CC04A")]


def pine_tree():
    return [shadow(32), rect(74, 118, 12, 28, "#7A4E26"),
            poly([(80, 14), (112, 70), (48, 70)], "#2F6E3A"),
            poly([(80, 40), (120, 100), (40, 100)], "#2F7E3F"),
            poly([(80, 66), (126, 126), (34, 126)], "#358A46")]


def bush():
    return [shadow(44), ellipse(58, 118, 26, 22, "#3E8E2E"), ellipse(102, 118, 26, 22, "#3E8E2E"),
            ellipse(80, 104, 30, 28, "#4FA33A"), circle(70, 96, 6, "#C8452F"),
            circle(94, 110, 6, "#C8452F")]


def small_rock():
    return [shadow(36), poly([(48, 144), (54, 116), (76, 104), (102, 112), (114, 144)], "#8A8F96"),
            poly([(76, 104), (102, 112), (92, 126), (70, 122)], "#A9AEB5")]


def large_rock():
    return [shadow(60), poly([(22, 144), (30, 96), (62, 62), (104, 58), (132, 92), (140, 144)],
                             "#7C828A"),
            poly([(62, 62), (104, 58), (96, 92), (58, 98)], "#9CA2AA"),
            line(96, 92, 120, 130, "#5A6068", 3)]


def flowers():
    parts = [shadow(44)]
    for x, y, c in [(46, 118, "#E94F64"), (66, 106, "#F2B632"), (88, 116, "#FFFFFF"),
                    (108, 104, "#B56CD9"), (120, 122, "#E94F64"), (56, 132, "#F2B632")]:
        parts.append(line(x, y, x, 146, "#2F7A1E", 3))
        parts.append(circle(x, y, 8, c))
        parts.append(f'<circle cx="{x}" cy="{y}" r="3" fill="#F7E27A"/>')
    return parts


def house():
    return [shadow(62), rect(30, 78, 100, 68, "#E8D2A6"),
            poly([(20, 82), (80, 30), (140, 82)], "#B8452F"),
            rect(68, 106, 24, 40, "#7A4E26"), rect(40, 94, 18, 18, "#8FC3E8"),
            rect(102, 94, 18, 18, "#8FC3E8"), rect(104, 40, 12, 22, "#8A8F96")]


def tower():
    return [shadow(44), rect(50, 40, 60, 106, "#A9AEB5"),
            poly([(42, 42), (80, 6), (118, 42)], "#3C5FA8"),
            rect(70, 62, 20, 26, "#3B2A1A", 8), rect(66, 116, 28, 30, "#7A4E26", 6),
            line(50, 100, 110, 100, "#7C828A")]


def wall():
    parts = [shadow(70), rect(14, 84, 132, 62, "#A9AEB5")]
    for x in range(14, 146, 33):
        parts.append(rect(x, 68, 20, 18, "#A9AEB5"))
    parts += [line(14, 106, 146, 106, "#7C828A"), line(14, 126, 146, 126, "#7C828A"),
              line(56, 84, 56, 106, "#7C828A"), line(100, 106, 100, 126, "#7C828A")]
    return parts


def tent():
    return [shadow(60), poly([(22, 146), (80, 40), (138, 146)], "#E0C48A"),
            poly([(80, 40), (100, 146), (60, 146)], "#B98A4E"),
            poly([(80, 90), (92, 146), (68, 146)], "#4A2E14"),
            line(80, 40, 80, 24, OUT, 3), poly([(80, 24), (98, 30), (80, 36)], "#C8452F")]


def well():
    return [shadow(50), rect(36, 102, 88, 44, "#A9AEB5", 6),
            line(36, 122, 124, 122, "#7C828A"), rect(42, 50, 8, 54, "#7A4E26"),
            rect(110, 50, 8, 54, "#7A4E26"), poly([(30, 54), (80, 24), (130, 54)], "#B8452F"),
            line(80, 54, 80, 86, OUT), rect(72, 86, 16, 14, "#8B5A2B", 3)]


def barrel():
    return [shadow(34), ellipse(80, 100, 34, 44, "#9A6232"),
            line(50, 76, 110, 76, "#4A2E14", 4), line(46, 124, 114, 124, "#4A2E14", 4),
            line(80, 58, 80, 142, "#7A4E26")]


def crate():
    return [shadow(42), rect(42, 74, 76, 72, "#B07A42"), line(42, 74, 118, 146, "#7A4E26", 4),
            line(118, 74, 42, 146, "#7A4E26", 4)]


def cart():
    return [shadow(60), poly([(22, 84), (126, 84), (118, 118), (30, 118)], "#8B5A2B"),
            line(126, 96, 152, 88, "#5E3B1C", 5), rect(34, 66, 80, 20, "#E8C66A", 6),
            circle(52, 124, 20, "#7A4E26"), circle(52, 124, 6, "#4A2E14"),
            circle(104, 124, 20, "#7A4E26"), circle(104, 124, 6, "#4A2E14")]


def banner():
    return [shadow(26), rect(62, 16, 8, 130, "#7A4E26"), circle(66, 14, 7, "#F2B632"),
            poly([(70, 24), (124, 24), (124, 96), (97, 82), (70, 96)], "#C8452F"),
            poly([(90, 38), (104, 38), (104, 66), (97, 60), (90, 66)], "#F2B632")]


def campfire():
    return [shadow(44), poly([(40, 140), (120, 124), (122, 134), (42, 148)], "#7A4E26"),
            poly([(40, 124), (120, 140), (118, 148), (38, 134)], "#8B5A2B"),
            poly([(80, 50), (106, 108), (94, 130), (66, 130), (54, 108)], "#E07B28"),
            poly([(80, 80), (94, 114), (88, 128), (72, 128), (66, 114)], "#F2B632")]


def statue():
    return [shadow(46), rect(44, 118, 72, 28, "#8A8F96"), rect(56, 104, 48, 16, "#A9AEB5"),
            rect(68, 56, 24, 48, "#C3C8CE", 6), circle(80, 42, 14, "#C3C8CE"),
            line(92, 66, 112, 30, "#8A8F96", 5)]


# Catalogue order: the index of each is its ID. Name, drawing, shape (w, h in px
# about the box centre, offset of its centre in px, y down).
DECORATIONS = [
    ("oak_tree", oak_tree, (80, 120), (0, 12)),
    ("pine_tree", pine_tree, (80, 128), (0, 8)),
    ("bush", bush, (100, 56), (0, 40)),
    ("small_rock", small_rock, (70, 44), (0, 46)),
    ("large_rock", large_rock, (118, 88), (0, 22)),
    ("flowers", flowers, (92, 50), (0, 44)),
    ("house", house, (120, 118), (0, 8)),
    ("tower", tower, (70, 140), (0, -4)),
    ("wall", wall, (132, 80), (0, 28)),
    ("tent", tent, (116, 106), (0, 14)),
    ("well", well, (100, 120), (0, 10)),
    ("barrel", barrel, (70, 90), (0, 20)),
    ("crate", crate, (78, 74), (0, 30)),
    ("cart", cart, (132, 84), (0, 28)),
    ("banner", banner, (66, 132), (16, 2)),
    ("campfire", campfire, (86, 100), (0, 18)),
    ("statue", statue, (74, 132), (0, 6)),
]


def svg(parts):
    body = "".join(parts)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{S}" height="{S}" '
            f'viewBox="0 0 {S} {S}">{body}</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def template(name, shape, offset):
    w, h = shape
    ox, oy = offset
    return {
        "name": "".join(p.capitalize() for p in name.split("_")),
        "layer": "Default",
        "components": [
            {"type": "SpriteRenderer", "sprite": f"decorations/{name}", "sortingOrder": -50},
            {"type": "BoxCollider2D", "size": [round(w / PPU, 3), round(h / PPU, 3)],
             "offset": [round(ox / PPU, 3), round(-oy / PPU, 3)]},
        ],
    }


def main():
    options = {"pivot": [0.5, 0.5], "pixelsPerUnit": PPU}
    write(os.path.join(ART, "decorations", "sprites.json"), json.dumps(options, indent=2) + "\n")
    for name, draw, shape, offset in DECORATIONS:
        text = svg(draw())
        write(os.path.join(ART, "decorations", name + ".svg"), text)
        write(os.path.join(ART, "icons", "decorations", name + ".svg"), text)
        write(os.path.join(TEMPLATES, f"decoration_{name}.json"),
              json.dumps(template(name, shape, offset), indent=2) + "\n")


if __name__ == "__main__":
    main()
