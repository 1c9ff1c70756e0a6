/*
 * Checks the event base that event kinds build on: reading its keys from an options section, key
 * modes that mark a key unused or required, the conditions it tests against the investigation, win
 * and visibility entries, the saved done flag and the event class registry. Single events go
 * through readEvent, which binds an event to an EventWorld with Init before ReadFromIniFile, since
 * an event without an owner reads nothing; CheckConditions then tests the world's state. Whole
 * event lists go through the world's load and update, where update returns the names of the events
 * that ran.
 */
#include <gtest/gtest.h>

#include <functional>

#include "events_fixture.h"
#include "game/SpyGame/Personage.h"

using spy_test::addRoom;
using spy_test::EventWorld;
using spy_test::id;
using spy_test::iSpyItems;
using testing_support::LogCapture;

namespace {

// An event kind that leaves Location unused and requires ItemInInventory.
class ProbeEvent : public CSpyEventBase {
 public:
  static std::shared_ptr<CSpyEventBase> Create() { return std::make_shared<ProbeEvent>(); }
  std::string GetClassName() const override { return "Probe"; }
  // Init runs the base Init before changing key modes, so the owner and manager are bound first.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override {
    CSpyEventBase::Init(owner, manager);
    SetKeyMode(KeyLocation, ModeNotUsed);
    SetKeyMode(KeyItemInInventory, ModeRequired);
  }
};

// Registration runs during static initialisation, so Probe sections load through the registry; the
// registry case checks the returned flag.
const bool probeRegistered = EventClassRegistry::Get().Register("Probe", &ProbeEvent::Create);

// An event of the class read from a section holding keys, bound to the world.
std::shared_ptr<CSpyEventBase> readEvent(EventWorld& w, const std::string& keys,
                                         std::shared_ptr<CSpyEventBase> event = std::make_shared<CSpyEventBase>()) {
  // The section takes the event's class name, so a ProbeEvent passed in would read a [Probe]
  // section.
  const aOptionsFile ini = spy_test::iniFromText("[" + event->GetClassName() + "]\n" + keys);
  event->Init(&w.investigation, &w.events);
  // ReadFromIniFile reads the current section, so a copy of the const file is moved to its first
  // section.
  aOptionsFile positioned = ini;
  positioned.First();
  event->ReadFromIniFile(positioned);
  return event;
}

// Each call reads the keys into a new base event bound to the world and returns its condition
// check.
bool holds(EventWorld& w, const std::string& keys) { return readEvent(w, keys)->CheckConditions(); }

}  // namespace

TEST(SpyEventBase, EventWithoutConditionsRunsOnce) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  w.load("[EventBase]\nEventName=Intro\n");
  EXPECT_EQ(w.update(), std::vector<std::string>{"Intro"});
  // Running marks the event done, so a second update runs nothing.
  EXPECT_TRUE(w.update().empty());
  EXPECT_TRUE(w.events.FindEvent("Intro")->IsDone());
}

TEST(SpyEventBase, WithoutOwnerItReadsNothingAndNeverHolds) {
  auto event = std::make_shared<CSpyEventBase>();
  aOptionsFile ini = spy_test::iniFromText("[EventBase]\nEventName=Intro\nLocation=Hall\n");
  ini.First();
  event->ReadFromIniFile(ini);
  // Without Init the event has no owner, so neither the name nor the location is taken, and
  // conditions fail.
  EXPECT_EQ(event->GetName(), "");
  EXPECT_EQ(event->GetLocation(), "");
  EXPECT_FALSE(event->CheckConditions());
}

TEST(SpyEventBase, UnusedKeyWarnsOnceWhenReadAndIsNeverTested) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  LogCapture log;
  w.load("[Probe]\nEventName=P\nLocation=Yard\n");
  const std::string unused = "Event system: warning, key 'Location' in event 'Probe' not used.";
  EXPECT_EQ(log.countLines(unused), 1u);
  EXPECT_TRUE(log.hasLine("Event system: not found required key 'ItemInInventory' in event 'Probe'!"));
  // The value is kept, but the event runs in another room.
  EXPECT_EQ(w.events.FindEvent("P")->GetLocation(), "Yard");
  EXPECT_EQ(w.update(), std::vector<std::string>{"P"});
  // A later update does not repeat the warning.
  EXPECT_EQ(log.countLines(unused), 1u);
}

TEST(SpyEventBase, OptionalKeysAreReadWithoutLogLines) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  LogCapture log;
  auto event = readEvent(w,
                         "EventName=E\nLocation=Hall\nNotInCloseUp=2\nAfterEvents=A, B\nBeforeEvents=C\n"
                         "WinItemsList=Hall:Key !Hall:Shown\nWaitCloseMessage=1\nItemInInventory=Key\n"
                         "VisibilityItems=Hall:Shown\nPersonage=Anna\n");
  // None of these keys logs anything; AfterEvents splits on commas, WinItemsList on blanks, and
  // NotInCloseUp 2 counts as set.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(event->GetName(), "E");
  EXPECT_TRUE(event->IsNotInCloseUp());
  EXPECT_EQ(event->GetAfterEvents(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(event->GetWinItems(), (std::vector<std::string>{"Hall:Key", "!Hall:Shown"}));
  EXPECT_TRUE(event->IsWaitCloseMessage());
  EXPECT_EQ(event->GetItemInInventory(), "Key");
  EXPECT_EQ(event->GetPersonage(), "Anna");
}

TEST(SpyEventBase, ConditionsOfTheInvestigationState) {
  struct Case {
    const char* keys;
    std::function<void(EventWorld&)> setup;
    bool expected;
  };
  const auto none = [](EventWorld&) {};
  const auto closeUp = [](EventWorld& w) { w.investigation.GetBackStack().push_back(w.rooms.GetRoom("Yard")); };
  const auto message = [](EventWorld& w) { w.dialogs.GetDialogMessage().Show(); };
  const auto keyCarried = [](EventWorld& w) {
    w.manager.GetCurrentPersonage()->GetInventory().AddItem(w.rooms.GetItem("Hall", "Key"));
  };
  // Location and Personage compare case-sensitively with the current room and the selected
  // personage, and a null current room fails any location. NotInCloseUp fails once a room is on
  // the back stack. ItemInInventory needs the item carried by the current personage.
  // WaitCloseMessage fails while the dialog message shows.
  const Case cases[] = {
      {"Location=Hall\n", none, true},
      {"Location=Yard\n", none, false},
      {"Location=hall\n", none, false},
      {"Location=Hall\n", [](EventWorld& w) { w.investigation.SetCurrentRoom(nullptr); }, false},
      {"NotInCloseUp=1\n", none, true},
      {"NotInCloseUp=1\n", closeUp, false},
      {"NotInCloseUp=0\n", closeUp, true},
      {"Personage=Anna\n", none, true},
      {"Personage=Bob\n", none, false},
      {"Personage=anna\n", none, false},
      {"Personage=Bob\n", [](EventWorld& w) { w.manager.SelectPersonage("Bob"); }, true},
      {"ItemInInventory=Key\n", none, false},
      {"ItemInInventory=Key\n", keyCarried, true},
      {"WaitCloseMessage=1\n", none, true},
      {"WaitCloseMessage=1\n", message, false},
      // A message hidden while it still slides in counts as visible.
      {"WaitCloseMessage=1\n",
       [](EventWorld& w) {
         w.dialogs.GetDialogMessage().Show();
         w.dialogs.GetDialogMessage().Hide();
       },
       false},
      {"WaitCloseMessage=0\n", message, true},
  };
  for (const Case& c : cases) {
    EventWorld w;
    ASSERT_TRUE(w.build());
    // Each case gets a fresh world, so one setup cannot leak into the next.
    c.setup(w);
    EXPECT_EQ(holds(w, c.keys), c.expected) << c.keys;
  }
}

TEST(SpyEventBase, WinEntriesAboutHiddenObjectTasks) {
  struct Case {
    const char* entry;
    bool byPicks[4];  // after 0, 1, 2 and 3 of the three tasks are complete
  };
  // TASK, and ISPY without a number, hold once all three tasks are done; ISPYn holds only when
  // exactly n are done, and ! inverts the entry.
  const Case cases[] = {
      {"!@Anna:TASK:Hall", {true, true, true, false}},
      {"@Anna:TASK:Hall", {false, false, false, true}},
      {"@Anna:ISPY2:Hall", {false, false, true, false}},
      {"!@Anna:ISPY2:Hall", {true, true, false, true}},
      {"@Anna:ISPY0:Hall", {true, false, false, false}},
      {"@Anna:ISPY:Hall", {false, false, false, true}},
      // A room without record counts as complete.
      {"@Anna:TASK:Yard", {true, true, true, true}},
      {"@Anna:ISPY5:Yard", {true, true, true, true}},
  };
  EventWorld w;
  addRoom(w.rooms, "Hall", iSpyItems("T", 3, 0));
  addRoom(w.rooms, "Yard", "");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=3\nISpyDiffLevel=0\n");
  w.manager.Reset(false);
  for (int picks = 0; picks <= 3; ++picks) {
    // Picks accumulate, T1 then T2 then T3, so the loop index equals the number of completed
    // tasks.
    if (picks > 0) w.get("Anna").SetItemPicked(id("Hall", "T" + std::to_string(picks)));
    for (const Case& c : cases)
      EXPECT_EQ(holds(w, std::string("WinItemsList=") + c.entry + "\n"), c.byPicks[picks]) << c.entry << " " << picks;
  }
}

TEST(SpyEventBase, WinEntriesAboutItems) {
  struct Case {
    const char* entry;
    bool beforeWon;
    bool afterWon;
  };
  // An entry holds while the item's win state is met, here V being in the inventory, and ! inverts
  // it.
  const Case cases[] = {
      {"Hall:V", false, true},
      {"!Hall:V", true, false},
      // A missing item holds either way.
      {"Hall:Ghost", true, true},
      {"!Hall:Ghost", true, true},
      {"Cellar:V", true, true},
      // An unknown personage leaves the item test.
      {"@Nobody:Hall:V", false, true},
      {"!@Nobody:Hall:V", true, false},
      // Every entry must hold.
      {"Hall:V !Hall:Ghost", false, true},
      {"Hall:V !Hall:V", false, false},
  };
  EventWorld w;
  addRoom(w.rooms, "Hall", "[V]\nIsQuestItem=Inventory\nIsWinItem=InInventory\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.manager.Reset(false);
  for (bool won : {false, true}) {
    w.rooms.GetItem("Hall", "V")->SetInInventory(won);
    for (const Case& c : cases)
      EXPECT_EQ(holds(w, std::string("WinItemsList=") + c.entry + "\n"), won ? c.afterWon : c.beforeWon)
          << c.entry << " won " << won;
  }
  LogCapture log;
  // A missing item is looked up through the item manager, which logs its absence.
  holds(w, "WinItemsList=Hall:Ghost\n");
  EXPECT_TRUE(log.hasLine("CSpyItemManager::GetItem(). Cannot find item: Ghost"));
}

TEST(SpyEventBase, WinEntriesAboutAPersonagesItems) {
  EventWorld w;
  addRoom(w.rooms, "Hall", "[Lamp]\n[Chair]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\n[Lamp]\nUseTo=ONESELF\n[Chair]\nAbout=chair_about\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  anna.EnterToRoom("Hall");

  // An item used on itself counts its uses; any other item its clicks.
  EXPECT_FALSE(holds(w, "WinItemsList=@Anna:Hall:Lamp\n"));
  // Thinking about the self-used Lamp does not count; only the click on it as the focused item
  // does.
  anna.GetThinkAboutItem(id("Hall", "Lamp"));
  EXPECT_FALSE(holds(w, "WinItemsList=@Anna:Hall:Lamp\n"));
  anna.SetFocusedItem("Lamp");
  anna.OnClickAtFocusedItem(id("Hall", "Lamp"));
  EXPECT_TRUE(holds(w, "WinItemsList=@Anna:Hall:Lamp\n"));

  EXPECT_TRUE(holds(w, "WinItemsList=!@Anna:Hall:Chair\n"));
  // For Chair, which has no UseTo, thinking about it is enough, and the negated entry then fails.
  anna.GetThinkAboutItem(id("Hall", "Chair"));
  EXPECT_TRUE(holds(w, "WinItemsList=@Anna:Hall:Chair\n"));
  EXPECT_FALSE(holds(w, "WinItemsList=!@Anna:Hall:Chair\n"));
}

TEST(SpyEventBase, VisibilityEntries) {
  struct Case {
    const char* entries;
    bool expected;
  };
  // Entries are separated by commas: a shown item holds, a hidden one fails, and ! inverts each.
  const Case cases[] = {
      {"Hall:Shown", true},
      {"!Hall:Shown", false},
      {"Hall:Hidden", false},
      {"!Hall:Hidden", true},
      {"Hall:Shown, !Hall:Hidden", true},
      {"Hall:Shown, Hall:Hidden", false},
  };
  for (const Case& c : cases) {
    EventWorld w;
    ASSERT_TRUE(w.build());
    auto event = readEvent(w, std::string("VisibilityItems=") + c.entries + "\n");
    EXPECT_EQ(event->CheckConditions(), c.expected) << c.entries;
    // Checking conditions does not mark the event done.
    EXPECT_FALSE(event->IsDone());
  }
}

TEST(SpyEventBase, MissingVisibilityItemDisablesTheEventAndLogsOnce) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  w.load("[EventBase]\nEventName=Gone\nVisibilityItems=Hall:Shown !Hall:Ghost\n[EventBase]\nEventName=Next\n");
  LogCapture log;
  // Gone is marked done and skipped instead of blocking, so Next runs; the missing item is logged
  // only once although update runs twice.
  EXPECT_EQ(w.update(), std::vector<std::string>{"Next"});
  EXPECT_TRUE(w.update().empty());
  EXPECT_TRUE(w.events.FindEvent("Gone")->IsDone());
  EXPECT_EQ(log.countLines("CSpyEventBase::CheckVisibilityItems(). Item 'Hall:Ghost' not exist!"), 1u);
  // Until the next reset.
  w.events.Reset("Lighthouse");
  // The events Reset clears the done mark, so the missing item is found again and logged a second
  // time.
  EXPECT_EQ(w.update(), std::vector<std::string>{"Next"});
  EXPECT_EQ(log.countLines("CSpyEventBase::CheckVisibilityItems(). Item 'Hall:Ghost' not exist!"), 2u);
}

TEST(SpyEventBase, DoneFlagIsOneSavedByte) {
  for (bool done : {false, true}) {
    CSpyEventBase saved;
    if (done) saved.SetDone();
    aSerialize::aSerializeUnit unit;
    unit.beginSave(true, false);
    saved.Serialize(unit);
    unit.endOperation();

    CSpyEventBase loaded;
    // The loaded event starts in the opposite state, so the single byte read must overwrite it.
    if (!done) loaded.SetDone();
    unit.beginLoad(false);
    EXPECT_EQ(unit.dataLeft(), 1u);
    loaded.Serialize(unit);
    unit.endOperation();
    EXPECT_EQ(loaded.IsDone(), done);
  }
}

TEST(EventClassRegistry, NamesAreExactAndTheFirstRegistrationStays) {
  EXPECT_TRUE(probeRegistered);
  EXPECT_TRUE(IsEventClassRegistered("EventBase"));
  EXPECT_FALSE(IsEventClassRegistered("eventbase"));
  // EventBase is already registered, so Probe's creator is refused and EventBase still creates a
  // base event.
  EXPECT_FALSE(EventClassRegistry::Get().Register("EventBase", &ProbeEvent::Create));
  EXPECT_EQ(EventClassRegistry::Get().Create("EventBase")->GetClassName(), "EventBase");
  EXPECT_EQ(EventClassRegistry::Get().Create("Nothing"), nullptr);
}
