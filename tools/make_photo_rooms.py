#!/usr/bin/env python3
"""Writes the Harbour's photographing rooms and the photo games' common pictures:

- GameData/_Locations/Rooms/Quay/ (class Mirt1Room): a quay at dawn with three of the harbour master's
  things to find; once the inspector's list is done the camera zooms in, swings and takes a slightly
  tilted photo of the quay, shown on paper with a handwritten note;
- GameData/_Locations/Rooms/SnowyPier/ (class SnowyWalk): a snowy pier with six birds to find (the
  hidden-object group and the inspector's task "BIRDS"); after the sixth, footprints between the posts ("*DV_BETWEEN_THE") appear and
  the camera photographs them;
- each with room.ini, pictures and their image list, an entry sound, and under GameData/Language/English/
  its layouts.list, room.txt and items.txt; GameData/_Investigations/Harbour/<room>/ holds room_ext.ini
  (the [Photographing] settings), items_ext.ini where needed, _events.ini (each hidden object found
  scores) and the inspector's script;
- write_common_pictures(images) draws the common pictures of the photo games ("photo_back",
  "photo_galley", "viewfinder_for_hints", "viewfinder_shadow") into GameData/Images/; tools/
  make_resources.py calls it and lists them, and lists the common sound "camera_sound".

The photo cropping room, the darkroom, is make_darkroom.py's; main writes it too.

The Harbour's events (make_harbour.py) lead from the flower stall to the quay and on to the pier. Both
rooms are 1024 x 768 and keep everything a player clicks inside the visible band (x 90 to 934), clear of
the message box at the bottom of the screen (room x 211 to 821 from y 648).

Standard library only; fixed seeds, so every run writes the same bytes. Run after make_demo_rooms.py
(tools/make-data does).

    tools/make_photo_rooms.py DATA_FOLDER
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_darkroom import write_darkroom  # noqa: E402
from make_demo_rooms import write_room  # noqa: E402
from make_events import find_score_events  # noqa: E402
from make_keeper_study import picture, write_text  # noqa: E402
from make_particles import write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)
HARBOUR = os.path.join("_Investigations", "Harbour")

# The camera's frame in both rooms: 300 x 200 in the middle of the 1024 x 768 room, so that the photo
# lies on the paper where it was taken.
FINDER_RECT = "362 284 300 200"


def lerp(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


# ---- Common pictures of the photo games ----

def photo_back(w=64, h=64):
    """Dark table planks, tiled behind the photo."""
    def color(x, y):
        seam = y % 32 == 0
        grain = int(8 * math.sin(x * 0.21 + (y // 32) * 1.7) + 5 * math.sin(x * 0.05))
        base = 40 if seam else 92 + grain
        return (base, int(base * 0.72), int(base * 0.5), 255)
    return picture(w, h, color)


def photo_galley(size=40):
    """A photo corner: a dark paper triangle over the top-left corner."""
    def color(x, y):
        if x + y < size:
            edge = x + y > size - 4
            return (30, 30, 36, 255) if edge else (58, 52, 48, 255)
        return CLEAR
    return picture(size, size, color)


def viewfinder_for_hints(w=120, h=90, arm=24, width=5):
    """Four corner brackets: drawn as a silhouette around a hinted item."""
    def color(x, y):
        near_x = x < arm or x >= w - arm
        near_y = y < arm or y >= h - arm
        on_edge = x < width or x >= w - width or y < width or y >= h - width
        return (255, 255, 255, 255) if near_x and near_y and on_edge else CLEAR
    return picture(w, h, color)


def viewfinder_shadow(w=1052, h=820, window=52):
    """Darkness with a window of 52 x 52 in the middle, softened at its rim."""
    left, top = (w - window) // 2, (h - window) // 2
    def color(x, y):
        dx = max(left - x, x - (left + window - 1), 0)
        dy = max(top - y, y - (top + window - 1), 0)
        d = math.hypot(dx, dy)
        return (0, 0, 0, min(255, int(d * 64)))
    return picture(w, h, color)


COMMON_PICTURES = [
    ("photo_back", photo_back), ("photo_galley", photo_galley),
    ("viewfinder_for_hints", viewfinder_for_hints), ("viewfinder_shadow", viewfinder_shadow),
]


def write_common_pictures(images):
    """Draws the photo games' common pictures into images; their lines of the common image list."""
    lines = []
    for name, make in COMMON_PICTURES:
        rows = make()
        write_png(os.path.join(images, name + ".png"), len(rows[0]), len(rows), rows)
        lines.append(name + ".png 4444 8888")
    return lines


# ---- Pictures of the rooms ----

def quay_scene():
    """Sea and sky at dawn over a stone quay with bollards."""
    def color(x, y):
        if y < 300:
            return lerp((250, 200, 160), (150, 170, 210), y / 300) + (255,)
        if y < 430:
            wave = 10 * math.sin(x * 0.05 + y * 0.3)
            return lerp((70, 110, 150), (40, 70, 110), (y - 300) / 130 + wave / 200) + (255,)
        joint = (y - 430) % 48 == 0 or (x + 40 * ((y - 430) // 48)) % 96 == 0
        stone = 120 - (y - 430) // 12
        return ((70, 70, 72) if joint else (stone, stone - 4, stone - 10)) + (255,)
    return picture(1024, 768, color)


def buoy(d=56):
    def color(x, y):
        r = d / 2
        dx, dy = x + 0.5 - r, y + 0.5 - r
        if dx * dx + dy * dy > r * r:
            return CLEAR
        band = int((math.atan2(dy, dx) + math.pi) / (math.pi / 3)) % 2
        return (220, 40, 40, 255) if band else (245, 245, 240, 255)
    return picture(d, d, color)


def rope(d=60):
    """A coil of rope seen from above, wound tight to its middle, so a click there takes it."""
    def color(x, y):
        r = math.hypot(x + 0.5 - d / 2, y + 0.5 - d / 2)
        if r > d / 2:
            return CLEAR
        twist = math.sin(r * 1.6) > -0.2
        return (190, 160, 100, 255) if twist else (140, 110, 60, 255)
    return picture(d, d, color)


def crate(w=70, h=56):
    def color(x, y):
        rim = x < 4 or y < 4 or x >= w - 4 or y >= h - 4
        cross = abs(x * h - y * w) < 3 * w or abs((w - x) * h - y * w) < 3 * w
        return ((110, 70, 30, 255) if rim or cross else (160, 110, 60, 255))
    return picture(w, h, color)


def pier_scene():
    """A snowy pier between posts under a grey sky; the footprints show between the posts at 424 and 590."""
    def color(x, y):
        if y < 260:
            return lerp((200, 205, 215), (170, 180, 195), y / 260) + (255,)
        if y < 360:
            return lerp((90, 100, 115), (70, 80, 95), (y - 260) / 100) + (255,)
        post = (x - 20) % 190 < 24 and y < 560
        if post:
            return (80, 62, 48, 255)
        flake = (x * 7 + y * 13) % 97 == 0
        snow = 238 - (y - 360) // 20
        return ((255, 255, 255) if flake else (snow, snow, snow + 6)) + (255,)
    return picture(1024, 768, color)


def bird(w=44, h=30, rgb=(40, 40, 48)):
    """A small bird sitting: body, head and a beak."""
    def color(x, y):
        body = ((x - 20) / 18) ** 2 + ((y - 19) / 10) ** 2 <= 1
        head = (x - 34) ** 2 + (y - 10) ** 2 <= 49
        beak = 40 <= x < 44 and 9 <= y <= 11
        if beak:
            return (230, 150, 40, 255)
        return rgb + (255,) if body or head else CLEAR
    return picture(w, h, color)


def footprints(w=150, h=110):
    """A trail of footprints in the snow."""
    def color(x, y):
        for k in range(4):
            cx, cy = 20 + 36 * k, 40 + (22 if k % 2 else 0)
            if ((x - cx) / 9) ** 2 + ((y - cy) / 14) ** 2 <= 1:
                return (150, 160, 185, 255)
        return CLEAR
    return picture(w, h, color)


# ---- The rooms ----

QUAY_ITEMS = ("; The harbour master's things on the quay; found, one is won and the Harbour's events score it.\n"
              "[Buoy]\nObject = Buoy\nDiffLevel = 1\nIsWinItem = InInventory\n\n"
              "[Rope]\nObject = Rope\nDiffLevel = 1\nIsWinItem = InInventory\n\n"
              "[Crate]\nObject = Crate\nDiffLevel = 1\nIsWinItem = InInventory\n")


def quay_room(data, rng):
    game = os.path.join(data, "GameData")
    layout = ("Rooms/", "Mirt1Room", (1024, 768),
              [("quay", quay_scene), ("Buoy", buoy), ("Rope", rope), ("Crate", crate)],
              "quay {X=0, Y=0}\nBuoy {X=180, Y=470}\nRope {X=720, Y=540}\nCrate {X=430, Y=520}\n",
              QUAY_ITEMS,
              ("quay_gulls", (1175, 1568), 220),
              "quay_task \"The harbour master's things lie about the quay.\"\n"
              "quay_note \"The quay at dawn.\"\n",
              "Buoy \"a buoy\"\nRope \"a coil of rope\"\nCrate \"a crate\"\n")
    write_room(game, "Quay", layout, rng)
    folder = os.path.join(game, HARBOUR, "Quay")
    write_text(os.path.join(folder, "room_ext.ini"),
               "; The quay: once the list is done the camera flies in from the corner, swings and takes the\n"
               "; photo slightly tilted.\n"
               "[Room]\nMusic = shore\n\n"
               "[Photographing]\nPhotoAfterTaskFinished = 1\nViewFinderRect = " + FINDER_RECT + "\n"
               "StartFinderCoord = 120 80\nFinderMoveTime = 1.0\nMaxFocusingAngle = 0.2\nFocusingCycles = 3\n"
               "FocusingSpeed = 1.5\nPhotographingAngle = 0.06\nFinishPhotoNoteId = quay_note\n")
    write_text(os.path.join(folder, "_events.ini"),
               "; Events of the quay.\n" + find_score_events("Quay", QUAY_ITEMS))
    write_text(os.path.join(folder, "Inspector.ai"),
               "; The harbour master's things to find on the quay: all three.\n"
               "[ROOM]\nRoomTask = quay_task\nISpyItemsCount = 3\nISpyDiffLevel = 2\n")


def snowy_pier_room(data, rng):
    game = os.path.join(data, "GameData")
    birds = [(160, 420), (300, 610), (450, 400), (610, 604), (760, 440), (860, 600)]
    pictures = [("pier", pier_scene), ("*dv_between_the", footprints)]
    layouts = "pier {X=0, Y=0}\n*dv_between_the {X=436, Y=330}\n"
    names = ""
    for k, (x, y) in enumerate(birds, 1):
        pictures.append((f"bird_{k}", lambda: bird()))
        layouts += f"bird_{k} {{X={x}, Y={y}}}\n"
        names += f"BIRDS_{k} \"{'a bird' if k == 1 else str(k) + ' birds'}\"\n"
    # One hidden object of six pictures: the items BIRDS_1 to BIRDS_6 of the group, and task, BIRDS.
    items = ("; Six birds sit about the pier: one task of six. Found, a bird is won and the Harbour's events\n"
             "; score it.\n[BIRDS]\nObject = "
             + ", ".join(f"bird_{k}" for k in range(1, len(birds) + 1)) + "\nDiffLevel = 1\nIsWinItem = InInventory\n")
    layout = ("Rooms/", "SnowyWalk", (1024, 768), pictures, layouts, items,
              ("pier_wind", (220, 330), 400),
              "pier_task \"Count the birds on the pier.\"\n"
              "pier_note \"Someone came this way.\"\n",
              names)
    write_room(game, "SnowyPier", layout, rng)
    folder = os.path.join(game, HARBOUR, "SnowyPier")
    write_text(os.path.join(folder, "room_ext.ini"),
               "; The pier: the footprints show after the sixth bird, and the camera photographs them.\n"
               "[Room]\nMusic = shore\n\n"
               "[Photographing]\nItem_StartFocusing = *DV_BETWEEN_THE\nViewFinderRect = " + FINDER_RECT + "\n"
               "StartFinderCoord = 700 500\nFinderMoveTime = 0.8\nFocusingCycles = 2\nFocusingSpeed = 2\n"
               "FinishPhotoNoteId = pier_note\n")
    write_text(os.path.join(folder, "items_ext.ini"),
               "; The footprints are no hidden object: they show by themselves after the sixth bird.\n"
               "[*DV_BETWEEN_THE]\nVisible = 0\n")
    write_text(os.path.join(folder, "_events.ini"), "; Events of the pier.\n" + find_score_events("SnowyPier", items))
    write_text(os.path.join(folder, "Inspector.ai"),
               "; The birds of the pier, the room's one hidden-object task.\n"
               "[ROOM]\nRoomTask = pier_task\nISpyItemsCount = 1\nISpyDiffLevel = 2\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(20261217)
    quay_room(sys.argv[1], rng)
    snowy_pier_room(sys.argv[1], rng)
    write_darkroom(sys.argv[1])


if __name__ == "__main__":
    main()
