#!/usr/bin/env python3
"""Writes the list of the demo game's investigations and its second, short investigation, the Harbour:

- GameData/_Investigations/_investigations.list: the investigations in play order (Lighthouse, Harbour);
- GameData/_Investigations/Harbour/: _investigation.ini (the gallery as start room, the inspector alone),
  _rooms.list, the inspector's scripts, the gallery's investigation files (its events score each hidden
  object found) and _events.ini (a welcome, a search of the gallery's hidden objects, the bakery's cake,
  the flower stall's bouquet, the quay's and the snowy pier's photos, the darkroom's prints and the
  banquet's guests, each step followed by the inspector's word that it is done and what comes next, then
  the investigation won as the end of the game, then closed);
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


def step_done(name, after, condition, text_id, jump, room):
    """A step of the case ended: the inspector's word that it is done and what comes next, shown once the
    condition holds, then the jump to the next room once that word is closed."""
    return (f"[ShowMessage]\nEventName = {name}\nAfterEvents = {after}\n{condition}Personage = Inspector\n"
            f"TextId = {text_id}\n\n"
            f"[JumpToRoom]\nEventName = {jump}\nAfterEvents = {name}\nWaitCloseMessage = 1\nJumpRoomName = {room}\n\n")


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
        "; prints the darkroom's photos, seats the banquet's guests; then the case is won and the game ends.\n"
        "; As each step ends the inspector says it is done and what comes next; the next room waits until\n"
        "; that word is closed (a click, or by itself after a while), so a photo stays in sight meanwhile.\n\n"
        "[ShowMessage]\nEventName = Welcome\nPersonage = Inspector\nTextId = harbour_welcome\n\n"
        + step_done("GallerySearched", "Welcome", "WinItemsList = @Inspector:TASK:Gallery\nWaitCloseMessage = 1\n",
                    "harbour_gallery_done", "ToBakery", "Bakery")
        + step_done("CakeDone", "ToBakery", "VisibilityItems = Bakery:PUZZLE_WIN\n", "harbour_cake_done",
                    "ToFlowerStall", "FlowerStall")
        # The photographing rooms (make_photo_rooms.py): the quay once the bouquet is done, the pier once
        # the quay's photo is taken.
        + step_done("BouquetDone", "ToFlowerStall", "VisibilityItems = FlowerStall:PUZZLE_WIN\n",
                    "harbour_bouquet_done", "ToQuay", "Quay")
        + step_done("QuayPhotographed", "ToQuay", "VisibilityItems = Quay:ROOM_WIN\n", "harbour_quay_done",
                    "ToSnowyPier", "SnowyPier")
        # The darkroom (make_darkroom.py) once the pier's photo is taken, then the banquet (make_banquet.py):
        # the darkroom's own word on the prints comes first, then the inspector's on what comes next.
        + step_done("PierPhotographed", "ToSnowyPier", "VisibilityItems = SnowyPier:ROOM_WIN\n", "harbour_pier_done",
                    "ToDarkroom", "Darkroom")
        + step_done("PrintsDone", "ToDarkroom", "VisibilityItems = Darkroom:PUZZLE_WIN\nWaitCloseMessage = 1\n",
                    "harbour_prints_done", "ToBanquet", "Banquet")
        + "[InvestigationWin]\nEventName = Solved\nAfterEvents = ToBanquet\nWaitCloseMessage = 1\n"
        "VisibilityItems = Banquet:PUZZLE_WIN\nIsEndGame = 1\n\n"
        "[InvestigationClose]\nEventName = Closed\nAfterEvents = Solved\n"
    ),
}

TEXTS = (
    "; Texts of the Harbour investigation.\n"
    "harbour_welcome \"The harbour lights are back. One last search of the gallery.\"\n"
    "harbour_task \"Close the case.\"\n"
    "harbour_gallery_done \"The gallery is searched. Next, the bakery: decorate the cake like the sample.\"\n"
    "harbour_cake_done \"The cake is done. Next, the flower stall: a bouquet like the one on the card.\"\n"
    "harbour_bouquet_done \"The bouquet is done. Next, the quay: find the harbour master's things.\"\n"
    "harbour_quay_done \"The quay is photographed. Next, the snowy pier: count the birds.\"\n"
    "harbour_pier_done \"The footprints are photographed. Next, the darkroom: print the photos.\"\n"
    "harbour_prints_done \"The prints are done. Next, the banquet: bring the guests to their chairs.\"\n"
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
