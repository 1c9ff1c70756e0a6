#!/usr/bin/env python3
"""Writes the pictures of the main menu, its dialogs and the loading screen: a night coast with a
lighthouse, fog, slate panels with brass rims and amber glows, all drawn from gradients and shapes.

- GameData/Images/Menu/ (image group "Menu"): the backdrop, the fog cover, the dialog frame, the button
  sheets (five equal frames stacked: normal, pushed, hover, disabled, glow), the two game-mode cards,
  the check box, the slider parts, the list highlight and the logo's lantern, with _images.list;
- GameData/Language/English/Images/Menu/: the title plate under the game's name, with _images.list;
- GameData/Language/English/Images/_images.list (group empty, read with the start-up lists): the GUI
  resources' frame and cursor pictures, copied from the gui: folder, which the start-up does not read;
- GameData/Images/LoadingScreen/ (group "LoadingScreen"): the loading backdrop, "progress", its track and
  the colour inlay, with _images.list; the language folder's lists of that group and of "GamePanel" are
  empty.

Standard library only; fixed seeds, so every run writes the same bytes.

    tools/make_menu.py DATA_FOLDER
"""
import math
import os
import random
import shutil
import struct
import sys
import zlib


def write_png(path, width, height, rows):
    """rows: lists of (r, g, b, a) floats 0..255, top row first. Each row takes the filter that packs
    best, so the gradients stay small."""
    raw = bytearray()
    prev = bytes(width * 4)
    for row in rows:
        line = bytes(max(0, min(255, int(v + 0.5))) for px in row for v in px)
        sub = bytes((line[i] - (line[i - 4] if i >= 4 else 0)) & 0xFF for i in range(len(line)))
        up = bytes((line[i] - prev[i]) & 0xFF for i in range(len(line)))
        cost = [sum(b if b < 128 else 256 - b for b in f) for f in (line, sub, up)]
        kind = cost.index(min(cost))
        raw.append(kind)
        raw += (line, sub, up)[kind]
        prev = line

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def over(dst, rgb, alpha):
    """Paints rgb with alpha (0..1) over the pixel dst (r, g, b, a)."""
    if alpha <= 0:
        return dst
    alpha = min(1.0, alpha)
    out_a = alpha + dst[3] / 255 * (1 - alpha)
    if out_a <= 0:
        return (0, 0, 0, 0)
    k = dst[3] / 255 * (1 - alpha)
    return tuple((c * alpha + d * k) / out_a for c, d in zip(rgb, dst[:3])) + (out_a * 255,)


def canvas(w, h, color=(0, 0, 0, 0)):
    return [[color for _ in range(w)] for _ in range(h)]


def rounded_box(x, y, w, h, r):
    """Signed distance from (x, y) to a w × h box with corner radius r (negative inside)."""
    dx = abs(x - (w - 1) / 2) - (w / 2 - r)
    dy = abs(y - (h - 1) / 2) - (h / 2 - r)
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


BRASS = (214, 168, 92)
AMBER = (255, 196, 110)
SLATE = (24, 38, 52)
TEAL = (70, 150, 160)


# --- backdrops ---

def coast(w, h, seed, dusk):
    """The night coast: sky, moon, stars, a sea with a moon path, a cliff with a lighthouse and its beam.
    dusk tints it towards the loading screen's foggy evening."""
    rng = random.Random(seed)
    top = (10, 14, 34) if not dusk else (30, 26, 48)
    horizon = (46, 76, 92) if not dusk else (96, 84, 96)
    sea_hi, sea_lo = (22, 48, 62), (6, 14, 24)
    sea_y = int(h * 0.64)
    moon = (w * 0.86, h * 0.2, h * 0.055)
    lamp = (w * 0.2, h * 0.33)
    # The cliff's top edge, from the left border to its end at 0.42 w, by summed waves.
    cliff = [h * 0.42 + h * 0.05 * math.sin(x / w * 9.0) + h * 0.02 * math.sin(x / w * 31.0 + 1.0)
             + h * 0.3 * smooth(w * 0.3, w * 0.4, x) if x < w * 0.4 else h + 1 for x in range(w)]
    stars = [(rng.random() * w, rng.random() * sea_y * 0.8, 0.3 + 0.7 * rng.random()) for _ in range(70)]
    img = canvas(w, h)
    for y in range(h):
        row = img[y]
        for x in range(w):
            if y < sea_y:
                c = mix(top, horizon, (y / sea_y) ** 1.6)
            else:
                t = (y - sea_y) / (h - sea_y)
                c = mix(sea_hi, sea_lo, t ** 0.7)
                # Moon path: broken bright strokes below the moon.
                dx = abs(x - moon[0]) / (w * (0.02 + 0.08 * t))
                wave = 0.5 + 0.5 * math.sin(y * 1.7 + math.sin(x * 0.21) * 2.0)
                glint = max(0.0, 1 - dx) * wave * (1 - t) * 0.8
                c = mix(c, (190, 210, 220), glint)
                c = mix(c, (30, 62, 78), 0.25 * (0.5 + 0.5 * math.sin(y * 0.9 + x * 0.05)) * (1 - t))
            d = math.hypot(x - moon[0], y - moon[1])
            c = mix(c, (235, 232, 210), smooth(moon[2] + 1, moon[2] - 1, d))
            c = mix(c, (120, 140, 160), 0.35 * math.exp(-max(0.0, d - moon[2]) / (moon[2] * 2.5)) if y < sea_y else 0)
            # The beam: a soft wedge from the lamp towards the sea on the right.
            bx, by = x - lamp[0], y - lamp[1]
            if bx > 0:
                ang = math.atan2(by, bx) - 0.12
                beam = smooth(0.16, 0.0, abs(ang)) * math.exp(-bx / (w * 0.6))
                c = mix(c, (250, 228, 170), 0.45 * beam)
            g = math.hypot(bx, by)
            c = mix(c, AMBER, 0.9 * math.exp(-g / (h * 0.02)))
            if x < len(cliff) and y > cliff[x]:
                depth = (y - cliff[x]) / h
                c = mix((16, 18, 26), (6, 8, 12), depth * 3)
            row[x] = c + (255,)
    for sx, sy, b in stars:
        ix, iy = int(sx), int(sy)
        if iy < cliff[ix] and math.hypot(sx - moon[0], sy - moon[1]) > moon[2] * 3:
            img[iy][ix] = mix(img[iy][ix], (230, 230, 255), b) + (255,)
    # The lighthouse: a tapering tower on the cliff with a lit lantern room.
    base_y = cliff[int(lamp[0])]
    tower_top = lamp[1] + h * 0.02
    for y in range(int(lamp[1] - h * 0.03), int(base_y) + 2):
        for x in range(int(lamp[0] - w * 0.03), int(lamp[0] + w * 0.03)):
            if y >= tower_top:
                half = w * (0.008 + 0.012 * (y - tower_top) / max(1.0, base_y - tower_top))
                if abs(x - lamp[0]) <= half:
                    band = int((y - tower_top) / (h * 0.035)) % 2
                    img[y][x] = (mix((40, 44, 54), (70, 40, 40), band)) + (255,)
            elif abs(x - lamp[0]) <= w * 0.009 and y >= lamp[1] - h * 0.018:
                img[y][x] = AMBER + (255,)
            elif abs(x - lamp[0]) <= w * 0.011 and y >= lamp[1] - h * 0.03:
                img[y][x] = (30, 30, 36, 255)
    if dusk:
        for y in range(h):
            for x in range(w):
                fog = 0.35 * smooth(h * 0.45, h * 0.75, y) * (0.8 + 0.2 * math.sin(x / w * 12 + y * 0.05))
                img[y][x] = mix(img[y][x][:3], (150, 150, 160), fog) + (255,)
    return img


def fog_cover(w, h):
    """The cover over the menu: a dark vignette at the corners and drifting fog along the bottom."""
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            vign = smooth(0.75, 1.45, math.hypot(u, v)) * 0.75
            px = over((0, 0, 0, 0), (4, 6, 12), vign)
            band = smooth(h * 0.72, h, y) * (0.55 + 0.25 * math.sin(x / w * 14 + 1.3) + 0.2 * math.sin(x / w * 37))
            img[y][x] = over(px, (150, 165, 175), band * 0.6)
    return img


# --- panels and buttons ---

def frame(size=48):
    """The dialog frame, cut in 16-pixel cells: a brass double rim around a slate panel. Inside its rounded
    corners it is opaque: a dialog hides whatever lies under it, another dialog included."""
    img = canvas(size, size)
    for y in range(size):
        for x in range(size):
            d = rounded_box(x, y, size, size, 12)
            if d > 0:
                continue
            edge = -d
            if edge < 2 or 4 <= edge < 5:
                c, a = mix(BRASS, (255, 230, 170), 1 - y / size), 255
            elif edge < 4:
                c, a = (40, 34, 30), 255
            else:
                c, a = SLATE, 255  # flat: the panel is tiled
            img[y][x] = c + (a * min(1.0, -d + 0.5),)
    return img


def button_sheet(w, h):
    """Five frames w × h stacked: normal, pushed, hover, disabled and the glow."""
    frames = []
    for kind in ("normal", "pushed", "hover", "disabled", "glow"):
        img = canvas(w, h)
        r = h * 0.45
        for y in range(h):
            for x in range(w):
                d = rounded_box(x, y, w, h, r)
                if kind == "glow":
                    # A halo hugging the outline, strongest on the rim.
                    a = math.exp(-abs(d + 3) / 4.0) * 0.9
                    img[y][x] = AMBER + (255 * a,)
                    continue
                if d > 0.5:
                    continue
                cover = min(1.0, 0.5 - d)
                rim = -d < 2.2
                if kind == "disabled":
                    base, rimc, a = (40, 44, 50), (90, 92, 96), 150
                elif kind == "pushed":
                    base, rimc, a = mix((10, 18, 26), (20, 30, 40), y / h), BRASS, 235
                elif kind == "hover":
                    base, rimc, a = mix((40, 84, 96), (20, 44, 56), y / h), (255, 222, 150), 235
                else:
                    base, rimc, a = mix((34, 52, 68), (14, 24, 34), y / h), BRASS, 225
                c = rimc if rim else base
                if kind == "hover" and not rim:
                    c = mix(c, TEAL, 0.4 * math.exp(-abs(y - h / 2) / (h / 3)))
                img[y][x] = c + (a * cover,)
        frames.extend(img)
    return frames


def mode_sheet(w, h, icon):
    """A game-mode card in five frames (like button_sheet) with its icon in the upper part."""
    rows = button_sheet(w, h)
    cx, cy, s = w / 2, h * 0.4, h * 0.24
    for f in range(4):
        for y in range(h):
            for x in range(w):
                a = icon((x - cx) / s, (y - cy) / s)
                if a > 0:
                    c = (120, 120, 124) if f == 3 else AMBER if f == 2 else (236, 214, 168)
                    rows[f * h + y][x] = over(rows[f * h + y][x], c, a)
    return rows


def hourglass(u, v):
    """Two triangles tip to tip in a frame: the clock of the timed game."""
    if abs(v) > 1.0 or abs(u) > 0.8:
        return 0.0
    if abs(v) > 0.88:
        return 1.0
    return 1.0 if abs(u) < 0.7 * abs(v) + 0.06 else 0.0


def gull(u, v):
    """A gull over two waves: the carefree game."""
    wing = abs(u) < 0.9 and abs(v + 0.25 + 0.45 * math.sin(math.pi * abs(u) / 0.9)) < 0.1
    wave = any(abs(v - yy - 0.12 * math.sin(u * 5)) < 0.08 for yy in (0.45, 0.75)) and abs(u) < 1.0
    return 1.0 if wing or wave else 0.0


def check_sheet(size=28):
    """The check box in four frames: normal, pushed, hover, disabled."""
    rows = []
    for kind in range(4):
        for y in range(size):
            row = []
            for x in range(size):
                d = rounded_box(x, y, size, size, 5)
                if d > 0.5:
                    row.append((0, 0, 0, 0))
                    continue
                rim = -d < 2
                rimc = (100, 100, 100) if kind == 3 else (255, 222, 150) if kind == 2 else BRASS
                base = (10, 16, 22) if kind == 1 else (20, 30, 40)
                row.append((rimc if rim else base) + (230 * min(1.0, 0.5 - d),))
            rows.append(row)
    return rows


def check_mark(size=28):
    img = canvas(size, size)
    for y in range(size):
        for x in range(size):
            u, v = x / size, y / size
            d1 = abs((v - 0.55) - (u - 0.25)) / 1.41 if 0.22 <= u <= 0.45 else 9
            d2 = abs((v - 0.75) + (u - 0.45) * 1.6) / 1.9 if 0.42 <= u <= 0.8 else 9
            a = smooth(0.09, 0.05, min(d1, d2))
            img[y][x] = AMBER + (255 * a,)
    return img


def slider_track(w, h):
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            d = rounded_box(x, y, w, h, h / 2)
            if d <= 0.5:
                img[y][x] = (mix((60, 50, 40), BRASS, 0.5) if -d < 1.5 else (8, 12, 18)) + (220 * min(1.0, 0.5 - d),)
    return img


def thumb_sheet(w, h):
    rows = []
    for kind in range(4):
        for y in range(h):
            row = []
            for x in range(w):
                d = rounded_box(x, y, w, h, 5)
                if d > 0.5:
                    row.append((0, 0, 0, 0))
                    continue
                c = (110, 110, 110) if kind == 3 else (255, 222, 150) if kind == 2 else BRASS
                c = mix(c, (60, 40, 20), y / h * (0.8 if kind == 1 else 0.5))
                row.append(c + (255 * min(1.0, 0.5 - d),))
            rows.append(row)
    return rows


def highlight_bar(w, h):
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            a = smooth(0, w * 0.12, min(x, w - 1 - x)) * (0.35 + 0.2 * smooth(h, 0, abs(y - h / 2) * 2))
            img[y][x] = TEAL + (255 * a,)
    return img


def lantern(w, h):
    """The logo's lantern: a brass cage with a warm flame and rays. Its glow fades out inside an ellipse
    that touches the picture's sides, so that the picture's edge and corners are fully transparent and
    nothing of its rectangle shows over the menu."""
    img = canvas(w, h)
    cx, cy = w / 2, h * 0.55
    for y in range(h):
        for x in range(w):
            u, v = (x - cx) / (w * 0.22), (y - cy) / (h * 0.3)
            edge = math.hypot((x + 0.5 - cx) / (w / 2), (y + 0.5 - cy) / (cy if y < cy else h - cy))
            glow = math.exp(-math.hypot(u, v) * 1.6) * smooth(1.0, 0.7, edge)
            px = over((0, 0, 0, 0), AMBER, glow * 0.7) if glow * 0.7 >= 0.02 else (0, 0, 0, 0)
            body = abs(u) < 0.75 - 0.15 * v and abs(v) < 0.9
            bars = body and (abs(u) > 0.62 - 0.15 * v or abs(u) < 0.06 or abs(v) > 0.78)
            cap = -1.25 < v < -0.9 and abs(u) < 0.5 + (v + 1.25) * 0.8
            ring = abs(math.hypot(u, v + 1.45) - 0.25) < 0.07
            if bars or cap or ring:
                px = over(px, mix(BRASS, (120, 80, 40), (v + 1) / 2), 1.0)
            flame = math.hypot(u * 2.4, (v - 0.15) * 1.3 + 0.2 * u * u)
            if flame < 0.6 and body:
                px = over(px, mix((255, 250, 220), (255, 150, 60), flame / 0.6), 1.0)
            img[y][x] = px
    return img


def title_plate(w, h):
    """A dark ribbon with brass edges under the game's name."""
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            u = (x - w / 2) / (w / 2)
            bend = h * 0.12 * u * u
            top, bottom = h * 0.12 + bend, h * 0.88 + bend - h * 0.2
            if top <= y <= bottom:
                edge = min(y - top, bottom - y)
                ends = smooth(1.0, 0.86, abs(u))
                c = BRASS if edge < 2 else mix((30, 40, 56), (12, 18, 28), (y - top) / (bottom - top))
                img[y][x] = c + (235 * ends,)
    return img


# --- loading screen ---

def progress_bar(w, h):
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            t = y / (h - 1)
            c = mix((255, 226, 150), (200, 110, 40), t)
            c = mix(c, (255, 250, 230), 0.5 * math.exp(-abs(t - 0.3) * 8))
            img[y][x] = c + (255 * smooth(0, 2.5, min(y, h - 1 - y) + 0.5),)
    return img


def inlay(w, h):
    """The colour inlay: a cold blue wash with a darker rim, faded away while loading."""
    img = canvas(w, h)
    for y in range(h):
        for x in range(w):
            u, v = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
            img[y][x] = (20, 34, 70, 150 + 80 * smooth(0.3, 1.4, math.hypot(u, v)))
    return img


def write_list(path, names):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("".join(name + ".png 4444 8888\n" for name in names))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    game = os.path.join(data, "GameData")
    menu = os.path.join(game, "Images", "Menu")
    pictures = {
        "menu_back": (512, 384, lambda: coast(512, 384, 24, False)),
        "menu_fog": (256, 192, lambda: fog_cover(256, 192)),
        "menu_frame": (48, 48, frame),
        "menu_button": (240, 5 * 44, lambda: button_sheet(240, 44)),
        "dialog_button": (150, 5 * 38, lambda: button_sheet(150, 38)),
        "mode_timed": (180, 5 * 150, lambda: mode_sheet(180, 150, hourglass)),
        "mode_carefree": (180, 5 * 150, lambda: mode_sheet(180, 150, gull)),
        "check_box": (28, 4 * 28, check_sheet),
        "check_mark": (28, 28, check_mark),
        "slider_track": (260, 14, lambda: slider_track(260, 14)),
        "slider_thumb": (20, 4 * 28, lambda: thumb_sheet(20, 28)),
        "list_highlight": (340, 30, lambda: highlight_bar(340, 30)),
        "lantern": (96, 128, lambda: lantern(96, 128)),
    }
    for name, (w, h, make) in pictures.items():
        write_png(os.path.join(menu, name + ".png"), w, h, make())
    write_list(os.path.join(menu, "_images.list"), pictures)

    text_menu = os.path.join(game, "Language", "English", "Images", "Menu")
    write_png(os.path.join(text_menu, "title_plate.png"), 420, 96, title_plate(420, 96))
    write_list(os.path.join(text_menu, "_images.list"), ["title_plate"])

    language = os.path.join(game, "Language", "English")
    for name in ("gui_frame", "gui_cursor"):
        shutil.copyfile(os.path.join(language, "GUI", name + ".png"), os.path.join(language, "Images", name + ".png"))
    # The play cursor of the game panel's script: the magnifying glass tools/make_anims draws.
    shutil.copyfile(os.path.join(game, "Anims", "Images", "lens_cursor.png"),
                    os.path.join(language, "Images", "lens_cursor.png"))
    write_list(os.path.join(language, "Images", "_images.list"), ["gui_frame", "gui_cursor", "lens_cursor"])

    loading = os.path.join(game, "Images", "LoadingScreen")
    write_png(os.path.join(loading, "loading_back.png"), 512, 384, coast(512, 384, 25, True))
    write_png(os.path.join(loading, "progress.png"), 438, 18, progress_bar(438, 18))
    write_png(os.path.join(loading, "progress_track.png"), 454, 34, slider_track(454, 34))
    write_png(os.path.join(loading, "inlay.png"), 64, 48, inlay(64, 48))
    write_list(os.path.join(loading, "_images.list"), ["loading_back", "progress", "progress_track", "inlay"])
    # The language folder's lists of the loading screen and the game panel: nothing language-bound yet.
    write_list(os.path.join(language, "Images", "LoadingScreen", "_images.list"), [])
    write_list(os.path.join(language, "Images", "GamePanel", "_images.list"), [])


if __name__ == "__main__":
    main()
