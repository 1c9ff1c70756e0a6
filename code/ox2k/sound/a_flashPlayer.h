// The Flash host: shows a Flash movie inside the game's scene.
//
// Model
// - Each player owns a Flash control (plat::FlashControl, the platform's stand-in), a memory bitmap of
//   the movie's size (32 or 16 bits per pixel, rows from the bottom) into which the control paints a
//   frame, and a texture the bitmap is copied into and drawn from with the graph server's sprite. A new
//   frame is painted only when the control's current frame number changes, so a still movie costs no
//   painting. The stand-in control paints nothing: movies play their length, transparent.
// - Buffers are 32-bit (texture A8R8G8B8) unless the back buffer is 16-bit or HiColor is off; then
//   16-bit (texture X1R5G5B5, no alpha).
// - Every live player is in a process-wide set; PauseAll pauses and resumes them all, nesting through a
//   per-player counter; Play clears the counter. The application's pause service calls PauseAll (the
//   first player wires it).
// - Life cycle: constructed (no movie) -> loaded (LoadMovie; buffers sized) -> playing / paused ->
//   destroyed. Failures are logged and leave the player in place.
// Main thread only. Players need the application's graph server to make buffers and draw.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ox2k/util/a_rect.h"
#include "platform/flash.h"
#include "platform/gl_texture.h"
#include "platform/render_types.h"

class aGraphServer;

class aFlashPlayer {
 public:
  // Takes the graph server; without an application logs "aFlashPlayer. Error, aApplication object not
  // created!", without a graph server "aFlashPlayer. Error, aGraphServer object not created!" (the
  // player is made all the same and draws nothing).
  aFlashPlayer();
  ~aFlashPlayer();
  aFlashPlayer(const aFlashPlayer&) = delete;
  aFlashPlayer& operator=(const aFlashPlayer&) = delete;

  // Resolves the path (a file on disk, else a real copy of an archive member), loads the movie, goes to
  // frame 0 and sizes the buffers to width × height. False, logged, when the file cannot be found or is
  // not a movie (the old movie stays), and when the movie has no frames (the old size stays).
  bool LoadMovie(const std::string& path, int32_t width, int32_t height);
  // Keeps the size and makes the buffers for it (CreateBuffers).
  void SetSize(int32_t width, int32_t height);
  // Makes the bitmap and, unless the current one is larger both ways and of the same format, the
  // texture. False after "Flashplayer:Failed create bitmap buffer %ix%i" (no bitmap, the texture kept)
  // or "Flashplayer:Failed create empty texture %ix%i" (no texture).
  bool CreateBuffers();
  // Paints the current frame into the texture when it changed, then draws the source rectangle of the
  // texture (the whole movie when src is null) at (x, y): colour × the graph server's colour factor,
  // scale (null: 1, 1) about the corner, rotation by angle about center × scale (null: the rectangle's
  // middle). Draws nothing without graph server or texture; paints nothing without bitmap.
  void Draw(float x, float y, const aRect* src = nullptr, uint32_t color = 0xFFFFFFFF,
            const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr);

  // Plays and clears the pause nesting.
  void Play();
  bool IsPlaying();
  void SetLoop(bool loop);
  // Goes to frame n (kept within the movie) and plays.
  void PlayFromFrame(int32_t n);
  // The control's current frame; -1 without a control.
  int32_t GetCurrentFrame();
  // The movie's frame count; 0 without a control or movie.
  int32_t GetTotalFrames();

  // Pausing raises every live player's counter and stops the players whose counter was 0; resuming
  // lowers every positive counter and plays the players whose counter reaches 0.
  static void PauseAll(bool pause);

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  int GetBitsPerPixel() const { return m_bitsPerPixel; }
  int GetPauseCount() const { return m_pauseCount; }
  int32_t GetLastPaintedFrame() const { return m_lastFrame; }
  const plat::Texture* GetTexture() const { return m_texture.get(); }
  const plat::FlashControl* GetControl() const { return m_control.get(); }

 private:
  // Copies the bitmap's rows, last first, into the texture's rows from the top.
  void copyBitmapToTexture();

  static std::set<aFlashPlayer*> s_players;

  aGraphServer* m_graph = nullptr;
  std::unique_ptr<plat::FlashControl> m_control;
  std::vector<uint8_t> m_bitmap;  // empty when there is none
  int m_bitsPerPixel = 32;
  std::unique_ptr<plat::Texture> m_texture;
  uint32_t m_texWidth = 0;  // the texture's real size
  uint32_t m_texHeight = 0;
  int32_t m_width = 0;  // the movie's size
  int32_t m_height = 0;
  int m_pauseCount = 0;
  int32_t m_lastFrame = -1;
};
