#!/usr/bin/env python3
"""Writes the GUI scripts of the shell's screens into the gui: folder (GameData/Language/English/GUI):

- index.agui: the main menu, its dialogs (options, new game, yes/no, help), the pop-up hint, the players
  window with its name prompt and delete question, and the records window with its erase question;
- LoadingScreen.agui: the loading screen and its caption font "typewriter_2".

Every window but the menu's backdrop parts starts hidden; the game shows them. Pictures come from the
image group "Menu" (tools/make_menu.py), written "name:Menu"; texts are ids of Text/Main.txt.

    tools/make_menu_scripts.py DATA_FOLDER
"""
import os
import sys


class Script:
    """A writer of widget blocks with indentation."""

    def __init__(self, head):
        self.lines = [head.rstrip("\n")]
        self.depth = 0

    def line(self, text=""):
        self.lines.append(("  " * self.depth + text) if text else "")

    def open(self, kind, name, **props):
        self.line(f"{kind} {name}")
        self.line("{")
        self.depth += 1
        for key, value in props.items():
            self.line(f"{key:<16}{value}")

    def close(self):
        self.depth -= 1
        self.line("}")

    def leaf(self, kind, name, **props):
        self.open(kind, name, **props)
        self.close()

    def text(self):
        return "\n".join(self.lines) + "\n"


def area(x, y, w, h):
    return f"{x} {y} {w} {h}"


CREAM = "FFEADCB8"
BUTTON_TEXT = "FFEADCB8 FFFFE6A8 FFC8B890 FF808080"


def menu_button(s, name, x, y, text):
    s.leaf("imagebutton", name, AreaRect=area(x, y, 240, 44), Image="menu_button:Menu",
           ImageRect=area(0, 0, 240, 176), GlyphCount=4, Font="Menu", Text=text, TextColor=BUTTON_TEXT,
           TextHorzAlign="center", TextVertAlign="center", TextPushOffset="1 2")


def dialog_button(s, name, x, y, text, **extra):
    s.leaf("imagebutton", name, AreaRect=area(x, y, 150, 38), Image="dialog_button:Menu",
           ImageRect=area(0, 0, 150, 152), GlyphCount=4, Font="Typewriter", Text=text, TextColor=BUTTON_TEXT,
           TextHorzAlign="center", TextVertAlign="center", TextPushOffset="1 1", **extra)


def label(s, name, x, y, w, h, text, font="Typewriter", horz="left", wrap=1, **extra):
    """A static text; an empty text id leaves the text to the game."""
    if text:
        extra["Text"] = text
    s.leaf("statictext", name, AreaRect=area(x, y, w, h), Font=font, TextNormalColor=CREAM, HorzFormatting=horz,
           VertFormatting="center" if not wrap else "top", WordWrap=wrap, Static=1, **extra)


# The main menu's dialogs open left of its column of buttons (x from 740) and above the player's name
# (y from 640), so that both stay whole. The help and the options open over the in-game menu too: they
# cover it whole (tools/make_game_scripts.py).


def panel(s, name, x, y, w, h):
    """A framed dialog window, modal so that the menu behind it takes no clicks, hidden at start."""
    s.open("window", name, AreaRect=area(x, y, w, h), NormalStyle="MenuFrame", Modal=1, Visible=0)


def fade(s, name):
    """A whole-screen dimmer that holds a dialog panel, modal and hidden at start."""
    s.open("window", name, AreaRect=area(0, 0, 1024, 768), Modal=1, Visible=0)
    s.leaf("shape", name + "_dim", AreaRect=area(0, 0, 1024, 768), FillColor="A0000008", PenWidth=0)


def slider(s, name, x, y):
    s.open("slider", name, AreaRect=area(x, y, 260, 28))
    s.leaf("staticimage", name + "_track", AreaRect=area(0, 7, 260, 14), NormalImage="slider_track:Menu", Static=1)
    s.leaf("imagebutton", name + "_auto_thumb", AreaRect=area(0, 0, 20, 28), Image="slider_thumb:Menu",
           GlyphCount=4)
    s.close()


def checkbox(s, name, x, y, text):
    s.open("checkbox", name, AreaRect=area(x, y, 320, 28), Image="check_box:Menu", GlyphCount=4, Font="Typewriter",
           Text=text, TextColor=BUTTON_TEXT, TextHorzAlign="left", TextVertAlign="center", TextExtent="10 0")
    s.leaf("staticimage", name + "_auto_check", AreaRect=area(0, 0, 28, 28), NormalImage="check_mark:Menu",
           Static=1)
    s.close()


def question(s, name, height, more=None):
    """A yes/no panel: its text is the text id name + "_text"; btn_yes is Tag 1, btn_no Tag 0."""
    panel(s, name, 170, 330 - height // 2, 400, height)
    label(s, name + "_text", 25, 20, 350, 70, name + "_text", horz="center")
    if more:
        more()
    dialog_button(s, "btn_yes", 40, height - 60, "caption_yes", Tag=1)
    dialog_button(s, "btn_no", 210, height - 60, "caption_no", Tag=0)
    s.close()


def main_menu(s):
    s.line("; The main menu over the night coast. Background and Foreground frame the particle layers.")
    s.open("window", "MainMenu", AreaRect=area(0, 0, 1024, 768), Visible=0)
    s.leaf("staticimage", "Background", AreaRect=area(0, 0, 1024, 768), NormalImage="menu_back:Menu", Static=1)
    s.open("widget", "GameLogo", AreaRect=area(252, 20, 520, 128), Static=1)
    s.leaf("staticimage", "GameLogo_plate", AreaRect=area(100, 16, 420, 96), NormalImage="title_plate:Menu",
           Static=1)
    s.leaf("staticimage", "GameLogo_lantern", AreaRect=area(0, 0, 96, 128), NormalImage="lantern:Menu", Static=1)
    label(s, "GameLogo_title", 130, 30, 360, 48, "app_name", font="Menu", horz="center", wrap=0)
    s.close()
    s.open("widget", "Welcome", AreaRect=area(36, 640, 440, 40), Static=1)
    label(s, "Welcome_text", 0, 0, 200, 40, "welcome_text", wrap=0)
    label(s, "UserName", 200, 0, 240, 40, "", font="Menu", wrap=0)
    s.close()
    for i, (name, text) in enumerate((("Play", "menu_play"), ("Options", "menu_options"), ("Help", "menu_help"),
                                      ("RecordsTable", "menu_records"), ("Credits", "menu_credits"),
                                      ("Exit", "menu_exit"))):
        menu_button(s, name, 740, 300 + i * 56, text)
    dialog_button(s, "ChangeProfile", 36, 690, "menu_change_profile")
    dialog_button(s, "MoreGames", 850, 716, "menu_more_games", Visible=0)
    s.leaf("staticimage", "Foreground", AreaRect=area(0, 0, 1024, 768), NormalImage="menu_fog:Menu", Static=1)
    s.close()


def options(s):
    s.line()
    s.line("; Options: three volumes, the display mode, tips and the game mode.")
    panel(s, "OptionsMenu", 170, 140, 500, 470)
    label(s, "options_title", 0, 18, 500, 40, "options_title", font="Menu", horz="center", wrap=0)
    for i, (name, text) in enumerate((("sound_vol", "options_sound"), ("ambient_vol", "options_ambient"),
                                      ("music_vol", "options_music"))):
        label(s, name + "_label", 40, 80 + i * 50, 170, 28, text, wrap=0)
        slider(s, name, 210, 80 + i * 50)
    for i, (name, text) in enumerate((("fullscreen", "options_fullscreen"), ("show_tips", "options_tips"),
                                      ("carefree_mode", "options_carefree"))):
        checkbox(s, name, 40, 250 + i * 44, text)
    dialog_button(s, "btn_apply", 70, 400, "caption_apply")
    dialog_button(s, "btn_cancel", 280, 400, "caption_cancel")
    s.close()


def start_new_game(s):
    s.line()
    s.line("; The new-game question; the mode cards' fifth frame is their glow.")
    panel(s, "StartNewGame", 170, 170, 500, 420)
    label(s, "text", 30, 26, 440, 90, "new_game_text", horz="center")
    for name, x, picture, text in (("Timed", 50, "mode_timed", "mode_timed"),
                                   ("Carefree", 270, "mode_carefree", "mode_carefree")):
        s.leaf("imagebutton", name, AreaRect=area(x, 120, 180, 150), Image=picture + ":Menu",
               ImageRect=area(0, 0, 180, 600), GlyphCount=4, Font="Menu", Text=text, TextColor=BUTTON_TEXT,
               TextHorzAlign="center", TextVertAlign="bottom", TextPushOffset="1 1", TextExtent="0 12")
    dialog_button(s, "No", 175, 320, "caption_not_now")
    s.close()


def yes_no(s):
    s.line()
    s.line("; A yes/no question of the main menu.")
    panel(s, "MainMenuYesNo", 170, 225, 400, 210)
    label(s, "text", 25, 25, 350, 100, "exit_game_main_menu", horz="center")
    dialog_button(s, "Yes", 40, 140, "caption_yes")
    dialog_button(s, "No", 210, 140, "caption_no")
    s.close()


def help_pages(s):
    s.line()
    s.line("; Help: three pages turned with Previous and Next.")
    panel(s, "HelpMenu", 70, 110, 600, 510)
    label(s, "help_title", 0, 18, 600, 40, "help_title", font="Menu", horz="center", wrap=0)
    for i in range(1, 4):
        label(s, f"help{i}", 36, 76, 528, 350, f"help_page{i}", **({} if i == 1 else {"Visible": 0}))
    dialog_button(s, "Privios", 30, 448, "caption_previous")
    dialog_button(s, "Close", 225, 448, "caption_close")
    dialog_button(s, "Next", 420, 448, "caption_next")
    s.close()


def players(s):
    s.line()
    s.line("; The players: rows are the children of profiles_list with a Tag other than 0.")
    fade(s, "FadeProfileList")
    s.open("window", "profiles_list", AreaRect=area(160, 100, 420, 520), NormalStyle="MenuFrame")
    label(s, "profiles_title", 0, 18, 420, 40, "profiles_title", font="Menu", horz="center", wrap=0)
    s.leaf("staticimage", "selection", AreaRect=area(40, 76, 340, 30), NormalImage="list_highlight:Menu",
           Static=1, Visible=0)
    for i in range(8):
        s.leaf("imagebutton", f"profile_row{i + 1}", AreaRect=area(40, 76 + i * 40, 340, 30), Tag=i + 1,
               Font="Typewriter", TextColor=BUTTON_TEXT, TextHorzAlign="left", TextVertAlign="center",
               TextExtent="12 0")
    dialog_button(s, "new_profile", 20, 420, "caption_new")
    dialog_button(s, "del_profile", 250, 420, "caption_delete")
    dialog_button(s, "close", 135, 466, "caption_ok")
    s.close()
    s.close()

    s.line()
    s.line("; The name prompt: btn_ok is Tag 1, btn_cancel Tag 0.")
    panel(s, "create_new_profile", 170, 205, 400, 250)
    label(s, "create_new_profile_title", 25, 20, 350, 30, "new_profile_title", wrap=0)
    s.leaf("shape", "name_field", AreaRect=area(25, 62, 350, 36), FillColor="E0081018", PenColor="FFD6A85C",
           PenWidth=1, Static=1)
    s.leaf("editbox", "name", AreaRect=area(35, 64, 330, 32), Font="Typewriter", MaxLength=20,
           NormalTextColor=CREAM, CursorColor="FFFFC46E")
    label(s, "profile_exist", 25, 104, 350, 70, "profile_exist_text", Visible=0)
    dialog_button(s, "btn_ok", 40, 190, "caption_ok", Tag=1, Enabled=0)
    dialog_button(s, "btn_cancel", 210, 190, "caption_cancel", Tag=0)
    s.close()

    s.line()
    s.line("; Deleting a player: name shows whom; btn_yes is Tag 1, btn_no Tag 0.")
    question(s, "confirm_profile_delete", 220, lambda: label(s, "name", 25, 90, 350, 36, "", font="Menu",
                                                             horz="center", wrap=0))


def records(s):
    s.line()
    s.line("; The records: time cells are records_list's children with Tag 2, name rows the children of clip")
    s.line("; with Tag 1 (ten rows: the table's capacity); records_empty shows while there is none.")
    fade(s, "RecordsTableList")
    s.open("window", "records_list", AreaRect=area(130, 40, 480, 580), NormalStyle="MenuFrame")
    label(s, "records_title", 0, 14, 480, 40, "records_title", font="Menu", horz="center", wrap=0)
    s.open("widget", "clip", AreaRect=area(40, 62, 300, 440), Static=1)
    s.leaf("staticimage", "selection", AreaRect=area(0, 0, 300, 40), NormalImage="list_highlight:Menu",
           Static=1, Visible=0)
    for i in range(10):
        label(s, f"record_name{i + 1}", 0, i * 44, 300, 40, "", wrap=0, Tag=1, ClipByParent=1)
    s.close()
    for i in range(10):
        label(s, f"record_time{i + 1}", 350, 62 + i * 44, 90, 40, "", horz="right", wrap=0, Tag=2)
    # Shown in place of the rows while the table is empty.
    label(s, "records_empty", 40, 80, 400, 160, "records_empty", horz="center")
    dialog_button(s, "del_list", 60, 518, "caption_erase")
    dialog_button(s, "close", 270, 518, "caption_ok")
    s.close()
    s.close()

    s.line()
    s.line("; Erasing the records: btn_yes is Tag 1, btn_no Tag 0.")
    question(s, "confirm_delete_list", 200)


def hint(s):
    s.line()
    s.line("; The pop-up hint, last so that it draws over everything; its width is the least it takes.")
    s.open("window", "Hint", AreaRect=area(0, 0, 300, 48), NormalStyle="MenuFrame", Static=1, Visible=0)
    label(s, "text", 12, 10, 276, 28, "")
    s.close()


def in_game(s):
    s.line()
    s.line("; The play screen (tools/make_game_scripts.py), under the pop-up hint.")
    s.line("#include \"gui:InGame.agui\"")


def index_script():
    s = Script("; The shell's screens: the main menu, its dialogs, the players and the records.\n"
               "; Generated by tools/make_menu_scripts.py.\n"
               "#include \"gui:resources.agui\"\n\n"
               "; The slate frame of the menu's dialogs.\n"
               "style MenuFrame\n{\n  Image       menu_frame:Menu\n  AutoSlice   all\n  EdgeGlobal  stretch\n"
               "  FillType    tile\n}\n")
    for part in (main_menu, options, start_new_game, yes_no, help_pages, players, records, in_game, hint):
        part(s)
    return s.text()


def loading_script():
    s = Script("; The loading screen: the coast at dusk, the progress bar's track (the bar itself is drawn by\n"
               "; the game at the place of \"progress\") and the caption of the investigation being loaded.\n"
               "; Generated by tools/make_menu_scripts.py.\n\n"
               "fontlist\n{\n  typewriter_2  fonts:typewriter_large.ini\n}\n")
    s.open("window", "LoadingScreen", AreaRect=area(0, 0, 1024, 768), Visible=0)
    s.leaf("staticimage", "loading_back", AreaRect=area(0, 0, 1024, 768), NormalImage="loading_back:LoadingScreen",
           Static=1)
    s.leaf("staticimage", "ColoredInlay", AreaRect=area(0, 0, 1024, 768), NormalImage="inlay:LoadingScreen",
           Static=1)
    s.leaf("staticimage", "progress_track", AreaRect=area(285, 582, 454, 34),
           NormalImage="progress_track:LoadingScreen", Static=1)
    s.leaf("widget", "progress", AreaRect=area(293, 590, 438, 18), Static=1)
    s.leaf("statictext", "InvNumber", AreaRect=area(0, 520, 1024, 44), Font="typewriter_2", Text="prologue",
           TextNormalColor=CREAM, HorzFormatting="center", VertFormatting="center", Static=1, Visible=0)
    s.close()
    return s.text()


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    gui = os.path.join(data, "GameData", "Language", "English", "GUI")
    write_text(os.path.join(gui, "index.agui"), index_script())
    write_text(os.path.join(gui, "LoadingScreen.agui"), loading_script())


if __name__ == "__main__":
    main()
