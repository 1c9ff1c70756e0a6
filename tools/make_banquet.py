#!/usr/bin/env python3
"""Writes the Harbour's banquet room, GameData/_Locations/Puzzles/Banquet/ (class DrevikOrganizer):

- room.ini: the grid ([Path]: 32 x 24 cells of 32 pixels), the host Drevik, the guests, the two bad guys
  and the man away (Zoom, RenderDelta, Speed, Ani), their routes, the catch area, the step sounds;
- dormhallway.map: the grid's costs and walls, packed by tools/pathmap.py (zero and byte runs for walls
  and floor, a packed block for the carpet, literals for odd cells);
- pictures and their image list: the floor, three round tables with the shadow drawn under each, the places
  where the guests are brought (a glow while she is led, and her chair in her colour from the start), the
  start marker, each guest seated (where the second one waits, and at both places), a legend below the hall
  naming who is who in the demo's typewriter font, and 8 animation pictures per unit (walking up, right,
  down, left, then standing facing those);
- Sounds/ (the steps and the five banquet sounds) and Particles/ ("kiss", "P_START", "P_END",
  "highlight");
- GameData/Language/English/_Locations/Puzzles/Banquet/: layouts.list and room.txt (MSG1 to MSG3 and the
  tasks' texts, and the notepad's line once the banquet is done);
- GameData/_Investigations/Harbour/Banquet/room_ext.ini: the units' places, two tasks (the second guest
  waits seated; each guest sits down on her chair when she reaches it; the first task wakes the second bad
  guy), the man away watching the first guest; and items_ext.ini: the background, and the places' glow,
  the markers and the guests seated at their places hidden at the start; _events.ini: the banquet done by
  hand is said, with its points, before the Harbour's finale, and the notepad says it is done however it
  ended.

The Harbour's events (make_harbour.py) lead from the flower stall to the banquet and end when the room
shows "PUZZLE_WIN". Standard library only; fixed seeds, so every run writes the same bytes. Run after
make_cake_flowers.py and tools/make_fonts (tools/make-data does).

    tools/make_banquet.py DATA_FOLDER
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_rooms import tone  # noqa: E402
from make_events import PUZZLE_POINTS  # noqa: E402
from make_game_scripts import read_font  # noqa: E402
from make_keeper_study import picture, write_text  # noqa: E402
from make_particles import write_png  # noqa: E402
from pathmap import pack_map  # noqa: E402

NAME = "Banquet"
CELL = 32
COLS, ROWS = 32, 24
WALL = 15
CLEAR = (0, 0, 0, 0)
FIGURE = 40  # unit pictures: a little larger than a cell, centred on it

# Round tables: (name, first column, first row); each covers 3 x 3 cells of wall.
TABLES = [("TABLE1", 8, 5), ("TABLE2", 18, 5), ("TABLE3", 13, 12)]
# Where the guests are brought: (name, column, row) of the 2 x 2 cells a place covers.
PLACES = [("PLACE1", 21, 8), ("PLACE2", 16, 15)]
# Units: (item prefix, colour).
UNITS = [("DV", (60, 110, 220)), ("GUEST1", (230, 120, 170)), ("GUEST2", (170, 110, 220)),
         ("BAD1", (200, 50, 40)), ("BAD2", (150, 30, 30)), ("AWAY", (60, 160, 80))]
COLOUR = dict(UNITS)
GUEST2_CELL = (6, 4)
# Each guest's chair at her place, facing the table's middle: (chair, seated picture, guest, place, table).
CHAIRS = [("CHAIR1", "SEATED1", "GUEST1", "PLACE1", "TABLE2"), ("CHAIR2", "SEATED2", "GUEST2", "PLACE2", "TABLE3")]
# The legend below the hall (rows 19 to 23 are wall): lines of (unit prefixes shown, words).
LEGEND_AT = (4 * CELL, 19 * CELL + 8)
LEGEND = [[(["DV"], "Drevik: you steer him"), (["GUEST1"], "1st guest"), (["GUEST2"], "2nd guest")],
          [(["BAD1", "BAD2"], "Troublemakers: a catch sends you 3 steps back")],
          [(["AWAY"], "Doorman: takes the 1st guest home"), (["CHAIR1", "CHAIR2"], "their chairs")]]
LEGEND_INK = (244, 232, 200, 255)


def grid():
    """The cells: a wall around the hall (the walkable band is columns 3 to 28, rows 2 to 18), the tables,
    a carpet of varied costs across rows 9 to 11, a few worn spots and a strip of cost 0."""
    rows = [[1] * COLS for _ in range(ROWS)]
    for r in range(ROWS):
        for c in range(COLS):
            if not (3 <= c <= 28 and 2 <= r <= 18):
                rows[r][c] = WALL
    for _, c0, r0 in TABLES:
        for r in range(r0, r0 + 3):
            for c in range(c0, c0 + 3):
                rows[r][c] = WALL
    for r in range(9, 12):
        for c in range(3, 29):
            rows[r][c] = 1 + (r * 5 + c * 3) % 4
    for c, r, v in ((5, 3, 3), (11, 16, 2), (25, 14, 4), (27, 4, 2)):
        rows[r][c] = v
    # A polished strip by the door, free to walk, on the man away's row: his patrol keeps to it and so stays
    # out of reach of the first guest's start.
    for c in range(18, 28):
        rows[18][c] = 0
    return rows


def check_tokens(data):
    """The token classes the packed file uses (runs, literals, packed blocks)."""
    end = int.from_bytes(data[0:4], "little", signed=True)
    pos, kinds = 8, set()
    while pos < end:
        t = data[pos]
        kinds.add(t >> 6)
        pos += 1 + (0 if t < 0x40 else 1 if t < 0x80 else (t & 0x3F) + 1 if t < 0xC0 else 8 * (((t >> 4) & 3) + 4))
    return kinds


def cell_xy(col, row, size):
    """Top-left corner of a picture of that size centred on the cell."""
    return col * CELL + CELL // 2 - size // 2, row * CELL + CELL // 2 - size // 2


def figure(rgb, facing, walking):
    """A guest seen from above: a round body, a head toward the facing, feet apart while walking."""
    dx, dy = ((0, -1), (1, 0), (0, 1), (-1, 0))[facing]
    half = FIGURE / 2

    def color(x, y):
        px, py = x + 0.5 - half, y + 0.5 - half
        head = math.hypot(px - dx * 10, py - dy * 10) < 7
        body = math.hypot(px, py) < 13
        if walking:
            side = (-dy, dx)
            feet = any(math.hypot(px - s * side[0] * 7 + dx * 12, py - s * side[1] * 7 + dy * 12) < 4 for s in (-1, 1))
        else:
            feet = False
        if head:
            return (240, 210, 180, 255)
        if body:
            k = 1.0 if walking else 0.8
            return (int(rgb[0] * k), int(rgb[1] * k), int(rgb[2] * k), 255)
        if feet:
            return (50, 40, 30, 255)
        return CLEAR
    return lambda: picture(FIGURE, FIGURE, color)


def chair(d, rgb, toward, seated):
    """A chair seen from above, d pixels square, its back away from toward (a unit vector to the table):
    a wooden frame around a cushion of a light tint of the guest's colour; seated, the guest sits on it,
    her head toward the table."""
    tx, ty = toward
    half = d / 2
    s = d / 64  # the place's two cells
    light = tuple(int(c + (255 - c) * 0.55) for c in rgb)

    def color(x, y):
        px, py = x + 0.5 - half, y + 0.5 - half
        along, across = px * tx + py * ty, -px * ty + py * tx  # toward the table, and sideways
        if seated:  # as big as she walks, whatever the chair's size
            if math.hypot(px - tx * 9, py - ty * 9) < 7:
                return (240, 210, 180, 255)
            if math.hypot(px + tx * 3, py + ty * 3) < 13:
                return rgb + (255,)
        if -20 * s <= along <= 14 * s and abs(across) <= 17 * s:
            back = along < -13 * s
            frame = back or abs(across) > 13 * s or along > 10 * s
            return (110, 70, 40, 255) if frame else light + (255,)
        # A ring in her colour round the place.
        if abs(math.hypot(px, py) - (half - 3)) <= 2 and (math.atan2(py, px) * 8 / math.pi) % 1 < 0.6:
            return rgb + (255,)
        return CLEAR
    return lambda: picture(d, d, color)


def toward_table(place, table):
    """The unit vector from the middle of the place to the middle of the table."""
    (pc, pr), (tc, tr) = place, table
    dx, dy = (tc + 1.5) - (pc + 1), (tr + 1.5) - (pr + 1)
    n = math.hypot(dx, dy)
    return dx / n, dy / n


def legend(font):
    """The legend: per line, each entry's pictures (the units standing facing down, the chairs) then its
    words, in the typewriter font on the wall's colour."""
    sheet, glyphs = font
    line_h, icon, gap = 46, FIGURE, 6
    w, h = 26 * CELL - 8, len(LEGEND) * line_h
    rows = [[CLEAR] * w for _ in range(h)]
    chairs = {c: chair(icon, COLOUR[g], (0, -1), False)() for c, _, g, _, _ in CHAIRS}

    def paste(pixels, left, top):
        for j, line in enumerate(pixels):
            for i, c in enumerate(line):
                if c[3] and 0 <= left + i < w and 0 <= top + j < h:
                    rows[top + j][left + i] = c

    def write(words, left, top):
        for ch in words:
            gx, gy, gw, gh, before, after = glyphs[ch]
            x0 = int(left + before)
            for j in range(gh):
                for i in range(gw):
                    a = sheet[gy + j][gx + i][3]
                    if a and 0 <= x0 + i < w and 0 <= top + j < h:
                        rows[top + j][x0 + i] = LEGEND_INK[:3] + (a,)
            left += before + gw + after
        return left

    for n, entries in enumerate(LEGEND):
        top, x = n * line_h, 0
        for shown, words in entries:
            for name in shown:
                paste(chairs[name] if name in chairs else figure(COLOUR[name], 2, False)(), x, top)
                x += icon + 2
            x = int(write(" " + words, x + gap, top + (icon - 22) // 2)) + 4 * gap
        if x > w:
            sys.exit(f"make_banquet: the legend's line {n + 1} is wider than the hall")
    return rows


def floor():
    def color(x, y):
        c, r = x // CELL, y // CELL
        inside = 3 <= c <= 28 and 2 <= r <= 18
        if not inside:
            return (70, 50, 40, 255)
        if 9 <= r <= 11:
            return (150, 40, 50, 255) if (x // 8 + y // 8) % 2 else (170, 60, 60, 255)
        shade = 200 if (c + r) % 2 else 188
        return (shade, shade - 20, shade - 50, 255)
    return lambda: picture(1024, 768, color)


def round_table(d, rgb, alpha=255):
    def color(x, y):
        r = math.hypot(x + 0.5 - d / 2, y + 0.5 - d / 2)
        return CLEAR if r > d / 2 else rgb + (alpha,)
    return lambda: picture(d, d, color)


def square(w, h, rgb, alpha=255, rim=4):
    def color(x, y):
        edge = x < rim or y < rim or x >= w - rim or y >= h - rim
        return rgb + (alpha if edge else alpha // 3,)
    return lambda: picture(w, h, color)


def arrow(d, rgb):
    def color(x, y):
        return rgb + (255,) if abs(x + 0.5 - d / 2) <= (y + 0.5) / 2 else CLEAR
    return lambda: picture(d, d, color)


def scene(font):
    pics, layout = [], ""

    def add(name, x, y, make):
        nonlocal layout
        pics.append((name, make))
        layout += f"{name} {{X={x}, Y={y}}}\n"

    add("banquet", 0, 0, floor())
    for name, c0, r0 in TABLES:
        add(name, c0 * CELL, r0 * CELL, round_table(3 * CELL, (235, 230, 215)))
    # Drawn under each table at its corner, a little larger: the table's shadow.
    add("TABLE", 0, 0, round_table(3 * CELL + 10, (60, 40, 30), 110))
    for name, c, r in PLACES:
        add(name, c * CELL, r * CELL, square(2 * CELL, 2 * CELL, (250, 220, 80)))
    # Each guest's chair shows from the start, over her place's glow; she sits on it once she is there.
    places, tables = {n: (c, r) for n, c, r in PLACES}, {n: (c, r) for n, c, r in TABLES}
    for name, seated, guest, place, table in CHAIRS:
        c, r = places[place]
        toward = toward_table(places[place], tables[table])
        add(name, c * CELL, r * CELL, chair(2 * CELL, COLOUR[guest], toward, False))
        add(seated, c * CELL, r * CELL, chair(2 * CELL, COLOUR[guest], toward, True))
    add("START", 0, 0, arrow(24, (250, 220, 80)))
    x, y = cell_xy(*GUEST2_CELL, FIGURE)
    add("SIT_GUEST2", x, y, chair(FIGURE, COLOUR["GUEST2"], toward_table((GUEST2_CELL[0] - 0.5, GUEST2_CELL[1] - 0.5),
                                                                       tables["TABLE1"]), True))
    add("LEGEND", *LEGEND_AT, lambda: legend(font))
    for prefix, rgb in UNITS:
        for i in range(8):
            add(f"{prefix}_{i}", 0, 0, figure(rgb, i % 4, i < 4))
    return pics, layout


def ani(prefix):
    return ", ".join(f"{prefix}_{i}" for i in range(8))


ROOM_INI = f"""; The banquet: the host Drevik leads the guests to their places while troublemakers patrol.
[Room]
Class = DrevikOrganizer
RoomSize = 1024 768

[Sound]
Drevik = banquet_steps
BadGuy = banquet_bad_steps

[Path]
MapSize = {COLS} {ROWS}
CellSize = {CELL}
MapEditorRect = 0 0 1024 768

[Catch]
width = 4
hight = 3
time_after_kiss = 5
time_after_rotate = 0.5

[Drevik]
StartPos = 5 16
RenderDelta = 0 0
Zoom = 1
Speed = 160
Ani = {ani("DV")}

[Guest]
StartPos = 0 0
Zoom = 1
Speed = 160

[BadGuy]
Zoom = 1
Speed = 90

[BadGuy1]
Speed = 90

[BadGuy2]
Speed = 70

[ManAway]
Zoom = 1
Speed = 80
StartPos = 27 18
Ani = {ani("AWAY")}

[BadGuyRoute1]
WayPoints = 3
WP0 = 12 3
WS0 = 1
WP1 = 26 3
WS1 = 0, 2
WP2 = 26 10
WS2 = 1

[BadGuyRoute2]
WayPoints = 2
WP0 = 4 18
WS0 = 1
WP1 = 12 18
WS1 = 0

[ManAwayRoute1]
WayPoints = 2
WP0 = 27 18
WS0 = 1
WP1 = 21 18
WS1 = 0
"""

EXT_INI = f"""; The Harbour's banquet: two guests, the second waiting seated; the first task wakes the second
; troublemaker; the man away watches for the first guest. Each guest sits down on her chair at her place
; (the first one has a sit item for that alone: she waits standing). A catch sends Drevik 3 cells back.
[Room]
Music = shore

[Units]
BadGuys = 2
Guests = 2
ManAway = 1

[Drevik]
StartPos = 5 16

[Guest1]
StartPos = 24 16
Sit = SEATED1
Ani = {ani("GUEST1")}

[Guest2]
StartPos = {GUEST2_CELL[0]} {GUEST2_CELL[1]}
IsSit = 1
Sit = SIT_GUEST2
Ani = {ani("GUEST2")}

[BadGuy1]
Ani = {ani("BAD1")}
StartWP = 0

[BadGuy2]
Ani = {ani("BAD2")}
StartWP = 0
notvisible = 1

[ManAway]
StartWP = 0
guest = 0

[Task1]
IndexGuest = 0
NamePlace = PLACE1
Sit = SEATED1
AfterDoneAddBadGuy = 2
msg = banquet_task1
penalty = -3 0

[Task2]
IndexGuest = 1
NamePlace = PLACE2
Sit = SEATED2
msg = banquet_task2
penalty = 0 3
"""

# The room's own items are all pictures of the layout; items.ini would make hidden objects of them.
ITEMS = "; Everything of the banquet is a picture of the room (see the investigation's items_ext.ini).\n"
# The places' glow and the start marker show while a guest is on her way, a guest seated at her place once
# she is there; the shadow only when the room draws it. The chairs and the legend show all along.
ITEMS_EXT = "; The banquet in the Harbour investigation.\n[BACKGROUND]\nObject = banquet\n" + "".join(
    f"\n[{name}]\nObject = {name}\nVisible = 0\n"
    for name in ("PLACE1", "PLACE2", "START", "TABLE", "SEATED1", "SEATED2"))

TEXTS = (
    "; Texts of the banquet: the instructions and the room's task on the notepad. Who is who the legend below\n"
    "; the hall tells.\n"
    "MSG1 \"Drevik (blue) leads each guest to her chair, out of the troublemakers' sight.\"\n"
    "MSG2 \"Click where Drevik should go; the pink guest follows him to the pink chair.\"\n"
    "MSG3 \"Caught! The guest was kissed: she and Drevik go 3 steps back.\"\n"
    "banquet_task1 \"Bring the 1st guest (pink) to her pink chair by the second table.\"\n"
    "banquet_task2 \"Fetch the 2nd guest (purple) from the first table and bring her to her purple chair.\"\n"
    f"banquet_done \"Both guests sit at their tables: the banquet is done. +{PUZZLE_POINTS} points.\"\n"
    "banquet_seated \"The banquet is done: every guest is seated.\"\n"
)

# The banquet done by hand: the inspector says so, with its points, in the hall. The Harbour's win waits
# for the message to close (make_harbour.py), and a room's events come before the investigation's. Solved
# by the Solve button it shows only "PUZZLE_WIN": no word, no points.
EVENTS = (
    f"; Events of the {NAME} in the Harbour investigation.\n"
    "[ShowMessage]\nEventName = BanquetDone\nPersonage = Inspector\nTextId = banquet_done\n"
    f"VisibilityItems = {NAME}:HUMAN_COMPLETED\nAddScore = {PUZZLE_POINTS}\n"
    "\n; Over the notepad's list: the last guest's task gives way to the banquet done, won or solved.\n"
    "[ChangePersonageInfo]\nEventName = BanquetListDone\nForPersonage = Inspector\n"
    f"Item = {NAME}:ROOM\nTypeInfo = RoomTask\nNewInfo = banquet_seated\nVisibilityItems = {NAME}:PUZZLE_WIN\n"
)

SOUNDS = [("banquet_steps", (330, 440), 220), ("banquet_bad_steps", (220, 262), 220),
          ("banquet_char_percepted", (880, 660), 250), ("banquet_char_kissed", (660, 990, 1320), 350),
          ("banquet_finished", (523, 659, 784, 1046), 900), ("banquet_meet_guest", (587, 880), 250),
          ("banquet_new_guest", (784, 988), 250)]

PARTICLES = {
    "kiss": ("max_particles 40\nfps 30\nemitter_type 0\nemitter_life 0.6 0.6\nemitter_size 8 8\n"
             "emit_per_sec 40 40\nblend_mode 1\nspread -3.14 3.14\nparticle_life 0.6 1\nvelocity 30 60\n"
             "gravity -20 -20\nsize_min 6 6\nsize_mid 8 8\nsize_max 2 2\ncolor FFFF6080 C0FF4060 00FF2040 0.3 0.6\n"
             "texture spark\n"),
    "P_START": ("max_particles 30\nfps 30\nemitter_type 0\nemitter_life -1 -1\nemitter_size 10 10\n"
                "emit_per_sec 12 12\nblend_mode 1\nspread -3.14 3.14\nparticle_life 0.8 1.2\nvelocity 8 16\n"
                "gravity 0 0\nsize_min 4 4\nsize_mid 6 6\nsize_max 2 2\ncolor FFFFE060 C0FFD040 00FFC020 0.3 0.6\n"
                "texture spark\n"),
    "P_END": ("max_particles 30\nfps 30\nemitter_type 0\nemitter_life -1 -1\nemitter_size 20 20\n"
              "emit_per_sec 14 14\nblend_mode 1\nspread -3.14 3.14\nparticle_life 0.8 1.2\nvelocity 6 12\n"
              "gravity -8 -8\nsize_min 4 4\nsize_mid 6 6\nsize_max 2 2\ncolor FF80FF80 C060E060 0040C040 0.3 0.6\n"
              "texture spark\n"),
    "highlight": ("max_particles 30\nfps 30\nemitter_type 0\nemitter_life -1 -1\nemitter_size 12 12\n"
                  "emit_per_sec 10 10\nblend_mode 1\nspread -3.14 3.14\nparticle_life 0.5 0.8\nvelocity 4 8\n"
                  "gravity 0 0\nsize_min 3 3\nsize_mid 5 5\nsize_max 2 2\ncolor FF80C0FF C060A0FF 004080FF 0.3 0.6\n"
                  "texture spark\n"),
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(20261217)
    game = os.path.join(sys.argv[1], "GameData")
    room = os.path.join(game, "_Locations", "Puzzles", NAME)
    images = os.path.join(room, "Images")
    os.makedirs(images, exist_ok=True)
    font = read_font(os.path.join(game, "Language", "English", "Fonts"), "typewriter")
    pics, layout = scene(font)
    for name, make in pics:
        rows = make()
        write_png(os.path.join(images, name + ".png"), len(rows[0]), len(rows), rows)
    write_text(os.path.join(images, "_images.list"),
               "".join(p + ".png " + ("0565 0888" if p == "banquet" else "4444 8888") + "\n" for p, _ in pics))
    packed = pack_map(grid(), bits=4)
    if check_tokens(packed) != {0, 1, 2, 3}:
        sys.exit("make_banquet: the map should use runs, literals and packed blocks")
    with open(os.path.join(room, "dormhallway.map"), "wb") as out:
        out.write(packed)
    for sound, freqs, ms in SOUNDS:
        tone(os.path.join(room, "Sounds", sound + ".wav"), freqs, ms, rng)
    write_text(os.path.join(room, "Sounds", "_sounds.list"), "".join(s + ".wav {Volume=0.8}\n" for s, _, _ in SOUNDS))
    write_text(os.path.join(room, "Particles", "_particles.list"), "".join(p + "\n" for p in PARTICLES))
    for name, body in PARTICLES.items():
        write_text(os.path.join(room, "Particles", name + ".psys"), body)
    write_text(os.path.join(room, "room.ini"), ROOM_INI)
    write_text(os.path.join(room, "items.ini"), ITEMS)
    texts = os.path.join(game, "Language", "English", "_Locations", "Puzzles", NAME)
    write_text(os.path.join(texts, "layouts.list"), layout)
    write_text(os.path.join(texts, "room.txt"), TEXTS)
    write_text(os.path.join(game, "_Investigations", "Harbour", NAME, "room_ext.ini"), EXT_INI)
    write_text(os.path.join(game, "_Investigations", "Harbour", NAME, "items_ext.ini"), ITEMS_EXT)
    write_text(os.path.join(game, "_Investigations", "Harbour", NAME, "_events.ini"), EVENTS)


if __name__ == "__main__":
    main()
