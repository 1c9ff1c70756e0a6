/*
 * Tests the spy events manager through the EventWorld fixture. Each test loads ini text with one
 * event per section, then calls update, which returns the names of the events taken in that call.
 * The tests cover unknown and renamed classes, conditions checked again at every update, the order
 * in which due events are handed out, duplicate names and Reset. They also check that a save
 * restores done flags and the current event by position, even when the saved and loaded lists
 * differ in length.
 */
#include <gtest/gtest.h>

#include "events_fixture.h"

using spy_test::EventWorld;
using spy_test::serializeEvents;
using testing_support::LogCapture;
using Names = std::vector<std::string>;

namespace {

// A class registered under another name than the one it reports.
class RenamedEvent : public CSpyEventBase {
 public:
  static std::shared_ptr<CSpyEventBase> Create() { return std::make_shared<RenamedEvent>(); }
  std::string GetClassName() const override { return "Renamed"; }
};

// Registered at static initialisation under "Alias", so the load below meets a class whose
// GetClassName differs from its registered name and logs the warning.
const bool aliasRegistered = EventClassRegistry::Get().Register("Alias", &RenamedEvent::Create);

}  // namespace

TEST(SpyEventsManager, OneEventPerSectionInFileOrder) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  LogCapture log;
  // The NoSuchKind section has no registered class, so it is logged and skipped, and only three of
  // the four sections become events.
  w.load("[EventBase]\nEventName=A\n[NoSuchKind]\nEventName=X\n[EventBase]\nEventName=B\n[Alias]\nEventName=C\n");
  EXPECT_TRUE(log.hasLine("CSpyEventsManager::AddEvents(). Investigation 'Lighthouse', not find class for event "
                          "'NoSuchKind'"));
  EXPECT_TRUE(aliasRegistered);
  EXPECT_TRUE(log.hasLine(
      "Warning, class 'Alias' return difference names in methods GetClassStaticName() and GetClassName()."));
  ASSERT_EQ(w.events.GetEvents().size(), 3u);
  EXPECT_EQ(w.events.FindEvent("C")->GetClassName(), "Renamed");
  EXPECT_EQ(w.events.FindEvent("X"), nullptr);
  // Events without conditions are all due in the first update, in file order.
  EXPECT_EQ(w.update(), (Names{"A", "B", "C"}));

  // A second file appends.
  w.load("[EventBase]\nEventName=D\n", "more.ini");
  // A, B and C are already done, so the update after the second load takes only D.
  EXPECT_EQ(w.update(), Names{"D"});
}

TEST(SpyEventsManager, WithoutOwnerNothingIsAdded) {
  EventWorld w;
  // With no investigation set, loading adds no event.
  w.events.SetInvestigation(nullptr);
  w.load("[EventBase]\nEventName=A\n");
  EXPECT_TRUE(w.events.GetEvents().empty());
}

TEST(SpyEventsManager, AfterEventsHoldsInTheUpdateItsEventIsTaken) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  // Later waits for First and for a name that is not in the file; First needs the Yard; Never
  // names First in BeforeEvents.
  w.load("[EventBase]\nEventName=Later\nAfterEvents=First, Missing\n"
         "[EventBase]\nEventName=First\nLocation=Yard\n"
         "[EventBase]\nEventName=Never\nLocation=Yard\nBeforeEvents=First\n");
  // Failing conditions are tested again at every call.
  EXPECT_TRUE(w.update().empty());
  EXPECT_TRUE(w.update().empty());
  w.enter("Yard");
  // Entering the Yard makes First due, and Later follows in the same update; Never stays not done.
  EXPECT_EQ(w.update(), (Names{"First", "Later"}));
  EXPECT_FALSE(w.events.FindEvent("Never")->IsDone());
}

TEST(SpyEventsManager, EarlierEventTakesPrecedence) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  w.load("[EventBase]\nEventName=A\n[EventBase]\nEventName=B\n");
  // GetNextEvent hands out the earliest event that is not done, so A comes before B.
  EXPECT_EQ(w.events.GetNextEvent()->GetName(), "A");
  EXPECT_EQ(w.events.GetNextEvent()->GetName(), "A");  // not done yet: handed out again
  EXPECT_EQ(w.events.GetCurrentEvent()->GetName(), "A");
}

TEST(SpyEventsManager, EventsOfOneNameBothRunAndAfterEventsWaitsForTheFirst) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  LogCapture log;
  w.load("[EventBase]\nEventName=Twin\nLocation=Yard\n"
         "[EventBase]\nEventName=Twin\n"
         "[EventBase]\nEventName=After\nAfterEvents=Twin\n");
  EXPECT_TRUE(log.hasLine("CSpyEventsManager::AddEvents(). Warning, event with name 'Twin' already exist!"));
  EXPECT_EQ(w.events.GetEvents().size(), 3u);
  // Both Twins are kept despite the warning, and FindEvent returns the first one in file order.
  EXPECT_EQ(w.events.FindEvent("Twin"), w.events.GetEvents()[0].get());
  EXPECT_EQ(w.update(), Names{"Twin"});
  w.enter("Yard");
  // After waits for the first Twin, which needs the Yard, and not for the second one, which was
  // taken earlier.
  EXPECT_EQ(w.update(), (Names{"Twin", "After"}));
}

TEST(SpyEventsManager, NothingIsDueUntilResetThenItStartsOver) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  w.load("[EventBase]\nEventName=A\n[EventBase]\nEventName=B\n");
  EXPECT_EQ(w.update(), (Names{"A", "B"}));
  CSpyEventBase* last = w.events.GetCurrentEvent();
  // Once every event is done there is no next event, and the current event keeps the last one
  // handed out.
  EXPECT_EQ(w.events.GetNextEvent(), nullptr);
  EXPECT_EQ(w.events.GetNextEvent(), nullptr);
  EXPECT_EQ(w.events.GetCurrentEvent(), last);

  // Reset renames the entity, clears the current event and lets every event run again.
  w.events.Reset("Hall");
  EXPECT_EQ(w.events.getEntityName(), "<CSpyEventsManager: Hall>");
  EXPECT_EQ(w.events.GetCurrentEvent(), nullptr);
  EXPECT_EQ(w.update(), (Names{"A", "B"}));
}

TEST(SpyEventsManager, SaveRestoresDoneFlagsByPosition) {
  struct Case {
    int savedEvents;
    int loadedEvents;
    bool warns;
  };
  // Equal counts restore silently; a save with fewer or with more events than the loaded list logs
  // the warning.
  const Case cases[] = {{3, 3, false}, {2, 3, true}, {3, 2, true}};
  for (const Case& c : cases) {
    const auto file = [](int count) {
      std::string text;
      for (int i = 0; i < count; ++i) text += "[EventBase]\nEventName=E" + std::to_string(i) + "\n";
      return text;
    };
    EventWorld w;
    ASSERT_TRUE(w.build());
    w.load(file(c.savedEvents));
    w.events.Reset("Lighthouse");
    // Saved: the first and the third event done (when there is a third), the second one current.
    w.events.GetEvents()[0]->SetDone();
    if (c.savedEvents == 3) w.events.GetEvents()[2]->SetDone();
    ASSERT_EQ(w.events.GetNextEvent(), w.events.GetEvents()[1].get());
    auto root = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { serializeEvents(unit, w.events); });

    EventWorld loaded;
    ASSERT_TRUE(loaded.build());
    loaded.load(file(c.loadedEvents));
    loaded.events.Reset("Lighthouse");
    // E1 is set done before the load, so finding it not done afterwards shows that the saved flag
    // replaced it.
    loaded.events.GetEvents()[1]->SetDone();
    LogCapture log;
    serializeEvents(*root, loaded.events);
    root->endOperation();
    EXPECT_EQ(log.hasLine("CSpyEventsManager::Serialize. Warning, saved events is difference!"), c.warns);
    const auto& events = loaded.events.GetEvents();
    EXPECT_TRUE(events[0]->IsDone());
    EXPECT_FALSE(events[1]->IsDone());
    // An event the save does not know keeps its flag.
    if (events.size() == 3) {
      // With three events saved, E2 is restored as done; with two saved, E2 is unknown to the save
      // and keeps its own flag, which is not done.
      EXPECT_EQ(events[2]->IsDone(), c.savedEvents == 3);
    }
    EXPECT_EQ(loaded.events.GetCurrentEvent(), events[1].get());
  }
}

TEST(SpyEventsManager, SavedCurrentEventOutsideTheListGivesNone) {
  EventWorld w;
  ASSERT_TRUE(w.build());
  w.load("[EventBase]\nEventName=A\n[EventBase]\nEventName=B\n[EventBase]\nEventName=C\n");
  w.events.Reset("Lighthouse");
  w.update();
  ASSERT_EQ(w.events.GetCurrentEvent()->GetName(), "C");
  auto root = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { serializeEvents(unit, w.events); });

  EventWorld loaded;
  ASSERT_TRUE(loaded.build());
  loaded.load("[EventBase]\nEventName=A\n[EventBase]\nEventName=B\n");
  loaded.events.Reset("Lighthouse");
  serializeEvents(*root, loaded.events);
  // The saved current event was third, beyond this two-event list, so there is none; B's done flag
  // is still restored.
  EXPECT_EQ(loaded.events.GetCurrentEvent(), nullptr);
  EXPECT_TRUE(loaded.events.GetEvents()[1]->IsDone());
}
