#!/usr/bin/env python3
"""Writes the demo resources the game's start-up lists name, beside the other generators' output:

- GameData/Images/_images.list: the demo images of images.list plus "bad_use_item", "star" and the
  clips player's blinds "blind_up" and "blind_bottom";
- GameData/Sounds/_sounds.list: one short tone per interface sound the rooms and the investigation play,
  and the finale's jingle "game_end" (its pictures "Investigation_complete" and "The_end" are images);
- the photo games' common pictures (drawn by make_photo_rooms.write_common_pictures) and the darkroom
  viewfinder's frame "photo_frame" (make_darkroom.write_frame_picture) in the image list;
- GameData/tips.ini: the balloon's fade and every tip the game raises, with its limits;
- GameData/Images/PhoneRings/ and NpcDialogs/: the portraits of the phone calls and the dialogues;
- GameData/Images/GamePanel/: the game panel's pictures and their image list ("eye", the hint-targeting
  cursor);
- GameData/Anims/Frames/: a frame sheet, its image list and its animation ini;
- GameData/Particles/_auto_particles.list: particle systems placed about a point;
- GameData/Particles/MainMenu/OverBack/ and OverCover/: the main menu's two auto-particle layers.

Standard library only; fixed seeds, so every run writes the same bytes. Run after make_images and
make_particles (tools/make-data does).

    tools/make_resources.py DATA_FOLDER
"""
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_particles import clamp8, write_png  # noqa: E402
from make_demo_rooms import TIP_TEXTS  # noqa: E402
from make_game_scripts import write_conversation_pictures, write_panel_pictures  # noqa: E402
from make_photo_rooms import write_common_pictures as write_photo_pictures  # noqa: E402
from make_darkroom import write_frame_picture  # noqa: E402

# The interface sounds, in the common group.
SOUNDS = [
    "closeup_zoomin", "closeup_zoomout", "dialog_show", "found_clue", "found_inv_card", "inventory_item_put",
    "inventory_item_take", "location_completed", "message_appear", "multiclick", "object_click_bad",
    "object_click_good", "pick_item_on_cursor", "pick_quest_item", "show_hint", "test_volume",
]
# The game panel's sounds.
SOUNDS += ["hint_minus", "hint_plus", "low_time"]
# The flower arranging puzzle's sounds.
SOUNDS += ["flower_put_correct", "flower_taken", "flower_back", "flower_put"]
# The tip balloon's sound.
SOUNDS += ["show_tip"]
# The photo games' shutter.
SOUNDS += ["camera_sound"]
# The finale's jingle: its length in whole seconds is the finale's length.
JINGLE_SECONDS = 10.5


# The main menu's layers: per layer, particle name -> (x, y, script).
MENU_PARTICLES = {
    "OverBack": {
        "sea_mist": (640, 560, """max_particles 60
fps 30
emitter_type 1
emitter_life -1 -1
emitter_size 380 30
emit_per_sec 6 8
blend_mode 1
particle_life 6 9
velocity 4 10
spread -0.3 0.3
wind 1 3
spin 0.05 0.2 0.5
size_min 60 40
size_mid 140 90
size_max 200 120
size_var 0.3
color 00A0B0C0 30A0B0C0 00808C98 0.1 0.2
texture puff
"""),
        "moon_glints": (760, 600, """max_particles 50
fps 30
emitter_type 1
emitter_life -1 -1
emitter_size 40 70
emit_per_sec 12 16
blend_mode 1
particle_life 0.4 1.0
velocity 0 3
size_min 2 2
size_mid 6 3
size_max 1 1
size_var 0.4
color 00FFFFFF E0F0F4FF 00C0D0E0 0.1 0.3
texture spark
"""),
    },
    "OverCover": {
        "lamp_glow": (410, 256, """max_particles 30
fps 30
emitter_type 0
emitter_life -1 -1
emitter_size 0 6
emit_per_sec 10 12
blend_mode 1
particle_life 0.6 1.2
velocity 2 8
size_min 10 10
size_mid 34 34
size_max 14 14
size_var 0.3
color 00FFD890 70FFC870 00FF9040 0.1 0.2
texture spark
"""),
    },
}


def write_text(path, text):
    with open(path, "w", newline="\n") as f:
        f.write(text)


def cross(size):
    """A red diagonal cross on a soft dark disc: the bad-use mark."""
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / c
            disc = max(0.0, 1 - d) * 2
            line = min(abs(x - y), abs(x + y - (size - 1))) / math.sqrt(2)
            stroke = max(0.0, 1 - max(0.0, line - size * 0.06))
            if d > 0.8:
                stroke = 0.0
            a = clamp8(255 * max(min(1.0, disc) * 0.5, stroke))
            r = clamp8(40 + 215 * stroke)
            g = clamp8(20 + 20 * stroke)
            row.append((r, g, g, a))
        rows.append(row)
    return rows


def star(size):
    """A five-pointed golden star."""
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            angle = math.atan2(dy, dx) + math.pi / 2
            # The star's edge: radius swinging between inner and outer five times around.
            k = math.cos(5 * angle)
            edge = c * (0.55 + 0.4 * (k + 1) / 2)
            inside = max(0.0, min(1.0, edge - math.hypot(dx, dy) + 0.5))
            row.append((255, clamp8(200 + 40 * k), 60, clamp8(255 * inside)))
        rows.append(row)
    return rows


def eye(width, height):
    """An open eye: a white almond with a blue iris and a dark pupil."""
    cx, cy = (width - 1) / 2, (height - 1) / 2
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            u, v = (x - cx) / cx, (y - cy) / cy
            almond = abs(v) <= 1 - u * u
            d = math.hypot(x - cx, y - cy)
            if not almond:
                row.append((0, 0, 0, 0))
            elif d < height * 0.16:
                row.append((15, 15, 30, 255))
            elif d < height * 0.34:
                row.append((40, 90, 200, 255))
            else:
                row.append((245, 245, 240, 255))
        rows.append(row)
    return rows


def walker_sheet(width, frame, count, step):
    """count frames of frame × frame pixels laid out in rows with step pixels between them: a ball that
    bounces across the frames, its colour turning."""
    per_row = 0
    x = 0
    while x + frame <= width:
        per_row += 1
        x += frame + step
    rows_needed = (count + per_row - 1) // per_row
    height = rows_needed * (frame + step) - step
    pixels = [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]
    for i in range(count):
        fx = (i % per_row) * (frame + step)
        fy = (i // per_row) * (frame + step)
        phase = i / count
        by = frame * (0.3 + 0.4 * abs(math.sin(math.pi * phase)))
        r = frame * 0.25
        for y in range(frame):
            for x in range(frame):
                d = math.hypot(x - frame / 2, y - by)
                a = max(0.0, min(1.0, r - d + 0.5))
                if a > 0:
                    pixels[fy + y][fx + x] = (clamp8(255 * (1 - phase)), clamp8(120 + 100 * phase), 200, clamp8(255 * a))
    return width, height, pixels


def blind(width, height, upper):
    """A letter-box strip of the clips player: opaque at the screen's edge, fading towards the middle."""
    rows = []
    for y in range(height):
        edge = y if not upper else height - 1 - y
        a = 255 if edge > height // 4 else int(255 * edge / (height // 4))
        rows.append([(0, 0, 0, a)] * width)
    return rows


def tone(path, index, rng):
    rate = 22050
    ms = 90 + 15 * (index % 5)
    freq = 330 * 2 ** ((index * 3 % 24) / 12)
    n = rate * ms // 1000
    frames = bytearray()
    for i in range(n):
        t = i / rate
        env = min(1.0, i / (rate * 0.005)) * (1 - i / n) ** 2
        v = 0.45 * env * (math.sin(2 * math.pi * freq * t) + 0.02 * (rng.random() - 0.5))
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def badge(width, height, rim, seal):
    """The finale's picture: a seal with a rim and a five-pointed star inside a rounded plaque."""
    pixels = []
    cx, cy = width / 2, height / 2
    r = min(cx, cy) - 4
    for y in range(height):
        row = []
        for x in range(width):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                row.append((0, 0, 0, 0))
                continue
            angle = math.atan2(dy, dx) + math.pi / 2
            k = (math.cos(2.5 * angle) + 1) / 2  # five points
            star_r = r * (0.35 + 0.3 * k ** 3)
            if d > r - 10:
                row.append(rim + (255,))
            elif d < star_r:
                row.append(rim + (255,))
            else:
                shade = 0.75 + 0.25 * (1 - d / r)
                row.append(tuple(clamp8(c * shade) for c in seal) + (235,))
        pixels.append(row)
    return width, height, pixels


def jingle(path, seconds):
    """A rising arpeggio that rings out: the finale's music."""
    rate = 11025
    n = int(rate * seconds)
    notes = [262, 330, 392, 523, 659, 784, 1047]
    frames = bytearray()
    for i in range(n):
        t = i / rate
        v = 0.0
        for k, freq in enumerate(notes):
            start = k * 0.35
            if t >= start:
                u = t - start
                v += 0.12 * math.sin(2 * math.pi * freq * u) * math.exp(-u / 2.5)
        fade = min(1.0, (seconds - t) / 1.0)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v * fade)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# Per tip: shows per investigation and investigations (None: no limit; 0 shows: never shown), the point the
# balloon opens from and the quarter it opens to (0 right and below the point, 1 left and below, 2 right
# and above, 3 left and above). Each balloon lies beside what it speaks of and clear of it: the symbols'
# and the hints' tips right of the panel at the height of the symbols and of the Hints button, the
# targeting's beside the notepad, the cake's right of the cake, the click on a tool's icon left and below
# the icon (the room gives the icon's centre as the point); the puzzles' below their pictures and windows
# (narrower: Width), the darkroom's between its print frames and the Solve button, the flowers' below the
# bed. Where a room has something at
# that place the game opens the balloon at the nearest clear place. A room starts with one tip at most:
# the cake's tools, colours and spatula are told in its first tip, so the other two are never shown; the
# Solve button is told by the tip of a press on the disabled hint button in a puzzle, as the start of the
# first puzzle already has its own tip.
TIP_PLACE = (230, 70, 0)
PUZZLE_TIP_PLACE = (710, 566, 0)
TIP_WIDTH = 320
PHOTO_TIP_PLACE = (575, 566, 0)
# The tip after a failed print says what each kind of line wants: wider, so that it fits below the check
# (left of the Solve button).
TIP_WIDTHS = {"click_disabled_hints": 240, "photo_bad": 370}
TIP_LIMITS = {
    "about_zemp": (1, 1, (210, 372, 0)), "first_zemp": (1, 1, (210, 372, 0)), "all_zemp": (1, 1, (210, 372, 0)),
    "30_sec_inaction": (1, 2, (210, 520, 0)), "click_disabled_hints": (1, 3, PUZZLE_TIP_PLACE),
    "hint_targeting": (1, 1, (210, 200, 0)),
    "photo_start": (1, 1, PHOTO_TIP_PLACE), "photo_crop": (1, 1, PHOTO_TIP_PLACE),
    "photo_done": (1, 1, (575, 584, 0)), "photo_bad": (1, 1, (575, 584, 0)),
    "cake_tools": (1, 1, (680, 400, 0)), "cake_colors": (0, 1, (680, 400, 0)),
    "cake_spatula": (0, 1, (680, 400, 0)), "cake_click_icon": (1, 1, (0, 0, 1)),
    "flower_start": (1, 1, (210, 604, 0)),
    "solve_btn": (0, 2, (900, 700, 3)),
}


def write_tips(path):
    lines = ["; The tip balloons. [General] times the balloon; every other section is one tip whose text is",
             "; \"tip.\" + its name. Generated by tools/make_resources.py.",
             "[General]", "FadeTime = 0.4", "CloseAnywhereTime = 1.5"]
    for name in TIP_TEXTS:
        times, levels, (x, y, quarter) = TIP_LIMITS.get(name, (1, 1, TIP_PLACE))
        lines += ["", f"[{name}]", f"TimesPerLevel = {times}", f"LevelsCount = {levels}", f"Quarter = {quarter}",
                  f"Width = {TIP_WIDTHS.get(name, TIP_WIDTH)}", f"X = {x}", f"Y = {y}"]
    write_text(path, "\n".join(lines) + "\n")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    game = os.path.join(data, "GameData")
    rng = random.Random(17)

    images = os.path.join(game, "Images")
    write_png(os.path.join(images, "bad_use_item.png"), 48, 48, cross(48))
    write_png(os.path.join(images, "star.png"), 40, 40, star(40))
    write_png(os.path.join(images, "blind_up.png"), 1024, 80, blind(1024, 80, True))
    write_png(os.path.join(images, "blind_bottom.png"), 1024, 80, blind(1024, 80, False))
    with open(os.path.join(images, "images.list")) as f:
        demo = [line.rstrip("\r\n") for line in f if line.strip()]
    demo.append("credits_shadow.png 4444 8888")  # drawn by tools/make_credits.py
    panel_common, panel_group = write_panel_pictures(images)  # the game panel's pictures
    finale = []
    for name, rim, seal in (("Investigation_complete", (240, 200, 90), (120, 30, 30)),
                            ("The_end", (230, 230, 240), (30, 50, 120))):
        width, height, pixels = badge(240, 240, rim, seal)
        write_png(os.path.join(images, name + ".png"), width, height, pixels)
        finale.append(name + ".png 4444 8888")
    photo = write_photo_pictures(images)  # the photo games' paper, corner, frames and shade
    photo += write_frame_picture(images)  # the darkroom viewfinder's frame
    write_text(os.path.join(images, "_images.list"),
               "".join(line + "\n" for line in demo + ["bad_use_item.png 4444 8888", "star.png 4444 8888",
                                                        "blind_up.png 4444 8888", "blind_bottom.png 4444 8888"]
                       + panel_common + finale + photo))

    write_conversation_pictures(images)  # the groups "PhoneRings" and "NpcDialogs"
    write_tips(os.path.join(game, "tips.ini"))

    panel = os.path.join(images, "GamePanel")
    os.makedirs(panel, exist_ok=True)
    write_png(os.path.join(panel, "eye.png"), 40, 24, eye(40, 24))
    write_text(os.path.join(panel, "_images.list"), "".join(line + "\n" for line in ["eye.png 4444 8888"] + panel_group))

    sounds = os.path.join(game, "Sounds")
    for i, name in enumerate(SOUNDS):
        tone(os.path.join(sounds, name + ".wav"), i, rng)
    jingle(os.path.join(sounds, "game_end.wav"), JINGLE_SECONDS)
    write_text(os.path.join(sounds, "_sounds.list"),
               "".join(name + ".wav {Volume=0.8}\n" for name in SOUNDS + ["game_end"]))

    frames = os.path.join(game, "Anims", "Frames")
    os.makedirs(frames, exist_ok=True)
    width, height, pixels = walker_sheet(200, 64, 5, 2)
    write_png(os.path.join(frames, "walker.png"), width, height, pixels)
    write_text(os.path.join(frames, "_images.list"), "walker.png 4444 8888\n")
    write_text(os.path.join(frames, "animations.ini"),
               "[walker]\nTextureName = walker\nRectFirstSprite = 0 0 64 64\nFramesCount = 5\nAnimSpeed = 0.08\n"
               "AnimMode = 5\nPixelsStep = 2\n"
               "[walker_once]\nTextureName = walker\nRectFirstSprite = 0 0 64 64\nFramesCount = 5\nAnimMode = 0\n"
               "PixelsStep = 2\n")

    write_text(os.path.join(game, "Particles", "_auto_particles.list"), "MagicStars, 0, 0\nsparkles, 60, -20\n")

    # The main menu's two particle layers, placed from the menu window's corner: mist drifting over
    # the sea behind the buttons, and glints of the lighthouse lamp and the moon path over everything.
    for layer, scripts in MENU_PARTICLES.items():
        folder = os.path.join(game, "Particles", "MainMenu", layer)
        os.makedirs(folder, exist_ok=True)
        for name, (x, y, text) in scripts.items():
            write_text(os.path.join(folder, name + ".psys"), text)
        write_text(os.path.join(folder, "_auto_particles.list"),
                   "".join(f"{name}, {x}, {y}\n" for name, (x, y, _) in scripts.items()))


if __name__ == "__main__":
    main()
