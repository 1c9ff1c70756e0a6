// A puzzle room loaded from its folder, entered, with the in-game dialogs (for the panel's hints and
// tips), mouse frames through the input server and the common sounds it plays.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "../room_fixture.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/sound/a_sound.h"
#include "support/input_events.h"

namespace puzzle_test {

template <class Room>
class PuzzleTest : public room_test::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    input = std::make_unique<aInputServer>();
    dialogs = std::make_unique<CInGameDialogs>();
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    dialogs.reset();
    input.reset();
    RoomTest::TearDown();
  }

  // Sounds of the common group, made from tone files, that the tests listen to.
  void listenTo(std::initializer_list<const char*> names) {
    for (const char* name : names) sounds[name] = commonSound(name);
  }
  // The room made ready and entered.
  Room& enter(const std::string& name, const room_test::RoomFiles& files) {
    Room& room = ready<Room>(name, files, dialogs.get());
    room.Enter(nullptr);
    return room;
  }
  CSpyItem* item(Room& room, const std::string& name) { return room.GetItemManager().GetItem(name); }

  // One frame with the mouse at (x, y), pressed when asked; every listened sound stopped before.
  void frameAt(Room& room, int x, int y, bool press = true) {
    for (auto& [name, sound] : sounds)
      if (sound) sound->Stop();
    testing_support::pointMouse(*input, x, y, press, 256, 192);
    room.FrameMove(0.016f, false);
  }
  // A click on the centre of the item's rectangle.
  void click(Room& room, const std::string& name) {
    const aRect r = item(room, name)->GetRect();
    frameAt(room, r.x + r.width / 2, r.y + r.height / 2);
  }
  bool playing(const std::string& name) { return sounds[name]->IsPlaying(); }

  // The room's save block.
  std::unique_ptr<aSerialize::aSerializeUnit> save(Room& room) {
    auto saved = std::make_unique<aSerialize::aSerializeUnit>(aSerialize::aSerializeUnit::Saving);
    room.Serialize(*saved, 0);
    saved->endOperation();
    return saved;
  }
  // Loads the block into the room: the archive's error code, or -1 when it loaded.
  int load(Room& room, aSerialize::aSerializeUnit& saved) {
    saved.beginLoad(true);
    try {
      room.Serialize(saved, 0);
      saved.endOperation();
    } catch (const aSerialize::aSerializeException& e) {
      saved.resetOperation();
      return e.getCode();
    }
    return -1;
  }

  std::unique_ptr<aInputServer> input;
  std::unique_ptr<CInGameDialogs> dialogs;
  std::map<std::string, aSound*> sounds;
};

}  // namespace puzzle_test
