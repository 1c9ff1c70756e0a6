#!/usr/bin/env python3
"""Writes the list of the demo game's investigations and its second, short investigation, the Harbour:

- GameData/_Investigations/_investigations.list: the investigations in play order (Lighthouse, Harbour);
- GameData/_Investigations/Harbour/: _investigation.ini (the gallery as start room, the inspector alone),
  _rooms.list, the inspector's scripts, the gallery's investigation files (its events score each hidden
  object found) and _events.ini (a welcome, a search of the gallery's hidden objects, the bakery's cake,
  the flower stall's bouquet, the quay's and the snowy pier's photos, the darkroom's prints and the
  banquet's guests, then the investigation won as the end of the game, then closed);
- GameData/Language/English/_Investigations/Harbour/investigation.txt: its texts.

The Harbour reuses the Lighthouse's gallery room (GameData/_Locations/Rooms/Gallery/, written by
make_demo_rooms.py); its puzzle rooms, the bakery and the flower stall, are make_cake_flowers.py's, its
photographing rooms, the quay and the snowy pier, make_photo_rooms.py's, the darkroom make_darkroom.py's,
the banquet make_banquet.py's. Fixed texts, so every run writes the same bytes.

    tools/make_harbour.py DATA_FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_rooms import ROOMS  # noqa: E402
from make_events import find_score_events  # noqa: E402

NAME = "Harbour"

FILES = {
    "_investigation.ini": (
        "; The Harbour: the inspector's last search of the gallery closes the case.\n"
        "[Main]\nStartRoom = Gallery\nMusic = shore\n\n"
        "[Personages]\nPersonagesList = Inspector\nStartPersonages = Inspector\n"
    ),
    "_rooms.list": "Gallery\nBakery\nFlowerStall\nQuay\nSnowyPier\nDarkroom\nBanquet\n",
    "Inspector.ai": "; The inspector's task for the whole investigation.\n[INVESTIGATION]\nInvTask = harbour_task\n",
    "Gallery/room_ext.ini": "; The gallery in the Harbour investigation.\n[Room]\nMusic = shore\n",
    "Gallery/items_ext.ini": (
        "; The gallery in the Harbour investigation: no way out, the case ends here.\n"
        "[BACKGROUND]\nObject = gallery\n\n[Portrait]\nObject = Portrait\n"
    ),
    "Gallery/_events.ini": "; Events of the gallery in the Harbour investigation.\n" + find_score_events(
        "Gallery", ROOMS["Gallery"][5]),
    "Gallery/Inspector.ai": (
        "; A search of the gallery's hidden objects of its own.\n"
        "[ROOM]\nRoomTask = harbour_search\nISpyItemsCount = 3\nISpyDiffLevel = 2\n\n"
        "[Portrait]\nAbout = portrait_about\n"
    ),
    "_events.ini": (
        "; The Harbour's events: a welcome; once the gallery's list is done the inspector decorates the\n"
        "; bakery's cake, then arranges the flower stall's bouquet, photographs the quay and the snowy pier,\n"
        "; prints the darkroom's photos, seats the banquet's guests; then the case is won and the game ends.\n\n"
        "[ShowMessage]\nEventName = Welcome\nPersonage = Inspector\nTextId = harbour_welcome\n\n"
        "[JumpToRoom]\nEventName = ToBakery\nAfterEvents = Welcome\nWaitCloseMessage = 1\n"
        "WinItemsList = @Inspector:TASK:Gallery\nJumpRoomName = Bakery\n\n"
        "[JumpToRoom]\nEventName = ToFlowerStall\nAfterEvents = ToBakery\nVisibilityItems = Bakery:PUZZLE_WIN\n"
        "JumpRoomName = FlowerStall\n\n"
        # The photographing rooms (make_photo_rooms.py): the quay once the bouquet is done, the pier once
        # the quay's photo is taken; then the banquet (make_banquet.py).
        "[JumpToRoom]\nEventName = ToQuay\nAfterEvents = ToFlowerStall\nVisibilityItems = FlowerStall:PUZZLE_WIN\n"
        "JumpRoomName = Quay\n\n"
        "[JumpToRoom]\nEventName = ToSnowyPier\nAfterEvents = ToQuay\nVisibilityItems = Quay:ROOM_WIN\n"
        "JumpRoomName = SnowyPier\n\n"
        # The darkroom (make_darkroom.py) once the pier's photo is taken, then the banquet (make_banquet.py)
        # once the inspector's word on the prints (the darkroom's own events) is closed: a jump hides it.
        "[JumpToRoom]\nEventName = ToDarkroom\nAfterEvents = ToSnowyPier\nVisibilityItems = SnowyPier:ROOM_WIN\n"
        "JumpRoomName = Darkroom\n\n"
        "[JumpToRoom]\nEventName = ToBanquet\nAfterEvents = ToDarkroom\nWaitCloseMessage = 1\n"
        "VisibilityItems = Darkroom:PUZZLE_WIN\nJumpRoomName = Banquet\n\n"
        "[InvestigationWin]\nEventName = Solved\nAfterEvents = ToBanquet\nWaitCloseMessage = 1\n"
        "VisibilityItems = Banquet:PUZZLE_WIN\nIsEndGame = 1\n\n"
        "[InvestigationClose]\nEventName = Closed\nAfterEvents = Solved\n"
    ),
}

TEXTS = (
    "; Texts of the Harbour investigation.\n"
    "harbour_welcome \"The harbour lights are back. One last search of the gallery.\"\n"
    "harbour_task \"Close the case.\"\n"
)


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game = os.path.join(sys.argv[1], "GameData")
    investigations = os.path.join(game, "_Investigations")
    write_text(os.path.join(investigations, "_investigations.list"), "Lighthouse\n" + NAME + "\n")
    for name, text in FILES.items():
        write_text(os.path.join(investigations, NAME, name), text)
    write_text(os.path.join(game, "Language", "English", "_Investigations", NAME, "investigation.txt"), TEXTS)


if __name__ == "__main__":
    main()
