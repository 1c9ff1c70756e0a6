// The end of a puzzle room: markers, win jingle, music.
#include "game/SpyGame/Rooms/Puzzles/PuzzleEnding.h"

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/resources/ResManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"

namespace PuzzleEnding {

// Creates an empty item at the origin with no size only when none exists, then returns the
// manager's lookup, so repeated calls reuse it.
CSpyItem* MarkerItem(CSpyItemManager& items, const std::string& room, const std::string& name) {
  if (!items.HasItem(name)) items.CreateEmptyItem(ItemIdent::ItemIdentFromNames(room, name), {0.0f, 0.0f}, 0, 0, false);
  return items.GetItem(name);
}

void PlayWinSound(aSound* winSound, CResManager* res, SavedMusic& music) {
  if (!winSound) return;
  // The current music's name and group are recorded before pausing, so Leave can restart it;
  // without a music manager the jingle plays anyway.
  if (aMusicManager* manager = res ? res->GetMusicManager() : nullptr) {
    music.name = manager->GetCurrentMusic(music.group);
    manager->Pause(false);
  }
  winSound->Play(false, false);
}

// A click inside the viewport leaves at any time; otherwise leaving waits for the jingle to end,
// and without a jingle only a click leaves.
bool IsLeaving(aSound* winSound, const aRect& viewport) {
  const PlayMouse mouse = PlayMouse::Read();
  if (mouse.clicked && viewport.Contains(int16_t(mouse.x), int16_t(mouse.y))) return true;
  return winSound && !winSound->IsPlaying();
}

void Leave(aSound* winSound, CResManager* res, const SavedMusic& music) {
  if (winSound) winSound->Stop();
  aMusicManager* manager = res ? res->GetMusicManager() : nullptr;
  // Music is restarted only when PlayWinSound recorded a name.
  if (manager && !music.name.empty()) manager->Play(music.name, music.group, true, true);
}

// Clears the room's puzzle flag and hides the panel's Solve button when there is a panel.
void EndPuzzle(RoomFlags& flags, CDialogSpyGamePanel* panel) {
  flags.isPuzzle = false;
  if (panel) panel->SetControlVisible(CDialogSpyGamePanel::Solve, false);
}

void AddHint(CDialogSpyGamePanel* panel) {
  if (panel) panel->SetHintsCount(panel->GetHintsCount() + 1);
}

}  // namespace PuzzleEnding
