/*
 * Plays a cut-scene clip inside its window and drives the clip's music, key frames, optional
 * shrinking animation and letter-box blinds. PlayClip resets the per-clip state, loads and starts
 * the clip, reads its key frames and saves the current music before showing the player. Update
 * then advances the clip, switches key-frame music, counts down the animation delay, adjusts the
 * volume and hides once the clip time reads −1. Hide releases the clip and the animation and
 * restores the music. The render widget's EndRender draws the clip, while the clip's own events
 * reach OnClipEvent, which places the blinds once per frame using a file-wide flag.
 */
#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "game/player/Profile.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_musicManager.h"

namespace {

const char* const kClassName = "CDlgClipsPlayer";
const char* const KeyFramesFile = "clips:key_frames.ini";
const char* const AnimFolder = "gamedata:AdvAnims/";
// Seconds before the clip's end at which the animation reaches its smallest size.
constexpr float AnimShrinkEnd = 5.0f;

// Whether the blinds were drawn in this frame: one mark for the whole program.
bool g_blindsDrawn = false;

aMusicManager* musicManager() {
  CResManager* rm = CResManager::getSingleton();
  return rm ? rm->GetMusicManager() : nullptr;
}

// The setting is read on each call, so the volume target follows changes made while a clip runs.
float musicSetting() { return Profile::Current().musicVolume; }

}  // namespace

CDlgClipsPlayer::CDlgClipsPlayer() = default;

CDlgClipsPlayer::~CDlgClipsPlayer() = default;

void CDlgClipsPlayer::Init() {
  if (m_state != 0) return;
  BindWindow(kClassName, "ClipsPlayer");
  m_render = FindControl("ClipsRender");
  if (m_render) {
    m_render->SetNotifyRender(true);
    SubscribeWidgetHandler(m_render, "EndRender", GUI::MemberBinder(this, &CDlgClipsPlayer::OnEndRender));
    SubscribeWidgetHandler(m_render, "Click", GUI::MemberBinder(this, &CDlgClipsPlayer::OnClick));
  }
  m_clip.GetConnections().push_back(aEventConnection<CDlgClipsPlayer, aClip>::Create(-1, this));
  CResManager* rm = CResManager::getSingleton();
  if (aImageManager* images = rm ? rm->GetImageManager() : nullptr) {
    // Both blinds are optional: a null image is skipped by DrawBlinds.
    if (images->HasImage("blind_up", "")) m_upperBlind = images->GetImage("blind_up", "");
    if (images->HasImage("blind_bottom", "")) m_lowerBlind = images->GetImage("blind_bottom", "");
  }
  CDialogBase::Init();
}

// "3.5, 10(music) 20" gives {3.5, no music}, {10, "music"} and {20, no music}. "7(abc" logs the
// error and keeps time 7 without music.
std::vector<CDlgClipsPlayer::KeyFrame> CDlgClipsPlayer::ParseKeyFrames(const std::string& value) {
  std::vector<std::string> entries;
  aOptionsFile::SplitList(value, entries);
  std::vector<KeyFrame> frames;
  for (const std::string& entry : entries) {
    KeyFrame frame;
    const size_t open = entry.find('(');
    if (open != std::string::npos) {
      const size_t close = entry.find(')', open + 1);
      if (close == std::string::npos) {
        a_log("%s. Error in line: %s.", "CDlgClipsPlayer::PlayClip", entry.c_str());
      } else {
        frame.music = entry.substr(open + 1, close - open - 1);
      }
    }
    // When there is no "(", substr(0, npos) takes the whole entry. atof reads only the leading
    // number and gives 0 when there is none.
    frame.time = static_cast<float>(std::atof(entry.substr(0, open).c_str()));
    frames.push_back(frame);
  }
  return frames;
}

void CDlgClipsPlayer::LoadKeyFrames(const std::string& clipName) {
  // Cleared first, so a missing file or a clip with no entry leaves no key frames, and a click
  // then hides the player at once.
  m_keyFrames.clear();
  const aFileServer* files = aFileServer::get();
  if (!files || !files->fileExists(KeyFramesFile, true)) return;
  aOptionsFile ini(KeyFramesFile);
  if (ini.HasSectionKey("KeyFrames", clipName)) {
    m_keyFrames = ParseKeyFrames(ini.GetSectionValue("KeyFrames", clipName));
  }
}

bool CDlgClipsPlayer::PlayClip(const std::string& clipName, const std::string& musicName,
                               const std::string& musicGroup, float localMusicVolume, bool restoreMusicAtEnd) {
  m_clip.Clear();
  m_clipName = clipName;
  m_clipMusic.clear();
  m_localMusicVolume = localMusicVolume;
  // The volume and the saved track are set before PlayMusic runs, so a new track starts at the
  // full setting and PlayMusic's pause-or-stop choice compares against the music that was playing
  // before the clip.
  m_currentMusicVolume = musicSetting();
  m_restoreMusic = restoreMusicAtEnd;
  m_musicSwitched = false;
  m_nextKeyFrame = 0;
  m_clip.Load("clips:" + clipName, "language:Clips/", "Clips.txt");
  m_clip.Play();
  LoadKeyFrames(clipName);
  m_savedMusic.clear();
  m_savedMusicPrefix.clear();
  if (aMusicManager* music = musicManager()) m_savedMusic = music->GetCurrentMusic(m_savedMusicPrefix);
  if (!musicName.empty()) PlayMusic(musicName, musicGroup);
  Show();
  return true;
}

void CDlgClipsPlayer::PlayAdvAnim(const std::string& file, float pauseBeforePlay, float zoom) {
  // m_animStart keeps the delay so that GetAnimScale measures the shrink from the moment the
  // animation appears.
  m_animStart = pauseBeforePlay;
  m_animDelay = pauseBeforePlay;
  m_animZoom = zoom;
  const std::string path = AnimFolder + file;
  aOptionsFile ini(path);
  m_animImages = std::make_shared<aImageManager>();
  m_animImages->ClearTasks();
  std::set<std::string> textures;
  for (const aOptionsFile::Section& section : ini.sections()) {
    for (const auto& [key, value] : section.pairs) {
      // The set queues each texture file once, even when several sections name it.
      if (key != "Texture" || !textures.insert(value).second) continue;
      m_animImages->AddFileToTask(AnimFolder, value + ".jng 4444 8888", "", "");
    }
  }
  m_animImages->LoadAllTasks();
  m_anim = std::make_shared<aAdvAnim>();
  m_anim->Load(path, m_animImages.get(), "");
  m_anim->Play();
}

void CDlgClipsPlayer::Update(float dt) {
  if (!IsVisible()) return;
  m_clip.Update(dt);
  // At most one key frame fires per update, and only once play time is strictly past it. With key
  // frames at 3 and 4, a jump from 2.9 to 4.5 fires 3 in this update and 4 in the next.
  if (m_nextKeyFrame < m_keyFrames.size() && m_clip.GetPlayTime() > m_keyFrames[m_nextKeyFrame].time) {
    if (!m_keyFrames[m_nextKeyFrame].music.empty()) PlayMusic(m_keyFrames[m_nextKeyFrame].music, "");
    ++m_nextKeyFrame;
  }
  if (m_anim) {
    m_animDelay -= dt;
    if (m_animDelay <= 0.0f) {
      // The delay is clamped to 0 so that Render's delay check lets drawing start. The update that
      // crosses zero passes its whole dt to the animation.
      m_animDelay = 0.0f;
      m_anim->Update(dt);
    }
  }
  UpdateMusicVolume(dt);
  if (m_clip.GetTime() == -1.0f) Hide();
}

void CDlgClipsPlayer::UpdateMusicVolume(float dt) {
  if (m_localMusicVolume == -1.0f) return;
  aMusicManager* music = musicManager();
  if (!music) return;
  std::string prefix;
  const std::string track = music->GetCurrentMusic(prefix);
  if (track.empty()) return;
  const float setting = musicSetting();
  const float target = m_localMusicVolume * setting;
  float& v = m_currentMusicVolume;
  const float left = m_clip.GetLength() - m_clip.GetPlayTime();
  // The volume is compared with the seconds left: it fades down by dt per second to the target,
  // and once the seconds left drop to the volume or below, it either stops switched music when
  // restoring or rises again. Example: setting 1 and local 0.5 give target 0.5, reached 0.5 s
  // after the start, with the rise starting 0.5 s before the end.
  if (v < left) {
    if (v > target) {
      v = std::max(v - dt, target);
      music->SetMusicVolume(track, v, prefix);
    }
  } else if (m_restoreMusic && m_musicSwitched) {
    music->Stop(true);
  } else {
    // The rise is capped at the music setting, not at 1.
    v = std::min(v + dt, setting);
    music->SetMusicVolume(track, v, prefix);
  }
}

void CDlgClipsPlayer::PlayMusic(const std::string& track, const std::string& prefix) {
  aMusicManager* music = musicManager();
  if (!music) return;
  std::string currentPrefix;
  const std::string current = music->GetCurrentMusic(currentPrefix);
  // A request for the track already playing under the same prefix changes nothing, and
  // m_musicSwitched stays as it was.
  if (current == track && currentPrefix == prefix) return;
  // The pre-clip track is paused rather than stopped. Any other track, such as one from an earlier
  // key frame, is stopped.
  if (current == m_savedMusic && currentPrefix == m_savedMusicPrefix) {
    music->Pause(true);
  } else {
    music->Stop(true);
  }
  // The new track starts at the current, possibly lowered, volume so it matches the ongoing fade.
  music->SetMusicVolume(track, m_currentMusicVolume, prefix);
  music->Play(track, prefix, false, true);
  m_clipMusic = track;
  m_musicSwitched = true;
}

bool CDlgClipsPlayer::JumpToNextKeyFrame() {
  if (m_clip.GetTime() == -1.0f) return false;
  if (m_nextKeyFrame >= m_keyFrames.size()) {
    Hide();
    return true;
  }
  // m_nextKeyFrame is not advanced here: Update advances it and switches the music once play time
  // passes the key frame. A key frame at or past the end keeps its index, so each further click
  // logs again.
  if (m_keyFrames[m_nextKeyFrame].time < m_clip.GetLength()) {
    m_clip.SetTime(m_keyFrames[m_nextKeyFrame].time);
    return true;
  }
  a_log("Error jump to non-existent frame %i in clip!", int(m_nextKeyFrame));
  return false;
}

void CDlgClipsPlayer::Hide() {
  // Guarded by visibility, so the music is restored only once. The base Hide always runs.
  if (IsVisible()) {
    m_clip.Clear();
    m_anim.reset();
    m_animImages.reset();
    if (aMusicManager* music = musicManager()) {
      // Switched music that must be restored goes back to the saved track at the setting volume,
      // or stops when nothing was saved. Otherwise a lowered volume is returned to the setting.
      if (m_restoreMusic && m_musicSwitched) {
        if (!m_savedMusic.empty()) {
          music->PlayMusic(m_savedMusic, musicSetting(), true, true, m_savedMusicPrefix);
        } else {
          music->Stop(true);
        }
      } else if (m_localMusicVolume != -1.0f) {
        std::string prefix;
        const std::string track = music->GetCurrentMusic(prefix);
        if (!track.empty()) music->SetMusicVolume(track, musicSetting(), prefix);
      }
    }
  }
  CDialogBase::Hide();
}

aRect CDlgClipsPlayer::GetRenderRect() const {
  const GUI::Widget* window = GetWindow();
  if (!window) return aRect();
  const aRect& area = window->GetAreaRect();
  const aRect render = m_render ? m_render->GetAreaRect() : aRect();
  // A window at (100, 50) with the render widget at (10, 20) gives (110, 70), using the window's
  // width and height.
  return aRect(int16_t(area.x + render.x), int16_t(area.y + render.y), area.width, area.height);
}

float CDlgClipsPlayer::GetAnimScale() const {
  // The shrink ends 5 s before the clip's end; a clip too short for that shows the smallest size.
  const float span = m_clip.GetLength() - m_animStart - AnimShrinkEnd;
  // With length 30 and start 2 the span is 23, so at play time 13.5 p is 0.5 and the scale is 0.6.
  const float p = span > 0.0f ? std::min((m_clip.GetPlayTime() - m_animStart) / span, 1.0f) : 1.0f;
  return 1.0f - 0.8f * p;
}

void CDlgClipsPlayer::Render() {
  const aRect rect = GetRenderRect();
  m_clip.Render({float(rect.x), float(rect.y)});
  if (!m_anim || m_animDelay > 0.0f) return;
  const float s = GetAnimScale();
  const float w = float(m_anim->GetWidth());
  const float h = float(m_anim->GetHeight());
  const plat::Vec2 scale{s * m_animZoom, s * m_animZoom};
  // x shifts by w × (1 − s) and y by half of h × (1 − s): with w 200 and s 0.6, x moves 80 to the
  // right.
  m_anim->Draw({float(rect.x) + w - w * s, float(rect.y) + (h - s * h) * 0.5f}, 0xFFFFFFFF, &scale, 0.0f);
}

void CDlgClipsPlayer::OnClipEvent(aClip*, int32_t event, int32_t a, int32_t) {
  if (event == aClip::EventRenderBegin) {
    g_blindsDrawn = false;
    return;
  }
  const bool upper = event == aClip::EventTimeLineBegin && a >= UpperTimeLine;
  if (!upper && event != aClip::EventRenderEnd) return;
  if (g_blindsDrawn) return;
  DrawBlinds();
  g_blindsDrawn = true;
}

void CDlgClipsPlayer::DrawBlinds() {
  const aRect rect = GetRenderRect();
  if (m_upperBlind) m_upperBlind->drawWholeInt(rect.x, rect.y);
  if (m_lowerBlind) {
    // The lower blind is aligned so that its own height ends at the bottom of the render
    // rectangle.
    m_lowerBlind->drawWholeInt(rect.x, int16_t(rect.y + rect.height - m_lowerBlind->getHeight()));
  }
}

bool CDlgClipsPlayer::OnEndRender(GUI::EventArgs&) {
  Render();
  return true;
}

bool CDlgClipsPlayer::OnClick(GUI::EventArgs&) {
  // The jump's result is ignored, so the click always counts as handled.
  JumpToNextKeyFrame();
  return true;
}
