#!/usr/bin/env python3
"""Writes the two rooms that every investigation shares, under GameData/_Locations/Global/:

- GlobalMap/: the map of the coast. Its pictures are the whole coast ("GLOBAL") and the same coast with
  the cape or the town lit (the group of the last location shown); its locations are pins of class
  "Door" leading to the rooms KeeperStudy and Gallery on the cape and Bakery and FlowerStall in the
  town, each shown only to a personage whose script says ONESELF for it (make_demo_rooms.py for the
  Lighthouse, and here the Harbour's, whose inspector may go to each of its rooms). Resting the mouse on
  a pin names the place (items.txt, the map room's own texts) and plays "cursor_hover_icon".
- InvCards/: the album of investigation cards: a cover with the tab of the cape's page; the tab opens
  the page ("Cape_OPENED"), its found cards and its closing mark ("CLOSE_Cape"). The card "Chart" (found
  behind the clock's dial, make_demo_rooms.py) has its thumbnail "ICO_Chart" and its big picture in
  Images/BigImages/.

Each room has room.ini, items_ext.ini (the rooms have no investigation folder, so their definitions live
beside their pictures), pictures with their image list, and under GameData/Language/English/_Locations/
Global/ its layouts.list and texts. Standard library only; fixed drawings, so every run writes the same
bytes.

    tools/make_global_rooms.py DATA_FOLDER
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_rooms import chart, tone  # noqa: E402
from make_keeper_study import picture, write_text  # noqa: E402
from make_particles import write_png as write_png_file  # noqa: E402

def write_png(path, width, height, rows):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    write_png_file(path, width, height, rows)


# The map fills the play area right of the game panel.
SIZE = (845, 768)

# ---- The map ----

# The cape (a round headland on the left) and the town's bay (right); the sea around them.
CAPE = (250, 330, 190)
TOWN = (600, 470, 200)


def coast(lit):
    """The coast seen from above: sea, the cape and the town's shore, the lit part brighter."""
    def land(x, y):
        cx, cy, r = CAPE
        if math.hypot(x - cx, y - cy) < r + 12 * math.sin(x * 0.05):
            return "Cape"
        tx, ty, tr = TOWN
        if math.hypot(x - tx, (y - ty) * 1.3) < tr + 10 * math.sin(y * 0.07):
            return "Town"
        return None

    def color(x, y):
        part = land(x, y)
        if part is None:
            wave = 8 if (x + 3 * y) % 40 < 3 else 0
            return (40 + wave, 80 + wave, 130 + wave, 255)
        if part == lit:
            return (214, 196, 130, 255)
        return (120, 140, 96, 255)

    return picture(SIZE[0], SIZE[1], color)


def pin(body):
    """A round map pin of the body colour with a dark rim and a white dot."""
    def color(x, y):
        d = math.hypot(x - 19.5, y - 19.5)
        if d < 5:
            return (250, 250, 250, 255)
        if d < 16:
            return body + (255,)
        if d < 19:
            return (40, 30, 30, 255)
        return (0, 0, 0, 0)

    return lambda: picture(40, 40, color)


# Background pictures: (item, picture, group).
MAP_BACKGROUNDS = [("MapCoast", "map_global", "GLOBAL"), ("MapCape", "map_cape", "Cape"),
                   ("MapTown", "map_town", "Town")]
# Locations: (item, picture, room, group, pin colour, position, hover text).
MAP_LOCATIONS = [
    ("Study", "pin_study", "KeeperStudy", "Cape", (200, 60, 50), (180, 240), "The keeper's study"),
    ("Gallery", "pin_gallery", "Gallery", "Cape", (60, 120, 200), (300, 400), "The gallery"),
    ("Bakery", "pin_bakery", "Bakery", "Town", (220, 160, 60), (560, 420), "The bakery"),
    ("FlowerStall", "pin_flowers", "FlowerStall", "Town", (200, 80, 160), (680, 520), "The flower stall"),
]

# The Harbour's inspector may travel to each of its rooms, so that the map never leaves the case out of
# reach of the room it waits in.
HARBOUR_MAP_SCRIPT = ("; The places the Harbour's inspector may travel to by the map.\n"
                      "[Gallery]\nUseTo = ONESELF\n\n[Bakery]\nUseTo = ONESELF\n\n[FlowerStall]\nUseTo = ONESELF\n")


def write_map(game, rng):
    room = os.path.join(game, "_Locations", "Global", "GlobalMap")
    texts = os.path.join(game, "Language", "English", "_Locations", "Global", "GlobalMap")
    images = os.path.join(room, "Images")
    for _, name, group in MAP_BACKGROUNDS:
        rows = coast(group)
        write_png(os.path.join(images, name + ".png"), SIZE[0], SIZE[1], rows)
    for _, name, _, _, body, _, _ in MAP_LOCATIONS:
        write_png(os.path.join(images, name + ".png"), 40, 40, pin(body)())
    write_text(os.path.join(images, "_images.list"),
               "".join(name + ".png 0565 0888\n" for _, name, _ in MAP_BACKGROUNDS) +
               "".join(name + ".png 4444 8888\n" for _, name, _, _, _, _, _ in MAP_LOCATIONS))
    tone(os.path.join(room, "Sounds", "cursor_hover_icon.wav"), (880, 1320), 90, rng)
    write_text(os.path.join(room, "Sounds", "_sounds.list"), "cursor_hover_icon.wav {Volume=0.6}\n")
    write_text(os.path.join(room, "room.ini"),
               "; The map of the coast, shared by every investigation.\n"
               "[Room]\nClass = GlobalMap\nRoomSize = %d %d\n" % SIZE)
    write_text(os.path.join(room, "items_ext.ini"),
               "; The coast's pictures: exactly those of the group of the last place shown are visible.\n" +
               "".join(f"[{item}]\nObject = {name}\nUserData = BACKGROUND\nGroup = {group}\n\n"
                       for item, name, group in MAP_BACKGROUNDS) +
               "; The places: each leads to its room while a personage's script offers it.\n" +
               "\n".join(f"[{item}]\nClass = Door\nObject = {name}\nUseRoom = {target}\nGroup = {group}\n"
                         for item, name, target, group, _, _, _ in MAP_LOCATIONS))
    write_text(os.path.join(texts, "layouts.list"),
               "".join(f"{name} {{X=0, Y=0}}\n" for _, name, _ in MAP_BACKGROUNDS) +
               "".join(f"{name} {{X={x}, Y={y}}}\n" for _, name, _, _, _, (x, y), _ in MAP_LOCATIONS))
    write_text(os.path.join(texts, "items.txt"),
               "; The names shown when the mouse rests on a place of the map.\n" +
               "".join(f"{item} \"{text}\"\n" for item, _, _, _, _, _, text in MAP_LOCATIONS))
    write_text(os.path.join(game, "_Investigations", "Harbour", "GlobalMap.AI", "Inspector.ai"), HARBOUR_MAP_SCRIPT)


# ---- The album ----

def album_cover():
    """A dark green cloth cover with a stitched border."""
    def color(x, y):
        edge = min(x, y, SIZE[0] - 1 - x, SIZE[1] - 1 - y)
        if edge < 20:
            return (60, 40, 24, 255)
        if edge in (30, 31) and (x + y) % 12 < 7:
            return (200, 180, 120, 255)
        return (34, 70 + (x * 7 + y * 3) % 5, 48, 255)

    return picture(SIZE[0], SIZE[1], color)


def tab():
    """The cape's page tab: a cream label with a small lighthouse."""
    def color(x, y):
        if 52 <= x < 68 and 8 <= y < 40:
            return (190, 40, 40, 255) if (y // 6) % 2 else (240, 240, 232, 255)
        if x < 2 or y < 2 or x >= 118 or y >= 46:
            return (120, 90, 50, 255)
        return (236, 226, 196, 255)

    return picture(120, 48, color)


def page():
    """The open page: cream paper with faint rules."""
    def color(x, y):
        if x < 4 or y < 4 or x >= 596 or y >= 456:
            return (150, 130, 96, 255)
        if y % 40 == 0:
            return (214, 204, 178, 255)
        return (240, 232, 210, 255)

    return picture(600, 460, color)


def close_mark():
    """A red round mark with a white cross."""
    def color(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        if d >= 16:
            return (0, 0, 0, 0)
        if d < 12 and (abs(x - y) < 3 or abs(x + y - 31) < 3):
            return (255, 255, 255, 255)
        return (180, 40, 40, 255)

    return picture(32, 32, color)


# Items of the album in drawing order: (item, picture, maker, position, definition).
ALBUM_ITEMS = [
    ("BACKGROUND", "album", album_cover, (0, 0), ""),
    ("Cape", "tab_cape", tab, (60, 60), "UserData = Cape\n"),
    ("Cape_OPENED", "page_cape", page, (120, 150), "Group = Cape\nUserData = open\nVisible = 0\n"),
    ("ICO_Chart", "ico_chart", lambda: chart(120, 90), (180, 220),
     "Group = Cape\nIsQuestItem = Inventory\nVisible = 0\n"),
    ("CLOSE_Cape", "close_cape", close_mark, (672, 166), "Group = Cape\nUserData = Cape\nVisible = 0\n"),
]


def write_album(game):
    room = os.path.join(game, "_Locations", "Global", "InvCards")
    texts = os.path.join(game, "Language", "English", "_Locations", "Global", "InvCards")
    images = os.path.join(room, "Images")
    for _, name, make, _, _ in ALBUM_ITEMS:
        rows = make()
        write_png(os.path.join(images, name + ".png"), len(rows[0]), len(rows), rows)
    write_text(os.path.join(images, "_images.list"),
               "".join(name + (".png 0565 0888\n" if item == "BACKGROUND" else ".png 4444 8888\n")
                       for item, name, _, _, _ in ALBUM_ITEMS))
    # The big picture fits the card dialog's picture area (400 × 400).
    write_png(os.path.join(images, "BigImages", "Chart.png"), 400, 300, chart(400, 300))
    write_text(os.path.join(room, "room.ini"),
               "; The album of investigation cards, shared by every investigation.\n"
               "[Room]\nClass = InvCards\nRoomSize = %d %d\n" % SIZE)
    write_text(os.path.join(room, "items_ext.ini"),
               "; The cover, the cape's tab, its page with the cards found and the mark that closes it.\n" +
               "\n".join(f"[{item}]\nObject = {name}\n{definition}" for item, name, _, _, definition in ALBUM_ITEMS))
    write_text(os.path.join(texts, "layouts.list"),
               "".join(f"{name} {{X={x}, Y={y}}}\n" for _, name, _, (x, y), _ in ALBUM_ITEMS))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    game = os.path.join(data, "GameData")
    rng = random.Random(20261216)
    write_map(game, rng)
    write_album(game)


if __name__ == "__main__":
    main()
