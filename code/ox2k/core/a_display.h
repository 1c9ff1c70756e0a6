// What the application needs of the display it runs on: the window mode, the figures the frame pacing
// reads, the screen size for the cursor test, and screenshots. The graph server is the one display;
// it registers itself with the application when it makes its window and leaves when it goes. The
// engine core knows the display only through this interface, so the core links no graphics code.
#pragma once
#include <cstdint>
#include <string>

class aDisplay {
 public:
  virtual ~aDisplay() = default;

  virtual bool isFullscreen() const = 0;
  virtual bool isVSync() const = 0;
  // True when showing a frame waits for the display's vertical retrace, which then paces the frames.
  virtual bool presentsOnRetrace() const = 0;
  // The desktop's refresh rate in Hz; 0 when unknown.
  virtual uint32_t desktopRefreshRate() const = 0;
  // The game screen's size in pixels.
  virtual uint16_t screenWidth() const = 0;
  virtual uint16_t screenHeight() const = 0;
  // Switches between full screen and a window; a display that cannot switch stays as it is.
  virtual void setFullscreen(bool fullscreen) = 0;
  // Saves the last drawn frame as folder/prefixNNN.bmp with the first free number; false when nothing
  // was saved.
  virtual bool saveScreenshot(const std::string& folder, const std::string& prefix) = 0;
};
