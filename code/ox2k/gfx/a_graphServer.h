// The display object: the game window, the graphics device, the sprite every image is drawn with, the
// registry of named fonts, the display modes and the present settings; scenes, render states, the blend
// mode word, the viewport, the colour factor, screenshots and back-buffer captures.
//
// Window modes: the picture is always made at the screen size. Full screen is desktop full screen: the
// display keeps its mode and the picture is shown scaled to fit, aspect kept, with black bars; it is
// used whenever the desktop is not windowed only and lets the window go full screen. The search for
// modes of exactly the screen size only describes the display in the log. Windowed, the window's client
// area is the screen size, scaled down so that it and the desktop's frame around it fit the work area,
// centred there. A desktop taller than wide is windowed only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_display.h"
#include "ox2k/core/a_timer.h"
#include "ox2k/util/a_rect.h"
#include "platform/display_modes.h"
#include "platform/gl_device.h"
#include "platform/gl_font.h"
#include "platform/gl_sprite.h"
#include "platform/window.h"

// The blend-mode word: bits 0-3 the framebuffer blending, bits 8-11 the colour operation of the texture
// stage; other bits are kept with the word but have no effect. Data files give it as one decimal number
// (257 = additive with texture + colour).
class aImage;

struct aBlendMode {
  enum : int32_t {
    Alpha = 0x000,                 // source × source alpha + destination × (1 − source alpha)
    Additive = 0x001,              // source × source alpha + destination
    Modulate = 0x000,              // texture × colour
    ColorAdd = 0x100,              // texture + colour
    ColorSubtract = 0x200,         // texture − colour
    ColorReverseSubtract = 0x300,  // colour − texture
    ColorFill = 0x400,             // the colour alone; the texture still gives the alpha
    BlendMask = 0x00F,
    ColorMask = 0xF00,
  };
};

// The application drives it through aDisplay, whose operations are the ones of the same names below.
class aGraphServer : public aDisplay {
 public:
  // The present settings the device is made and reset with.
  enum class PresentInterval : uint32_t { Default = 0, One = 1, Immediate = 0x80000000u };
  enum class SwapEffect : uint32_t { None = 0, Copy = 3, CopyVSync = 4 };
  struct PresentParams {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = 0;  // a format number (pixel_formats.h)
    uint32_t backBufferCount = 0;
    uint32_t multiSample = 0;
    SwapEffect swapEffect = SwapEffect::None;
    plat::WindowHandle deviceWindow = nullptr;
    bool windowed = false;
    bool depthBuffer = false;
    bool lockableBackBuffer = false;
    uint32_t fullScreenRefreshRate = 0;  // 0: the adapter's default
    PresentInterval presentationInterval = PresentInterval::Default;
  };

  // The full-screen modes chosen among the adapter's modes: indices into the mode list, -1 for none.
  struct ModeChoice {
    int mode16 = -1;  // R5G6B5
    int mode32 = -1;  // X8R8G8B8
  };

  // The animated mouse cursor, drawn at the end of every scene while shown() is true (the application
  // has a cursor animation and the input server shows the cursor): draw() draws its current frame,
  // advance(dt) moves it on by the frame's time after present. Unset parts count as "not shown".
  struct CursorHook {
    std::function<bool()> shown;
    std::function<void()> draw;
    std::function<void(float)> advance;
  };

  // Creates the window and the device. title null or empty: the application's title; iconId 0: no
  // icon. Throws an engine error code (uint32_t, aApplication::ErrCreateD3D, ErrCreateDevice or
  // ErrDriverInternal) when the display or the device cannot be made.
  aGraphServer(uint16_t width, uint16_t height, bool fullscreen, bool hiColor, const char* title, uint32_t iconId,
               bool vsync, bool multithreaded);
  ~aGraphServer();
  aGraphServer(const aGraphServer&) = delete;
  aGraphServer& operator=(const aGraphServer&) = delete;

  // Window modes and device. Nothing happens when windowed only or already in that mode; full screen
  // on a desktop that cannot give it logs "No fullscreen mode" and leaves the window as it was.
  void setFullscreen(bool fullscreen);
  // True when the window's client area (as made at construction) is at least width × height.
  bool fitsWindow(uint16_t width, uint16_t height) const;
  // True when the window can go full screen: the desktop is not windowed only, its mode is known and it
  // has not refused full screen yet.
  bool hasFullscreenMode() const;
  bool resetDevice();
  static uint32_t getVideoMemoryMB();
  static void releaseDirectDraw();

  // Fonts: the registry re-creates each font into its owner's pointer after every device reset and
  // clears the pointer when the font is released. The owner's pointer must outlive its entry.
  void createFont(const std::string& name, const plat::LogFont& desc, std::unique_ptr<plat::Font>* target);
  void deleteFont(const std::string& name);

  // Scenes and render states. beginScene throws aApplication::ErrDriverInternal when the driver failed.
  bool beginScene();
  void endScene();
  void setBlendMode(int32_t mode);
  void setTextureFilter(bool linear);
  // Clips what is drawn afterwards to the part of the rectangle that lies on the screen; viewport()
  // gives the rectangle back as it was set, for callers that save and restore it.
  void setViewport(const aRect& viewport);
  void setColorFactor(float red, float green, float blue, float alpha);
  // Each channel of an ARGB colour × the colour factor of that channel / 255, kept within 0..255.
  uint32_t applyColorFactor(uint32_t color) const;

  // Saves the last drawn frame as folder/prefixNNN.bmp with the first free number; false when nothing
  // was saved.
  bool saveScreenshot(const std::string& folder, const std::string& prefix);
  // Copies area (the whole screen when null) of what has been drawn into image, which is detached and
  // made anew as an A8R8G8B8 image of the area's size, opaque (an empty area gives an image without
  // pixels). An area outside the screen leaves image as it was.
  void grabBackBuffer(aImage& image, const aRect* area = nullptr);

  // Steps shared with the tests: the mode choice (logs every mode of the size and the choice), the log
  // lines of a mode and of the capabilities, and the colour of the frame-rate text.
  static ModeChoice selectModes(const std::vector<plat::DisplayMode>& modes, uint16_t width, uint16_t height);
  static void logMode(const char* label, const plat::DisplayMode& mode);
  static void logAdapterCaps(const plat::DeviceCaps& caps);
  static uint32_t fpsTextColor(float fps);

  void setCursorHook(CursorHook hook) { m_cursor = std::move(hook); }

  // The application's graph server; null without application or graph server.
  static aGraphServer* current();

  // Read access.
  plat::Device* device() const { return m_device.get(); }
  plat::Sprite* sprite() const { return m_sprite.get(); }
  plat::WindowHandle window() const { return m_window; }
  uint16_t screenWidth() const { return m_screenWidth; }
  uint16_t screenHeight() const { return m_screenHeight; }
  uint16_t windowWidth() const { return m_windowWidth; }
  uint16_t windowHeight() const { return m_windowHeight; }
  uint16_t clientWidth() const { return m_clientWidth; }
  uint16_t clientHeight() const { return m_clientHeight; }
  bool isFullscreen() const { return m_fullscreen; }
  bool isHiColor() const { return m_hiColor; }
  bool isVSync() const { return m_vsync; }
  bool presentsOnRetrace() const { return m_device && m_device->presentsOnRetrace(); }
  bool isWindowedOnly() const { return m_windowedOnly; }
  bool isSceneStarted() const { return m_sceneStarted; }
  int32_t blendMode() const { return m_blendMode; }
  bool isLinearFilter() const { return m_linearFilter; }
  const aRect& viewport() const { return m_viewport; }
  // Colour factor, 0..255 each, in the order alpha, red, green, blue.
  const int32_t* colorFactor() const { return m_colorFactor; }
  uint32_t desktopRefreshRate() const { return m_desktopRefreshRate; }
  const plat::DisplayMode& desktopMode() const { return m_desktopMode; }
  const std::vector<plat::DisplayMode>& modes() const { return m_modes; }
  int mode16() const { return m_mode16; }
  int mode32() const { return m_mode32; }
  const PresentParams& presentParams() const { return m_presentParams; }
  float fps() const { return m_fps; }
  float fpsSum() const { return m_fpsSum; }
  int32_t fpsSamples() const { return m_fpsSamples; }
  bool hasFont(const std::string& name) const { return m_fonts.count(name) != 0; }
  plat::Font* systemFont() const { return m_systemFont.get(); }

  // Write access.
  void setFpsPosition(int16_t x, int16_t y) {
    m_fpsX = x;
    m_fpsY = y;
  }
  int16_t fpsX() const { return m_fpsX; }
  int16_t fpsY() const { return m_fpsY; }
  void setShowFps(bool show) { m_showFps = show; }
  bool showFps() const { return m_showFps; }
  uint32_t clearColor() const { return m_clearColor; }
  void setClearColor(uint32_t argb) { m_clearColor = argb; }

 private:
  struct FontEntry {
    plat::LogFont desc;
    std::unique_ptr<plat::Font>* target = nullptr;
  };

  static intptr_t wndProc(plat::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void createWindow(const char* title, uint32_t iconId);
  plat::Rect calcWindowRect(uint16_t width, uint16_t height);
  plat::Rect windowedClientRect();
  void readFrame();
  bool placeFullscreen();
  void placeWindowed();
  void fillPresentParams();
  plat::DeviceParams deviceParams() const;
  void releaseFonts();
  void createSpriteAndFonts();
  void releaseDevice();
  void destroyWindow();
  void sendColorOp(int32_t op);
  void sendBlend(int32_t blend);
  void setDeviceViewport(const aRect& viewport);
  bool cursorShown() const;

  int16_t m_fpsX = 0, m_fpsY = 0;
  bool m_showFps = false;
  bool m_sceneStarted = false;
  plat::WindowHandle m_window = nullptr;
  std::unique_ptr<plat::Device> m_device;
  PresentParams m_presentParams;
  plat::DisplayMode m_desktopMode;
  int32_t m_blendMode = 0;
  std::unique_ptr<plat::Sprite> m_sprite;
  std::unique_ptr<plat::Font> m_systemFont;
  uint32_t m_clearColor = 0xFF000000u;
  uint32_t m_desktopRefreshRate = 0;
  std::map<std::string, FontEntry> m_fonts;
  aRect m_viewport;
  uint16_t m_clientWidth = 0, m_clientHeight = 0;
  uint16_t m_screenWidth, m_screenHeight;
  uint16_t m_windowWidth, m_windowHeight;
  bool m_fullscreen;
  bool m_hiColor;
  bool m_vsync;
  bool m_linearFilter = true;
  std::vector<plat::DisplayMode> m_modes;
  int m_mode16 = -1;
  int m_mode32 = -1;
  int32_t m_colorFactor[4] = {255, 255, 255, 255};
  aTimer m_frameTimer{aTimer::PerformanceCounter};
  float m_fps = 0, m_fpsSum = 0;
  int32_t m_fpsSamples = 0;
  bool m_windowedOnly = false;
  bool m_fullscreenRefused = false;  // the desktop said no once: full screen is not asked for again
  plat::WindowFrame m_frame;         // the desktop's frame around the window, as last seen windowed
  CursorHook m_cursor;

  // Frame statistics of endScene.
  double m_previousFrame = 0;
  double m_lastMeasure = 0;
  double m_accumulated = 0;
  int32_t m_framesCounted = 0;
  bool m_firstFrame = true;
};
