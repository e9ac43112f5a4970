#!/usr/bin/env python3
"""Writes the placeholder level content below Content/Game/Resources: one
level text per layout name of the chunk tables and per non-combat room
kind, the combat layouts' wave files, and the builder's box prefabs.
Run from the repository root; the output is committed."""
import json
import os

ROOT = "Content/Game/Resources"
END = ["EndHeader", "EndPlacedObjects", "EndGeometry", "EndFloorTiles", "EndObstacles",
       "EndProps", "EndHiddenBlockers", "EndProjectors", "EndLights"]
CATEGORIES = ["Combat", "SideA", "SideB", "Special", "Unset", "Added", "Kind6", "Alternate", "Extra"]
SPECIAL = ["Special%d" % k for k in range(17)]
# The boss rooms: one group holding the boss. The last floor's exit room is
# one: the generator deals it a tier-0 layout (table A) and marks it, so the
# marked waves of level 6's table-A layouts hold the boss. The tier-C hall
# holds it in every wave, so a forced start room shows it too.
BOSS_LAYOUT = "6HallC"
BOSS_LEVEL = "6"
BOSS_EXIT_TABLE = "ChunkTableA"
BOSS = "Enemies/SwarmBoss"
# The fourth floor's tier-B hall meets the enemies with abilities (a turret,
# a grabbing tendril and a pull vortex) as its second group.
HAZARD_LAYOUT = "4HallB"
HAZARD_ENEMIES = "Enemies/Turret 2 0 6 Enemies/Tendril 4 0 5 Enemies/Vortex 6 0 6"


def is_boss_wave(table, layout, marked):
    return layout == BOSS_LAYOUT or (marked and table == BOSS_EXIT_TABLE and layout.startswith(BOSS_LEVEL))


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def text_asset(folder, name, text):
    write(f"{ROOT}/{folder}/{name}.txt", text)
    doc = {"objects": [{"id": "text", "class": "TextAsset", "name": name,
                        "fields": {"m_PathName": f"Resources/{folder}/{name}.txt"}}]}
    write(f"{ROOT}/{folder}/{name}.json", json.dumps(doc, indent=2) + "\n")


# Objects the level builder places in a layout (from Prefabs/Builder/Placed):
# the first floor's start room holds a paid station by its right wall.
PLACED = {"1CaveA": ["PaidStationRoom 6 0 -10 0 0 0 1 1 1"], "SideB": ["StationRoom 0 0 0 0 0 0 1 1 1"]}


def level_text(seed, combat, placed=()):
    """A square room of floor tiles inside four walls, a few obstacles and
    props, two lights and the entry anchor."""
    lines = ["// level text: header, placed objects, geometry, tiles, obstacles,",
             "// props, hidden blockers, projectors, lights, anchors", "1", END[0], *placed, END[1]]
    lines.append("FloorSlab 0 -0.5 0 0 0 0 0 1 1 0 0")
    for x, z, ry in ((0, 10, 0), (0, -10, 0), (10, 0, 90), (-10, 0, 90)):
        lines.append(f"Wall {x} 1 {z} 0 {ry} 0 0 1 1 0 0")
    lines.append(END[2])
    for x in (-6, -2, 2, 6):
        for z in (-6, -2, 2, 6):
            lines.append(f"FloorTile {x} 0 {z} 0 0 0")
    lines.append(END[3])
    spots = [(-4, 4), (4, -4), (5, 5), (-5, -3)]
    for i in range(2 + seed % 3 if combat else 1):
        x, z = spots[i]
        lines.append(f"Crate {x} 0.5 {z} 0 {15 * i} 0")
    lines.append(END[4])
    lines.append(f"Barrel {-7 + seed % 3} 0.5 7 0 0 0 0 0 0")
    lines.append(END[5])
    lines.append("Blocker 0 1 10.5 0 0 0")
    lines.append(END[6])
    lines.append(END[7])
    lines.append("Directional 0 10 0 50 30 0 1 1 1 1 1")
    lines.append("Point 0 4 0 0 0 0 1 0.6 0.8 1 0.8 12")
    lines.append(END[8])
    lines.append("Anchor 0 0 -6 0 0 0")
    return "\n".join(lines) + "\n"


def wave_file(layout, variant, marked, boss):
    """Two groups either side of the room's middle, the enemies behind them,
    and the exit at the far wall; the entry anchor stays where the player
    comes in."""
    lines = ["// wave file: group lines (label x y z n, then n of name x y z), the anchor, the exit",
             f"Anchor 0 0 {-7 + variant} 0 0 0"]
    if boss:
        lines += [f"GroupBoss 0 0 -5 1 {BOSS} 0 0 4", "Exit 0 0 8", "End"]
        return "\n".join(lines) + "\n"
    first, second = ("Enemies/MeleeChaser", "Enemies/RangedShooter") if variant % 2 else \
        ("Enemies/RangedShooter", "Enemies/MeleeChaser")
    lines.append(f"GroupA -4 0 -1 1 {first} -2 0 4")
    if layout == HAZARD_LAYOUT and not marked:
        lines.append(f"GroupB -8 0 -3 3 {HAZARD_ENEMIES}")
    else:
        lines.append(f"GroupB -8 0 -3 1 {second} -2 0 4")
    if marked:
        lines.append("GroupMarked 0 0 4 1 Enemies/MeleeChaser 0 0 6")
    lines.append("Exit -3 0 -3")
    lines.append("End")
    return "\n".join(lines) + "\n"


def box_prefab(folder, name, scale, offset, colour, renderer=True, scripts=()):
    components = [{"id": "t", "class": "Transform"}]
    components += [{"id": f"s{i}", "class": "ScriptBehaviour", "script": script} for i, script in enumerate(scripts)]
    children = [{
        "id": "body", "class": "GameObject", "name": name + " Body", "fields": {"m_IsActive": True},
        "components": [
            {"id": "bt", "class": "Transform", "fields": {"m_LocalPosition": offset, "m_LocalScale": scale}},
            {"id": "bm", "class": "MeshFilter", "fields": {"m_Mesh": {"builtin": "Cube.fbx"}}},
            {"id": "br", "class": "MeshRenderer", "fields": {"m_Enabled": renderer, "m_Materials": [{"ref": "m"}]}},
        ]}]
    doc = {"objects": [
        {"id": "m", "class": "Material", "name": name,
         "fields": {"m_Shader": {"builtin": "Unlit-Texture.shader"},
                    "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": colour}]}}},
        {"id": "g", "class": "GameObject", "name": name, "fields": {"m_IsActive": True},
         "components": components, "children": children}]}
    write(f"{ROOT}/Prefabs/Builder/{folder}/{name}.json", json.dumps(doc, indent=2) + "\n")


def chunk_names(table):
    names = []
    with open(f"{ROOT}/Tables/{table}.txt") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("//"):
                names.append((line.split(" ")[0], len(line.split(" ")) - 1))
    return names


def main():
    seed = 0
    for table in ("ChunkTableA", "ChunkTableB", "ChunkTableC"):
        for layout, variants in chunk_names(table):
            folder = f"Levels/Combat{layout[0]}"
            text_asset(folder, layout, level_text(seed, True, PLACED.get(layout, ())))
            seed += 1
            for difficulty in range(3):
                for v in range(1, variants + 1):
                    for marked in (False, True):
                        name = f"Wave{layout}_{'Marked' if marked else ''}{v}"
                        text_asset(f"{folder}/Waves/Difficulty{difficulty}", name, wave_file(layout, v, marked, is_boss_wave(table, layout, marked)))
    for name in CATEGORIES[1:] + SPECIAL:
        text_asset("Levels/Special", name, level_text(seed, False, PLACED.get(name, ())))
        seed += 1
    box_prefab("Geometry", "FloorSlab", [20, 1, 20], [0, 0, 0], [0.25, 0.27, 0.3, 1])
    box_prefab("Geometry", "Wall", [20, 2, 0.5], [0, 0, 0], [0.45, 0.42, 0.5, 1])
    box_prefab("Tiles", "FloorTile", [3.8, 0.05, 3.8], [0, 0.03, 0], [0.35, 0.4, 0.45, 1])
    box_prefab("Obstacles", "Crate", [1, 1, 1], [0, 0, 0], [0.55, 0.38, 0.2, 1])
    box_prefab("Props", "Barrel", [0.8, 1, 0.8], [0, 0, 0], [0.3, 0.5, 0.3, 1])
    box_prefab("Blockers", "Blocker", [20, 2, 0.5], [0, 0, 0], [1, 0, 1, 1])
    # The entry anchor is where the player stands on entering and where the
    # room's drops and prefabs appear.
    box_prefab("Blockers", "Anchor", [0.5, 0.5, 0.5], [0, 0, 0], [1, 1, 0, 1],
               scripts=("Game.MarkerComponent", "Game.RoomDropPoint"))


if __name__ == "__main__":
    main()
