#!/usr/bin/env python3
"""Writes content/catalogue/*.json from the tables below.

The game reads only the JSON; this script is how the designer keeps the
numbers coherent (stat curves, price curves, the unlock graph). Edit the
tables, run `tools/content_gen/generate_catalogue.py`, then
`build/ci/tools/content_check/content-check` (built by `scripts/test`) and commit both.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "content", "catalogue")
MAX_LEVEL = 10

# (key, display name, melee?, base health, base damage, speed, reach, cooldown,
#  stars to unlock, purchase price, price tier). Unit 0 of a faction is owned
# from the start; the others unlock by total stars, spread over the campaign.
FACTIONS = [
    {
        "id": 1, "key": "Humans", "singular": "Human", "entry": "factionHumans", "stars": 0, "unlocked": True,
        # Enemy levels added on the last third of the map, where this army outgrows it.
        "late": 1,
        "maps": ["HumanMountains", "HumanForest", "HumanCity", "HumanCastle"],
        "enemies": ["Orcs", "Orcs", "Dwarves"],
        "units": [
            ("Swordsman", True, 100, 12, 0.60, 0.5, 3.0, 0, 0, 0),
            ("Archer", False, 60, 9, 0.55, 3.0, 4.0, 3, 120, 1),
            ("Spearman", True, 130, 14, 0.55, 0.9, 4.0, 8, 220, 2),
            ("Crossbowman", False, 75, 16, 0.50, 3.5, 5.0, 14, 320, 3),
            ("Knight", True, 220, 22, 0.70, 0.6, 7.0, 22, 420, 4),
        ],
    },
    {
        "id": 2, "key": "Orcs", "singular": "Orc", "entry": "factionOrcs", "stars": 18, "unlocked": False,
        "maps": ["OrcMountains", "OrcCamp"],
        "enemies": ["Humans", "Dwarves", "Humans"],
        "units": [
            ("Grunt", True, 95, 11, 0.60, 0.5, 3.0, 0, 0, 0),
            ("AxeThrower", False, 65, 10, 0.55, 2.8, 4.0, 22, 300, 1),
            ("Berserker", True, 120, 18, 0.75, 0.5, 4.5, 28, 400, 2),
            ("Shaman", False, 70, 17, 0.50, 3.2, 5.5, 36, 500, 3),
            ("Warlord", True, 240, 24, 0.65, 0.6, 7.5, 46, 600, 4),
        ],
    },
    {
        "id": 3, "key": "Dwarves", "singular": "Dwarf", "entry": "factionDwarves", "stars": 40, "unlocked": False,
        "maps": ["DwarfMountains", "DwarfMountainsSnow", "DwarfCastle"],
        "enemies": ["Orcs", "Humans", "Orcs"],
        "units": [
            ("Warrior", True, 110, 11, 0.50, 0.5, 3.0, 0, 0, 0),
            ("Rifleman", False, 65, 14, 0.45, 3.6, 4.5, 44, 500, 1),
            ("Hammerer", True, 150, 17, 0.50, 0.6, 4.5, 52, 600, 2),
            ("Thunderer", False, 80, 20, 0.45, 3.8, 6.0, 62, 700, 3),
            ("Ironbreaker", True, 280, 21, 0.45, 0.6, 8.0, 75, 800, 4),
        ],
    },
]
# Announced only: its threshold lies beyond every star the campaign pays, so
# it is never unlocked or written to a save.
COMING_SOON = {"id": 4, "key": "Elves", "entry": "factionElves", "stars": 999}

LEVELS_PER_FACTION = 12
# Branching map: each level opens the levels listed (1-based).
UNLOCKS = {1: [2, 3], 2: [4], 3: [4, 5], 4: [6], 5: [6, 7], 6: [8], 7: [8, 9],
           8: [10], 9: [10, 11], 10: [12], 11: [12], 12: []}


# Hand adjustments of the later levels, measured with the balance run
# (`scripts/balance`): with the army a sensible player owns by then, these
# levels are won and three-starred on every first try unless they ask a little
# more. (faction, level) -> any of: "levels" (enemy unit levels added), "wait"
# (seconds between enemy spawns), "weights" (spawn weights of the enemy kinds,
# basic to heaviest), "crossings" (units that must cross to win).
LATE_TUNING = {
    ("Humans", 9): {"levels": 1},
    ("Humans", 11): {"weights": [4, 4, 4, 3, 3]},
    ("Orcs", 9): {"levels": 1, "weights": [2, 2, 3, 3, 4]},
    ("Dwarves", 9): {"levels": 2, "weights": [3, 3, 3, 3, 3], "crossings": 9},
    ("Dwarves", 10): {"levels": 1},
    ("Dwarves", 11): {"levels": 1},
}


def tuning(faction, k):
    return LATE_TUNING.get((faction["key"], k), {})


def r1(x):
    return round(x, 1)


def r2(x):
    return round(x, 2)


def stat_curve(base, growth):
    return [r1(base * growth ** i) for i in range(MAX_LEVEL)]


def upgrade_prices(tier):
    base = 60 * (1 + 0.4 * tier)
    return [int(round(base * 1.35 ** i / 5.0) * 5) for i in range(MAX_LEVEL - 1)]


def unit_name(faction, key):
    return faction["singular"] + key


def lower_first(text):
    return text[0].lower() + text[1:]


def make_unit(faction, index, row):
    key, melee, hp, dmg, speed, reach, cooldown, stars, price, tier = row
    name = unit_name(faction, key)
    folder = faction["key"].lower()
    snake = "".join("_" + c.lower() if c.isupper() else c for c in key).lstrip("_")
    return {
        "Name": name,
        "LocalizedName": {"Table": "Units", "Entry": lower_first(name) + "Name"},
        "Description": ("Melee" if melee else "Ranged") + " unit of the " + faction["key"] + ".",
        "LocalizedDescription": {"Table": "Units", "Entry": lower_first(name) + "Description"},
        "Template": "%s_%s" % (faction["singular"].lower(), snake),
        "Status": "Owned" if index == 0 else "Locked",
        "MaxLevel": MAX_LEVEL,
        "Level": 1,
        "StarsToUnlock": stars,
        "PurchasePrice": price,
        "CooldownTime": cooldown,
        "CreativeCooldownTimeMultiplier": 1.0,
        "Health": stat_curve(hp, 1.12),
        "Damage": stat_curve(dmg, 1.11),
        "Speed": [r2(speed * (1 + 0.01 * i)) for i in range(MAX_LEVEL)],
        "AttackDistance": [r2(reach * (1 + (0.02 * i if not melee else 0))) for i in range(MAX_LEVEL)],
        "UpgradePrices": upgrade_prices(tier),
        "FreezeEffect": {
            "UnitFrozenSprite": "units/%s/%s_frozen" % (folder, snake),
            "ExplosionTemplate": "ice_explosion",
            "ExplosionOffset": [0.0, 0.4],
        },
        "UI": {
            "Icon": "icons/units/%s/%s" % (folder, snake),
            "AttackAnimationSprites": ["units/%s/%s_attack_%d" % (folder, snake, i) for i in range(6)],
            "AttackAnimationLength": 0.6,
            "IdleAnimationSprites": ["units/%s/%s_idle_%d" % (folder, snake, i) for i in range(4)],
            "IdleAnimationLength": 1.2,
        },
    }


def by_key(key):
    return next(f for f in FACTIONS if f["key"] == key)


def spawn_entries(enemy, k, findex, max_unit_level):
    """Enemy mix for campaign level k (1-based) of the faction findex: more
    unit kinds and higher levels as the map goes on, and a later faction's map
    starts as if further on; the first level sends only slow basic units."""
    level_number = k + findex + (FACTIONS[findex].get("late", 0) if k > 8 else 0)
    kinds = min(5, 1 + (k - 1) // 2)
    tune = tuning(FACTIONS[findex], k)
    unit_level = min(max_unit_level, 1 + (level_number - 1) * 2 // 5 + tune.get("levels", 0))
    weights = tune.get("weights", [max(1, 6 - i) for i in range(kinds)])
    entries = []
    for i in range(kinds):
        row = enemy["units"][i]
        entries.append({
            "Unit": unit_name(enemy, row[0]),
            "Level": unit_level,
            "SpawnProbability": weights[i],
            "ExtraCooldownTime": r1(tune.get("wait", max(0.7, 4.0 - 0.3 * k))),
        })
    return entries


def make_levels(faction, findex):
    levels = []
    for k in range(1, LEVELS_PER_FACTION + 1):
        enemy = by_key(faction["enemies"][(k - 1) * len(faction["enemies"]) // LEVELS_PER_FACTION])
        lanes = 1 if k <= 2 else 2 if k <= 4 else 3 if k <= 7 else 4
        first_win = 120 + 30 * (k - 1) + 200 * findex
        levels.append({
            "Name": "%s %d" % (faction["key"], k),
            "Map": faction["maps"][(k - 1) * len(faction["maps"]) // LEVELS_PER_FACTION],
            "Lanes": lanes,
            "UnitsCrossedToWin": tuning(faction, k).get("crossings", min(9, 3 + (k - 1) * 2 // 3)),
            "EnemySpawnConfiguration": spawn_entries(enemy, k, findex, MAX_LEVEL),
            "Difficulty": "Easy" if k <= 4 else "Medium" if k <= 9 else "Hard",
            "EnemyFaction": enemy["key"],
            "FirstWinRegularCurrencyReward": first_win,
            "FirstWinSpecialCurrencyReward": 5 if k % 4 == 0 else 0,
            "RegularCurrencyReward": int(round(first_win * 0.3 / 5.0) * 5),
            "Unlocked": k == 1,
            "UnlockableLevels": ["%s %d" % (faction["key"], n) for n in UNLOCKS[k]],
        })
    return levels


def factions_json():
    out = []
    for findex, f in enumerate(FACTIONS):
        out.append({
            "ID": f["id"],
            "Name": f["key"],
            "LocalizedName": {"Table": "General", "Entry": f["entry"]},
            "StarsToUnlock": f["stars"],
            "ComingSoon": False,
            "Unlocked": f["unlocked"],
            "UI": {
                "Icon": "icons/factions/" + f["key"].lower(),
                "BannerVictory": "banners/%s_victory" % f["key"].lower(),
                "BannerDefeat": "banners/%s_defeat" % f["key"].lower(),
            },
            "Units": [make_unit(f, i, row) for i, row in enumerate(f["units"])],
            "Levels": make_levels(f, findex),
        })
    c = COMING_SOON
    out.append({
        "ID": c["id"], "Name": c["key"],
        "LocalizedName": {"Table": "General", "Entry": c["entry"]},
        "StarsToUnlock": c["stars"], "ComingSoon": True, "Unlocked": False,
        "UI": {
            "Icon": "icons/factions/" + c["key"].lower(),
            "BannerVictory": "banners/%s_victory" % c["key"].lower(),
            "BannerDefeat": "banners/%s_defeat" % c["key"].lower(),
        },
        "Units": [], "Levels": [],
    })
    return {"Factions": out}


def products_json():
    def product(kind_key, kind, price, qty, currency, owned, template=None):
        p = {kind_key: kind, "Price": price, "Quantity": qty, "CurrencyType": currency,
             "QuantityOwned": owned, "Icon": "icons/products/" + kind}
        if template:
            p["Template"] = template
        return p
    return {
        "PlaceableItems": [
            product("Item", "MountedCrossbow", 150, 1, "Regular", 1, "mounted_crossbow"),
            product("Item", "Bomb", 200, 2, "Regular", 1, "bomb"),
            product("Item", "Barricade", 10, 2, "Special", 1, "barricade"),
        ],
        "SpecialAttacks": [
            product("Attack", "Charge", 300, 1, "Regular", 1),
            product("Attack", "Cannon", 15, 1, "Special", 1),
            product("Attack", "FreezeStrike", 20, 1, "Special", 0),
        ],
    }


def arena_json():
    everyone = [(f, row) for f in FACTIONS for row in f["units"]]
    chapters = []
    names = ["Bronze Ring", "Silver Ring", "Golden Ring"]
    for c in range(3):
        levels = []
        for p in range(10):
            n = c * 10 + p + 1
            unit_level = min(7, 1 + n // 4)
            picks = [everyone[(n * 7 + i * 4) % len(everyone)] for i in range(min(5, 2 + n // 6))]
            levels.append({
                "Name": "Arena %d" % n,
                "Map": "Arena",
                "Lanes": 3 if n < 15 else 4 if n < 30 else 5,
                "UnitsCrossedToWin": 5 + n // 7,
                "EnemySpawnConfiguration": [
                    {"Unit": unit_name(f, row[0]), "Level": unit_level,
                     "SpawnProbability": 3, "ExtraCooldownTime": r1(max(1.1, 2.6 - 0.05 * n))}
                    for f, row in picks],
                "RegularCurrencyReward": 150 + 20 * n,
                "SpecialCurrencyReward": 3 if n % 5 == 0 else 0,
            })
        chapters.append({"Name": names[c], "Background": "arena/chapter_%d" % (c + 1), "Levels": levels})
    return {"Arena": {"Unlocked": False, "StarsToUnlock": 12, "Chapters": chapters}}


def creative_json():
    kinds = {
        "Nature": ["OakTree", "PineTree", "Bush", "SmallRock", "LargeRock", "Flowers"],
        "Buildings": ["House", "Tower", "Wall", "Tent", "Well"],
        "Props": ["Barrel", "Crate", "Cart", "Banner", "Campfire", "Statue"],
    }
    items = []
    for category, names in kinds.items():
        for name in names:
            snake = "".join("_" + ch.lower() if ch.isupper() else ch for ch in name).lstrip("_")
            items.append({"ID": len(items), "Name": name, "Template": "decoration_" + snake,
                          "Category": category, "Icon": "icons/decorations/" + snake})
    return {"CreativeLevel": {"Name": "Creative", "Map": "HumanMountains", "Lanes": 1,
                              "UnitsCrossedToWin": 10, "CreativeItemDB": items}}


def star_rewards_json():
    table = [(3, "RegularCurrency", 200), (6, "Bomb", 2), (9, "SpecialCurrency", 10),
             (12, "MountedCrossbow", 2), (16, "Charge", 1), (20, "RegularCurrency", 500),
             (25, "Barricade", 3), (30, "Cannon", 1), (36, "SpecialCurrency", 25),
             (42, "FreezeStrike", 1), (50, "RegularCurrency", 1000), (60, "Bomb", 5),
             (72, "SpecialCurrency", 50), (85, "Charge", 3), (100, "RegularCurrency", 2000)]
    return {"StarRewards": [{"StarsToUnlock": s, "RewardType": t, "RewardAmount": a}
                            for s, t, a in table]}


def shop_json():
    days = [
        [("Bomb", "Regular", 250, 3), ("Charge", "Regular", 400, 2), ("Cannon", "Special", 20, 2)],
        [("MountedCrossbow", "Regular", 200, 2), ("FreezeStrike", "Special", 30, 2), ("Barricade", "Regular", 300, 2)],
        [("Charge", "Regular", 250, 1), ("Bomb", "Special", 8, 3), ("MountedCrossbow", "Special", 12, 3)],
        [("Cannon", "Regular", 700, 1), ("Barricade", "Special", 12, 3), ("FreezeStrike", "Regular", 900, 1)],
    ]
    return {
        "DailyDeals": [{"Deals": [{"Product": p, "CurrencyType": c, "Price": pr, "Quantity": q,
                                   "PurchasedIndex": i}
                                  for i, (p, c, pr, q) in enumerate(day)]} for day in days],
        "CoinPacks": [{"Price": 10, "Quantity": 500}, {"Price": 25, "Quantity": 1400},
                      {"Price": 60, "Quantity": 3600}],
        "CrystalProducts": [
            {"ProductIdentifier": "crystals_small", "Quantity": 50, "Icon": "icons/crystals/small"},
            {"ProductIdentifier": "crystals_medium", "Quantity": 120, "Icon": "icons/crystals/medium"},
            {"ProductIdentifier": "crystals_large", "Quantity": 300, "Icon": "icons/crystals/large"},
            {"ProductIdentifier": "crystals_huge", "Quantity": 800, "Icon": "icons/crystals/huge"},
        ],
    }


def write(name, data):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("factions.json", factions_json())
    write("products.json", products_json())
    write("arena.json", arena_json())
    write("creative.json", creative_json())
    write("star_rewards.json", star_rewards_json())
    write("shop.json", shop_json())


if __name__ == "__main__":
    main()
