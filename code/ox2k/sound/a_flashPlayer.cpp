/*
 * Shows a Flash movie in the scene. The control paints a frame into a memory bitmap, the bitmap is
 * copied into a texture, and the texture is drawn with the graph server's sprite. CreateBuffers
 * picks the pixel depth and reuses the texture when it can. Draw repaints only when the control's
 * frame number changes, so a still movie costs one paint. Every live player sits in a static set,
 * which PauseAll walks with a per-player nesting counter; the first player that finds an
 * application installs PauseAll as its pause service.
 */
#include "ox2k/sound/a_flashPlayer.h"

#include <algorithm>
#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "platform/pixel_formats.h"

namespace {

// The largest bitmap side the host makes (a texture larger than the device allows fails anyway).
constexpr int32_t kMaxSide = 16384;

// A back buffer in any of these three formats forces 16-bit buffers in CreateBuffers.
bool is16BitFormat(uint32_t format) {
  return format == uint32_t(plat::D3DFMT_R5G6B5) || format == uint32_t(plat::D3DFMT_X1R5G5B5) ||
         format == uint32_t(plat::D3DFMT_A1R5G5B5);
}

}  // namespace

// Players are inserted by the constructor and erased by the destructor, so PauseAll only reaches
// live players.
std::set<aFlashPlayer*> aFlashPlayer::s_players;

aFlashPlayer::aFlashPlayer() {
  aApplication* app = aApplication::get();
  if (!app) a_log("aFlashPlayer. Error, aApplication object not created!");
  m_graph = aGraphServer::current();
  if (!m_graph) a_log("aFlashPlayer. Error, aGraphServer object not created!");
  m_control = std::make_unique<plat::FlashControl>();
  // Installs PauseAll only when no pause service is set yet, so later players keep the existing
  // one.
  if (app && !app->services().flashPauseAll) app->services().flashPauseAll = &aFlashPlayer::PauseAll;
  s_players.insert(this);
}

aFlashPlayer::~aFlashPlayer() { s_players.erase(this); }

bool aFlashPlayer::LoadMovie(const std::string& path, int32_t width, int32_t height) {
  const std::string real = aTheoraVideo::RealPath(path, true);
  if (real.empty()) {
    a_log("aFlashPlayer::LoadMovie - file \"%s\" not found", path.c_str());
    return false;
  }
  std::string reason;
  if (!m_control->loadMovie(real, &reason)) {
    a_log("aFlashPlayer::LoadMovie - \"%s\": %s", path.c_str(), reason.c_str());
    return false;
  }
  // The frame count is checked before SetSize, so a movie with no frames leaves the old size and
  // buffers in place.
  if (GetTotalFrames() == 0) {
    a_log("aFlashPlayer::LoadMovie - \"%s\" has no frames", path.c_str());
    return false;
  }
  m_control->gotoFrame(0);
  SetSize(width, height);
  return true;
}

void aFlashPlayer::SetSize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  CreateBuffers();
}

// The bitmap is freed first, so any failure below leaves no bitmap, and Draw then paints nothing.
bool aFlashPlayer::CreateBuffers() {
  m_bitmap.clear();
  m_bitmap.shrink_to_fit();
  m_lastFrame = -1;  // new buffers hold no frame yet
  const bool hiColor = m_graph && m_graph->isHiColor();
  const bool backBuffer16 = m_graph && is16BitFormat(m_graph->presentParams().backBufferFormat);
  // With HiColor on and a 32-bit back buffer the result is 32 bits. With HiColor off, a 16-bit
  // back buffer or no graph server, it is 16 bits.
  m_bitsPerPixel = backBuffer16 || !hiColor ? 16 : 32;

  if (m_width <= 0 || m_height <= 0 || m_width > kMaxSide || m_height > kMaxSide) {
    a_log("Flashplayer:Failed create bitmap buffer %ix%i", m_width, m_height);
    return false;
  }
  // A 640×480 movie at 32 bits gives 640 × 480 × 4 = 1,228,800 zeroed bytes.
  m_bitmap.assign(size_t(m_width) * size_t(m_height) * size_t(m_bitsPerPixel / 8), 0);

  const int32_t format = m_bitsPerPixel == 32 ? plat::D3DFMT_A8R8G8B8 : plat::D3DFMT_X1R5G5B5;
  // The texture is reused only when its real size is strictly larger both ways and its format
  // matches.
  if (m_texture && m_texture->format() == format && m_texWidth > uint32_t(m_width) && m_texHeight > uint32_t(m_height))
    return true;
  m_texture.reset();
  m_texWidth = m_texHeight = 0;
  if (m_graph && m_graph->device()) m_texture = m_graph->device()->createTexture(uint32_t(m_width), uint32_t(m_height), format);
  if (!m_texture) {
    a_log("Flashplayer:Failed create empty texture %ix%i", m_width, m_height);
    return false;
  }
  // The real size is read back from the texture because it may differ from the requested movie
  // size.
  m_texWidth = m_texture->width();
  m_texHeight = m_texture->height();
  return true;
}

void aFlashPlayer::copyBitmapToTexture() {
  const plat::Rect area{0, 0, m_width, m_height};
  plat::Texture::Locked locked;
  if (m_texture->lock(locked, &area) != plat::D3D_OK) return;
  const size_t rowBytes = size_t(m_width) * size_t(m_bitsPerPixel / 8);
  // The bitmap's rows run from the bottom, so texture row 0 takes the bitmap's last row. Each
  // destination row starts at the lock's pitch, not at rowBytes.
  for (int32_t row = 0; row < m_height; ++row)
    std::memcpy(locked.bits + ptrdiff_t(row) * locked.pitch, m_bitmap.data() + size_t(m_height - 1 - row) * rowBytes,
                rowBytes);
  m_texture->unlock();
}

void aFlashPlayer::Draw(float x, float y, const aRect* src, uint32_t color, const plat::Vec2* scale, float angle,
                        const plat::Vec2* center) {
  const int32_t frame = GetCurrentFrame();
  // The bitmap is zeroed before each paint, so anything the control leaves unpainted stays
  // transparent.
  if (frame != m_lastFrame && !m_bitmap.empty() && m_texture) {
    m_lastFrame = frame;
    std::fill(m_bitmap.begin(), m_bitmap.end(), uint8_t(0));
    m_control->draw(m_bitmap.data(), m_width, m_height, m_bitsPerPixel);
    copyBitmapToTexture();
  }
  if (!m_graph || !m_graph->sprite() || !m_texture) return;

  const plat::Vec2 factor = scale ? *scale : plat::Vec2{1.0f, 1.0f};
  // Without a source rectangle the whole movie is drawn.
  const aRect rect = src ? *src : aRect(0, 0, uint16_t(std::min<int32_t>(m_width, 0xFFFF)), uint16_t(std::min<int32_t>(m_height, 0xFFFF)));
  const plat::Rect source{rect.x, rect.y, rect.width, rect.height};
  plat::SpriteDraw d;
  d.texture = m_texture.get();
  d.source = &source;
  d.scaleX = factor.x;
  d.scaleY = factor.y;
  // The centre is scaled with the sprite. A 200×100 source with scale 2 turns about (200, 100).
  d.centerX = (center ? center->x : rect.width / 2.0f) * factor.x;
  d.centerY = (center ? center->y : rect.height / 2.0f) * factor.y;
  d.angle = angle;
  d.x = x;
  d.y = y;
  d.color = m_graph->applyColorFactor(color);
  m_graph->sprite()->draw(d);
}

void aFlashPlayer::Play() {
  if (m_control) m_control->play();
  // After this a PauseAll(false) finds a count of 0 and leaves this player alone.
  m_pauseCount = 0;
}

bool aFlashPlayer::IsPlaying() { return m_control && m_control->isPlaying(); }

void aFlashPlayer::SetLoop(bool loop) {
  if (m_control) m_control->setLoop(loop);
}

void aFlashPlayer::PlayFromFrame(int32_t n) {
  if (!m_control) return;
  m_control->gotoFrame(n);
  m_control->play();
}

int32_t aFlashPlayer::GetCurrentFrame() { return m_control ? m_control->currentFrame() : -1; }

int32_t aFlashPlayer::GetTotalFrames() { return m_control ? m_control->totalFrames() : 0; }

void aFlashPlayer::PauseAll(bool pause) {
  for (aFlashPlayer* player : s_players) {
    if (!player->m_control) continue;
    if (pause) {
      // Nested pauses stop a player once: pause, pause gives a count of 2 and one stopPlay. Resume
      // gives 1 and it stays stopped; a second resume gives 0 and it plays.
      if (player->m_pauseCount++ == 0) player->m_control->stopPlay();
    } else if (player->m_pauseCount > 0 && --player->m_pauseCount == 0) {
      player->m_control->play();
    }
  }
}
