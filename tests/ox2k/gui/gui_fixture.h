// A GUI server on a graph server and an input server, with input fed straight to the input server and
// a recorder of widget events.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/image_fixture.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widgetFactory.h"
#include "platform/keyboard.h"

namespace gui_test {

// Records "widget:event" for every event it is subscribed to.
class Recorder {
 public:
  class Sub : public GUI::SubscriberInterface {
   public:
    Sub(Recorder* r, std::string tag, bool answer) : m_r(r), m_tag(std::move(tag)), m_answer(answer) {}
    bool operator()(GUI::EventArgs& args) override {
      m_r->events.push_back(m_tag);
      if (auto* k = dynamic_cast<GUI::KeybEventArgs*>(&args)) m_r->chars.push_back(k->character);
      return m_answer;
    }

   private:
    Recorder* m_r;
    std::string m_tag;
    bool m_answer;
  };

  void watch(GUI::Widget* w, const std::vector<std::string>& names, bool answer = false) {
    for (const std::string& n : names) w->SubscribeEvent(n, new Sub(this, w->GetName() + ":" + n, answer));
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  std::vector<std::string> events;
  std::vector<char> chars;
};

class GuiTest : public gfx_test::ImageTest {
 protected:
  void SetUp() override {
    plat::setInputFocus(true);
    plat::clearInputState();
    makeScreen();
    input = std::make_unique<aInputServer>();
    images = std::make_unique<aImageManager>();
    server = std::make_unique<GUI::Server>(images.get(), nullptr);
    root = server->GetRootWidget();
  }
  void TearDown() override {
    server.reset();
    images.reset();
    input.reset();
    plat::clearInputState();
    ImageTest::TearDown();
  }

  template <class T = GUI::Widget>
  T* add(GUI::Widget* parent, const std::string& type, const std::string& name, aRect area) {
    GUI::Widget* w = GUI::WidgetFactory::Instance().NewWidget(type, name);
    parent->AddChild(w);
    w->SetAreaRect(area);
    return dynamic_cast<T*>(w);
  }

  // One frame: the mouse at (x, y) with the buttons, the keys held, dt seconds.
  void step(int x, int y, bool left = false, bool right = false, std::vector<uint8_t> keys = {}, float dt = 0.02f) {
    input->setMousePos(x, y);
    plat::MouseState m;
    m.buttons[0] = left ? 0x80 : 0;
    m.buttons[1] = right ? 0x80 : 0;
    input->applyMouse(m, uint32_t(dt * 1000), 500, 256, 192);
    uint8_t raw[256] = {};
    for (uint8_t k : keys) raw[k] = 0x80;
    input->applyKeyboard(raw);
    server->Update(dt);
  }

  std::unique_ptr<aInputServer> input;
  std::unique_ptr<aImageManager> images;
  std::unique_ptr<GUI::Server> server;
  GUI::Widget* root = nullptr;
  Recorder rec;
};

}  // namespace gui_test
