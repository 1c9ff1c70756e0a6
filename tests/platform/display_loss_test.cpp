// The display watch driven as Xlib would drive it, with made-up error events: which errors mean the
// window is gone, which go on to the previous handler and when, and that the handler runs outside
// Xlib, once, with the exit code it gives. Each end of the process is checked in a child process.
#include "platform/display_loss.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/display_loss_xlib.h"

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

using plat::detail::onXError;
using plat::detail::onXIOError;
using testing::ExitedWithCode;

Display* const kDisplay = reinterpret_cast<Display*>(0x1000);  // never looked into
constexpr unsigned long kWindow = 0x400001;                      // our window
constexpr unsigned long kOther = 0x400007;                       // a resource of someone else's

std::vector<XErrorEvent> g_passedOn;  // what reached the previous handler
bool g_windowStands = true;           // what the server answers about our window
std::vector<Display*> g_exitHandled;  // the displays given the exit handler

int previousHandler(Display*, XErrorEvent* error) {
  g_passedOn.push_back(*error);
  return 0;
}

XErrorEvent xError(unsigned char code, unsigned long resource) {
  XErrorEvent e{};
  e.display = kDisplay;
  e.error_code = code;
  e.resourceid = resource;
  return e;
}

int feed(XErrorEvent e) { return onXError(kDisplay, &e); }

// The handler tells its reason on stderr and ends with 3 (the code given with it is 1).
void tellingHandler() {
  plat::setDisplayLostHandler([](const std::string& reason) {
    std::fprintf(stderr, "lost: %s\n", reason.c_str());
    return 3;
  });
}

class DisplayLoss : public ::testing::Test {
 protected:
  void SetUp() override { watch(true); }
  void TearDown() override { plat::detail::resetWatch({}); }

  // Our window watched on kDisplay; exitHandler: libX11 has XSetIOErrorExitHandler.
  static void watch(bool exitHandler) {
    g_passedOn.clear();
    g_windowStands = true;
    g_exitHandled.clear();
    plat::detail::Xlib xlib;
    xlib.previous = &previousHandler;
    xlib.windowExists = [](Display*, unsigned long xwindow) { return xwindow != kWindow || g_windowStands; };
    if (exitHandler)
      xlib.setIOErrorExit = [](Display* display, plat::detail::XIOErrorExitHandler, void*) {
        g_exitHandled.push_back(display);
      };
    plat::detail::resetWatch(std::move(xlib));
    plat::detail::watchXWindow(kDisplay, kWindow);
  }
  // What reached the previous handler: error code and resource.
  using Passed = std::pair<int, unsigned long>;
  static Passed passed(const XErrorEvent& e) { return {e.error_code, e.resourceid}; }
  static std::vector<Passed> passedOn() {
    std::vector<Passed> all;
    for (const XErrorEvent& e : g_passedOn) all.push_back(passed(e));
    return all;
  }
};

}  // namespace

// While our window stands, a window error naming something else waits for the check and then goes on
// to the previous handler; any other error goes on at once, whatever waits.
TEST_F(DisplayLoss, ErrorsNotAboutOurWindowReachThePreviousHandler) {
  const XErrorEvent window = xError(BadWindow, kOther), drawable = xError(BadDrawable, kOther + 1),
                    value = xError(BadValue, 5);
  struct Case {
    const char* what;
    std::vector<XErrorEvent> errors;
    std::vector<Passed> atOnce, afterCheck;
  };
  const Case cases[] = {
      {"a window error naming another resource", {window}, {}, {passed(window)}},
      {"a drawable error naming another resource", {drawable}, {}, {passed(drawable)}},
      {"another kind of error", {value}, {passed(value)}, {passed(value)}},
      {"an unrelated error while a window error waits",
       {window, value},
       {passed(value)},
       {passed(value), passed(window)}},
      {"two window errors waiting", {window, drawable}, {}, {passed(window), passed(drawable)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watch(true);
    for (const XErrorEvent& e : c.errors) EXPECT_EQ(feed(e), 0);
    EXPECT_EQ(passedOn(), c.atOnce);
    plat::checkDisplay();
    EXPECT_EQ(passedOn(), c.afterCheck);
    EXPECT_FALSE(plat::displayLost());
    plat::checkDisplay();  // each goes on once
    EXPECT_EQ(passedOn(), c.afterCheck);
  }
}

// A window error naming our window, or one naming something else when the check finds our window gone:
// the window is gone. Nothing reaches the previous handler, the handler runs at the check, and what
// fails after the loss is dropped.
TEST_F(DisplayLoss, OurWindowGoneIsActedOnAtTheCheck) {
  struct Case {
    const char* what;
    XErrorEvent error;
    bool stands;      // what the server answers about our window at the check
    bool lostAtOnce;  // known inside Xlib already
  };
  const Case cases[] = {
      {"a window error naming our window", xError(BadWindow, kWindow), true, true},
      {"a drawable error naming our window", xError(BadDrawable, kWindow), true, true},
      {"a window error naming another resource, our window gone", xError(BadWindow, kOther), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watch(true);
    tellingHandler();
    g_windowStands = c.stands;
    EXPECT_EQ(feed(c.error), 0);
    EXPECT_EQ(plat::displayLost(), c.lostAtOnce);
    EXPECT_EXIT(plat::checkDisplay(), ExitedWithCode(3), "^lost: the window was destroyed by another program\n$");
    if (c.lostAtOnce) {
      feed(xError(BadValue, 5));
      feed(xError(BadWindow, kOther));
    }
    EXPECT_TRUE(g_passedOn.empty());
  }
}

// With the exit handler on the display, the server's loss is only noted inside Xlib: the failing call
// returns, and the handler runs at the next check, for the server's loss over a window's noted before.
TEST_F(DisplayLoss, TheServersLossIsActedOnAtTheNextCheckOutsideXlib) {
  EXPECT_EQ(g_exitHandled, std::vector<Display*>{kDisplay});
  plat::detail::watchXWindow(kDisplay, kOther);  // a second window on the same display
  EXPECT_EQ(g_exitHandled.size(), 1u);
  tellingHandler();
  const auto lose = [] {
    feed(xError(BadWindow, kWindow));
    onXIOError(kDisplay);
    plat::detail::onXIOErrorExit(kDisplay, nullptr);
    std::fputs("back from Xlib\n", stderr);
    plat::checkDisplay();
  };
  EXPECT_EXIT(lose(), ExitedWithCode(3), "^back from Xlib\nlost: the connection to the X server was lost\n$");
  EXPECT_EQ(onXIOError(kDisplay), 0);
  EXPECT_TRUE(plat::displayLost());
  feed(xError(BadValue, 5));
  EXPECT_TRUE(g_passedOn.empty());
}

// The process ends with the handler's result; where the handler cannot finish, or there is none, with
// the code given with it. Without the exit handler (libX11 before 1.7) Xlib cannot be returned to, so
// the handler runs inside it, and a failure while it runs ends the process there and then; with it, such
// a failure is only noted and the handler finishes, as it does through a pass of the message pump.
TEST_F(DisplayLoss, TheEndsExitCode) {
  static void (*meets)();  // what the handler meets while it runs
  const auto failsAgain = [] { onXIOError(kDisplay); };
  const auto pumps = [] { plat::checkDisplay(); };
  struct Case {
    const char* what;
    bool exitHandler;
    void (*meets)();
    bool handler;
    int code;
  };
  const Case cases[] = {
      {"at the check", true, nullptr, true, 3},
      {"at the check, failing again", true, failsAgain, true, 3},
      {"at the check, pumping", true, pumps, true, 3},
      {"inside Xlib", false, nullptr, true, 3},
      {"inside Xlib, failing again", false, failsAgain, true, 4},
      {"no handler", false, nullptr, false, 4},
      {"no handler, at the check", true, nullptr, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    watch(c.exitHandler);
    meets = c.meets;
    plat::DisplayLostHandler handler = [](const std::string& reason) {
      if (meets) meets();
      std::fprintf(stderr, "handled: %s\n", reason.c_str());
      return 3;
    };
    plat::setDisplayLostHandler(c.handler ? handler : nullptr, 4);
    const auto lose = [] {
      onXIOError(kDisplay);
      plat::checkDisplay();
    };
    const bool finishes = c.handler && c.code == 3;
    EXPECT_EXIT(lose(), ExitedWithCode(c.code),
                finishes ? "^handled: the connection to the X server was lost\n$" : "^$");
  }
}
#endif
