// Dialog tests over real windows: the resource manager on a 256 × 192 screen, an input server fed by
// the test, and a GUI server over the resource manager's images and sounds that loads window scripts
// given as text. Dialogs and the pop-up hint are made with own<T>() after the GUI server exists (they
// take the GUI root when constructed) and are destroyed before it.
//
//   loadScript("window Options\n{\n AreaRect 10 10 100 80\n widget btn_apply\n {\n  AreaRect 5 5 20 10\n }\n}\n");
//   auto& dlg = own<CDialogOptions>();
//   dlg.Init(); dlg.Show();
//   click(20, 20);                  // press and release over the button: "Click"
//   EXPECT_EQ(dlg.GetState(), 4);
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/resources/res_fixture.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_localeServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/util/a_string.h"
#include "platform/bmp_writer.h"
#include "platform/keyboard.h"

namespace dialog_test {

class DialogWindowTest : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    plat::setInputFocus(true);
    plat::clearInputState();
    input = std::make_unique<aInputServer>();
    gui = std::make_unique<GUI::Server>(res->GetImageManager(), res->GetSoundManager());
    root = gui->GetRootWidget();
  }
  void TearDown() override {
    owned.clear();
    gui.reset();
    input.reset();
    plat::clearInputState();
    ResTest::TearDown();
  }

  // Loads the script text (written as name in the temporary folder) and initializes the widgets.
  void loadScript(const std::string& text, const std::string& name = "dialogs.agui") {
    testing_support::writeFile(dir.file(name), text);
    gui->LoadScript(dir.file(name));
    gui->InitializeWidgets();
  }

  // Loads a monospaced font under the GUI font name: every printable ASCII character is a 10 × 20
  // white block, so a text of n characters is 10 n pixels wide and a line 20 pixels high.
  void loadMonoFont(const std::string& fontName = "mono") {
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFF);
    ASSERT_TRUE(plat::writeBmp24(dir.file("mono.bmp"), pixels.data(), 64, 64, 64));
    std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = mono.bmp\n\n[Charlist]\n";
    for (unsigned c = 32; c < 127; ++c) ini += string_format("%X = 0 0 10 20 0 0\n", c);
    testing_support::writeFile(dir.file("mono.ini"), ini);
    testing_support::writeFile(dir.file("fonts.agui"), "fontlist\n{\n" + fontName + " " + dir.file("mono.ini") + "\n}\n");
    gui->LoadScript(dir.file("fonts.agui"));
  }

  // Adds a text to the text tables (group empty unless given).
  void addText(const std::string& id, const std::string& text, const std::string& group = std::string()) {
    const std::string line = id + " \"" + text + "\"\n";
    res->GetLocaleServer()->loadText(line.data(), line.size(), "texts_" + id + ".txt", group);
  }

  // Any widget of the tree by name (case-insensitive), or null.
  template <class T = GUI::Widget>
  T* find(const std::string& name) const {
    return dynamic_cast<T*>(root->GetChild(name, true));
  }

  // A dialog (or any object) made now and kept until the test ends, destroyed before the GUI server.
  template <class T, class... Args>
  T& own(Args&&... args) {
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    owned.push_back(made);
    return *made;
  }
  // Destroys what own<T>() made, newest first.
  void dropOwned() {
    while (!owned.empty()) owned.pop_back();
  }

  // One frame of input: the mouse at (x, y) with the buttons, dt seconds; then the GUI server's update.
  void step(int x, int y, bool left = false, bool right = false, float dt = 0.02f) {
    feed(x, y, left, right, dt);
    gui->Update(dt);
  }
  // The input server's states for one frame without the GUI update (for code that reads the input
  // server itself).
  void feed(int x, int y, bool left = false, bool right = false, float dt = 0.02f) {
    input->setMousePos(x, y);
    plat::MouseState m;
    m.buttons[0] = left ? 0x80 : 0;
    m.buttons[1] = right ? 0x80 : 0;
    input->applyMouse(m, uint32_t(dt * 1000), 500, 256, 192);
    uint8_t raw[256] = {};
    input->applyKeyboard(raw);
  }
  // A left click at (x, y): the mouse moves there, the button goes down, then up (three updates).
  void click(int x, int y) {
    step(x, y);
    step(x, y, true);
    step(x, y);
  }
  // Draws the widget tree into a frame.
  void render() {
    frame([&] { gui->Render(); });
  }

  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> gui;
  GUI::Widget* root = nullptr;
  std::vector<std::shared_ptr<void>> owned;
};

}  // namespace dialog_test
