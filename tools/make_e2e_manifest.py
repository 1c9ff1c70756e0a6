#!/usr/bin/env python3
"""Writes tests/e2e/manifest.json: where the end-to-end run finds things on the screen of the demo.

It reads the data the other generators wrote, so it runs last:

- "widgets": every window and control of the GUI scripts (gui: folder), by its path of names joined
  with "/" ("MainMenu/Play"), as an absolute rectangle [x, y, width, height] in game pixels;
- "rooms": for every room of _Locations, its screen offset (rooms are centred in the play area right of
  the game panel), its size, each layout object's screen rectangle and click point (the point nearest
  the rectangle's centre where the object is opaque and no later layout object covers it) with the
  object's and the background's colours there, the items of its item files with their objects, the
  groups of hidden objects that change places, and probe points of the background with their colours;
- "images": the colour at the centre of pictures the run checks for (for example the menu's frame);
- "puzzles": per mini-game room, what a player needs to know to play it (see each *_puzzle function);
- "words": for each text a scripted message shows, where its letters stand in the message box once it
  is up, and the points its event adds; "score": how the panel's score is read (see words, score).

    tools/make_e2e_manifest.py DATA_FOLDER OUT_FILE
"""
import configparser
import json
import os
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_particles import read_png  # noqa: E402
from pathmap import read_map  # noqa: E402

SCREEN_W, SCREEN_H = 1024, 768
PLAY_X, PLAY_W, PLAY_H = SCREEN_W - 845, 845, 768


# ---- pictures ----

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


def load_room(data_folder, kind, room):
    """The room's layout objects in drawing order (name, room rectangle, RGBA rows or None for an area),
    its size and its screen offset; None without a layout."""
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
    return objects, width, height, (PLAY_X + floor_half(PLAY_W - width), floor_half(PLAY_H - height))


def opaque(obj, x, y):
    """The object covers the room point: inside its rectangle and, for a picture, not see-through there."""
    r = obj["rect"]
    if not (r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]):
        return False
    if obj["pixels"] is None:
        return True
    row = obj["pixels"][y - r[1]]
    return (x - r[0]) < len(row) and row[x - r[0]][3] >= 128


def open_point(obj, above, toward, offset, keep=lambda x, y: True):
    """The room point (every second pixel) nearest toward where the object is opaque on the visible screen
    and none of the objects above covers it, as (x, y), or None."""
    r, (ox, oy) = obj["rect"], offset
    best = None
    for y in range(r[1], r[1] + r[3], 2):
        for x in range(r[0], r[0] + r[2], 2):
            if not (PLAY_X <= x + ox < SCREEN_W and 0 <= y + oy < SCREEN_H):
                continue
            if not opaque(obj, x, y) or not keep(x, y) or any(opaque(o, x, y) for o in above if o is not obj):
                continue
            d = (x - toward[0]) ** 2 + (y - toward[1]) ** 2
            if best is None or d < best[0]:
                best = (d, x, y)
    return best[1:] if best else None


def colour_at(obj, x, y):
    """The object's picture colour at a room point."""
    r = obj["rect"]
    return list(obj["pixels"][y - r[1]][x - r[0]][:3])


def room_entry(data_folder, kind, room):
    game = os.path.join(data_folder, "GameData")
    loaded = load_room(data_folder, kind, room)
    if not loaded:
        return None
    objects, width, height, (ox, oy) = loaded
    out = {"offset": [ox, oy], "size": [width, height], "objects": {}, "items": {}, "probes": []}
    visible = (PLAY_X, 0, SCREEN_W, SCREEN_H)
    for index, obj in enumerate(objects):
        r = obj["rect"]
        screen = [r[0] + ox, r[1] + oy, r[2], r[3]]
        entry = {"rect": screen}
        if index > 0:
            best = open_point(obj, objects[index + 1:], (r[0] + r[2] // 2, r[1] + r[3] // 2), (ox, oy))
            if best:
                x, y = best
                entry["click"] = [x + ox, y + oy]
                if obj["pixels"] is not None:
                    entry["rgb"] = colour_at(obj, x, y)
                under = objects[0]
                if under["pixels"] is not None and 0 <= y < len(under["pixels"]) and 0 <= x < len(under["pixels"][0]):
                    entry["under"] = colour_at(under, x, y)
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
    top, the left and the bottom edge (a framed window's border) and down the middle column's first rows:
    probes for the screens showing them."""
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
                                              "left": list(rows[h // 2][0]), "bottom": list(rows[h - 1][w // 2]),
                                              "rows": [list(rows[y][w // 2]) for y in range(min(h, 8))]}
    return result


# ---- the puzzles: what a player needs to know to play each of them ----

# The outline the cake room draws around a tool's current decoration when the tool has no selection frame.
CAKE_OUTLINE = (0, 255, 0)


def investigation_file(data_folder, room, name):
    """The first investigation's file of the room (room_ext.ini, ...), or None."""
    base = os.path.join(data_folder, "GameData", "_Investigations")
    for case in sorted(os.listdir(base)) if os.path.isdir(base) else []:
        path = os.path.join(base, case, room, name)
        if os.path.exists(path):
            return path
    return None


def panel_over_room(data_folder):
    """A test of a screen point: False where a control of the game's interface (Solve, Back, the room's
    name, ...) lies over the room and would take a click meant for it."""
    widgets = gui_widgets(os.path.join(data_folder, "GameData", "Language", "English", "GUI"))
    rects = [r for path, r in widgets.items() if path.startswith("SpyGameInterface/") and r[0] + r[2] > PLAY_X]
    return lambda x, y: not any(r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3] for r in rects)


def solve_gone(data_folder, objects, offset):
    """Where the panel's Solve stands over the room (a quarter into it, halfway down): the room's
    background colour there, seen once a won puzzle has hidden Solve."""
    widgets = gui_widgets(os.path.join(data_folder, "GameData", "Language", "English", "GUI"))
    x, y, w, h = widgets["SpyGameInterface/Solve"]
    rx, ry = x + w // 4 - offset[0], y + h // 2 - offset[1]
    if any(opaque(o, rx, ry) for o in objects[1:]):
        raise SystemExit(f"an object of the room lies under Solve at {x + w // 4}, {y + h // 2}")
    return {"at": [[x + w // 4, y + h // 2]], "rgb": colour_at(objects[0], rx, ry)}


def puzzle_room(data_folder, room):
    """A puzzle room's layout objects in drawing order, their screen offset, the objects by name and a
    function from room to screen points; None without a layout."""
    loaded = load_room(data_folder, "Puzzles", room)
    if not loaded:
        return None
    objects, _, _, (ox, oy) = loaded
    return objects, (ox, oy), {o["name"]: o for o in objects}, lambda point: [point[0] + ox, point[1] + oy]


def bakery_puzzle(data_folder):
    """The bakery's cake, decorated as the sample shows it: "steps" in the order of play (tool by tool as
    ToolsList has them, tier by tier from the bottom), each with the swatch to choose first where the true
    decoration names one, the decoration on the tool's panel and the tier, with where the sample shows
    the decoration and its colour, a click point for each and what shows once it took: the palette's
    frame and the tinted decorations, the tool's frame or outline around the decoration, the decoration
    on the tier in its colour; the last step of a tool shows the tool's win mark. "rest": a bare point of the room where the mouse waits, off everything checked;
    "solve_gone": the room seen where the panel's Solve stood, once the won puzzle hid it."""
    room = "Bakery"
    loaded = puzzle_room(data_folder, room)
    if not loaded:
        return {}
    objects, offset, obj, screen = loaded
    ox, oy = offset
    index = {o["name"]: i for i, o in enumerate(objects)}
    room_ini = read_ini(os.path.join(data_folder, "GameData", "_Locations", "Puzzles", room, "room.ini"))
    tools = [t.strip() for t in room_ini.get("Game", "ToolsList", fallback="").split(",") if t.strip()]
    coloured = {t.strip() for t in room_ini.get("Game", "EnableColorsInTools", fallback="").split(",")}
    ext = read_ini(investigation_file(data_folder, room, "room_ext.ini") or "")
    tiers = []
    while f"CAKE{len(tiers)}" in obj:
        tiers.append(f"CAKE{len(tiers)}")
    truth = {tier: dict(ext.items(f"TrueDecorations_{tier}")) if ext.has_section(f"TrueDecorations_{tier}") else {}
             for tier in tiers}

    def variant(name):
        return any(name.startswith(tier + "_") for tier in tiers)

    def shown_with(tool):
        """The objects drawn while the tool's panel shows: not the other tools' panels, not the variants."""
        def shown(o):
            head = o["name"].split("_")[0]
            return not variant(o["name"]) and (head not in tools or head == tool or o["name"] == head or
                                               o["name"].endswith("_WIN"))
        return [o for o in objects if shown(o)]

    def centre(o):
        r = o["rect"]
        return r[0] + r[2] // 2, r[1] + r[3] // 2

    free = panel_over_room(data_folder)

    def click(name, tool):
        """The point nearest the object's centre not covered by what is drawn above it then, nor by the
        game's interface."""
        drawn = shown_with(tool)
        above = [o for o in drawn if index[o["name"]] > index[name]]
        point = open_point(obj[name], above, centre(obj[name]), offset, lambda x, y: free(x + ox, y + oy))
        if not point:
            raise SystemExit(f"{room}: {name} has no free point to click")
        return point

    def rim(frame_name, first, chosen):
        """A point on the left edge of a selection frame that moved from the first decoration to the
        chosen one, with its colour."""
        f, a, b = obj[frame_name], obj[first]["rect"], obj[chosen]["rect"]
        dx, dy = b[0] - a[0], b[1] - a[1]
        mid = f["rect"][3] // 2
        row = f["pixels"][mid]
        x = next(i for i, px in enumerate(row) if px[3] >= 128)
        end = next((i for i in range(x, len(row)) if row[i][3] < 128), len(row))
        x = (x + end - 1) // 2
        return {"at": [screen((f["rect"][0] + x + dx, f["rect"][1] + mid + dy))],
                "rgb": list(row[x][:3])}

    def mark(tool, decoration):
        """What shows around the tool's current decoration."""
        if f"{tool}_SEL" in obj:
            return rim(f"{tool}_SEL", f"{tool}_T0", decoration)
        r = obj[decoration]["rect"]
        return {"at": [screen((r[0] - k, r[1] + r[3] // 2)) for k in range(2, 6)], "rgb": list(CAKE_OUTLINE)}

    def tinted(rgb, tint):
        return [round(c * t / 255) for c, t in zip(rgb, tint)]

    # The sample: every tier and true decoration drawn again, scaled alike to fit SAMPLE_AREA, centred.
    parts = [obj[t]["rect"] for t in tiers] + [obj[key]["rect"] for t in tiers for key in truth[t]]
    bx0, by0 = min(r[0] for r in parts), min(r[1] for r in parts)
    bx1, by1 = max(r[0] + r[2] for r in parts), max(r[1] + r[3] for r in parts)
    sx, sy, sw, sh = obj["SAMPLE_AREA"]["rect"]
    scale = min(sw / (bx1 - bx0), sh / (by1 - by0))
    fit = (sx + (sw - (bx1 - bx0) * scale) / 2, sy + (sh - (by1 - by0) * scale) / 2)

    def in_sample(name, tint):
        """The point deepest inside the variant (the most opaque pixels round it, nearest its centre),
        where the smaller sample shows it in its colour."""
        v = obj[name]
        for r in range(6, 0, -1):
            point = open_point(v, [], centre(v), offset, lambda x, y: all(
                opaque(v, x + i, y + j) for i in range(-r, r + 1) for j in range(-r, r + 1)))
            if point:
                break
        at = (round((point[0] - bx0) * scale + fit[0]), round((point[1] - by0) * scale + fit[1]))
        return {"at": [screen(at)], "rgb": tinted(colour_at(v, *point), tint)}

    steps = []
    for tool in tools:
        for tier in tiers:
            for key, swatch in truth[tier].items():
                if key.split("_")[1] != tool:
                    continue
                decoration = key[len(tier) + 1:]
                step = {"tool": tool, "tier": tier, "variant": key}
                tint = (255, 255, 255)
                if swatch and tool in coloured:
                    sw = obj[swatch]
                    tint = tuple(sw["pixels"][sw["rect"][3] // 2][sw["rect"][2] // 2][:3])
                    icon = f"{tool}_T0"
                    point = click(icon, tool)
                    step["swatch"] = {"name": swatch, "click": screen(click(swatch, tool)),
                                      "frame": rim("COLOR_SEL", "COLOR_T0", swatch),
                                      "tinted": {"at": [screen(point)],
                                                 "rgb": tinted(colour_at(obj[icon], *point), tint)}}
                step["decoration"] = {"name": decoration, "click": screen(click(decoration, tool)),
                                      "mark": mark(tool, decoration)}
                # The tier is clicked away from its decorations; the variant is checked where its
                # siblings of the tool are see-through and no other true decoration lies.
                tier_obj = obj[tier]
                others = [o for o in objects if variant(o["name"]) and o["name"] != key and
                          (o["name"].startswith(f"{tier}_{tool}_") or
                           any(o["name"] in truth[t] for t in tiers))]
                step["tier_click"] = screen(open_point(tier_obj, [o for o in objects if variant(o["name"])],
                                                       centre(tier_obj), offset, lambda x, y: free(x + ox, y + oy)))
                v = obj[key]
                toward = (v["rect"][0] + v["rect"][2] // 8, v["rect"][1] + v["rect"][3] // 2)
                point = open_point(v, others, toward, offset)
                step["on_tier"] = {"at": [screen(point)], "rgb": tinted(colour_at(v, *point), tint)}
                step["in_sample"] = in_sample(key, tint)
                steps.append(step)
        done = [s for s in steps if s["tool"] == tool]
        if done and f"{tool}_WIN" in obj:
            win = obj[f"{tool}_WIN"]
            point = open_point(win, [], centre(win), offset)
            done[-1]["tool_done"] = {"at": [screen(point)], "rgb": colour_at(win, *point)}
    # The mouse rests on the background below the cake, clear of every object.
    bottom = max(obj[t]["rect"][1] + obj[t]["rect"][3] for t in tiers) if tiers else 0
    spot = open_point(objects[0], objects[1:], (centre(objects[0])[0], bottom + 80), offset,
                      lambda x, y: free(x + ox, y + oy))
    return {"steps": steps, "rest": screen(spot), "solve_gone": solve_gone(data_folder, objects, offset)}


def flower_stall_puzzle(data_folder):
    """The flower stall's bouquet: the garden's rectangle (with a flower's height above it, where the
    blossoms stand) where the flowers are found by their colours; for each right flower its petals'
    colour, its size, its place's rectangle on the screen, a point of its petals there and a point of its
    place's stem (shown only once a flower is put on it) with their colours. "rest": a bare point of the
    room for the mouse; "solve_gone": the room seen where the panel's Solve stood, once the won puzzle hid
    it."""
    room = "FlowerStall"
    loaded = puzzle_room(data_folder, room)
    if not loaded:
        return {}
    objects, offset, obj, screen = loaded
    ox, oy = offset

    def petals(o):
        """The commonest opaque colour of the picture."""
        counts = {}
        for row in o["pixels"]:
            for px in row:
                if px[3] >= 128:
                    counts[px[:3]] = counts.get(px[:3], 0) + 1
        return max(counts, key=counts.get)

    flowers = []
    right = [o for o in objects if re.fullmatch(r"FLOWER_\d+", o["name"])]
    for k, flower in enumerate(right, 1):
        x, y, w, h = flower["rect"]
        rgb = petals(flower)
        others = [o for o in right if o is not flower]
        # A petal away from the middle, where the mouse would hide it.
        point = open_point(flower, others, (x + w // 2, y + h // 8), offset,
                           lambda px, py: tuple(colour_at(flower, px, py)) == rgb)
        stem = obj[f"STEBEL_{k}"]
        sx, sy, sw, sh = stem["rect"]
        at = open_point(stem, right, (sx + sw // 2, sy + sh - sh // 6), offset)
        flowers.append({"name": flower["name"], "rgb": list(rgb), "size": [w, h], "slot": [x + ox, y + oy, w, h],
                        "petal": {"at": [screen(point)], "rgb": list(rgb)},
                        "stem": {"at": [screen(at)], "rgb": colour_at(stem, *at)}})
    gx, gy, gw, gh = obj["SAD"]["rect"]
    tallest = max((f["size"][1] for f in flowers), default=0)
    # The places and the garden (where the flowers are clicked) lie clear of the game's interface.
    free = panel_over_room(data_folder)
    for x, y, w, h in [f["slot"] for f in flowers] + [[gx + ox, gy + oy - tallest, gw, gh + tallest]]:
        if not all(free(px, py) for px in range(x, x + w, 4) for py in range(y, y + h, 4)):
            raise SystemExit(f"{room}: the interface lies over {[x, y, w, h]}")
    spot = open_point(objects[0], objects[1:], (gx + gw // 2, gy + gh + 60), offset, lambda x, y: free(x + ox, y + oy))
    return {"garden": [gx + ox, gy + oy - tallest, gw, gh + tallest], "flowers": flowers, "rest": screen(spot),
            "solve_gone": solve_gone(data_folder, objects, offset)}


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
    area with the frame picture around it), the finder's rectangle there, how many presses of Zoom in first meet every check of the task,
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
    # The frame picture stands out of the finder's rectangle; the game keeps it inside the work area too.
    frame_w, frame_h, _ = read_png(os.path.join(game, "Images", ext.get("Photographing", "ViewFinderImage") + ".png"))
    if finder[3] > finder[2]:
        frame_w, frame_h = frame_h, frame_w
    ox, oy = max(0, -(-(frame_w - finder[2]) // 2)), max(0, -(-(frame_h - finder[3]) // 2))
    work = screen_rect(ext.get("PhotoCropping", "WorkArea"))
    icon = screen_rect("ICON_RAMKA")
    panel_area = gui_widgets(os.path.join(game, "Language", "English", "GUI"))["PhotoCroppingPanel/PhotoArea"]
    tasks = []
    for index, name in enumerate(split(ext.get("PhotoCropping", "PhotosList"))):
        scene = split(ext.get(name, "SceneItems"))
        bounds = union([screen_rect(item) for item in scene])
        aim = [bounds[0] + bounds[2] // 2, bounds[1] + bounds[3] // 2]
        fw, fh = finder[2], finder[3]
        fx = min(max(aim[0] - fw // 2, work[0] + ox), work[0] + work[2] - fw - ox)
        fy = min(max(aim[1] - fh // 2, work[1] + oy), work[1] + work[3] - fh - oy)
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
    """The banquet's hall: its grid of cells (the room's origin is the grid's, cells of "cell" pixels), the
    cells that can be walked ("hall": first column and row, last column and row; the legend lies outside,
    below), where the host starts and where he meets the first guest, where he stands to bring her onto
    her place ("seat") and her place's glow, the cells he is steered to (free, reachable from the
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
    # Where the host stands to bring the first guest onto her place (she walks one cell right of him and
    # below): the first such cell he can reach, her place read from the layout.
    place = ext.get("Task1", "NamePlace")
    x, y = next((e["X"], e["Y"]) for e in read_layout(os.path.join(
        game, "Language", "English", "_Locations", "Puzzles", "Banquet", "layouts.list")) if e["name"] == place)
    pw, ph, place_rows = read_png(os.path.join(folder, "Images", place + ".png"))
    seat = next([c - 1, r - 1] for r in range(y // cell, (y + ph) // cell) for c in range(x // cell, (x + pw) // cell)
                if (c - 1, r - 1) in reach)
    free = [(c, r) for r, row in enumerate(cells) for c, v in enumerate(row) if v != wall]
    hall = [min(c for c, _ in free), min(r for _, r in free), max(c for c, _ in free), max(r for _, r in free)]
    # Her place glows (its rim in this colour) while she is led there, and no more once she sits.
    glow = {"rect": [x, y, pw, ph], "colour": list(place_rows[ph // 2][1][:3])}
    return {"cell": cell, "hall": hall, "start": start, "meet": meet, "targets": targets, "seat": seat, "glow": glow,
            "host": picture_centres(images, names(room, "Drevik")),
            "guest": picture_centres(images, names(ext, "Guest1")),
            "patrols": picture_centres(images, patrols),
            "second": second_guest(game, ext, cell, reach)}


def second_guest(game, ext, cell, reach):
    """The second task's guest, who waits seated: the cell the host is sent to to fetch her (under the middle
    of the start marker, put at her sit picture plus 20 pixels), the cell straight below it on her place's
    first row he walks to first, and her place's first cell, where he stands to bring her onto it (she sits
    as he does); her place's glow and her colours."""
    layout = {e["name"]: e for e in read_layout(os.path.join(
        game, "Language", "English", "_Locations", "Puzzles", "Banquet", "layouts.list"))}
    folder = os.path.join(game, "_Locations", "Puzzles", "Banquet")
    guest = "Guest" + str(int(ext.get("Task2", "IndexGuest")) + 1)
    sit = layout[ext.get(guest, "Sit")]
    mw, mh, _ = read_png(os.path.join(folder, "Images", "START.png"))
    fetch = [(sit["X"] + 20 + mw // 2) // cell, (sit["Y"] + 20 + mh // 2) // cell]
    place = layout[ext.get("Task2", "NamePlace")]
    pw, ph, place_rows = read_png(os.path.join(folder, "Images", ext.get("Task2", "NamePlace") + ".png"))
    seat = [place["X"] // cell, place["Y"] // cell]
    via = [fetch[0] - 1, seat[1]]
    for c in (fetch, via, seat):
        if tuple(c) not in reach:
            sys.exit(f"make_e2e_manifest: the banquet's cell {c} for the second guest cannot be reached")
    return {"fetch": fetch, "via": via, "seat": seat,
            "glow": {"rect": [place["X"], place["Y"], pw, ph], "colour": list(place_rows[ph // 2][1][:3])},
            "guest": picture_centres(os.path.join(folder, "Images"),
                                     [v.strip() for v in ext.get(guest, "Ani").split(",") if v.strip()])}


# ---- texts as the game draws them: the message box's words, the panel's score ----

def read_font(data_folder, name):
    """A bitmap font of the GUI scripts' resources: its picture's rows and its glyphs by character,
    (x, y, width, height) in the picture, and its line height (the tallest glyph)."""
    fonts = os.path.join(data_folder, "GameData", "Language", "English", "Fonts")
    ini = read_ini(os.path.join(fonts, name + ".ini"))
    _, _, rows = read_png(os.path.join(fonts, ini.get("General", "Texture")))
    glyphs = {}
    for code, value in ini.items("Charlist"):
        x, y, w, h, *offsets = (int(v) for v in value.split()[:6])
        # Glyphs drawn offset (a few signs outside the texts) take no probes.
        if not any(offsets):
            glyphs[chr(int(code, 16))] = (x, y, w, h)
    if int(ini.get("General", "CharSpacing", fallback="0")):
        raise SystemExit(f"{name}: the probes expect no character spacing")
    return {"rows": rows, "glyphs": glyphs, "height": max(g[3] for g in glyphs.values())}


def glyph_points(font, char):
    """The points of a glyph (relative to its top-left corner) that show the text's colour: (nearly)
    opaque; and the points that show none of it even a pixel off: clear with their four neighbours."""
    x0, y0, w, h = font["glyphs"][char]
    rows = font["rows"]

    def alpha(x, y):
        return rows[y0 + y][x0 + x][3] if 0 <= x < w and 0 <= y < h else 0

    ink, bare = [], []
    for y in range(h):
        for x in range(w):
            around = [alpha(x + dx, y + dy) for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1))]
            if around[0] >= 230:
                ink.append([x, y])
            elif max(around) == 0 and 2 <= y < h - 2:
                bare.append([x, y])
    return ink, bare


def wrap(font, text, width):
    """The text's lines as the box lays out a left-aligned, word-wrapped text: each line takes the
    characters that fit, back to the last blank when a word would cross the edge; blanks after a break
    start no line."""
    lines, start, n = [], 0, len(text)
    advance = lambda c: font["glyphs"][c][2]  # noqa: E731
    while start < n:
        used, i, last_break = 0, start, None
        while i < n and not (i > start and used + advance(text[i]) > width):
            if text[i] == " " and i > start and text[i - 1] != " ":
                last_break = i
            used += advance(text[i])
            i += 1
        if i < n and text[i] != " " and last_break is not None:
            i = last_break
        lines.append(text[start:i])
        while i < n and text[i] == " ":
            i += 1
        start = i
    return lines


def texts(data_folder):
    """Every text of the language's text files: id -> text."""
    found = {}
    base = os.path.join(data_folder, "GameData", "Language", "English")
    line = re.compile(r'^(\S+)\s+"(.*)"\s*$')
    for folder, _, files in sorted(os.walk(base)):
        for name in sorted(files):
            if name.endswith(".txt"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    for text in f:
                        m = line.match(text.strip())
                        if m:
                            found.setdefault(m.group(1), m.group(2))
    return found


def layout_points(font, lines, box):
    """The ink and bare points of lines of a monospaced font laid out in the box from its top-left
    corner, and the rectangles that stay clear of text: each line's rest and the lines below the last
    that the box still shows. Also every point the text colours at all (a generous reading)."""
    ink, bare, clear, coloured = [], [], [], set()
    h = font["height"]
    rows = font["rows"]
    for row, text in enumerate(lines):
        x, top = box[0], box[1] + row * h
        for c in text:
            g_ink, g_bare = glyph_points(font, c)
            ink += [[x + px, top + py] for px, py in g_ink]
            bare += [[x + px, top + py] for px, py in g_bare]
            gx, gy, gw, gh = font["glyphs"][c]
            coloured |= {(x + px, top + py) for py in range(gh) for px in range(gw) if rows[gy + py][gx + px][3] >= 64}
            x += gw
        if x < box[0] + box[2]:
            clear.append([x, top, box[0] + box[2] - x, h])
    for row in range(len(lines), box[3] // h):
        clear.append([box[0], box[1] + row * h, box[2], h])
    return ink, bare, clear, coloured


def thin(points, count):
    """About count points spread evenly over the list."""
    step = max(1, len(points) // count)
    return points[::step]


def read_events(path):
    """The events of an events file in order, as (kind, {key: value}): sections of one kind repeat."""
    events = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split(";")[0].strip()
            if line.startswith("[") and line.endswith("]"):
                events.append((line[1:-1], {}))
            elif "=" in line and events:
                key, value = line.split("=", 1)
                events[-1][1][key.strip()] = value.strip()
    return events


def words(data_folder):
    """The texts the scripted messages show (ShowMessage events' TextId), each laid out as the message
    box draws it once it stands still: "ink", points of its letters that show the text's colour, "bare",
    points inside and after its letters that do not, "points", what its event adds to the score. A probe
    must tell each word from every other: the generator checks it on the words' own layouts."""
    game = os.path.join(data_folder, "GameData")
    widgets = gui_widgets(os.path.join(game, "Language", "English", "GUI"))
    box = widgets["Message/text"]
    style = parse_text_style(os.path.join(game, "Language", "English", "GUI", "InGame.agui"), "Message", "text")
    font = read_font(data_folder, style["font"])
    known = texts(data_folder)
    wanted = {}
    for folder, _, files in sorted(os.walk(os.path.join(game, "_Investigations"))):
        if "_events.ini" in files:
            for kind, keys in read_events(os.path.join(folder, "_events.ini")):
                if "TextId" in keys:
                    wanted[keys["TextId"]] = int(keys.get("AddScore", "0"))
    result, coloured = {}, {}
    for text_id, points in sorted(wanted.items()):
        if text_id not in known:
            raise SystemExit(f"make_e2e_manifest: no text {text_id}")
        if any(c not in font["glyphs"] for c in known[text_id]):
            raise SystemExit(f"make_e2e_manifest: {text_id} has a sign the probes do not know")
        lines = wrap(font, known[text_id], box[2])
        ink, bare, clear, coloured[text_id] = layout_points(font, lines, box)
        result[text_id] = {"ink": thin(ink, 160), "bare": thin(bare, 160), "clear": clear, "points": points,
                           "rgb": style["rgb"]}
    # Each probe takes its own word and no other: on the words' layouts, every pixel they colour at all
    # taken for the text's colour.
    for a, probe in result.items():
        for b, mask in coloured.items():
            if word_matches(probe, lambda x, y: (x, y) in mask) != (a == b):
                raise SystemExit(f"make_e2e_manifest: the probe of {a} {'takes' if a != b else 'misses'} {b}")
    return result


def word_matches(probe, inked, share=0.9):
    """The probe's test on a picture given as inked(x, y) (the text's colour there): most ink points
    inked, most bare ones not, no point of the clear rectangles (every second one) inked. The run's
    test (story.py) is the same on a screenshot."""
    ink = sum(inked(x, y) for x, y in probe["ink"])
    bare = sum(not inked(x, y) for x, y in probe["bare"])
    clear = not any(inked(x, y) for cx, cy, cw, ch in probe["clear"]
                    for y in range(cy, cy + ch, 2) for x in range(cx, cx + cw, 2))
    return ink >= share * len(probe["ink"]) and bare >= share * len(probe["bare"]) and clear


def parse_text_style(path, window, name):
    """The font name (lower case, as its file) and the text colour of a static text of a GUI script: the
    widget name inside the window, at any depth."""
    font, rgb, stack, pending = None, None, [], None
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split("//")[0].split()
            if not parts:
                continue
            if parts == ["{"]:
                stack.append(pending or "")
                pending = None
            elif parts == ["}"]:
                stack.pop()
            elif parts[0].islower() and len(parts) >= 2:
                pending = parts[1] if parts[0] != "style" else ""
            elif stack and stack[0] == window and stack[-1] == name:
                if parts[0] == "Font" and not font:
                    font = parts[1]
                elif parts[0] == "TextNormalColor" and not rgb:
                    value = int(parts[1], 16)
                    rgb = [(value >> 16) & 255, (value >> 8) & 255, value & 255]
    if not font or not rgb:
        raise SystemExit(f"{path}: no font or colour for {window}/{name}")
    return {"font": font.lower(), "rgb": rgb}


def score(data_folder):
    """The panel's score, "game_score" with the number in it, centred in its box: the box, the text
    around the number, the font's advance and height and, for each digit, its glyph's ink and bare points
    (relative to its cell's top-left corner). The run reads the number by trying each count of digits."""
    game = os.path.join(data_folder, "GameData")
    box = gui_widgets(os.path.join(game, "Language", "English", "GUI"))["SpyGameInterface/GameScore"]
    style = parse_text_style(os.path.join(game, "Language", "English", "GUI", "InGame.agui"), "SpyGameInterface",
                             "GameScore")
    font = read_font(data_folder, style["font"])
    advances = {g[2] for g in font["glyphs"].values()}
    if len(advances) != 1:
        raise SystemExit("make_e2e_manifest: the score's font is not monospaced")
    fmt = texts(data_folder)["game_score"]
    before, _, after = fmt.partition("%d")
    digits = {}
    for d in "0123456789":
        ink, bare = glyph_points(font, d)
        digits[d] = {"ink": ink, "bare": bare}
    return {"box": box, "before": before, "after": after, "advance": advances.pop(), "height": font["height"],
            "rgb": style["rgb"], "digits": digits}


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
        "words": words(data_folder),
        "score": score(data_folder),
    }
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
