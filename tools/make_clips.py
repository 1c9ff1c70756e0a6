#!/usr/bin/env python3
"""Writes the demo's cut-scene clip and the files around it:

- GameData/Clips/lantern.clip: the lantern being lit, 1024 x 768: two templates ("slow" fades an object
  in and out over six seconds, "caption" sets the captions' font and layout); time lines 0 and 1 hold the
  sea and the lantern (images), time line 3 a dark veil (an empty rectangle) and the waves (a sound), time
  line 15 the captions (texts), drawn over the blinds;
- GameData/Clips/Images/_images.list and Sounds/_sounds.list with their pictures and sound;
- GameData/Language/English/Clips/: the localised title picture and voice (their own lists) and the
  captions' texts Clips.txt;
- GameData/Clips/key_frames.ini: the clip's key frames, the second one switching the music to the
  clip's own track "lantern" (make_sounds).

The title picture is written in the demo's menu font, so tools/make_fonts runs first (tools/make-data
does). Standard library only; fixed seeds, so every run writes the same bytes.

    tools/make_clips.py DATA_FOLDER
"""
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_scripts import write_text  # noqa: E402
from make_game_scripts import read_font, write_centred  # noqa: E402
from make_particles import write_png  # noqa: E402

CLIP = """\
; The lantern being lit: the sea and the lantern under the blinds, the captions over them.
[_General_]
Width = 1024
Height = 768

[Template:slow]
LifeTime = 6
StartFadeTime = 1
EndFadeTime = 1

[Template:caption]
Font = Typewriter
FontSize = 1.5
TextColor = FFF0E6C8
Color = 0
HAlign = center
VAlign = center
WordWrap = 1
Width = 824
Height = 80
StartPos = 100 600
LifeTime = 4
StartFadeTime = 0.5
EndFadeTime = 0.5

[Image:slow]
Image = sea
Width = 1024
Height = 768
StartZoom = 1 1
EndZoom = 1.1 1.1
ZoomCentering = 1
LifeTime = 14

[Image:slow]
TimeLineNum = 1
Image = lantern
StartPos = 480 300
EndPos = 480 280
Color = FFFFFFFF

[Empty:slow]
TimeLineNum = 3
Color = 80000010
Width = 1024
Height = 768
BlendMode = 0

[Sound]
TimeLineNum = 3
Sound = waves
SoundLoop = 1
SoundVolume = 0.8
StartSoundFade = 1
EndSoundFade = 2
LifeTime = 8

[Image:slow]
TimeLineNum = 15
Image = title
StartPos = 312 120
LifeTime = 3

[Text:caption]
TimeLineNum = 15
MidInterval = 0.5
TextID = lantern_caption_1

[Text:caption]
TimeLineNum = 15
MidInterval = 0.5
TextID = lantern_caption_2

[Sound]
TimeLineNum = 16
MidInterval = 4
Sound = voice
"""

TEXTS = """\
; Captions of the demo's clips.
lantern_caption_1 "Every night the keeper climbed the stairs."
lantern_caption_2 "And every night the lantern answered the sea."
"""

KEY_FRAMES = """\
; Key frames of the clips: seconds, optionally with the music that starts there.
[KeyFrames]
lantern.clip = 3, 6(lantern) 10
"""


def sea(width, height):
    rows = []
    for y in range(height):
        t = y / (height - 1)
        sky = (int(20 + 40 * t), int(30 + 60 * t), int(70 + 80 * t), 255)
        water = (int(10 + 20 * t), int(40 + 30 * t), int(80 + 40 * t), 255)
        row = []
        for x in range(width):
            if y < height * 0.55:
                row.append(sky)
            else:
                wave_line = (math.sin(x * 0.2 + y * 0.5) + 1) * 6
                r, g, b, a = water
                row.append((r, min(255, g + int(wave_line)), min(255, b + int(wave_line)), a))
        rows.append(row)
    return rows


def glow(width, height):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            d = math.hypot((x - width / 2) / (width / 2), (y - height / 2) / (height / 2))
            a = max(0.0, 1.0 - d)
            row.append((255, 220, 120, int(255 * a)))
        rows.append(row)
    return rows


# The title written on the clip's banner (a localised picture).
TITLE = "The Keeper's Lantern"
BANNER_FILL = (40, 30, 20, 200)


def banner(width, height, fonts):
    """A dark banner between two gold edges with the clip's title across its middle, in the menu font."""
    rows = []
    for y in range(height):
        edge = y < 4 or y >= height - 4
        rows.append([(200, 170, 90, 255) if edge else BANNER_FILL for _ in range(width)])
    return write_centred(rows, TITLE, read_font(fonts, "menu"), BANNER_FILL, (240, 230, 200))


def write_wav(path, seconds, sample, rate=22050):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for i in range(int(seconds * rate)):
        frames += struct.pack("<h", max(-32767, min(32767, int(sample(i / rate) * 32767))))
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(bytes(frames))


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    clips = os.path.join(data, "GameData", "Clips")
    local = os.path.join(data, "GameData", "Language", "English", "Clips")
    write_text(os.path.join(clips, "lantern.clip"), CLIP)
    write_text(os.path.join(clips, "key_frames.ini"), KEY_FRAMES)
    write_text(os.path.join(local, "Clips.txt"), TEXTS)

    for folder in (os.path.join(clips, "Images"), os.path.join(local, "Images")):
        os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(clips, "Images", "sea.png"), 256, 192, sea(256, 192))
    write_png(os.path.join(clips, "Images", "lantern.png"), 64, 96, glow(64, 96))
    write_text(os.path.join(clips, "Images", "_images.list"), "sea.png 0565 8888\nlantern.png 4444 8888\n")
    fonts = os.path.join(local, "..", "Fonts")
    write_png(os.path.join(local, "Images", "title.png"), 400, 60, banner(400, 60, fonts))
    write_text(os.path.join(local, "Images", "_images.list"), "title.png 4444 8888\n")

    noise = random.Random(35)
    write_wav(os.path.join(clips, "Sounds", "waves.wav"), 2.0,
              lambda t: 0.25 * (noise.random() * 2 - 1) * (0.6 + 0.4 * math.sin(t * math.pi)))
    write_text(os.path.join(clips, "Sounds", "_sounds.list"), "waves.wav {Volume=1}\n")
    write_wav(os.path.join(local, "Sounds", "voice.wav"), 1.0,
              lambda t: 0.3 * math.sin(2 * math.pi * 220 * t) * math.sin(math.pi * t))
    write_text(os.path.join(local, "Sounds", "_sounds.list"), "voice.wav {Volume=1}\n")


if __name__ == "__main__":
    main()
