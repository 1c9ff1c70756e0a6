#!/usr/bin/env python3
"""Writes the Harbour's darkroom, the photo cropping room (class PhotoCropping):

- GameData/_Locations/Puzzles/Darkroom/: room.ini, the harbour print on the darkroom wall with its
  lighthouse, two boats and a gull, the work area over the print, the icon frame "ICON_RAMKA", the
  voice lines, and under GameData/Language/English/_Locations/Puzzles/Darkroom/ its layouts.list and
  room.txt (the check lines and the task entries);
- GameData/_Investigations/Harbour/Darkroom/: room_ext.ini (the viewfinder, three photo tasks using
  all four conditions, MinSuccessPhotoForWin 3, LoseLessSuccessPhoto 1), the inspector's task entries
  and _events.ini (a message for each of HUMAN_COMPLETED and HUMAN_LOSE; the Harbour's own events
  react to PUZZLE_WIN).

The viewfinder is 240 x 180, the framing panel's "PhotoArea" the same size (make_game_scripts.py), so
a shot fills the panel at zoom 1. Standard library only; fixed seeds, so every run writes the same
bytes. make_photo_rooms.py's main calls write_darkroom; make_resources.py calls write_frame_picture.

    tools/make_darkroom.py DATA_FOLDER
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cake_flowers import CLEAR, Scene, write_puzzle  # noqa: E402
from make_events import PUZZLE_POINTS  # noqa: E402
from make_keeper_study import picture, write_text  # noqa: E402
from make_particles import write_png  # noqa: E402

NAME = "Darkroom"
# The print on the wall, and the shooting area over it; the row of icons below it stays above the message
# box at the foot of the screen (y from 648), so the prints show while the inspector speaks of them, and
# at the left, leaving room for the tips' balloons between it and the Solve button.
PRINT = (200, 80, 700, 460)
ICONS = (100, 556)
HORIZON = 330


def wall():
    """The darkroom under its red safelight, the harbour print pinned on the wall."""
    px, py, pw, ph = PRINT

    def color(x, y):
        if px - 8 <= x < px + pw + 8 and py - 8 <= y < py + ph + 8:
            if not (px <= x < px + pw and py <= y < py + ph):
                return (235, 230, 215, 255)  # the print's white border
            if y < HORIZON:
                k = (y - py) / (HORIZON - py)
                return (int(120 + 60 * k), int(150 + 50 * k), int(200 + 30 * k), 255)
            k = (y - HORIZON) / (py + ph - HORIZON)
            return (int(40 + 20 * k), int(90 + 30 * k), int(140 - 30 * k), 255)
        glow = max(0.0, 1.0 - ((x - 512) ** 2 + (y - 40) ** 2) / 400000.0)
        return (int(60 + 90 * glow), int(18 + 10 * glow), int(20 + 10 * glow), 255)
    return lambda: picture(1024, 768, color)


def lighthouse(w, h):
    def color(x, y):
        taper = abs(x + 0.5 - w / 2) <= w / 2 * (0.6 + 0.4 * y / h)
        if y < 18:
            return (250, 220, 110, 255) if abs(x + 0.5 - w / 2) <= w * 0.3 else CLEAR
        if not taper:
            return CLEAR
        return (200, 40, 40, 255) if (y // 22) % 2 else (245, 245, 240, 255)
    return lambda: picture(w, h, color)


def boat(w, h, hull):
    def color(x, y):
        if y < h * 0.45:
            mast = abs(x - w * 0.5) < 2
            sail = x > w * 0.5 and (x - w * 0.5) < (h * 0.45 - y) * 1.2
            return (250, 250, 245, 255) if sail else (90, 70, 50, 255) if mast else CLEAR
        inset = (y - h * 0.45) * 0.6
        return hull + (255,) if inset <= x < w - inset else CLEAR
    return lambda: picture(w, h, color)


def gull(w, h):
    def color(x, y):
        u, v = (x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5
        body = (u / 0.22) ** 2 + (v / 0.18) ** 2 <= 1
        wing = abs(v + 0.25 - abs(u) * 0.9) < 0.09 and abs(u) < 0.5
        return (250, 250, 250, 255) if body or wing else CLEAR
    return lambda: picture(w, h, color)


def icon_frame(w, h):
    """The icon row's frame: a white mount with a hollow middle where the photo goes."""
    def color(x, y):
        inside = 6 <= x < w - 6 and 6 <= y < h - 6
        return (40, 30, 30, 200) if inside else (235, 230, 215, 255)
    return lambda: picture(w, h, color)


TASKS = (
    "[PhotoCropping]\nPhotosList = Lighthouse, Boats, Gull\nWorkArea = WORK_AREA\n"
    "MinSuccessPhotoForWin = 3\nLoseLessSuccessPhoto = 1\n\n"
    "; The lighthouse, whole and in the middle.\n"
    "[Lighthouse]\nTaskID = SHOT_LIGHTHOUSE\nSceneItems = LIGHTHOUSE\nSoundLine = voice_lighthouse\n"
    "[Lighthouse_Check_1]\nCondition = Presence\nItems = LIGHTHOUSE\nIsRequired = 1\nTextId = check_lighthouse_in\n"
    "[Lighthouse_Check_2]\nCondition = Centered\nItems = LIGHTHOUSE\nIsRequired = 1\nCenteringAberration = 70\n"
    "TextId = check_lighthouse_middle\n\n"
    "; Both boats, without the lighthouse.\n"
    "[Boats]\nTaskID = SHOT_BOATS\nSceneItems = BOAT_1, BOAT_2\n"
    "[Boats_Check_1]\nCondition = Presence\nItems = BOAT_1, BOAT_2\nIsRequired = 1\nTextId = check_boats_in\n"
    "[Boats_Check_2]\nCondition = Exclude\nItems = LIGHTHOUSE\nIsRequired = 1\nTextId = check_no_lighthouse\n\n"
    "; The gull, close up.\n"
    "[Gull]\nTaskID = SHOT_GULL\nSceneItems = GULL\nSoundLine = voice_gull_1, voice_gull_2\n"
    "[Gull_Check_1]\nCondition = Presence\nItems = GULL\nIsRequired = 1\nTextId = check_gull_in\n"
    "[Gull_Check_2]\nCondition = CloseUp\nItems = GULL\nIsRequired = 1\nMinAreaOccupied = 30\n"
    "TextId = check_gull_close\n"
)

TEXTS = (
    "; Texts of the darkroom.\n"
    "darkroom_task \"Print three photos for the file.\"\n"
    "SHOT_LIGHTHOUSE \"The lighthouse\"\n"
    "SHOT_BOATS \"The two boats\"\n"
    "SHOT_GULL \"The gull, close up\"\n"
    "check_lighthouse_in \"The whole lighthouse\"\n"
    "check_lighthouse_middle \"In the middle\"\n"
    "check_boats_in \"Both boats\"\n"
    "check_no_lighthouse \"No lighthouse\"\n"
    "check_gull_in \"The whole gull\"\n"
    "check_gull_close \"Close enough\"\n"
    "darkroom_well_done \"All three prints came out sharp. The file is complete.\"\n"
    "darkroom_poor \"Not every print came out. The file will have to do with the ones that did.\"\n"
)

EVENTS = (
    "; The darkroom's markers: a word from the inspector on how the prints came out. Every print passed\n"
    "; (HUMAN_COMPLETED) or some did (HUMAN_LOSE); with none passed, nothing is said.\n\n"
    "[ShowMessage]\nEventName = PrintsGood\nPersonage = Inspector\nTextId = darkroom_well_done\n"
    f"VisibilityItems = Darkroom:HUMAN_COMPLETED\nAddScore = {PUZZLE_POINTS}\n\n"
    "[ShowMessage]\nEventName = PrintsPoor\nPersonage = Inspector\nTextId = darkroom_poor\n"
    f"VisibilityItems = Darkroom:HUMAN_LOSE\nAddScore = {PUZZLE_POINTS // 2}\n"
)


def darkroom_room():
    scene = Scene()
    add = scene.add
    add("darkroom", 0, 0, wall())
    px, py, pw, ph = PRINT
    add("WORK_AREA", px, py, lambda: picture(pw, ph, lambda x, y: CLEAR))
    add("LIGHTHOUSE", 300, 180, lighthouse(50, 150))
    add("BOAT_1", 520, 420, boat(90, 44, (150, 60, 40)))
    add("BOAT_2", 640, 430, boat(90, 44, (40, 70, 120)))
    add("GULL", 740, 150, gull(80, 48))
    add("ICON_RAMKA", *ICONS, icon_frame(110, 84))
    room_ini = "[Room]\nClass = PhotoCropping\nRoomSize = 1024 768\nSoundOnEntry = darkroom_door\n"
    ext = ("; The Harbour's darkroom: three prints of the harbour, framed through the viewfinder.\n"
           "[Room]\nMusic = shore\n\n"
           "[Photographing]\nViewFinderImage = photo_frame\nViewFinderRect = 0 0 240 180\nPhotoRamkaAlpha = 0.5\n"
           "MaxFocusingAngle = 0\n\n" + TASKS)
    sounds = [("darkroom_door", (330, 440), 300), ("voice_lighthouse", (392, 494, 587), 1400),
              ("voice_gull_1", (988, 1175), 600), ("voice_gull_2", (880, 1047), 700)]
    return scene.pics, scene.layout, "; Everything of the darkroom is a picture of the room.\n", room_ini, ext, sounds


def write_frame_picture(images):
    """The viewfinder's frame "photo_frame" in the common images folder: corner brackets on a thin rim
    around a clear 240 x 180 window (drawn black over the scene); gives its line of the common image
    list (tools/make_resources.py lists it)."""
    w, h = 260, 200

    def color(x, y):
        rim = x < 10 or y < 10 or x >= w - 10 or y >= h - 10
        corner = (x < 40 or x >= w - 40) and (y < 40 or y >= h - 40)
        edge = x < 2 or y < 2 or x >= w - 2 or y >= h - 2
        return (255, 255, 255, 255) if rim and (corner or edge) else CLEAR
    write_png(os.path.join(images, "photo_frame.png"), w, h, picture(w, h, color))
    return ["photo_frame.png 4444 8888"]


def write_darkroom(data):
    """The darkroom's files in the data folder."""
    write_puzzle(data, NAME, darkroom_room(), random.Random(20261236))
    game = os.path.join(data, "GameData")
    write_text(os.path.join(game, "Language", "English", "_Locations", "Puzzles", NAME, "room.txt"), TEXTS)
    harbour = os.path.join(game, "_Investigations", "Harbour", NAME)
    write_text(os.path.join(harbour, "Inspector.ai"),
               "; The prints to make, listed one by one as the darkroom asks for them.\n"
               "[ROOM]\nRoomTask = darkroom_task\nMustPickItems = *SHOT_LIGHTHOUSE, *SHOT_BOATS, *SHOT_GULL\n")
    write_text(os.path.join(harbour, "_events.ini"), EVENTS)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    write_darkroom(sys.argv[1])


if __name__ == "__main__":
    main()
