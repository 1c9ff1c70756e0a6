#!/usr/bin/env python3
"""Writes the Harbour's two puzzle rooms:

- GameData/_Locations/Puzzles/Bakery/: the cake decorating room (class CakeDecorating): a cake of two
  tiers, three tools played in turn (cream, taking a colour from a four-colour palette, berries and
  candles), their panels, titles, icons and decorations, the sample area, the spatula and its place;
- GameData/_Locations/Puzzles/FlowerStall/: the flower arranging room (class FlowerArranging): a vase
  with three places, three right flowers (one with a landing point), two distractors, six garden stems
  and a card beside the vase showing the bouquet done;
- each with room.ini, pictures and their image list, sounds, and under GameData/Language/English/ its
  layouts.list and room.txt (the inspector's goal in the notepad: at the bakery to decorate the cake like
  the sample, at the stall to follow the card);
- GameData/_Investigations/Harbour/Bakery/room_ext.ini (the true decorations), its items_ext.ini and
  GameData/_Investigations/Harbour/FlowerStall/room_ext.ini; for each room Inspector.ai (its task) and
  _events.ini (the puzzle done by hand scores).

The Harbour's events (make_harbour.py) lead from the gallery to the bakery and on to the flower stall.
Both rooms are 1024 x 768 and keep everything a player clicks inside the visible band (x 90 to 934).

Standard library only; fixed seeds, so every run writes the same bytes. Run after make_demo_rooms.py
(tools/make-data does).

    tools/make_cake_flowers.py DATA_FOLDER
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_rooms import tone  # noqa: E402
from make_events import puzzle_score_event  # noqa: E402
from make_keeper_study import picture, write_text  # noqa: E402
from make_particles import write_png  # noqa: E402

CLEAR = (0, 0, 0, 0)


def solid(w, h, rgba):
    return lambda: picture(w, h, lambda x, y: rgba)


def shaded(w, h, rgb, edge=2):
    """A plain panel with a darker rim."""
    def color(x, y):
        rim = x < edge or y < edge or x >= w - edge or y >= h - edge
        k = 0.6 if rim else 1.0 - 0.15 * y / h
        return (int(rgb[0] * k), int(rgb[1] * k), int(rgb[2] * k), 255)
    return lambda: picture(w, h, color)


def frame(w, h, rgb, width=4):
    """A hollow rectangle: the selection frames."""
    def color(x, y):
        inside = width <= x < w - width and width <= y < h - width
        return CLEAR if inside else rgb + (255,)
    return lambda: picture(w, h, color)


def disc(d, rgb, alpha=255):
    def color(x, y):
        r = d / 2
        inside = (x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 <= r * r
        return rgb + (alpha,) if inside else CLEAR
    return lambda: picture(d, d, color)


def fitted(w, period):
    """The period stretched so that the width holds whole repeats: no shape is cut off at an end."""
    return w / max(1, round(w / period))


def scallops(w, h, period):
    """White cream (tinted by the colour the player chooses) draped in round scallops along its lower
    edge, whole ones from end to end."""
    p = fitted(w, period)

    def color(x, y):
        u = (x + 0.5) % p / p * 2 - 1
        edge = h * 0.4 + h * 0.6 * math.sqrt(max(0.0, 1 - u * u))
        return (255, 255, 255, 255) if y + 0.5 < edge else CLEAR
    return lambda: picture(w, h, color)


def teeth(w, h, period):
    """White cream (tinted like the scallops) piped as a thin band with a comb of sharp teeth pointing down,
    a little apart."""
    p = fitted(w, period)

    def color(x, y):
        u = abs((x + 0.5) % p / p * 2 - 1)
        edge = h * 0.2 + h * 0.8 * max(0.0, 1 - u / 0.7)
        return (255, 255, 255, 255) if y + 0.5 < edge else CLEAR
    return lambda: picture(w, h, color)


def dots(w, h, d, rgb, step):
    """A row of round berries, whole ones from end to end."""
    p = fitted(w, step)

    def color(x, y):
        cx = ((x + 0.5) // p) * p + p / 2
        inside = (x + 0.5 - cx) ** 2 + (y + 0.5 - h / 2) ** 2 <= (d / 2) ** 2
        return rgb + (255,) if inside else CLEAR
    return lambda: picture(w, h, color)


def clusters(w, h, d, rgb, step):
    """A row of small berries in threes, two below and one on top, each with a pale glint."""
    p = fitted(w, step)

    def color(x, y):
        cx = ((x + 0.5) // p) * p + p / 2
        for bx, by in ((cx - d / 2, h - d / 2), (cx + d / 2, h - d / 2), (cx, h - d * 1.35)):
            dx, dy = x + 0.5 - bx, y + 0.5 - by
            if dx * dx + dy * dy <= (d / 2) ** 2:
                glint = (dx + d / 6) ** 2 + (dy + d / 6) ** 2 <= (d / 6) ** 2
                return (170, 170, 230, 255) if glint else rgb + (255,)
        return CLEAR
    return lambda: picture(w, h, color)


def candles(w, h, count, rgb):
    """Candles standing in a row, each with a flame, spaced evenly from end to end."""
    step = w / count

    def color(x, y):
        dx = (x + 0.5) % step - step / 2
        if abs(dx) <= 3.5 and y >= 14:
            return rgb + (255,)
        if dx * dx / 9 + (y + 0.5 - 7) ** 2 / 36 <= 1:
            return (255, 190, 40, 255)
        return CLEAR
    return lambda: picture(w, h, color)


def tool_icon(tool, size=50):
    """A tool's button: a pale tile with a rim and a picture of what the tool puts on the cake: a swirl of
    cream, a berry on its leaves, a lit candle."""
    def picture_at(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        if tool == "CREAM":
            # A swirl of cream: three rolls, each narrower than the one below, and a tip on top.
            for cy, rx, ry in ((0.78, 0.36, 0.11), (0.6, 0.28, 0.1), (0.43, 0.2, 0.09)):
                d = ((u - 0.5) / rx) ** 2 + ((v - cy) / ry) ** 2
                if d <= 1:
                    return (190, 90, 130) if d > 0.6 and v > cy else (250, 190, 210)
            if v >= 0.24 and abs(u - 0.5) <= 0.1 * (v - 0.24) / 0.12:
                return (250, 190, 210)
        elif tool == "BERRY":
            if (u - 0.5) ** 2 + (v - 0.58) ** 2 <= 0.24 ** 2:
                return (255, 150, 150) if (u - 0.42) ** 2 + (v - 0.5) ** 2 <= 0.05 ** 2 else (170, 20, 40)
            for lx in (0.38, 0.62):
                if ((u - lx) / 0.13) ** 2 + ((v - 0.28) / 0.07) ** 2 <= 1:
                    return (50, 140, 50)
        elif tool == "CANDLE":
            if abs(u - 0.5) <= 0.1 and 0.4 <= v <= 0.86:
                return (150, 150, 175) if abs(u - 0.5) > 0.07 else (240, 240, 240)
            if ((u - 0.5) / 0.08) ** 2 + ((v - 0.25) / 0.14) ** 2 <= 1:
                return (255, 190, 40)
        return None

    def color(x, y):
        if x < 2 or y < 2 or x >= size - 2 or y >= size - 2:
            return (140, 105, 80, 255)
        rgb = picture_at(x, y)
        return rgb + (255,) if rgb else (250, 242, 228, 255)
    return lambda: picture(size, size, color)


def stem(w, h):
    """A green stem; only columns 6 to 9 of its top row are opaque, where a flower sits."""
    def color(x, y):
        if y == 0:
            return (40, 140, 40, 255) if 6 <= x <= 9 else CLEAR
        return (40, 140 - y // 4, 40, 255) if 5 <= x <= 10 else CLEAR
    return lambda: picture(w, h, color)


def blossom(d, rgb):
    """Five petals around a yellow heart."""
    def color(x, y):
        dx, dy = x + 0.5 - d / 2, y + 0.5 - d / 2
        r = math.hypot(dx, dy)
        if r < d * 0.14:
            return (250, 210, 60, 255)
        petal = d / 2 * (0.65 + 0.35 * abs(math.cos(2.5 * math.atan2(dy, dx))))
        return rgb + (255,) if r <= petal else CLEAR
    return lambda: picture(d, d, color)


def vase(w, h):
    def color(x, y):
        neck = 0.3 + 0.2 * (y / h)
        inside = abs(x + 0.5 - w / 2) <= w * neck
        return (90, 110, 150, 255) if y > h * 0.55 and inside else (40, 50, 70, 60)
    return lambda: picture(w, h, color)


# The chord a won puzzle plays; the puzzle is left when it ends (or at a click), so it lasts long enough
# for a look at the finished work.
WIN_CHORD, WIN_MS = (523, 659, 784, 1046), 2400


class Scene:
    """The pictures of a room in drawing order and its layouts.list, each picture placed at (x, y)."""

    def __init__(self):
        self.pics = []
        self.layout = ""

    def add(self, name, x, y, make):
        self.pics.append((name, make))
        self.layout += f"{name} {{X={x}, Y={y}}}\n"


# ---- The bakery ----

TIERS = [("CAKE0", 300, 420, 300, 100), ("CAKE1", 350, 320, 200, 100)]
TOOLS = ["CREAM", "BERRY", "CANDLE"]
BERRY_RED, BLUEBERRY = (170, 20, 40), (60, 50, 150)
SWATCHES = [(230, 120, 150), (120, 190, 230), (250, 240, 170), (160, 220, 140)]
PANEL = (650, 150, 230, 90)
PALETTE = (650, 300, 230, 80)


def variants():
    """(name, x, y, picture) of every decoration variant on the tiers."""
    out = []
    for tier, x, y, w, h in TIERS:
        out += [(f"{tier}_CREAM_T0", x, y, scallops(w, 30, 40)), (f"{tier}_CREAM_T1", x, y, teeth(w, 30, 20))]
        out += [(f"{tier}_BERRY_T0", x + 10, y + 50, dots(w - 20, 24, 16, BERRY_RED, 30)),
                (f"{tier}_BERRY_T1", x + 10, y + 50, clusters(w - 20, 24, 10, BLUEBERRY, 36))]
    out += [(f"CAKE1_CANDLE_T{k}", 380, 270, candles(140, 50, 3 + 2 * k, ((240, 240, 240), (120, 160, 230))[k]))
            for k in range(2)]
    return out


def bakery_room():
    scene = Scene()
    add = scene.add
    add("bakery", 0, 0, shaded(1024, 768, (200, 170, 140), 0))
    add("SAMPLE_AREA", 130, 60, shaded(200, 200, (235, 225, 210)))
    for tier, x, y, w, h in TIERS:
        add(tier, x, y, shaded(w, h, (240, 220, 190), 3))
    for name, x, y, make in variants():
        add(name, x, y, make)
    px, py, pw, ph = PANEL
    for i, tool in enumerate(TOOLS):
        add(tool, 660 + 70 * i, 40, tool_icon(tool))
        add(tool + "_WIN", 700 + 70 * i, 80, disc(14, (40, 170, 60)))
        add(tool + "_TITTLE", px, py - 30, shaded(pw, 24, (150, 110, 80)))
        add(tool + "_PANEL", px, py, shaded(pw, ph, (250, 240, 225)))
        if tool != "CREAM":
            add(tool + "_SEL", px + 11, py + 11, frame(68, 68, (60, 160, 60)))
        # On the tray each decoration as it goes on the cake, in whole shapes; the two of a tool differ in
        # shape (and the berries in colour) at a glance, so a wrong one on the cake does not pass for the
        # sample's.
        icons = {"CREAM": [scallops(60, 30, 20), teeth(60, 30, 12)],
                 "BERRY": [dots(60, 24, 16, BERRY_RED, 20), clusters(60, 24, 10, BLUEBERRY, 30)],
                 "CANDLE": [candles(60, 50, 3, (240, 240, 240)), candles(60, 50, 5, (120, 160, 230))]}[tool]
        for k, make in enumerate(icons):
            add(f"{tool}_T{k}", px + 15 + 100 * k, py + 15, make)
    qx, qy, qw, qh = PALETTE
    add("COLOR_TITTLE", qx, qy - 30, shaded(qw, 24, (150, 110, 80)))
    add("COLOR_PANEL", qx, qy, shaded(qw, qh, (250, 240, 225)))
    add("COLOR_SEL", qx + 10, qy + 14, frame(52, 52, (60, 160, 60), 3))
    for k, rgb in enumerate(SWATCHES):
        add(f"COLOR_T{k}", qx + 14 + 54 * k, qy + 18, shaded(44, 44, rgb, 0))
    add("CLEANER_ZONE", 140, 470, shaded(80, 110, (150, 120, 100)))
    add("CLEANER_TOOL", 160, 480, shaded(40, 90, (190, 190, 200)))
    # The spatula, picked up to take decorations off the cake again: a quest item, so the investigation's
    # item file says so (every section of the room's own item file alone is a hidden object).
    items = ("; The spatula is picked up to take decorations off the cake again.\n"
             "[CLEANER_TOOL]\nObject = CLEANER_TOOL\nCursorHotSpot = 20 10\n",
             "; The spatula goes onto the cursor.\n[CLEANER_TOOL]\nIsQuestItem = OnlyCursor\n")
    room_ini = ("[Room]\nClass = CakeDecorating\nRoomSize = 1024 768\nSoundOnEntry = bakery_bell\n\n"
                "[Game]\nToolsList = CREAM, BERRY, CANDLE\nEnableColorsInTools = CREAM\n")
    ext = ("; The Harbour's cake: blue cream teeth with red berries below, pink cream scallops with five blue\n"
           "; candles on top.\n"
           "[Room]\nMusic = shore\n\n"
           "[TrueDecorations_CAKE0]\nCAKE0_CREAM_T1 = COLOR_T1\nCAKE0_BERRY_T0 =\n\n"
           "[TrueDecorations_CAKE1]\nCAKE1_CREAM_T0 = COLOR_T0\nCAKE1_CANDLE_T1 =\n")
    # The win's chord rings long enough to look at the finished cake before the case goes on.
    sounds = [("bakery_bell", (880, 1320), 300), ("cake_item_set", (523, 784), 150),
              ("cake_sublevel_finished", (523, 659, 784), 400), ("puzzle_win", WIN_CHORD, WIN_MS)]
    return scene.pics, scene.layout, items, room_ini, ext, sounds


# ---- The flower stall ----

BOUQUET_STEMS = [(460, 250), (520, 220), (580, 250)]
GARDEN_STEMS = [(190 + 120 * k, 470) for k in range(6)]
FLOWER_COLOURS = [(220, 60, 80), (240, 150, 200), (150, 100, 220)]
OTHER_COLOURS = [(250, 130, 40), (250, 250, 250)]


VASE = (380, 60, 300, 340)


def bouquet_card(w=190, h=230):
    """The stall's guide to the bouquet: a pinned paper card with the vase drawn at half size, each right
    flower on its stem where it belongs, from the same pictures and places as the room's."""
    vx, vy, vw, vh = VASE
    layers = [(vx, vy, vase(vw, vh)())]
    layers += [(x, y, stem(16, 150)()) for x, y in BOUQUET_STEMS]
    layers += [(x + 8 - 30, y - 50, blossom(60, rgb)()) for (x, y), rgb in zip(BOUQUET_STEMS, FLOWER_COLOURS)]
    paper = (246, 240, 222)
    # The bouquet over the paper at full size, then halved (the mean of each 2 x 2 block).
    canvas = [[paper] * vw for _ in range(vh)]
    for lx, ly, rows in layers:
        for j, row in enumerate(rows):
            for i, (r, g, b, a) in enumerate(row):
                cx, cy = lx - vx + i, ly - vy + j
                if a and 0 <= cx < vw and 0 <= cy < vh:
                    under = canvas[cy][cx]
                    canvas[cy][cx] = tuple((c * a + u * (255 - a)) // 255 for c, u in zip((r, g, b), under))
    small = [[tuple(sum(canvas[2 * y + dy][2 * x + dx][c] for dx in (0, 1) for dy in (0, 1)) // 4 for c in range(3))
              for x in range(vw // 2)] for y in range(vh // 2)]
    left, top = (w - vw // 2) // 2, 40

    def color(x, y):
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (120, 96, 64, 255)
        if (x - w / 2) ** 2 + (y - 16) ** 2 <= 36:
            return (200, 40, 40, 255)  # the pin
        if left <= x < left + vw // 2 and top <= y < top + vh // 2:
            return small[y - top][x - left] + (255,)
        return paper + (255,)
    return lambda: picture(w, h, color)


def stall_room():
    scene = Scene()
    add = scene.add
    add("stall", 0, 0, shaded(1024, 768, (170, 190, 160), 0))
    add("SAD", 130, 420, shaded(780, 180, (110, 150, 90)))
    # The card shows where each flower belongs, as the bakery's sample shows the cake.
    add("bouquet_card", 150, 80, bouquet_card())
    add("BUKET_AREA", *VASE[:2], vase(*VASE[2:]))
    for k, (x, y) in enumerate(GARDEN_STEMS, 1):
        add(f"N_STEBEL_{k}", x, y, stem(16, 100))
    for k, (x, y) in enumerate(BOUQUET_STEMS, 1):
        add(f"STEBEL_{k}", x, y, stem(16, 150))
    # The right flowers where the artist put them over their stems; FLOWER_2 sits on its landing point,
    # low on the blossom.
    for k, ((x, y), rgb) in enumerate(zip(BOUQUET_STEMS, FLOWER_COLOURS), 1):
        add(f"FLOWER_{k}", x + 8 - 30, y - 50, blossom(60, rgb))
    fx, fy = BOUQUET_STEMS[1][0] + 8 - 30, BOUQUET_STEMS[1][1] - 50
    add("FLOWER_2_LP", fx + 27, fy + 47, solid(6, 6, CLEAR))
    for k, rgb in enumerate(OTHER_COLOURS, 1):
        add(f"N_FLOWER_{k}", 0, 0, blossom(60, rgb))
    room_ini = "[Room]\nClass = FlowerArranging\nRoomSize = 1024 768\nSoundOnEntry = stall_bell\n"
    ext = "; The Harbour's bouquet.\n[Room]\nMusic = shore\n"
    sounds = [("stall_bell", (660, 990), 300), ("puzzle_win", WIN_CHORD, WIN_MS)]
    return scene.pics, scene.layout, ("; Everything of the stall is a picture of the room.\n", None), room_ini, ext, \
        sounds


def write_puzzle(data, name, built, rng):
    pics, layout, items, room_ini, ext, sounds = built
    game = os.path.join(data, "GameData")
    room = os.path.join(game, "_Locations", "Puzzles", name)
    images = os.path.join(room, "Images")
    os.makedirs(images, exist_ok=True)
    for picture_name, make in pics:
        rows = make()
        write_png(os.path.join(images, picture_name + ".png"), len(rows[0]), len(rows), rows)
    first = pics[0][0]
    write_text(os.path.join(images, "_images.list"),
               "".join(p + ".png " + ("0565 0888" if p == first else "4444 8888") + "\n" for p, _ in pics))
    for sound, freqs, ms in sounds:
        tone(os.path.join(room, "Sounds", sound + ".wav"), freqs, ms, rng)
    write_text(os.path.join(room, "Sounds", "_sounds.list"), "".join(s + ".wav {Volume=0.8}\n" for s, _, _ in sounds))
    write_text(os.path.join(room, "room.ini"), room_ini)
    write_text(os.path.join(room, "items.ini"), items[0])
    items_ext = os.path.join(game, "_Investigations", "Harbour", name, "items_ext.ini")
    if items[1]:
        write_text(items_ext, items[1])
    elif os.path.exists(items_ext):
        os.remove(items_ext)
    write_text(os.path.join(game, "Language", "English", "_Locations", "Puzzles", name, "layouts.list"), layout)
    write_text(os.path.join(game, "_Investigations", "Harbour", name, "room_ext.ini"), ext)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(20261216)
    write_puzzle(sys.argv[1], "Bakery", bakery_room(), rng)
    write_puzzle(sys.argv[1], "FlowerStall", stall_room(), rng)
    # The inspector's notepad in each room says what to do: at the bakery it points at the sample, at the
    # stall at the card.
    game = os.path.join(sys.argv[1], "GameData")
    for room, task, goal in (("Bakery", "cake_task", "Decorate the cake like the sample: cream, berries, candles."),
                             ("FlowerStall", "flower_task", "Each flower to its place, as on the card.")):
        write_text(os.path.join(game, "_Investigations", "Harbour", room, "Inspector.ai"),
                   f"; The puzzle is the room's task; the notepad says what to do.\n[ROOM]\nRoomTask = {task}\n")
        write_text(os.path.join(game, "Language", "English", "_Locations", "Puzzles", room, "room.txt"),
                   f"{task} \"{goal}\"\n")
        write_text(os.path.join(game, "_Investigations", "Harbour", room, "_events.ini"),
                   f"; Events of the {room} in the Harbour investigation.\n" + puzzle_score_event(room))


if __name__ == "__main__":
    main()
