/*
 * Plays a Flash movie as a cut-scene in a dialog window. PlayFlash loads the movie into a host
 * made on demand, reads its key frames, swaps the running music for the movie's own and shows the
 * window. Update and the skip and finish buttons can all end in Hide, which releases the host and
 * restores the saved music. The render widget's EndRender event draws each frame.
 */
#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"

#include <vector>

#include "game/resources/ResManager.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_flashPlayer.h"
#include "ox2k/sound/a_musicManager.h"

namespace {

const char* const KeyFramesFile = "flash:key_frames.ini";

// Null without a resource manager; every music step below is then skipped.
aMusicManager* musicManager() {
  CResManager* rm = CResManager::getSingleton();
  return rm ? rm->GetMusicManager() : nullptr;
}

}  // namespace

CDlgFlashPlayer::CDlgFlashPlayer() = default;

CDlgFlashPlayer::~CDlgFlashPlayer() = default;

void CDlgFlashPlayer::Init() {
  // A non-zero state means the dialog is already initialised, so the handlers are not subscribed
  // twice.
  if (m_state != 0) return;
  BindWindow("CDlgFlashPlayer", "FlashPlayer");
  m_skip = FindControl("skip");
  SubscribeWidgetHandler(m_skip, "Click", GUI::MemberBinder(this, &CDlgFlashPlayer::OnSkipClick));
  m_finish = FindControl("finish");
  SubscribeWidgetHandler(m_finish, "Click", GUI::MemberBinder(this, &CDlgFlashPlayer::OnFinishClick));
  m_render = FindControl("FlashRender");
  if (m_render) {
    m_render->SetNotifyRender(true);
    SubscribeWidgetHandler(m_render, "EndRender", GUI::MemberBinder(this, &CDlgFlashPlayer::OnEndRender));
  }
  CDialogBase::Init();
}

bool CDlgFlashPlayer::PlayFlash(const std::string& file, const std::string& musicName, const std::string& musicGroup) {
  if (!IsInitialised()) return false;
  if (!m_player) m_player = std::make_unique<aFlashPlayer>();
  const std::string path = "flash:" + file;
  if (!m_player->LoadMovie(path, MovieWidth, MovieHeight)) {
    a_log("CDlgFlashPlayer::PlayFlash(). Error play flash '%s'!", path.c_str());
    return false;
  }

  m_keyFrames.clear();
  const aFileServer* files = aFileServer::get();
  if (files && files->fileExists(KeyFramesFile, true)) {
    aOptionsFile ini(KeyFramesFile);
    // The key is the name as passed, without the "flash:" prefix; the set sorts and drops
    // duplicates, so [100, 250, 100] becomes {100, 250}.
    if (ini.HasSectionKey("KeyFrames", file)) {
      std::vector<int32_t> frames;
      ini.GetSectionIntList("KeyFrames", file, frames);
      m_keyFrames.insert(frames.begin(), frames.end());
    }
  }
  m_skipVisible = !m_keyFrames.empty();
  if (m_skip) m_skip->SetVisible(m_skipVisible);

  if (aMusicManager* music = musicManager()) {
    m_savedMusic = music->GetCurrentMusic(m_savedMusicGroup);
    music->Pause(true);
    if (!musicName.empty()) music->Play(musicName, musicGroup, true, true);
  }
  // Looping stays off so IsPlaying eventually turns false and Update can hide the window.
  m_player->SetLoop(false);
  m_player->Play();
  Show();
  return true;
}

void CDlgFlashPlayer::Update(float) {
  if (IsVisible() && m_player && !m_player->IsPlaying()) Hide();
}

void CDlgFlashPlayer::OnSkip() {
  if (!m_player) return;
  const int32_t frame = m_player->GetCurrentFrame();
  // This is the first key frame strictly after the current one: with {100, 250} at frame 120 it
  // jumps to 250; at frame 250 or later none follows and the window hides.
  const auto next = m_keyFrames.upper_bound(frame);
  if (next == m_keyFrames.end()) {
    Hide();
  } else if (*next < m_player->GetTotalFrames()) {
    m_player->PlayFromFrame(*next);
  } else {
    a_log("Error jump to non-existent frame %i in flash!", *next);
  }
}

void CDlgFlashPlayer::Hide() {
  // The guard makes the release and the music restore happen once; later Hide calls reach only the
  // base Hide.
  if (IsVisible() && m_player) {
    m_player.reset();
    aMusicManager* music = musicManager();
    if (music && !m_savedMusic.empty()) music->Play(m_savedMusic, m_savedMusicGroup, true, true);
  }
  CDialogBase::Hide();
}

void CDlgFlashPlayer::Render() {
  const GUI::Widget* window = GetWindow();
  if (!m_player || !m_render || !window) return;
  const aRect& area = window->GetAreaRect();
  const aRect& render = m_render->GetAreaRect();
  const aRect source(0, 0, uint16_t(m_player->GetWidth()), uint16_t(m_player->GetHeight()));
  // The movie is laid out at 800 × 600, so a 400 × 300 render widget gives a scale of 0.5 on both
  // axes.
  const plat::Vec2 scale{float(render.width) / float(MovieWidth), float(render.height) / float(MovieHeight)};
  m_player->Draw(float(area.x + render.x), float(area.y + render.y), &source, 0xFFFFFFFF, &scale);
}
