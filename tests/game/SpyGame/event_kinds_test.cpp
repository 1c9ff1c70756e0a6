// The scripted event kinds: registry names, their keys with modes and defaults, the base keys each kind
// turns off or requires, the item-transfer grammar and the jump's conflict warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Investigation.h"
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
#include "game/SpyGame/SpyEvents/EventKinds.h"
#include "ox2k/core/a_optionsFile.h"
#include "support/test_support.h"

using namespace SpyEvents;
using testing_support::LogCapture;
using Strings = std::vector<std::string>;

namespace {

// The log line expected when a kind's required key is missing from its section.
std::string required(const std::string& key, const std::string& kind) {
  return "Event system: not found required key '" + key + "' in event '" + kind + "'!";
}

// The warning expected when a section sets a base key that the kind ignores.
std::string notUsed(const std::string& key, const std::string& kind) {
  return "Event system: warning, key '" + key + "' in event '" + kind + "' not used.";
}

// One investigation and one options file serve every read, and each read replaces the loaded text
// with a single section.
class EventKindsTest : public ::testing::Test {
 protected:
  // An event of the section's class, initialised with the investigation and read from the section.
  std::shared_ptr<CSpyEventBase> read(const std::string& section, const std::string& keys) {
    const std::string text = "[" + section + "]\n" + keys;
    ini.LoadMemory(text.data(), text.size(), "_events.ini");
    // The section name is the registry key. An unregistered name yields null, which read passes on
    // to the caller.
    std::shared_ptr<CSpyEventBase> event = EventClassRegistry::Get().Create(section);
    if (!event) return nullptr;
    // Init must come first: without an owning investigation, ReadFromIniFile reads nothing, as
    // AKindWithoutOwnerReadsNothing shows.
    event->Init(&investigation, nullptr);
    event->ReadFromIniFile(ini);
    return event;
  }

  template <class Kind>
  std::shared_ptr<Kind> readAs(const std::string& keys) {
    // dynamic_pointer_cast yields null if the registry builds some other class for that name, so
    // callers that dereference the result would fail.
    return std::dynamic_pointer_cast<Kind>(read(Kind::GetClassStaticName(), keys));
  }

  // Starts a new log: only what follows counts.
  void freshLog() {
    // The old capture is destroyed before the new one is made, so the two never exist together and
    // earlier lines are dropped.
    log.reset();
    log = std::make_unique<LogCapture>();
  }

  CInvestigation investigation;
  // Kept as a member, so a test can call ReadFromIniFile again on the section it last loaded.
  aOptionsFile ini;
  // Made with the fixture, so it holds everything logged from the first read on, until freshLog
  // replaces it.
  std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
};

// One kind: its section name, its keys all set, what must then be held, and what an empty section holds
// with the required keys it reports.
struct KindCase {
  // The registry and section name of the kind.
  std::string name;
  // The kind's own keys, each set away from its default; read adds EventName and AfterEvents in
  // front.
  std::string keys;
  // Checks the values taken from those keys.
  std::function<void(const CSpyEventBase&)> checkRead;
  // Keys that an empty section must report exactly once each; empty when the kind requires none.
  Strings requiredKeys;
  // Checks the values a kind holds when its section is empty.
  std::function<void(const CSpyEventBase&)> checkDefaults;
};

template <class Kind>
const Kind& as(const CSpyEventBase& event) {
  // A reference dynamic_cast throws std::bad_cast on a mismatched class, which fails the test
  // instead of reading the wrong object.
  return dynamic_cast<const Kind&>(event);
}

const std::vector<KindCase>& kindCases() {
  // Built once on the first call. It holds 20 kinds, a count that EveryKindIsMadeByItsSectionName
  // asserts.
  static const std::vector<KindCase> cases = {
      {"AddISpyToTask", "ISpyCount = 3\n", [](const CSpyEventBase& e) { EXPECT_EQ(as<EAddISpyToTask>(e).GetISpyCount(), 3); },
       {"ISpyCount"}, [](const CSpyEventBase& e) { EXPECT_EQ(as<EAddISpyToTask>(e).GetISpyCount(), 0); }},
      {"AddScore", "AddScore = -25\n", [](const CSpyEventBase& e) { EXPECT_EQ(as<EAddScore>(e).GetAddScore(), -25); },
       {"AddScore"}, [](const CSpyEventBase& e) { EXPECT_EQ(as<EAddScore>(e).GetAddScore(), 0); }},
      {"ChangePersonageInfo",
       "ForPersonage = Keeper\nItem = ROOM:Study\nTypeInfo = FirstEnter\nNewInfo = study_first\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangePersonageInfo>(e);
         EXPECT_EQ(k.GetForPersonage(), "Keeper");
         EXPECT_EQ(k.GetItem(), "ROOM:Study");
         EXPECT_EQ(k.GetTypeInfo(), "FirstEnter");
         EXPECT_EQ(k.GetNewInfo(), "study_first");
       },
       {"Item", "TypeInfo", "NewInfo"},
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangePersonageInfo>(e);
         // All four strings default to empty, so their concatenation is empty. ForPersonage is the
         // one key here that is not required.
         EXPECT_EQ(k.GetForPersonage() + k.GetItem() + k.GetTypeInfo() + k.GetNewInfo(), "");
       }},
      {"ChangePersonages",
       "QuitPersonages = Inspector\nNewPersonages = Keeper, Inspector\nTextIdPrefix = call_keeper\n"
       "Ringtone = phone\nIsGoToMap = 0\nSendItemsList = Inspector:Book>Keeper\n"
       "SendFinishedTasks = Study:Book:Keeper\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangePersonages>(e);
         EXPECT_EQ(k.GetQuitPersonages(), Strings{"Inspector"});
         EXPECT_EQ(k.GetNewPersonages(), (Strings{"Keeper", "Inspector"}));
         EXPECT_EQ(k.GetTextIdPrefix(), "call_keeper");
         EXPECT_EQ(k.GetRingtone(), "phone");
         // IsGoToMap = 0 turns off a default of true, which the defaults check below confirms.
         EXPECT_FALSE(k.IsGoToMap());
         ASSERT_EQ(k.GetSendItems().size(), 1u);
         // "Inspector:Book>Keeper" parses into a single transfer whose target is Keeper.
         EXPECT_EQ(k.GetSendItems()[0].toPersonage, "Keeper");
         EXPECT_EQ(k.GetSendFinishedTasks(), Strings{"Study:Book:Keeper"});
       },
       {},
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangePersonages>(e);
         EXPECT_TRUE(k.GetQuitPersonages().empty() && k.GetNewPersonages().empty());
         EXPECT_EQ(k.GetTextIdPrefix() + k.GetRingtone(), "");
         EXPECT_TRUE(k.IsGoToMap());
         EXPECT_TRUE(k.GetSendItems().empty() && k.GetSendFinishedTasks().empty());
       }},
      {"ChangeVisibleTasks",
       "HideRoomTasks = Study:Clues\nShowRoomTasks = Study:Books, Hall:Keys\nHideInvTasks = Find\n"
       "ShowInvTasks = Ask, Leave\nMoveShowTaskToBottom = 1\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangeVisibleTasks>(e);
         EXPECT_EQ(k.GetHideRoomTasks(), Strings{"Study:Clues"});
         EXPECT_EQ(k.GetShowRoomTasks(), (Strings{"Study:Books", "Hall:Keys"}));
         EXPECT_EQ(k.GetHideInvTasks(), Strings{"Find"});
         EXPECT_EQ(k.GetShowInvTasks(), (Strings{"Ask", "Leave"}));
         EXPECT_TRUE(k.IsMoveShowTaskToBottom());
       },
       {},
       [](const CSpyEventBase& e) {
         const auto& k = as<EChangeVisibleTasks>(e);
         EXPECT_TRUE(k.GetHideRoomTasks().empty() && k.GetShowRoomTasks().empty());
         EXPECT_TRUE(k.GetHideInvTasks().empty() && k.GetShowInvTasks().empty());
         // The tasks are not moved to the bottom unless the key asks for it.
         EXPECT_FALSE(k.IsMoveShowTaskToBottom());
       }},
      {"DelFromInventory", "DelItems = Key Book\n",
       [](const CSpyEventBase& e) { EXPECT_EQ(as<EDelFromInventory>(e).GetDelItems(), (Strings{"Key", "Book"})); },
       {"DelItems"}, [](const CSpyEventBase& e) { EXPECT_TRUE(as<EDelFromInventory>(e).GetDelItems().empty()); }},
      {"EventForComics", "ComicsName = Storm\nComicsMusic = Tense:Comics\n",
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<EEventForComics>(e).GetComicsName(), "Storm");
         EXPECT_EQ(as<EEventForComics>(e).GetComicsMusic(), "Tense:Comics");
       },
       {"ComicsName"},
       [](const CSpyEventBase& e) {
         // Both names default to empty, so their concatenation is empty.
         EXPECT_EQ(as<EEventForComics>(e).GetComicsName() + as<EEventForComics>(e).GetComicsMusic(), "");
       }},
      {"EventForItem",
       "NPC_Image = keeper_face\nTextId = keeper_box\nHideItem = Study:Box\nShowItem = Study:OpenBox\nAddScore = 40\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EEventForItem>(e);
         EXPECT_EQ(k.GetNpcImage(), "keeper_face");
         EXPECT_EQ(k.GetTextId(), "keeper_box");
         EXPECT_EQ(k.GetHideItem(), "Study:Box");
         EXPECT_EQ(k.GetShowItem(), "Study:OpenBox");
         EXPECT_EQ(k.GetAddScore(), 40);
       },
       {},
       [](const CSpyEventBase& e) {
         const auto& k = as<EEventForItem>(e);
         EXPECT_EQ(k.GetNpcImage() + k.GetTextId() + k.GetHideItem() + k.GetShowItem(), "");
         EXPECT_EQ(k.GetAddScore(), 0);
       }},
      {"InvestigationClose", "", [](const CSpyEventBase&) {}, {}, [](const CSpyEventBase&) {}},
      {"InvestigationWin", "IsEndGame = 1\nIsGoToMap = 2\n",
       [](const CSpyEventBase& e) {
         EXPECT_TRUE(as<EInvestigationWin>(e).IsEndGame());
         // IsGoToMap = 2 reads as true: any non-zero value counts.
         EXPECT_TRUE(as<EInvestigationWin>(e).IsGoToMap());
       },
       {},
       [](const CSpyEventBase& e) {
         EXPECT_FALSE(as<EInvestigationWin>(e).IsEndGame());
         EXPECT_FALSE(as<EInvestigationWin>(e).IsGoToMap());
       }},
      {"JumpToRoom", "JumpRoomName = Hall\nCloseUpMode = 1\nMapDisable = 1\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EJumpToRoom>(e);
         EXPECT_EQ(k.GetJumpRoomName(), "Hall");
         EXPECT_TRUE(k.IsCloseUpMode());
         // BackDisable is left unset and stays false, so no conflict warning arises here.
         EXPECT_FALSE(k.IsBackDisable());
         EXPECT_TRUE(k.IsMapDisable());
       },
       {"JumpRoomName"},
       [](const CSpyEventBase& e) {
         const auto& k = as<EJumpToRoom>(e);
         EXPECT_EQ(k.GetJumpRoomName(), "");
         EXPECT_FALSE(k.IsCloseUpMode() || k.IsBackDisable() || k.IsMapDisable());
       }},
      {"LocationFinish", "TextId = all_found\nDisableOnMap = 0\nHideOnMap = 1\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<ELocationFinish>(e);
         EXPECT_EQ(k.GetTextId(), "all_found");
         // Both keys reverse their defaults: DisableOnMap defaults to true and HideOnMap to false.
         EXPECT_FALSE(k.IsDisableOnMap());
         EXPECT_TRUE(k.IsHideOnMap());
       },
       {},
       [](const CSpyEventBase& e) {
         const auto& k = as<ELocationFinish>(e);
         EXPECT_EQ(k.GetTextId(), "");
         EXPECT_TRUE(k.IsDisableOnMap());
         EXPECT_FALSE(k.IsHideOnMap());
       }},
      {"MagicStarsChanger", "Items = Study:Clock, Study:Book\nShowStars = 1\nAddScore = 5\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EMagicStarsChanger>(e);
         EXPECT_EQ(k.GetItems(), (Strings{"Study:Clock", "Study:Book"}));
         EXPECT_TRUE(k.IsShowStars());
         EXPECT_EQ(k.GetAddScore(), 5);
       },
       {"Items"},
       [](const CSpyEventBase& e) {
         const auto& k = as<EMagicStarsChanger>(e);
         EXPECT_TRUE(k.GetItems().empty());
         EXPECT_FALSE(k.IsShowStars());
         EXPECT_EQ(k.GetAddScore(), 0);
       }},
      {"NpcItemIdent",
       "ItemInInventory = Lens\nNPC_Image = keeper_face\nTextId = keeper_lens\nShowItem = Study:Lens\n"
       "IsDelItem = 1\nOpenItem = Study:Drawer\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<ENpcItemIdent>(e);
         // The ItemInInventory key is kept as the item to remove.
         EXPECT_EQ(k.GetItemToRemove(), "Lens");
         EXPECT_EQ(k.GetNpcImage(), "keeper_face");
         EXPECT_EQ(k.GetTextId(), "keeper_lens");
         EXPECT_EQ(k.GetShowItem(), "Study:Lens");
         EXPECT_TRUE(k.IsDelItem());
         EXPECT_EQ(k.GetOpenItem(), "Study:Drawer");
       },
       {"ItemInInventory", "NPC_Image", "TextId", "ShowItem"},
       [](const CSpyEventBase& e) {
         const auto& k = as<ENpcItemIdent>(e);
         EXPECT_EQ(k.GetItemToRemove() + k.GetNpcImage() + k.GetTextId() + k.GetShowItem() + k.GetOpenItem(), "");
         EXPECT_FALSE(k.IsDelItem());
       }},
      {"PersonagesDialog", "DialogWithPersonages = Keeper, Widow\nTextIdPrefix = talk_storm\n",
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<EPersonagesDialog>(e).GetDialogWithPersonages(), (Strings{"Keeper", "Widow"}));
         EXPECT_EQ(as<EPersonagesDialog>(e).GetTextIdPrefix(), "talk_storm");
       },
       {"DialogWithPersonages", "TextIdPrefix"},
       [](const CSpyEventBase& e) {
         EXPECT_TRUE(as<EPersonagesDialog>(e).GetDialogWithPersonages().empty());
         EXPECT_EQ(as<EPersonagesDialog>(e).GetTextIdPrefix(), "");
       }},
      {"PlayClip",
       "ClipFile = arrival\nMusicName = Sea:Clips\nAnimFile = gull\nPauseBeforePlayAnim = 1.5\nAnimZoom = 0.5\n"
       "LocalMusicVolume = 0.25\nStopMusicAtStart = 1\nRestoreMusicAtEnd = 0\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<EPlayClip>(e);
         EXPECT_EQ(k.GetClipFile(), "arrival");
         EXPECT_EQ(k.GetMusicName(), "Sea:Clips");
         EXPECT_EQ(k.GetAnimFile(), "gull");
         EXPECT_FLOAT_EQ(k.GetPauseBeforePlayAnim(), 1.5f);
         EXPECT_FLOAT_EQ(k.GetAnimZoom(), 0.5f);
         EXPECT_FLOAT_EQ(k.GetLocalMusicVolume(), 0.25f);
         EXPECT_TRUE(k.IsStopMusicAtStart());
         EXPECT_FALSE(k.IsRestoreMusicAtEnd());
       },
       {"ClipFile"},
       [](const CSpyEventBase& e) {
         const auto& k = as<EPlayClip>(e);
         EXPECT_EQ(k.GetClipFile() + k.GetMusicName() + k.GetAnimFile(), "");
         EXPECT_FLOAT_EQ(k.GetPauseBeforePlayAnim(), 0.0f);
         // Unlike the other kinds' numbers, zoom defaults to 1 and the local music volume to -1.
         // Restoring music at the end defaults to on.
         EXPECT_FLOAT_EQ(k.GetAnimZoom(), 1.0f);
         EXPECT_FLOAT_EQ(k.GetLocalMusicVolume(), -1.0f);
         EXPECT_FALSE(k.IsStopMusicAtStart());
         EXPECT_TRUE(k.IsRestoreMusicAtEnd());
       }},
      {"PlayFlash", "FlashFile = beacon\nMusicName = Night\n",
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<EPlayFlash>(e).GetFlashFile(), "beacon");
         EXPECT_EQ(as<EPlayFlash>(e).GetMusicName(), "Night");
       },
       {"FlashFile"},
       [](const CSpyEventBase& e) { EXPECT_EQ(as<EPlayFlash>(e).GetFlashFile() + as<EPlayFlash>(e).GetMusicName(), ""); }},
      {"SearchFinish", "Location = Study\nTextId = study_done\nIsGoToMap = 1\n",
       [](const CSpyEventBase& e) {
         // Location is a base key, read through the base class rather than the kind.
         EXPECT_EQ(e.GetLocation(), "Study");
         EXPECT_EQ(as<ESearchFinish>(e).GetTextId(), "study_done");
         EXPECT_TRUE(as<ESearchFinish>(e).IsGoToMap());
       },
       {"Location"},
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<ESearchFinish>(e).GetTextId(), "");
         EXPECT_FALSE(as<ESearchFinish>(e).IsGoToMap());
       }},
      {"SetTaskCompleted", "TaskItem = Study:Clock\nActionType = Use\nSound = tick\nAddScore = 15\n",
       [](const CSpyEventBase& e) {
         const auto& k = as<ESetTaskCompleted>(e);
         EXPECT_EQ(k.GetTaskItem(), "Study:Clock");
         EXPECT_EQ(k.GetActionType(), "Use");
         EXPECT_EQ(k.GetSound(), "tick");
         EXPECT_EQ(k.GetAddScore(), 15);
       },
       {"TaskItem", "ActionType"},
       [](const CSpyEventBase& e) {
         const auto& k = as<ESetTaskCompleted>(e);
         EXPECT_EQ(k.GetTaskItem() + k.GetActionType() + k.GetSound(), "");
         EXPECT_EQ(k.GetAddScore(), 0);
       }},
      {"ShowMessage", "TextId = hello\nAddScore = 10\n",
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<EShowMessage>(e).GetTextId(), "hello");
         EXPECT_EQ(as<EShowMessage>(e).GetAddScore(), 10);
       },
       {"TextId"},
       [](const CSpyEventBase& e) {
         EXPECT_EQ(as<EShowMessage>(e).GetTextId(), "");
         EXPECT_EQ(as<EShowMessage>(e).GetAddScore(), 0);
       }},
  };
  return cases;
}

TEST_F(EventKindsTest, EveryKindIsMadeByItsSectionName) {
  // The kinds must be registered before Create can build any of them by name.
  EXPECT_TRUE(EventKindsRegistered());
  ASSERT_EQ(kindCases().size(), 20u);
  for (const KindCase& c : kindCases()) {
    EXPECT_TRUE(IsEventClassRegistered(c.name)) << c.name;
    std::shared_ptr<CSpyEventBase> event = EventClassRegistry::Get().Create(c.name);
    ASSERT_TRUE(event) << c.name;
    // The built event reports the same class name it was created under.
    EXPECT_EQ(event->GetClassName(), c.name);
  }
  // The static name is the registry name without the class's E prefix.
  EXPECT_EQ(std::string(EShowMessage::GetClassStaticName()), "ShowMessage");
  EXPECT_EQ(std::string(ENpcItemIdent::GetClassStaticName()), "NpcItemIdent");
}

TEST_F(EventKindsTest, EachKindReadsItsKeysWithoutWarnings) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    // Every kind also reads the base keys. AfterEvents splits at commas and drops the spaces after
    // them, giving {"A", "B"}.
    std::shared_ptr<CSpyEventBase> event = read(c.name, "EventName = Ev\nAfterEvents = A, B\n" + c.keys);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->GetName(), "Ev");
    EXPECT_EQ(event->GetAfterEvents(), (Strings{"A", "B"}));
    c.checkRead(*event);
  }
  // An empty log means no kind warned about any key it was given, base keys included.
  EXPECT_EQ(log->text(), "");
}

TEST_F(EventKindsTest, AnEmptySectionGivesTheDefaultsAndNamesEachRequiredKeyOnce) {
  for (const KindCase& c : kindCases()) {
    SCOPED_TRACE(c.name);
    // A fresh log for each kind, so each count covers only that kind's read.
    freshLog();
    std::shared_ptr<CSpyEventBase> event = read(c.name, "");
    ASSERT_TRUE(event);
    c.checkDefaults(*event);
    // Each required key of the kind must be reported exactly once.
    for (const std::string& key : c.requiredKeys) EXPECT_EQ(log->countLines(required(key, c.name)), 1u) << key;
    // No other key is reported, and nothing else is logged.
    const std::string text = log->text();
    size_t lines = 0;
    // This counts newline-ended lines. With each required key found once, a total equal to the
    // list's size means nothing else was logged; kinds with no required keys must log nothing.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) ++lines;
    EXPECT_EQ(lines, c.requiredKeys.size()) << text;
  }
}

TEST_F(EventKindsTest, KindsThatRunInAnyRoomWarnOfTheBaseKeysTheyDoNotUse) {
  const struct {
    std::string kind;
    Strings unusedKeys;
  } cases[] = {
      {"InvestigationWin", {"Location", "NotInCloseUp", "Personage"}},
      {"InvestigationClose", {"Location", "NotInCloseUp", "Personage"}},
      {"MagicStarsChanger", {"Location", "NotInCloseUp", "WaitCloseMessage"}},
      {"ChangePersonageInfo", {"WaitCloseMessage"}},
      {"SearchFinish", {"NotInCloseUp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    freshLog();
    std::shared_ptr<CSpyEventBase> event =
        read(c.kind, "Location = Study\nNotInCloseUp = 1\nWaitCloseMessage = 1\nPersonage = Keeper\n");
    ASSERT_TRUE(event);
    for (const std::string& key : {"Location", "NotInCloseUp", "WaitCloseMessage", "Personage"}) {
      const bool unused = std::find(c.unusedKeys.begin(), c.unusedKeys.end(), key) != c.unusedKeys.end();
      EXPECT_EQ(log->countLines(notUsed(key, c.kind)), unused ? 1u : 0u) << key;
    }
  }
  // The value is read all the same, but never tested: no room is current, yet the win is due.
  auto win = read("InvestigationWin", "Location = Study\n");
  // The ignored location is still stored.
  EXPECT_EQ(win->GetLocation(), "Study");
  // The investigation has no current room, so a location would hold the event back.
  // InvestigationWin skips that test and is due, while ShowMessage, which does use the location,
  // is not.
  EXPECT_TRUE(win->CheckConditions());
  EXPECT_FALSE(read("ShowMessage", "Location = Study\nTextId = t\n")->CheckConditions());
}

TEST_F(EventKindsTest, SearchFinishRequiresALocationButTestsNoneWhenItIsMissing) {
  auto search = readAs<ESearchFinish>("TextId = done\n");
  ASSERT_TRUE(search);
  EXPECT_EQ(log->countLines(required("Location", "SearchFinish")), 1u);
  // The key modes decide both what reading logs and what CheckConditions tests.
  EXPECT_EQ(search->GetKeyMode(CSpyEventBase::KeyLocation), CSpyEventBase::ModeRequired);
  EXPECT_EQ(search->GetKeyMode(CSpyEventBase::KeyNotInCloseUp), CSpyEventBase::ModeNotUsed);
  EXPECT_EQ(search->GetLocation(), "");
  // A missing required location is logged and left empty, and an empty location tests nothing, so
  // the event is due.
  EXPECT_TRUE(search->CheckConditions());
  // With a location it waits for that room.
  freshLog();
  // With no current room, a location of Study holds the event back, and reading it logs nothing.
  EXPECT_FALSE(readAs<ESearchFinish>("Location = Study\n")->CheckConditions());
  EXPECT_EQ(log->text(), "");
}

TEST_F(EventKindsTest, NpcItemIdentRequiresTheInventoryItemAndKeepsItAsTheItemToRemove) {
  auto ident = readAs<ENpcItemIdent>("NPC_Image = face\nTextId = t\nShowItem = Study:Lens\n");
  EXPECT_EQ(log->countLines(required("ItemInInventory", "NpcItemIdent")), 1u);
  // The missing key leaves the item to remove empty.
  EXPECT_EQ(ident->GetItemToRemove(), "");
  EXPECT_EQ(readAs<ENpcItemIdent>("ItemInInventory = Lens\n")->GetItemToRemove(), "Lens");
}

TEST_F(EventKindsTest, SetTaskCompletedKeepsTheActionTypeAsWritten) {
  auto task = readAs<ESetTaskCompleted>("TaskItem = Study:Book\nActionType = pick\n");
  // The action type is kept verbatim, in lower case, with no warning.
  EXPECT_EQ(task->GetActionType(), "pick");
  EXPECT_EQ(task->GetTaskItem(), "Study:Book");
  EXPECT_EQ(log->text(), "");
}

TEST_F(EventKindsTest, SendItemsListDropsEntriesThatDoNotParse) {
  auto change = readAs<EChangePersonages>(
      "SendItemsList = Inspector:Book>Keeper, Book>Keeper, Inspector:Book, Keeper>Inspector:Lens, "
      "Widow:Map:Old>Keeper>Inspector\n");
  const auto& sent = change->GetSendItems();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].fromPersonage, "Inspector");
  EXPECT_EQ(sent[0].item, "Book");
  EXPECT_EQ(sent[0].toPersonage, "Keeper");
  // Split at the first ">", then at the first ":" before it.
  EXPECT_EQ(sent[1].fromPersonage, "Widow");
  EXPECT_EQ(sent[1].item, "Map:Old");
  EXPECT_EQ(sent[1].toPersonage, "Keeper>Inspector");
  // Each bad entry is logged once in full. "Book>Keeper" has no ":" before the ">",
  // "Inspector:Book" has no ">", and in "Keeper>Inspector:Lens" the ":" comes after the first ">".
  for (const char* bad : {"Book>Keeper", "Inspector:Book", "Keeper>Inspector:Lens"})
    EXPECT_EQ(log->countLines(std::string("EChangePersonages::ReadFromIniFile(). Error in expression: ") + bad), 1u)
        << bad;
  // Reading the section again rebuilds the list.
  change->ReadFromIniFile(ini);
  // Two, not four: the list is emptied before the section is read again.
  EXPECT_EQ(change->GetSendItems().size(), 2u);
}

TEST_F(EventKindsTest, JumpToRoomWarnsWhenACloseUpHasNoWayBack) {
  const std::string warning = "SpyEvents::EJumpToRoom::ReadFromIniFile. Warning, parameter 'CloseUpMode' conflict "
                              "with 'BackDisable'!";
  auto jump = readAs<EJumpToRoom>("JumpRoomName = Drawer\nCloseUpMode = 1\nBackDisable = 1\n");
  // The warning appears only when CloseUpMode and BackDisable are both set, and both values are
  // still kept.
  EXPECT_EQ(log->countLines(warning), 1u);
  EXPECT_TRUE(jump->IsCloseUpMode());
  EXPECT_TRUE(jump->IsBackDisable());
  // Either flag alone gives no warning, so the count stays at one after these two reads.
  readAs<EJumpToRoom>("JumpRoomName = Hall\nBackDisable = 1\n");
  readAs<EJumpToRoom>("JumpRoomName = Drawer\nCloseUpMode = 1\n");
  EXPECT_EQ(log->countLines(warning), 1u);
}

TEST_F(EventKindsTest, AKindWithoutOwnerReadsNothing) {
  const std::string text = "[ShowMessage]\nTextId = hello\n";
  // Loaded directly rather than through read, so the event gets no investigation.
  ini.LoadMemory(text.data(), text.size(), "_events.ini");
  EShowMessage message;
  message.Init(nullptr, nullptr);
  message.ReadFromIniFile(ini);
  // With no owner, TextId stays empty and nothing is logged, not even its missing required key.
  EXPECT_EQ(message.GetTextId(), "");
  EXPECT_EQ(log->text(), "");
}

}  // namespace
