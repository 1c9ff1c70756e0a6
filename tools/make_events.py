#!/usr/bin/env python3
"""Writes the scripted events of the demo investigation, the Lighthouse:

- GameData/_Investigations/Lighthouse/_events.ini: the investigation's own events (a welcome, the jump
  into the keeper's study, the keeper taking over once the inspector has searched the study and the
  gallery, the investigation won, its cut-scenes (the lantern's clip with the keeper's animation, the
  Flash film, the keeper's comic) and the close);
- GameData/_Investigations/Lighthouse/KeeperStudy/_events.ini: the study's events (a message on entry,
  the note's task set done, the study's list done (sending the inspector on to the gallery while the
  gallery's list is open), the keeper learning about the clock);
- GameData/_Investigations/Lighthouse/Gallery/_events.ini and ClockCloseUp/_events.ini: a message when
  the room's list is done; the gallery's search and place finished, which sends the inspector back to the
  study; in the close-up the clock set running again and the keeper's last step shown in his list.

The story a player follows: the inspector searches the study (hidden objects, the logbook, the key in the
chest opening the drawer, the letter in the drawer going into the evidence box), then the gallery (hidden
objects, the painting); back in the study the keeper takes over, winds the clock and searches its
close-up, and reads the letter in the evidence box; then the case is won. On the way the gallery's
search and the place are finished (the inspector goes back by the map), the keeper is called by phone
to take over, talks with the inspector and knows his logbook before he can open the clock, and puts the
clock's parts back, which sets it running. The player may search the gallery before the study and open
the evidence box before the clock: each message is true in either order, where a room's events choose
between two words on what has been done.
Every event that waits for the player waits on a message that closes by itself, but for the keeper's
comic, which the player ends with its finish button.

Between them the files use every condition key an event has; the rooms' texts are in their room.txt
(make_keeper_study.py, make_demo_rooms.py). Fixed texts, so every run writes the same bytes.

    tools/make_events.py DATA_FOLDER
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_rooms import ROOMS, STEP_POINTS  # noqa: E402
from make_keeper_study import STUDY_ITEMS  # noqa: E402

INVESTIGATION = "_Investigations/Lighthouse/"

# Points for each hidden object found. A personage's pick score counts only for an item put into its
# inventory; a hidden object goes into the panel's display instead, where its item file makes it won
# (IsWinItem = InInventory), and one AddScore event per item of the room's events adds its points.
FIND_POINTS = 10

# Points for a puzzle done by hand. A puzzle room shows its HUMAN_COMPLETED marker only when the player's
# own work won it, never after Solve, so an AddScore event waiting on that marker scores the player alone.
PUZZLE_POINTS = 100


def puzzle_score_event(room, points=PUZZLE_POINTS):
    """The AddScore event of a puzzle room done by hand."""
    return (f"\n; The puzzle done by hand scores; solved by the Solve button it scores nothing.\n"
            f"[AddScore]\nEventName = {room}DoneByHand\nVisibilityItems = {room}:HUMAN_COMPLETED\n"
            f"AddScore = {points}\n")


def find_score_events(room, items_ini):
    """The AddScore events of the room's hidden objects: one per item that the room's items.ini text
    makes won once found. A section listing several objects makes one item per object, named after it in
    upper case."""
    events = "\n; Each hidden object found scores.\n"
    sections = [part.split("\n") for part in ("\n" + items_ini).split("\n[")[1:]]
    for lines in sections:
        keys = dict(line.split(" = ", 1) for line in lines[1:] if " = " in line)
        if keys.get("IsWinItem") != "InInventory":
            continue
        objects = [name for name in keys.get("Object", "").replace(",", " ").split() if name]
        names = [name.upper() for name in objects] if len(objects) > 1 else [lines[0].rstrip("]")]
        events += "".join(f"\n[AddScore]\nWinItemsList = {room}:{name}\nAddScore = {FIND_POINTS}\n" for name in names)
    return events

# After the lantern's clip: the Flash film of the lighthouse (it runs its length; skip goes to its key
# frames) and the keeper's comic of that night (three pages), each with its own music.
FILM_AND_COMIC_EVENTS = """
[PlayFlash]
EventName = LighthouseFilm
AfterEvents = Epilogue
FlashFile = lighthouse.swf
MusicName = shore

[EventForComics]
EventName = KeeperComic
AfterEvents = LighthouseFilm
ComicsName = keeper_night
ComicsMusic = winter_dream
"""

INVESTIGATION_EVENTS = """\
; The Lighthouse's own events, tested in this order after those of the current room.

[ShowMessage]
EventName = Welcome
Personage = Inspector
TextId = lighthouse_welcome

[JumpToRoom]
EventName = ToStudy
AfterEvents = Welcome
WaitCloseMessage = 1
JumpRoomName = KeeperStudy
MapDisable = 1

; Once the inspector has done the study's and the gallery's lists and is back in the study with the
; logbook, the keeper carries on with it.
[ChangePersonages]
EventName = KeeperTakesOver
AfterEvents = ToStudy
BeforeEvents = Solved
Location = KeeperStudy
Personage = Inspector
ItemInInventory = Book
WinItemsList = @Inspector:TASK:KeeperStudy, @Inspector:TASK:Gallery
WaitCloseMessage = 1
TextIdPrefix = keeper_call
QuitPersonages = Inspector
NewPersonages = Keeper
SendItemsList = Inspector:Book>Keeper
IsGoToMap = 0

; Won once every step is done: the study's list with its drawer, the gallery's list, the clock's close-up
; and the letter read in the evidence box.
[InvestigationWin]
EventName = Solved
AfterEvents = StudyTalk
WaitCloseMessage = 1
WinItemsList = @Inspector:TASK:KeeperStudy, KeeperStudy:Drawer, @Inspector:TASK:Gallery, @Keeper:TASK:ClockCloseUp, @Keeper:EvidenceBox:Letter
IsEndGame = 0

; The win is followed by the lantern's cut-scene, with the music ducked under its waves; the keeper
; holding out his lantern comes in after a second and shrinks into the corner as the clip runs.
[PlayClip]
EventName = Epilogue
AfterEvents = Solved
ClipFile = lantern.clip
AnimFile = keeper.ini
PauseBeforePlayAnim = 1
AnimZoom = 2
LocalMusicVolume = 0.3
RestoreMusicAtEnd = 1
""" + FILM_AND_COMIC_EVENTS + """
; Once the cut-scenes have been shown, the case is over.
[InvestigationClose]
EventName = Closed
AfterEvents = KeeperComic
"""

STUDY_EVENTS = """\
; Events of the keeper's study, tested before the investigation's own.

[ShowMessage]
EventName = StudyEntered
Location = KeeperStudy
NotInCloseUp = 1
BeforeEvents = StudySearched
TextId = study_enter

; Reading the note on the desk counts as clicking it. Closing the opening message scores nothing: points
; come from what the player finds.
[SetTaskCompleted]
EventName = NoteRead
Location = KeeperStudy
AfterEvents = StudyEntered
WaitCloseMessage = 1
VisibilityItems = KeeperStudy:Note
TaskItem = KeeperStudy:Note
ActionType = Click

; The study's list done while the gallery's is open: the message points through the door to the gallery.
; Done after the gallery's, StudySearchedLast at the end of this file speaks instead.
[ShowMessage]
EventName = StudySearched
Location = KeeperStudy
AfterEvents = NoteRead
WaitCloseMessage = 1
WinItemsList = @Inspector:TASK:KeeperStudy, !@Inspector:TASK:Gallery
VisibilityItems = !KeeperStudy:Book
TextId = study_searched

[ChangePersonageInfo]
EventName = KeeperKnowsClock
Location = KeeperStudy
Personage = Keeper
ForPersonage = Keeper
Item = KeeperStudy:Clock
TypeInfo = About
NewInfo = keeper_clock_about

; The note asks for the logbook: once the logbook is taken, the note is gone from the desk.
[EventForItem]
EventName = NoteDone
Location = KeeperStudy
AfterEvents = NoteRead
VisibilityItems = !KeeperStudy:Book
HideItem = KeeperStudy:Note
"""

GALLERY_EVENTS = """\
; Events of the gallery in the Lighthouse investigation.

[ShowMessage]
EventName = GallerySearched
Location = Gallery
Personage = Inspector
WaitCloseMessage = 1
WinItemsList = @Inspector:TASK:Gallery
TextId = gallery_searched

; The painting looked at closely (a click on it, the inspector's task) scores.
[AddScore]
EventName = PaintingSeen
WinItemsList = @Inspector:Gallery:Portrait
AddScore = %d
""" % STEP_POINTS

CLOSE_UP_EVENTS = """\
; Events of the clock's close-up.

[ShowMessage]
EventName = ClockMended
Location = ClockCloseUp
Personage = Keeper
WaitCloseMessage = 1
WinItemsList = @Keeper:TASK:ClockCloseUp
TextId = clock_mended
"""

# The keeper's talk with the inspector once he has arrived, and the logbook he is handed, identified.
STUDY_TALK_EVENTS = """\

; As soon as the call has ended, before the keeper can touch the clock, the inspector and the keeper
; talk it over in the study.
[PersonagesDialog]
EventName = StudyTalk
AfterEvents = KeeperTakesOver
WaitCloseMessage = 1
Location = KeeperStudy
Personage = Keeper
DialogWithPersonages = Inspector
TextIdPrefix = study_talk

; The logbook the inspector handed over: the keeper knows it for his own.
[NpcItemIdent]
EventName = LogbookKnown
AfterEvents = StudyTalk
Location = KeeperStudy
Personage = Keeper
ItemInInventory = Book
NPC_Image = photo_keeper
TextId = book_ident
ShowItem = KeeperStudy:Book
"""

# The clock mended, wherever the keeper is by then: the keeper's list names the step left, the letter in the
# evidence box. The study's clock runs again (its dial leaves a quarter past three, its pendulum swings)
# only when the close-up's hands do, as the keeper says the parts are back: not when the last part is
# found, which would show it running behind the close-up before his word.
CLOCK_RUNS_EVENTS = """\

[EventForItem]
EventName = StudyClockRuns
VisibilityItems = ClockCloseUp:HandsRunning
HideItem = KeeperStudy:PendulumStill
ShowItem = KeeperStudy:ClockRunning

[EventForItem]
EventName = PendulumSwings
AfterEvents = StudyClockRuns
ShowItem = KeeperStudy:Pendulum

[ChangeVisibleTasks]
EventName = LetterLeft
Personage = Keeper
WinItemsList = @Keeper:TASK:ClockCloseUp
ShowInvTasks = Letter

; Over the keeper's list in the study: the clock runs again, in place of winding it.
[ChangePersonageInfo]
EventName = StudyListHeader
WinItemsList = @Keeper:TASK:ClockCloseUp
ForPersonage = Keeper
Item = KeeperStudy:ROOM
TypeInfo = RoomTask
NewInfo = clock_runs
"""

# The study's list done after the gallery's: both searches are over, and the keeper's call follows. After
# the score events, so that a save made before it was added keeps its events' flags in place.
STUDY_LAST_EVENTS = """
; The study's list done once the gallery's is: nothing points to the gallery any more.
[ShowMessage]
EventName = StudySearchedLast
Location = KeeperStudy
AfterEvents = NoteRead
BeforeEvents = StudySearched
WaitCloseMessage = 1
WinItemsList = @Inspector:TASK:KeeperStudy, @Inspector:TASK:Gallery
VisibilityItems = !KeeperStudy:Book
TextId = study_searched_last
"""

# The gallery's search done and the place finished: the inspector is sent to the map.
GALLERY_END_EVENTS = """\

[SearchFinish]
EventName = GalleryDone
Location = Gallery
Personage = Inspector
AfterEvents = GallerySearched
WaitCloseMessage = 1
TextId = gallery_done

; The gallery leaves the inspector's map; the study is reached by the map.
[LocationFinish]
EventName = GalleryFinished
Location = Gallery
Personage = Inspector
AfterEvents = GalleryDone
TextId = gallery_finished
"""

# Every part back behind the dial: the keeper says so, and it counts; the close-up's hands leave a quarter
# past three. The keeper's word sends him to the letter while he has not read it yet (PARTS_BACK_READ_EVENT,
# at the end of the file, when he has).
CLOSE_UP_END_EVENTS = """\

[EventForItem]
EventName = PartsBack
Location = ClockCloseUp
Personage = Keeper
AfterEvents = ClockMended
WaitCloseMessage = 1
WinItemsList = !@Keeper:EvidenceBox:Letter
NPC_Image = photo_keeper
TextId = clock_parts_back
HideItem = ClockCloseUp:Hands
ShowItem = ClockCloseUp:HandsRunning
AddScore = 30

; Over the keeper's list here, once the hands run: the clock runs again.
[ChangePersonageInfo]
EventName = CloseUpListHeader
VisibilityItems = ClockCloseUp:HandsRunning
ForPersonage = Keeper
Item = ClockCloseUp:ROOM
TypeInfo = RoomTask
NewInfo = clock_runs
"""

# The parts back when the keeper has read the letter in the evidence box already: the same, without sending
# him there. After the score events, so that an older save keeps its events' flags in place.
PARTS_BACK_READ_EVENT = """
; Every part back, the letter read before: the keeper's word says no more than the clock runs again.
[EventForItem]
EventName = PartsBackLetterRead
Location = ClockCloseUp
Personage = Keeper
AfterEvents = ClockMended
BeforeEvents = PartsBack
WaitCloseMessage = 1
WinItemsList = @Keeper:EvidenceBox:Letter
NPC_Image = photo_keeper
TextId = clock_parts_back_read
HideItem = ClockCloseUp:Hands
ShowItem = ClockCloseUp:HandsRunning
AddScore = 30
"""


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    game = os.path.join(data, "GameData")
    write_text(os.path.join(game, INVESTIGATION, "_events.ini"),
               INVESTIGATION_EVENTS + STUDY_TALK_EVENTS + CLOCK_RUNS_EVENTS)
    write_text(os.path.join(game, INVESTIGATION, "KeeperStudy", "_events.ini"),
               STUDY_EVENTS + find_score_events("KeeperStudy", STUDY_ITEMS) + STUDY_LAST_EVENTS)
    write_text(os.path.join(game, INVESTIGATION, "Gallery", "_events.ini"),
               GALLERY_EVENTS + GALLERY_END_EVENTS + find_score_events("Gallery", ROOMS["Gallery"][5]))
    write_text(os.path.join(game, INVESTIGATION, "ClockCloseUp", "_events.ini"),
               CLOSE_UP_EVENTS + CLOSE_UP_END_EVENTS + find_score_events("ClockCloseUp", ROOMS["ClockCloseUp"][5]) +
               PARTS_BACK_READ_EVENT)


if __name__ == "__main__":
    main()
