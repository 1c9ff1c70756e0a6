#!/usr/bin/env python3
"""Writes tests/e2e/manifest.json: where the end-to-end run finds things on the screen of the demo.

It reads the data the other generators wrote, so it runs last:

- "widgets": every window and control of the GUI scripts (gui: folder), by its path of names joined
  with "/" ("MainMenu/Play"), as an absolute rectangle [x, y, width, height] in game pixels;
- "rooms": for every room of _Locations, its screen offset (rooms are centred in the play area right of
  the game panel), its size, each layout object's screen rectangle and click point (the point nearest
  the rectangle's centre where the object is opaque and no later layout object covers it) with the
  object's and the background's colours there, the items of
  its item files with their objects, the groups of hidden objects that change places, and probe points of the background with their colours;
- "images": the colour at the centre of pictures the run checks for (for example the menu's frame).

    tools/make_e2e_manifest.py DATA_FOLDER OUT_FILE
"""
import configparser
import json
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pathmap import read_map  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
PLAY_X, PLAY_W, PLAY_H = SCREEN_W - 845, 845, 768


# ---- pictures ----

def read_png(path):
    """Width, height and rows of RGBA tuples of an 8-bit, non-interlaced grey, RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, width, height, depth, kind = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(kind)
    if depth != 8 or channels is None:
        raise ValueError(f"{path}: unsupported PNG kind {kind}/{depth}")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filt, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            if channels == 1:
                row.append((px[0], px[0], px[0], 255))
            elif channels == 2:
                row.append((px[0], px[0], px[0], px[1]))
            elif channels == 3:
                row.append((px[0], px[1], px[2], 255))
            else:
                row.append(tuple(px))
        rows.append(row)
    return width, height, rows


def find_file(folder, name, exts=(".png",)):
    """A file of the folder named name with one of the extensions, case-insensitively."""
    if not os.path.isdir(folder):
        return None
    wanted = {(name + e).lower() for e in exts}
    for entry in sorted(os.listdir(folder)):
        if entry.lower() in wanted:
            return os.path.join(folder, entry)
    return None


# ---- GUI scripts ----

def parse_agui(path):
    """Widget rectangles of one GUI script: {"A/B": [x, y, w, h]} in absolute game pixels."""
    widgets, stack, pending = {}, [], None
    with open(path, encoding="utf-8") as f:
        lines = [line.split("//")[0].strip() for line in f]
    for line in lines:
        if not line:
            continue
        if line == "{":
            if pending is None:
                stack.append(None)
            else:
                origin = (0, 0)
                for frame in reversed(stack):
                    if frame is not None and frame["rect"] is not None:
                        origin = frame["rect"][:2]
                        break
                stack.append({"name": pending, "origin": origin, "rect": None})
                pending = None
            continue
        if line == "}":
            frame = stack.pop()
            if frame is not None and frame["rect"] is not None:
                names = [f["name"] for f in stack if f is not None and f["name"]] + [frame["name"]]
                widgets["/".join(names)] = frame["rect"]
            continue
        words = line.split()
        if words[0].islower() and len(words) >= 2:
            # "kind Name" opens a widget block; "style Name" opens a block without a rectangle.
            pending = words[1] if words[0] != "style" else ""
            continue
        if words[0] == "AreaRect" and stack and stack[-1] is not None and len(words) >= 5:
            x, y, w, h = (int(v) for v in words[1:5])
            ox, oy = stack[-1]["origin"]
            stack[-1]["rect"] = [ox + x, oy + y, w, h]
            continue
        pending = None
    return widgets


def gui_widgets(gui_folder):
    widgets = {}
    for name in sorted(os.listdir(gui_folder)):
        if name.endswith(".agui"):
            for key, rect in parse_agui(os.path.join(gui_folder, name)).items():
                widgets.setdefault(key, rect)
    return widgets


# ---- rooms ----

LAYOUT_LINE = re.compile(r"^(@?)([^\s{]+)\s*\{(.*)\}\s*$")


def read_layout(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = LAYOUT_LINE.match(line.strip())
            if not m:
                continue
            props = {}
            for part in m.group(3).split(","):
                if "=" in part:
                    key, value = part.split("=", 1)
                    props[key.strip()] = int(float(value.strip()))
            entries.append({"area": bool(m.group(1)), "name": m.group(2), **props})
    return entries


def read_ini(path):
    parser = configparser.ConfigParser(strict=False, interpolation=None, comment_prefixes=(";", "#"),
                                       inline_comment_prefixes=(";",))
    parser.optionxform = str
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        parser.read_string(text)
    return parser


def floor_half(value):
    return value // 2


def room_entry(data_folder, kind, room):
    game = os.path.join(data_folder, "GameData")
    images = os.path.join(game, "_Locations", kind, room, "Images")
    lang = os.path.join(game, "Language", "English", "_Locations", kind, room)
    layout = read_layout(os.path.join(lang, "layouts.list"))
    if not layout:
        return None
    objects = []
    for entry in layout:
        rect = [entry.get("X", 0), entry.get("Y", 0), entry.get("Width", 0), entry.get("Height", 0)]
        pixels = None
        path = None if entry["area"] else find_file(images, entry["name"])
        if path:
            w, h, pixels = read_png(path)
            if not rect[2]:
                rect[2], rect[3] = w, h
        objects.append({"name": entry["name"], "rect": rect, "pixels": pixels})
    width, height = objects[0]["rect"][2], objects[0]["rect"][3]
    room_ini = read_ini(os.path.join(game, "_Locations", kind, room, "room.ini"))
    size = room_ini.get("Room", "RoomSize", fallback="0 0").split()
    if len(size) == 2 and int(size[0]) > 0 and int(size[1]) > 0:
        width, height = int(size[0]), int(size[1])
    ox = PLAY_X + floor_half(PLAY_W - width)
    oy = floor_half(PLAY_H - height)

    def opaque(obj, x, y):
        r = obj["rect"]
        if not (r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]):
            return False
        if obj["pixels"] is None:
            return True
        row = obj["pixels"][y - r[1]]
        return (x - r[0]) < len(row) and row[x - r[0]][3] >= 128

    out = {"offset": [ox, oy], "size": [width, height], "objects": {}, "items": {}, "probes": []}
    visible = (PLAY_X, 0, SCREEN_W, SCREEN_H)
    for index, obj in enumerate(objects):
        r = obj["rect"]
        screen = [r[0] + ox, r[1] + oy, r[2], r[3]]
        entry = {"rect": screen}
        if index > 0:
            cx, cy = r[0] + r[2] // 2, r[1] + r[3] // 2
            best = None
            for y in range(r[1], r[1] + r[3], 2):
                for x in range(r[0], r[0] + r[2], 2):
                    sx, sy = x + ox, y + oy
                    if not (visible[0] <= sx < visible[2] and visible[1] <= sy < visible[3]):
                        continue
                    if not opaque(obj, x, y) or any(opaque(o, x, y) for o in objects[index + 1:] if not o is obj):
                        continue
                    d = (x - cx) ** 2 + (y - cy) ** 2
                    if best is None or d < best[0]:
                        best = (d, sx, sy, x, y)
            if best:
                entry["click"] = [best[1], best[2]]
                if obj["pixels"] is not None:
                    entry["rgb"] = list(obj["pixels"][best[4] - r[1]][best[3] - r[0]][:3])
                under = objects[0]
                if under["pixels"] is not None and 0 <= best[4] < len(under["pixels"]) and \
                        0 <= best[3] < len(under["pixels"][0]):
                    entry["under"] = list(under["pixels"][best[4]][best[3]][:3])
        out["objects"][obj["name"]] = entry
    # Probe points: a grid over the background where no other object lies, with the background's colour.
    background = objects[0]
    if background["pixels"] is not None:
        for gy in range(1, 16):
            for gx in range(1, 16):
                x, y = gx * width // 16, gy * height // 16
                sx, sy = x + ox, y + oy
                if not (visible[0] + 4 <= sx < visible[2] - 4 and 4 <= sy < SCREEN_H - 4):
                    continue
                if any(o["rect"][0] - 6 <= x < o["rect"][0] + o["rect"][2] + 6 and
                       o["rect"][1] - 6 <= y < o["rect"][1] + o["rect"][3] + 6 for o in objects[1:]):
                    continue
                colour = background["pixels"][y][x][:3]
                out["probes"].append({"at": [sx, sy], "rgb": list(colour)})
    # Hidden objects from the room's item file; every other item from the investigations' item files. An
    # item without Object lists the object of its own name.
    names = {o["name"].lower(): o["name"] for o in objects}

    def add(section_map, items, section):
        listed = [v.strip() for v in items.get(section, "Object", fallback=section).split(",") if v.strip()]
        found = [names[v.lower()] for v in listed if v.lower() in names]
        if found:
            section_map[section] = found

    out["hidden"], out["groups"] = {}, {}
    investigations = os.path.join(game, "_Investigations")
    ext_files = [os.path.join(game, "_Locations", kind, room, "items_ext.ini")]
    for case in sorted(os.listdir(investigations)) if os.path.isdir(investigations) else []:
        ext_files.append(os.path.join(investigations, case, room, "items_ext.ini"))
    quest = set()
    for path in ext_files:
        extra = read_ini(path)
        for section in extra.sections():
            if not section.startswith("#"):
                add(out["items"], extra, section)
                if extra.has_option(section, "IsQuestItem"):
                    quest.add(section)
    # A section of the room's item file is a hidden object unless an item file of the investigations
    # makes it a quest item.
    hidden = read_ini(os.path.join(game, "_Locations", kind, room, "items.ini"))
    for section in hidden.sections():
        add(out["items"], hidden, section)
        if section in quest:
            continue
        add(out["hidden"], hidden, section)
        group = hidden.get(section, "Group", fallback="").strip()
        if group and section in out["hidden"]:
            out["groups"].setdefault(group, []).extend(out["hidden"][section])
    return out


def rooms(data_folder):
    base = os.path.join(data_folder, "GameData", "_Locations")
    result = {}
    for kind in sorted(os.listdir(base)):
        if not os.path.isdir(os.path.join(base, kind)):
            continue
        for room in sorted(os.listdir(os.path.join(base, kind))):
            entry = room_entry(data_folder, kind, room)
            if entry:
                result[room] = entry
    return result


def images(data_folder):
    """An 8 x 8 grid of colours (RGBA) of the pictures of the menu, the loading screen, the game panel and
    the GUI frames, each sampled at the centres of the grid's cells, and the colours at the middle of the
    top and of the left edge (a framed window's border) and down the middle column's first rows: probes for the screens showing them."""
    game = os.path.join(data_folder, "GameData")
    result = {}
    for group, folder in (("Menu", "Images/Menu"), ("LoadingScreen", "Images/LoadingScreen"),
                          ("GamePanel", "Images/GamePanel"), ("GUI", "Language/English/GUI")):
        path = os.path.join(game, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if not name.endswith(".png"):
                continue
            w, h, rows = read_png(os.path.join(path, name))
            grid = [[list(rows[(2 * j + 1) * h // 16][(2 * i + 1) * w // 16]) for i in range(8)] for j in range(8)]
            result[f"{group}/{name[:-4]}"] = {"size": [w, h], "grid": grid, "top": list(rows[0][w // 2]),
                                              "left": list(rows[h // 2][0]),
                                              "rows": [list(rows[y][w // 2]) for y in range(min(h, 8))]}
    return result


# ---- the puzzles: what a player needs to know to play each of them ----

def bakery_puzzle(data_folder):
    """The bakery's cake."""
    return {}


def flower_stall_puzzle(data_folder):
    """The flower stall's bouquet."""
    return {}


def darkroom_puzzle(data_folder):
    """The darkroom's photos."""
    return {}


# Where the host is steered after he has met the first guest: steps from that cell left along his row, each
# the nearest free cell he can reach. The guest follows a row below him, out of reach of the man away's
# patrol by the door.
BANQUET_STEERING = ((-3, 0), (-11, 0), (-16, 0))


def picture_centres(images, names):
    """The distinct colours at the centres of the pictures named (a walker's animation pictures)."""
    colours = []
    for name in names:
        path = find_file(images, name)
        if path:
            w, h, rows = read_png(path)
            rgb = list(rows[h // 2][w // 2][:3])
            if rgb not in colours:
                colours.append(rgb)
    return colours


def banquet_puzzle(data_folder):
    """The banquet's hall: its grid of cells (the room's origin is the grid's, cells of "cell" pixels), where
    the host starts and where he meets the first guest, the cells he is steered to (free, reachable from the
    meeting cell, in sight), and the colours the host, the first guest and the patrols (troublemakers and the
    man away) show at the middle of their pictures."""
    game = os.path.join(data_folder, "GameData")
    folder = os.path.join(game, "_Locations", "Puzzles", "Banquet")
    room, ext = read_ini(os.path.join(folder, "room.ini")), read_ini(
        os.path.join(game, "_Investigations", "Harbour", "Banquet", "room_ext.ini"))
    cell = int(room.get("Path", "CellSize"))
    cells, wall = read_map(os.path.join(folder, "dormhallway.map"))

    def at(ini, section):
        return [int(float(v)) for v in ini.get(section, "StartPos").split()[:2]]

    def names(ini, section):
        return [v.strip() for v in ini.get(section, "Ani", fallback="").split(",") if v.strip()]

    start, guest = at(ext, "Drevik"), at(ext, "Guest1")
    meet = [guest[0] - 1, guest[1] - 1]  # he walks to the cell up and left of her
    # The cells he can walk to from there, side by side.
    reach, todo = {tuple(meet)}, [tuple(meet)]
    while todo:
        c, r = todo.pop()
        for n in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
            inside = 0 <= n[1] < len(cells) and 0 <= n[0] < len(cells[0])
            if inside and cells[n[1]][n[0]] != wall and n not in reach:
                reach.add(n)
                todo.append(n)
    width, height = (int(v) for v in room.get("Room", "RoomSize").split()[:2])
    # In sight: wholly inside the play area, where the room is centred.
    left, top = -floor_half(PLAY_W - width), -floor_half(PLAY_H - height)
    seen = [c for c in reach if c != tuple(meet) and left <= c[0] * cell and (c[0] + 1) * cell <= left + PLAY_W and
            top <= c[1] * cell and (c[1] + 1) * cell <= top + PLAY_H]
    targets = []
    for dc, dr in BANQUET_STEERING:
        want = (meet[0] + dc, meet[1] + dr)
        best = min(seen, key=lambda c: ((c[0] - want[0]) ** 2 + (c[1] - want[1]) ** 2, c))
        if not targets or list(best) != targets[-1]:
            targets.append(list(best))
    images = os.path.join(folder, "Images")
    patrols = [n for i in range(1, 1 + int(ext.get("Units", "BadGuys", fallback="0")))
               for n in names(ext, f"BadGuy{i}")] + names(room, "ManAway")
    return {"cell": cell, "start": start, "meet": meet, "targets": targets,
            "host": picture_centres(images, names(room, "Drevik")),
            "guest": picture_centres(images, names(ext, "Guest1")),
            "patrols": picture_centres(images, patrols)}


def puzzles(data_folder):
    return {"Bakery": bakery_puzzle(data_folder), "FlowerStall": flower_stall_puzzle(data_folder),
            "Darkroom": darkroom_puzzle(data_folder), "Banquet": banquet_puzzle(data_folder)}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data_folder, out = sys.argv[1], sys.argv[2]
    manifest = {
        "screen": [SCREEN_W, SCREEN_H],
        "widgets": gui_widgets(os.path.join(data_folder, "GameData", "Language", "English", "GUI")),
        "rooms": rooms(data_folder),
        "images": images(data_folder),
        "puzzles": puzzles(data_folder),
    }
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
