#!/usr/bin/env python3
"""Writes the play screen's GUI script and the pictures it names:

- GameData/Language/English/GUI/InGame.agui: the game panel "SpyGameInterface" (the left 179 pixels,
  with the notepads of "Inspector" and "Keeper", the inventory strip and the four bonus symbols LOGO1 to
  LOGO4 as direct children of the full-screen window, so their positions are screen places), the
  message box "Message", the pause screen "InGamePause", the in-game menu "InGameMenu", the save-and-exit
  question "ConfirmSaveExit", the warning "WarningMessage", the simple in-game dialogs (simple_dialogs),
  the conversations and the tip balloon, the cut-scene players "ClipsPlayer", "FlashPlayer" and
  "Comics", and the photo dialogs "PhotoCroppingPanel" and "PhotoAnalysing". index.agui includes it.
- the panel's pictures (write_panel_pictures, called by tools/make_resources.py): the buttons, the
  symbols, the portraits and icons of no group; "clock_warning", "select_item" and the panel's wood in
  the group "GamePanel".

Texts are ids of Text/Main.txt; fonts and frame styles come from resources.agui and index.agui.
Standard library only; every run writes the same bytes.

    tools/make_game_scripts.py DATA_FOLDER
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_menu_scripts import CREAM, Script, area, dialog_button, label, panel, write_text  # noqa: E402
from make_particles import read_png, write_png  # noqa: E402

PERSONAGES = ("Inspector", "Keeper")
INK = "FF2A2018"

# Button pictures: five states stacked (normal, pushed, hover, disabled, blink), no group.
BUTTONS = {"panel_button": (75, 30), "panel_wide": (159, 30), "panel_hints": (159, 36), "panel_clock": (120, 34)}


def fill(width, height, colour, border=None, frame=1):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            edge = border and (x < frame or y < frame or x >= width - frame or y >= height - frame)
            row.append(border if edge else colour)
        rows.append(row)
    return rows


def button_sheet(width, height):
    """Normal, pushed, hover and disabled faces, then the blink face: drawn over the button at full strength
    when the highlight peaks, it lights the rim and only tints the middle, so the caption stays readable."""
    faces = [(92, 64, 40, 255), (70, 48, 30, 255), (120, 86, 52, 255), (80, 74, 68, 255)]
    rows = []
    for colour in faces:
        rows += fill(width, height, colour, (200, 170, 110, 255), 2)
    for y in range(height):
        row = []
        for x in range(width):
            edge = min(x, y, width - 1 - x, height - 1 - y)
            row.append((255, 236, 170, 255 - 50 * edge if edge < 4 else 40))
        rows.append(row)
    return rows


def wood(width, height):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            grain = int(10 * math.sin(x * 0.21 + math.sin(y * 0.03) * 3.0))
            row.append((70 + grain, 46 + grain // 2, 28, 255))
        rows.append(row)
    return rows


# ---- Portraits and name plates ----

PERSONAGE_COLOURS = dict(zip(PERSONAGES, [(150, 120, 100, 255), (110, 120, 150, 255)]))

FRAME = (230, 210, 170, 255)
PLATE = (60, 52, 44, 255)
PLATE_INK = (244, 232, 200)


def mix(a, b, t):
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def inside(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def face_colour(who, x, y):
    """The personage's head and shoulders at a point of a 100 x 110 portrait looking to the right."""
    skin = (232, 190, 152) if who == "Inspector" else (214, 166, 128)
    shade = mix(skin, (120, 70, 50), 0.35)
    if who == "Inspector":
        # A bowler hat over the head; a trench coat with its collar open on a shirt and a red tie.
        if inside(x, y, 50, 33, 31, 5) or (inside(x, y, 50, 28, 19, 14) and y <= 33):
            return (34, 30, 28) if 29 <= y <= 32 and y < 33 else (62, 54, 48)
    else:
        # A red knitted cap with a bobble; a white beard; a navy roll-neck jersey.
        if inside(x, y, 50, 15, 6, 6):
            return (236, 230, 220)
        if inside(x, y, 50, 37, 22, 17) and y <= 40:
            return (150, 40, 36) if y >= 36 or (x // 3) % 2 else (176, 52, 44)
    if inside(x, y, 50, 120, 46, 44) and y >= 80:
        if who == "Inspector":
            if abs(x - 50) < 13 - (y - 80) * 0.1 and y < 110:
                if abs(x - 50) < 3 + (y - 80) * 0.12 and y > 82:
                    return (170, 40, 40)  # the tie
                return (236, 236, 232)  # the shirt
            lapel = abs(abs(x - 50) - 15 + (y - 80) * 0.25) < 3
            return (120, 104, 80) if lapel else (150, 132, 104)
        if y < 86 and abs(x - 50) < 16:
            return (40, 54, 92)  # the roll neck
        return (52, 66, 108) if (y // 6) % 3 else (70, 86, 130)
    if inside(x, y, 50, 52, 19, 23):
        if who == "Keeper" and inside(x, y, 50, 62, 20, 18) and y >= 58:
            return (70, 40, 36) if 64 <= y <= 66 and abs(x - 52) < 5 else (228, 228, 222)
        if inside(x, y, 43, 50, 2.2, 2.6) or inside(x, y, 59, 50, 2.2, 2.6):
            return (40, 30, 26)  # the eyes
        if 44.5 <= y <= 46 and (38 <= x <= 47 or 54 <= x <= 63):
            return (90, 60, 40) if who == "Inspector" else (200, 200, 196)  # the brows
        if inside(x, y, 53, 57, 3, 5.5):
            return shade  # the nose, turned to the right
        if who == "Inspector":
            if inside(x, y, 51, 63, 8, 2.4):
                return (96, 62, 40)  # the moustache
            if 66 <= y <= 67.5 and abs(x - 51) < 5:
                return (150, 70, 64)
        return skin
    if inside(x, y, 30, 54, 4, 6) or inside(x, y, 70, 54, 4, 6):
        return shade  # the ears
    if 42 <= x <= 58 and 62 <= y <= 84:
        return shade  # the neck
    return None


def portrait(who, w, h, facing="right", frame=3, dim=1.0):
    """The personage's portrait, w x h, over a light-to-dark backdrop of its colour inside a frame; looking
    to the right or, mirrored, to the left. Each pixel is the mean of 2 x 2 samples. dim darkens it all (a
    listening portrait)."""
    backdrop = PERSONAGE_COLOURS[who][:3]
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            if px < frame or py < frame or px >= w - frame or py >= h - frame:
                row.append(FRAME)
                continue
            total = [0, 0, 0]
            for sy in range(2):
                for sx in range(2):
                    x = (px + (sx + 0.5) / 2) * 100 / w
                    y = (py + (sy + 0.5) / 2) * 110 / h
                    if facing == "left":
                        x = 100 - x
                    c = face_colour(who, x, y) or mix(mix(backdrop, (255, 255, 255), 0.35), backdrop, y / 110)
                    total = [t + v for t, v in zip(total, c)]
            row.append(tuple(int(t / 4 * dim) for t in total) + (255,))
        rows.append(row)
    return rows


def read_font(folder, name):
    """A bitmap font of the demo (tools/make_fonts): its sheet's rows and, per character, the glyph's cell
    (x, y, width, height) with the space before it and the extra advance after it."""
    _, _, sheet = read_png(os.path.join(folder, name + ".png"))
    glyphs, section = {}, ""
    with open(os.path.join(folder, name + ".ini")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line
            elif section == "[Charlist]" and "=" in line:
                code, cell = line.split("=")
                x, y, w, h, before, after = cell.split()
                glyphs[chr(int(code, 16))] = (int(x), int(y), int(w), int(h), float(before), float(after))
    return sheet, glyphs


def write_centred(rows, words, font, back, ink):
    """Writes the words in the font across the middle of the picture's rows, mixing the ink over the
    back colour by the glyphs' alpha (opaque)."""
    w, h = len(rows[0]), len(rows)
    sheet, glyphs = font
    advance = lambda c: glyphs[c][4] + glyphs[c][2] + glyphs[c][5]  # noqa: E731
    pen = (w - sum(advance(c) for c in words)) / 2
    for c in words:
        gx, gy, gw, gh, before, _ = glyphs[c]
        left, top = int(pen + before), (h - gh) // 2
        for j in range(gh):
            for i in range(gw):
                a = sheet[gy + j][gx + i][3]
                if a and 0 <= left + i < w and 0 <= top + j < h:
                    rows[top + j][left + i] = mix(back[:3], ink, a / 255) + (255,)
        pen += advance(c)
    return rows


def name_plate(who, w, h, font):
    """A dark plate in the personage's colour with its name written across the middle."""
    return write_centred(fill(w, h, PLATE, PERSONAGE_COLOURS[who], 2), who, font, PLATE, PLATE_INK)


def write_panel_pictures(images):
    """Writes the pictures into the common images folder and its GamePanel folder; gives the lines of
    both image lists (common, GamePanel)."""
    common = []
    for name, (w, h) in BUTTONS.items():
        write_png(os.path.join(images, name + ".png"), w, h * 5, button_sheet(w, h))
        common.append(name)
    from make_demo_rooms import bonus_symbol  # the pieces in the rooms look like the lit symbols
    for i in range(1, 5):
        write_png(os.path.join(images, f"logo{i}.png"), 32, 32, bonus_symbol(i, 32, False))
        write_png(os.path.join(images, f"logo{i}_f.png"), 32, 32, bonus_symbol(i, 32, True))
        common += [f"logo{i}", f"logo{i}_f"]
    for name in PERSONAGES:
        low = name.lower()
        write_png(os.path.join(images, f"photo_{low}.png"), 100, 110, portrait(name, 100, 110))
        write_png(os.path.join(images, f"{name}_icon.png"), 64, 64, portrait(name, 64, 64, frame=2))
        common += [f"photo_{low}", f"{name}_icon"]
    write_png(os.path.join(images, "notepad.png"), 163, 250, fill(163, 250, (236, 226, 196, 255), (170, 150, 110, 255), 2))
    write_png(os.path.join(images, "block_inventory.png"), 179, 60, fill(179, 60, (20, 20, 20, 150)))
    write_png(os.path.join(images, "pause_dim.png"), 8, 8, fill(8, 8, (0, 0, 0, 160)))
    # Under the search caption: dark enough for its light letters over the palest room.
    write_png(os.path.join(images, "caption_plate.png"), 8, 8, fill(8, 8, (30, 22, 14, 190)))
    common += ["notepad", "block_inventory", "pause_dim", "caption_plate"]

    panel_dir = os.path.join(images, "GamePanel")
    os.makedirs(panel_dir, exist_ok=True)
    write_png(os.path.join(panel_dir, "panel_wood.png"), 179, 768, wood(179, 768))
    write_png(os.path.join(panel_dir, "clock_warning.png"), 80, 24, fill(80, 24, (255, 40, 30, 255)))
    write_png(os.path.join(panel_dir, "select_item.png"), 4, 22, fill(4, 22, (220, 40, 30, 255)))
    game_panel = ["panel_wood", "clock_warning", "select_item"]
    return [n + ".png 4444 8888" for n in common], [n + ".png 4444 8888" for n in game_panel]


def write_group(images, group, pictures):
    """Writes the pictures (name -> (width, height, pixels)) into the group's folder with its image list."""
    folder = os.path.join(images, group)
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, pixels) in pictures.items():
        write_png(os.path.join(folder, name + ".png"), w, h, pixels)
    with open(os.path.join(folder, "_images.list"), "w", newline="\n") as f:
        f.write("".join(name + ".png 4444 8888\n" for name in pictures))


def write_conversation_pictures(images):
    """The portraits of the phone calls (group "PhoneRings": each personage speaking and listening on
    either side, turned towards the other side, and a name plate) and of the dialogues in the rooms (group
    "NpcDialogs": the speaker's portrait and name plate, and the main personage's small portrait). The
    plates are written in the demo's typewriter font, so tools/make_fonts runs first."""
    font = read_font(os.path.join(images, "..", "Language", "English", "Fonts"), "typewriter")
    phone, npc = {}, {}
    for name in PERSONAGE_COLOURS:
        for side, facing in (("left", "right"), ("right", "left")):
            phone[f"{name}_{side}_1"] = (180, 200, portrait(name, 180, 200, facing))
            phone[f"{name}_{side}_0"] = (120, 134, portrait(name, 120, 134, facing, 2, 0.75))
        phone[f"{name}_name"] = (180, 28, name_plate(name, 180, 28, font))
        npc[name] = (120, 134, portrait(name, 120, 134, "left"))
        npc[f"{name}_name"] = (120, 24, name_plate(name, 120, 24, font))
        npc[f"{name}_dialog"] = (80, 88, portrait(name, 80, 88, frame=2))
    write_group(images, "PhoneRings", phone)
    write_group(images, "NpcDialogs", npc)


def image_button(s, name, x, y, picture, text="", font="Typewriter", **extra):
    w, h = BUTTONS[picture]
    if text:
        extra.update(Font=font, Text=text, TextColor="FFEADCB8 FFFFE6A8 FFC8B890 FF808080",
                     TextHorzAlign="center", TextVertAlign="center")
    s.leaf("imagebutton", name, AreaRect=area(x, y, w, h), Image=picture, ImageRect=area(0, 0, w, h * 5),
           GlyphCount=5, **extra)


def game_panel(s):
    s.line("; The game panel over every room. The window covers the screen so that its direct children sit")
    s.line("; at screen places; the panel itself is the left strip \"GamePanel\".")
    s.line("; The play cursor: the magnifying glass of the demo's animations, over the rooms and the panel.")
    s.leaf("cursor", "play", Image="lens_cursor", NumFrames=8, FrameSize="32 32", FPS=12, HotSpot="12 12")
    s.line()
    s.open("window", "SpyGameInterface", AreaRect=area(0, 0, 1024, 768), Visible=0, Cursor="play")
    s.leaf("staticimage", "GamePanel", AreaRect=area(0, 0, 179, 768), NormalImage="panel_wood:GamePanel", Static=1)
    s.open("widget", "PersonagesFotos", AreaRect=area(39, 8, 100, 110), Static=1)
    for name in PERSONAGES:
        s.leaf("staticimage", name, AreaRect=area(0, 0, 100, 110), NormalImage=f"photo_{name.lower()}", Static=1,
               Visible=0)
    s.close()
    s.open("widget", "PersonagesTitles", AreaRect=area(8, 120, 163, 22), Static=1)
    for name in PERSONAGES:
        label(s, name, 0, 0, 163, 22, f"title_{name.lower()}", horz="center", wrap=0, Visible=0)
    s.close()
    s.open("widget", "PersonagesNotepads", AreaRect=area(8, 146, 163, 250), Static=1)
    for name in PERSONAGES:
        s.open("staticimage", name, AreaRect=area(0, 0, 163, 250), NormalImage="notepad", Static=1, Visible=0)
        # The personage's own task at the top ("text"), the room's task under it ("text2"); both lists are
        # drawn below the room's task.
        for text, y, h in (("text", 6, 52), ("text2", 60, 80)):
            s.leaf("statictext", text, AreaRect=area(8, y, 147, h), Font="Notepad", TextNormalColor=INK,
                   HorzFormatting="left", VertFormatting="top", WordWrap=1, Static=1)
        s.close()
    s.close()
    for i in range(1, 5):
        x = 14 + (i - 1) * 40
        s.leaf("staticimage", f"LOGO{i}", AreaRect=area(x, 402, 32, 32), NormalImage=f"logo{i}", Static=1)
        s.leaf("staticimage", f"LOGO{i}_F", AreaRect=area(x, 402, 32, 32), NormalImage=f"logo{i}_f", Static=1,
               Visible=0)
    label(s, "LevelNumber", 8, 440, 163, 22, "", horz="center", wrap=0)
    label(s, "GameScore", 8, 464, 163, 22, "", horz="center", wrap=0)
    s.open("imagebutton", "clock", AreaRect=area(29, 490, 120, 34), Image="panel_clock",
           ImageRect=area(0, 0, 120, 170), GlyphCount=5)
    label(s, "clock_text", 0, 0, 120, 34, "", horz="center", wrap=0)
    label(s, "clock_text_pause", 96, 0, 24, 34, "clock_pause_mark", horz="center", wrap=0)
    label(s, "clock_text_carefree", 0, 0, 120, 34, "clock_carefree", horz="center", wrap=0, Visible=0)
    s.close()
    s.open("imagebutton", "Hints", AreaRect=area(10, 530, 159, 36), Image="panel_hints",
           ImageRect=area(0, 0, 159, 180), GlyphCount=5)
    s.leaf("statictext", "HintsCount", AreaRect=area(6, 0, 40, 36), Font="Menu", TextNormalColor=CREAM,
           HorzFormatting="center", VertFormatting="center", WordWrap=0)
    label(s, "HintText", 50, 0, 104, 36, "", wrap=0)
    s.close()
    image_button(s, "Menu", 10, 572, "panel_button", "panel_menu")
    image_button(s, "Help", 94, 572, "panel_button", "panel_help")
    image_button(s, "Map", 10, 606, "panel_button", "panel_map")
    image_button(s, "Clues", 94, 606, "panel_button", "panel_clues")
    image_button(s, "Evidences", 10, 640, "panel_wide", "panel_evidences")
    s.leaf("statictext", "ArrowLeft", AreaRect=area(0, 690, 12, 70), Text="arrow_left", Font="Typewriter",
           TextNormalColor=CREAM, HorzFormatting="center", VertFormatting="center", WordWrap=0)
    s.leaf("widget", "InventoryArea", AreaRect=area(12, 690, 155, 70), Static=1)
    s.leaf("statictext", "ArrowRight", AreaRect=area(167, 690, 12, 70), Text="arrow_right", Font="Typewriter",
           TextNormalColor=CREAM, HorzFormatting="center", VertFormatting="center", WordWrap=0)
    s.leaf("staticimage", "BlockInventory", AreaRect=area(0, 690, 179, 70), NormalImage="block_inventory", Static=1,
           Visible=0)
    label(s, "RoomName", 196, 8, 600, 28, "", font="Menu", wrap=0)
    # The search caption on a dark plate of its own: it reads over pale rooms as well as dark ones.
    s.open("staticimage", "ItemsToFind", AreaRect=area(190, 38, 204, 26), NormalImage="caption_plate", Static=1,
           Visible=0)
    label(s, "caption", 12, 1, 184, 24, "items_to_find", wrap=0)
    s.close()
    s.open("widget", "BackBtnPanel", AreaRect=area(196, 700, 95, 50), Visible=0)
    image_button(s, "Back", 10, 10, "panel_button", "panel_back")
    s.close()
    image_button(s, "Solve", 920, 710, "panel_button", "panel_solve", Visible=0)
    s.leaf("widget", "BlockWidget", AreaRect=area(0, 0, 179, 768), Visible=0)
    s.close()


# The message box: x, y, width, height on the screen.
MESSAGE_AREA = (300, 648, 610, 110)


def message(s):
    s.line()
    s.line("; Comments slide up from below the screen; a click closes them. The box stands between the")
    s.line("; Back button and Solve, and the rooms keep what a player clicks above it, so that no comment hides")
    s.line("; what it speaks of or what is clicked next.")
    s.open("window", "Message", AreaRect=area(*MESSAGE_AREA), NormalStyle="MenuFrame", Visible=0)
    s.leaf("staticimage", "PersIcon", AreaRect=area(16, 23, 64, 64), Static=1)
    label(s, "text", 96, 14, MESSAGE_AREA[2] - 136, 82, "")
    s.leaf("statictext", "Close", AreaRect=area(MESSAGE_AREA[2] - 32, 8, 22, 22), Font="Typewriter", Text="close_mark",
           TextNormalColor=CREAM, HorzFormatting="center", VertFormatting="center", WordWrap=0)
    s.close()


def pause_window(s):
    s.line()
    s.line("; The pause screen over the room while the clock is stopped.")
    s.open("window", "InGamePause", AreaRect=area(0, 0, 1024, 768), Visible=0, Modal=1)
    s.leaf("staticimage", "dim", AreaRect=area(0, 0, 1024, 768), NormalImage="pause_dim", Static=1)
    label(s, "pause_text", 0, 340, 1024, 60, "pause_screen", font="Menu", horz="center", wrap=0)
    s.close()


def in_game_menu(s):
    s.line()
    s.line("; The in-game menu; its question, the options and the help open over it and cover it")
    s.line("; whole, so that none of its buttons shows beside them.")
    panel(s, "InGameMenu", 372, 249, 280, 270)
    label(s, "title", 20, 14, 240, 34, "ingame_menu_title", font="Menu", horz="center", wrap=0)
    for i, (name, text) in enumerate((("resume", "menu_resume"), ("options", "menu_options"),
                                      ("help", "menu_help"), ("exit", "menu_save_exit"))):
        dialog_button(s, name, 65, 58 + i * 50, text)
    s.close()
    s.line()
    panel(s, "ConfirmSaveExit", 312, 239, 400, 290)
    label(s, "text", 24, 30, 352, 150, "confirm_save_exit")
    dialog_button(s, "btn_yes", 40, 222, "caption_yes")
    dialog_button(s, "btn_no", 210, 222, "caption_no")
    s.close()
    s.line()
    panel(s, "WarningMessage", 312, 280, 400, 190)
    label(s, "text", 24, 20, 352, 90, "")
    dialog_button(s, "Ok", 125, 128, "caption_ok")
    s.close()


def players(s):
    s.line()
    s.line("; The cut-scene players over the whole screen: a click on a clip skips to its next key frame.")
    s.open("window", "ClipsPlayer", AreaRect=area(0, 0, 1024, 768), Visible=0, Modal=1)
    s.leaf("widget", "ClipsRender", AreaRect=area(0, 0, 1024, 768))
    s.close()
    s.line()
    s.open("window", "FlashPlayer", AreaRect=area(0, 0, 1024, 768), NormalStyle="MenuFrame", Visible=0, Modal=1)
    s.leaf("widget", "FlashRender", AreaRect=area(112, 60, 800, 600))
    dialog_button(s, "skip", 592, 690, "caption_next")
    dialog_button(s, "finish", 762, 690, "caption_close")
    s.close()
    s.line()
    s.line("; Comic pages cross-fade in the picture; prev and next turn by their Tag.")
    s.open("window", "Comics", AreaRect=area(0, 0, 1024, 768), Visible=0, Modal=1)
    s.leaf("staticimage", "picture", AreaRect=area(0, 0, 1024, 768), Static=1, FadeInTime=0.5, FadeOutTime=0.5)
    # The buttons stand inside the page's black frame (24 + 6 pixels from each edge of the screen).
    dialog_button(s, "skip", 46, 684, "caption_close")
    dialog_button(s, "prev", 360, 684, "caption_previous", Tag=-1)
    dialog_button(s, "next", 514, 684, "caption_next", Tag=1)
    dialog_button(s, "finish", 828, 684, "caption_ok")
    s.close()


def notice(s, name, button, title="", height=190):
    """A framed notice with a text and one button below it; the caller closes the window."""
    s.line()
    panel(s, name, 312, 280, 400, height)
    if title:
        label(s, "title", 24, 14, 352, 30, title, font="Menu", horz="center", wrap=0)
    label(s, "text", 24, 50 if title else 20, 352, height - 110 if title else height - 80, "")
    dialog_button(s, button, 125, height - 56, "caption_ok" if button == "Ok" else "caption_continue")


def simple_dialogs(s):
    """The questions, notices and personage dialogs that interrupt play, one window each."""
    s.line()
    s.line("; The game mode, chosen when a case begins.")
    panel(s, "ChooseMode", 312, 280, 400, 190)
    label(s, "text", 24, 20, 352, 90, "choose_mode_text")
    dialog_button(s, "Timed", 40, 128, "mode_timed")
    dialog_button(s, "Carefree", 210, 128, "mode_carefree")
    s.close()
    for name, text in (("DialogYesNo", ""), ("TimeIsOver", "time_is_over_text")):
        s.line()
        panel(s, name, 312, 280, 400, 190)
        label(s, "text", 24, 20, 352, 90, text)
        dialog_button(s, "Yes", 40, 128, "caption_yes")
        dialog_button(s, "No", 210, 128, "caption_no")
        s.close()
    for name in ("SearchFinish", "LocFinish"):
        notice(s, name, "Ok")
        s.close()
    s.line()
    s.line("; A collected item: the item is drawn in \"ItemArea\".")
    notice(s, "PickItem", "Continue", height=260)
    s.leaf("widget", "ItemArea", AreaRect=area(150, 110, 100, 80), Static=1)
    s.close()
    s.line()
    s.line("; A personage speaks about an item: portrait \"NPC\" and text.")
    panel(s, "EventForItem", 262, 260, 500, 210)
    s.leaf("staticimage", "NPC", AreaRect=area(16, 20, 100, 110), Static=1)
    label(s, "text", 132, 20, 350, 110, "")
    dialog_button(s, "Continue", 175, 152, "caption_continue")
    s.close()
    s.line()
    s.line("; A personage identifies an item, drawn in \"IdentItem\".")
    panel(s, "ItemIdent", 262, 220, 500, 300)
    s.leaf("staticimage", "NPC", AreaRect=area(16, 20, 100, 110), Static=1)
    s.open("widget", "DialogWindow", AreaRect=area(132, 20, 350, 110), Static=1)
    label(s, "text", 0, 0, 350, 110, "")
    s.close()
    s.leaf("widget", "IdentItem", AreaRect=area(200, 140, 100, 90), Static=1)
    dialog_button(s, "Continue", 175, 244, "caption_continue")
    s.close()
    s.line()
    s.line("; A new investigation card: its big picture in \"InvCardArea\".")
    panel(s, "InvCard", 262, 120, 500, 520)
    label(s, "title", 24, 14, 452, 30, "inv_card_title", font="Menu", horz="center", wrap=0)
    s.leaf("staticimage", "InvCardArea", AreaRect=area(50, 56, 400, 400), Static=1)
    dialog_button(s, "Continue", 175, 466, "caption_continue")
    s.close()
    s.line()
    s.line("; A collected piece of evidence: the item box grows with the item, the text window with the text.")
    s.open("window", "PickEvidence", AreaRect=area(337, 234, 350, 300), Modal=1, Visible=0)
    s.open("widget", "panel", AreaRect=area(0, 0, 350, 250), Static=1)
    s.leaf("window", "over_style", AreaRect=area(0, 0, 350, 250), NormalStyle="MenuFrame", Static=1)
    label(s, "title", 20, 12, 310, 30, "pick_evidence_title", font="Menu", horz="center", wrap=0)
    s.leaf("widget", "item_box", AreaRect=area(125, 50, 100, 80), Static=1)
    s.open("widget", "text_window", AreaRect=area(20, 140, 310, 96), Static=1)
    s.leaf("window", "text_window_over_style", AreaRect=area(0, 0, 310, 96), NormalStyle="MenuFrame", Static=1)
    label(s, "text", 12, 12, 286, 72, "")
    s.close()
    s.close()
    dialog_button(s, "Continue", 100, 258, "caption_continue")
    s.close()
    s.line()
    s.line("; The banquet organizer's instructions: \"Begin\" at the start, \"Continue\" when resumed.")
    notice(s, "DrevikOrganInstr", "Continue", title="organ_instr_title", height=300)
    dialog_button(s, "Begin", 125, 244, "caption_begin")
    s.close()


def conversations(s):
    """The phone call over a darkened screen, and the dialogue windows of the room."""
    s.line()
    s.line("; A phone call: the main personage on the left, the caller on the right; the speaking side big.")
    panel(s, "PhoneRing", 132, 150, 760, 440)
    for side, x in (("Left", 20), ("Right", 560)):
        s.leaf("staticimage", side + "PersBig", AreaRect=area(x, 20, 180, 200), Static=1)
        s.leaf("staticimage", side + "PersSmall", AreaRect=area(x + 30, 86, 120, 134), Static=1)
        s.leaf("staticimage", side + "PersName", AreaRect=area(x, 230, 180, 28), Static=1)
    s.leaf("statictext", "PhoneDialogText", AreaRect=area(215, 30, 330, 300), Font="Typewriter",
           TextNormalColor=CREAM, HorzFormatting="left", VertFormatting="top", WordWrap=1, Static=1)
    dialog_button(s, "Continue", 305, 380, "caption_continue")
    s.close()
    s.line()
    s.line("; A dialogue in the room: the other personage above, the main one below; a click goes on.")
    s.line("; Below the room's name and search caption; the listener's balloon holds a mark, never nothing.")
    s.open("window", "PersDialog", AreaRect=area(230, 72, 700, 170), Visible=0)
    s.open("widget", "DlgPersFoto", AreaRect=area(0, 0, 140, 170), Static=1)
    s.leaf("staticimage", "PersIcon", AreaRect=area(10, 6, 120, 134), Static=1)
    s.leaf("staticimage", "PersName", AreaRect=area(10, 142, 120, 24), Static=1)
    s.close()
    s.open("window", "NpcBox2", AreaRect=area(150, 20, 60, 60), NormalStyle="MenuFrame", Static=1, Visible=0)
    label(s, "listening", 0, 0, 60, 52, "dialog_listening", font="Menu", horz="center", wrap=0)
    s.close()
    s.open("window", "DlgPersPhrase", AreaRect=area(150, 10, 540, 130), NormalStyle="MenuFrame", Static=1)
    label(s, "text", 16, 12, 508, 86, "")
    label(s, "go_on", 16, 100, 508, 22, "dialog_click_on", horz="right", wrap=0)
    s.close()
    s.close()
    s.line()
    s.open("window", "CurrPers", AreaRect=area(230, 618, 700, 120), NormalStyle="MenuFrame", Visible=0)
    s.leaf("staticimage", "PersIcon", AreaRect=area(14, 16, 80, 88), Static=1)
    label(s, "text", 110, 14, 570, 72, "")
    label(s, "go_on", 110, 90, 570, 22, "dialog_click_on", horz="right", wrap=0)
    s.close()


TIP_STYLES = 4


def tool_tip(s):
    """The tip balloon: the window covers the screen and places its balloon at the tip's anchor. The
    balloon's place in the window gives the anchor offset (x), the room for the pointer above the text
    (y), the default width and the smallest height; the text's y is its margin, the box's y the gap
    below the text."""
    s.line()
    s.line("; Tip balloons, one frame per quadrant the balloon opens to (0 right-below ... 3 left-above).")
    for i in range(TIP_STYLES):
        s.line(f"style tip_style{i}")
        s.line("{")
        s.line("  Image       menu_frame:Menu")
        s.line("  AutoSlice   all")
        s.line("  EdgeGlobal  stretch")
        s.line("  FillType    tile")
        s.line("}")
    s.open("window", "ToolTip", AreaRect=area(0, 0, 1024, 768), Visible=0)
    s.open("window", "balloon", AreaRect=area(30, 12, 320, 100), NormalStyle="tip_style0")
    label(s, "text", 18, 16, 284, 40, "")
    s.open("checkbox", "dont_show", AreaRect=area(18, 36, 190, 28), Image="check_box:Menu", GlyphCount=4,
           Font="Typewriter", Text="tip_dont_show", TextColor="FFEADCB8 FFFFE6A8 FFC8B890 FF808080",
           TextHorzAlign="left", TextVertAlign="center", TextExtent="10 0")
    s.leaf("staticimage", "dont_show_auto_check", AreaRect=area(0, 0, 28, 28), NormalImage="check_mark:Menu",
           Static=1)
    s.close()
    s.leaf("statictext", "close", AreaRect=area(230, 36, 72, 28), Font="Typewriter", Text="caption_close",
           TextNormalColor=CREAM, HorzFormatting="center", VertFormatting="center", WordWrap=0)
    s.close()
    s.close()


def photo_dialogs(s):
    """The photo cropping room's framing panel and check dialog."""
    s.line()
    s.line("; The framing panel: the shot drawn live in \"PhotoArea\" (the viewfinder's size), zoomed, then snapped.")
    panel(s, "PhotoCroppingPanel", 262, 170, 500, 380)
    label(s, "title", 20, 8, 460, 34, "photo_crop_title", font="handwriter", horz="center", wrap=0)
    s.leaf("widget", "PhotoArea", AreaRect=area(130, 46, 240, 180), Static=1)
    dialog_button(s, "ZoomIn", 95, 244, "caption_zoom_in")
    dialog_button(s, "ZoomOut", 255, 244, "caption_zoom_out")
    dialog_button(s, "Snap", 95, 312, "caption_snap")
    dialog_button(s, "Cancel", 255, 312, "caption_cancel")
    s.close()
    s.line()
    s.line("; The check: the snapped photo in \"PhotoArea\", a line per condition (Check_1 ..), and Continue for a")
    s.line("; good photo, Skip or Try again for a bad one.")
    panel(s, "PhotoAnalysing", 212, 160, 600, 420)
    label(s, "title", 20, 10, 560, 40, "photo_check_title", font="handwriter", horz="center", wrap=0)
    s.leaf("widget", "PhotoArea", AreaRect=area(24, 60, 240, 180), Static=1)
    for k in range(1, 5):
        name = f"Check_{k}"
        s.open("checkbox", name, AreaRect=area(284, 60 + 46 * (k - 1), 300, 40), Image="check_box:Menu", GlyphCount=4,
               Font="handwriter", TextColor=" ".join([CREAM] * 4), TextHorzAlign="left", TextVertAlign="center",
               TextExtent="10 0")
        s.leaf("staticimage", name + "_auto_check", AreaRect=area(6, 6, 28, 28), NormalImage="check_mark:Menu",
               Static=1)
        s.close()
    dialog_button(s, "Continue", 225, 356, "caption_continue")
    dialog_button(s, "Skip", 140, 356, "caption_skip")
    dialog_button(s, "TryAgain", 310, 356, "caption_try_again")
    s.close()


def in_game_script():
    s = Script("; The play screen: the game panel, the message box, the pause screen and the in-game dialogs.\n"
               "; Generated by tools/make_game_scripts.py.\n")
    for part in (game_panel, message, pause_window, in_game_menu, simple_dialogs, conversations, tool_tip,
                 players, photo_dialogs):
        part(s)
    return s.text()


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    gui = os.path.join(data, "GameData", "Language", "English", "GUI")
    write_text(os.path.join(gui, "InGame.agui"), in_game_script())


if __name__ == "__main__":
    main()
