// The engine's application base: single instance, user folders, the log, the file system, the window
// procedure and the paced message and frame loop.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ox2k/core/a_display.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_timer.h"
#include "platform/window.h"

namespace plat {
class InstanceLock;
}
class aGraphServer;
class aInputServer;
class aAnim;

class aApplication {
 public:
  // Engine error codes shown by showErrorCode.
  enum : uint32_t {
    ErrFileNotFound = 0x80070002u,
    ErrCreateD3D = 0x8A760001u,
    ErrLogFile = 0x8A760002u,
    ErrCreateDevice = 0x8A760003u,
    ErrLoaderThread = 0x8A76000Bu,
    ErrDriverInternal = 0x88760827u,
  };
  static constexpr uint32_t StillActive = 259;
  // The program's exit code when its display went away under it (onDisplayLost).
  static constexpr int DisplayLostExitCode = 3;
  static constexpr uint32_t ArrowCursor = 32512;

  // The window-class record the graph server fills when it creates the window; its name is the title.
  struct WindowClass {
    std::string className;
    void* instance = nullptr;
    bool registered = false;
  };

  // Services of later subsystems that the loop, the pause and the shutdown call; each is optional.
  struct Services {
    std::function<void()> releaseDirectDraw;  // drops the graphics' video-memory query
    std::function<void()> soundUpdate;
    std::function<bool()> soundIsPaused;
    std::function<void(bool)> soundSetPaused;
    std::function<void(bool)> flashPauseAll;
  };

  using ThreadFunction = uint32_t (*)(void* parameter);

  aApplication();
  virtual ~aApplication();
  aApplication(const aApplication&) = delete;
  aApplication& operator=(const aApplication&) = delete;

  static aApplication* get() { return s_app; }

  // Start-up: the single-instance locks, the crash handler, the user folders and the log. 1 when
  // another instance runs: one of this login is asked to raise its window (when it does not take the
  // request within a few seconds and still holds the title, an error box says it does not answer and
  // what the player can do); one of another session on the same user data folder is named in an error
  // box; either way nothing is written. Otherwise 0 (a log that cannot be opened gives its error box
  // and no log).
  virtual int init(const std::string& title, void* instance, const char* commandLine, const std::string& company);
  virtual int shutdown();
  virtual int run();
  virtual void setPause(bool paused);
  virtual intptr_t windowProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  virtual bool setPriority(int priorityClass, int threadPriority);
  virtual void messageBox(const std::string& text, bool error);
  virtual void showErrorCode(uint32_t code);
  virtual void releaseInput();
  virtual void startLoadingThread(ThreadFunction function, void* parameter);
  virtual bool isLoadingThreadFinished();
  virtual bool canSwitchFullscreen();
  virtual bool canTakeScreenshot();
  virtual int frameMove();
  virtual int render();
  virtual int onDeactivate();
  virtual int onActivate();
  virtual void onDisplayModeChanged();
  virtual int toggleActive();
  // The display went away under the program (platform/display_loss.h): the X server ended or another
  // program destroyed the window. Called once, while the main loop runs or before it (from init on,
  // until beginShutdown), at the message pump or, with an old window system library, from inside it,
  // so nothing here may draw or talk to the window system. Logs "aApplication::onDisplayLost().
  // <reason>: the program ends." and ends what needs no display (endWithoutDisplay). Returns the exit
  // code, DisplayLostExitCode; the process then ends at once, without shutdown (should the display
  // fail again meanwhile, at once with DisplayLostExitCode).
  virtual int onDisplayLost(const std::string& reason);
  // The main loop is over and the program is to end with exitCode after shutdown. From here a display
  // that goes away no longer calls onDisplayLost (the game's close is behind it and shutdown writes
  // what it keeps, once): shutdown goes on without talking to the display. Should the loss have to end
  // the process before shutdown is done, the log line above is written, what needs no display ended,
  // and the process ends with exitCode.
  void beginShutdown(int exitCode);

  // The text shown for an engine error code.
  static const char* errorText(uint32_t code);
  // The frame rate the loop keeps to by sleeping, 0 for none. A present that waits for the retrace
  // paces the frames by itself; windowed with VSync the loop keeps to the refresh rate as well (100 Hz
  // where the display reports 0 or more than 1000). Without such a present (VSync off, or the system
  // took no swap interval for it) the loop sleeps to the refresh rate, 60 Hz where the display reports
  // 0 or more than 1000, so that it never spins.
  static uint32_t pacingRate(uint16_t refreshRate, bool windowed, bool vsync, bool presentsOnRetrace);
  // Milliseconds the loop sleeps to keep to that rate and to 30 frames per second while a loader thread
  // runs; 0 when the frame already took long enough (or for a rate of 0).
  static uint32_t refreshCapSleepMs(float dt, uint32_t rate);
  static uint32_t loaderCapSleepMs(float dt);
  // The desktop work area read at start-up, where the graph server places its window.
  static const plat::Rect& workArea() { return s_workArea; }

  // One pass of the frame part of the loop (pacing, input, frame-move, render, screenshot).
  void runFrame();

  plat::WindowHandle window() const { return m_window; }
  void setWindow(plat::WindowHandle window) { m_window = window; }
  void* instance() const { return m_instance; }
  WindowClass& windowClass() { return m_windowClass; }
  const std::string& title() const { return m_title; }
  const char* commandLine() const { return m_commandLine; }
  bool isActive() const { return m_active; }
  bool isPaused() const { return m_paused; }
  bool isRunning() const { return m_running; }
  aFileServer& fileServer() { return m_fileServer; }
  aGraphServer* graphServer() const { return m_graphServer; }
  // The graph server registers itself here (null to leave). The application itself drives it only
  // through its display interface, so the conversion happens where the graph server's class is known.
  template <class Server>
  void setGraphServer(Server* server) {
    m_graphServer = server;
    m_display = server;
  }
  void setGraphServer(std::nullptr_t) {
    m_graphServer = nullptr;
    m_display = nullptr;
  }
  aDisplay* display() const { return m_display; }
  aInputServer* inputServer() const { return m_inputServer; }
  void setInputServer(aInputServer* server) { m_inputServer = server; }
  aAnim*& animatedCursor() { return m_animCursor; }
  uint32_t systemCursor() const { return m_systemCursor; }
  void setSystemCursor(uint32_t id) { m_systemCursor = id; }
  const std::string& appFolder() const { return m_appFolder; }
  const std::string& logFileName() const { return m_logFileName; }
  const std::string& userDataFolder() const { return m_userDataFolder; }
  const std::string& savedGamesFolder() const { return m_savedGamesFolder; }
  const std::string& sharedDataFolder() const { return m_sharedDataFolder; }
  const std::string& screenshotFolder() const { return m_screenshotFolder; }
  int frameResult() const { return m_frameResult; }
  Services& services() { return m_services; }

 protected:
  // The end of shutdown, which needs no display: "ox2k Engine stopped" in the log, the log closed, the
  // single-instance lock released, the archives closed, the file server's copies of archived files
  // deleted.
  void endWithoutDisplay();

 private:
  // Holds the lock of the user data folder (made when missing); false, after the error box, when
  // another process holds it. A folder where no lock can be made is used without one.
  bool lockUserData();
  void logSystemConfiguration();
  bool soundPaused() const;
  void setSoundPaused(bool paused);
  void switchWindowMode();
  void pollRaiseRequests();
  // What onDisplayLost does, ending with exitCode.
  int endForLostDisplay(const std::string& reason, int exitCode);

  static aApplication* s_app;
  static plat::Rect s_workArea;

  plat::WindowHandle m_window = nullptr;
  void* m_instance = nullptr;
  WindowClass m_windowClass;
  std::unique_ptr<plat::InstanceLock> m_mutex;
  std::unique_ptr<plat::InstanceLock> m_userDataLock;  // the same, in the user data folder
  std::string m_title = "Unnamed";
  const char* m_commandLine = nullptr;
  bool m_active = true;
  std::atomic<bool> m_paused{false};  // also read by the music thread
  bool m_running = false;
  aFileServer m_fileServer;
  aTimer m_frameTimer{aTimer::PerformanceCounter};
  aGraphServer* m_graphServer = nullptr;
  aDisplay* m_display = nullptr;  // the same object as m_graphServer
  aInputServer* m_inputServer = nullptr;
  aAnim* m_animCursor = nullptr;
  uint32_t m_systemCursor = ArrowCursor;
  // The loader thread; completion is tracked with a flag, so any exit code is read correctly.
  struct LoaderState {
    std::atomic<bool> done{false};
    std::atomic<uint32_t> exitCode{0};
  };
  std::unique_ptr<std::thread> m_loader;
  std::shared_ptr<LoaderState> m_loaderState;
  std::string m_appFolder;
  std::string m_logFileName = "ox2k.log";
  std::string m_userDataFolder, m_savedGamesFolder, m_sharedDataFolder, m_screenshotFolder;
  int m_frameResult = 0;
  // The process's end once the main loop is over (beginShutdown); 1 before, as the window system's own.
  int m_shutdownExitCode = 1;
  uint32_t m_loggedPacing = UINT32_MAX;  // the pacing rate last written to the log
  Services m_services;
};
