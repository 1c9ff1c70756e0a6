// What the puzzle rooms share about their end: marker items made empty when missing, the win jingle
// with the music paused under it, and leaving the won puzzle when the jingle ends or on a click.
#pragma once
#include <string>

#include "ox2k/util/a_rect.h"

class aSound;
class CDialogSpyGamePanel;
class CResManager;
class CSpyItem;
class CSpyItemManager;
struct RoomFlags;

namespace PuzzleEnding {

// The room's item of that name, created empty and hidden when the room has none.
CSpyItem* MarkerItem(CSpyItemManager& items, const std::string& room, const std::string& name);

// The music that played when the puzzle was won.
struct SavedMusic {
  std::string name;
  std::string group;
};

// With a win sound: the current music is remembered and paused at once, and the sound plays.
void PlayWinSound(aSound* winSound, CResManager* res, SavedMusic& music);
// The won puzzle is left when the win sound has ended, or on a click inside the viewport.
bool IsLeaving(aSound* winSound, const aRect& viewport);
// Leaving: the win sound stops and the remembered music plays again, looped, fading in.
void Leave(aSound* winSound, CResManager* res, const SavedMusic& music);
// The puzzle is over, won or solved: the room's is-puzzle flag is cleared and the panel's "Solve" button
// hidden (the flag alone without a panel).
void EndPuzzle(RoomFlags& flags, CDialogSpyGamePanel* panel);
// The panel's hint count grows by one (nothing without a panel).
void AddHint(CDialogSpyGamePanel* panel);

}  // namespace PuzzleEnding
