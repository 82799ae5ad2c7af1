#!/usr/bin/env python3
"""Draws the army screen's and the star-reward overlay's frames: the unit slot
(plain and selected), the wooden statistics board, the portrait's stone
pedestal and the milestone tile. Plain SVG the game rasterises when the menu
opens (hex colours, paths, rects, circles, ellipses, strokes, fill-opacity and
linear/radial gradients with percentage ends; no text, clip paths or filters).
Writes content/art/menus/{army_slot,army_slot_on,army_board,
army_stand,reward_tile}.svg.
Run from anywhere: python3 tools/content_gen/generate_army.py
"""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
MENUS = os.path.join(ROOT, "content", "art", "menus")


def lin(gid, stops, vertical=True):
    end = 'x2="0%" y2="100%"' if vertical else 'x2="100%" y2="0%"'
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" {end}>{s}</linearGradient>'


def rad(gid, stops):
    s = "".join(f'<stop offset="{o}%" stop-color="{c}"/>' for o, c in stops)
    return f'<radialGradient id="{gid}">{s}</radialGradient>'


def save(name, w, h, defs, body):
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{"".join(defs)}</defs>\n' + "\n".join(body) + "\n</svg>\n")
    with open(os.path.join(MENUS, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


def slot(name, rim, rim_light, glow):
    """A square unit slot: a carved wooden frame round a dark inset."""
    w = h = 220
    defs = [lin("rim", [(0, rim_light), (100, rim)]),
            lin("inset", [(0, "#2A3B4C"), (100, "#16202C")]),
            rad("glow", [(0, glow), (100, "#16202C")])]
    body = [
        f'<rect x="8" y="14" width="204" height="204" rx="30" fill="#000000" fill-opacity="0.3"/>',
        f'<rect x="6" y="6" width="208" height="208" rx="30" fill="url(#rim)" stroke="#2E1C0E" stroke-width="5"/>',
        f'<rect x="22" y="22" width="176" height="176" rx="20" fill="url(#glow)" stroke="#2E1C0E" stroke-width="4"/>',
        f'<path d="M30 26H190" fill="none" stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="5" stroke-linecap="round"/>',
        f'<path d="M14 40V180M206 40V180" fill="none" stroke="{rim_light}" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>',
    ]
    for cx, cy in ((20, 20), (200, 20), (20, 200), (200, 200)):
        body.append(f'<circle cx="{cx}" cy="{cy}" r="7" fill="{rim_light}" stroke="#2E1C0E" stroke-width="2.5"/>')
    save(name, w, h, defs, body)


def board():
    """The statistics board: a wide plank panel with a darker rim and nails."""
    w, h = 760, 640
    defs = [lin("wood", [(0, "#9C6A3A"), (50, "#86572C"), (100, "#6A4220")]),
            lin("face", [(0, "#F7EBD0"), (100, "#E6D0A8")])]
    body = [
        f'<rect x="10" y="22" width="740" height="612" rx="40" fill="#000000" fill-opacity="0.3"/>',
        f'<rect x="6" y="6" width="748" height="620" rx="40" fill="url(#wood)" stroke="#2E1C0E" stroke-width="6"/>',
        f'<rect x="34" y="34" width="692" height="564" rx="24" fill="url(#face)" stroke="#5A3A1A" stroke-width="4"/>',
    ]
    for y in range(120, 560, 96):
        body.append(f'<path d="M60 {y}H700" fill="none" stroke="#D8BE92" stroke-width="2" stroke-linecap="round"/>')
    for cx, cy in ((22, 22), (738, 22), (22, 610), (738, 610)):
        body.append(f'<circle cx="{cx}" cy="{cy}" r="9" fill="#C8A878" stroke="#2E1C0E" stroke-width="3"/>')
    body.append('<path d="M50 14H710" fill="none" stroke="#FFFFFF" stroke-opacity="0.3" stroke-width="6" stroke-linecap="round"/>')
    save("army_board", w, h, defs, body)


def pedestal():
    """The stone disc the portrait stands on, with a soft golden halo behind."""
    w, h = 520, 600
    defs = [rad("halo", [(0, "#FFE9A8"), (60, "#F2B632"), (100, "#F2B632")]),
            lin("stone", [(0, "#A8AEB8"), (100, "#5E6570")])]
    body = [
        '<circle cx="260" cy="270" r="240" fill="url(#halo)" fill-opacity="0.35"/>',
        '<circle cx="260" cy="270" r="170" fill="#FFF4DC" fill-opacity="0.18"/>',
        '<ellipse cx="260" cy="540" rx="210" ry="46" fill="#000000" fill-opacity="0.3"/>',
        '<path d="M60 500C60 470 150 452 260 452C370 452 460 470 460 500V530C460 560 370 580 260 580C150 580 60 560 60 530Z" fill="url(#stone)" stroke="#2A2E36" stroke-width="5"/>',
        '<ellipse cx="260" cy="500" rx="200" ry="44" fill="#C4CAD2" stroke="#2A2E36" stroke-width="4"/>',
        '<ellipse cx="260" cy="498" rx="160" ry="30" fill="none" stroke="#8A929C" stroke-width="3"/>',
    ]
    save("army_stand", w, h, defs, body)


def reward_tile():
    """A milestone tile: a parchment card with a round well for the reward's icon."""
    w, h = 300, 300
    defs = [lin("card", [(0, "#FFFFFF"), (100, "#D8DCE4")]),
            rad("well", [(0, "#FFFFFF"), (100, "#B8C0CC")])]
    body = [
        '<rect x="10" y="18" width="280" height="276" rx="36" fill="#000000" fill-opacity="0.3"/>',
        '<rect x="6" y="6" width="288" height="280" rx="36" fill="url(#card)" stroke="#2E2A34" stroke-width="6"/>',
        '<circle cx="150" cy="118" r="82" fill="url(#well)" stroke="#7A808C" stroke-width="4"/>',
        '<path d="M34 22H266" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
    ]
    save("reward_tile", w, h, defs, body)


if __name__ == "__main__":
    slot("army_slot", "#6A4220", "#A8743E", "#34485C")
    slot("army_slot_on", "#C88A10", "#FFE08A", "#5A86B0")
    board()
    pedestal()
    reward_tile()
