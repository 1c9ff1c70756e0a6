#!/usr/bin/env python3
"""Writes the demo particle effects: the scripts and list in GameData/Particles/ (the particles: folder)
and their textures with their image list in GameData/Images/Particles/ (the image group the game loads
for particle textures). Standard library only; fixed seeds, so every run writes the same bytes.

    tools/make_particles.py DATA_FOLDER
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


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


def clamp8(v):
    return max(0, min(255, int(round(v))))


def spark(size=32):
    """A white glow with a thin four-pointed cross; alpha carries the shape."""
    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            d = math.hypot(dx, dy)
            glow = max(0.0, 1 - d) ** 2
            cross = max(0.0, 1 - abs(dx) * 12) * max(0.0, 1 - abs(dy)) + max(0.0, 1 - abs(dy) * 12) * max(0.0, 1 - abs(dx))
            a = min(1.0, glow + 0.8 * cross)
            row.append((255, 255, 255, clamp8(255 * a)))
        rows.append(row)
    return rows


def puff(size=64, seed=2026):
    """A soft grey cloud: a disc broken up by smoothed value noise from a fixed seed."""
    rng = random.Random(seed)
    grid = 8
    noise = [[rng.random() for _ in range(grid + 1)] for _ in range(grid + 1)]

    def sample(u, v):
        gx, gy = u * grid, v * grid
        x0, y0 = min(int(gx), grid - 1), min(int(gy), grid - 1)
        fx, fy = gx - x0, gy - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = noise[y0][x0] * (1 - fx) + noise[y0][x0 + 1] * fx
        bottom = noise[y0 + 1][x0] * (1 - fx) + noise[y0 + 1][x0 + 1] * fx
        return top * (1 - fy) + bottom * fy

    c = (size - 1) / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot((x - c) / c, (y - c) / c)
            n = sample(x / (size - 1), y / (size - 1))
            a = max(0.0, 1 - d) * (0.55 + 0.45 * n)
            shade = 200 + 55 * n
            row.append((clamp8(shade), clamp8(shade), clamp8(shade), clamp8(255 * min(1.0, a * 1.6))))
        rows.append(row)
    return rows


def star(size=32):
    """A white five-pointed star with a soft edge."""
    c = (size - 1) / 2
    outer, inner = c * 0.95, c * 0.4
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        t = -math.pi / 2 + i * math.pi / 5
        points.append((c + r * math.cos(t), c + r * math.sin(t)))

    def inside(px, py):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            # 4 × 4 samples per pixel for the edge.
            cover = sum(inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4) for sx in range(4) for sy in range(4)) / 16
            row.append((255, 255, 255, clamp8(255 * cover)))
        rows.append(row)
    return rows


SCRIPTS = {
    # Glitter around a point: additive, spinning, randomly mirrored.
    "sparkles": """max_particles 120
fps 30
emitter_type 0
emitter_life -1 -1
emitter_size 0 24
emit_per_sec 30 40
blend_mode 1
spread 0 6.2831855
particle_life 0.6 1.2
velocity 5 20
spin 2 5 0.5
size_min 4 4
size_mid 14 14
size_max 2 2
size_var 0.3
color FFFFFFC0 E0FFE080 00FFC040 0.2 0.3
texture spark
rand_flip 1
""",
    # Smoke rising from a short line, drifting with the wind and growing.
    "smoke": """max_particles 60
fps 30
emitter_type 2
emitter_life -1 -1
emitter_size 10 10
emit_per_sec 8 12
blend_mode 0
spread 4.3 5.1
particle_life 3 4
velocity 15 30
wind 2 6
gravity -6 -2
spin 0.2 0.6 0.5
size_min 16 16
size_mid 48 48
size_max 80 80
size_var 0.25
color 60A0A0A0 40808080 00606060 0.1 0.2
texture puff
""",
    # A burst of falling stars every two seconds.
    "burst": """max_particles 200
fps 30
emitter_life 0 0
emitter_rtime 2 2
emit_per_sec 60 60
blend_mode 1
particle_life 0.8 1.4
velocity 60 140
gravity 80 120
radial_acc -20 -10
spin 3 6 0.5
size_min 12 12
size_mid 10 10
size_max 4 4
color FFFFE080 FFFF8040 00FF2010 0.3 0
texture star
killoffscr 1
""",
    # Stars rising and twinkling about a point: the menu's and the game's magic effect.
    "MagicStars": """max_particles 150
fps 30
emitter_type 0
emitter_life -1 -1
emitter_size 0 30
emit_per_sec 25 35
blend_mode 1
spread 0 6.2831855
particle_life 0.8 1.6
velocity 10 30
gravity -30 -10
spin 1 3 0.5
size_min 6 6
size_mid 16 16
size_max 4 4
size_var 0.3
color FFFFF0A0 C0FFD060 00FF9030 0.2 0.4
texture star
""",
}

# The menu's hover sparkle: the menu sizes the rectangle to the button under the mouse.
SCRIPTS["Menu_hover_option"] = """max_particles 80
fps 30
emitter_type 1
emitter_life -1 -1
emitter_size 120 22
emit_per_sec 40 50
blend_mode 1
spread 0 6.2831855
particle_life 0.5 0.9
velocity 4 14
gravity -14 -6
spin 1 3 0.5
size_min 3 3
size_mid 10 10
size_max 2 2
size_var 0.3
color FFFFE0A0 C0FFC070 00FF9040 0.2 0.3
texture spark
"""

# The game panel's effects: a marked task line, a hint spent, a symbol lit, symbols flying to the hints
# counter and the hint they bring.
def burst_script(count, life, speed, size, color, texture="spark", emitter_life="0.3 0.3"):
    return f"""max_particles {count}
fps 30
emitter_type 0
emitter_life {emitter_life}
emitter_size 0 0
emit_per_sec {count * 3} {count * 4}
blend_mode 1
spread 0 6.2831855
particle_life {life}
velocity {speed}
gravity 0 0
spin 1 3 0.5
size_min {size}
size_mid {size}
size_max 2 2
size_var 0.3
color {color}
texture {texture}
"""


SCRIPTS["Show_task_1"] = burst_script(40, "0.6 1.2", "20 60", "8 8", "FFFFF0A0 C0FFD060 00FF9030 0.2 0.4", "star")
SCRIPTS["Lose_hint"] = burst_script(30, "0.4 0.8", "30 80", "6 6", "FFFFB060 C0FF7030 00C03010 0.2 0.4")
SCRIPTS["ZEMP_show_symbol"] = burst_script(30, "0.5 1.0", "20 50", "8 8", "FFFFFFC0 C0FFE080 00FFC040 0.2 0.4", "star")
SCRIPTS["ZEMP_fly_symbol"] = burst_script(40, "0.3 0.6", "4 12", "10 10", "FFFFF0C0 C0FFD080 00FFB040 0.2 0.4",
                                          emitter_life="-1 -1")
SCRIPTS["ZEMP_add_hint"] = burst_script(50, "0.6 1.2", "30 90", "10 10", "FFFFFFE0 C0FFE090 00FFC050 0.2 0.4", "star")
# A right flower put into the bouquet.
SCRIPTS["Flower_right_put_1"] = burst_script(30, "0.5 1.0", "20 60", "8 8", "FFFFE0F0 C0FFB0D0 00FF80B0 0.2 0.4", "star")

# The finale's fireworks about the middle of the screen.
SCRIPTS["Inv_complete_1"] = burst_script(120, "1.0 2.0", "60 160", "10 10", "FFFFF0B0 C0FFD060 00FF9030 0.2 0.5", "star",
                                         emitter_life="-1 -1")
SCRIPTS["Inv_complete_2"] = burst_script(80, "1.5 2.5", "20 70", "14 14", "FFC0E0FF 90A0C0FF 004060FF 0.2 0.5",
                                         emitter_life="-1 -1")

TEXTURES = {"spark": (32, spark), "puff": (64, puff), "star": (32, star)}


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    scripts = os.path.join(data, "GameData", "Particles")
    images = os.path.join(data, "GameData", "Images", "Particles")
    os.makedirs(scripts, exist_ok=True)
    os.makedirs(images, exist_ok=True)
    for name, text in SCRIPTS.items():
        with open(os.path.join(scripts, name + ".psys"), "w", newline="\n") as f:
            f.write(text)
    with open(os.path.join(scripts, "_particles.list"), "w", newline="\n") as f:
        f.write("".join(name + "\n" for name in SCRIPTS))
    for name, (size, make) in TEXTURES.items():
        write_png(os.path.join(images, name + ".png"), size, size, make(size))
    with open(os.path.join(images, "_images.list"), "w", newline="\n") as f:
        f.write("".join(name + ".png 4444 8888\n" for name in TEXTURES))


if __name__ == "__main__":
    main()
