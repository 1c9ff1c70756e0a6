/*
 * Reads every splash section into items once, at construction, then plays them in order. Start
 * shows the first item. Each Update counts down the working copy's fade-in, show and fade-out
 * times and sets the fade and the clear colour. Render draws the picture or video frame, centred
 * or stretched, in GetDrawColor. ShowItem reuses the one picture and video player and makes a
 * fresh sound for each picture item, while Stop ends the sequence.
 */
#include "game/shell/SplashManager.h"

#include <cmath>
#include <cstdlib>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "platform/keyboard.h"
#include "platform/pixel_formats.h"

namespace {

// The folder part of a path, up to and including its last separator (assign names end with ':').
std::string folderOf(const std::string& path) {
  // ':' is searched as well as the slashes, so "home:SplashScr/settings.ini" gives
  // "home:SplashScr/"; a bare file name gives an empty folder.
  const size_t end = path.find_last_of("/\\:");
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

std::string joined(const std::string& folder, const std::string& name) {
  // An empty name stays empty instead of becoming the bare folder, so a missing sound key leaves
  // soundPath empty and no sound is made.
  return name.empty() ? std::string() : folder + name;
}

}  // namespace

SplashManager::SplashManager(const std::string& settingsPath) {
  if (aApplication* app = aApplication::get()) m_graph = app->graphServer();
  Load(settingsPath);
}

SplashManager::~SplashManager() = default;

uint32_t SplashManager::ParseColor(const std::string& text) {
  // strtoull in base 16 takes an optional "0x" and stops at the first non-hex character; text with
  // no hex digits gives 0, and the result is cut to 32 bits.
  return uint32_t(std::strtoull(text.c_str(), nullptr, 16));
}

void SplashManager::Load(const std::string& settingsPath) {
  aOptionsFile ini(settingsPath);
  const std::string folder = folderOf(settingsPath);
  for (ini.First(); !ini.IsEnd(); ini.Next()) {
    if (ini.GetSectionName() != "splash") continue;
    SplashItem item;
    item.path = joined(folder, ini.GetValue("image"));
    item.soundPath = joined(folder, ini.GetValue("sound"));
    item.video = ini.GetValueInt("video") != 0;
    item.centered = ini.GetValueInt("centered") != 0;
    item.skip = ini.GetValueInt("skip");
    item.fadeInTime = float(std::atof(ini.GetValue("fadeintime").c_str()));
    item.fadeOutTime = float(std::atof(ini.GetValue("fadeouttime").c_str()));
    item.showTime = float(std::atof(ini.GetValue("showtime").c_str()));
    item.fadeInColor = ParseColor(ini.GetValue("fadeincolor"));
    item.fadeOutColor = ParseColor(ini.GetValue("fadeoutcolor"));
    m_items.push_back(item);
  }
}

void SplashManager::SetVolume(float volume) {
  m_volume = volume;
  if (m_sound) m_sound->SetVolume(volume);
  if (m_video) m_video->SetVolume(volume);
}

void SplashManager::Start(bool start) {
  if (!start) {
    Stop();
  } else if (!m_items.empty()) {
    ShowItem(0);
  }
}

void SplashManager::Stop() {
  m_current = -1;
  SetClearColor(kIdleClearColor);
  m_picture.reset();
  m_video.reset();
  m_sound.reset();
}

void SplashManager::SetClearColor(uint32_t argb) {
  if (m_graph) m_graph->setClearColor(argb);
}

void SplashManager::ShowItem(int32_t index) {
  m_current = index;
  m_shown = m_items[size_t(index)];
  m_item = m_shown;
  SetClearColor(m_item.fadeInColor);
  // A video still open from the previous splash is closed whether or not the new item is a video.
  if (m_video && m_video->IsOpened()) m_video->Close();
  if (m_item.video) {
    if (!m_video) m_video = std::make_unique<aTheoraVideo>();
    m_video->Play(m_item.path, false, false, m_item.soundPath, std::string(), std::string(), nullptr, false, false);
    m_video->SetVolume(m_volume);
  } else {
    if (!m_picture) m_picture = std::make_unique<aImage>();
    m_picture->load(m_item.path, plat::D3DFMT_A4R4G4B4, plat::D3DFMT_A8R8G8B8);
  }
  // The previous sound is always dropped; a video item's sound path goes to the video player, so
  // only pictures get a separate sound.
  m_sound.reset();
  if (!m_item.video && !m_item.soundPath.empty()) {
    m_sound = std::make_unique<aSound>();
    m_sound->Load(m_item.soundPath, kSoundGroup, true);
    m_sound->SetVolume(m_volume);
    m_sound->Play(false, false);
  }
  m_fade = 0.0f;
}

bool SplashManager::SkipRequested() const {
  aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  if (!input) return false;
  return input->isAnyMouseButtonPressed() || input->getKeyState(plat::DIK_SPACE) == aInputServer::Pressed ||
         input->getKeyState(plat::DIK_ESCAPE) == aInputServer::Pressed;
}

bool SplashManager::Update(float dt) {
  if (m_current == -1) return false;
  if (m_video) m_video->Update(dt);

  // A phase runs while its remaining time is positive; the step that takes it below zero falls
  // through, so the next phase starts in the same call with its whole time. Example: fade-in 1.0
  // s, show 2.0 s, dt 0.3: the fourth step leaves fade-in at −0.2 and already takes show down to
  // 1.7.
  if (m_item.fadeInTime > 0.0f) {
    m_item.fadeInTime -= dt;
    if (m_item.fadeInTime >= 0.0f) {
      m_fade = 1.0f - m_item.fadeInTime / m_shown.fadeInTime;
      SetClearColor(m_item.fadeInColor);
      return true;
    }
  }

  if (m_item.showTime > 0.0f) {
    m_item.showTime -= dt;
    m_fade = 1.0f;
    SetClearColor(m_item.fadeInColor);
    // Zeroing the show time sends the next call to the fade-out; SkipAll also moves the index to
    // the last item, so the end test below stops the sequence after that fade-out.
    if (m_item.skip != SkipNone && SkipRequested()) {
      m_item.showTime = 0.0f;
      m_item.fadeInTime = 0.0f;
      if (m_item.skip == SkipAll) m_current = int32_t(m_items.size()) - 1;
    }
    return true;
  }

  if (m_item.fadeOutTime > 0.0f) {
    m_item.fadeOutTime -= dt;
    if (m_item.fadeOutTime >= 0.0f) {
      m_fade = m_item.fadeOutTime / m_shown.fadeOutTime;
      SetClearColor(m_item.fadeOutColor);
      return true;
    }
  }

  // Past the last item's fade-out, Stop clears the index, colour and media and false is returned;
  // otherwise the next item starts at fade 0.
  if (m_current + 1 >= int32_t(m_items.size())) {
    Stop();
    return false;
  }
  ShowItem(m_current + 1);
  return true;
}

uint32_t SplashManager::GetDrawColor() const {
  uint32_t alpha = 0;
  // Example: fade 0.5 gives lround(127.5) = 128, so the colour is 0x80FFFFFF.
  if (m_fade >= 1.0f) {
    alpha = 255;
  } else if (m_fade > 0.0f) {
    alpha = uint32_t(std::lround(m_fade * 255.0f));
  }
  return alpha << 24 | 0xFFFFFF;
}

void SplashManager::Render() {
  if (m_current == -1 || !m_graph) return;
  const float screenW = m_graph->screenWidth();
  const float screenH = m_graph->screenHeight();
  float width = 0.0f, height = 0.0f;
  if (m_item.video) {
    if (!m_video || !m_video->IsOpened()) return;
    width = float(m_video->GetFrameWidth());
    height = float(m_video->GetFrameHeight());
  } else {
    if (!m_picture || !m_picture->hasTexture()) return;
    width = m_picture->getWidth();
    height = m_picture->getHeight();
  }
  // A zero size is skipped, which also keeps the stretch scale below from dividing by zero.
  if (width <= 0.0f || height <= 0.0f) return;

  float x = 0.0f, y = 0.0f;
  plat::Vec2 scale{1.0f, 1.0f};
  if (m_item.centered) {
    // Centred media keep their own size, and the offset is truncated to whole pixels before
    // halving: 800 wide on a 1024 screen gives x 112, and media larger than the screen get a
    // negative offset.
    x = float(int32_t(screenW - width) / 2);
    y = float(int32_t(screenH - height) / 2);
  } else {
    // Otherwise each axis is scaled on its own to fill the screen from the top-left, so the aspect
    // ratio can change.
    scale = plat::Vec2{screenW / width, screenH / height};
  }
  const uint32_t color = GetDrawColor();
  if (m_item.video) {
    m_video->Draw(x, y, color, nullptr, &scale);
  } else {
    m_picture->draw(x, y, nullptr, color, &scale);
  }
}
