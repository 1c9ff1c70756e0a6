/*
 * Runs the program's shell. init takes the single-instance locks, builds the folder names,
 * installs the crash and display-lost handlers and opens the log. run pumps platform messages and
 * calls runFrame while the window is active. runFrame paces the frame, updates input and sound,
 * then calls frameMove and render, whose result decides whether the window closes. windowProc
 * turns window messages into activation, pause and window-mode changes. shutdown or a display loss
 * ends in endWithoutDisplay, which closes the log and releases the locks in a set order. A loader
 * thread started by startLoadingThread is polled, and joined, from runFrame.
 */
#include "ox2k/core/a_application.h"

#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>

#include "ox2k/core/a_crash.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "platform/clock.h"
#include "platform/crash.h"
#include "platform/dialog.h"
#include "platform/display_loss.h"
#include "platform/folders.h"
#include "platform/gl_device.h"
#include "platform/instance.h"
#include "platform/keyboard.h"
#include "platform/sysinfo.h"

// The live application; the destructor clears it only while it still points at that object.
aApplication* aApplication::s_app = nullptr;
plat::Rect aApplication::s_workArea;

namespace {
// Size threshold handed to log::open for truncating the log.
constexpr long kLogTruncateAbove = 50000;
}  // namespace

aApplication::aApplication() : m_appFolder(plat::exeFolder()) { s_app = this; }

aApplication::~aApplication() {
  // A loader thread still running at exit is left to end with the process; it owns its own state.
  if (m_loader) m_loader->detach();
  // The pump hook exists only when the lock was taken.
  if (m_mutex) plat::setPumpHook(nullptr);
  if (s_app == this) {
    plat::setDisplayLostHandler(nullptr);
    s_app = nullptr;
  }
}

// Gives 0 to go on, or 1 when the program must stop: another instance answered or is stuck, or the
// user data is locked elsewhere.
int aApplication::init(const std::string& title, void* instance, const char* commandLine, const std::string& company) {
  m_title = title;
  m_commandLine = commandLine;
  m_instance = instance;
  m_fileServer.setTitle(title);

  // One instance per title: a second start asks the first to come to the front and stops here.
  bool another = false;
  m_mutex = plat::InstanceLock::acquire(m_title, &another);
  // A successful raise request means the running holder answered.
  if (another && plat::InstanceLock::requestRaise(m_title)) return 1;
  // No answer: the holder may be ending (it takes no requests while it shuts down, and a process that
  // ends lets go of its files a moment after its socket has closed); else it is stuck, and the player
  // is told what to do about it.
  for (int i = 0; another && i < 10; ++i) {
    if (i) plat::sleepMs(50);
    m_mutex = plat::InstanceLock::acquire(m_title, &another);
  }
  if (another) {
    // The name the executable was started under.
    const std::string name = program_invocation_short_name;
    messageBox(m_title + " seems to be running already, but it does not answer.\nIf it shows a message, answer "
                   "it. Otherwise close it, or end the process named \"" + name + "\" (in a terminal: pkill -x " +
                   name + "), then start the game again.",
               true);
    return 1;
  }
  // Without a usable lock file the program still runs, as a single instance that cannot be found.
  if (m_mutex) plat::setPumpHook([this] { pollRaiseRequests(); });

  // For example, company "Co" and title "Game" give "Co/Game/"; an empty company gives "Game/".
  const std::string sub = (company.empty() ? std::string() : company + "/") + m_title + "/";
  m_userDataFolder = "userappdata:" + sub;
  m_sharedDataFolder = "allappdata:" + sub;
  m_savedGamesFolder = "userprof:Saved Games/" + sub;
  m_screenshotFolder = m_userDataFolder + "ScreenShots/";
  // lockUserData has already shown its message.
  if (!lockUserData()) return 1;

  ox2k::installCrashHandler();
  plat::setDisplayLostHandler([this](const std::string& reason) { return onDisplayLost(reason); },
                              DisplayLostExitCode);

  // The user data folder was already made by lockUserData.
  for (const std::string* folder : {&m_sharedDataFolder, &m_savedGamesFolder})
    if (!m_fileServer.dirExists(*folder, false)) m_fileServer.makeDir(*folder);

  // A log that cannot be opened shows an error box, but init still goes on and gives 0.
  if (!ox2k::log::open(plat::diskPathForCreate(m_fileServer.manglePath(m_userDataFolder + m_logFileName)),
                       kLogTruncateAbove)) {
    showErrorCode(ErrLogFile);
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_frameTimer.reset();
    ox2k::log::writeRaw("\n\n\n\n\n");
    a_log("ox2k Engine %s started", "v1.7");
    a_log("%s", ox2k::log::kDashLine);
    a_log("Application: %s", m_title.c_str());
    // %.2u pads to two digits, so day 5 of March is written "05.03.".
    a_log("Launched on: %.2u.%.2u.%.4u, %.2u:%.2u:%.2u", unsigned(local.tm_mday), unsigned(local.tm_mon + 1),
          unsigned(local.tm_year + 1900), unsigned(local.tm_hour), unsigned(local.tm_min), unsigned(local.tm_sec));
    a_log("%s", "");
    logSystemConfiguration();
  }

  s_workArea = plat::workArea();
  return 0;
}

bool aApplication::lockUserData() {
  // The runtime folder's lock only sees starts of the same login. Another login or a remote session
  // with the same home shares the profiles and the saved games (both under the same data folder), so
  // the user data folder holds a lock as well; the later start leaves them to the first untouched.
  if (!m_fileServer.dirExists(m_userDataFolder, false)) m_fileServer.makeDir(m_userDataFolder);
  // The folder on disk, shown to the player if it is locked.
  const std::string folder = plat::diskPath(m_fileServer.manglePath(m_userDataFolder));
  bool another = false;
  m_userDataLock = plat::InstanceLock::acquireIn(folder, m_title, &another);
  if (!another) return true;
  messageBox(m_title + " is already running in another session on the same saved games (" + folder +
                 "). Close it there first.",
             true);
  return false;
}

void aApplication::logSystemConfiguration() {
  const plat::SystemInfo info = plat::systemInfo();
  a_log("----------------- System configuration --------------------------");
  a_log("    Operating System: %s", info.operatingSystem.c_str());
  a_log("       Computer Name: %s", info.computerName.c_str());
  a_log("%s", ("           User Name: " + info.userName).c_str());
  a_log("%s", "");
  a_log("         Memory Load: %d%%", info.memoryLoad);
  // Byte counts shifted by 10 give KB.
  a_log("Free Physical Memory: %d of %d KB", int(info.physAvail >> 10), int(info.physTotal >> 10));
  a_log(" Free Virtual Memory: %d of %d KB", int(info.virtAvail >> 10), int(info.virtTotal >> 10));
  a_log("       Pagefile Used: %d of %d KB", int(info.pageAvail >> 10), int(info.pageTotal >> 10));
  a_log("%s", "");
  a_log("    Application Path: %s", m_appFolder.c_str());
  for (const plat::DriveInfo& d : info.drives) {
    std::string text = d.type;
    if (d.type == "fixed") {
      char sizes[64];
      // Shifted by 20, byte counts give MB.
      std::snprintf(sizes, sizeof sizes, ", %u of %u MB free", unsigned(d.freeBytes >> 20), unsigned(d.totalBytes >> 20));
      text = "fixed <" + d.fileSystem + ">, " + d.label + sizes;
    }
    a_log("             Drive %s: %s", d.mountPoint.c_str(), text.c_str());
  }
  a_log("%s", ox2k::log::kDashLine);
}

int aApplication::shutdown() {
  // Each service callback is optional and runs only when set.
  if (m_services.releaseDirectDraw) m_services.releaseDirectDraw();
  if (m_window) {
    plat::destroyWindow(m_window);
    m_window = nullptr;
    m_windowClass.registered = false;
  }
  endWithoutDisplay();
  return 0;
}

void aApplication::endWithoutDisplay() {
  a_log("%s", ox2k::log::kDashLine);
  a_log("ox2k Engine stopped");
  a_log("%s", "");
  ox2k::log::close();
  // The hooks go before the locks, so no raise request or display-loss call arrives once they are
  // released.
  plat::setPumpHook(nullptr);
  plat::setDisplayLostHandler(nullptr, m_shutdownExitCode);
  // The saves' lock goes first: a start that takes the runtime lock finds them free.
  m_userDataLock.reset();
  m_mutex.reset();
  file_closeArchives();
  // Runs after the archives are closed.
  m_fileServer.removeCopies();
}

void aApplication::beginShutdown(int exitCode) {
  m_shutdownExitCode = exitCode;
  // From here on a display loss ends with this exit code instead of DisplayLostExitCode.
  plat::setDisplayLostHandler(
      [this, exitCode](const std::string& reason) { return endForLostDisplay(reason, exitCode); }, exitCode);
}

int aApplication::onDisplayLost(const std::string& reason) { return endForLostDisplay(reason, DisplayLostExitCode); }

int aApplication::endForLostDisplay(const std::string& reason, int exitCode) {
  a_log("aApplication::onDisplayLost(). %s: the program ends.", reason.c_str());
  endWithoutDisplay();
  return exitCode;
}

// Examples: vsync on a retrace-presenting device in a window at 144 Hz gives 144, in a window with
// an unknown rate gives 100, and in full screen gives 0 (the retrace paces). Without vsync, an
// unknown rate gives 60. Rates of 0 or above 1000 count as unknown.
uint32_t aApplication::pacingRate(uint16_t refreshRate, bool windowed, bool vsync, bool presentsOnRetrace) {
  const bool known = refreshRate != 0 && refreshRate <= 1000;
  if (vsync && presentsOnRetrace) return windowed ? (known ? refreshRate : 100) : 0;
  return known ? refreshRate : 60;
}

// Example: rate 60 and dt 0.010 s give a frame of 0.016667 s, and the 0.006667 s left is truncated
// to 6 ms.
uint32_t aApplication::refreshCapSleepMs(float dt, uint32_t rate) {
  if (rate == 0) return 0;
  const float frame = 1.0f / float(rate);
  if (dt >= frame) return 0;
  return uint32_t((frame - dt) * 1000.0f);
}

uint32_t aApplication::loaderCapSleepMs(float dt) {
  // Caps frames at 30 per second while loading: dt 0.020 s gives a 13 ms sleep.
  const float frame = 1.0f / 30.0f;  // 0.033333335
  if (dt >= frame) return 0;
  return uint32_t((frame - dt) * 1000.0f);
}

int aApplication::run() {
  if (!m_display) {
    a_log("aApplication: Error, aGraphServer object not created!");
    return 1;
  }
  m_frameResult = 0;
  plat::Message msg;
  m_frameTimer.reset();
  m_running = true;
  for (;;) {
    // While inactive, getMessage blocks until a message arrives, so no frames run; it always
    // counts as got.
    const bool got = m_active ? plat::peekMessage(msg) : (plat::getMessage(msg), true);
    if (got) {
      if (msg.message == plat::WM_QUIT) break;
      plat::dispatchMessage(msg);
      continue;
    }
    if (m_active) runFrame();
  }
  m_running = false;
  // A quit posted by windowProc carries 0.
  return int(msg.wParam);
}

void aApplication::runFrame() {
  float dt = float(m_frameTimer.getTime());
  if (m_display) {
    const uint32_t refresh = m_display->desktopRefreshRate();
    // A refresh above 65535 is passed as 0 (unknown) rather than truncated.
    const uint32_t rate = pacingRate(uint16_t(refresh > 0xFFFF ? 0 : refresh), !m_display->isFullscreen(),
                                     m_display->isVSync(), m_display->presentsOnRetrace());
    // Logs only when the rate changes, not once per frame.
    if (rate != m_loggedPacing) {
      if (rate) a_log("aApplication. Frames paced to %u Hz", rate);
      else a_log("aApplication. Frames paced by the display's retrace");
      m_loggedPacing = rate;
    }
    const uint32_t ms = refreshCapSleepMs(dt, rate);
    if (ms) {
      plat::sleepMs(ms);
      // dt is read again after sleeping so frameMove sees the whole frame time.
      dt = float(m_frameTimer.getTime());
    }
  }
  // isLoadingThreadFinished also joins the thread once it is done.
  if (m_loader && !isLoadingThreadFinished()) {
    if (const uint32_t ms = loaderCapSleepMs(dt)) plat::sleepMs(ms);
  }
  // Reset after every sleep, so the next dt covers the whole frame.
  m_frameTimer.reset();

  if (m_inputServer) m_inputServer->update();
  if (m_services.soundUpdate) m_services.soundUpdate();

  const bool altEnter = m_inputServer &&
                        (m_inputServer->isKeyPressed(plat::DIK_LMENU) || m_inputServer->isKeyPressed(plat::DIK_RMENU)) &&
                        m_inputServer->getKeyState(plat::DIK_RETURN) == aInputServer::Pressed;
  // Alt+Enter is the window-mode switch only: its Enter reaches nothing else, even where the mode
  // cannot switch.
  if (altEnter) m_inputServer->swallowKey(plat::DIK_RETURN);
  // On a switch frameMove is skipped, and the last frame's result decides whether render runs.
  if (altEnter && canSwitchFullscreen()) {
    switchWindowMode();
  } else if (!m_paused) {
    m_frameResult = frameMove();
  }
  // A nonzero result skips rendering; a negative one closes the window.
  if (m_frameResult == 0) m_frameResult = render();

  if (m_frameResult < 0) {
    plat::sendMessage(m_window, plat::WM_CLOSE);
  } else if (canTakeScreenshot() && m_inputServer &&
             m_inputServer->getKeyState(plat::DIK_SYSRQ) == aInputServer::Pressed && m_display) {
    m_display->saveScreenshot(m_screenshotFolder, "ScreenShot");
  }
}

bool aApplication::soundPaused() const { return m_services.soundIsPaused && m_services.soundIsPaused(); }

void aApplication::setSoundPaused(bool paused) {
  if (m_services.soundSetPaused) m_services.soundSetPaused(paused);
}

void aApplication::switchWindowMode() {
  // Sound is paused for the switch only if it was playing, so a paused game stays paused.
  const bool wasPaused = soundPaused();
  if (!wasPaused) setSoundPaused(true);
  if (m_display) m_display->setFullscreen(!m_display->isFullscreen());
  if (!wasPaused) setSoundPaused(false);
  onDisplayModeChanged();
}

void aApplication::pollRaiseRequests() {
  // Only the holder of the instance lock polls for raise requests.
  if (m_mutex && m_mutex->pollRaiseRequest())
    if (plat::WindowHandle w = plat::findWindow(m_title)) plat::showAndRaise(w);
}

void aApplication::setPause(bool paused) {
  m_paused = paused;
  if (m_services.flashPauseAll) m_services.flashPauseAll(paused);
  setSoundPaused(paused);
}

intptr_t aApplication::windowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  using namespace plat;
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      postQuitMessage(0);
      return 0;
    case WM_SIZE:
      // Maximizing a windowed game switches it to full screen instead of enlarging the window.
      if (wParam != SIZE_MAXIMIZED) return defWindowProc(window, message, wParam, lParam);
      showAndRaise(window);
      if (m_display && !m_display->isFullscreen() && canSwitchFullscreen()) switchWindowMode();
      return 0;
    case WM_MOUSEMOVE: return 0;
    case WM_PAINT:
      // Repaints only while run's loop is running, and only in a window.
      if (m_running && m_display && !m_display->isFullscreen()) render();
      return defWindowProc(window, message, wParam, lParam);
    case WM_ACTIVATEAPP:
      // Acts only on a real change of activation.
      if (m_active != (wParam != 0)) toggleActive();
      return 0;
    case WM_SETCURSOR: {
      // When the mouse is not shared, the cursor is hidden over the whole window.
      if (m_inputServer && !m_inputServer->isMouseShared()) {
        showCursor(false);
        return 1;
      }
      // The game screen is shown scaled into the client area (with bars in full screen): the cursor is
      // over it when it lies in that shown rectangle.
      int x = 0, y = 0, cw = 0, ch = 0;
      cursorPos(window, x, y);
      clientSize(window, cw, ch);
      const plat::Rect shown = m_display
                                   ? plat::fitRect(m_display->screenWidth(), m_display->screenHeight(),
                                                   uint32_t(std::max(cw, 0)), uint32_t(std::max(ch, 0)))
                                   : plat::Rect{};
      if (m_active && m_display && x >= shown.x && y >= shown.y && x < shown.x + shown.width &&
          y < shown.y + shown.height) {
        // The system cursor is hidden while an animated cursor is set.
        showCursor(m_animCursor == nullptr);
        return 1;
      }
      return defWindowProc(window, message, wParam, lParam);
    }
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing. The key menu, the screensaver and
      // monitor power-off are swallowed.
      if ((wParam & 0xFFF0) == SC_KEYMENU || (wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
        return 0;
      return defWindowProc(window, message, wParam, lParam);
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
      // Entering a menu or a move/size loop pauses the game; one render keeps the window drawn.
      onDeactivate();
      if (m_display) render();
      return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
      onActivate();
      return 0;
    default: return defWindowProc(window, message, wParam, lParam);
  }
}

int aApplication::toggleActive() {
  m_active = !m_active;
  if (!m_active) {
    const int result = onDeactivate();
    // With a display, the render result replaces onDeactivate's.
    return m_display ? render() : result;
  }
  plat::showAndRaise(m_window);
  return onActivate();
}

bool aApplication::setPriority(int priorityClass, int threadPriority) {
  // Priority classes and thread priorities are the original platform's values; both become nice values.
  int classNice;
  // Example: class 0x20 gives nice 0, and thread priority 2 gives clamp(0 − 4) = −4; class 0x80
  // with thread priority −15 gives clamp(−10 + 30) = 19. Any other class is refused.
  switch (priorityClass) {
    case 0x40: classNice = 19; break;     // idle
    case 0x4000: classNice = 10; break;   // below normal
    case 0x20: classNice = 0; break;      // normal
    case 0x8000: classNice = -5; break;   // above normal
    case 0x80: classNice = -10; break;    // high
    case 0x100: classNice = -20; break;   // realtime
    default: classNice = 100; break;
  }
  if (classNice == 100 || ::setpriority(PRIO_PROCESS, 0, classNice) != 0) {
    a_log("error in SetClassPriority()");
    return false;
  }
  if (threadPriority < -15 || threadPriority > 15 ||
      ::setpriority(PRIO_PROCESS, pid_t(::gettid()), std::clamp(classNice - 2 * threadPriority, -20, 19)) != 0) {
    a_log("error in SetThreadPriority()");
    return false;
  }
  return true;
}

void aApplication::messageBox(const std::string& text, bool error) {
  // A full-screen window is minimized so the box can be seen, then brought back.
  const bool fullscreen = m_display && m_display->isFullscreen() && m_window;
  if (fullscreen) plat::minimizeWindow(m_window);
  plat::messageBox(m_window, text, error ? "Error!" : "Warning!", error ? plat::BoxIcon::Error : plat::BoxIcon::Warning);
  if (fullscreen) plat::showAndRaise(m_window);
}

const char* aApplication::errorText(uint32_t code) {
  switch (code) {
    case ErrFileNotFound:
    case ErrLoaderThread: return "Could not load required media.";
    case ErrDriverInternal:
      return "A serious problem occurred with the display driver.\nPlease install latest drivers.";
    case ErrCreateD3D:
    case ErrCreateDevice:
      return "Could not initialize Direct3D.\nTo solve this problem you may want to check that the\nlatest version "
             "of DirectX and latest version of drivers\nfor your video card are correctly installed.";
    case ErrLogFile: return "Game error. Please reinstall.";
    default: return "Unknown error. Please reinstall or contact user support.";
  }
}

void aApplication::showErrorCode(uint32_t code) { messageBox(errorText(code), true); }

void aApplication::releaseInput() { delete m_inputServer; }

void aApplication::startLoadingThread(ThreadFunction function, void* parameter) {
  if (m_loader) {
    a_log("Error: thread for loading already created!");
    return;
  }
  // The state is shared, so it outlives m_loader even if the thread is detached at exit.
  m_loaderState = std::make_shared<LoaderState>();
  m_loader = std::make_unique<std::thread>([state = m_loaderState, function, parameter] {
    plat::setThreadCrashStack();
    state->exitCode = function(parameter);
    state->done = true;
  });
}

bool aApplication::isLoadingThreadFinished() {
  if (!m_loader) return true;
  // Joins only once done is set, so polling never blocks the frame.
  if (!m_loaderState->done) return false;
  m_loader->join();
  m_loader.reset();
  // A nonzero loader result shows the media error and closes the window.
  if (m_loaderState->exitCode != 0) {
    showErrorCode(ErrLoaderThread);
    plat::sendMessage(m_window, plat::WM_CLOSE);
  }
  return true;
}

// Defaults: window-mode switches and screenshots are allowed, and frameMove and render do nothing
// and give 0.
bool aApplication::canSwitchFullscreen() { return true; }
bool aApplication::canTakeScreenshot() { return true; }
int aApplication::frameMove() { return 0; }
int aApplication::render() { return 0; }

// Deactivation pauses the game, the flashPauseAll callback and the sound.
int aApplication::onDeactivate() {
  setPause(true);
  return 0;
}

int aApplication::onActivate() {
  setPause(false);
  return 0;
}

void aApplication::onDisplayModeChanged() {}
