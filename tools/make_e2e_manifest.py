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


# The framing panel's zoom (PhotoCropping.h): each press of Zoom in adds a step up to the maximum.
PHOTO_ZOOM_STEP, PHOTO_ZOOM_MAX = 0.1, 2.4


def f32(value):
    """The value as the game's single-precision float holds it."""
    return struct.unpack("f", struct.pack("f", value))[0]


def intersect(a, b):
    """The common part of two rectangles [x, y, w, h]; all zeros when they do not meet."""
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return [0, 0, 0, 0] if right < left or bottom < top else [left, top, right - left, bottom - top]


def union(rects):
    left, top = min(r[0] for r in rects), min(r[1] for r in rects)
    right, bottom = max(r[0] + r[2] for r in rects), max(r[1] + r[3] for r in rects)
    return [left, top, right - left, bottom - top]


def photo_rect(rect, shot, scale):
    """An item's screen rectangle as it lies in the photo shot at the viewfinder's rectangle and zoomed by
    scale about the photo's centre, in the photo's own pixels (how the game measures it, in floats)."""
    k = f32(scale - 1.0)
    rx, ry = float(rect[0] - shot[0]), float(rect[1] - shot[1])
    rx = f32(rx - f32(k * f32(shot[2] * 0.5 - rx)))
    ry = f32(ry - f32(k * f32(shot[3] * 0.5 - ry)))
    return [int(rx), int(ry), int(f32(rect[2] * scale) + 0.5), int(f32(rect[3] * scale) + 0.5)]


def photo_condition_met(condition, rects, shot, scale):
    """One check of a photo task by the game's rules: Presence (each item at least 100 - AdmissiblePruning
    percent inside), Exclude (each under AdmissiblePruning percent), Centered (the items' left edge within
    CenteringAberration percent of where it centres them) and CloseUp (the items fill MinAreaOccupied
    percent of the photo)."""
    frame = [0, 0, shot[2], shot[3]]
    in_photo = [photo_rect(rects[name], shot, scale) for name in condition["items"]]

    def area(r):
        return r[2] * r[3]

    def percent(r):
        return int(f32(f32(area(intersect(r, frame)) / area(r)) * 100.0)) if area(r) else 0

    pruning = condition.get("AdmissiblePruning", 10)
    kind = condition["kind"]
    if kind == "Presence":
        return all(percent(r) >= 100 - pruning for r in in_photo)
    if kind == "Exclude":
        return all(percent(r) < pruning for r in in_photo)
    bounds = union(in_photo)
    if kind == "Centered":
        c, d = f32((shot[2] - bounds[2]) * 0.5), float(bounds[0])
        if d >= c + 50.0 or d <= c - 50.0 or d == 0.0:
            return False
        score = f32(1.0 - abs(f32(f32(d - c) / d)))
        return int(f32(score * 100.0)) >= 100 - condition.get("CenteringAberration", 90)
    if kind == "CloseUp":
        share = f32(area(intersect(frame, bounds)) / area(shot))
        return f32(share * 100.0) >= condition.get("MinAreaOccupied", 100)
    return True


def photo_probe(pixels, rect, shot, scale, area):
    """A point of an item that only its framing and zoom put where it shows in the panel's photo: of the
    item's opaque pixels amid neighbours of its colour, the one farthest from the photo's centre that still lies
    in the photo, with its colour and its place on the screen (area: the panel's photo rectangle)."""
    best = None
    h, w = len(pixels), len(pixels[0])
    for y in range(2, h - 2):
        for x in range(2, w - 2):
            if any(pixels[y + dy][x + dx][3] < 250 or pixels[y + dy][x + dx][:3] != pixels[y][x][:3]
                   for dy in (-2, 0, 2) for dx in (-2, 0, 2)):
                continue
            px = shot[2] * 0.5 + scale * (rect[0] + x + 0.5 - shot[0] - shot[2] * 0.5)
            py = shot[3] * 0.5 + scale * (rect[1] + y + 0.5 - shot[1] - shot[3] * 0.5)
            if not (4 <= px < shot[2] - 4 and 4 <= py < shot[3] - 4):
                continue
            d = (px - shot[2] * 0.5) ** 2 + (py - shot[3] * 0.5) ** 2
            if best is None or d > best[0]:
                best = (d, [area[0] + int(px), area[1] + int(py)], list(pixels[y][x][:3]))
    return {"at": best[1], "rgb": best[2]}


def darkroom_puzzle(data_folder):
    """The darkroom's photos, each task in play order: where the viewfinder is aimed (the middle of the
    task's scene items, as the game places the finder's centre under the mouse, kept inside the work
    area), the finder's rectangle there, how many presses of Zoom in first meet every check of the task,
    points of the zoomed photo in the framing panel with their colours, and the task's icon."""
    game = os.path.join(data_folder, "GameData")
    room = room_entry(data_folder, "Puzzles", "Darkroom")
    images = os.path.join(game, "_Locations", "Puzzles", "Darkroom", "Images")
    ext = read_ini(os.path.join(game, "_Investigations", "Harbour", "Darkroom", "room_ext.ini"))

    def split(value):
        return [v.strip() for v in value.split(",") if v.strip()]

    def screen_rect(item):
        return union([room["objects"][o]["rect"] for o in room["items"].get(item, [item])])

    finder = [int(v) for v in ext.get("Photographing", "ViewFinderRect").split()]
    work = screen_rect(ext.get("PhotoCropping", "WorkArea"))
    icon = screen_rect("ICON_RAMKA")
    panel_area = gui_widgets(os.path.join(game, "Language", "English", "GUI"))["PhotoCroppingPanel/PhotoArea"]
    tasks = []
    for index, name in enumerate(split(ext.get("PhotoCropping", "PhotosList"))):
        scene = split(ext.get(name, "SceneItems"))
        bounds = union([screen_rect(item) for item in scene])
        aim = [bounds[0] + bounds[2] // 2, bounds[1] + bounds[3] // 2]
        fw, fh = finder[2], finder[3]
        fx = min(max(aim[0] - fw // 2, work[0]), work[0] + work[2] - fw)
        fy = min(max(aim[1] - fh // 2, work[1]), work[1] + work[3] - fh)
        shot = [fx, fy, fw, fh]
        conditions, rects = [], {}
        k = 1
        while ext.has_section(f"{name}_Check_{k}"):
            section = ext[f"{name}_Check_{k}"]
            condition = {"kind": section.get("Condition"), "items": split(section.get("Items", ""))}
            for key in ("AdmissiblePruning", "CenteringAberration", "MinAreaOccupied"):
                if key in section:
                    condition[key] = int(section[key])
            conditions.append(condition)
            for item in condition["items"]:
                rects[item] = screen_rect(item)
            k += 1
        scale, presses = 1.0, 0
        while not all(photo_condition_met(c, rects, shot, scale) for c in conditions):
            if scale >= PHOTO_ZOOM_MAX:
                raise ValueError(f"Darkroom: no zoom meets the checks of {name}")
            scale, presses = f32(scale + f32(PHOTO_ZOOM_STEP)), presses + 1
        probes = []
        for item in scene:
            for obj in room["items"].get(item, [item]):
                _, _, pixels = read_png(find_file(images, obj))
                probes.append(photo_probe(pixels, room["objects"][obj]["rect"], shot, scale, panel_area))
        tasks.append({"name": name, "aim": aim, "finder": shot, "zoom_presses": presses, "probes": probes,
                      "icon": [icon[0] + index * (icon[2] + 5), icon[1], icon[2], icon[3]]})
    return {"tasks": tasks}


def banquet_puzzle(data_folder):
    """The banquet's hall."""
    return {}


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
