// The demo investigation's event files: they read without a warning, give the story's kinds in order,
// use every condition key, name only events of their own file, and their cut-scenes name files and
// music tracks the demo holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/SpyEvents/EChangePersonages.h"
#include "game/SpyGame/SpyEvents/EEventForComics.h"
#include "game/SpyGame/SpyEvents/EJumpToRoom.h"
#include "game/SpyGame/SpyEvents/EPlayClip.h"
#include "game/SpyGame/SpyEvents/EPlayFlash.h"
#include "game/SpyGame/SpyEvents/EventKinds.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/SpyEvents/SpyEventsManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "support/test_support.h"

namespace {

using Strings = std::vector<std::string>;

Strings classes(const CSpyEventsManager& events) {
  Strings out;
  for (const auto& event : events.GetEvents()) out.push_back(event->GetClassName());
  return out;
}

TEST(DemoEvents, TheLighthouseFilesReadWithoutWarningsInStoryOrder) {
  ASSERT_TRUE(SpyEvents::EventKindsRegistered());
  const std::string folder = testing_support::demoDataDir() + "GameData/_Investigations/Lighthouse/";
  CInvestigation lighthouse;
  lighthouse.SetName("Lighthouse");
  CSpyEventsManager own, study, gallery, closeUp;
  for (CSpyEventsManager* events : {&own, &study, &gallery, &closeUp}) events->SetInvestigation(&lighthouse);
  testing_support::LogCapture log;
  own.AddEvents(folder + "_events.ini");
  study.AddEvents(folder + "KeeperStudy/_events.ini");
  gallery.AddEvents(folder + "Gallery/_events.ini");
  closeUp.AddEvents(folder + "ClockCloseUp/_events.ini");
  EXPECT_EQ(log.text(), "");

  // The clock mended sets the study's clock running and names the keeper's last step in his list, under
  // a header that says it runs.
  EXPECT_EQ(classes(own), (Strings{"ShowMessage", "JumpToRoom", "ChangePersonages", "InvestigationWin", "PlayClip",
                                   "PlayFlash", "EventForComics", "InvestigationClose", "PersonagesDialog",
                                   "NpcItemIdent", "EventForItem", "EventForItem", "ChangeVisibleTasks",
                                   "ChangePersonageInfo"}));
  // The talk in the study follows the call at once: nothing comes between in which the clock could be
  // opened before the keeper says he must look behind its dial.
  const CSpyEventBase* talk = own.FindEvent("StudyTalk");
  ASSERT_TRUE(talk);
  EXPECT_EQ(talk->GetAfterEvents(), Strings{"KeeperTakesOver"});
  // Each room's file holds the points of its hidden objects, one AddScore per object; the gallery's
  // painting, looked at, scores too. The words for the other order of play (the study searched after the
  // gallery, the letter read before the clock is mended) come after the points, where they leave the
  // places of the saved flags before them alone.
  EXPECT_EQ(classes(study), (Strings{"ShowMessage", "SetTaskCompleted", "ShowMessage", "ChangePersonageInfo",
                                     "EventForItem", "AddScore", "AddScore", "AddScore", "AddScore", "AddScore",
                                     "ShowMessage"}));
  EXPECT_EQ(classes(gallery), (Strings{"ShowMessage", "AddScore", "SearchFinish", "LocationFinish", "AddScore",
                                       "AddScore", "AddScore", "AddScore"}));
  EXPECT_EQ(classes(closeUp), (Strings{"ShowMessage", "EventForItem", "ChangePersonageInfo", "AddScore", "AddScore",
                                       "AddScore", "EventForItem"}));
  const auto* jump = dynamic_cast<const SpyEvents::EJumpToRoom*>(own.GetEvents()[1].get());
  ASSERT_TRUE(jump);
  EXPECT_EQ(jump->GetJumpRoomName(), "KeeperStudy");
  const auto* change = dynamic_cast<const SpyEvents::EChangePersonages*>(own.GetEvents()[2].get());
  ASSERT_TRUE(change);
  EXPECT_FALSE(change->IsGoToMap());
  ASSERT_EQ(change->GetSendItems().size(), 1u);
  EXPECT_EQ(change->GetTextIdPrefix(), "keeper_call");  // the keeper is called by phone

  bool used[CSpyEventBase::KeyCount] = {};
  for (const CSpyEventsManager* events : {&own, &study, &gallery, &closeUp}) {
    for (const auto& event : events->GetEvents()) {
      // An event waits only for events its own file holds: other names would never be found.
      for (const Strings* names : {&event->GetAfterEvents(), &event->GetBeforeEvents()})
        for (const std::string& name : *names) EXPECT_TRUE(events->FindEvent(name)) << name;
      used[CSpyEventBase::KeyLocation] |= !event->GetLocation().empty();
      used[CSpyEventBase::KeyNotInCloseUp] |= event->IsNotInCloseUp();
      used[CSpyEventBase::KeyAfterEvents] |= !event->GetAfterEvents().empty();
      used[CSpyEventBase::KeyBeforeEvents] |= !event->GetBeforeEvents().empty();
      used[CSpyEventBase::KeyWinItemsList] |= !event->GetWinItems().empty();
      used[CSpyEventBase::KeyWaitCloseMessage] |= event->IsWaitCloseMessage();
      used[CSpyEventBase::KeyItemInInventory] |= !event->GetItemInInventory().empty();
      used[CSpyEventBase::KeyVisibilityItems] |= !event->GetVisibilityItems().empty();
      used[CSpyEventBase::KeyPersonage] |= !event->GetPersonage().empty();
    }
  }
  for (int key = 0; key < CSpyEventBase::KeyCount; ++key) EXPECT_TRUE(used[key]) << "condition key " << key;
}

// The lantern's clip with the keeper's animation (its textures as JNG beside it) and the music its key
// frames switch to, the Flash film and the keeper's comic of three pages: each names what the demo holds.
TEST(DemoEvents, TheLighthouseCutScenesNameFilesAndTracksOfTheDemo) {
  namespace fs = std::filesystem;
  const std::string game = testing_support::demoDataDir() + "GameData/";
  CInvestigation lighthouse;
  lighthouse.SetName("Lighthouse");
  CSpyEventsManager own;
  own.SetInvestigation(&lighthouse);
  own.AddEvents(game + "_Investigations/Lighthouse/_events.ini");
  std::set<std::string> tracks;
  std::ifstream playlist(game + "Music/playlist.txt");
  for (std::string line; std::getline(playlist, line);) tracks.insert(fs::path(line).stem().string());

  const auto* clip = dynamic_cast<const SpyEvents::EPlayClip*>(own.FindEvent("Epilogue"));
  ASSERT_TRUE(clip);
  EXPECT_TRUE(fs::exists(game + "Clips/" + clip->GetClipFile()));
  const aOptionsFile keyFrames(game + "Clips/key_frames.ini");
  size_t switches = 0;
  for (const CDlgClipsPlayer::KeyFrame& frame :
       CDlgClipsPlayer::ParseKeyFrames(keyFrames.GetSectionValue("KeyFrames", clip->GetClipFile()))) {
    if (frame.music.empty()) continue;
    ++switches;
    EXPECT_TRUE(tracks.count(frame.music)) << frame.music;
  }
  EXPECT_EQ(switches, 1u);
  ASSERT_FALSE(clip->GetAnimFile().empty());
  const aOptionsFile anim(game + "AdvAnims/" + clip->GetAnimFile());
  size_t textures = 0;
  for (const aOptionsFile::Section& section : anim.sections())
    for (const auto& [key, value] : section.pairs)
      if (key == "Texture") {
        ++textures;
        EXPECT_TRUE(fs::exists(game + "AdvAnims/" + value + ".jng")) << value;
      }
  EXPECT_GT(textures, 0u);

  const auto* film = dynamic_cast<const SpyEvents::EPlayFlash*>(own.FindEvent("LighthouseFilm"));
  ASSERT_TRUE(film);
  EXPECT_TRUE(fs::exists(game + "Language/English/Flash/" + film->GetFlashFile()));
  EXPECT_TRUE(tracks.count(film->GetMusicName())) << film->GetMusicName();

  const auto* comic = dynamic_cast<const SpyEvents::EEventForComics*>(own.FindEvent("KeeperComic"));
  ASSERT_TRUE(comic);
  const std::string pages = game + "Language/English/Comics/" + comic->GetComicsName() + "_p";
  for (int page = 1; page <= 3; ++page) EXPECT_TRUE(fs::exists(pages + std::to_string(page) + ".jpg")) << page;
  EXPECT_FALSE(fs::exists(pages + "4.jpg"));
  EXPECT_TRUE(tracks.count(comic->GetComicsMusic())) << comic->GetComicsMusic();
}

}  // namespace
