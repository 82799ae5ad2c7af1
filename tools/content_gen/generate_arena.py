#!/usr/bin/env python3
"""Draws the arena's art: a colosseum backdrop for each chapter (bronze, silver
and gold rings), the shields of the ladder's level dots (won, next, ahead), the
chapter chest, and the unit cards and deck slots of the arena level popup.

Plain SVG in the subset the game rasterises: hex colours, paths, rects, circles,
ellipses, polygons, strokes, fill-opacity and linear/radial gradients with %
coordinates; no text, clip paths, masks or filters. The crowd is scattered with
a fixed seed, so every run writes the same files. Writes, under content/art/arena:
  chapter_1.svg, chapter_2.svg, chapter_3.svg      (2400 x 1440 backdrops)
  dot_completed.svg, dot_reached.svg, dot_locked.svg (160 x 178 shields)
  chest.svg (240 x 204), unit_card.svg, deck_slot.svg (192 x 225)
Run from anywhere: python3 tools/content_gen/generate_arena.py
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "art", "arena")

W, H = 2400, 1440

# Per chapter: sky top and bottom, stone light and dark, banner colour, trim.
CHAPTERS = [
    dict(sky=("#F08A4B", "#FBD38D"), stone=("#C99A63", "#8A5E34"), banner="#B5442C",
         trim="#CD7F32", sand=("#E8C48A", "#C9995A")),
    dict(sky=("#5E8CC8", "#CFE3F5"), stone=("#A9B1BB", "#666F7B"), banner="#2F5E9E",
         trim="#D8DEE6", sand=("#E3D3B0", "#B9A27A")),
    dict(sky=("#6B3F8F", "#F4C26B"), stone=("#E2C98E", "#A7834A"), banner="#7A2A8C",
         trim="#F2B632", sand=("#F0D79A", "#CFA760")),
]

CROWD = ["#C8452F", "#3C7FD1", "#F2B632", "#5BB33A", "#FFF4DC", "#7A4E26", "#E07B28",
         "#8E5BC7", "#2F2A26"]


def svg(width, height, body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">\n%s%s</svg>\n' % (
                width, height, width, height,
                ("<defs>\n" + defs + "</defs>\n") if defs else "", body))


def linear(id_, stops, x1="0%", y1="0%", x2="0%", y2="100%"):
    s = "".join('<stop offset="%s" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>\n' % (
        id_, x1, y1, x2, y2, s)


def radial(id_, stops):
    s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                for o, c, a in stops)
    return '<radialGradient id="%s">%s</radialGradient>\n' % (id_, s)


def write(name, text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def chapter(index, p):
    rnd = random.Random(100 + index)
    defs = linear("sky", [("0%", p["sky"][0]), ("100%", p["sky"][1])])
    defs += linear("stone", [("0%", p["stone"][0]), ("100%", p["stone"][1])])
    defs += linear("sand", [("0%", p["sand"][0]), ("100%", p["sand"][1])])
    defs += radial("sun", [("0%", "#FFF6D0", "0.9"), ("100%", "#FFF6D0", "0")])
    defs += radial("shade", [("60%", "#000000", "0"), ("100%", "#000000", "0.45")])
    b = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (W, H)]
    b.append('<ellipse cx="1200" cy="120" rx="700" ry="260" fill="url(#sun)"/>')
    for cx, cy, s in ((420, 150, 1.0), (1800, 110, 1.3), (1250, 60, 0.8)):
        b.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#FFFFFF" fill-opacity="0.55"/>'
                 % (cx, cy, 160 * s, 36 * s))
        b.append('<ellipse cx="%d" cy="%d" rx="%d" ry="%d" fill="#FFFFFF" fill-opacity="0.45"/>'
                 % (cx + 90 * s, cy - 18 * s, 110 * s, 30 * s))

    # Three tiers of stands curving round the far side of the arena.
    tiers = [(260, 420), (420, 560), (560, 690)]
    for t, (top, bottom) in enumerate(tiers):
        sag = 60 + 30 * t
        b.append('<path d="M0 %d Q1200 %d 2400 %d V%d Q1200 %d 0 %d Z" fill="url(#stone)"/>'
                 % (top, top + sag, top, bottom, bottom + sag, bottom))
        b.append('<path d="M0 %d Q1200 %d 2400 %d" fill="none" stroke="%s" stroke-width="10"/>'
                 % (top, top + sag, top, p["stone"][1]))
        # Arches along the tier, darker openings full of spectators.
        count = 22 + 4 * t
        for i in range(count):
            x = (i + 0.5) * W / count
            u = x / W
            curve = 4 * u * (1 - u)
            y0 = top + 26 + sag * curve
            y1 = bottom - 14 + sag * curve
            w = W / count * 0.62
            b.append('<path d="M%.0f %.0f V%.0f A%.0f %.0f 0 0 1 %.0f %.0f V%.0f Z" fill="#3B2A1A" '
                     'fill-opacity="0.75"/>' % (x - w / 2, y1, y0 + w / 2, w / 2, w / 2,
                                                x + w / 2, y0 + w / 2, y1))
            for _ in range(5):
                cx = x + rnd.uniform(-w * 0.38, w * 0.38)
                cy = rnd.uniform(y0 + w * 0.5, y1 - 10)
                col = rnd.choice(CROWD)
                b.append('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="%s"/>'
                         % (cx, cy, rnd.uniform(7, 11), col))
                b.append('<circle cx="%.0f" cy="%.0f" r="%.0f" fill="#E9B98C"/>'
                         % (cx, cy - 12, rnd.uniform(5, 7)))

    # Banners hanging from the top tier.
    for i in range(9):
        x = 140 + i * 265
        u = x / W
        y = 250 + 60 * 4 * u * (1 - u)
        b.append('<polygon points="%d,%d %d,%d %d,%d %d,%d %d,%d" fill="%s"/>' % (
            x - 34, y, x + 34, y, x + 34, y + 190, x, y + 150, x - 34, y + 190, p["banner"]))
        b.append('<rect x="%d" y="%d" width="68" height="14" fill="%s"/>' % (x - 34, y + 8,
                                                                             p["trim"]))
        b.append('<circle cx="%d" cy="%d" r="18" fill="%s"/>' % (x, y + 80, p["trim"]))

    # The wall round the floor with its shields, then the sand.
    b.append('<path d="M0 700 Q1200 820 2400 700 V810 Q1200 930 0 810 Z" fill="%s"/>'
             % p["stone"][1])
    b.append('<path d="M0 700 Q1200 820 2400 700" fill="none" stroke="%s" stroke-width="12"/>'
             % p["trim"])
    for i in range(12):
        x = 100 + i * 200
        u = x / W
        y = 760 + 120 * 4 * u * (1 - u) * 0.9
        b.append('<path d="M%d %d h44 v28 c0 22 -22 34 -22 34 c0 0 -22 -12 -22 -34 Z" '
                 'fill="%s" stroke="#3B2A1A" stroke-width="4"/>' % (x - 22, y - 34,
                                                                   p["banner"]))
    b.append('<path d="M0 810 Q1200 930 2400 810 V1440 H0 Z" fill="url(#sand)"/>')
    # Rake marks and footprints in the sand.
    for i in range(14):
        y = 930 + i * 36
        b.append('<path d="M%d %d Q1200 %d %d %d" fill="none" stroke="%s" stroke-width="4" '
                 'stroke-opacity="0.35"/>' % (-100, y, y + 80, 2500, y, p["sand"][1]))
    for _ in range(40):
        x, y = rnd.uniform(200, 2200), rnd.uniform(950, 1400)
        b.append('<ellipse cx="%.0f" cy="%.0f" rx="14" ry="6" fill="%s" fill-opacity="0.5"/>'
                 % (x, y, p["sand"][1]))
    # Braziers on both sides.
    for x in (170, 2230):
        b.append('<rect x="%d" y="880" width="30" height="190" fill="#3B2A1A"/>' % (x - 15))
        b.append('<path d="M%d 860 h120 l-20 40 h-80 Z" fill="#59606B" stroke="#2F2A26" '
                 'stroke-width="6"/>' % (x - 60))
        b.append('<path d="M%d 860 C%d 800 %d 790 %d 730 C%d 790 %d 800 %d 860 Z" '
                 'fill="#F2B632"/>' % (x - 46, x - 50, x - 10, x, x + 10, x + 50, x + 46))
        b.append('<path d="M%d 860 C%d 820 %d 810 %d 770 C%d 810 %d 820 %d 860 Z" '
                 'fill="#FFF4DC"/>' % (x - 22, x - 26, x - 6, x, x + 6, x + 26, x + 22))
    b.append('<rect width="%d" height="%d" fill="url(#shade)"/>' % (W, H))
    write("chapter_%d" % (index + 1), svg(W, H, "\n".join(b) + "\n", defs))


SHIELD = "M12 14 H148 V82 C148 128 112 156 80 170 C48 156 12 128 12 82 Z"
INNER = "M26 27 H134 V82 C134 118 106 141 80 154 C54 141 26 118 26 82 Z"


def dot(name, rim, face, face2, detail):
    defs = linear("face", [("0%", face), ("100%", face2)])
    b = ['<path d="%s" transform="translate(0 6)" fill="#000000" fill-opacity="0.3"/>' % SHIELD,
         '<path d="%s" fill="%s" stroke="#2F2A26" stroke-width="6" stroke-linejoin="round"/>'
         % (SHIELD, rim),
         '<path d="%s" fill="url(#face)"/>' % INNER,
         '<path d="M30 32 H130 V60 C96 52 64 52 30 60 Z" fill="#FFFFFF" fill-opacity="0.18"/>']
    b += detail
    write(name, svg(160, 178, "\n".join(b) + "\n", defs))


def dots():
    # Won: green field, gold rim and a laurel of gold leaves round the number.
    laurel = []
    for side in (-1, 1):
        for i in range(4):
            a = math.radians(200 + i * 28) if side < 0 else math.radians(-20 - i * 28)
            x = 80 + math.cos(a) * 50
            y = 92 - math.sin(a) * 50
            laurel.append('<ellipse cx="%.0f" cy="%.0f" rx="9" ry="5" fill="#F2B632" '
                          'transform="rotate(%.0f %.0f %.0f)"/>'
                          % (x, y, -math.degrees(a) + 90, x, y))
    dot("dot_completed", "#F2B632", "#5BB33A", "#2F7A1E", laurel)
    # Next to play: red field, bright rim, crossed swords faint behind the number.
    swords = ['<path d="M46 46 L114 130 M114 46 L46 130" stroke="#FFF4DC" stroke-width="8" '
              'stroke-opacity="0.28" stroke-linecap="round"/>']
    dot("dot_reached", "#FFD25A", "#E0503A", "#9E2A1C", swords)
    # Ahead: dark slate field with grey rim and rivets.
    rivets = ['<circle cx="%d" cy="%d" r="5" fill="#8A929C"/>' % (x, y)
              for x, y in ((36, 38), (124, 38), (36, 96), (124, 96))]
    dot("dot_locked", "#8A929C", "#59606B", "#353A42", rivets)


def chest():
    defs = linear("wood", [("0%", "#9C6430"), ("100%", "#5E3717")])
    defs += linear("lid", [("0%", "#B07238"), ("100%", "#7A4E26")])
    defs += radial("shine", [("0%", "#FFF4B0", "0.95"), ("100%", "#FFD25A", "0")])
    b = ['<ellipse cx="120" cy="192" rx="100" ry="12" fill="#000000" fill-opacity="0.3"/>',
         '<ellipse cx="120" cy="78" rx="96" ry="60" fill="url(#shine)"/>',
         '<rect x="24" y="92" width="192" height="98" rx="10" fill="url(#wood)" '
         'stroke="#2F2A26" stroke-width="6"/>',
         '<path d="M20 96 C20 36 220 36 220 96 Z" fill="url(#lid)" stroke="#2F2A26" '
         'stroke-width="6" stroke-linejoin="round"/>']
    for x in (58, 168):
        b.append('<rect x="%d" y="44" width="16" height="146" fill="#F2B632" stroke="#2F2A26" '
                 'stroke-width="3"/>' % (x - 8))
    b.append('<rect x="20" y="90" width="200" height="14" fill="#F2B632" stroke="#2F2A26" '
             'stroke-width="3"/>')
    b.append('<rect x="100" y="100" width="40" height="46" rx="6" fill="#FFD25A" '
             'stroke="#2F2A26" stroke-width="4"/>')
    b.append('<circle cx="120" cy="118" r="6" fill="#2F2A26"/>')
    b.append('<rect x="117" y="118" width="6" height="16" fill="#2F2A26"/>')
    for x, y in ((70, 40), (120, 26), (172, 42)):
        b.append('<circle cx="%d" cy="%d" r="14" fill="#F2B632" stroke="#B07A10" '
                 'stroke-width="4"/>' % (x, y))
    write("chest", svg(240, 204, "\n".join(b) + "\n", defs))


def cards():
    defs = linear("face", [("0%", "#FFF4DC"), ("100%", "#E9D3A4")])
    b = ['<rect x="6" y="10" width="180" height="211" rx="22" fill="#000000" '
         'fill-opacity="0.25"/>',
         '<rect x="4" y="4" width="184" height="211" rx="22" fill="#7A4E26" stroke="#4A2E14" '
         'stroke-width="6"/>',
         '<rect x="16" y="16" width="160" height="130" rx="14" fill="url(#face)"/>',
         '<rect x="16" y="156" width="160" height="46" rx="12" fill="#4A2E14"/>',
         '<path d="M18 20 H174 V48 C120 38 70 38 18 48 Z" fill="#FFFFFF" fill-opacity="0.35"/>']
    write("unit_card", svg(192, 225, "\n".join(b) + "\n", defs))
    b = ['<rect x="4" y="4" width="184" height="211" rx="22" fill="#2F2A26" fill-opacity="0.55" '
         'stroke="#F2B632" stroke-width="5" stroke-dasharray="18 12"/>',
         '<rect x="16" y="16" width="160" height="130" rx="14" fill="#000000" '
         'fill-opacity="0.2"/>',
         '<path d="M96 54 V108 M69 81 H123" stroke="#F2B632" stroke-width="12" '
         'stroke-opacity="0.6" stroke-linecap="round"/>']
    write("deck_slot", svg(192, 225, "\n".join(b) + "\n"))


def main():
    for i, p in enumerate(CHAPTERS):
        chapter(i, p)
    dots()
    chest()
    cards()


if __name__ == "__main__":
    main()
