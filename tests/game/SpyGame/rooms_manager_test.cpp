// The room class registry and the rooms manager: rooms made from their folders by class name, the
// investigation's room list, saving every room in byte order of the names and room references.
#include <gtest/gtest.h>

#include <vector>

#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "ox2k/core/a_fileServer.h"
#include "memory_room_fixture.h"
#include "spy_fixture.h"

using testing_support::LogCapture;

namespace {

// Game data in a temporary folder: room folders under "gamedata:_Locations/".
class RoomsManagerTest : public testing::Test {
 protected:
  // Mapping the "gamedata" assign to the temporary folder makes "gamedata:_Locations/..." paths
  // read the files written by these tests.
  RoomsManagerTest() { files.setAssign("gamedata", dir.path()); }

  // kind ends with a slash, so the file lands at _Locations/<kind><room>/room.ini.
  void roomFolder(const std::string& kind, const std::string& room, const std::string& roomIni) {
    testing_support::writeFile(dir.file("_Locations/" + kind + room + "/room.ini"), roomIni);
  }
  void roomsList(const std::string& folder, const std::string& text) {
    testing_support::writeFile(dir.file(folder + "_rooms.list"), text);
  }

  testing_support::TempDir dir;
  aFileServer files;
  CRoomsManager rooms;
};

// A room that counts its resets and notes the order it is saved in.
class CountingRoom : public CRoomBase {
 public:
  CountingRoom(const std::string& name, std::vector<std::string>* saved) : m_saved(saved) {
    m_roomName = name;
    setEntityName("RoomBase : " + name);
  }
  void Reset() override { ++resets; }
  // Saving writes nothing; it only records the room's name, so tests can check the order rooms are
  // saved in.
  void Serialize(aSerialize::aSerializeUnit&, uint8_t) override { m_saved->push_back(m_roomName); }
  int resets = 0;

 private:
  std::vector<std::string>* m_saved;
};

}  // namespace

// Class names match exactly, with case. RegisterClass returns false because each class is already
// registered. An unknown class name creates no room.
TEST(RoomClassRegistry, EveryRoomClassIsRegisteredOnce) {
  EXPECT_TRUE(IsRoomClassRegistered("RoomBase"));
  EXPECT_TRUE(IsRoomClassRegistered("EvidenceBox"));
  EXPECT_FALSE(IsRoomClassRegistered("Item"));
  EXPECT_FALSE(IsRoomClassRegistered("roombase"));
  EXPECT_FALSE(CRoomBase::RegisterClass());
  EXPECT_FALSE(CInvDockets::RegisterClass());
  EXPECT_EQ(CreateRoomOfClass("EvidenceBox")->GetClassName(), "EvidenceBox");
  EXPECT_EQ(CreateRoomOfClass("RoomBase")->GetClassName(), "RoomBase");
  EXPECT_EQ(CreateRoomOfClass("Door"), nullptr);
}

// Hall exists under both CloseUps and Rooms, and the Rooms folder is chosen. A newly added room is
// RoomQueued and takes the investigation's name and pointer. With no investigation the name stays
// empty.
TEST_F(RoomsManagerTest, AddRoomTakesTheFirstFolderKindThatHoldsTheRoom) {
  roomFolder("CloseUps/", "Hall", "[Room]\nClass = EvidenceBox\n");
  roomFolder("Rooms/", "Hall", "[Room]\nClass = RoomBase\n");
  roomFolder("Global/", "Map", "[Room]\nClass = EvidenceBox\n");
  CInvestigation investigation;
  investigation.SetName("Lighthouse");
  ASSERT_TRUE(rooms.AddRoom("Hall", "ext/Hall/", &investigation));
  ASSERT_TRUE(rooms.AddRoom("Map", "", nullptr));
  CRoomBase* hall = rooms.GetRoom("Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->GetClassName(), "RoomBase");
  EXPECT_EQ(hall->GetState(), RoomQueued);
  EXPECT_EQ(hall->GetPaths().roomFolder, "gamedata:_Locations/Rooms/Hall/");
  EXPECT_EQ(hall->GetPaths().extFolder, "ext/Hall/");
  EXPECT_EQ(hall->GetInvestigationName(), "Lighthouse");
  EXPECT_EQ(hall->GetEventsManager().GetInvestigation(), &investigation);
  EXPECT_EQ(rooms.GetRoom("Map")->GetClassName(), "EvidenceBox");
  EXPECT_EQ(rooms.GetRoom("Map")->GetInvestigationName(), "");
}

// A room.ini without a Class key is reported with an empty class name. No refused room is added to
// the manager.
TEST_F(RoomsManagerTest, AddRoomRefusesMissingFoldersAndClassesThatAreNoRooms) {
  roomFolder("Rooms/", "Shelf", "[Room]\nClass = Item\n");
  roomFolder("Puzzles/", "Bare", "[Other]\n");
  LogCapture log;
  EXPECT_FALSE(rooms.AddRoom("Nowhere", "", nullptr));
  EXPECT_TRUE(log.hasLine("CRoomsManager::AddRoom(). Not found resources for room 'Nowhere'!"));
  EXPECT_FALSE(rooms.AddRoom("Shelf", "", nullptr));
  EXPECT_TRUE(log.hasLine("CRoomsManager::AddRoom(). Not find class 'Item' for room 'Shelf'"));
  EXPECT_FALSE(rooms.AddRoom("Bare", "", nullptr));
  EXPECT_TRUE(log.hasLine("CRoomsManager::AddRoom(). Not find class '' for room 'Bare'"));
  EXPECT_TRUE(rooms.GetRooms().empty());
}

// The second ResetRooms uses the same folder after the file has changed. Hall is reset again, but
// Cellar is never looked up, so the list read the first time is reused.
TEST_F(RoomsManagerTest, TheInvestigationListIsReadOnceForTheSameFolder) {
  std::vector<std::string> saved;
  auto hall = std::make_shared<CountingRoom>("Hall", &saved);
  rooms.GetRooms()["Hall"] = hall;
  roomsList("case/", "Hall\nAttic\n");
  LogCapture log;
  rooms.ResetRooms(dir.file("case/"));
  EXPECT_EQ(hall->resets, 1);
  // A listed room that is missing is only logged; Hall is still reset.
  EXPECT_TRUE(log.hasLine("CRoomManager::GetRoom(). Cannot find room: Attic"));

  roomsList("case/", "Hall\nCellar\n");
  rooms.ResetRooms(dir.file("case/"));
  EXPECT_EQ(hall->resets, 2);
  EXPECT_FALSE(log.contains("Cellar"));

  rooms.RemoveRooms(dir.file("case/"));
  EXPECT_FALSE(rooms.HasRoom("Hall"));
}

// The manager is named after the investigation. Each listed room takes the investigation folder
// plus its own name as its ext folder.
TEST_F(RoomsManagerTest, LoadInvestigationRoomsNamesTheManagerAndAddsTheListedRooms) {
  roomFolder("Rooms/", "Hall", "[Room]\nClass = RoomBase\n");
  roomFolder("InvDockets/", "Box", "[Room]\nClass = EvidenceBox\n");
  roomsList("Lighthouse/", "Hall\nBox\n");
  CInvestigation investigation;
  investigation.SetName("Lighthouse");
  investigation.SetFolder(dir.file("Lighthouse/"));
  rooms.LoadInvestigationRooms(investigation);
  EXPECT_EQ(rooms.getEntityName(), "<RoomsManager: Lighthouse>");
  ASSERT_TRUE(rooms.HasRoom("Box"));
  EXPECT_EQ(rooms.GetRoom("Box")->GetPaths().extFolder, dir.file("Lighthouse/Box/"));
  EXPECT_EQ(rooms.GetRoom("Box")->GetPaths().roomFolder, "gamedata:_Locations/InvDockets/Box/");
  EXPECT_TRUE(rooms.HasRoom("Hall"));
}

TEST_F(RoomsManagerTest, RoomsAreSavedInByteOrderOfTheirNames) {
  std::vector<std::string> saved;
  // Rooms are stored in a map keyed by name, so saving follows byte order: uppercase names come
  // before lowercase ones.
  for (const char* name : {"b", "A", "a", "B"}) rooms.GetRooms()[name] = std::make_shared<CountingRoom>(name, &saved);
  spy_test::saved([&](aSerialize::aSerializeUnit& root) { rooms.Serialize(root); });
  EXPECT_EQ(saved, (std::vector<std::string>{"A", "B", "a", "b"}));
}

// A reference is read as a room name. Hall resolves to its room. A null reference reads as null
// even into a pointer that held Hall. An unknown name gives null when the last argument is false,
// and an ErrNoObject error naming the room when it is true.
TEST_F(RoomsManagerTest, RoomReferencesAreNames) {
  std::vector<std::string> saved;
  CRoomBase* hall = (rooms.GetRooms()["Hall"] = std::make_shared<CountingRoom>("Hall", &saved)).get();
  CRoomBase* none = nullptr;
  auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) {
    rooms.SerializeRoomRef(root, hall, true);
    rooms.SerializeRoomRef(root, none, true);
    std::string gone = "Gone";
    // "Gone" is written twice as a raw string, once for each of the last two reads.
    root.serializeString(gone);
    root.serializeString(gone);
  });
  CRoomBase* read = nullptr;
  rooms.SerializeRoomRef(*unit, read, true);
  EXPECT_EQ(read, hall);
  read = hall;
  rooms.SerializeRoomRef(*unit, read, true);
  EXPECT_EQ(read, nullptr);
  rooms.SerializeRoomRef(*unit, read, false);
  EXPECT_EQ(read, nullptr);
  try {
    rooms.SerializeRoomRef(*unit, read, true);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoObject);
    EXPECT_EQ(e.getName(), "Gone");
  }
}
