#!/usr/bin/env python3
"""Writes the scripted events of the demo investigation, the Lighthouse:

- GameData/_Investigations/Lighthouse/_events.ini: the investigation's own events (a welcome, the jump
  into the keeper's study, the keeper taking over the search, the investigation won and closed);
- GameData/_Investigations/Lighthouse/KeeperStudy/_events.ini: the study's events (a message on entry,
  the note's task set done, the search finished, the keeper learning about the clock).

Between them the two files use every condition key an event has; the study's texts are in its room.txt
(make_keeper_study.py). Fixed texts, so every run writes the same bytes.

    tools/make_events.py DATA_FOLDER
"""
import os
import sys

INVESTIGATION = "_Investigations/Lighthouse/"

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

; Once the inspector holds the logbook, the keeper carries on in the study with it.
[ChangePersonages]
EventName = KeeperTakesOver
AfterEvents = ToStudy
BeforeEvents = Solved
Personage = Inspector
ItemInInventory = Book
WaitCloseMessage = 1
QuitPersonages = Inspector
NewPersonages = Keeper
SendItemsList = Inspector:Book>Keeper
IsGoToMap = 0

[InvestigationWin]
EventName = Solved
AfterEvents = KeeperTakesOver
WaitCloseMessage = 1
WinItemsList = KeeperStudy:Clock, @Keeper:TASK:KeeperStudy
IsEndGame = 0

; Once the win has been shown, the case is over.
[InvestigationClose]
EventName = Closed
AfterEvents = Solved
"""

STUDY_EVENTS = """\
; Events of the keeper's study, tested before the investigation's own.

[ShowMessage]
EventName = StudyEntered
Location = KeeperStudy
NotInCloseUp = 1
BeforeEvents = StudySearched
TextId = study_enter

; Reading the note on the desk counts as clicking it.
[SetTaskCompleted]
EventName = NoteRead
Location = KeeperStudy
AfterEvents = StudyEntered
WaitCloseMessage = 1
VisibilityItems = KeeperStudy:Note
TaskItem = KeeperStudy:Note
ActionType = Click
AddScore = 50

[SearchFinish]
EventName = StudySearched
Location = KeeperStudy
AfterEvents = NoteRead
WaitCloseMessage = 1
WinItemsList = @Inspector:ISPY:KeeperStudy, KeeperStudy:Book
VisibilityItems = !KeeperStudy:Book
TextId = study_searched
IsGoToMap = 0

[ChangePersonageInfo]
EventName = KeeperKnowsClock
Location = KeeperStudy
Personage = Keeper
ForPersonage = Keeper
Item = KeeperStudy:Clock
TypeInfo = About
NewInfo = keeper_clock_about
"""

def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(text)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    game = os.path.join(data, "GameData")
    write_text(os.path.join(game, INVESTIGATION, "_events.ini"), INVESTIGATION_EVENTS)
    write_text(os.path.join(game, INVESTIGATION, "KeeperStudy", "_events.ini"), STUDY_EVENTS)


if __name__ == "__main__":
    main()
