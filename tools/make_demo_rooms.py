#!/usr/bin/env python3
"""Writes the rooms of the demo investigation, the Lighthouse, around the keeper's study:

- the study's room.ini, entry sound and item texts (its pictures and items are make_keeper_study.py's);
- GameData/_Locations/Rooms/Gallery/: the gallery behind the study's door, with a door back;
- GameData/_Locations/CloseUps/ClockCloseUp/: the close-up of the study's clock;
- GameData/_Locations/InvDockets/EvidenceBox/: the evidence box, holding the letter once it is found;
  each with room.ini, pictures and their image list, a sound list, and under
  GameData/Language/English/_Locations/ its layouts.list, room.txt and items.txt;
- GameData/_Investigations/Lighthouse/: _investigation.ini, _rooms.list, and per room room_ext.ini,
  items_ext.ini and the personages' scripts (Inspector.ai, Keeper.ai), plus the investigation's own;
- GameData/Language/English/_Investigations/Lighthouse/investigation.txt: the investigation's texts;
- GameData/Language/English/Text/Main.txt: the texts of no group, among them the questions and
  warnings of play.

Standard library only; fixed seeds, so every run writes the same bytes. Run after make_keeper_study.py
(tools/make-data does).

    tools/make_demo_rooms.py DATA_FOLDER
"""
import math
import os
import random
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_keeper_study import RUNNING_AT, STOPPED_AT, clock_hands, on_hand, picture, write_text  # noqa: E402
from make_particles import clamp8, write_png  # noqa: E402

INVESTIGATION = "_Investigations/Lighthouse/"
PERSONAGES = ("Inspector", "Keeper")


def tone(path, freqs, ms, rng):
    """A short mono chord with a soft attack and a falling tail."""
    rate = 22050
    n = rate * ms // 1000
    frames = bytearray()
    for i in range(n):
        t = i / rate
        env = min(1.0, i / (rate * 0.01)) * (1 - i / n) ** 2
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        v = 0.4 * env * (v + 0.02 * (rng.random() - 0.5))
        frames += struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---- Pictures ----

# The doorway back to the study, drawn into the gallery's wall; the click area @ToStudy covers it.
DOORWAY = (110, 140, 120, 400)


def gallery_wall(rng):
    """A long hall: green wall with a doorway and a dado rail over a chequered floor."""
    noise = [rng.randint(-5, 5) for _ in range(512)]
    dx, dy, dw, dh = DOORWAY

    def color(x, y):
        n = noise[(x * 7 + y * 13) % 512]
        if dx <= x < dx + dw and dy <= y < dy + dh:
            if x < dx + 10 or x >= dx + dw - 10 or y < dy + 10:
                return (clamp8(150 + n), clamp8(140 + n), clamp8(110 + n), 255)
            return (clamp8(40 + n), clamp8(30 + n), clamp8(24 + n), 255)
        if y < 540:
            rail = 30 if 500 <= y < 512 else 0
            return (clamp8(60 + n + rail), clamp8(92 + n + rail), clamp8(70 + n + rail // 2), 255)
        light = (x // 64 + (y - 540) // 38) % 2
        v = 170 if light else 96
        return (clamp8(v + n), clamp8(v - 10 + n), clamp8(v - 30 + n), 255)

    return picture(1024, 768, color)


# The painted tower's clock: its middle and radius. It shows a quarter past three, as the story says: the
# minute hand on the three, the hour hand a little past it.
PAINTED_CLOCK = (80, 84, 13)
PAINTED_HANDS = clock_hands(STOPPED_AT, (11, 1.3), (7, 1.8))


def painted_clock(x, y):
    """The colour of the painted clock at (x, y), None outside its face."""
    cx, cy, r = PAINTED_CLOCK
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    d = math.hypot(dx, dy)
    if d > r:
        return None
    if d > r - 2:
        return (40, 30, 20, 255)
    if on_hand(dx, dy, PAINTED_HANDS):
        return (20, 20, 30, 255)
    for k in range(12):  # the hour marks
        ux, uy = math.sin(k * math.pi / 6), -math.cos(k * math.pi / 6)
        if d > r - 4.5 and abs(dx * uy - dy * ux) < 0.8 and dx * ux + dy * uy > 0:
            return (60, 50, 40, 255)
    return (250, 246, 226, 255)


def portrait():
    """A gilt frame around a dark sea with a white tower, its clock at a quarter past three."""
    def color(x, y):
        if x < 12 or y < 12 or x >= 148 or y >= 188:
            return (200, 160, 60, 255) if (x + y) % 9 else (160, 120, 40, 255)
        face = painted_clock(x, y)
        if face:
            return face
        half = 12 + (y - 60) * 5 // 90  # the tower widens towards its foot
        if 48 <= y < 60 and 70 <= x < 90:
            return (250, 220, 110, 255)  # the lamp room
        if 80 - half <= x < 80 + half and 60 <= y < 150:
            return (236, 236, 228, 255) if (y // 12) % 2 else (190, 40, 40, 255)
        if y >= 150:
            return (30, 50, clamp8(90 + (x % 12) * 3), 255)
        return (40, 50, 80, 255)

    return picture(160, 200, color)


def vase():
    def color(x, y):
        half = 10 + 10 * math.sin(math.pi * y / 70) if y > 10 else 6
        if abs(x - 20) <= half:
            return (40, 90, 170, 255) if (y // 8) % 3 else (230, 230, 240, 255)
        return (0, 0, 0, 0)

    return picture(40, 70, color)


def candle():
    def color(x, y):
        if y < 12 and math.hypot(x - 10, y - 7) < 5:
            return (255, 210, 80, 230)
        if 6 <= x < 14 and 12 <= y < 46:
            return (240, 234, 210, 255)
        if y >= 46 and 2 <= x < 18:
            return (150, 110, 40, 255)
        return (0, 0, 0, 0)

    return picture(20, 50, color)


def spyglass():
    """A brass spyglass lying flat, drawn out in three sections."""
    def color(x, y):
        half = 3 if x < 20 else 5 if x < 40 else 7
        if abs(y - 7) <= half and 2 <= x < 60:
            edge = x in (20, 21, 40, 41)
            return (120, 90, 30, 255) if edge else (200, 160, 60, 255)
        return (0, 0, 0, 0)

    return picture(62, 15, color)


def anchor():
    """A small iron anchor: ring, shank, stock and two curved arms."""
    def color(x, y):
        ring = 3 <= math.hypot(x - 16, y - 6) < 6
        shank = 14 <= x < 18 and 10 <= y < 36
        stock = 8 <= x < 24 and 12 <= y < 15
        d = math.hypot(x - 16, y - 24)
        arms = 10 <= d < 14 and y >= 24
        if ring or shank or stock or arms:
            return (70, 74, 84, 255)
        return (0, 0, 0, 0)

    return picture(32, 40, color)


# The clock's face seen close: the dial's middle and radius in the close-up, and the hands' length and
# width. The hands are pictures of their own over the face: stopped at a quarter past three, and running
# once every part is back behind the dial.
CLOSE_UP_DIAL = (300, 225, 190)
CLOSE_UP_HANDS = ((135, 8), (90, 10))
HANDS_BOX = (150, 75, 300, 300)  # where the pictures of the hands lie: the dial's middle, 150 around


def clock_face():
    """The clock's face seen close: a cream dial with its hour marks, without its hands."""
    cx, cy, r = CLOSE_UP_DIAL

    def color(x, y):
        d = math.hypot(x - cx, y - cy)
        if d < r:
            a = math.atan2(y - cy, x - cx)
            if d > 160 and abs((a * 6 / math.pi) - round(a * 6 / math.pi)) < 0.04:
                return (30, 30, 30, 255)
            return (236, 228, 200, 255)
        if d < r + 20:
            return (150, 110, 40, 255)
        return (84, 52, 30, 255)

    return picture(600, 450, color)


def clock_hands_picture(time):
    """The close-up's hands at time (hours, minutes), on a transparent square over the dial's middle."""
    cx, cy, _ = CLOSE_UP_DIAL
    bx, by, bw, bh = HANDS_BOX
    hands = clock_hands(time, *CLOSE_UP_HANDS)

    def color(x, y):
        dx, dy = bx + x + 0.5 - cx, by + y + 0.5 - cy
        if math.hypot(dx, dy) < 9:
            return (30, 30, 30, 255)  # the hub the hands turn on
        return (30, 30, 30, 255) if on_hand(dx, dy, hands) else (0, 0, 0, 0)

    return picture(bw, bh, color)


def gear():
    """A toothed wheel round a darker hub: solid to its middle, so a click there takes it."""
    def color(x, y):
        d = math.hypot(x - 15.5, y - 15.5)
        a = math.atan2(y - 15.5, x - 15.5)
        rim = 12 + 3 * (math.cos(8 * a) > 0)
        if d <= 4:
            return (120, 120, 132, 255)
        if d < rim:
            return (180, 180, 190, 255)
        return (0, 0, 0, 0)

    return picture(32, 32, color)


def spring():
    """A coiled steel spring standing upright."""
    def color(x, y):
        if 3 <= y < 37 and abs(x - 10 - 6 * math.sin(y * 0.8)) < 2.5:
            return (170, 176, 190, 255)
        if 8 <= x < 13 and 3 <= y < 37:
            return (120, 126, 140, 255)
        return (0, 0, 0, 0)

    return picture(20, 40, color)


def screw():
    """A brass screw: a slotted head over a threaded shank."""
    def color(x, y):
        if y < 8 and 1 <= x < 15:
            return (90, 70, 20, 255) if 7 <= x < 9 else (210, 170, 60, 255)
        if 8 <= y < 30 and 4 <= x < 12:
            return (180, 140, 50, 255) if y % 4 else (130, 100, 30, 255)
        return (0, 0, 0, 0)

    return picture(16, 30, color)


def evidence_box():
    """The inside of a wooden box lined with felt, seen from above."""
    def color(x, y):
        if x < 24 or y < 24 or x >= 776 or y >= 476:
            return (110, 70, 40, 255) if (x * 3 + y) % 23 else (90, 56, 30, 255)
        return (60, 20, 28, 255) if (x // 4 + y // 4) % 2 else (66, 24, 32, 255)

    return picture(800, 500, color)


def letter():
    def color(x, y):
        if x + y < 56 and y < 34:
            return (216, 208, 180, 255)
        return (236, 230, 206, 255) if 2 <= x < 98 and 2 <= y < 66 else (150, 140, 110, 255)

    return picture(100, 68, color)


# ---- Rooms ----

# Rooms wider than the play area show only their middle 845 pixels (x 90 to 934 of a 1024-wide room);
# everything a player has to click lies inside that band, and clear of the message box at the bottom of the
# screen (room x 211 to 821 from y 648, tools/make_game_scripts.py). Task lines of the game panel name their items:
# a single item by its name, a group of items by the group's name, "_" and the number left to find.
ROOMS = {
    # name: (folder kind, class, size, pictures, layouts, items.ini, sound, room texts, item texts)
    "Gallery": ("Rooms/", "RoomBase", (1024, 768),
                [("gallery", gallery_wall), ("Portrait", portrait), ("Vase", vase), ("Candle", candle),
                 ("Spyglass", spyglass), ("Anchor", anchor)],
                "gallery {X=0, Y=0}\nPortrait {X=430, Y=160}\nVase {X=300, Y=570}\nCandle {X=820, Y=470}\n"
                "Spyglass {X=620, Y=612}\nAnchor {X=480, Y=600}\n"
                "@ToStudy {X=%d, Y=%d, Width=%d, Height=%d}\n" % DOORWAY,
                "; Hidden objects of the gallery; the two on the shelf change places at every reset. Found, one\n"
                "; is won and the investigation's events score it.\n"
                "[Vase]\nObject = Vase\nDiffLevel = 1\nGroup = Shelf\nIsWinItem = InInventory\n\n"
                "[Candle]\nObject = Candle\nDiffLevel = 1\nGroup = Shelf\nIsWinItem = InInventory\n\n"
                "[Spyglass]\nObject = Spyglass\nDiffLevel = 2\nIsWinItem = InInventory\n\n"
                "[Anchor]\nObject = Anchor\nDiffLevel = 1\nIsWinItem = InInventory\n",
                ("gallery_steps", (196, 247), 260),
                "gallery_task \"Look around the gallery.\"\n"
                "gallery_searched \"In the painting the clock shows a quarter past three, like the clock in the "
                "keeper's study.\"\n"
                "harbour_search \"The harbour master left his things about the gallery. Find them.\"\n",
                "portrait_about \"The lighthouse, painted the year it was built. Its clock shows a quarter past "
                "three.\"\n"
                "Portrait \"the painting\"\nVase \"a vase\"\nCandle \"a candle\"\nSpyglass \"a spyglass\"\n"
                "Anchor \"an anchor\"\n"),
    "ClockCloseUp": ("CloseUps/", "RoomBase", (600, 450),
                     [("clock_face", clock_face), ("Hands", lambda: clock_hands_picture(STOPPED_AT)),
                      ("HandsRunning", lambda: clock_hands_picture(RUNNING_AT)), ("Gear", gear), ("Spring", spring),
                      ("Screw", screw)],
                     "clock_face {X=0, Y=0}\nHands {X=%d, Y=%d}\nHandsRunning {X=%d, Y=%d}\n" % (HANDS_BOX[:2] * 2) +
                     "Gear {X=420, Y=300}\nSpring {X=170, Y=290}\nScrew {X=330, Y=330}\n",
                     "; Loose parts behind the clock's face; found, one is won and the investigation's events\n"
                     "; score it.\n"
                     "[Gear]\nObject = Gear\nDiffLevel = 1\nIsWinItem = InInventory\n\n"
                     "[Spring]\nObject = Spring\nDiffLevel = 1\nIsWinItem = InInventory\n\n"
                     "[Screw]\nObject = Screw\nDiffLevel = 2\nIsWinItem = InInventory\n",
                     ("clock_tick", (1760,), 60),
                     "clock_task \"Something is loose behind the dial.\"\n"
                     "clock_mended \"Everything that came loose behind the dial is found.\"\n"
                     "clock_runs \"The clock runs again.\"\n",
                     "Gear \"a gear\"\nSpring \"a spring\"\nScrew \"a screw\"\n"),
    "EvidenceBox": ("InvDockets/", "EvidenceBox", (800, 500),
                    [("box", evidence_box), ("Letter", letter)],
                    "box {X=0, Y=0}\nLetter {X=350, Y=210}\n",
                    "; The box's pieces of evidence are the investigation's (items_ext.ini).\n",
                    ("box_lid", (110, 165), 200),
                    "",
                    "letter_read \"A letter to the keeper, never sent.\"\n"
                    "keeper_letter_read \"'Wind the lamp at a quarter past three.' The clock stopped, and nobody "
                    "wound the lamp.\"\n"),
}

# Settings of a room's pictures beside its layout: the close-up's hands let clicks through to what lies
# under them.
OBJECTS = {
    "ClockCloseUp": "; The hands take no click: a click on them is one on the face or on a part under them.\n"
                    "[Hands]\nAlphaClick = 255\n\n[HandsRunning]\nAlphaClick = 255\n",
}

STUDY_TEXTS = (
    "study_task \"Search the keeper's study.\"\n"
    "chest_opened \"The chest is not locked. A small key lies inside.\"\n"
    "chest_empty \"Nothing else in the chest.\"\n"
    "key_about \"A small brass key.\"\n"
    "key_bad_use \"The key does not fit there.\"\n"
    "drawer_locked \"The drawer is locked.\"\n"
    "drawer_opened \"The drawer slides open. There is a letter inside.\"\n"
    "drawer_letter \"The drawer is open. The letter still lies inside.\"\n"
    "drawer_open \"The drawer is empty now.\"\n"
    "letter_found \"A letter, hidden in the drawer. It goes into the evidence box.\"\n"
    "clock_about \"The clock stopped at a quarter past three. Only the keeper opens it.\"\n"
    "keeper_study_task \"Wind the clock.\"\n"
    "clock_runs \"The clock runs again.\"\n"
    "bonus_piece_later \"A piece of the lighthouse's emblem. Only the keeper can take it, once he is here.\"\n"
    "Book \"the keeper's logbook\"\nKey \"open the drawer\"\nLetter \"what the drawer holds\"\n"
    "Clock \"the clock\"\nCoin_1 \"a coin\"\nCoin_2 \"two coins\"\nQuill \"a quill\"\n"
    "Spectacles \"spectacles\"\nPipe \"a pipe\"\n"
)

# ---- Texts ----

# The texts of no group: loaded at start-up, shown everywhere.
MAIN_TEXTS = (
    "\ufeff; Texts of the demo game shown everywhere.\n"
    "app_name \"Quenmoor: The Lantern Case\"\n"
    "video_keeper_line \"The keeper left the lamp burning.\"\n"
    "; The level caption of the game panel and the loading screen: prologue, or investigation N.\n"
    "prologue \"Prologue\"\n"
    "investigation \"Investigation\"\n"
    "; Questions and warnings of an investigation's play.\n"
    "solve_confirm \"Let the puzzle solve itself? It scores nothing then.\"\n"
    "time_is_over_confirm_quit \"Leave the case now? Its progress will be lost.\"\n"
    "many_clicks_text \"Too many clicks! Look before you click, or the clock pays for it.\"\n"
    "many_clicks_text_careefree \"Too many clicks! Take your time and look closely.\"\n"
    "; The main menu: button captions, their pop-up hints and the welcome line.\n"
    "menu_play \"Play\"\n"
    "menu_options \"Options\"\n"
    "menu_help \"Help\"\n"
    "menu_records \"Best times\"\n"
    "menu_credits \"Credits\"\n"
    "menu_exit \"Exit\"\n"
    "menu_change_profile \"Players\"\n"
    "menu_more_games \"More games\"\n"
    "hint.Play \"Begin a new case, or go on with the one you left.\"\n"
    "hint.Options \"Volumes, the display mode, tips and the game mode.\"\n"
    "hint.Help \"How to search a room, use the clues and read the panel.\"\n"
    "hint.RecordsTable \"The fastest timed games played on this computer.\"\n"
    "hint.Credits \"The people behind the case.\"\n"
    "hint.Exit \"Leave the game. Your progress is kept.\"\n"
    "hint.ChangeProfile \"Choose who is playing, or add a new player.\"\n"
    "hint.MoreGames \"Other games from the same makers.\"\n"
    "hint.Timed \"Race the clock: every case has its time, and the best times are recorded.\"\n"
    "hint.Carefree \"No clock and no penalties: take the coast at your own pace.\"\n"
    "hint.fullscreen \"Play in full screen or in a window (Alt+Enter switches too).\"\n"
    "hint.show_tips \"Short tips the first time something new happens.\"\n"
    "hint.carefree_mode \"No clock and no penalties. Chosen when a game begins.\"\n"
    "hint.new_profile \"Add a player with a game of their own.\"\n"
    "hint.del_profile \"Delete the chosen player and their saved game.\"\n"
    "hint.del_list \"Erase every best time.\"\n"
    "welcome_text \"On the case:\"\n"
    "default_player \"Detective\"\n"
    "; Captions of the dialogs' buttons.\n"
    "caption_ok \"OK\"\n"
    "caption_cancel \"Cancel\"\n"
    "caption_apply \"Apply\"\n"
    "caption_yes \"Yes\"\n"
    "caption_no \"No\"\n"
    "caption_not_now \"Not now\"\n"
    "caption_close \"Close\"\n"
    "caption_next \"Next\"\n"
    "caption_previous \"Back\"\n"
    "caption_new \"New\"\n"
    "caption_delete \"Delete\"\n"
    "caption_erase \"Erase\"\n"
    "; Options.\n"
    "options_title \"Options\"\n"
    "options_sound \"Sound effects\"\n"
    "options_ambient \"Surroundings\"\n"
    "options_music \"Music\"\n"
    "options_fullscreen \"Full screen\"\n"
    "options_tips \"Show tips\"\n"
    "options_carefree \"Carefree mode\"\n"
    "; The new-game question and the main menu's questions.\n"
    "new_game_text \"A new case waits on the coast. How will you play it?\"\n"
    "complite_timed_play_again \"Every case is solved, and against the clock! Play again, this time at your "
    "own pace?\"\n"
    "complite_carefree_play_again \"Every case is solved! Play again, this time against the clock?\"\n"
    "kept_case_mode_text \"Your saved case was kept, but not how you played it. How will you play it now?\"\n"
    "mode_timed \"Timed\"\n"
    "mode_carefree \"Carefree\"\n"
    "exit_game_main_menu \"Leave the coast for now?\"\n"
    "; Help pages.\n"
    "help_title \"How to play\"\n"
    "help_page1 \"Each room hides the things on the list in the panel's notepad. Click one when you see it: "
    "it is struck from the list and scores. Clicking wildly costs time in a timed game, or a hint.\\n\\n"
    "Some things go into the strip at the bottom of the panel: click one there to take it, then click the "
    "place where it is used. Doors and close-ups open with a click; Back leaves a close-up.\"\n"
    "help_page2 \"Stuck? Click Hints and the cursor turns into an eye: click a line of your notepad, and "
    "stars ring that thing in the room. The hint then needs time to recharge.\\n\\n"
    "Four bonus symbols hide in the lighthouse's rooms: a full set gives one more hint.\"\n"
    "help_page3 \"The puzzles (the cake, the flowers, the photos, the banquet) say what to do as they open "
    "and in the notepad. Solve finishes a puzzle for you, but only a puzzle done by hand scores.\\n\\n"
    "Evidence opens the box of what the case has turned up: click a thing there to look at it. Clues opens "
    "the album of the cards you have found. Map shows the places of the case.\\n\\n"
    "Your game is saved when you leave.\"\n"
    "; Players and best times.\n"
    "profiles_title \"Who is playing?\"\n"
    "new_profile_title \"Type your name:\"\n"
    "profile_exist_text \"That name is taken. Choose it in the list, or type another.\"\n"
    "confirm_profile_delete_text \"Delete this player and the saved game?\"\n"
    "records_title \"Best times\"\n"
    "records_empty \"No best time yet.\\n\\nOnly Timed games are recorded: solve every case against the "
    "clock, and your time is written here.\"\n"
    "confirm_delete_list_text \"Erase every best time?\"\n"
)

# What the player is told of a file the game could not read or write (the warning window, over the menu
# or over a case as it begins).
MAIN_TEXTS += (
    "; Files the game could not read or write.\n"
    "notice_no_cases \"There is no case to play: the list of cases is missing. Please reinstall the game.\"\n"
    "notice_save_damaged \"Your saved case could not be read. It was put aside, and Play now begins a new "
    "case.\"\n"
    "notice_save_restart \"Your saved case could not be read, so this case begins again. The old save was "
    "put aside.\"\n"
    "notice_save_damaged_stays \"Your saved case could not be read, nor put aside. Play begins a new case, "
    "and saving it replaces the old save.\"\n"
    "notice_save_restart_stays \"Your saved case could not be read, so this case begins again. The old save "
    "could not be put aside: saving replaces it.\"\n"
    "notice_save_failed \"Your case could not be saved: the game cannot write to its folder. The last save "
    "is kept.\"\n"
    "notice_save_no_space \"Your case could not be saved: there is no space left on the disk. The last save "
    "is kept. Free some space, then choose Save & leave again.\"\n"
    "notice_save_denied \"Your case could not be saved: the game has no permission to write to its folder. "
    "The last save is kept.\"\n"
    "notice_save_failed_unsaved \"Your case could not be saved: the game cannot write to its folder. Nothing "
    "of it is saved yet.\"\n"
    "notice_save_no_space_unsaved \"Your case could not be saved: there is no space left on the disk. Nothing "
    "of it is saved yet. Free some space, then choose Save & leave again.\"\n"
    "notice_save_denied_unsaved \"Your case could not be saved: the game has no permission to write to its "
    "folder. Nothing of it is saved yet.\"\n"
    "notice_profiles_not_saved \"The players' settings could not be saved: the game cannot write to its "
    "folder.\"\n"
    "notice_records_not_saved \"The best times could not be saved: the game cannot write to its folder.\"\n"
    "notice_profiles_damaged \"The list of players could not be read, and was put aside. A player missing "
    "from it types the name again: the saved case is kept.\"\n"
    "notice_profiles_damaged_stays \"The list of players could not be read, nor put aside: saving the players "
    "replaces it. A player missing from it types the name again: the saved case is kept.\"\n"
)

# The game panel, the message box, the pause screen and the in-game menu (tools/make_game_scripts.py).
MAIN_TEXTS += (
    "; The game panel.\n"
    "pause \"Pause\"\n"
    "hint_text \"hint\"\n"
    "hints_text \"hints\"\n"
    "game_score \"Score: %d\"\n"
    "title_inspector \"The Inspector\"\n"
    "title_keeper \"The Keeper\"\n"
    "items_to_find \"Search this room\"\n"
    "clock_pause_mark \"||\"\n"
    "clock_carefree \"Carefree\"\n"
    "panel_menu \"Menu\"\n"
    "panel_help \"Help\"\n"
    "panel_map \"Map\"\n"
    "panel_clues \"Clues\"\n"
    "panel_evidences \"Evidence\"\n"
    "panel_back \"Back\"\n"
    "panel_solve \"Solve\"\n"
    "arrow_left \"<\"\n"
    "arrow_right \">\"\n"
    "close_mark \"x\"\n"
    "pause_screen \"Paused - click the clock to go on\"\n"
    "ingame_menu_title \"Menu\"\n"
    "menu_resume \"Resume\"\n"
    "menu_save_exit \"Save & leave\"\n"
    "confirm_save_exit \"Save the case and go back to the main menu?\"\n"
)

# The simple in-game dialogs' titles and captions (tools/make_game_scripts.py).
MAIN_TEXTS += (
    "; The simple in-game dialogs.\n"
    "caption_continue \"Continue\"\n"
    "caption_begin \"Begin\"\n"
    "choose_mode_text \"How will you play this case?\"\n"
    "time_is_over_text \"Time is up! Try this location again?\"\n"
    "pick_evidence_title \"Evidence found\"\n"
    "inv_card_title \"Investigation card\"\n"
    "organ_instr_title \"The organizer's instructions\"\n"
)

# The dialogue in the room: the listener's mark and the line that says a click goes on.
MAIN_TEXTS += (
    "; The dialogue in the room.\n"
    "dialog_listening \"...\"\n"
    "dialog_click_on \"Click to go on\"\n"
)

# The photo dialogs' titles and captions (tools/make_game_scripts.py).
MAIN_TEXTS += (
    "; The photo dialogs.\n"
    "photo_crop_title \"Frame the print\"\n"
    "photo_check_title \"How did it come out?\"\n"
    "caption_zoom_in \"Zoom in\"\n"
    "caption_zoom_out \"Zoom out\"\n"
    "caption_snap \"Print\"\n"
    "caption_cancel \"Cancel\"\n"
    "caption_skip \"Skip\"\n"
    "caption_try_again \"Try again\"\n"
)

# The tips (GameData/tips.ini, tools/make_resources.py): "tip." + the tip's name.
TIP_TEXTS = {
    "about_zemp": "Four symbols are hidden in this case. Find them all for an extra hint.",
    "first_zemp": "A symbol! Collect all four to earn a hint.",
    "all_zemp": "All four symbols: a new hint is yours.",
    "30_sec_inaction": "Stuck? The hint button lights one of the things you are looking for.",
    "click_disabled_hints": "No hints in a puzzle: use Solve.",
    "hint_targeting": "The eye chooses what to show: click a line of your list. A click anywhere else keeps the hint.",
    "photo_start": "Frame the part of the photo that matters.",
    "photo_crop": "Zoom in or out until the picture is right, then print it.",
    "photo_done": "A good picture: go on.",
    "photo_bad": "Not close enough? Zoom in. Not all in, off the middle or too much in? Move the frame.",
    "cake_tools": "Make the cake look like the small sample: pick a decoration on the tray (and a colour when the "
                  "palette is lit), then click a tier. The spatula takes a decoration off again.",
    "cake_colors": "Choose a colour on the palette, then put the cream on a tier.",
    "cake_spatula": "Pick up the spatula and click a decoration to take it off the cake.",
    "cake_click_icon": "The tools take turns: the tray shows the one in use, and a green mark tells each one done.",
    "flower_start": "Put each flower where it belongs.",
    "solve_btn": "Too hard? The solve button finishes this puzzle for you.",
}
MAIN_TEXTS += "; Tips.\n" + "tip_dont_show \"No more tips\"\n" + "".join(
    f"tip.{name} \"{text}\"\n" for name, text in TIP_TEXTS.items())

# The Lighthouse's own texts, group "Lighthouse": its events and its personages' tasks.
INVESTIGATION_TEXTS = (
    "; Texts of the Lighthouse investigation.\n"
    "lighthouse_welcome \"The lamp went dark last night. Find out why.\"\n"
    "inspector_task \"Find out what happened to the keeper.\"\n"
    "keeper_task \"Find out why the lamp went dark.\"\n"
    "; The keeper's last step, shown in his list once the clock runs again: the item it names.\n"
    "Letter \"Read the letter in the evidence box.\"\n"
)


# Investigation files of each room: room_ext.ini, items_ext.ini (None: left to make_keeper_study.py) and
# the personages' scripts. The inspector searches the study (chest, key, drawer, letter) and the gallery;
# the keeper takes over, opens the clock and reads the letter in the evidence box.
EXT = {
    "KeeperStudy": (
        "; The keeper's study in the Lighthouse investigation.\n[Room]\nMusic = theme\n\n"
        "[Hints]\nOneClickItems = Clock\nExcludeItems = Keeper:Book\n",
        None,
        {"Inspector": "; The inspector's list: the hidden objects, the logbook, the drawer opened with the key from\n"
                      "; the chest, and the letter in the drawer.\n"
                      "[ROOM]\nRoomTask = study_task\nISpyItemsCount = 3\nISpyDiffLevel = 2\n"
                      "MustPickItems = Book, Letter\nMustApplyItems = Key\n\n"
                      "[Book]\nUseTo = Gallery:Portrait\nAddScoreOnPick = 15\n\n"
                      "; Opened once; afterwards a click only comments.\n"
                      "[Chest]\nUseTo = ONESELF\nClickUse = chest_opened\nAbout = chest_empty\n"
                      "ChangeItemInfoAtUse = UseTo:CLS\n\n"
                      "[Key]\nAbout = key_about\nUseTo = KeeperStudy:Drawer\nSuccessApply = drawer_opened\n"
                      "BadUse = key_bad_use\nAddScoreOnApplyItem = 25\nChangeItemInfoAtUse = About:drawer_letter\n\n"
                      "[Drawer]\nAbout = drawer_locked\nBadUse = drawer_locked\n\n"
                      "; A comment, then straight into the evidence box; the drawer is empty from then on.\n"
                      "[Letter]\nClickUse = COMMENT\nAbout = letter_found\nUseTo = NONE\nAddScoreOnPick = 20\n"
                      "ChangeItemInfoAtPick = $Drawer:About:drawer_open\n\n"
                      "[Door]\nUseTo = ONESELF\n\n"
                      "; Not the inspector's to open: a click on it is refused with this remark.\n"
                      "[Clock]\nBadUse = clock_about\n",
         "Keeper": "; The keeper knows his study: he winds the clock, which opens its close-up.\n"
                   "[ROOM]\nRoomTask = keeper_study_task\nMustClickItems = Clock\n\n"
                   "[Door]\nUseTo = ONESELF\n\n"
                   "[Clock]\nUseTo = ONESELF\n"}),
    "Gallery": (
        "; The gallery behind the study's door.\n[Room]\nMusic = shore\nShuffleGroups = Shelf\n\n[Hints]\nHintsForMagicStarsDoors = 0\n",
        "; The gallery in the Lighthouse investigation.\n[BACKGROUND]\nObject = gallery\n\n"
        "[Portrait]\nObject = Portrait\n\n"
        "[ToStudy]\nClass = Door\nObject = ToStudy\nUseRoom = KeeperStudy\n",
        {"Inspector": "[ROOM]\nRoomTask = gallery_task\nISpyItemsCount = 2\nISpyDiffLevel = 1\n"
                      "MustClickItems = Portrait\n\n"
                      "[Portrait]\nAbout = portrait_about\n\n[ToStudy]\nUseTo = ONESELF\n",
         "Keeper": "[ToStudy]\nUseTo = ONESELF\n"}),
    "ClockCloseUp": (
        "; The close-up of the study's clock.\n[Room]\n\n[Hints]\nHintsForQuestItems = 0\n",
        "; The clock's close-up in the Lighthouse investigation: its hands stand at a quarter past three\n"
        "; until every part is back behind the dial, then the investigation's events show them running.\n"
        "[BACKGROUND]\nObject = clock_face\n\n[Hands]\nObject = Hands\n\n"
        "[HandsRunning]\nObject = HandsRunning\nVisible = 0\n",
        {"Keeper": "; The keeper finds what is loose behind the dial.\n"
                   "[ROOM]\nRoomTask = clock_task\nISpyItemsCount = 2\nISpyDiffLevel = 1\n"}),
    "EvidenceBox": (
        "; The evidence box of the Lighthouse investigation.\n[Hints]\nHintsForMagicStarsDoors = 0\n",
        "; The box in the Lighthouse investigation: one item per piece of evidence, hidden until it is\n"
        "; found.\n[BACKGROUND]\nObject = box\n\n[Letter]\nObject = Letter\nVisible = 0\n",
        {"Inspector": "[Letter]\nAbout = letter_read\n",
         "Keeper": "; Reading the letter is the keeper's last step of the case.\n[Letter]\nAbout = keeper_letter_read\n"}),
}


# Bonus objects: a piece of each of the panel's four symbols (LOGO1 to LOGO4), two in the study and two on
# the clock's face. The strip starts afresh whenever the player walks through a door, so the set lies in
# one room and its close-up: the keeper gathers it once he is back in his study. The Lighthouse's item
# files make the pieces quest items that go nowhere (UseTo = NONE): a click takes one and lights its
# symbol. They are not in the rooms' hidden-object files, so no search list names them.
BONUS_OBJECTS = {
    "KeeperStudy": ("Keeper", [("LOGO1_study", 250, 100), ("LOGO2_study", 330, 618)]),
    "ClockCloseUp": ("Keeper", [("LOGO3_clock", 20, 400), ("LOGO4_clock", 560, 16)]),
}


# The colours of the four bonus symbols LOGO1 to LOGO4, lit in the panel and on their pieces in the rooms.
BONUS_HUES = [(200, 80, 60, 255), (70, 150, 200, 255), (90, 180, 90, 255), (210, 180, 60, 255)]


def bonus_symbol(number, size, lit):
    """The bonus symbol LOGO<number>: a disc with a diamond in its middle. Lit (the panel's lit symbol and
    the piece in the room), the disc has the symbol's colour, a cream ring and a cream diamond, so that a
    piece reads apart from the plain gold coins of the rooms; unlit, the disc is dark with the diamond in
    a dim shade of that colour, telling which piece fills it."""
    hue = BONUS_HUES[number - 1]
    cream = (250, 230, 160, 255)
    disc, ring = (hue, cream) if lit else ((60, 52, 44, 255), (120, 100, 80, 255))
    mark = cream if lit else tuple(int(v * 0.6) for v in hue[:3]) + (255,)
    c = (size - 1) / 2.0

    def color(x, y):
        d = math.hypot(x - c, y - c)
        if d > c:
            return (0, 0, 0, 0)
        if d > c - 3:
            return ring
        return mark if abs(x - c) + abs(y - c) < c * 0.5 else disc

    return picture(size, size, color)


def bonus_piece(name):
    """The picture of a bonus piece: its symbol lit, named by the start of the piece's name (LOGO<n>)."""
    return bonus_symbol(int(name[4]), 24, True)


def bonus_items(pieces):
    """The item file's sections of bonus pieces."""
    return "".join(f"\n[{name}]\nObject = {name}\nIsQuestItem = Inventory\n" for name, _, _ in pieces)


def add_bonus_objects():
    for room, (personage, pieces) in BONUS_OBJECTS.items():
        # The study's pictures and layout are tools/make_keeper_study.py's.
        if room in ROOMS:
            kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts = ROOMS[room]
            pictures = pictures + [(name, lambda name=name: bonus_piece(name)) for name, _, _ in pieces]
            layouts += "".join(f"{name} {{X={x}, Y={y}}}\n" for name, x, y in pieces)
            ROOMS[room] = (kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts)
        room_ext, items_ext, scripts = EXT[room]
        if items_ext is not None:
            items_ext += bonus_items(pieces)
        scripts = dict(scripts)
        scripts[personage] = scripts[personage] + "".join(f"\n[{name}]\nUseTo = NONE\n" for name, _, _ in pieces)
        # Any other personage here cannot take a piece; a click on one says who can, and to come back.
        for other in scripts:
            if other != personage:
                scripts[other] = scripts[other] + "".join(f"\n[{name}]\nAbout = bonus_piece_later\n"
                                                          for name, _, _ in pieces)
        EXT[room] = (room_ext, items_ext, scripts)


add_bonus_objects()


# Points for the steps of a case that are neither found objects nor puzzles: the gallery's painting looked
# at (tools/make_events.py scores it), the tide table taken from behind the dial.
STEP_POINTS = 20


# The card of the case: a tide table tucked behind the clock's dial, which the keeper puts into the
# album of cards (tools/make_global_rooms.py holds its thumbnail and big picture).
def chart(width=48, height=36):
    """A tide table: a blue grid with a wave drawn across it."""
    def color(x, y):
        border = max(2, width // 60)
        if x < border or y < border or x >= width - border or y >= height - border:
            return (60, 60, 80, 255)
        wave = height / 2 + height / 4 * math.sin(x / width * 4 * math.pi)
        if abs(y - wave) < max(1.5, height / 60):
            return (30, 60, 160, 255)
        if x % (width // 8) == 0 or y % (height // 6) == 0:
            return (170, 190, 220, 255)
        return (244, 240, 226, 255)

    return picture(width, height, color)


def add_card():
    kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts = ROOMS["ClockCloseUp"]
    pictures = pictures + [("Chart", chart)]
    layouts += "Chart {X=70, Y=60}\n"
    items += "\n[Chart]\nObject = Chart\n"
    item_texts += "chart_found \"A tide table, hidden behind the dial. It goes into the album of cards.\"\n"
    room_texts += ("clock_parts_back \"Every part back in its place: the clock runs again, and the lamp will be "
                   "wound on time. Now the letter in the evidence box.\"\n"
                   "clock_parts_back_read \"Every part back in its place: the clock runs again, and the lamp will be "
                   "wound on time.\"\n")
    ROOMS["ClockCloseUp"] = (kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts)
    room_ext, items_ext, scripts = EXT["ClockCloseUp"]
    items_ext += "\n[Chart]\nIsQuestItem = Inventory\n"
    scripts = dict(scripts)
    scripts["Keeper"] += ("\n[Chart]\nClickUse = INVCARD\nAbout = chart_found\nUseTo = NONE\n"
                          f"AddScoreOnPick = {STEP_POINTS}\n")
    EXT["ClockCloseUp"] = (room_ext, items_ext, scripts)


add_card()


# The gallery's end: its search is done and the place is finished, which leads to the map.
def add_gallery_end_texts():
    kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts = ROOMS["Gallery"]
    room_texts += ("gallery_done \"The gallery is searched.\"\n"
                   "gallery_finished \"Nothing more to find here. The map leads back to the study.\"\n")
    ROOMS["Gallery"] = (kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts)


add_gallery_end_texts()

# The places of the coast's map (tools/make_global_rooms.py) each personage of the Lighthouse may travel
# to: both search the cape, the study and the gallery.
MAP_SCRIPTS = {
    "Inspector": "; The places the inspector may travel to by the map.\n[Study]\nUseTo = ONESELF\n\n"
                 "[Gallery]\nUseTo = ONESELF\n",
    "Keeper": "; The places the keeper may travel to by the map.\n[Study]\nUseTo = ONESELF\n\n"
              "[Gallery]\nUseTo = ONESELF\n",
}

# The phone call that hands the case to the keeper, the talk in the study and the logbook identified
# (tools/make_events.py): "<dialog>_<speaker>_<n>" phrase by phrase, and the identification's text.
INVESTIGATION_TEXTS += (
    "; The call to the keeper, the talk in the study and the logbook.\n"
    "keeper_call_Keeper_1 \"Inspector? The keeper here. I am back at the lighthouse.\"\n"
    "keeper_call_Inspector_2 \"Good. Meet me in your study: I have your logbook.\"\n"
    "keeper_call_Keeper_3 \"On my way.\"\n"
    "study_talk_Inspector_1 \"You are back. Your clock stopped at a quarter past three.\"\n"
    "study_talk_Keeper_2 \"I wind it every night, and the lamp at the same hour. If it stopped, nobody wound "
    "the lamp. I must look behind the dial.\"\n"
    "study_talk_Inspector_3 \"Go ahead: you know the clock. I will wait here.\"\n"
    "book_ident \"My logbook: the last entry is the night the lamp went dark.\"\n"
)


def write_room(game, name, layout, rng):
    kind, cls, size, pictures, layouts, items, sound, room_texts, item_texts = layout
    room = os.path.join(game, "_Locations", kind + name)
    texts = os.path.join(game, "Language", "English", "_Locations", kind + name)
    images = os.path.join(room, "Images")
    os.makedirs(images, exist_ok=True)
    for picture_name, make in pictures:
        rows = make(rng) if make is gallery_wall else make()
        write_png(os.path.join(images, picture_name + ".png"), len(rows[0]), len(rows), rows)
    first = pictures[0][0]
    write_text(os.path.join(images, "_images.list"),
               "".join(p + ".png " + ("0565 0888" if p == first else "4444 8888") + "\n" for p, _ in pictures))
    sound_name, freqs, ms = sound
    tone(os.path.join(room, "Sounds", sound_name + ".wav"), freqs, ms, rng)
    write_text(os.path.join(room, "Sounds", "_sounds.list"), sound_name + ".wav {Volume=0.8}\n")
    write_text(os.path.join(room, "room.ini"),
               "[Room]\nClass = %s\nRoomSize = %d %d\nSoundOnEntry = %s\n" % (cls, size[0], size[1], sound_name))
    write_text(os.path.join(room, "items.ini"), items)
    write_text(os.path.join(texts, "layouts.list"), layouts)
    if room_texts:
        write_text(os.path.join(texts, "room.txt"), room_texts)
    if item_texts:
        write_text(os.path.join(texts, "items.txt"), item_texts)
    if name in OBJECTS:
        write_text(os.path.join(texts, "objects.ini"), OBJECTS[name])


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    game = os.path.join(data, "GameData")
    rng = random.Random(20261215)

    # The study: its settings, entry sound and the texts its personages' scripts name.
    study = os.path.join(game, "_Locations", "Rooms", "KeeperStudy")
    tone(os.path.join(study, "Sounds", "study_door.wav"), (147, 220), 300, rng)
    write_text(os.path.join(study, "Sounds", "_sounds.list"), "study_door.wav {Volume=0.8}\n")
    write_text(os.path.join(study, "room.ini"),
               "[Room]\nClass = RoomBase\nRoomSize = 0 0\nSoundOnEntry = study_door\nSoundOnBack = study_door\n")
    write_text(os.path.join(game, "Language", "English", "_Locations", "Rooms", "KeeperStudy", "items.txt"),
               STUDY_TEXTS)

    for name in sorted(ROOMS):
        write_room(game, name, ROOMS[name], rng)

    investigation = os.path.join(game, INVESTIGATION)
    write_text(os.path.join(investigation, "_investigation.ini"),
               "; The Lighthouse: the inspector searches the keeper's study and the gallery, then the keeper\n"
               "; takes over: he opens the clock and reads the letter found in the study.\n"
               "[Main]\nStartRoom = KeeperStudy\nMusic = theme\nInvDocketsRoom = EvidenceBox\n\n"
               "[Personages]\nPersonagesList = Inspector, Keeper\nStartPersonages = Inspector\n")
    write_text(os.path.join(investigation, "_rooms.list"), "KeeperStudy\nGallery\nClockCloseUp\nEvidenceBox\n")
    for room, (room_ext, items_ext, scripts) in EXT.items():
        folder = os.path.join(investigation, room)
        write_text(os.path.join(folder, "room_ext.ini"), room_ext)
        if items_ext is not None:
            write_text(os.path.join(folder, "items_ext.ini"), items_ext)
        for personage in PERSONAGES:
            script = os.path.join(folder, personage + ".ai")
            if personage in scripts:
                write_text(script, scripts[personage])
            elif os.path.exists(script):
                os.remove(script)  # a script an older version wrote would still be read
    for personage, script in MAP_SCRIPTS.items():
        write_text(os.path.join(investigation, "GlobalMap.AI", personage + ".ai"), script)
    write_text(os.path.join(investigation, "Inspector.ai"),
               "; The inspector's task for the whole investigation.\n[INVESTIGATION]\nInvTask = inspector_task\n")
    write_text(os.path.join(investigation, "Keeper.ai"),
               "; The keeper's task for the whole investigation, and its last step, the letter in the evidence\n"
               "; box, hidden until the clock runs again.\n"
               "[INVESTIGATION]\nInvTask = keeper_task\nMustClickItems = *Letter\n")
    language = os.path.join(game, "Language", "English")
    write_text(os.path.join(language, INVESTIGATION, "investigation.txt"), INVESTIGATION_TEXTS)
    write_text(os.path.join(language, "Text", "Main.txt"), MAIN_TEXTS)


if __name__ == "__main__":
    main()
