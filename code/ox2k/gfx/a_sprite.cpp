/*
 * Implements the sprite's shared frame list and its playback cursor. clearFrames, addFrame and
 * setFramesFromGrid reshape the list, which copies share through the shared pointer. The cursor
 * methods move m_current and m_ticks. Every getter and draw call reads the frame at m_current
 * through current(), so an index past the list reads as no frame. Building rewinds the cursor to
 * frame 0, so a sprite is built first and ticked afterwards.
 */
#include "ox2k/gfx/a_sprite.h"

namespace {
using FrameList = std::vector<aSpriteFrame>;
}

// Each new sprite owns a fresh empty vector; m_current and m_ticks keep their in-class 0.
aSprite::aSprite() : m_frames(std::make_shared<FrameList>()) {}

aSprite::aSprite(const aSprite& other)
    : aRoot(other), m_frames(other.m_frames), m_current(other.m_current), m_ticks(other.m_ticks) {}

aSprite& aSprite::operator=(const aSprite& other) {
  // Self-assignment returns before any member is touched.
  if (this == &other) return *this;
  m_frames = other.m_frames;
  m_current = other.m_current;
  m_ticks = other.m_ticks;
  return *this;
}

aSprite::~aSprite() = default;

void aSprite::clearFrames() {
  // A use count of 1 means no other sprite holds the vector, so it is emptied in place. Otherwise
  // clearing would empty every sharer's frames, so this sprite moves to a new vector of its own.
  if (m_frames.use_count() == 1) m_frames->clear();
  else m_frames = std::make_shared<FrameList>();
  m_current = 0;
  m_ticks = 0;
}

void aSprite::addFrame(uint16_t duration, const aImage* image, const aRect& rect) {
  aSpriteFrame frame;
  frame.duration = duration;
  frame.rect = rect;
  // The frame copy-constructs its own aImage from *image, so it does not rely on the caller's
  // pointer after the call.
  if (image) frame.image.emplace(*image);
  m_frames->push_back(std::move(frame));
  m_current = 0;
  // front() is safe because the push just made the list non-empty. Every append rewinds to frame 0
  // with the first frame's duration.
  m_ticks = m_frames->front().duration;
}

void aSprite::setFramesFromGrid(const aImage* image, const aRect* area, uint16_t width, uint16_t height,
                                uint16_t count) {
  clearFrames();
  if (!image) return;
  // Without an area, only the image's width matters: the 0 height is never read, and rows grow
  // downward from y 0.
  const aRect from = area ? *area : aRect(0, 0, image->getWidth(), 0);
  // A frame width or height of 0, or frames wider than the area, give no frames.
  const uint16_t columns = width ? uint16_t(from.width / width) : 0;
  if (!columns || !height) return;
  // For example, an area 100 wide with width 32 gives 3 columns, so frame 4 sits at column 1, row
  // 1: (from.x + 32, from.y + height).
  for (uint16_t i = 0; i < count; ++i) {
    const aRect rect(int16_t(from.x + width * (i % columns)), int16_t(from.y + height * (i / columns)), width,
                     height);
    // A duration of 1 makes each nextFrameTick call advance one frame.
    addFrame(1, image, rect);
  }
}

void aSprite::setFirstFrame() {
  if (m_frames->empty()) return;
  m_current = 0;
  m_ticks = m_frames->front().duration;
}

void aSprite::setLastFrame() {
  if (m_frames->empty()) return;
  m_current = uint16_t(m_frames->size() - 1);
  m_ticks = m_frames->back().duration;
}

uint16_t aSprite::setFrame(uint16_t frame, uint16_t ticks) {
  if (frame >= m_frames->size()) return m_frames->empty() ? 0 : uint16_t(m_frames->size() - 1);
  m_current = frame;
  // A ticks argument of 0 falls back to the frame's own duration.
  m_ticks = ticks ? ticks : (*m_frames)[frame].duration;
  return frame;
}

bool aSprite::nextFrameTick() {
  if (m_frames->empty()) return false;
  if (m_ticks > 0) --m_ticks;
  // With durations {2, 1} starting at frame 0 with 2 ticks: the first call leaves 1 tick and gives
  // false, the second reaches 0 and moves to frame 1 with 1 tick, and the third wraps back to
  // frame 0. A duration of 0 moves on at every call.
  if (m_ticks > 0) return false;
  m_current = m_current + 1u < m_frames->size() ? uint16_t(m_current + 1) : 0;
  m_ticks = (*m_frames)[m_current].duration;
  return true;
}

bool aSprite::prevFrameTick() {
  if (m_frames->empty()) return false;
  if (m_ticks > 0) --m_ticks;
  if (m_ticks > 0) return false;
  // From frame 0, or from an index beyond the list, the cursor wraps to the last frame.
  m_current = m_current > 0 && m_current <= m_frames->size() ? uint16_t(m_current - 1)
                                                            : uint16_t(m_frames->size() - 1);
  m_ticks = (*m_frames)[m_current].duration;
  return true;
}

void aSprite::setFrameHidden(uint16_t frame, bool hidden) {
  if (frame < m_frames->size()) (*m_frames)[frame].hidden = hidden;
}

const aSpriteFrame* aSprite::getFrame(uint16_t frame) const {
  return frame < m_frames->size() ? &(*m_frames)[frame] : nullptr;
}

const aSpriteFrame* aSprite::current() const { return getFrame(m_current); }

uint16_t aSprite::getFrameDuration() const {
  const aSpriteFrame* f = current();
  return f ? f->duration : 0;
}

uint16_t aSprite::getFrameWidth() const {
  const aSpriteFrame* f = current();
  return f ? f->rect.width : 0;
}

uint16_t aSprite::getFrameHeight() const {
  const aSpriteFrame* f = current();
  return f ? f->rect.height : 0;
}

uint32_t aSprite::getPixel(int x, int y) const {
  const aSpriteFrame* f = current();
  if (!f || !f->image) return 0;
  // Coordinates are relative to the frame's rectangle. With a rectangle at (64, 32), getPixel(3,
  // 4) reads image pixel (67, 36).
  return f->image->getPixel(f->rect.x + x, f->rect.y + y);
}

void aSprite::draw(const plat::Vec2& pos, uint32_t color, const plat::Vec2* scale, float angle,
                   const plat::Vec2* center, int32_t flags) const {
  const aSpriteFrame* f = current();
  // A hidden frame still counts its ticks in the tick methods; it only draws nothing.
  if (!f || f->hidden || !f->image) return;
  f->image->draw(pos.x, pos.y, &f->rect, color, scale, angle, center, flags);
}

void aSprite::drawInt(int16_t x, int16_t y, uint32_t color, const plat::Vec2* scale, float angle,
                      const plat::Vec2* center, int32_t flags) const {
  const aSpriteFrame* f = current();
  if (!f || f->hidden || !f->image) return;
  f->image->drawInt(x, y, &f->rect, color, scale, angle, center, flags);
}
