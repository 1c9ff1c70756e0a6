/*
 * Gathers the registration results of the twenty event kinds into one answer. Because each kind's
 * flag is referenced here, every kind becomes part of any program that calls EventKindsRegistered.
 */
#include "game/SpyGame/SpyEvents/EventKinds.h"

#include "game/SpyGame/SpyEvents/EAddISpyToTask.h"
#include "game/SpyGame/SpyEvents/EAddScore.h"
#include "game/SpyGame/SpyEvents/EChangePersonageInfo.h"
#include "game/SpyGame/SpyEvents/EChangePersonages.h"
#include "game/SpyGame/SpyEvents/EChangeVisibleTasks.h"
#include "game/SpyGame/SpyEvents/EDelFromInventory.h"
#include "game/SpyGame/SpyEvents/EEventForComics.h"
#include "game/SpyGame/SpyEvents/EEventForItem.h"
#include "game/SpyGame/SpyEvents/EInvestigationClose.h"
#include "game/SpyGame/SpyEvents/EInvestigationWin.h"
#include "game/SpyGame/SpyEvents/EJumpToRoom.h"
#include "game/SpyGame/SpyEvents/ELocationFinish.h"
#include "game/SpyGame/SpyEvents/EMagicStarsChanger.h"
#include "game/SpyGame/SpyEvents/ENpcItemIdent.h"
#include "game/SpyGame/SpyEvents/EPersonagesDialog.h"
#include "game/SpyGame/SpyEvents/EPlayClip.h"
#include "game/SpyGame/SpyEvents/EPlayFlash.h"
#include "game/SpyGame/SpyEvents/ESearchFinish.h"
#include "game/SpyGame/SpyEvents/ESetTaskCompleted.h"
#include "game/SpyGame/SpyEvents/EShowMessage.h"

namespace SpyEvents {

// Each flag holds the result of that kind's RegisterClass from static initialisation; the events
// manager reads them at run time. A flag is false only when the registry already held the name,
// for example when two classes both return "PlayClip": the one initialised second gets false, and
// so does this function.
bool EventKindsRegistered() {
  // Reading the flags is what links the kinds in.
  const bool flags[] = {
      EAddISpyToTask::ms_registered,
      EAddScore::ms_registered,
      EChangePersonageInfo::ms_registered,
      EChangePersonages::ms_registered,
      EChangeVisibleTasks::ms_registered,
      EDelFromInventory::ms_registered,
      EEventForComics::ms_registered,
      EEventForItem::ms_registered,
      EInvestigationClose::ms_registered,
      EInvestigationWin::ms_registered,
      EJumpToRoom::ms_registered,
      ELocationFinish::ms_registered,
      EMagicStarsChanger::ms_registered,
      ENpcItemIdent::ms_registered,
      EPersonagesDialog::ms_registered,
      EPlayClip::ms_registered,
      EPlayFlash::ms_registered,
      ESearchFinish::ms_registered,
      ESetTaskCompleted::ms_registered,
      EShowMessage::ms_registered};
  // The first false ends the loop. The order of the array decides only which kind is looked at
  // first, never the result.
  for (bool registered : flags)
    if (!registered) return false;
  return true;
}

}  // namespace SpyEvents
