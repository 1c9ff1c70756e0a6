/*
 * Loads an animation from an options file and plays it. The _General_ section sets size, speed,
 * direction and loops; the _Play_ section lists entries, each naming a block with its own fps,
 * loop and direction settings; every other section is a block of frames cut from textures.
 * aAdvAnim::Update hands the elapsed time to the current block's Update, which returns what it did
 * not use, and moves to the neighbouring play-list entry when a block finishes, looping the whole
 * list as set. A global frame index is kept alongside for SetFrame and the OnFrame, OnBlock and
 * OnLoop calls. Draw and GetPixel use the current block's current frame, placed by its offset
 * within the animation's width and height.
 */
#include "ox2k/gfx/a_advAnim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/util/a_parsers.h"

using advAnim::aAdvAnimBlock;
using advAnim::aAdvAnimFrame;

namespace {

// Calls f(name, value) for every "(name=value)" group of a parameter string; text outside parentheses
// and groups without "=" are passed over.
template <class F>
void forEachParam(const std::string& text, F f) {
  // Example: "(Fps=10) x (NLoops=2)" calls f("Fps","10") and then f("NLoops","2"). An "=" found
  // past the closing parenthesis belongs to a later group, so that group is skipped. An unclosed
  // group ends the scan.
  size_t pos = 0;
  while ((pos = text.find('(', pos)) != std::string::npos) {
    const size_t close = text.find(')', pos + 1);
    if (close == std::string::npos) return;
    const size_t eq = text.find('=', pos + 1);
    if (eq != std::string::npos && eq < close) f(text.substr(pos + 1, eq - pos - 1), text.substr(eq + 1, close - eq - 1));
    pos = close + 1;
  }
}

// sscanf reads long, which may be wider than int32_t; offsets out of range are held at the limits
// instead of wrapping.
int32_t clampToInt32(long v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}

// Passes a block plays for a loops value: endless (0) stays 0, a negative value plays once.
int32_t passesOf(int32_t loops) { return loops < 0 ? 1 : loops; }

}  // namespace

// ---- block ----

void aAdvAnimBlock::Start(int32_t fps_, int32_t loops_, bool reverse_, bool pingPong_, float speed_,
                          bool animationReversed_) {
  // An empty block never plays. An fps of 0 or below gives an infinite frame time, so the block
  // holds its first frame. Running backward, time counts down from the frame time to 0; running
  // forward, it counts up. Example: fps 10 gives 0.1 s per frame.
  fps = fps_;
  loops = loops_;
  reverse = reverse_;
  pingPong = pingPong_;
  speed = speed_;
  animationReversed = animationReversed_;
  if (frames.empty()) {
    playing = false;
    return;
  }
  backward = animationReversed || reverse;
  frameDuration = fps > 0 ? 1.0f / float(fps) : std::numeric_limits<float>::infinity();
  currentFrame = backward ? uint32_t(frames.size() - 1) : 0;
  time = backward ? frameDuration : 0.0f;
  loopCount = 0;
  playing = true;
}

// Returns the part of dt it did not use, in the caller's time: all of it when the block is not
// playing, none while the current frame still runs. After a frame change, time restarts at the
// frame's edge and the remainder goes back to the caller, which calls again. Example: fps 10,
// speed 2, time 0.08 and dt 0.02 make time 0.12 and return 0.01. A speed of 0, below 0 or NaN
// swallows dt with no progress.
float aAdvAnimBlock::Update(float dt, bool& stepped) {
  stepped = false;
  if (!playing) return dt;
  if (!(speed > 0)) return 0.0f;
  const float step = dt * speed;
  float leftover;
  if (!backward) {
    time += step;
    if (time < frameDuration) return 0.0f;
    leftover = (time - frameDuration) / speed;
  } else {
    time -= step;
    if (time > 0) return 0.0f;
    leftover = -time / speed;
  }
  // Rounding must never hand back the whole step, or the caller would go round for ever.
  if (!(leftover < dt)) leftover = std::nextafter(dt, 0.0f);
  if (!backward && currentFrame + 1 < frames.size()) {
    ++currentFrame;
    time = 0.0f;
    stepped = true;
    return leftover;
  }
  if (backward && currentFrame > 0) {
    --currentFrame;
    time = frameDuration;
    stepped = true;
    return leftover;
  }
  // End of a pass. A loops value of 0 never stops. A negative value stops after the first pass,
  // since loopCount + 1 is always at least that value.
  if (loops != 0 && loopCount + 1 >= loops) {
    playing = false;
    return leftover;
  }
  ++loopCount;
  if (pingPong) backward = !backward;
  currentFrame = backward ? uint32_t(frames.size() - 1) : 0;
  time = backward ? frameDuration : 0.0f;
  stepped = true;
  return leftover;
}

// Keeps the point reached within the frame: 0.03 s spent going forward through a 0.1 s frame
// becomes 0.07 s left to count down. An infinite frame time stays infinite, because subtracting
// infinity from itself would give NaN.
void aAdvAnimBlock::Turn() {
  backward = !backward;
  time = std::isfinite(frameDuration) ? std::max(0.0f, frameDuration - time) : frameDuration;
}

// ---- animation ----

aAdvAnim::aAdvAnim(const aAdvAnim& other)
    : playing(other.playing),
      paused(other.paused),
      showStopped(other.showStopped),
      pingPong(other.pingPong),
      m_name(other.m_name),
      m_speed(other.m_speed),
      m_loops(other.m_loops),
      m_reverse(other.m_reverse),
      m_pixelIndent(other.m_pixelIndent),
      m_width(other.m_width),
      m_height(other.m_height),
      m_totalFrames(other.m_totalFrames),
      m_globalFrame(other.m_globalFrame),
      m_entry(other.m_entry),
      m_loopCount(other.m_loopCount),
      m_backward(other.m_backward),
      m_entryChanged(other.m_entryChanged),
      m_shown(other.m_shown),
      m_blocks(other.m_blocks),
      m_playList(other.m_playList) {
  // The copied blocks still name other as their owner; FixOwners points them at the copy.
  FixOwners();
}

void aAdvAnim::FixOwners() {
  for (auto& [name, block] : m_blocks) block.owner = this;
}

bool aAdvAnim::Load(const std::string& path, aImageManager* images, const std::string& group) {
  if (!file_exists(path)) {
    a_log("aAdvAnim::Load(). File '%s' not exist!", path.c_str());
    return false;
  }
  // The name is the file name up to its last dot. All other state is reset so a reload keeps
  // nothing from the previous file.
  m_name = file_getName(path);
  if (const size_t dot = m_name.rfind('.'); dot != std::string::npos) m_name.erase(dot);
  m_speed = 1.0f;
  m_loops = 1;
  m_reverse = m_pixelIndent = false;
  m_width = m_height = 0;
  pingPong = playing = paused = showStopped = false;
  m_totalFrames = m_globalFrame = m_loopCount = 0;
  m_entry = 0;
  m_backward = m_entryChanged = m_shown = false;
  m_blocks.clear();
  m_playList.clear();
  bool autoStart = false;

  aOptionsFile ini(path);
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    const std::string& section = ini.GetSectionName();
    if (section == "_General_") {
      m_width = ini.GetInt("Width", m_width);
      m_height = ini.GetInt("Height", m_height);
      m_speed = ini.GetFloat("Speed", m_speed);
      m_reverse = ini.GetBool("Reverse", m_reverse);
      pingPong = ini.GetBool("PingPong", pingPong);
      m_loops = ini.GetInt("NLoops", m_loops);
      m_pixelIndent = ini.GetBool("PixelIndent", m_pixelIndent);
      autoStart = ini.GetBool("AutoStart", autoStart);
      showStopped = ini.GetBool("ShowStoped", showStopped);
    } else if (section == "_Play_") {
      for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        PlayEntry entry;
        entry.block = ini.GetKeyName();
        // Parameters not given keep PlayEntry's defaults, and unknown names are ignored.
        forEachParam(ini.GetKeyValue(), [&](const std::string& name, const std::string& value) {
          if (name == "Fps") entry.fps = a_atoi(value.c_str());
          else if (name == "NLoops") entry.loops = a_atoi(value.c_str());
          else if (name == "Reverse") entry.reverse = a_atoi(value.c_str()) != 0;
          else if (name == "PingPong") entry.pingPong = a_atoi(value.c_str()) != 0;
        });
        m_playList.push_back(std::move(entry));
      }
    } else {
      // A section name seen twice adds its frames to the same block.
      aAdvAnimBlock& block = m_blocks.try_emplace(section, this).first->second;
      std::optional<aImage> image;
      for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
        const std::string& key = ini.GetKeyName();
        const std::string& value = ini.GetKeyValue();
        // Keys are read in file order, so a Texture applies to the AutoFrames and Frame keys after
        // it. An unknown texture, or no image manager, leaves later frames without an image.
        if (key == "Texture") {
          image.reset();
          if (images)
            if (const aImage* found = images->GetImage(value, group)) image = *found;
        } else if (key == "AutoFrames") {
          CutFrames(block, image, a_atoi(value.c_str()));
        } else if (key == "Frame") {
          aAdvAnimFrame frame;
          frame.image = image;
          forEachParam(value, [&](const std::string& name, const std::string& text) {
            if (name == "Disp") {
              long dx = 0, dy = 0;
              // Values missing from the text leave the offsets at 0; Rect fields that are not
              // parsed keep their previous values.
              std::sscanf(text.c_str(), "%li %li", &dx, &dy);
              frame.dx = clampToInt32(dx);
              frame.dy = clampToInt32(dy);
            } else if (name == "Rect") {
              std::sscanf(text.c_str(), "%hi %hi %hu %hu", &frame.rect.x, &frame.rect.y, &frame.rect.width,
                          &frame.rect.height);
            }
          });
          block.frames.push_back(std::move(frame));
        }
      }
    }
  }
  // Play sets up the first entry and its block; after that, playing follows AutoStart alone.
  CountTotal();
  Play();
  playing = autoStart;
  paused = false;
  return true;
}

void aAdvAnim::CutFrames(aAdvAnimBlock& block, const std::optional<aImage>& image, int32_t count) const {
  // Frames of no width or height would be empty: none are cut.
  if (!image || count <= 0 || m_width <= 0 || m_height <= 0) return;
  // Cells are cut left to right and then row by row, with a 1-pixel gap when PixelIndent is set,
  // until count frames exist or the rows run past the picture. Example: a 90-pixel-wide picture
  // with 30-pixel cells and no gap gives x values of 0, 30 and 60, then the next row.
  const int32_t pictureWidth = image->getWidth();
  const int32_t pictureHeight = image->getHeight();
  if (pictureWidth < m_width || pictureHeight < m_height) return;
  const int32_t indent = m_pixelIndent ? 1 : 0;
  int32_t x = 0, y = 0;
  for (int32_t i = 0; i < count; ++i) {
    aAdvAnimFrame frame;
    frame.image = image;
    frame.rect = aRect(int16_t(x), int16_t(y), uint16_t(m_width), uint16_t(m_height));
    block.frames.push_back(std::move(frame));
    if (x + m_width + indent < pictureWidth) {
      x += m_width + indent;
    } else {
      x = 0;
      y += m_height + indent;
      if (y >= pictureHeight) break;
    }
  }
}

void aAdvAnim::CountTotal() {
  // Counted wide and held within 32 bits, whatever the file's loop counts.
  int64_t total = 0;
  // An endless entry (loops 0) counts as -1 instead of its frames, and an entry whose block is
  // missing adds nothing. Example: a 4-frame block played twice, then an endless entry, gives 8 -
  // 1 = 7.
  for (const PlayEntry& entry : m_playList) {
    if (entry.loops == 0) {
      total -= 1;
      continue;
    }
    const auto it = m_blocks.find(entry.block);
    if (it != m_blocks.end()) total += int64_t(passesOf(entry.loops)) * int64_t(it->second.frames.size());
    total = std::min<int64_t>(total, std::numeric_limits<int32_t>::max());
  }
  m_totalFrames = int32_t(std::max<int64_t>(total, std::numeric_limits<int32_t>::min()));
}

aAdvAnimBlock* aAdvAnim::FindBlock(const std::string& name) {
  const auto it = m_blocks.find(name);
  return it == m_blocks.end() ? nullptr : &it->second;
}

// Returns null when the entry index is past the list or the entry names no block section.
aAdvAnimBlock* aAdvAnim::CurrentBlock() {
  return m_entry < m_playList.size() ? FindBlock(m_playList[m_entry].block) : nullptr;
}

// Reuses the non-const lookup, which changes nothing.
const aAdvAnimBlock* aAdvAnim::GetCurrentBlock() const { return const_cast<aAdvAnim*>(this)->CurrentBlock(); }

// Passes the animation's speed and running direction to the block, so when running backward the
// block starts on its last frame.
void aAdvAnim::StartBlock() {
  aAdvAnimBlock* block = CurrentBlock();
  if (!block) return;
  const PlayEntry& e = m_playList[m_entry];
  block->Start(e.fps, e.loops, e.reverse, e.pingPong, m_speed, m_backward);
}

// Starts at the first entry, or at the last entry with the global frame at m_totalFrames - 1 when
// reversed. m_shown records whether the current pass has shown a frame yet.
void aAdvAnim::Play() {
  if (m_playList.empty()) return;
  m_backward = m_reverse;
  m_entry = m_backward ? uint32_t(m_playList.size() - 1) : 0;
  m_globalFrame = m_backward ? m_totalFrames - 1 : 0;
  m_loopCount = 0;
  StartBlock();
  const aAdvAnimBlock* block = CurrentBlock();
  m_shown = block && block->playing;
  // A first entry without block (or frames) is passed over by the first update.
  m_entryChanged = false;
  playing = true;
}

// Spends dt across as many frames, blocks and loops as it covers. Each block's Update returns less
// than it was given, so the loop ends. A non-finite dt is ignored.
void aAdvAnim::Update(float dt) {
  if (!playing || paused) return;
  if (!std::isfinite(dt)) return;
  while (dt > 0 && playing) {
    const int32_t step = m_backward ? -1 : 1;
    aAdvAnimBlock* block = CurrentBlock();
    if (m_entryChanged) {
      m_entryChanged = false;
      if (block) {
        StartBlock();
        OnBlock();
        if (block->playing) {
          // The block's first frame is the next one shown, unless the pass starts with it.
          if (m_shown) {
            // At the start of a pass the global frame already names the first frame, so it moves
            // only if a frame was shown before.
            m_globalFrame += step;
            OnFrame();
          }
          m_shown = true;
        }
      }
    }
    if (block && block->playing) {
      bool stepped = false;
      dt = block->Update(dt, stepped);
      if (stepped) {
        m_globalFrame += step;
        OnFrame();
      }
      if (block->playing) continue;
    }
    // The block has finished, or the entry has nothing to play: on to the neighbouring entry.
    if (!m_backward && m_entry + 1 < m_playList.size()) {
      ++m_entry;
      m_entryChanged = true;
      continue;
    }
    if (m_backward && m_entry > 0) {
      --m_entry;
      m_entryChanged = true;
      continue;
    }
    // Stopping when a whole pass showed nothing keeps a list with no playable block from looping
    // for ever.
    OnLoop();
    if (!m_shown || (m_loops != 0 && m_loopCount + 1 >= m_loops)) {
      playing = false;
      break;
    }
    ++m_loopCount;
    if (pingPong) m_backward = !m_backward;
    // A new pass starts from the end given by the direction, and pingPong turns the direction
    // round each time.
    m_entry = m_backward ? uint32_t(m_playList.size() - 1) : 0;
    m_globalFrame = m_backward ? m_totalFrames - 1 : 0;
    m_entryChanged = true;
    m_shown = false;
  }
}

// Sets both the configured and the running direction. The current block is turned in place so its
// frame carries on the other way; other entries take the new direction when they start.
void aAdvAnim::SetReverse(bool reverse) {
  m_reverse = reverse;
  m_backward = reverse;
  if (!playing) return;
  aAdvAnimBlock* block = CurrentBlock();
  if (block && block->playing && block->animationReversed != reverse) {
    block->Turn();
    block->animationReversed = reverse;
  }
}

// Finds the entry holding global frame n by adding up each entry's passes times frames in list
// order, skipping missing blocks. Reaching an endless entry before n is found gives false, since
// nothing after it can be counted. Example: block A of 3 frames played twice, then B of 4 frames
// played once: n = 7 lands in B with k 1, so B's pass 0, frame 1.
bool aAdvAnim::SetFrame(uint32_t n) {
  if (n >= uint32_t(m_totalFrames) || !playing) return false;
  uint64_t before = 0;
  for (uint32_t i = 0; i < m_playList.size(); ++i) {
    const PlayEntry& entry = m_playList[i];
    aAdvAnimBlock* block = FindBlock(entry.block);
    if (!block) continue;
    if (entry.loops == 0) return false;
    const uint64_t blockFrames = block->frames.size();
    const int32_t passes = passesOf(entry.loops);
    const uint64_t frames = uint64_t(passes) * blockFrames;
    if (n >= before + frames) {
      before += frames;
      continue;
    }
    m_entry = i;
    m_globalFrame = int32_t(n);
    m_entryChanged = false;
    StartBlock();
    m_shown = true;
    const uint64_t k = n - before;
    const int32_t pass = int32_t(k / blockFrames);
    uint64_t shown = k % blockFrames;  // frames shown before it in its pass, counted forward
    // Running backward, the passes play from the last one, so loopCount counts from the far end to
    // leave the right number of passes still to play.
    block->loopCount = m_backward ? passes - 1 - pass : pass;
    bool passBackward = block->backward;
    // With pingPong, every odd pass runs the other way.
    if (entry.pingPong && block->loopCount % 2 == 1) passBackward = !passBackward;
    // Running backward, the global frame falls as the pass goes on.
    if (m_backward) shown = blockFrames - 1 - shown;
    block->backward = passBackward;
    block->currentFrame = uint32_t(passBackward ? blockFrames - 1 - shown : shown);
    block->time = passBackward ? block->frameDuration : 0.0f;
    return true;
  }
  return false;
}

// Draws nothing when stopped unless showStopped is set. A horizontal flip mirrors the frame's
// offset inside the animation width: width 64, rect width 20 and dx 4 give ox 40. The turning
// centre (the one given, or the middle of the animation) is shifted into the frame's own
// coordinates, and the offset is scaled along with the image.
void aAdvAnim::Draw(const plat::Vec2& pos, uint32_t color, const plat::Vec2* scale, float angle,
                    const plat::Vec2* center, int32_t flags) const {
  if (!playing && !showStopped) return;
  const aAdvAnimBlock* block = GetCurrentBlock();
  const aAdvAnimFrame* frame = block ? block->Current() : nullptr;
  if (!frame || !frame->image) return;
  const float ox = float(flags & aImage::FlipHorizontal ? m_width - frame->rect.width - frame->dx : frame->dx);
  const float oy = float(flags & aImage::FlipVertical ? m_height - frame->rect.height - frame->dy : frame->dy);
  const float sx = scale ? scale->x : 1.0f;
  const float sy = scale ? scale->y : 1.0f;
  plat::Vec2 turnAbout;
  const plat::Vec2* c = center;
  if (angle != 0.0f) {
    turnAbout = center ? *center : plat::Vec2{float(m_width / 2), float(m_height / 2)};
    turnAbout.x -= ox;
    turnAbout.y -= oy;
    c = &turnAbout;
  }
  frame->image->draw(pos.x + ox * sx, pos.y + oy * sy, &frame->rect, color, scale, angle, c, flags);
}

// Maps a point in animation space into the frame's rectangle, mirrored for flips the same way Draw
// places the frame. A point outside the frame, a missing frame or a missing image gives 0.
uint32_t aAdvAnim::GetPixel(int x, int y, int32_t flags) const {
  const aAdvAnimBlock* block = GetCurrentBlock();
  const aAdvAnimFrame* frame = block ? block->Current() : nullptr;
  if (!frame) return 0;
  const int w = frame->rect.width, h = frame->rect.height;
  const int ox = flags & aImage::FlipHorizontal ? m_width - w - frame->dx : frame->dx;
  const int oy = flags & aImage::FlipVertical ? m_height - h - frame->dy : frame->dy;
  int lx = x - ox, ly = y - oy;
  if (lx < 0 || ly < 0 || lx >= w || ly >= h) return 0;
  if (flags & aImage::FlipHorizontal) lx = w - 1 - lx;
  if (flags & aImage::FlipVertical) ly = h - 1 - ly;
  return frame->image ? frame->image->getPixel(frame->rect.x + lx, frame->rect.y + ly) : 0;
}
