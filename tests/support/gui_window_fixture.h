// Windows of the game's shell driven as a player would: a started application, an input server and a GUI
// server (no image or sound manager) whose root covers 1024 × 768; the widgets come from .agui text
// given by the test, and frames feed the mouse and the keys through the input server.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "platform/keyboard.h"
#include "support/test_support.h"

namespace testing_support {

class GuiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setInputFocus(true);
    plat::clearInputState();
    const std::string title = std::string("Win") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(app.init(title, nullptr, "", "TestCo"), 0);
    log = std::make_unique<LogCapture>();
    input = std::make_unique<aInputServer>();
    gui = std::make_unique<GUI::Server>(nullptr, nullptr);
    root = gui->GetRootWidget();
    root->SetAreaRect(aRect(0, 0, 1024, 768));
  }
  void TearDown() override {
    gui.reset();
    input.reset();
    plat::clearInputState();
    log.reset();
    app.shutdown();
  }

  // Loads the script text under the root and initializes the widgets.
  void loadAgui(const std::string& text) {
    writeFile(dir.file("window.agui"), text);
    app.fileServer().setAssign("wintest", dir.path());
    gui->LoadScript("wintest:window.agui");
    gui->InitializeWidgets();
  }
  GUI::Widget* find(const std::string& name) const { return root->GetChild(name, true); }

  // One frame: the mouse at (x, y), the left button as given, the keys held.
  void frame(int x, int y, bool left = false, const std::vector<uint8_t>& keys = {}) {
    input->setMousePos(x, y);
    plat::MouseState mouse;
    mouse.buttons[0] = left ? 0x80 : 0;
    input->applyMouse(mouse, 20, 500, 1024, 768);
    uint8_t raw[256] = {};
    for (uint8_t k : keys) raw[k] = 0x80;
    input->applyKeyboard(raw);
    gui->Update(0.02f);
    m_x = x;
    m_y = y;
  }
  // The mouse moves onto the widget's middle, then the left button goes down and up.
  void click(const GUI::Widget* widget) {
    ASSERT_NE(widget, nullptr);
    const aRect r = widget->GetScreenRect();
    const int x = r.x + r.width / 2, y = r.y + r.height / 2;
    frame(x, y);
    frame(x, y, true);
    frame(x, y);
  }
  void doubleClick(const GUI::Widget* widget) {
    click(widget);
    const aRect r = widget->GetScreenRect();
    frame(r.x + r.width / 2, r.y + r.height / 2, true);
    frame(r.x + r.width / 2, r.y + r.height / 2);
  }
  // A key goes down and up (with shift held when asked).
  void press(uint8_t key, bool shift = false) {
    std::vector<uint8_t> keys{key};
    if (shift) keys.push_back(plat::DIK_LSHIFT);
    frame(m_x, m_y, false, keys);
    frame(m_x, m_y);
  }
  // Types letters, blanks and '!' on the US layout.
  void type(const std::string& text) {
    static const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const uint8_t firsts[] = {plat::DIK_Q, plat::DIK_A, plat::DIK_Z};
    for (const char c : text) {
      if (c == ' ') {
        press(plat::DIK_SPACE);
      } else if (c == '!') {
        press(plat::DIK_1, true);
      } else {
        const char lower = char(std::tolower(static_cast<unsigned char>(c)));
        bool found = false;
        for (size_t row = 0; row < 3 && !found; ++row) {
          const size_t at = rows[row].find(lower);
          if (at == std::string::npos) continue;
          press(uint8_t(firsts[row] + at), lower != c);
          found = true;
        }
        ASSERT_TRUE(found) << "no key for " << c;
      }
    }
  }

  aApplication app;
  std::unique_ptr<LogCapture> log;
  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> gui;
  GUI::Widget* root = nullptr;
  TempDir dir;

 private:
  int m_x = 0, m_y = 0;
};

}  // namespace testing_support
