// Sprites: a list of frames, each a rectangle of an image shown for a number of ticks, and a current frame.
//
// Model
// - A frame holds its duration in ticks, its source rectangle, a hidden flag (the frame draws nothing
//   but still counts its ticks) and its own aImage handle, which shares the picture's data and keeps it
//   alive; a frame without image draws nothing and reads 0.
// - The frame list is shared between copies of a sprite (a shared pointer counts its users). Copies
//   share it until one of them empties it with clearFrames: a list used by others is left to them and the
//   sprite gets a new empty one. addFrame appends to the list as it stands, shared or not: owners empty
//   the list before they build it.
// - The sprite itself keeps the current frame and the ticks left on it. aAnim plays the ticks in time.
// Main thread only (images draw through the application's graph server).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_rect.h"
#include "ox2k/util/a_root.h"
#include "platform/render_types.h"

struct aSpriteFrame {
  uint16_t duration = 0;  // ticks the frame stays current
  aRect rect;             // source rectangle in the image
  bool hidden = false;
  std::optional<aImage> image;  // none for a frame without image
};

class aSprite : public aRoot {
 public:
  // An empty frame list of its own; frame 0 with 0 ticks.
  aSprite();
  // Shares the other's frame list and takes its current frame and ticks.
  aSprite(const aSprite& other);
  aSprite& operator=(const aSprite& other);
  ~aSprite() override;

  // Empties a list used only by this sprite; a shared list is left to the others and this sprite gets
  // a new empty one. Frame 0 with 0 ticks.
  void clearFrames();
  // Appends a frame (not hidden; its own handle to image, none when image is null) to the current list,
  // then goes to frame 0 with its duration as the ticks.
  void addFrame(uint16_t duration, const aImage* image, const aRect& rect);
  // Empties the list, then cuts count frames of width × height (duration 1) from area of image (null:
  // from (0, 0) across the image's width), left to right and top to bottom. Without image, with a width
  // or height of 0, or when not one frame fits across the area, the list stays empty.
  void setFramesFromGrid(const aImage* image, const aRect* area, uint16_t width, uint16_t height, uint16_t count);

  // Go to the first or last frame with its duration as the ticks; nothing without frames.
  void setFirstFrame();
  void setLastFrame();
  // Goes to the frame with ticks (its duration when ticks is 0) and gives it. A frame past the last
  // changes nothing and gives the last frame's index (0 without frames).
  uint16_t setFrame(uint16_t frame, uint16_t ticks = 0);
  // Count one tick down; when the ticks run out, move on to the next frame (after the last: the first)
  // or the previous one (before the first: the last) with its duration as the ticks and give true.
  // False without frames.
  bool nextFrameTick();
  bool prevFrameTick();
  // Hides or shows a frame; nothing for a frame past the last.
  void setFrameHidden(uint16_t frame, bool hidden);

  uint16_t getFrameCount() const { return uint16_t(m_frames->size()); }
  uint16_t getCurrentFrame() const { return m_current; }
  uint16_t getTicksLeft() const { return m_ticks; }
  // Of the current frame; 0 without frames.
  uint16_t getFrameDuration() const;
  uint16_t getFrameWidth() const;
  uint16_t getFrameHeight() const;
  bool isFirstFrame() const { return m_current == 0; }
  bool isLastFrame() const { return !m_frames->empty() && m_current + 1u == m_frames->size(); }
  // The frame, or null past the last.
  const aSpriteFrame* getFrame(uint16_t frame) const;
  // How many sprites use this sprite's frame list.
  long getListUsers() const { return m_frames.use_count(); }

  // The current frame's image pixel at (x, y) of its rectangle (aImage::getPixel); 0 without frames or
  // image.
  uint32_t getPixel(int x, int y) const;
  // Draws the current frame's rectangle of its image at pos (aImage::draw with the same arguments); nothing
  // for a hidden frame, a frame without image or without frames.
  void draw(const plat::Vec2& pos, uint32_t color = 0xFFFFFFFF, const plat::Vec2* scale = nullptr, float angle = 0.0f,
            const plat::Vec2* center = nullptr, int32_t flags = 0) const;
  void drawInt(int16_t x, int16_t y, uint32_t color = 0xFFFFFFFF, const plat::Vec2* scale = nullptr,
               float angle = 0.0f, const plat::Vec2* center = nullptr, int32_t flags = 0) const;

 private:
  const aSpriteFrame* current() const;

  std::shared_ptr<std::vector<aSpriteFrame>> m_frames;
  uint16_t m_current = 0;
  uint16_t m_ticks = 0;
};
