#!/usr/bin/env python3
"""Writes the HUD's placeholder atlas: Content/Game/Textures/HudAtlas.png and
the sprite list of Content/Game/Resources/UI/HudAtlas.json (the rest of that
file, its texture and material, is kept). Each sprite is drawn here from a
small picture of letters or from a shape, in 16 x 16 cells; the texture is
drawn with point filtering, so the widgets show them as crisp pixel art.
Run from the repository root; the output is committed."""
import json
import struct
import zlib

TEXTURE = "Content/Game/Textures/HudAtlas.png"
ATLAS = "Content/Game/Resources/UI/HudAtlas.json"
WIDTH, HEIGHT = 128, 64
CLEAR = (0, 0, 0, 0)

SKIN = (250, 225, 190, 255)
HEAD_AND_BODY = [
    "................",
    "................",
    "................",
    ".....######.....",
    "....########....",
    "....########....",
    "....########....",
    "....########....",
    "....########....",
    "....########....",
    ".....######.....",
    "................",
    "...##########...",
    "...##########...",
    "...##########...",
    "...##########...",
]

# 12 x 12, shown at twice its size on the 24-unit heart icons.
HEART = [
    "............",
    ".oooo..oooo.",
    "orhhroorrrro",
    "orhrrrrrrrro",
    "orrrrrrrrrro",
    "orrrrrrrrrro",
    ".orrrrrrrro.",
    "..orrrrrro..",
    "...orrrro...",
    "....orro....",
    ".....oo.....",
    "............",
]

PICTURES = {
    "Ring": ({"#": (255, 255, 255, 255)}, [
        "................",
        "....########....",
        "...##########...",
        "..####....####..",
        ".###........###.",
        ".###........###.",
        ".##..........##.",
        ".##..........##.",
        ".##..........##.",
        ".##..........##.",
        ".###........###.",
        ".###........###.",
        "..####....####..",
        "...##########...",
        "....########....",
        "................",
    ]),
    "Badge": ({"#": (255, 200, 40, 255)}, [
        "................",
        ".......##.......",
        "......####......",
        ".....######.....",
        "....########....",
        "...##########...",
        "..############..",
        ".##############.",
        ".##############.",
        "..############..",
        "...##########...",
        "....########....",
        ".....######.....",
        "......####......",
        ".......##.......",
        "................",
    ]),
    "IconBlink": ({".": (20, 40, 60, 255), "#": (80, 220, 255, 255)}, [
        "................",
        "................",
        "..##............",
        "..###...........",
        "...###..........",
        "....###.........",
        ".....###........",
        "......###.......",
        ".......###......",
        "........###.....",
        ".........###....",
        "..........###...",
        "...........###..",
        "............###.",
        ".............##.",
        "................",
    ]),
    "IconBurst": ({".": (60, 20, 20, 255), "#": (255, 80, 60, 255)}, [
        "................",
        "................",
        "......####......",
        "......####......",
        "......####......",
        "......####......",
        "..############..",
        "..############..",
        "..############..",
        "..############..",
        "......####......",
        "......####......",
        "......####......",
        "......####......",
        "................",
        "................",
    ]),
    "IconSpecial": ({".": (50, 40, 10, 255), "#": (255, 210, 40, 255)}, [
        "................",
        "................",
        "................",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "...##########...",
        "................",
        "................",
        "................",
    ]),
    "HeartFull": ({"o": (90, 10, 20, 255), "r": (225, 35, 50, 255), "h": (255, 170, 170, 255)}, HEART),
    "HeartEmpty": ({"o": (150, 150, 160, 255), "r": (40, 40, 48, 200), "h": (40, 40, 48, 200)}, HEART),
    "HeartAlternate": ({"o": (15, 35, 100, 255), "r": (60, 130, 245, 255), "h": (185, 215, 255, 255)}, HEART),
}
for index, colour in enumerate([(40, 90, 200, 255), (230, 120, 30, 255), (40, 170, 80, 255), (150, 60, 180, 255)]):
    PICTURES["Portrait%d" % index] = ({".": colour, "#": SKIN}, HEAD_AND_BODY)


def picture(name):
    palette, rows = PICTURES[name]
    return [[palette.get(c, CLEAR) for c in row] for row in rows]


def solid(size, colour):
    return [[colour] * size for _ in range(size)]


def tint_frame():
    return [[(255, 255, 255, 255) if not (4 <= x < 12 and 4 <= y < 12) else CLEAR for x in range(16)]
            for y in range(16)]


def coin():
    # A gold coin, 12 x 12 (three times its size on the 36-unit HUD icon):
    # a dark rim, a lit upper left, a shaded lower right and a stamped ring.
    pixels = []
    for y in range(12):
        row = []
        for x in range(12):
            dx, dy = x - 5.5, y - 5.5
            r = (dx * dx + dy * dy) ** 0.5
            if r > 5.8:
                row.append(CLEAR)
            elif r > 4.8:
                row.append((120, 70, 0, 255))
            elif 2.2 < r < 3.2:
                row.append((200, 130, 10, 255))
            elif dx + dy < -4.5:
                row.append((255, 245, 170, 255))
            elif dx + dy > 4.0:
                row.append((225, 150, 20, 255))
            else:
                row.append((255, 205, 40, 255))
        pixels.append(row)
    return pixels


def rounded_square(border, edge, fill):
    # 16 x 16 with rounded corners: the edge colour on the outer `border`
    # pixels, the fill inside.
    pixels = []
    for y in range(16):
        row = []
        for x in range(16):
            cx = min(x, 15 - x)
            cy = min(y, 15 - y)
            if cx + cy < 2:
                row.append(CLEAR)
            elif cx < border or cy < border or cx + cy < 2 + border:
                row.append(edge)
            else:
                row.append(fill)
        pixels.append(row)
    return pixels


# name -> (x, y, pixels); y counts from the top row of the picture.
SPRITES = [
    ("White", 0, 0, solid(16, (255, 255, 255, 255))),
    ("Portrait0", 16, 0, picture("Portrait0")),
    ("Portrait1", 32, 0, picture("Portrait1")),
    ("Portrait2", 48, 0, picture("Portrait2")),
    ("Portrait3", 64, 0, picture("Portrait3")),
    ("IconBlink", 80, 0, picture("IconBlink")),
    ("IconBurst", 96, 0, picture("IconBurst")),
    ("IconSpecial", 112, 0, picture("IconSpecial")),
    ("Ring", 0, 16, picture("Ring")),
    ("Badge", 16, 16, picture("Badge")),
    ("TintFrame", 32, 16, tint_frame()),
    ("HeartFull", 0, 32, picture("HeartFull")),
    ("HeartEmpty", 16, 32, picture("HeartEmpty")),
    ("HeartAlternate", 32, 32, picture("HeartAlternate")),
    ("Coin", 48, 32, coin()),
    ("SlotFrame", 64, 32, rounded_square(2, (150, 175, 215, 255), (16, 18, 30, 220))),
    ("SlotPressed", 80, 32, rounded_square(2, (255, 255, 255, 255), (255, 255, 255, 150))),
]

# The plain white sprite keeps a pixel of margin, so stretched quads never
# sample a neighbour.
INSETS = {"White": 1}


def png(pixels):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    image = [[CLEAR] * WIDTH for _ in range(HEIGHT)]
    entries = []
    for name, left, top, pixels in SPRITES:
        for y, row in enumerate(pixels):
            for x, colour in enumerate(row):
                image[top + y][left + x] = colour
        inset = INSETS.get(name, 0)
        entry = {"name": name, "x": left + inset, "y": top + inset,
                 "width": len(pixels[0]) - 2 * inset, "height": len(pixels) - 2 * inset}
        for side in ("border", "padding"):
            for edge in ("Left", "Right", "Top", "Bottom"):
                entry[side + edge] = 0
        entries.append(entry)
    with open(TEXTURE, "wb") as f:
        f.write(png(image))
    with open(ATLAS) as f:
        doc = json.load(f)
    for obj in doc["objects"]:
        if obj.get("script") == "Kite.KiteAtlas":
            obj["fields"]["sprites"] = entries
    with open(ATLAS, "w") as f:
        f.write(json.dumps(doc, indent=2))


if __name__ == "__main__":
    main()
