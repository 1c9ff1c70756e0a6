#!/usr/bin/env python3
"""Writes the demo's credits beside the other generators' output:

- GameData/Language/English/credits.ini: the credits script (every [Main] command and every trajectory
  class appears in it);
- GameData/Language/English/Text/Credits.txt: its texts;
- GameData/Anims/Paths/credits_drift.path: the path of the drifting stars;
- GameData/Images/credits_shadow.png: the dark band drawn over the main menu under the credits, one
  pixel high (the game stretches it to the screen's height); tools/make_resources.py lists it.

Standard library only; every run writes the same bytes. Run after make_resources.py (tools/make-data
does).

    tools/make_credits.py DATA_FOLDER
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_particles import clamp8, write_png  # noqa: E402

SCREEN_W = 1024

TEXTS = [
    ("credits_title", "Quenmoor: The Lantern Case"),
    ("credits_team", "The Quenmoor demo team"),
    ("credits_made_head", "Made by"),
    ("credits_story_head", "Story, rooms and puzzles"),
    ("credits_art_head", "Pictures, sounds and music"),
    ("credits_art", "made by the demo's own generators"),
    ("credits_fonts_head", "Fonts"),
    ("credits_fonts", "DejaVu Sans and DejaVu Sans Mono"),
    ("credits_tools_head", "Engine and tools"),
    ("credits_tools", "written for this demo with free software"),
    ("credits_thanks", "Thank you for playing!"),
    ("credits_end_1", "Quenmoor"),
    ("credits_end_2", "The Lantern Case"),
    ("credits_end_3", "a demo game"),
    ("credits_end_4", "by the Quenmoor demo team"),
]

# Read as an ini file: sections in order, every [Main] line in order.
SCRIPT = """\
; The credits: read by the game when the main menu's Credits button is pressed and after the last case.
[Loc]
File = language:Text/Credits.txt

[Fonts]
title = fonts:menu.ini
body = fonts:typewriter.ini

[Variables]
TEAM = credits_team

; The opening title, in the middle of the screen.
[Trajectory]
Class = Position
Name = centre
Position = 512 384
FadeUpTime = 0.8
PeriodShow = 2.5
FadeDnTime = 0.8
PeriodAfterDn = 0.3

; The names scroll up and fade near the screen's edges; the next block follows 1.4 block heights behind.
[Trajectory]
Class = GhostCurve
Name = rise
Vector = 512 830 512 -130
Speed = 60
Interval = 1.4

; Stars drifting across the screen while the names scroll.
[Trajectory]
Class = Curve
Name = drift
Curve = gamedata:Anims/Paths/credits_drift.path
Speed = 45
Interval = 400
IntervalAsPix = 1

[Trajectory]
Class = RandomPosition
Name = scatter
Rect = 120 120 904 648
FadeUpTime = 0.6
PeriodShow = 2
FadeDnTime = 0.6
PeriodAfterDn = 0.2

; The closing lines appear one after another.
[Trajectory]
Class = CascadePosition
Name = cascade
Position = 512 360
ItemsCount = 4
Pause = 0.6
FadeUpTime = 0.5
PeriodShow = 2.5
FadeDnTime = 0.6
PeriodAfterDn = 0.4

[Style]
Name = heading
Font = title
FontSize = 1
Color = FFF0D890

[Style]
Name = line
Font = body
FontSize = 1
Color = FFFFFFFF

[Main]
; The title between two stars, a faint copy of it 2 pixels under it as a soft shadow that stays put.
Trajectory = centre
BlockHor = 1
Interval = 16
IntervalAsPix = 1
Image = star
Style = heading
FT_DX = 0
FT_DY = 2
FT_SpeedHor = 0
FT_SpeedVert = 0
FT_Alpha = 0.35
FloatText = credits_title
Image = star
BlockEnd = 1

Trajectory = rise
rise.Speed = 70
IntervalAsPix = 0
Interval = 1.3
Label = scroll
BlockVert = 1
Style = heading
Text = credits_made_head
Style = line
Text = TEAM
BlockVert = 1
Style = heading
Text = credits_story_head
Style = line
Text = TEAM
BlockVert = 1
Style = heading
Text = credits_art_head
Style = line
Text = credits_art
BlockVert = 1
Style = heading
Text = credits_fonts_head
Style = line
Text = credits_fonts
BlockVert = 1
Style = heading
Text = credits_tools_head
Style = line
Text = credits_tools
BlockEnd = 1

; Starts with the first names (the label); the thanks follow once the stars have risen 400 pixels.
StartFromLabel = scroll
Trajectory = drift
BlendMode = 1
AlignV = Bottom
Color = C0FFFFFF
Angle = 0.3
ImageSize = 0.75 0.75
BlockHor = 1
Image = star
Image = star
Image = star
BlockEnd = 1

; The thanks at a place of their own, fading in and out alone: fully gone before the closing lines come.
Trajectory = scatter
BlendMode = 0
AlignV = Centre
AlignH = Centre
Interval = 1
Color = FFFFFFFF
Angle = 0
ImageSize = 1 1
Style = heading
Text = credits_thanks

; The closing lines follow the thanks; the eye joins them 1.8 s after they start.
Trajectory = cascade
Interval = 1.5
BlockVert = 1
Style = heading
Text = credits_end_1
Text = credits_end_2
Style = line
Text = credits_end_3
Text = credits_end_4
BlockEnd = 1

Trajectory = centre
centre.Position = 512 560
centre.PeriodShow = 2.6
StartTime = 1.8
ImageGroup = GamePanel
Image = eye
"""


def write_text(path, text, bom=False):
    with open(path, "w", newline="\n", encoding="utf-8") as f:
        f.write(("\ufeff" if bom else "") + text)


def write_path(path, points, curve_type=0):
    """A path file: one point block of anchors (header words 2, structure size 8, point bytes)."""
    block = struct.pack("<iii", 2, 8, 16 * len(points))
    block += struct.pack("<iB3x", curve_type, 0)
    for x, y in points:
        block += struct.pack("<ffiB3x", x, y, 0, 0)
    with open(path, "wb") as f:
        f.write(block)


def shadow_band(width):
    """Black, most opaque in the middle where the credits run, lighter towards the sides."""
    row = []
    for x in range(width):
        u = (x - (width - 1) / 2) / ((width - 1) / 2)
        row.append((0, 0, 0, clamp8(200 - 90 * u * u)))
    return [row]


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    game = os.path.join(data, "GameData")
    english = os.path.join(game, "Language", "English")

    write_text(os.path.join(english, "credits.ini"), SCRIPT)
    write_text(os.path.join(english, "Text", "Credits.txt"),
               "; Texts of the credits (credits.ini).\n" + "".join('%s "%s"\n' % kv for kv in TEXTS), bom=True)

    paths = os.path.join(game, "Anims", "Paths")
    os.makedirs(paths, exist_ok=True)
    # From below the left edge up across the screen, swaying, out past the right edge.
    points = []
    for i in range(7):
        t = i / 6
        points.append((round(-90 + 1210 * t, 1), round(720 - 620 * t + 50 * math.sin(math.pi * 2 * t), 1)))
    write_path(os.path.join(paths, "credits_drift.path"), points)

    write_png(os.path.join(game, "Images", "credits_shadow.png"), SCREEN_W, 1, shadow_band(SCREEN_W))


if __name__ == "__main__":
    main()
