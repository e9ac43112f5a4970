#!/usr/bin/env python3
"""Writes the combat rooms' placeholder prefabs below Content/Game/Resources/
Prefabs: the spawn-group prefab (trigger, indicator pad and the two indicator
pairs), its two marker prefabs, the room exit and the wave-counter panel.
Run from the repository root; the output is committed."""
import json
import os

ROOT = "Content/Game/Resources/Prefabs"
ATLAS = {"asset": "Resources/UI/UiAtlas.json#uiAtlas"}
FONT = {"asset": "Resources/UI/DejaVuSans.json#dejavuSans"}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(json.dumps(doc, indent=2) + "\n")


def material(mid, name, colour):
    return {"id": mid, "class": "Material", "name": name,
            "fields": {"m_Shader": {"builtin": "Unlit-Texture.shader"},
                       "m_SavedProperties": {"m_Colors": [{"first": {"name": "_Color"}, "second": colour}]}}}


def box(oid, name, position, scale, mat, active=True, mesh="Cube.fbx"):
    return {"id": oid, "class": "GameObject", "name": name, "fields": {"m_IsActive": active},
            "components": [
                {"id": oid + "T", "class": "Transform",
                 "fields": {"m_LocalPosition": position, "m_LocalScale": scale}},
                {"id": oid + "M", "class": "MeshFilter", "fields": {"m_Mesh": {"builtin": mesh}}},
                {"id": oid + "R", "class": "MeshRenderer", "fields": {"m_Materials": [{"ref": mat}]}}],
            "children": []}


def marker(name, colour):
    # Markers are placed with no rotation: y is up.
    return {"objects": [
        material("mat", name, colour),
        {"id": "marker", "class": "GameObject", "name": name, "fields": {"m_IsActive": True},
         "components": [{"id": "markerT", "class": "Transform"}],
         "children": [box("ring", name + " Disc", [0, 0.05, 0], [1.2, 0.05, 1.2], "mat", mesh="Cylinder.fbx")]}]}


def spawn_group():
    # Groups are placed turned 270 degrees about x: local z is up.
    return {"objects": [
        material("ready", "Group Ready", [0.2, 0.75, 0.35, 1]),
        material("blocked", "Group Blocked", [0.6, 0.2, 0.2, 1]),
        material("boss", "Group Boss", [0.8, 0.3, 0.8, 1]),
        {"id": "group", "class": "GameObject", "name": "Spawn Group", "fields": {"m_IsActive": True},
         "components": [
             {"id": "groupT", "class": "Transform"},
             {"id": "groupTrigger", "class": "BoxCollider",
              "fields": {"m_IsTrigger": True, "m_Size": [3, 3, 3], "m_Center": [0, 0, 1]}},
             {"id": "groupScript", "class": "ScriptBehaviour", "script": "Game.SpawnGroup",
              "fields": {
                  "readyMaterial": {"ref": "ready"}, "blockedMaterial": {"ref": "blocked"},
                  "markerPrefab": {"asset": "Resources/Prefabs/Rooms/SpawnMarker.json#marker"},
                  "bossMarkerPrefab": {"asset": "Resources/Prefabs/Rooms/BossMarker.json#marker"},
                  "readyIndicator": {"ref": "readyLamp"}, "blockedIndicator": {"ref": "blockedLamp"},
                  "bossReadyIndicator": {"ref": "bossReadyLamp"}, "bossBlockedIndicator": {"ref": "bossBlockedLamp"},
                  "indicatorRenderer": {"ref": "padR"}}}],
         "children": [
             box("pad", "Pad", [0, 0, 0.03], [2.6, 2.6, 0.05], "ready"),
             box("readyLamp", "Ready", [0, 0, 1.2], [0.35, 0.35, 0.35], "ready"),
             box("blockedLamp", "Blocked", [0, 0, 1.2], [0.35, 0.35, 0.35], "blocked", active=False),
             box("bossReadyLamp", "Boss Ready", [0, 0, 1.4], [0.6, 0.6, 0.6], "boss", active=False),
             box("bossBlockedLamp", "Boss Blocked", [0, 0, 1.4], [0.6, 0.6, 0.6], "blocked", active=False)]}]}


def room_exit():
    # Placed turned like the groups, and stored inactive: the room opens it.
    return {"objects": [
        material("mat", "Room Exit", [0.3, 0.6, 1.0, 1]),
        {"id": "exit", "class": "GameObject", "name": "Room Exit", "fields": {"m_IsActive": False},
         "components": [
             {"id": "exitT", "class": "Transform"},
             {"id": "exitTrigger", "class": "BoxCollider",
              "fields": {"m_IsTrigger": True, "m_Size": [2.5, 2.5, 3], "m_Center": [0, 0, 1]}},
             {"id": "exitScript", "class": "ScriptBehaviour", "script": "Game.RoomExit"}],
         "children": [
             box("gate", "Gate", [0, 0, 0.05], [2.2, 2.2, 0.1], "mat", mesh="Cylinder.fbx"),
             box("post", "Beacon", [0, 0, 1.0], [0.3, 0.3, 2.0], "mat")]}]}


def wave_counter():
    return {"objects": [
        {"id": "root", "class": "GameObject", "name": "Panel_WaveCounter", "fields": {"m_IsActive": True, "m_Layer": 5},
         "components": [
             {"id": "rootT", "class": "Transform"},
             {"id": "panel", "class": "ScriptBehaviour", "script": "Kite.ToolkitPanel", "fields": {"depth": 40}},
             {"id": "counter", "class": "ScriptBehaviour", "script": "Game.WaveCounter",
              "fields": {"label": {"ref": "countLabel"}, "frame": {"ref": "frameT"}}}],
         "children": [
             {"id": "frame", "class": "GameObject", "name": "Frame", "fields": {"m_IsActive": True, "m_Layer": 5},
              "components": [
                  {"id": "frameT", "class": "Transform", "fields": {"m_LocalPosition": [0, 250, 0]}},
                  {"id": "frameSprite", "class": "ScriptBehaviour", "script": "Kite.KiteSprite",
                   "fields": {"color": [0.08, 0.1, 0.18, 0.85], "pivot": 4, "width": 160, "height": 56,
                              "depth": 40, "atlas": ATLAS, "spriteName": "White"}}],
              "children": []},
             {"id": "count", "class": "GameObject", "name": "Count", "fields": {"m_IsActive": True, "m_Layer": 5},
              "components": [
                  {"id": "countT", "class": "Transform", "fields": {"m_LocalPosition": [0, 250, 0]}},
                  {"id": "countLabel", "class": "ScriptBehaviour", "script": "Game.UILabel",
                   "fields": {"pivot": 4, "width": 150, "height": 50, "depth": 41, "mFontSize": 30,
                              "mCrispness": 2, "mOverflow": 2, "mText": "", "mTrueTypeFont": FONT,
                              "color": [1, 0.85, 0.3, 1]}}],
              "children": []}]}]}


def boss_panel():
    """The boss panel: a title under the wave counter, hidden until a boss
    group sets the panel's flag."""
    return {"objects": [
        {"id": "root", "class": "GameObject", "name": "Panel_BossBar", "fields": {"m_IsActive": True, "m_Layer": 5},
         "components": [
             {"id": "rootT", "class": "Transform"},
             {"id": "panel", "class": "ScriptBehaviour", "script": "Kite.ToolkitPanel", "fields": {"depth": 42}},
             {"id": "boss", "class": "ScriptBehaviour", "script": "Game.BossPanel",
              "fields": {"title": {"ref": "titleT"}, "bossShown": 0}}],
         "children": [
             {"id": "titleObject", "class": "GameObject", "name": "Title", "fields": {"m_IsActive": False, "m_Layer": 5},
              "components": [
                  {"id": "titleT", "class": "Transform", "fields": {"m_LocalPosition": [0, 195, 0]}},
                  {"id": "titleLabel", "class": "ScriptBehaviour", "script": "Game.UILabel",
                   "fields": {"pivot": 4, "width": 300, "height": 44, "depth": 43, "mFontSize": 28,
                              "mCrispness": 2, "mOverflow": 2, "mText": "Swarm Boss", "mTrueTypeFont": FONT,
                              "color": [0.95, 0.3, 0.6, 1]}}],
              "children": []}]}]}


def main():
    write(f"{ROOT}/Rooms/SpawnMarker.json", marker("Spawn Marker", [1, 0.6, 0.1, 1]))
    write(f"{ROOT}/Rooms/BossMarker.json", marker("Boss Marker", [0.9, 0.1, 0.6, 1]))
    write(f"{ROOT}/Rooms/SpawnGroup.json", spawn_group())
    write(f"{ROOT}/Rooms/RoomExit.json", room_exit())
    write(f"{ROOT}/Panel_WaveCounter.json", wave_counter())
    write(f"{ROOT}/Panel_BossBar.json", boss_panel())


if __name__ == "__main__":
    main()
