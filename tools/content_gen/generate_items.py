#!/usr/bin/env python3
"""Draws the placeable items, their effects and the battle consumables' icons,
and writes the items' entity templates.

Same look as the units: flat fills, #1A1A1A outlines 2 px wide, a soft
ground shadow; plain SVG the game rasterises at load (hex colours, no <use>,
<text>, clip paths or filters). Writes, under content/:
  art/items/crossbow/{attack_0..7,bolt}.svg
  art/items/bomb/{bomb_0,bomb_1,explosion_0..4}.svg
  art/items/barricade/barricade.svg
  art/items/dust/dust_0..3.svg, art/items/break/break_0..5.svg (+ sprites.json)
  art/icons/products/{MountedCrossbow,Bomb,Barricade,Charge,Cannon,FreezeStrike}.svg
  templates/items/{mounted_crossbow,bomb,barricade,crossbow_bolt}.json
Run from anywhere: python3 tools/content_gen/generate_items.py
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "art")
TEMPLATES = os.path.join(CONTENT, "templates")

OUT = "#1A1A1A"
WOOD = "#8B5A2B"
WOOD_DARK = "#5E3B1C"
WOOD_LIGHT = "#B07A42"
METAL = "#A9B8C8"
METAL_DARK = "#6A7C90"
ROPE = "#E8D9A0"
BLUE = "#2F5DA8"

# Items are drawn in a 140 x 140 px box centred on the item; 108 px make one
# world unit, as for the units.
S = 140
PPU = 108.0
GROUND = 122.0


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>')


def shadow(cx, rx):
    return f'<ellipse cx="{cx}" cy="{GROUND + 6}" rx="{rx}" ry="6" fill="#000000" fill-opacity="0.25"/>'


def rect(x, y, w, h, fill, rx=2, extra=""):
    return (f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{rx}" '
            f'fill="{fill}" stroke="{OUT}" stroke-width="2"{extra}/>')


def poly(points, fill, width=2):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return (f'<polygon points="{pts}" fill="{fill}" stroke="{OUT}" stroke-width="{width}" '
            f'stroke-linejoin="round"/>')


def line(x1, y1, x2, y2, colour, width):
    return (f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round"/>')


def circle(cx, cy, r, fill, stroke=True, opacity=None):
    s = f' stroke="{OUT}" stroke-width="2"' if stroke else ""
    o = f' fill-opacity="{opacity}"' if opacity is not None else ""
    return f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{fill}"{o}{s}/>'


# --- mounted crossbow -------------------------------------------------------

def crossbow_stand():
    """A wooden trestle with a post; the bow sits on its top at y 62."""
    parts = [shadow(66, 40)]
    parts.append(poly([(40, GROUND), (48, GROUND), (70, 70), (64, 68)], WOOD_DARK))
    parts.append(poly([(92, GROUND), (84, GROUND), (62, 70), (68, 68)], WOOD_DARK))
    parts.append(rect(44, 100, 44, 7, WOOD))
    parts.append(rect(60, 64, 12, 44, WOOD, rx=2))
    parts.append(rect(54, 60, 24, 10, METAL_DARK, rx=3))
    return "".join(parts)


def crossbow_frame(pull, bolt, recoil):
    """pull: 0 (string forward) .. 1 (drawn to the nut); recoil tilts the bow."""
    parts = [crossbow_stand()]
    cx, cy = 66, 56
    bow = []
    # Stock, pointing right (the enemy side).
    bow.append(rect(26, cy - 5, 80, 10, WOOD_LIGHT, rx=3))
    bow.append(rect(18, cy - 7, 16, 14, WOOD, rx=3))
    # Limbs: a bent steel prod across the front, drawn back with the string.
    front = 100
    bend = 6 + 10 * pull
    tip_x = front - bend
    bow.append(f'<path d="M {tip_x:.2f} {cy - 34} Q {front + 6:.2f} {cy} {tip_x:.2f} {cy + 34}" '
               f'fill="none" stroke="{OUT}" stroke-width="9" stroke-linecap="round"/>')
    bow.append(f'<path d="M {tip_x:.2f} {cy - 34} Q {front + 6:.2f} {cy} {tip_x:.2f} {cy + 34}" '
               f'fill="none" stroke="{METAL}" stroke-width="5" stroke-linecap="round"/>')
    # String from tip to tip through the pulled point.
    sx = front - 4 - 46 * pull
    bow.append(line(tip_x, cy - 34, sx, cy, ROPE, 2.5))
    bow.append(line(tip_x, cy + 34, sx, cy, ROPE, 2.5))
    if bolt:
        bow.append(line(sx, cy - 1, sx + 54, cy - 1, WOOD_DARK, 4))
        bow.append(poly([(sx + 52, cy - 7), (sx + 64, cy - 1), (sx + 52, cy + 5)], METAL, 1.5))
        bow.append(poly([(sx - 2, cy - 7), (sx + 8, cy - 1), (sx - 2, cy + 5)], "#C0392B", 1.5))
    # Crank wheel at the back.
    bow.append(circle(30, cy + 10, 7, METAL_DARK))
    bow.append(line(30, cy + 10, 24 + 10 * pull, cy + 2 + 10 * pull, OUT, 2.5))
    parts.append(f'<g transform="rotate({-recoil:.1f} {cx} {cy})">{"".join(bow)}</g>')
    return svg(S, S, "".join(parts))


# Frame: string pull, bolt loaded, recoil degrees. Frame 0 is the resting look;
# the bolt leaves at frame 5.
CROSSBOW_FRAMES = [
    (0.0, False, 0), (0.3, False, 0), (0.6, False, 0), (1.0, False, 0),
    (1.0, True, 0), (0.0, False, 6), (0.0, False, 3), (0.0, False, 1),
]


def crossbow_bolt():
    body = (line(4, 9, 44, 9, WOOD_DARK, 5) + line(4, 9, 44, 9, WOOD, 2) +
            poly([(42, 2), (58, 9), (42, 16)], METAL) +
            poly([(2, 3), (14, 9), (2, 15)], "#C0392B", 1.5))
    return svg(60, 18, body)


# --- bomb --------------------------------------------------------------------

def bomb_frame(spark):
    parts = [shadow(70, 30)]
    parts.append(circle(70, 92, 30, "#2B2B33"))
    parts.append(circle(60, 82, 8, "#4A4A58", stroke=False))
    parts.append(rect(62, 56, 16, 10, METAL_DARK, rx=2))
    parts.append(f'<path d="M 70 56 Q 76 40 90 38" fill="none" stroke="{ROPE}" stroke-width="4" '
                 f'stroke-linecap="round"/>')
    r = 9 if spark == 0 else 12
    rays = []
    for k in range(8):
        a = math.radians(k * 45 + 22 * spark)
        rays.append(line(90 + 4 * math.cos(a), 38 + 4 * math.sin(a),
                         90 + r * 1.6 * math.cos(a), 38 + r * 1.6 * math.sin(a), "#FFB020", 3))
    parts.append("".join(rays))
    parts.append(circle(90, 38, r * 0.6, "#FFD24A", stroke=False))
    parts.append(circle(90, 38, r * 0.3, "#FFFFFF", stroke=False))
    return svg(S, S, "".join(parts))


def explosion_frame(k):
    """Five frames: flash, fireball, bigger, smoke, fading smoke (200 x 200)."""
    n = 200
    c = n / 2
    grow = [0.35, 0.7, 0.95, 1.0, 1.05][k]
    fade = [1.0, 1.0, 0.9, 0.6, 0.3][k]
    parts = []
    if k <= 2:
        for i in range(10):
            a = math.radians(i * 36 + 10 * k)
            r = 88 * grow
            parts.append(poly([(c + r * math.cos(a), c + r * math.sin(a)),
                               (c + 30 * grow * math.cos(a + 0.3), c + 30 * grow * math.sin(a + 0.3)),
                               (c + 30 * grow * math.cos(a - 0.3), c + 30 * grow * math.sin(a - 0.3))],
                              "#FF6A1A"))
        parts.append(circle(c, c, 60 * grow, "#FF6A1A", opacity=fade))
        parts.append(circle(c, c, 40 * grow, "#FFD24A", stroke=False, opacity=fade))
        parts.append(circle(c, c, 18 * grow, "#FFFFFF", stroke=False, opacity=fade))
    else:
        for i in range(7):
            a = math.radians(i * 51)
            parts.append(circle(c + 40 * math.cos(a), c + 36 * math.sin(a) - 10 * (k - 2),
                                30, "#6E6E78", stroke=False, opacity=fade))
        parts.append(circle(c, c - 10 * (k - 2), 36, "#8A8A94", stroke=False, opacity=fade))
    return svg(n, n, "".join(parts))


# --- barricade ---------------------------------------------------------------

def barricade_stakes(broken=False):
    """Three sharpened stakes lashed to two cross beams, spikes to the enemy."""
    parts = []
    for i, x in enumerate((46, 66, 86)):
        top = 26 + (i % 2) * 8
        parts.append(poly([(x - 8, GROUND), (x - 8, top + 14), (x, top), (x + 8, top + 14),
                           (x + 8, GROUND)], WOOD if i != 1 else WOOD_LIGHT))
        parts.append(line(x - 3, top + 20, x - 3, GROUND - 6, WOOD_DARK, 2))
    parts.append(poly([(30, 58), (108, 74), (106, 84), (28, 68)], WOOD_DARK))
    parts.append(poly([(30, 96), (108, 90), (109, 100), (31, 106)], WOOD_DARK))
    for x, y in ((46, 66), (66, 72), (86, 78), (46, 100), (66, 98), (86, 96)):
        parts.append(rect(x - 5, y - 5, 10, 8, ROPE, rx=2))
    # Spikes to the right, where the enemy comes from.
    for y in (52, 84):
        parts.append(poly([(100, y - 5), (124, y), (100, y + 5)], METAL))
    return "".join(parts)


def barricade():
    return svg(S, S, shadow(70, 46) + barricade_stakes())


# --- drop dust and break-up ----------------------------------------------------

def dust_frame(k):
    n = 180
    parts = []
    spread = 30 + 22 * k
    fade = [0.85, 0.7, 0.45, 0.2][k]
    for side in (-1, 1):
        for j in range(3):
            x = n / 2 + side * (spread - 12 * j)
            y = 150 - 8 * j - 4 * k
            parts.append(circle(x, y, 14 - 2 * j + 2 * k, "#C8B48A", stroke=False, opacity=fade))
    return svg(n, n, "".join(parts))


def break_frame(k):
    """Six frames of the item flying apart into planks and splinters."""
    parts = []
    t = k / 5.0
    pieces = [(-1, -1, 40, 12, -30), (1, -1.2, 36, 10, 35), (-0.8, 0.2, 44, 10, 80),
              (0.9, 0.3, 30, 9, -70), (0.1, -1.5, 26, 8, 15), (-1.2, -0.4, 22, 7, -50),
              (1.3, -0.6, 24, 8, 60)]
    fade = max(0.15, 1.0 - 0.8 * t)
    for dx, dy, w, h, spin in pieces:
        x = 70 + dx * 46 * t
        y = 90 + dy * 40 * t + 50 * t * t
        body = rect(x - w / 2, y - h / 2, w, h, WOOD_LIGHT, rx=2,
                    extra=f' fill-opacity="{fade:.2f}" stroke-opacity="{fade:.2f}"')
        parts.append(f'<g transform="rotate({spin * t:.1f} {x:.2f} {y:.2f})">{body}</g>')
    for i in range(8):
        a = math.radians(i * 45 + 20)
        r = 20 + 50 * t
        parts.append(line(70 + r * math.cos(a), 90 + r * math.sin(a),
                          70 + (r + 8) * math.cos(a), 90 + (r + 8) * math.sin(a), WOOD_DARK, 3))
    if k < 3:
        parts.append(circle(70, 90, 22 + 14 * k, "#C8B48A", stroke=False, opacity=0.5 - 0.15 * k))
    return svg(S, S, "".join(parts))


# --- icons ---------------------------------------------------------------------

def badge(fill, ring, body):
    return svg(128, 128, circle(64, 64, 58, ring) + circle(64, 64, 50, fill, stroke=False) + body)


def icon_crossbow():
    body = (line(26, 64, 98, 64, OUT, 14) + line(26, 64, 98, 64, WOOD_LIGHT, 9) +
            f'<path d="M 84 26 Q 104 64 84 102" fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M 84 26 Q 104 64 84 102" fill="none" stroke="{METAL}" stroke-width="6" stroke-linecap="round"/>'
            + line(84, 26, 52, 64, ROPE, 3) + line(84, 102, 52, 64, ROPE, 3) +
            poly([(96, 56), (112, 64), (96, 72)], METAL))
    return badge("#3A6A9E", "#1B3566", body)


def icon_bomb():
    body = (circle(60, 72, 30, "#2B2B33") + circle(50, 62, 8, "#4A4A58", stroke=False) +
            rect(52, 36, 16, 10, METAL_DARK) +
            f'<path d="M 60 36 Q 68 20 84 20" fill="none" stroke="{ROPE}" stroke-width="5" stroke-linecap="round"/>'
            + circle(86, 20, 9, "#FFB020") + circle(86, 20, 4, "#FFFFFF", stroke=False))
    return badge("#C0502A", "#6E2A14", body)


def icon_barricade():
    parts = []
    for i, x in enumerate((40, 64, 88)):
        top = 26 + (i % 2) * 8
        parts.append(poly([(x - 10, 104), (x - 10, top + 14), (x, top), (x + 10, top + 14),
                           (x + 10, 104)], WOOD if i != 1 else WOOD_LIGHT))
    parts.append(poly([(22, 56), (106, 70), (104, 82), (20, 68)], WOOD_DARK))
    parts.append(poly([(22, 90), (106, 84), (107, 96), (23, 102)], WOOD_DARK))
    return badge("#6E8C3A", "#3A4E1C", "".join(parts))


def icon_charge():
    parts = []
    for dy in (-26, 0, 26):
        y = 64 + dy
        parts.append(poly([(24, y - 7), (72, y - 7), (72, y - 14), (102, y), (72, y + 14),
                           (72, y + 7), (24, y + 7)], "#F2C230"))
    return badge("#A8322D", "#641C19", "".join(parts))


def icon_cannon():
    body = (poly([(30, 58), (98, 44), (102, 66), (34, 82)], "#3A3A44") +
            rect(94, 40, 10, 30, METAL_DARK, rx=3) +
            circle(48, 86, 18, WOOD) + circle(48, 86, 6, METAL_DARK) +
            circle(104, 30, 8, "#FFD24A", stroke=False) + circle(112, 24, 5, "#FF6A1A", stroke=False))
    return badge("#5C6B7A", "#2E3640", body)


def icon_freeze():
    parts = []
    for k in range(6):
        a = math.radians(k * 60 - 90)
        x2, y2 = 64 + 40 * math.cos(a), 64 + 40 * math.sin(a)
        parts.append(line(64, 64, x2, y2, OUT, 10))
        parts.append(line(64, 64, x2, y2, "#E6F6FF", 6))
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = 64 + 24 * math.cos(a), 64 + 24 * math.sin(a)
            parts.append(line(mx, my, mx + 12 * math.cos(b), my + 12 * math.sin(b), "#E6F6FF", 4))
    parts.append(circle(64, 64, 9, "#9AD8F5"))
    return badge("#3C8FC7", "#1E4E70", "".join(parts))


# --- templates -------------------------------------------------------------------

def health_bar(y):
    return {
        "name": "HealthBar",
        "position": [0, y, 0],
        "components": [
            {"type": "SpriteRenderer", "sprite": "bars/health_back", "sortingOrder": 30},
            {"type": "HealthBarUI", "imageHealthBar": "HealthBar/Fill"},
        ],
        "children": [{
            "name": "Fill",
            "position": [-0.29, 0, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "bars/fill/health",
                            "sortingOrder": 31}],
        }],
    }


def dust_child():
    return {
        "name": "Dust",
        "position": [0, -0.1, 0],
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/dust/dust_0", "sortingOrder": 12},
            {"type": "Animator", "defaultState": "Dust", "states": [{
                "name": "Dust", "frames": [f"items/dust/dust_{k}" for k in range(4)],
                "length": 0.4, "loop": False}]},
        ],
    }


def break_child():
    return {
        "name": "BreakUp",
        "active": False,
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/break/break_0", "sortingOrder": 13},
        ],
    }


def breaking(sound="PlaceableItemDestroy"):
    return {
        "type": "PlaceableItemDestroyedEffect",
        "soundDestroy": sound,
        "destroyEffect": "BreakUp",
        "sprites": [f"items/break/break_{k}" for k in range(6)],
        "timeBetweenFrame": 0.35,
        "frameToHidePlaceableItem": 3,
    }


# A heavy body that enemy units bump into without shoving it; dynamic, as
# projectiles (kinematic) only meet dynamic bodies.
ITEM_BODY = {"type": "Rigidbody2D", "bodyType": "Dynamic", "fixedRotation": True,
             "linearDamping": 50, "mass": 500}


def crossbow_template():
    return {
        "name": "MountedCrossbow",
        "layer": "Player",
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/crossbow/attack_0", "sortingOrder": 11},
            {"type": "LaneDrawOrder"},
            dict(ITEM_BODY),
            {"type": "BoxCollider2D", "size": [0.8, 1.0], "offset": [0.05, -0.05]},
            {"type": "Range", "direction": [1, 0], "distance": 7.0, "targetLayerMask": ["Enemy"]},
            {"type": "Health", "currentHealth": 180},
            {"type": "DropPlaceableItemEffect", "startOffsetY": 1.5, "placeDustEffect": "Dust"},
            {"type": "MountedCrossbow", "soundDrawback": "CrossbowDrawback",
             "soundShoot": "CrossbowShooting",
             "attackSprites": [f"items/crossbow/attack_{k}" for k in range(8)],
             "attackAnimationLength": 0.8, "timeBetweenShooting": 1.0,
             "template": "crossbow_bolt", "arrowStartPosition": "BoltStart"},
            breaking(),
        ],
        "children": [health_bar(0.72), dust_child(), break_child(),
                     {"name": "BoltStart", "position": [0.55, 0.13, 0]}],
    }


def bolt_template():
    return {
        "name": "CrossbowBolt",
        "layer": "PlayerProjectile",
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/crossbow/bolt", "sortingOrder": 20},
            {"type": "LaneDrawOrder"},
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [0.5, 0.12], "isTrigger": True},
            {"type": "Damage", "currentDamage": 30},
            {"type": "Movement", "direction": [1, 0], "moveSpeed": 10.0},
            {"type": "TriggerOverlapLayer", "targetLayerMask": ["Enemy"]},
            {"type": "RigidbodyForce", "ForceMode": "Impulse", "Force": 1.2,
             "ForceProbability": 0.3},
            {"type": "Arrow"},
        ],
    }


def bomb_template():
    return {
        "name": "Bomb",
        "layer": "Item",
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/bomb/bomb_0", "sortingOrder": 11},
            {"type": "LaneDrawOrder"},
            {"type": "Animator", "defaultState": "Fuse", "states": [{
                "name": "Fuse", "frames": ["items/bomb/bomb_0", "items/bomb/bomb_1"],
                "fps": 8, "loop": True}]},
            {"type": "BoxCollider2D", "size": [2.2, 1.6], "isTrigger": True, "enabled": False},
            {"type": "AreaDamage", "currentDamage": 120, "targetLayerMask": ["Enemy"],
             "applyDamageOnStart": False},
            {"type": "DropPlaceableItemEffect", "startOffsetY": 1.5, "placeDustEffect": "Dust"},
            {"type": "Bomb", "durationBeforeExplosion": 2.0, "explosionEffect": "Explosion"},
        ],
        "children": [
            dust_child(),
            {"name": "Explosion", "position": [0, 0.1, 0], "components": [
                {"type": "SpriteRenderer", "sprite": "items/bomb/explosion_0", "sortingOrder": 40},
                {"type": "Animator", "defaultState": "Explode", "states": [{
                    "name": "Explode",
                    "frames": [f"items/bomb/explosion_{k}" for k in range(5)],
                    "length": 0.6, "loop": False}]},
            ]},
        ],
    }


def barricade_template():
    return {
        "name": "Barricade",
        "layer": "Player",
        "components": [
            {"type": "SpriteRenderer", "sprite": "items/barricade/barricade", "sortingOrder": 11},
            {"type": "LaneDrawOrder"},
            dict(ITEM_BODY),
            {"type": "BoxCollider2D", "size": [0.9, 1.0], "offset": [0.0, -0.05]},
            {"type": "Health", "currentHealth": 400},
            {"type": "DropPlaceableItemEffect", "startOffsetY": 1.5, "placeDustEffect": "Dust"},
            breaking(),
        ],
        "children": [health_bar(0.72), dust_child(), break_child()],
    }


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, doc):
    write(path, json.dumps(doc, indent=2) + "\n")


def main():
    items = os.path.join(ART, "items")
    write_json(os.path.join(items, "sprites.json"), {"pivot": [0.5, 0.5], "pixelsPerUnit": PPU})
    for k, (pull, bolt, recoil) in enumerate(CROSSBOW_FRAMES):
        write(os.path.join(items, "crossbow", f"attack_{k}.svg"), crossbow_frame(pull, bolt, recoil))
    write(os.path.join(items, "crossbow", "bolt.svg"), crossbow_bolt())
    for k in range(2):
        write(os.path.join(items, "bomb", f"bomb_{k}.svg"), bomb_frame(k))
    for k in range(5):
        write(os.path.join(items, "bomb", f"explosion_{k}.svg"), explosion_frame(k))
    write(os.path.join(items, "barricade", "barricade.svg"), barricade())
    for k in range(4):
        write(os.path.join(items, "dust", f"dust_{k}.svg"), dust_frame(k))
    for k in range(6):
        write(os.path.join(items, "break", f"break_{k}.svg"), break_frame(k))

    icons = os.path.join(ART, "icons", "products")
    for name, draw in (("MountedCrossbow", icon_crossbow), ("Bomb", icon_bomb),
                       ("Barricade", icon_barricade), ("Charge", icon_charge),
                       ("Cannon", icon_cannon), ("FreezeStrike", icon_freeze)):
        write(os.path.join(icons, f"{name}.svg"), draw())

    out = os.path.join(TEMPLATES, "items")
    write_json(os.path.join(out, "mounted_crossbow.json"), crossbow_template())
    write_json(os.path.join(out, "crossbow_bolt.json"), bolt_template())
    write_json(os.path.join(out, "bomb.json"), bomb_template())
    write_json(os.path.join(out, "barricade.json"), barricade_template())


if __name__ == "__main__":
    main()
