// The investigation's save block: its sub-objects and fields in their order, room references, the back
// stack, the music, what loading restores, and damaged saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/resources/res_fixture.h"
#include "investigation_fixture.h"
#include "memory_room_fixture.h"
#include "ox2k/core/a_serializeCodec.h"
#include "ox2k/sound/a_musicManager.h"
#include "spy_fixture.h"

namespace {

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

// The members the save block holds, open to the test; SelectPersonage is recorded.
class SavedInvestigation : public CInvestigation {
 public:
  // Records each selection and then forwards it to the base class, so a test can check that
  // loading selects the saved personage exactly once.
  void SelectPersonage(const std::string& name) override {
    selected.push_back(name);
    CInvestigation::SelectPersonage(name);
  }
  std::vector<std::string> selected;

  using CInvestigation::m_backStack;
  using CInvestigation::m_clickWarningShown;
  using CInvestigation::m_lastLocation;
  using CInvestigation::m_mapAllowed;
  using CInvestigation::m_pauseSavedState;
  using CInvestigation::m_resManager;
  using CInvestigation::m_savedState;
  using CInvestigation::m_state;
  using CInvestigation::m_zoomFactor;
};

// The fields that follow the sub-objects, read straight from the investigation's unit.
struct Fields {
  int32_t state = 0, saved = 0, pauseSaved = 0;
  std::string lastLocation;
  float zoom = 0.0f;
  bool mapAllowed = false, warningShown = false;
  std::string current;
  std::vector<std::string> backStack;
  std::string music, musicGroup;
  // Bytes still unread after the music group. Zero proves that the block ends with that field.
  size_t left = 0;
};

class InvestigationSaveTest : public res_test::ResTest {
 protected:
  // Builds four open rooms, each with a Lamp at the origin, under the rooms manager whose entity
  // name the save test expects. Both investigations then share this world, the dialogs and the
  // resource manager, so a save written from `before` can be read into `after`.
  void SetUp() override {
    ResTest::SetUp();
    w.rooms.setEntityName("<RoomsManager: Case>");
    for (const char* name : {"Hall", "Attic", "Box", "Drawer"}) {
      auto made = std::make_shared<memory_room::OpenRoom>(name);
      made->add("Lamp", {0.0f, 0.0f});
      w.rooms.GetRooms()[name] = made;
    }
    bind(before);
    bind(after);
  }
  void TearDown() override {
    for (SavedInvestigation* inv : {&before, &after}) inv->m_state = InvConstructed;
    ResTest::TearDown();
  }

  // The name "Case" matches the unit "<Investigation: Case>" that fields() opens. The events
  // manager reset with the same name is checked as "<CSpyEventsManager: Case>".
  void bind(SavedInvestigation& inv) {
    inv.SetName("Case");
    inv.SetInGameDialogs(&dialogs);
    inv.SetRoomsManager(&w.rooms);
    inv.SetPersonagesManager(&w.manager);
    inv.GetEventsManager().Reset("Case");
    inv.m_resManager = res.get();
  }
  // at() throws std::out_of_range for a room name that was never added.
  CRoomBase* room(const std::string& name) { return w.rooms.GetRooms().at(name).get(); }

  // The investigation's object as the game object writes it: named unit, version byte, the block.
  static void write(CInvestigation& inv, aSerializeUnit& root) {
    aSerialize::aSerializeUnitPtr unit = inv.beginEntityObject(root);
    aSerialize::serializeVersion(*unit, 0);
    inv.Serialize(*unit, 0);
    unit->endOperation();
  }
  static void read(CInvestigation& inv, aSerializeUnit& root) {
    aSerialize::aSerializeUnitPtr unit = inv.beginEntityObject(root);
    const uint8_t version = aSerialize::serializeVersion(*unit, 0);
    inv.Serialize(*unit, version);
    unit->endOperation();
  }
  std::unique_ptr<aSerializeUnit> save(CInvestigation& inv) {
    return spy_test::saved([&](aSerializeUnit& root) { write(inv, root); });
  }

  // Reads the plain fields by hand, in the order the investigation writes them after its
  // sub-objects. The order is three state values, last location, zoom, two flags, the current room
  // name, the back stack as a length and then names, and finally the music and its group. Any
  // change to the write order must be mirrored here.
  static Fields fields(aSerializeUnit& root) {
    aSerialize::aSerializeUnitPtr unit = root.beginObject("<Investigation: Case>", 0);
    Fields f;
    EXPECT_EQ(aSerialize::serializeVersion(*unit, 0), 0);
    aSerialize::serializeValue(*unit, f.state);
    aSerialize::serializeValue(*unit, f.saved);
    aSerialize::serializeValue(*unit, f.pauseSaved);
    aSerialize::serializeStdString(*unit, f.lastLocation);
    aSerialize::serializeValue(*unit, f.zoom);
    aSerialize::serializeValue(*unit, f.mapAllowed);
    aSerialize::serializeValue(*unit, f.warningShown);
    aSerialize::serializeStdString(*unit, f.current);
    // The stored length sizes the vector before each name is read, so the names come out in the
    // order they were written.
    uint32_t depth = 0;
    unit->serializeSize(depth);
    f.backStack.resize(depth);
    for (std::string& name : f.backStack) aSerialize::serializeStdString(*unit, name);
    aSerialize::serializeStdString(*unit, f.music);
    aSerialize::serializeStdString(*unit, f.musicGroup);
    f.left = unit->dataLeft();
    return f;
  }

  spy_test::World w;
  CInGameDialogs dialogs;
  SavedInvestigation before;
  SavedInvestigation after;
};

// Every field gets a distinct value that differs from its default, so a swapped or skipped field
// would show up. The save is then checked twice: once by reading the raw fields, once by a real
// load into `after`.
TEST_F(InvestigationSaveTest, TheSubObjectsAndNineteenFieldsInTheirOrder) {
  before.m_state = InvMenu;
  before.m_savedState = InvPlaying;
  before.m_pauseSavedState = InvTip;
  before.m_lastLocation = "Harbour";
  before.m_zoomFactor = 0.75f;
  before.m_mapAllowed = true;
  before.m_clickWarningShown = true;
  before.SetCurrentRoom(room("Hall"));
  auto root = save(before);

  // Each sub-object is a named entity of the investigation's unit, so it is found by name rather
  // than by position.
  aSerialize::aSerializeUnitPtr unit = root->beginObject("<Investigation: Case>", 0);
  for (const char* name : {"<TipEvents>", "<TipManager>", "<SpyGameInterface>", "<DialogMessage>",
                           "<PersonagesManager>", "<RoomsManager: Case>", "<CSpyEventsManager: Case>"})
    EXPECT_TRUE(unit->hasEntity(name)) << name;
  root->beginLoad(true);
  const Fields f = fields(*root);
  EXPECT_EQ(f.state, InvMenu);
  EXPECT_EQ(f.saved, InvPlaying);
  EXPECT_EQ(f.pauseSaved, InvTip);
  EXPECT_EQ(f.lastLocation, "Harbour");
  EXPECT_FLOAT_EQ(f.zoom, 0.75f);
  EXPECT_TRUE(f.mapAllowed);
  EXPECT_TRUE(f.warningShown);
  EXPECT_EQ(f.current, "Hall");
  EXPECT_TRUE(f.backStack.empty());
  EXPECT_EQ(f.music, "");
  EXPECT_EQ(f.musicGroup, "");
  EXPECT_EQ(f.left, 0u);

  // A second load pass starts with its own beginLoad before the real read into `after`.
  root->beginLoad(true);
  read(after, *root);
  EXPECT_EQ(after.GetState(), InvMenu);
  EXPECT_EQ(after.GetSavedState(), InvPlaying);
  EXPECT_EQ(after.GetPauseSavedState(), InvTip);
  EXPECT_EQ(after.GetLastLocation(), "Harbour");
  EXPECT_FLOAT_EQ(after.GetZoomFactor(), 0.75f);
  EXPECT_TRUE(after.IsMapAllowed());
  EXPECT_TRUE(after.IsClickWarningShown());
  EXPECT_EQ(after.GetCurrentRoom(), room("Hall"));
}

// No current room is written as an empty name. Loading that name clears the Attic set beforehand
// to nullptr rather than keeping it.
TEST_F(InvestigationSaveTest, ASaveWithoutACurrentRoomStoresAnEmptyName) {
  before.m_state = InvReset;
  auto root = save(before);
  EXPECT_EQ(fields(*root).current, "");
  root->beginLoad(true);
  after.SetCurrentRoom(room("Attic"));
  read(after, *root);
  EXPECT_EQ(after.GetCurrentRoom(), nullptr);
  EXPECT_EQ(after.GetState(), InvReset);
}

// The stack is stored bottom first: Hall, then Attic, then Box. Loading replaces after's earlier
// {Box} with the saved stack instead of appending to it.
TEST_F(InvestigationSaveTest, ABackStackOfThreeLoadsOutermostFirst) {
  before.m_state = InvPlaying;
  before.m_backStack = {room("Hall"), room("Attic"), room("Box")};
  before.SetCurrentRoom(room("Drawer"));
  auto root = save(before);
  const Fields f = fields(*root);
  EXPECT_EQ(f.current, "Drawer");
  EXPECT_EQ(f.backStack, (std::vector<std::string>{"Hall", "Attic", "Box"}));

  root->beginLoad(true);
  after.m_backStack = {room("Box")};
  read(after, *root);
  EXPECT_EQ(after.GetBackStack(), (CInvestigation::BackStack{room("Hall"), room("Attic"), room("Box")}));
  EXPECT_EQ(after.GetCurrentRoom(), room("Drawer"));
}

// Attic is missing either as the current room or as the second back-stack entry, where Box still
// resolves first. It is removed only after saving and is put back at the end of each pass, so the
// next case can save it again.
TEST_F(InvestigationSaveTest, AMissingRoomNameRaisesCodeTenWithTheName) {
  struct Case {
    const char* current;
    std::vector<const char*> back;
  } cases[] = {{"Attic", {}}, {"Hall", {"Box", "Attic"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    before.m_state = InvPlaying;
    before.SetCurrentRoom(room(c.current));
    before.m_backStack.clear();
    for (const char* name : c.back) before.m_backStack.push_back(room(name));
    auto root = save(before);
    auto attic = w.rooms.GetRooms().at("Attic");
    w.rooms.GetRooms().erase("Attic");
    root->beginLoad(true);
    try {
      read(after, *root);
      ADD_FAILURE() << "no exception";
    } catch (const aSerializeException& e) {
      EXPECT_EQ(e.getCode(), aSerialize::ErrNoObject);
      EXPECT_EQ(e.getName(), "Attic");
    }
    w.rooms.GetRooms()["Attic"] = attic;
  }
}

// Saving needs no rooms manager, because the name comes from the current room itself. Loading
// without a manager cannot resolve any name and reports the first one it tries.
TEST_F(InvestigationSaveTest, WithoutARoomsManagerNoRoomNameCanBeLoaded) {
  before.m_state = InvPlaying;
  before.SetCurrentRoom(room("Hall"));
  before.SetRoomsManager(nullptr);
  auto root = save(before);
  EXPECT_EQ(fields(*root).current, "Hall");
  root->beginLoad(true);
  after.SetRoomsManager(nullptr);
  try {
    read(after, *root);
    ADD_FAILURE() << "no exception";
  } catch (const aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoObject);
    EXPECT_EQ(e.getName(), "Hall");
  }
}

// The NaN is written without complaint. It is the load that rejects it with ErrBadData.
TEST_F(InvestigationSaveTest, AZoomFactorThatIsNoNumberIsRefused) {
  before.m_state = InvPlaying;
  before.m_zoomFactor = std::nanf("");
  auto root = save(before);
  root->beginLoad(true);
  try {
    read(after, *root);
    ADD_FAILURE() << "no exception";
  } catch (const aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrBadData);
  }
}

// Corrupts only the back-stack length and then makes the file's trailing checksum match again, so
// the load gets as far as the stack. The load must fail with ErrNoData and leave after's earlier
// stack {Box} untouched.
TEST_F(InvestigationSaveTest, ATooLongBackStackLengthFailsBeforeTheStackIsSized) {
  before.m_state = InvPlaying;
  before.m_backStack = {room("Attic")};
  aSerializeUnit root;
  root.beginSave(true, false);
  write(before, root);
  root.endOperation();
  std::vector<uint8_t> image = aSerialize::makeFileImage(root);

  // The stored length 1 right before the name "Attic", made 200: far more than the bytes left.
  std::vector<uint8_t> one, two_hundred, pattern;
  aSerialize::appendSize(one, 1);
  aSerialize::appendSize(two_hundred, 200);
  // The new length must take as many bytes as the old one; otherwise every later offset would
  // shift.
  ASSERT_EQ(one.size(), two_hundred.size());
  pattern = one;
  // The match is the stack length 1, followed by the name's own length 5 and its characters. With
  // no current room saved, the only Attic name here is the stack entry.
  aSerialize::appendSize(pattern, 5);
  pattern.insert(pattern.end(), {'A', 't', 't', 'i', 'c'});
  auto at = std::search(image.begin(), image.end(), pattern.begin(), pattern.end());
  ASSERT_NE(at, image.end());
  std::copy(two_hundred.begin(), two_hundred.end(), at);
  // Drops the old four trailing bytes and appends a zlib CRC-32 of everything else, low byte
  // first.
  image.resize(image.size() - 4);
  const uint32_t crc = uint32_t(crc32_z(0, image.data(), image.size()));
  for (int i = 0; i < 4; ++i) image.push_back(uint8_t(crc >> (8 * i)));

  aSerializeUnit damaged;
  aSerialize::loadFileImage(damaged, image.data(), image.size(), "case.save");
  after.m_backStack = {room("Box")};
  try {
    read(after, damaged);
    ADD_FAILURE() << "no exception";
  } catch (const aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoData);
  }
  EXPECT_EQ(after.GetBackStack(), CInvestigation::BackStack{room("Box")});
}

// Playing "storm" in group "Case" before the save must store both names. After Stop clears the
// current music, loading has to start the same track in the same group again.
TEST_F(InvestigationSaveTest, TheCurrentMusicIsStoredAndPlayedAgainOnLoading) {
  aMusicManager* music = res->GetMusicManager();
  ASSERT_TRUE(music->AddMusic(wav("storm.wav", 300), "Case"));
  ASSERT_TRUE(music->Play("storm", "Case", false, true));
  before.m_state = InvPlaying;
  auto root = save(before);
  const Fields f = fields(*root);
  EXPECT_EQ(f.music, "storm");
  EXPECT_EQ(f.musicGroup, "Case");

  music->Stop(false);
  std::string group;
  ASSERT_EQ(music->GetCurrentMusic(group), "");
  root->beginLoad(true);
  read(after, *root);
  EXPECT_EQ(music->GetCurrentMusic(group), "storm");
  EXPECT_EQ(group, "Case");
}

// The save is taken while Ann is selected and in Hall. Bob is selected and the panel cleared only
// afterwards, so everything checked must come from the load. The panel must point at Ann's own
// Hall task list, not a copy, and the states stay as saved instead of switching to play.
TEST_F(InvestigationSaveTest, AfterLoadingThePanelShowsTheSavedPersonageWithoutAStateChange) {
  ASSERT_TRUE(w.create("Ann, Bob", "Ann, Bob"));
  w.script("Ann", "Hall", "[ROOM]\nRoomTask=hall_task\nMustClickItems=Lamp\n");
  w.script("Bob", "Hall", "[ROOM]\nRoomTask=bob_task\n");
  w.manager.Reset(false);
  w.manager.SelectPersonage("Ann");
  w.get("Ann").EnterToRoom("Hall");
  before.m_state = InvMenu;
  before.m_savedState = InvPlaying;
  before.SetCurrentRoom(room("Hall"));
  auto root = save(before);

  w.manager.SelectPersonage("Bob");
  dialogs.GetPanel().ClearTasks();
  root->beginLoad(true);
  read(after, *root);

  EXPECT_EQ(after.selected, std::vector<std::string>{"Ann"});
  EXPECT_EQ(w.manager.GetCurrentPersonageName(), "Ann");
  const PersonageRoomInfo& hall = w.get("Ann").GetRoomInfos().at("Hall");
  const CDialogSpyGamePanel& panel = dialogs.GetPanel();
  EXPECT_EQ(panel.GetRoomHeaderId(), "hall_task");
  EXPECT_EQ(panel.GetRoomTasks(), &hall.taskList);
  EXPECT_EQ(spy_test::names(*panel.GetRoomTasks()), std::vector<std::string>{"Lamp"});
  EXPECT_EQ(panel.GetRoomGroup(), "Hall");
  EXPECT_EQ(after.GetState(), InvMenu);
  EXPECT_EQ(after.GetSavedState(), InvPlaying);
}

// No personages exist here, so loading selects nobody and the panel keeps its null task list.
TEST_F(InvestigationSaveTest, WithoutAPersonageThePanelIsLeftAlone) {
  before.m_state = InvReset;
  before.SetCurrentRoom(room("Hall"));
  auto root = save(before);
  root->beginLoad(true);
  read(after, *root);
  EXPECT_TRUE(after.selected.empty());
  EXPECT_EQ(dialogs.GetPanel().GetRoomTasks(), nullptr);
}

// The same block on an investigation brought up by its whole life cycle.
class InvestigationSaveGameTest : public investigation_test::InvestigationTest {
 protected:
  std::unique_ptr<aSerializeUnit> saveGame() {
    return spy_test::saved([&](aSerializeUnit& root) {
      aSerialize::aSerializeUnitPtr unit = investigation.beginEntityObject(root);
      aSerialize::serializeVersion(*unit, 0);
      investigation.Serialize(*unit, 0);
      unit->endOperation();
    });
  }
  void loadGame(aSerializeUnit& root) {
    aSerialize::aSerializeUnitPtr unit = investigation.beginEntityObject(root);
    investigation.Serialize(*unit, aSerialize::serializeVersion(*unit, 0));
    unit->endOperation();
  }
};

// Runs the full life cycle of write, LoadAll and Start before saving. Moving to Yard and clearing
// the panel before loading shows that the room, the empty stack, Anna's selection and the panel's
// Hall task all come from the save.
TEST_F(InvestigationSaveGameTest, APlayedCaseComesBackInItsRoomStateAndTasks) {
  write(investigation_test::standardCase());
  LoadAll();
  Start();
  CRoomBase* hall = Room("Hall");
  ASSERT_EQ(investigation.GetCurrentRoom(), hall);
  const int32_t state = investigation.GetState();
  auto root = saveGame();

  investigation.SetCurrentRoom(Room("Yard"));
  Panel().ClearTasks();
  loadGame(*root);
  EXPECT_EQ(investigation.GetCurrentRoom(), hall);
  EXPECT_EQ(investigation.GetState(), state);
  EXPECT_TRUE(investigation.GetBackStack().empty());
  EXPECT_EQ(personages.GetCurrentPersonageName(), "Anna");
  EXPECT_EQ(Panel().GetRoomGroup(), "Hall");
  EXPECT_EQ(Panel().GetRoomHeaderId(), "hall_task");
}

}  // namespace
