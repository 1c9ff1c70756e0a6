#!/usr/bin/env python3
"""Writes the first demo room, the keeper's study, with its scene objects:

- GameData/_Locations/Rooms/KeeperStudy/: the pictures and their image list, the lamp's frame sheet and
  animations.ini, the pendulum's advanced animation, the embers' particle system, the dust as an
  automatic particle, and the view from the window as a short video (the demo lighthouse clip, with its
  seek index);
  items.ini with the study's hidden objects;
- GameData/Language/English/_Locations/Rooms/KeeperStudy/: layouts.list, objects.ini and room.txt;
- GameData/_Investigations/Lighthouse/KeeperStudy/items_ext.ini: the study's things in the Lighthouse
  investigation (a door, a close-up entrance, a chest holding a key, a drawer the key opens, holding a
  letter).

The room is wider than the play area, which shows its middle 845 pixels (x 90 to 934): everything a player
has to click lies inside that band, and clear of the message box at the bottom of the screen (room x 211 to
821 from y 648, tools/make_game_scripts.py).

Standard library only; fixed seeds, so every run writes the same bytes. Run after make_video (tools/make-data
does).

    tools/make_keeper_study.py DATA_FOLDER
"""
import math
import os
import random
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_particles import clamp8, write_png  # noqa: E402

ROOM = "_Locations/Rooms/KeeperStudy/"


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def picture(width, height, color):
    """Rows of color(x, y) -> (r, g, b, a)."""
    return [[color(x, y) for x in range(width)] for y in range(height)]


# The door to the gallery, drawn into the wall; the click area @Door of layouts.list covers it.
DOOR = (110, 200, 120, 320)


def study(rng):
    """Panelled wall with a door over a plank floor, lit from the left."""
    noise = [rng.randint(-6, 6) for _ in range(1024)]
    dx, dy, dw, dh = DOOR

    def color(x, y):
        light = 1.0 - 0.35 * x / 1023
        if dx <= x < dx + dw and dy <= y < dy + dh:
            frame = x < dx + 8 or x >= dx + dw - 8 or y < dy + 8
            knob = math.hypot(x - (dx + dw - 24), y - (dy + dh * 0.55)) < 6
            r, g, b = (70, 44, 26) if frame else (200, 170, 70) if knob else (112, 72, 40)
        elif y < 520:
            panel = 12 if (x // 128) % 2 == 0 else 0
            edge = 18 if y % 130 < 3 else 0
            r, g, b = 92 + panel - edge, 70 + panel - edge, 52 + panel // 2 - edge
        else:
            plank = noise[(y - 520) // 24 * 7 % 1024]
            seam = 20 if (y - 520) % 24 < 2 else 0
            r, g, b = 120 + plank - seam, 84 + plank - seam, 50 - seam
        return (clamp8(r * light), clamp8(g * light), clamp8(b * light), 255)

    return picture(1024, 768, color)


def desk():
    def color(x, y):
        if y < 14:
            return (128, 84, 48, 255)
        if 40 <= x < 260 and 30 <= y < 100:
            return (96, 60, 34, 255) if (x - 40) % 110 > 3 else (60, 38, 20, 255)
        return (110, 70, 40, 255)

    return picture(300, 120, color)


# The time the clock stopped at, a quarter past three, and the time it shows once the keeper has wound it
# and set it going again, ten past ten in the morning.
STOPPED_AT = (3, 15)
RUNNING_AT = (10, 10)


def clock_hands(time, minute_hand, hour_hand):
    """The hands showing time (hours, minutes): (angle clockwise from twelve in radians, length, width) of
    the minute hand, then of the hour hand; each hand is given as (length, width)."""
    hours, minutes = time
    return ((math.radians(minutes * 6), *minute_hand), (math.radians(hours % 12 * 30 + minutes * 0.5), *hour_hand))


def on_hand(dx, dy, hands):
    """Whether the point (dx, dy) from the dial's middle lies on one of the hands (a short tail behind the
    middle included)."""
    for angle, length, width in hands:
        ux, uy = math.sin(angle), -math.cos(angle)
        along = dx * ux + dy * uy
        if -1 <= along <= length and abs(dx * uy - dy * ux) <= width / 2:
            return True
    return False


# The study's clock: its dial's middle and radius in the picture, and the hands' length and width.
CLOCK_DIAL = (32, 30, 24)
CLOCK_HANDS = ((19, 2.5), (11, 4.5))


def clock_dial(x, y, time):
    """The colour of the study clock's dial at (x, y) with the hands at time; None outside the dial."""
    cx, cy, r = CLOCK_DIAL
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    d = math.hypot(dx, dy)
    if d >= r + 4:
        return None
    if d >= r:
        return (150, 110, 40, 255)
    if on_hand(dx, dy, clock_hands(time, *CLOCK_HANDS)):
        return (30, 30, 30, 255)
    a = math.atan2(dx, -dy) * 6 / math.pi  # clockwise from twelve, in hours
    if d > r - 4 and abs(a - round(a)) * d < 0.6:
        return (110, 90, 70, 255)  # the hour marks
    return (236, 228, 200, 255)


def clock():
    """The standing clock stopped: its dial at a quarter past three over the case, whose pendulum hangs
    still (pendulum_still); wound, the dial of clock_running and the swinging pendulum cover them."""
    def color(x, y):
        dial = clock_dial(x, y, STOPPED_AT)
        if dial:
            return dial
        if 8 <= x < 56 and y >= 56:
            return (84, 52, 30, 255)
        return (0, 0, 0, 0)

    return picture(64, 96, color)


def clock_running():
    """The study clock's dial once it runs again, drawn over the stopped one (the clock's own size)."""
    def color(x, y):
        return clock_dial(x, y, RUNNING_AT) or (0, 0, 0, 0)

    return picture(64, 60, color)


def book(width, height):
    def color(x, y):
        if y < 2 or y >= height - 2:
            return (230, 220, 190, 255)
        return (120, 24, 28, 255) if x > 3 else (80, 14, 18, 255)

    return picture(width, height, color)


def note():
    def color(x, y):
        shade = 6 if (y // 16) % 2 else 0
        return (240 - shade, 232 - shade, 204 - shade, 255 if 2 <= x < 198 and 2 <= y < 98 else 120)

    return picture(200, 100, color)


def coin():
    def color(x, y):
        d = math.hypot(x - 11.5, y - 11.5)
        if d < 10:
            return (228, 184, 60, 255) if d < 8 else (170, 128, 30, 255)
        return (0, 0, 0, 0)

    return picture(24, 24, color)


def quill():
    """A white feather lying on its side, its dark shaft along the middle."""
    def color(x, y):
        if abs(y - 7) <= 1 and 2 <= x < 54:
            return (60, 50, 40, 255)
        vane = 6 * math.sin(math.pi * (x - 10) / 44) if 10 <= x < 54 else 0
        if abs(y - 7) <= vane:
            return (236, 236, 228, 255) if (x + y) % 5 else (200, 200, 196, 255)
        return (0, 0, 0, 0)

    return picture(56, 15, color)


def spectacles():
    """Two round lenses in a wire frame, joined by a bridge."""
    def color(x, y):
        for cx in (11, 39):
            d = math.hypot(x - cx, y - 10)
            if 7 <= d < 10:
                return (70, 60, 50, 255)
            if d < 7:
                return (200, 220, 230, 150)
        if 20 <= x < 30 and 7 <= y < 11:
            return (70, 60, 50, 255)
        return (0, 0, 0, 0)

    return picture(50, 20, color)


def pipe():
    """A tobacco pipe: a straight stem on the left, the bowl on the right."""
    def color(x, y):
        if 2 <= x < 32 and 14 <= y < 19:
            return (40, 30, 24, 255) if x < 10 else (120, 70, 36, 255)
        if 30 <= x < 46 and 2 <= y < 24 and (x - 38) ** 2 / 64 + (y - 13) ** 2 / 121 < 1:
            return (60, 40, 30, 255) if y < 5 else (136, 80, 40, 255)
        return (0, 0, 0, 0)

    return picture(48, 26, color)


def key():
    """A brass key lying flat: bow on the left, bit on the right."""
    def color(x, y):
        if math.hypot(x - 8, y - 8) < 7 and math.hypot(x - 8, y - 8) > 3:
            return (196, 156, 64, 255)
        if 14 <= x < 44 and 6 <= y < 10 or 36 <= x < 44 and 10 <= y < 15 and x % 4 < 3:
            return (196, 156, 64, 255)
        return (0, 0, 0, 0)

    return picture(44, 16, color)


def drawer():
    def color(x, y):
        if x < 3 or y < 3 or x >= 117 or y >= 37:
            return (70, 44, 24, 255)
        return (104, 66, 38, 255) if (x + y // 3) % 17 else (94, 60, 34, 255)

    return picture(120, 40, color)


def handle():
    def color(x, y):
        return (210, 170, 70, 255) if 1 <= y < 7 else (150, 112, 40, 255)

    return picture(24, 8, color)


def chest(rng):
    grain = [rng.randint(-8, 8) for _ in range(90)]

    def color(x, y):
        if y < 30:
            lid = 24 if y < 3 else 0
            return (clamp8(116 + grain[y] + lid), clamp8(74 + grain[y]), 40, 255)
        if x < 6 or x >= 134 or 58 <= y < 64:
            return (60, 60, 66, 255)
        return (clamp8(100 + grain[y]), clamp8(64 + grain[y]), 34, 255)

    return picture(140, 90, color)


def letter():
    def color(x, y):
        if x + y < 28 and y < 17:
            return (216, 208, 180, 255)
        return (236, 230, 206, 255) if 1 <= x < 49 and 1 <= y < 33 else (150, 140, 110, 255)

    return picture(50, 34, color)


def lamp_sheet():
    """Four frames of 48 x 64: a brass lamp whose flame flickers."""
    heights = [18, 22, 16, 20]

    def color(x, y):
        frame, fx = divmod(x, 48)
        if 40 <= y < 64 and 10 <= fx < 38:
            return (176, 136, 60, 255)
        flame = heights[frame]
        top = 40 - flame
        if top <= y < 40:
            w = 8 * math.sin(math.pi * (y - top) / flame)
            if abs(fx - 24) <= w:
                t = (y - top) / flame
                return (255, clamp8(200 + 50 * (1 - t)), clamp8(80 * (1 - t)), 230)
        return (0, 0, 0, 0)

    return picture(48 * 4, 64, color)


PENDULUM_SWING = [-8, -4, 0, 4, 8]


def pendulum_frame(fx, y, offset):
    """The pendulum's colour at (fx, y) of a 24 x 48 frame, its bob offset pixels aside."""
    cx = 12 + offset * y / 48
    if y < 38 and abs(fx - cx) < 1.2:
        return (200, 170, 80, 255)
    if math.hypot(fx - (12 + offset), y - 41) < 6:
        return (220, 180, 70, 255)
    return (0, 0, 0, 0)


def pendulum():
    """Five frames of 24 x 48 side by side: the bob swinging."""
    def color(x, y):
        frame, fx = divmod(x, 24)
        return pendulum_frame(fx, y, PENDULUM_SWING[frame])

    return picture(24 * len(PENDULUM_SWING), 48, color)


def pendulum_still():
    """The pendulum hanging still while the clock stands: the middle frame on its own."""
    return picture(24, 48, lambda x, y: pendulum_frame(x, y, 0))


# Hidden objects of the study. Found, each but the logbook (a quest item of the Lighthouse) is won, and the
# study's events score it (make_events.py).
STUDY_ITEMS = ("; Hidden objects of the keeper's study; found, one is won and the investigation's events score it.\n"
               "[Book]\nObject = Book\nHighlightOnMouseHover = 1\n\n"
               "; One item per coin, both in the group Coin: the task asks for both.\n"
               "[Coin]\nObject = Coin_a, Coin_b\nDiffLevel = 2\nFlash = Smooth\nIsWinItem = InInventory\n\n"
               "[Quill]\nObject = Quill\nDiffLevel = 1\nIsWinItem = InInventory\n\n"
               "[Spectacles]\nObject = Spectacles\nDiffLevel = 2\nIsWinItem = InInventory\n\n"
               "[Pipe]\nObject = Pipe\nDiffLevel = 1\nIsWinItem = InInventory\n")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    rng = random.Random(20261214)
    room = os.path.join(data, "GameData", ROOM)
    texts = os.path.join(data, "GameData", "Language", "English", ROOM)
    images = os.path.join(room, "Images")
    os.makedirs(images, exist_ok=True)
    pictures = [("study", study(rng)), ("Desk", desk()), ("Clock", clock()), ("Book", book(60, 20)),
                ("Book_icon", book(40, 40)), ("Note", note()), ("lamp_sheet", lamp_sheet()),
                ("pendulum", pendulum()), ("PendulumStill", pendulum_still()),
                ("ClockRunning", clock_running()), ("Coin_a", coin()), ("Coin_b", coin()), ("key", key()),
                ("Drawer", drawer()), ("Handle", handle()), ("Chest", chest(rng)), ("Letter", letter()),
                ("Quill", quill()), ("Spectacles", spectacles()), ("Pipe", pipe())]
    from make_demo_rooms import BONUS_OBJECTS, bonus_items, bonus_piece  # the room list imports this module
    pieces = BONUS_OBJECTS["KeeperStudy"][1]
    pictures += [(name, bonus_piece(name)) for name, _, _ in pieces]
    for name, rows in pictures:
        write_png(os.path.join(images, name + ".png"), len(rows[0]), len(rows), rows)
    # The background without alpha, every other picture with it.
    write_text(os.path.join(images, "_images.list"),
               "".join(name + (".png 0565 0888\n" if i == 0 else ".png 4444 8888\n")
                       for i, (name, _) in enumerate(pictures)))
    write_text(os.path.join(room, "animations.ini"),
               "[Lamp]\nTextureName = lamp_sheet\nRectFirstSprite = 0 0 48 64\nFramesCount = 4\nAnimSpeed = 0.12\n")
    write_text(os.path.join(room, "AdvAnims", "_animations.list"), "Pendulum\n")
    write_text(os.path.join(room, "AdvAnims", "Pendulum.ini"),
               "; The clock's pendulum swings to and fro for ever, shown once the clock runs again.\n"
               "[_General_]\nWidth = 24\nHeight = 48\n"
               "NLoops = 0\nAutoStart = 1\n\n[_Play_]\nSwing = (Fps=6)(NLoops=0)(PingPong=1)\n\n"
               "[Swing]\nTexture = pendulum\nAutoFrames = 5\n")
    write_text(os.path.join(room, "Particles", "_particles.list"), "Embers\n")
    write_text(os.path.join(room, "Particles", "Embers.psys"),
               "max_particles 60\nfps 30\nemitter_type 0\nemitter_life -1 -1\nemitter_size 0 20\n"
               "emit_per_sec 10 14\nblend_mode 1\nspread -1.9 -1.2\nparticle_life 1 2\nvelocity 10 30\n"
               "gravity -10 -5\nsize_min 4 4\nsize_mid 6 6\nsize_max 2 2\n"
               "color FFFFC060 C0FF8020 00FF4000 0.2 0.5\ntexture spark\n")
    write_text(os.path.join(room, "Particles", "AutoObjects", "_auto_particles.list"), "Dust, 620, 300\n")
    write_text(os.path.join(room, "Particles", "AutoObjects", "Dust.psys"),
               "max_particles 40\nfps 30\nemitter_type 0\nemitter_life -1 -1\nemitter_size 0 120\n"
               "emit_per_sec 4 6\nblend_mode 0\nspread 0 6.2831855\nparticle_life 3 5\nvelocity 2 6\n"
               "size_min 3 3\nsize_mid 5 5\nsize_max 3 3\ncolor 00FFF0D0 60FFF0D0 00FFF0D0 0.3 0.7\n"
               "texture puff\n")
    os.makedirs(os.path.join(room, "Video"), exist_ok=True)
    # The window's video and the seek index that make_video built for it (an index fits only its video).
    for ext in (".ogv", ".seek"):
        shutil.copyfile(os.path.join(data, "GameData", "Video", "lighthouse" + ext),
                        os.path.join(room, "Video", "Window" + ext))
    # Drawing order: the letter lies in the drawer, the key in the chest.
    write_text(os.path.join(texts, "layouts.list"),
               "study {X=0, Y=0}\nDesk {X=360, Y=520, Width=300, Height=120}\nDrawer {X=450, Y=560}\n"
               "Handle {X=498, Y=576}\nLetter {X=500, Y=564}\nClock {X=800, Y=150}\nClockRunning {X=800, Y=150}\n"
               "PendulumStill {X=820, Y=210}\nBook {X=420, Y=500}\n"
               "Coin_a {X=150, Y=700}\nCoin_b {X=880, Y=716}\nQuill {X=290, Y=580}\n"
               "Spectacles {X=690, Y=540}\nPipe {X=670, Y=600}\nChest {X=780, Y=548}\nkey {X=828, Y=590}\n"
               "@Door {X=%d, Y=%d, Width=%d, Height=%d}\n" % DOOR +
               "".join(f"{name} {{X={x}, Y={y}}}\n" for name, x, y in pieces))
    write_text(os.path.join(texts, "objects.ini"),
               "; Objects of the keeper's study beside the pictures of layouts.list.\n"
               "[Note]\nClass = text\nPrevObject = Desk\nX = 380\nY = 420\nImage = Note\nStringID = study_note\n"
               "Font = typewriter\nHorzBorders = 10\nVertBorders = 8\nTextColor = 0xFF302010\n\n"
               "[Lamp]\nClass = animation\nX = 600\nY = 456\n\n"
               "; The pendulum swings over the clock's case: clicks go through it to the clock, as through the\n"
               "; still pendulum and the dial of the clock running.\n"
               "[Pendulum]\nClass = adv_animation\nX = 820\nY = 210\nAlphaClick = 255\n\n"
               "[PendulumStill]\nAlphaClick = 255\n\n[ClockRunning]\nAlphaClick = 255\n\n"
               "[Embers]\nClass = particles\nX = 180\nY = 640\nAlphaClick = 255\n\n"
               "[Window]\nClass = video\nX = 560\nY = 60\nZoomX = 0.5\nZoomY = 0.5\n\n"
               "[Book]\nAlphaClick = 128\n\n"
               "; The drawer's handle takes no click of its own: a click on it is one on the drawer.\n"
               "[Handle]\nAlphaClick = 255\n")
    # Hidden objects; the room's other things are the investigation's (items_ext.ini).
    write_text(os.path.join(room, "items.ini"), STUDY_ITEMS)
    write_text(os.path.join(data, "GameData", "_Investigations", "Lighthouse", "KeeperStudy", "items_ext.ini"),
               "; The keeper's study in the Lighthouse investigation.\n"
               "[BACKGROUND]\nObject = study\n\n"
               "; The keeper's logbook: found, it goes into the inspector's inventory.\n"
               "[Book]\nIsQuestItem = Inventory\n\n"
               "[Note]\nObject = Note\n\n"
               "; Takes the object key, hidden in the chest; a click takes it onto the cursor.\n"
               "[Key]\nIsQuestItem = Cursor\nVisible = 0\n\n"
               "; Opening the chest shows the key.\n"
               "[Chest]\nClass = Container\nObject = Chest\nContainerShow = Key\nHighlightOnMouseHover = 1\n\n"
               "; The drawer unlocks once the key is applied, and opening shows the letter inside; its handle\n"
               "; goes with it.\n"
               "[Drawer]\nClass = Container\nObject = Drawer\nUsedItem = Key\nIsWinItem = Unlocked\n"
               "AutoActivateOnUnlock = 1\nContainerShow = Letter\n\n"
               "[#S_Drawer]\nObject = Handle\n\n"
               "[Letter]\nObject = Letter\nVisible = 0\nIsQuestItem = Inventory\n\n"
               "[Door]\nClass = Door\nObject = Door\nUseRoom = Gallery\n\n"
               "; The clock's close-up; only the keeper knows how to open it.\n"
               "[Clock]\nClass = ZoomRoom\nObject = Clock\nUseRoom = ClockCloseUp\n\n"
               "; The clock stands until the keeper has put back what came loose behind its dial: then the\n"
               "; investigation's events show its dial running and its pendulum swinging.\n"
               "[ClockRunning]\nObject = ClockRunning\nVisible = 0\n\n"
               "[PendulumStill]\nObject = PendulumStill\n\n"
               "[Pendulum]\nObject = Pendulum\nVisible = 0\n" + bonus_items(pieces))
    # The note, then the texts of the study's scripted events (make_events.py).
    write_text(os.path.join(texts, "room.txt"),
               "study_note \"Find the keeper's logbook.\"\n"
               "study_enter \"The keeper kept his study tidy. Something here is out of place.\"\n"
               "study_searched \"Everything on the study's list is found. The door leads to the gallery.\"\n"
               "study_searched_last \"Everything on the study's list is found, and the gallery is searched too.\"\n"
               "keeper_clock_about \"The clock has been wound every night for forty years.\"\n")


if __name__ == "__main__":
    main()
