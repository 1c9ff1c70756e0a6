// Typing into a focused edit box as a person types, through the whole path: the platform's key events,
// the main loop's frames on a manual clock, the input server and the GUI server. Frames come every 100
// ms (a slow machine) or every 33 ms.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_timer.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_editbox.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widgetFactory.h"
#include "platform/clock.h"
#include "platform/display_modes.h"
#include "platform/keyboard.h"
#include "platform/pixel_formats.h"
#include "platform/window.h"
#include "support/keep_video.h"
#include "support/test_support.h"

namespace {

// A key going down or up, ms after the start.
struct KeyEvent {
  int ms;
  SDL_Scancode key;
  bool down;
};

SDL_Scancode letter(char c) { return SDL_Scancode(SDL_SCANCODE_A + (c - 'a')); }

// Each letter held for hold ms, the next one pressed step ms after the previous one.
std::vector<KeyEvent> typed(const std::string& word, int hold, int step) {
  std::vector<KeyEvent> events;
  int t = 7;  // off the frame grid
  for (char c : word) {
    events.push_back({t, letter(c), true});
    events.push_back({t + hold, letter(c), false});
    t += step;
  }
  return events;
}

// An application whose frame-move steps the GUI by the time since its previous frame-move.
class GuiApp : public aApplication {
 public:
  int frameMove() override {
    const float dt = float(m_step.getTime());
    m_step.reset();
    if (GUI::Server* gui = GUI::Server::getSingleton()) gui->Update(dt);
    return 0;
  }

 private:
  aTimer m_step{aTimer::PerformanceCounter};
};

// The time of every KeyDown the edit box gets, and its key.
struct KeyLog : GUI::SubscriberInterface {
  const int* now;
  std::vector<int>* times;
  std::vector<int32_t>* keys;
  bool operator()(GUI::EventArgs& args) override {
    times->push_back(*now);
    keys->push_back(static_cast<GUI::KeybEventArgs&>(args).key);
    return false;
  }
};

class Typing : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::setInputFocus(true);
    plat::clearInputState();
    m_display.desktop = {1024, 768, 60, uint32_t(plat::D3DFMT_X8R8G8B8)};
    m_display.modes = {m_display.desktop, {256, 192, 60, uint32_t(plat::D3DFMT_X8R8G8B8)}};
    m_display.workArea = {0, 0, 1024, 768};
    plat::setFakeDisplay(&m_display);
    const std::string title = std::string("Typing") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(app.init(title, nullptr, "", "TestCo"), 0);
    graph = std::make_unique<aGraphServer>(256, 192, false, true, nullptr, 0, false, false);
    drain();
    input = std::make_unique<aInputServer>();
    gui = std::make_unique<GUI::Server>(nullptr, nullptr);
    box = dynamic_cast<GUI::Editbox*>(GUI::WidgetFactory::Instance().NewWidget("editbox", "name"));
    ASSERT_NE(box, nullptr);
    gui->GetRootWidget()->AddChild(box);
    box->SetAreaRect(aRect(0, 0, 200, 24));
    gui->InitializeWidgets();
    gui->SetFocus(box);
    auto* log = new KeyLog;
    log->now = &m_now;
    log->times = &downTimes;
    log->keys = &downKeys;
    box->SubscribeEvent("KeyDown", log);
    plat::useManualClock(true);
    app.runFrame();  // the frame timers start on the manual clock
  }
  void TearDown() override {
    plat::useManualClock(false);
    gui.reset();
    input.reset();
    graph.reset();
    app.shutdown();
    plat::setFakeDisplay(nullptr);
    plat::clearInputState();
  }

  static void drain() {
    plat::Message m;
    while (plat::peekMessage(m))
      if (m.message != plat::WM_QUIT) plat::dispatchMessage(m);
  }

  // Plays the events with a frame every frameMs, each event taken by the first frame at or after its
  // time, and goes on for two seconds after the last one. Gives the edit box's text.
  std::string play(std::vector<KeyEvent> events, int frameMs) {
    std::stable_sort(events.begin(), events.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.ms < b.ms; });
    const int start = m_now;
    const int end = start + (events.empty() ? 0 : events.back().ms) + 2000;
    size_t next = 0;
    while (m_now < end) {
      m_now += frameMs;
      plat::advanceManualClock(uint64_t(frameMs) * 1000000u);
      for (; next < events.size() && start + events[next].ms <= m_now; ++next) {
        SDL_Event e{};
        e.type = events[next].down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = events[next].key;
        e.key.state = events[next].down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
      }
      drain();
      app.runFrame();
    }
    std::string text;
    for (wchar_t c : box->GetText()) text += char(c);
    return text;
  }

  plat::FakeDisplay m_display;
  GuiApp app;
  std::unique_ptr<aGraphServer> graph;
  std::unique_ptr<aInputServer> input;
  std::unique_ptr<GUI::Server> gui;
  GUI::Editbox* box = nullptr;
  std::vector<int> downTimes;
  std::vector<int32_t> downKeys;
  int m_now = 0;  // ms since the start of the first play
};

// Keys held 120 ms with two, then three, keys down at once: every letter once, in the order pressed.
TEST_F(Typing, RolloverTypesEachLetterOnceInOrder) {
  for (int frame : {100, 33})
    for (int step : {60, 40}) {
      box->SetText(L"");
      EXPECT_EQ(play(typed("lanterns", 120, step), frame), "lanterns") << frame << " ms frames, step " << step;
    }
}

// Taps shorter than a frame, as long as one and longer, with double letters: each press types once.
TEST_F(Typing, TapsOfAnyLengthTypeOnce) {
  for (int frame : {100, 33})
    for (int tap : {10, 50, 120}) {
      box->SetText(L"");
      EXPECT_EQ(play(typed("bookkeeper", tap, tap + 30), frame), "bookkeeper") << frame << " ms frames, tap " << tap;
    }
}

// A key held longer than the repeat delay repeats from the delay on, at the rate or once a frame when
// frames are slower; one held less than the delay does not repeat.
TEST_F(Typing, OnlyAKeyHeldPastTheDelayRepeats) {
  const int delayMs = int(box->GetAutoRepeatDelay() * 1000 + 0.5f);
  const int rateMs = int(box->GetAutoRepeatRate() * 1000 + 0.5f);
  for (int frame : {100, 33}) {
    box->SetText(L"");
    EXPECT_EQ(play({{7, SDL_SCANCODE_X, true}, {7 + delayMs - 50, SDL_SCANCODE_X, false}}, frame), "x") << frame;

    box->SetText(L"");
    downTimes.clear();
    const int pressed = m_now + 7, released = pressed + 1000;
    play({{7, SDL_SCANCODE_X, true}, {1007, SDL_SCANCODE_X, false}}, frame);
    ASSERT_GE(downTimes.size(), 3u) << frame;
    EXPECT_LT(downTimes[0] - pressed, frame) << frame;  // the press, in the next frame
    EXPECT_GE(downTimes[1] - pressed, delayMs) << frame;
    EXPECT_LT(downTimes[1] - pressed, delayMs + 2 * frame) << frame;
    for (size_t i = 2; i < downTimes.size(); ++i) EXPECT_GT(downTimes[i], downTimes[i - 1]) << frame;
    EXPECT_LT(downTimes.back(), released + frame) << frame;
    const int average = (downTimes.back() - downTimes[1]) / int(downTimes.size() - 2);
    const int expected = std::max(rateMs, frame);
    EXPECT_GE(average, expected - frame / 2) << frame;
    EXPECT_LE(average, expected + frame / 2) << frame;
  }
}

// Alt+Enter switches the window mode and nothing else: the focused box never gets its Enter, however
// short the keys are held; Enter alone still reaches it.
TEST_F(Typing, AltEnterReachesNoWidget) {
  auto enters = [&] { return std::count(downKeys.begin(), downKeys.end(), int32_t(plat::DIK_RETURN)); };
  play({{0, SDL_SCANCODE_LALT, true},
        {40, SDL_SCANCODE_RETURN, true},
        {300, SDL_SCANCODE_RETURN, false},
        {340, SDL_SCANCODE_LALT, false}},
       33);
  EXPECT_TRUE(graph->isFullscreen());
  EXPECT_EQ(enters(), 0);
  play({{0, SDL_SCANCODE_RALT, true},
        {10, SDL_SCANCODE_RETURN, true},
        {30, SDL_SCANCODE_RETURN, false},
        {50, SDL_SCANCODE_RALT, false}},
       100);
  EXPECT_FALSE(graph->isFullscreen());
  EXPECT_EQ(enters(), 0);
  play({{0, SDL_SCANCODE_RETURN, true}, {50, SDL_SCANCODE_RETURN, false}}, 100);
  EXPECT_EQ(enters(), 1);
}

}  // namespace
