// A harbour scene for the photo tests: a room of 256 × 192 with a sea, a boat, a gull and a buoy at
// known places, the personage Anna with a task entry per photo, the in-game dialogs over real windows
// of the framing panel and the check dialog, and mouse frames through the input server.
//
//   sea  (0, 0, 256, 192)  blue      boat (100, 80, 40, 20) red
//   gull (20, 20, 10, 10)  white     buoy (180, 120, 20, 20) yellow
#pragma once
#include <memory>
#include <string>

#include "../room_fixture.h"
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"
#include "platform/keyboard.h"
#include "support/input_events.h"

namespace photo_test {

constexpr uint32_t kSea = 0xFF0000FF;
constexpr uint32_t kBoat = 0xFFFF0000;
constexpr uint32_t kGull = 0xFFFFFFFF;
constexpr uint32_t kBuoy = 0xFFFFFF00;

// The two windows: the framing panel's photo area is 60 × 40 at (30, 30) on the screen.
inline std::string photoWindows(int checks = 3) {
  const auto widget = [](const std::string& kind, const std::string& name, int x, int y, int w, int h,
                         const std::string& body = "") {
    return " " + kind + " " + name + "\n {\n  AreaRect " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + "\n" + body + " }\n";
  };
  std::string crop = "window PhotoCroppingPanel\n{\n AreaRect 20 20 200 150\n Visible false\n" +
                     widget("widget", "PhotoArea", 10, 10, 60, 40) + widget("widget", "ZoomIn", 10, 100, 30, 20) +
                     widget("widget", "ZoomOut", 50, 100, 30, 20) + widget("widget", "Snap", 90, 100, 30, 20) +
                     widget("widget", "Cancel", 130, 100, 30, 20) + "}\n";
  std::string checkBoxes;
  for (int k = 1; k <= checks; ++k) {
    const std::string name = "Check_" + std::to_string(k);
    checkBoxes += widget("checkbox", name, 100, 10 + 20 * (k - 1), 90, 16, widget("widget", name + "_auto_check", 0, 0, 4, 4));
  }
  std::string analysing = "window PhotoAnalysing\n{\n AreaRect 20 20 200 150\n Visible false\n" +
                          widget("widget", "PhotoArea", 10, 10, 60, 40) + checkBoxes +
                          widget("widget", "Continue", 10, 100, 30, 20) + widget("widget", "Skip", 50, 100, 30, 20) +
                          widget("widget", "TryAgain", 90, 100, 30, 20) + "}\n";
  return crop + analysing;
}

template <class Room>
class PhotoTest : public room_test::RoomTest {
 protected:
  static constexpr const char* kRoom = "Studio";

  void SetUp() override {
    RoomTest::SetUp();
    plat::setInputFocus(true);
    plat::clearInputState();
    input = std::make_unique<aInputServer>();
    gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
    loadWindows(photoWindows());
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    dialogs.reset();
    gui.reset();
    input.reset();
    plat::clearInputState();
    RoomTest::TearDown();
  }

  // The window script; the dialog set is made anew over it.
  void loadWindows(const std::string& script) {
    dialogs.reset();
    text("photo.agui", script);
    gui->LoadScript(dir.file("photo.agui"));
    gui->InitializeWidgets();
    dialogs = std::make_unique<CInGameDialogs>();
    dialogs->InitAll();
  }

  // The scene's files with room_ext.ini text.
  static room_test::RoomFiles scene(const std::string& ext) {
    room_test::RoomFiles files;
    files.roomIni = "[Room]\nRoomSize = 256 192\n";
    const auto add = [&](const std::string& name, int x, int y, int w, int h, uint32_t argb) {
      files.layout += name + " {X=" + std::to_string(x) + ", Y=" + std::to_string(y) + "}\n";
      files.pictures.emplace_back(name, solid(uint32_t(w), uint32_t(h), argb));
    };
    add("SEA", 0, 0, 256, 192, kSea);
    add("BOAT", 100, 80, 40, 20, kBoat);
    add("GULL", 20, 20, 10, 10, kGull);
    add("BUOY", 180, 120, 20, 20, kBuoy);
    files.ext = ext;
    return files;
  }

  // The scene made ready and entered.
  Room& studio(const std::string& ext = "") {
    Room& room = ready<Room>(kRoom, scene(ext), dialogs.get());
    room.Enter(nullptr);
    return room;
  }
  // A photo task of the room from its section.
  PhotoCropping::CPhotoTask loadTask(Room& room, const std::string& name, CSpyItem* icon = nullptr) {
    aOptionsFile ext = room.GetExtOptions();
    PhotoCropping::CPhotoTask task;
    task.Load(name, &room, &personages, ext, icon);
    return task;
  }

  // Anna, with a hidden-object entry per name in the room (read once; later calls reset her tasks).
  void anna(const std::string& entries) {
    if (!personages.GetPersonage("Anna")) {
      personagesOf("Anna");
      text(std::string(kRoom) + "/Anna.ai", "[ROOM]\nMustPickItems=" + entries + "\n");
      personages.GetPersonage("Anna")->LoadRoomAiData(folder(kRoom), kRoom);
    }
    personages.Reset(false);
  }
  const RoomTask* entry(const std::string& name) {
    const CPersonage* p = personages.GetPersonage("Anna");
    const auto* info = p ? p->GetRoomInfoConst(kRoom) : nullptr;
    if (!info) return nullptr;
    for (const RoomTask& task : info->taskList)
      if (task.GetName() == name) return &task;
    return nullptr;
  }

  // One frame with the mouse at (x, y), the left button going down in it when asked; the GUI first.
  RoomState frameAt(Room& room, int x, int y, bool press = false, float dt = 0.016f) {
    testing_support::pointMouse(*input, x, y, press, 256, 192);
    gui->Update(dt);
    return room.FrameMove(dt, false);
  }
  // A left click at (x, y) on a widget: down, then up (two GUI updates with room frames).
  void clickWidget(Room& room, const std::string& name) {
    const aRect r = gui->GetRootWidget()->GetChild(name, true)->GetScreenRect();
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    press(room, x, y, true);
    press(room, x, y, false);
  }
  void press(Room& room, int x, int y, bool down) {
    input->setMousePos(x, y);
    plat::MouseState m;
    m.buttons[0] = down ? 0x80 : 0;
    input->applyMouse(m, 16, 500, 256, 192);
    gui->Update(0.016f);
    room.FrameMove(0.016f, false);
  }
  GUI::Widget* widget(const std::string& name) { return gui->GetRootWidget()->GetChild(name, true); }

  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> gui;
  std::unique_ptr<CInGameDialogs> dialogs;
};

}  // namespace photo_test
