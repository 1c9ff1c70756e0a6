#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"

#include <cstdlib>

#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

namespace {

const char* const KeyFramesFile = "clips:key_frames.ini";

}  // namespace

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
    frame.time = static_cast<float>(std::atof(entry.substr(0, open).c_str()));
    frames.push_back(frame);
  }
  return frames;
}

void CDlgClipsPlayer::LoadKeyFrames(const std::string& clipName) {
  m_keyFrames.clear();
  const aFileServer* files = aFileServer::get();
  if (!files || !files->fileExists(KeyFramesFile, true)) return;
  aOptionsFile ini(KeyFramesFile);
  if (ini.HasSectionKey("KeyFrames", clipName)) {
    m_keyFrames = ParseKeyFrames(ini.GetSectionValue("KeyFrames", clipName));
  }
}

void CDlgClipsPlayer::PlayClip(const std::string& clipName, const std::string& musicName, const std::string& musicGroup,
                               float localMusicVolume, bool restoreMusicAtEnd) {
  m_clipName = clipName;
  m_musicName = musicName;
  m_musicGroup = musicGroup;
  m_localMusicVolume = localMusicVolume;
  m_restoreMusic = restoreMusicAtEnd;
  m_nextKeyFrame = 0;
  LoadKeyFrames(clipName);
  // No clip engine: the clip cannot run, so the player stays hidden and the music is left alone; the
  // animation asked for it goes with it.
  a_log("CDlgClipsPlayer::PlayClip(). Cannot play clip '%s'!", ("clips:" + clipName).c_str());
  m_animFile.clear();
}

void CDlgClipsPlayer::PlayAdvAnim(const std::string& file, float pauseBeforePlay, float zoom) {
  m_animStart = pauseBeforePlay;
  m_animDelay = pauseBeforePlay;
  m_animZoom = zoom;
  m_animFile = file;
}

void CDlgClipsPlayer::Update(float) {
  // Without a running clip the player closes.
  if (IsVisible()) Hide();
}

void CDlgClipsPlayer::Hide() {
  if (IsVisible()) m_animFile.clear();
  CDialogBase::Hide();
}
