#!/usr/bin/env python3
"""Draws every unit of the three factions and writes their entity templates.

Each unit is a parametric description (body build, helmet, weapon, shield,
palette); the figure is posed per frame by joint angles and written as plain
SVG the game rasterises at load: hex colours, no <use>, <text>, clip paths or
filters. Writes, under content/:
  art/units/<faction>/<unit>_{move_0..7,attack_0..5,death_0..5,idle_0..3,frozen}.svg
  art/icons/units/<faction>/<unit>.svg
  art/projectiles/*.svg, art/effects/**.svg, art/bars/**.svg (+ sprites.json)
  templates/units/<template>.json, templates/projectiles/*.json,
  templates/effects/{ice_explosion,cannon_shot}.json
Run from anywhere: python3 tools/content_gen/generate_units.py
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "art")
TEMPLATES = os.path.join(CONTENT, "templates")

# Sprites are drawn in a 120 x 140 px box; 108 px make one world unit. The
# battle rasterises and shows them SHOWN_SCALE times that (only the art: the
# colliders, lanes and muzzles keep their world sizes), pivoted so the feet
# stay where the collider stands.
W, H = 120, 140
PPU = 108.0
GROUND = 128.0
SHOWN_SCALE = 1.6

PALETTES = {
    "humans": dict(main="#2F5DA8", dark="#1B3566", metal="#A9B8C8", metal_dark="#6A7C90",
                   trim="#E8D9A0", skin="#F1C27D", cloth="#D9DEE6", leather="#7A5A3A",
                   hair="#6B4A2B"),
    "orcs": dict(main="#6E4A2A", dark="#3F2A17", metal="#8E928A", metal_dark="#5A5E57",
                 trim="#C2A05A", skin="#5E9E3A", cloth="#9C7A4E", leather="#4E3520",
                 hair="#1E1E1E"),
    "dwarves": dict(main="#A8322D", dark="#641C19", metal="#B8BEC4", metal_dark="#767D84",
                    trim="#D4A017", skin="#E8B890", cloth="#7B2A22", leather="#5E3B22",
                    hair="#C0642A"),
}

# One entry a unit: template name, faction folder, sprite name, build and gear.
#   kind: melee | ranged; weapon: what it holds; size: overall scale
#   stout: dwarf build (short legs, broad body, beard); bulk: wider torso
UNITS = [
    dict(template="human_swordsman", unit="HumanSwordsman", faction="humans", name="swordsman",
         kind="melee", weapon="sword", helmet="kettle", shield="round", size=1.0, bulk=1.0,
         sound="LightMeeleSlash", cooldown=0.5, attack_length=0.6, force=1.5, chance=0.35),
    dict(template="human_archer", unit="HumanArcher", faction="humans", name="archer",
         kind="ranged", weapon="bow", helmet="hood", shield=None, size=0.95, bulk=0.9,
         sound="BowShooting", cooldown=0.6, attack_length=0.8, force=0.6, chance=0.2,
         projectile="arrow"),
    dict(template="human_spearman", unit="HumanSpearman", faction="humans", name="spearman",
         kind="melee", weapon="spear", helmet="nasal", shield="kite", size=1.0, bulk=1.0,
         sound="SpearStab", cooldown=0.6, attack_length=0.6, force=2.2, chance=0.4),
    dict(template="human_crossbowman", unit="HumanCrossbowman", faction="humans",
         name="crossbowman", kind="ranged", weapon="crossbow", helmet="kettle", shield="tower",
         size=1.0, bulk=1.0, sound="CrossbowShooting", cooldown=0.9, attack_length=0.8,
         force=1.0, chance=0.3, projectile="bolt"),
    dict(template="human_knight", unit="HumanKnight", faction="humans", name="knight",
         kind="melee", weapon="greatsword", helmet="great", shield="kite", size=1.15, bulk=1.2,
         sound="HeavyMeeleSlash", cooldown=0.7, attack_length=0.8, force=3.5, chance=0.5,
         plume=True),
    dict(template="orc_grunt", unit="OrcGrunt", faction="orcs", name="grunt", kind="melee",
         weapon="cleaver", helmet="cap", shield="round", size=1.0, bulk=1.1,
         sound="LightMeeleSlash", cooldown=0.5, attack_length=0.6, force=1.6, chance=0.35,
         tusks=True),
    dict(template="orc_axe_thrower", unit="OrcAxeThrower", faction="orcs", name="axe_thrower",
         kind="ranged", weapon="hand_axe", helmet="hood", shield=None, size=0.95, bulk=0.95,
         sound="AxeThrowing", cooldown=0.6, attack_length=0.7, force=1.0, chance=0.3,
         projectile="axe", tusks=True),
    dict(template="orc_berserker", unit="OrcBerserker", faction="orcs", name="berserker",
         kind="melee", weapon="twin_axes", helmet="mohawk", shield=None, size=1.05, bulk=1.15,
         sound="HeavyWhoosh", cooldown=0.35, attack_length=0.5, force=2.0, chance=0.4,
         tusks=True, bare=True),
    dict(template="orc_shaman", unit="OrcShaman", faction="orcs", name="shaman", kind="ranged",
         weapon="staff", helmet="skull", shield=None, size=0.95, bulk=0.9,
         sound="MagicShootingAttack", cooldown=0.9, attack_length=0.8, force=0.8, chance=0.25,
         projectile="magic_orb", tusks=True, robe=True),
    dict(template="orc_warlord", unit="OrcWarlord", faction="orcs", name="warlord",
         kind="melee", weapon="great_axe", helmet="horned", shield=None, size=1.2, bulk=1.3,
         sound="HeavyMeeleSlash", cooldown=0.7, attack_length=0.8, force=3.8, chance=0.5,
         tusks=True, spikes=True),
    dict(template="dwarf_warrior", unit="DwarfWarrior", faction="dwarves", name="warrior",
         kind="melee", weapon="axe", helmet="horned_small", shield="round", size=0.9, bulk=1.2,
         sound="LightMeeleSlash", cooldown=0.5, attack_length=0.6, force=1.6, chance=0.35,
         stout=True),
    dict(template="dwarf_rifleman", unit="DwarfRifleman", faction="dwarves", name="rifleman",
         kind="ranged", weapon="rifle", helmet="cap", shield=None, size=0.88, bulk=1.1,
         sound="MusketShooting", cooldown=0.9, attack_length=0.8, force=1.2, chance=0.3,
         projectile="bullet", stout=True),
    dict(template="dwarf_hammerer", unit="DwarfHammerer", faction="dwarves", name="hammerer",
         kind="melee", weapon="hammer", helmet="crested", shield=None, size=0.92, bulk=1.25,
         sound="HeavyWhoosh", cooldown=0.6, attack_length=0.7, force=2.8, chance=0.45,
         stout=True),
    dict(template="dwarf_thunderer", unit="DwarfThunderer", faction="dwarves", name="thunderer",
         kind="ranged", weapon="blunderbuss", helmet="goggles", shield=None, size=0.9, bulk=1.2,
         sound="CannonShooting", cooldown=1.1, attack_length=0.9, force=2.0, chance=0.4,
         projectile="thunder_shot", stout=True),
    dict(template="dwarf_ironbreaker", unit="DwarfIronbreaker", faction="dwarves",
         name="ironbreaker", kind="melee", weapon="pick", helmet="full", shield="tower",
         size=1.0, bulk=1.35, sound="PickaxeSwing", cooldown=0.7, attack_length=0.8, force=3.0,
         chance=0.5, stout=True),
]

PROJECTILES = {
    "arrow": dict(size=[0.5, 0.08], speed=8.0),
    "bolt": dict(size=[0.42, 0.1], speed=9.5),
    "axe": dict(size=[0.3, 0.3], speed=6.5),
    "magic_orb": dict(size=[0.28, 0.28], speed=6.0),
    "bullet": dict(size=[0.2, 0.1], speed=12.0),
    "thunder_shot": dict(size=[0.3, 0.3], speed=9.0),
}


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def rot(angle, cx, cy):
    return 'rotate(%s %s %s)' % (fmt(angle), fmt(cx), fmt(cy))


def mix(a, b, t):
    """Blends two #RRGGBB colours."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(x + (y - x) * t) for x, y in zip(ca, cb))


class Svg:
    def __init__(self, width=W, height=H):
        self.w, self.h = width, height
        self.defs = []
        self.body = []

    def add(self, s):
        self.body.append(s)

    def gradient(self, gid, top, bottom):
        self.defs.append(
            '<linearGradient id="%s" x1="0%%" y1="0%%" x2="0%%" y2="100%%">'
            '<stop offset="0%%" stop-color="%s"/><stop offset="100%%" stop-color="%s"/>'
            '</linearGradient>' % (gid, top, bottom))
        return "url(#%s)" % gid

    def text(self):
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">%s%s</svg>\n' % (self.w, self.h, self.w, self.h, defs,
                                                       "".join(self.body)))


OUTLINE = "#1A1A1A"


def rect(x, y, w, h, fill, rx=0, extra=""):
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" '
            'stroke-width="2"%s/>' % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(rx), fill, OUTLINE,
                                     extra))


def poly(points, fill, extra="", stroke=True):
    pts = " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    s = ' stroke="%s" stroke-width="2" stroke-linejoin="round"' % OUTLINE if stroke else ""
    return '<polygon points="%s" fill="%s"%s%s/>' % (pts, fill, s, extra)


def circle(cx, cy, r, fill, extra="", stroke=True):
    s = ' stroke="%s" stroke-width="2"' % OUTLINE if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (fmt(cx), fmt(cy), fmt(r), fill,
                                                               s, extra)


def line(x1, y1, x2, y2, colour, width, cap="round"):
    return ('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" '
            'stroke-linecap="%s"/>' % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), colour, fmt(width),
                                        cap))


def group(items, transform):
    return '<g transform="%s">%s</g>' % (transform, "".join(items))


# --- poses ---------------------------------------------------------------
# A pose: leg swing (degrees, front leg; back leg mirrors), body bob (px),
# arm angle (degrees from hanging down, positive = forward/up), body lean,
# and whole-figure turn about the feet (death).

# Drawings per animation. The attack's six drawings are each held for two
# ticks of its clip, so the blow lands at half the swing and the cooldown
# starts at three quarters, the moments the battle times attacks by.
WALK_FRAMES = 8
ATTACK_FRAMES = 6
DEATH_FRAMES = 6
IDLE_FRAMES = 4
ATTACK_TICKS_PER_FRAME = 2
# The drawing on which a melee blow lands or a shot leaves.
ATTACK_HIT_FRAME = 3


def walk_pose(i):
    a = 2 * math.pi * i / WALK_FRAMES
    swing = 22 * math.cos(a)
    bob = -2.5 * abs(math.sin(a))
    arm = 35 - 10 * math.cos(a)
    return dict(swing=swing, bob=bob, arm=arm, lean=3, fall=0, draw=0, shade=0)


def idle_pose(i):
    bob = [0, -1, -1.5, -1][i]
    return dict(swing=4, bob=bob, arm=30, lean=0, fall=0, draw=0, shade=0)


def attack_pose(unit, i):
    if unit["kind"] == "melee":
        if unit["weapon"] == "spear":
            arm = [60, 50, 38, 95, 85, 70][i]
            lean = [2, -3, -6, 14, 10, 4][i]
        else:
            arm = [40, 105, 155, 75, 30, 35][i]
            lean = [2, -4, -8, 14, 8, 3][i]
        return dict(swing=[6, 4, 2, 18, 12, 8][i], bob=0, arm=arm, lean=lean, fall=0, draw=0, shade=0)
    # Ranged: raise, aim, draw, release (the shot leaves), follow, recover.
    return dict(swing=6, bob=0, arm=[60, 76, 88, 90, 80, 70][i], lean=[0, -2, -4, -2, -1, 0][i],
                fall=0, draw=[0, 0.5, 1, 0, 0, 0][i], shade=0, released=(i >= ATTACK_HIT_FRAME))


def death_pose(i):
    return dict(swing=[10, 14, 20, 26, 30, 30][i], bob=0, arm=[100, 120, 140, 155, 170, 175][i],
                lean=0, fall=[-12, -30, -50, -70, -86, -90][i], draw=0,
                shade=[0.1, 0.18, 0.26, 0.34, 0.42, 0.45][i])


# --- the figure ----------------------------------------------------------

def shade_palette(p, t, towards="#3A3A46"):
    if t <= 0:
        return p
    return {k: mix(v, towards, t) for k, v in p.items()}


def ice_palette(p):
    ice = "#BFE8FF"
    return {k: mix(v, ice, 0.62) for k, v in p.items()}


def weapon_items(unit, p, hx, hy, pose):
    """The weapon drawn in hand space: the hand at (hx, hy), arm pointing down."""
    w = unit["weapon"]
    items = []
    if w == "sword":
        items += [rect(hx - 2.5, hy - 2, 5, 34, p["metal"], 1), rect(hx - 7, hy - 4, 14, 4, p["trim"])]
    elif w == "greatsword":
        items += [rect(hx - 3.5, hy - 2, 7, 46, p["metal"], 1), rect(hx - 10, hy - 5, 20, 5, p["trim"]),
                  circle(hx, hy - 8, 3, p["trim"])]
    elif w == "spear":
        items += [line(hx, hy - 30, hx, hy + 40, p["leather"], 4),
                  poly([(hx - 5, hy + 38), (hx + 5, hy + 38), (hx, hy + 52)], p["metal"])]
    elif w in ("cleaver", "axe"):
        items += [line(hx, hy - 4, hx, hy + 30, p["leather"], 4),
                  poly([(hx, hy + 16), (hx + 14, hy + 12), (hx + 16, hy + 28), (hx, hy + 30)],
                       p["metal"])]
    elif w == "great_axe":
        items += [line(hx, hy - 10, hx, hy + 44, p["leather"], 5),
                  poly([(hx, hy + 26), (hx + 20, hy + 18), (hx + 22, hy + 46), (hx, hy + 42)],
                       p["metal"]),
                  poly([(hx, hy + 28), (hx - 12, hy + 24), (hx - 13, hy + 40), (hx, hy + 40)],
                       p["metal_dark"])]
    elif w == "twin_axes":
        items += [line(hx, hy - 2, hx, hy + 24, p["leather"], 3),
                  poly([(hx, hy + 12), (hx + 11, hy + 9), (hx + 12, hy + 22), (hx, hy + 24)],
                       p["metal"])]
    elif w == "hand_axe":
        if not pose.get("released"):
            items += [line(hx, hy - 2, hx, hy + 20, p["leather"], 3),
                      poly([(hx, hy + 10), (hx + 10, hy + 8), (hx + 11, hy + 19), (hx, hy + 20)],
                           p["metal"])]
    elif w == "hammer":
        items += [line(hx, hy - 6, hx, hy + 34, p["leather"], 5),
                  rect(hx - 11, hy + 28, 22, 14, p["metal"], 2), rect(hx - 4, hy + 28, 8, 14, p["trim"])]
    elif w == "pick":
        items += [line(hx, hy - 6, hx, hy + 34, p["leather"], 5),
                  poly([(hx - 16, hy + 36), (hx, hy + 28), (hx + 16, hy + 36), (hx, hy + 33)],
                       p["metal"])]
    elif w == "staff":
        items += [line(hx, hy - 26, hx, hy + 30, p["leather"], 4),
                  circle(hx, hy + 34, 6, "#7CFF6A" if not pose.get("released") else "#C8FFB8")]
    elif w == "bow":
        bend = 10 + 6 * pose.get("draw", 0)
        items += ['<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="4"/>' % (
            fmt(hx - 26), fmt(hy), fmt(hx), fmt(hy + bend * 2.2), fmt(hx + 26), fmt(hy),
            p["leather"]),
            line(hx - 26, hy, hx + 26, hy, "#EEEEEE", 1.2)]
        if not pose.get("released"):
            items.append(line(hx, hy - 6 * pose.get("draw", 0), hx, hy + 26, "#8B6A3A", 2.5))
    elif w == "crossbow":
        items += [rect(hx - 3, hy - 4, 6, 30, p["leather"], 1),
                  '<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="4"/>' % (
                      fmt(hx - 16), fmt(hy + 20), fmt(hx), fmt(hy + 30), fmt(hx + 16),
                      fmt(hy + 20), p["metal_dark"])]
        if not pose.get("released"):
            items.append(line(hx, hy + 4, hx, hy + 30, "#D9D9D9", 2))
    elif w == "rifle":
        items += [rect(hx - 3, hy - 10, 6, 16, p["leather"], 2), rect(hx - 2, hy + 4, 4, 34, p["metal_dark"])]
        if pose.get("released") and pose.get("arm", 0) >= 89:
            items.append(circle(hx, hy + 44, 6, "#FFD24A", stroke=False))
    elif w == "blunderbuss":
        items += [rect(hx - 3, hy - 10, 6, 14, p["leather"], 2), rect(hx - 3.5, hy + 2, 7, 28, p["trim"]),
                  poly([(hx - 4, hy + 28), (hx + 4, hy + 28), (hx + 8, hy + 38), (hx - 8, hy + 38)],
                       p["trim"])]
        if pose.get("released") and pose.get("arm", 0) >= 89:
            items.append(circle(hx, hy + 46, 9, "#FF9A2A", stroke=False))
    return items


def helmet_items(unit, p, cx, cy, r):
    h = unit["helmet"]
    m, md, tr = p["metal"], p["metal_dark"], p["trim"]
    items = []
    if h == "kettle":
        items += [poly([(cx - r - 6, cy - 2), (cx + r + 6, cy - 2), (cx + r, cy - r - 4), (cx - r, cy - r - 4)], m)]
    elif h == "nasal":
        items += ['<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="2"/>' % (
            fmt(cx - r - 1), fmt(cy - 1), fmt(r + 1), fmt(r + 1), fmt(cx + r + 1), fmt(cy - 1), m,
            OUTLINE), rect(cx + r - 4, cy - 2, 3, 9, md)]
    elif h == "great":
        items += [rect(cx - r - 2, cy - r - 3, 2 * r + 4, 2 * r + 5, m, 3),
                  rect(cx + 1, cy - 2, r + 1, 3, OUTLINE)]
    elif h == "hood":
        items += [poly([(cx - r - 3, cy + r), (cx - r - 2, cy - r), (cx + r - 2, cy - r - 5),
                        (cx + r + 2, cy - 2), (cx + 2, cy - 4), (cx - 4, cy + r)], p["dark"])]
    elif h == "cap":
        items += ['<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="2"/>' % (
            fmt(cx - r), fmt(cy - 2), fmt(r), fmt(r), fmt(cx + r), fmt(cy - 2), p["leather"], OUTLINE)]
    elif h == "band":
        items += [rect(cx - r, cy - 7, 2 * r, 5, p["main"]),
                  poly([(cx - r, cy - 5), (cx - r - 10, cy - 2), (cx - r - 9, cy + 2)], p["main"])]
    elif h == "mohawk":
        items += [poly([(cx - 8, cy - r + 2), (cx - 4, cy - r - 12), (cx + 2, cy - r - 4),
                        (cx + 6, cy - r - 13), (cx + 9, cy - r + 2)], "#D2452A")]
    elif h == "skull":
        items += [circle(cx, cy - r + 2, r * 0.8, "#EDE6D2"), circle(cx + 3, cy - r + 2, 2, OUTLINE),
                  poly([(cx - 10, cy - r - 2), (cx - 18, cy - r - 12), (cx - 8, cy - r - 6)], "#EDE6D2")]
    elif h in ("horned", "horned_small"):
        k = 1.4 if h == "horned" else 1.0
        items += ['<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="2"/>' % (
            fmt(cx - r - 1), fmt(cy - 1), fmt(r + 1), fmt(r + 1), fmt(cx + r + 1), fmt(cy - 1), m, OUTLINE),
            poly([(cx - r + 2, cy - r + 3), (cx - r - 8 * k, cy - r - 12 * k), (cx - r + 7, cy - r - 1)], "#F2EBD0"),
            poly([(cx + r - 2, cy - r + 3), (cx + r + 8 * k, cy - r - 12 * k), (cx + r - 7, cy - r - 1)], "#F2EBD0")]
    elif h == "crested":
        items += ['<path d="M %s %s A %s %s 0 0 1 %s %s Z" fill="%s" stroke="%s" stroke-width="2"/>' % (
            fmt(cx - r - 1), fmt(cy - 1), fmt(r + 1), fmt(r + 1), fmt(cx + r + 1), fmt(cy - 1), tr, OUTLINE),
            rect(cx - 3, cy - r - 9, 6, 10, p["main"], 2)]
    elif h == "goggles":
        items += [rect(cx - r, cy - r + 1, 2 * r, 6, p["leather"]), circle(cx + 4, cy - r + 4, 4, "#7FD8FF"),
                  circle(cx - 4, cy - r + 4, 4, "#7FD8FF")]
    elif h == "full":
        items += [rect(cx - r - 2, cy - r - 3, 2 * r + 4, 2 * r + 3, tr, 4),
                  rect(cx + 1, cy - 3, r, 3, OUTLINE), rect(cx - 2, cy - r - 8, 4, 6, p["main"])]
    return items


def shield_items(unit, p, x, y):
    s = unit["shield"]
    if s == "round":
        return [circle(x, y, 12, p["main"]), circle(x, y, 4, p["trim"])]
    if s == "kite":
        return [poly([(x - 11, y - 14), (x + 11, y - 14), (x + 10, y + 4), (x, y + 20), (x - 10, y + 4)], p["main"]),
                '<rect x="%s" y="%s" width="4" height="26" fill="%s"/>' % (fmt(x - 2), fmt(y - 12), p["trim"])]
    if s == "tower":
        return [rect(x - 12, y - 22, 24, 44, p["main"], 3), rect(x - 12, y - 4, 24, 6, p["trim"]),
                circle(x, y - 14, 3, p["trim"])]
    return []


def figure(unit, pose, p):
    """The unit facing right, feet on GROUND, as SVG items."""
    size = unit["size"]
    stout = unit.get("stout", False)
    bulk = unit["bulk"]
    leg_len = (18 if stout else 26) * size
    torso_h = (28 if stout else 30) * size
    torso_w = 22 * bulk * size
    head_r = (11 if stout else 10) * size
    cx = 58.0
    hip_y = GROUND - leg_len + pose["bob"]
    items = []

    def leg(angle, colour, boot):
        return group([rect(cx - 4.5 * size, hip_y, 9 * size, leg_len - 4, colour, 2),
                      rect(cx - 5 * size, hip_y + leg_len - 8, 14 * size, 7, boot, 2)],
                     rot(angle, cx, hip_y))

    # Back leg, body, head, front leg; the back arm behind the body, the front
    # (weapon) arm in front.
    legs_colour = p["dark"] if not unit.get("robe") else p["cloth"]
    items.append(leg(-pose["swing"], mix(legs_colour, "#000000", 0.25), p["leather"]))
    body = []
    top = hip_y - torso_h
    shoulder = (cx + 2, top + 6)
    # Back arm (shield arm).
    back_arm = [rect(shoulder[0] - 4, shoulder[1], 8 * size, 22 * size, p["skin"] if unit.get("bare") else p["cloth"], 4)]
    if unit["shield"]:
        back_arm += shield_items(unit, p, shoulder[0] + 8, shoulder[1] + 20 * size)
    body.append(group(back_arm, rot(-pose["arm"] * 0.3 + 10, shoulder[0], shoulder[1])))
    # Torso: robe, bare chest or tunic and armour.
    if unit.get("robe"):
        body.append(poly([(cx - torso_w / 2, top), (cx + torso_w / 2, top), (cx + torso_w / 2 + 6, hip_y + leg_len * 0.7),
                          (cx - torso_w / 2 - 6, hip_y + leg_len * 0.7)], p["cloth"]))
    else:
        body.append(rect(cx - torso_w / 2, top, torso_w, torso_h + 4, p["skin"] if unit.get("bare") else p["main"], 5))
        if not unit.get("bare"):
            body.append(rect(cx - torso_w / 2 + 3, top + 3, torso_w - 6, torso_h * 0.45, p["metal"], 3))
        body.append(rect(cx - torso_w / 2, hip_y - 5, torso_w, 6, p["leather"], 1))
    if unit.get("spikes"):
        body.append(poly([(cx - torso_w / 2, top + 2), (cx - torso_w / 2 - 6, top - 8), (cx - torso_w / 2 + 6, top - 1)], p["metal"]))
        body.append(poly([(cx + torso_w / 2 - 6, top - 1), (cx + torso_w / 2 + 4, top - 9), (cx + torso_w / 2, top + 3)], p["metal"]))
    # Head.
    hx, hy = cx + 2, top - head_r + 2
    body.append(circle(hx, hy, head_r, p["skin"]))
    body.append(circle(hx + head_r * 0.45, hy - 1, 1.8, OUTLINE, stroke=False))
    if unit.get("tusks"):
        body.append(poly([(hx + head_r * 0.4, hy + head_r * 0.5), (hx + head_r * 0.6, hy + head_r * 0.1), (hx + head_r * 0.75, hy + head_r * 0.55)], "#F4F0DC"))
    if stout:
        beard = p["hair"]
        body.append(poly([(hx - head_r * 0.6, hy + 1), (hx + head_r * 1.0, hy + 1), (hx + head_r * 0.6, hy + head_r * 2.1),
                          (hx - head_r * 0.2, hy + head_r * 1.7)], beard))
    body += helmet_items(unit, p, hx, hy, head_r)
    if unit.get("plume"):
        body.append('<path d="M %s %s Q %s %s %s %s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>' % (
            fmt(hx), fmt(hy - head_r - 3), fmt(hx - 14), fmt(hy - head_r - 16), fmt(hx - 22), fmt(hy - head_r - 2), "#D8323C"))
    # Front (weapon) arm, turned about the shoulder.
    arm_len = 22 * size
    arm = [rect(shoulder[0] - 4, shoulder[1], 8 * size, arm_len, p["skin"] if unit.get("bare") else p["cloth"], 4),
           circle(shoulder[0], shoulder[1] + arm_len, 4.5 * size, p["skin"])]
    arm += weapon_items(unit, p, shoulder[0], shoulder[1] + arm_len, pose)
    if unit["weapon"] == "twin_axes":
        arm = weapon_items(unit, p, shoulder[0] - 6, shoulder[1] + arm_len - 4, pose) + arm
    body.append(group(arm, rot(-pose["arm"], shoulder[0], shoulder[1])))
    items.append(group(body, rot(pose["lean"], cx, hip_y)))
    items.append(leg(pose["swing"], legs_colour, p["leather"]))
    return group(items, rot(pose["fall"], cx - 10, GROUND))


def unit_svg(unit, pose, palette, frozen=False):
    svg = Svg()
    p = ice_palette(palette) if frozen else shade_palette(palette, pose.get("shade", 0))
    svg.add('<ellipse cx="58" cy="%s" rx="26" ry="5" fill="#000000" fill-opacity="0.25"/>' % fmt(GROUND + 2))
    svg.add(figure(unit, pose, p))
    if frozen:
        # A block of ice around the figure, with glints.
        svg.add(poly([(22, GROUND + 4), (18, 60), (34, 22), (70, 12), (98, 30), (102, GROUND + 4)],
                     "#9FE3FF", ' fill-opacity="0.45"', stroke=False))
        svg.add(poly([(22, GROUND + 4), (18, 60), (34, 22), (70, 12), (98, 30), (102, GROUND + 4)],
                     "none", ' stroke="#E8FBFF" stroke-width="3"', stroke=False))
        svg.add(line(32, 40, 44, 28, "#FFFFFF", 3))
        svg.add(line(84, 36, 92, 48, "#FFFFFF", 2))
    return svg.text()


def icon_svg(unit, palette):
    svg = Svg(128, 128)
    fill = svg.gradient("bg", mix(palette["main"], "#FFFFFF", 0.25), palette["dark"])
    svg.add('<rect x="2" y="2" width="124" height="124" rx="18" fill="%s" stroke="%s" stroke-width="4"/>' % (fill, palette["trim"]))
    svg.add(group([figure(unit, idle_pose(0), palette)], "translate(6 -6)"))
    return svg.text()


def projectile_svg(kind):
    if kind == "arrow":
        svg = Svg(56, 12)
        svg.add(line(6, 6, 46, 6, "#8B6A3A", 2.5))
        svg.add(poly([(44, 1), (55, 6), (44, 11)], "#A9B8C8"))
        svg.add(poly([(2, 1), (10, 6), (2, 11), (6, 6)], "#E8E8E8", stroke=False))
    elif kind == "bolt":
        svg = Svg(46, 12)
        svg.add(line(4, 6, 36, 6, "#5A3E22", 3.5))
        svg.add(poly([(34, 1), (45, 6), (34, 11)], "#6A7C90"))
    elif kind == "axe":
        svg = Svg(34, 34)
        svg.add(line(17, 4, 17, 30, "#4E3520", 3.5))
        svg.add(poly([(17, 6), (30, 3), (31, 16), (17, 17)], "#8E928A"))
    elif kind == "magic_orb":
        svg = Svg(32, 32)
        fill = svg.gradient("orb", "#E6FFD8", "#2EA82A")
        svg.add(circle(16, 16, 13, "#7CFF6A", ' fill-opacity="0.35"', stroke=False))
        svg.add(circle(16, 16, 8, fill, stroke=False))
    elif kind == "bullet":
        svg = Svg(24, 12)
        svg.add(line(0, 6, 14, 6, "#FFE7A0", 3))
        svg.add(circle(17, 6, 4, "#5A5E57"))
    else:  # thunder_shot
        svg = Svg(34, 34)
        svg.add(circle(17, 17, 14, "#FF9A2A", ' fill-opacity="0.45"', stroke=False))
        svg.add(circle(17, 17, 8, "#3A3A3A"))
    return svg.text()


def ice_shatter_svg(i):
    svg = Svg(130, 130)
    spread = [4, 16, 30, 44][i]
    alpha = [0.9, 0.8, 0.6, 0.3][i]
    for k in range(9):
        a = k * 40 + 10
        dx = math.cos(math.radians(a)) * spread
        dy = math.sin(math.radians(a)) * spread
        x, y = 65 + dx, 65 + dy
        svg.add(group([poly([(x - 7, y), (x, y - 12), (x + 7, y + 2), (x - 1, y + 9)], "#BFEFFF",
                            ' fill-opacity="%s"' % fmt(alpha))], rot(a + i * 25, x, y)))
    if i == 0:
        svg.add(circle(65, 65, 26, "#E8FBFF", ' fill-opacity="0.6"', stroke=False))
    return svg.text()


def cannon_blast_svg(i):
    svg = Svg(180, 180)
    r = [30, 60, 78, 84][i]
    core = ["#FFF3B0", "#FFD24A", "#FF8A2A", "#6A5A50"][i]
    outer = ["#FF9A2A", "#FF6A1A", "#8A4A2A", "#4A4440"][i]
    op = [0.95, 0.9, 0.7, 0.4][i]
    svg.add(circle(90, 90, r, outer, ' fill-opacity="%s"' % fmt(op), stroke=False))
    svg.add(circle(90, 90, r * 0.6, core, ' fill-opacity="%s"' % fmt(op), stroke=False))
    for k in range(8):
        a = math.radians(k * 45 + i * 10)
        svg.add(circle(90 + math.cos(a) * r * 0.9, 90 + math.sin(a) * r * 0.9, r * 0.22, outer,
                       ' fill-opacity="%s"' % fmt(op * 0.8), stroke=False))
    return svg.text()


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(path, doc):
    write(path, json.dumps(doc, indent=2) + "\n")


def sprite_name(unit, suffix):
    return "units/%s/%s_%s" % (unit["faction"], unit["name"], suffix)


def unit_template(unit):
    s = unit["size"]
    box = [round(0.42 * unit["bulk"] * s, 2), round((0.78 if unit.get("stout") else 0.95) * s, 2)]
    # The box stands on the feet: sprite pivot is the image centre.
    feet = -(H / 2 - (H - GROUND)) / PPU
    box_offset = [0.0, round(feet + box[1] / 2, 2)]
    bar_y = round(feet + box[1] * SHOWN_SCALE * 0.9 + 0.12, 2)
    # The old four-drawing clip ran at round(4 / length, 3) fps; the same
    # clip length and the same event moments in seconds, with twelve ticks.
    ticks = ATTACK_FRAMES * ATTACK_TICKS_PER_FRAME
    attack_fps = round(round(4 / unit["attack_length"], 3) * ticks / 4, 3)
    attack_function = "Attack" if unit["kind"] == "melee" else "Shoot"
    attack_frames = [sprite_name(unit, "attack_%d" % (t // ATTACK_TICKS_PER_FRAME)) for t in range(ticks)]
    components = [
        {"type": "SpriteRenderer", "sprite": sprite_name(unit, "move_0"), "sortingOrder": 10},
        {"type": "Animator", "defaultState": "Move", "states": [
            {"name": "Move", "frames": [sprite_name(unit, "move_%d" % i) for i in range(WALK_FRAMES)],
             "fps": 7 * WALK_FRAMES / 4, "loop": True},
            {"name": "Attack", "frames": attack_frames, "fps": attack_fps, "loop": True,
             "events": [{"frame": ATTACK_HIT_FRAME * ATTACK_TICKS_PER_FRAME, "function": attack_function},
                        {"frame": ticks * 3 // 4, "function": "Cooldown"}]},
            {"name": "Death", "frames": [sprite_name(unit, "death_%d" % i) for i in range(DEATH_FRAMES)],
             "fps": 6 * DEATH_FRAMES / 3, "loop": False},
        ]},
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "fixedRotation": True,
         "linearDamping": 6, "mass": round(1.0 * unit["bulk"] * s * s, 2)},
        {"type": "BoxCollider2D", "size": box, "offset": box_offset},
        {"type": "Movement", "direction": [1, 0]},
        {"type": "Range", "direction": [1, 0]},
        {"type": "Health"},
        {"type": "Damage"},
        {"type": "RigidbodyForce", "Force": unit["force"], "ForceMode": "Impulse",
         "ForceProbability": unit["chance"]},
        {"type": "FadeoutSprite", "timeBeforeFadeOut": 0.8, "fadeOutTime": 0.7},
        {"type": "HitFlash"},
        {"type": "LaneDrawOrder"},
    ]
    children = [{
        "name": "HealthBar", "position": [0, bar_y, 0], "scale": [SHOWN_SCALE, SHOWN_SCALE, 1],
        "components": [
            {"type": "SpriteRenderer", "sprite": "bars/health_back", "sortingOrder": 30},
            {"type": "HealthBarUI", "imageHealthBar": "HealthBar/Fill"},
        ],
        "children": [{
            "name": "Fill", "position": [-0.29, 0, 0],
            "components": [{"type": "SpriteRenderer", "sprite": "bars/fill/health",
                            "sortingOrder": 31}],
        }],
    }]
    if unit["kind"] == "melee":
        components.append({"type": "MeleeAttack", "sound": unit["sound"]})
    else:
        components.append({"type": "RangeAttack", "sound": unit["sound"],
                           "template": unit["projectile"], "startPosition": "Muzzle",
                           "direction": [1, 0, 0]})
        children.append({"name": "Muzzle", "position": [0.3, round(feet + box[1] * 0.7, 2), 0]})
    components.append({"type": "UnitBaseManager", "isPlayer": True, "unitData": unit["unit"],
                       "cooldownTime": unit["cooldown"],
                       "soundDeath": "MonsterDeath" if unit["faction"] == "orcs" else "RegularDeath"})
    return {"name": unit["unit"], "tag": "Unit", "layer": "Player", "components": components,
            "children": children}


def projectile_template(kind):
    d = PROJECTILES[kind]
    return {"name": kind, "layer": "PlayerProjectile", "components": [
        {"type": "SpriteRenderer", "sprite": "projectiles/" + kind, "sortingOrder": 20},
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": d["size"], "isTrigger": True},
        {"type": "Damage"},
        {"type": "Movement", "direction": [1, 0], "moveSpeed": d["speed"]},
        {"type": "TriggerOverlapLayer", "targetLayerMask": ["Enemy"]},
        {"type": "RigidbodyForce", "ForceMode": "Impulse"},
        {"type": "Arrow"},
        {"type": "LaneDrawOrder"},
    ]}


def main():
    sprites_json = {"pivot": [0.5, 0.5], "pixelsPerUnit": PPU}
    feet_from_bottom = (H - GROUND) / H
    shown_pivot = feet_from_bottom + (0.5 - feet_from_bottom) / SHOWN_SCALE
    write_json(os.path.join(ART, "units", "sprites.json"),
               {"pivot": [0.5, round(shown_pivot, 4)], "pixelsPerUnit": PPU, "scale": SHOWN_SCALE})
    write_json(os.path.join(ART, "icons", "units", "sprites.json"),
               {"pivot": [0.5, 0.5], "pixelsPerUnit": 128})
    write_json(os.path.join(ART, "projectiles", "sprites.json"), sprites_json)
    write_json(os.path.join(ART, "effects", "sprites.json"), {"pivot": [0.5, 0.7], "pixelsPerUnit": PPU})
    write_json(os.path.join(ART, "effects", "cannon", "sprites.json"), sprites_json)
    write_json(os.path.join(ART, "bars", "sprites.json"), sprites_json)
    write_json(os.path.join(ART, "bars", "fill", "sprites.json"), {"pivot": [0.0, 0.5], "pixelsPerUnit": PPU})

    for unit in UNITS:
        p = PALETTES[unit["faction"]]
        folder = os.path.join(ART, "units", unit["faction"])
        for i in range(WALK_FRAMES):
            write(os.path.join(folder, "%s_move_%d.svg" % (unit["name"], i)), unit_svg(unit, walk_pose(i), p))
        for i in range(ATTACK_FRAMES):
            write(os.path.join(folder, "%s_attack_%d.svg" % (unit["name"], i)), unit_svg(unit, attack_pose(unit, i), p))
        for i in range(IDLE_FRAMES):
            write(os.path.join(folder, "%s_idle_%d.svg" % (unit["name"], i)), unit_svg(unit, idle_pose(i), p))
        for i in range(DEATH_FRAMES):
            write(os.path.join(folder, "%s_death_%d.svg" % (unit["name"], i)), unit_svg(unit, death_pose(i), p))
        write(os.path.join(folder, "%s_frozen.svg" % unit["name"]), unit_svg(unit, walk_pose(0), p, frozen=True))
        write(os.path.join(ART, "icons", "units", unit["faction"], unit["name"] + ".svg"), icon_svg(unit, p))
        write_json(os.path.join(TEMPLATES, "units", unit["template"] + ".json"), unit_template(unit))

    for kind in PROJECTILES:
        write(os.path.join(ART, "projectiles", kind + ".svg"), projectile_svg(kind))
        write_json(os.path.join(TEMPLATES, "projectiles", kind + ".json"), projectile_template(kind))

    for i in range(4):
        write(os.path.join(ART, "effects", "ice_shatter_%d.svg" % i), ice_shatter_svg(i))
        write(os.path.join(ART, "effects", "cannon", "blast_%d.svg" % i), cannon_blast_svg(i))

    back = Svg(68, 12)
    back.add('<rect x="1" y="1" width="66" height="10" rx="3" fill="#202020" stroke="#000000" stroke-width="2"/>')
    write(os.path.join(ART, "bars", "health_back.svg"), back.text())
    fill = Svg(62, 6)
    fill.add('<rect x="0" y="0" width="62" height="6" rx="2" fill="%s"/>' % fill.gradient("hp", "#7CEB5A", "#2F9E2A"))
    write(os.path.join(ART, "bars", "fill", "health.svg"), fill.text())

    write_json(os.path.join(TEMPLATES, "effects", "ice_explosion.json"), {
        "name": "IceExplosion", "components": [
            {"type": "SpriteRenderer", "sprite": "effects/ice_shatter_0", "sortingOrder": 40},
            {"type": "SpriteAnimation", "sprites": ["effects/ice_shatter_%d" % i for i in range(4)],
             "animationLength": 1.0, "destroyOnFinished": True, "loop": False},
            {"type": "IceExplosion", "sound": "Defrost"},
            {"type": "LaneDrawOrder"},
        ]})
    write_json(os.path.join(TEMPLATES, "effects", "cannon_shot.json"), {
        "name": "CannonShot", "components": [
            {"type": "SpriteRenderer", "sprite": "effects/cannon/blast_0", "sortingOrder": 40},
            {"type": "Animator", "defaultState": "Blast", "states": [
                {"name": "Blast", "frames": ["effects/cannon/blast_%d" % i for i in range(4)],
                 "length": 0.6, "loop": False}]},
            {"type": "BoxCollider2D", "size": [1.6, 1.6], "isTrigger": True, "enabled": False},
            {"type": "AreaDamage", "currentDamage": 60, "targetLayerMask": ["Enemy"],
             "applyDamageOnStart": True},
            {"type": "Mortar", "sound": "Explosion"},
            {"type": "LaneDrawOrder"},
        ]})


if __name__ == "__main__":
    main()
