// The Lighthouse of the demo with events that wait for the player: a fixture for closing the window at
// any point of a case, the Lighthouse's end included.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/test_support.h"

namespace demo_play {

namespace fs = std::filesystem;

// The Lighthouse as the demo has it, with one event of each waiting kind added after its own and the
// case's end, each held until its gate (an event waiting for itself) is marked done; its study's logbook
// tells of itself when picked (a thought). In place of the Lighthouse under the game data folder given;
// the investigations list is the caller's.
inline void UseWaitingLighthouse(const fs::path& game) {
  const fs::path demo = fs::path(testing_support::demoDataDir()) / "GameData/_Investigations/Lighthouse";
  const fs::path copy = game / "_Investigations/Lighthouse";
  fs::remove(copy);
  // A folder of links to the demo's files but those named, which are written instead.
  auto linkFolder = [](const fs::path& from, const fs::path& to, const std::map<std::string, std::string>& written) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
      const std::string name = entry.path().filename().string();
      if (!written.count(name)) fs::create_symlink(entry.path(), to / name);
    }
    for (const auto& [name, text] : written) testing_support::writeFile((to / name).string(), text);
  };
  std::string events = testing_support::readFile((demo / "_events.ini").string());
  for (const char* gate : {"GateCall", "GateTalk", "GateIdent", "GateForItem", "GateSearch", "GatePlace", "GateWin",
                           "GateEnd"})
    events += std::string("\n[AddScore]\nEventName = ") + gate + "\nAfterEvents = " + gate + "\n";
  events +=
      "\n[ChangePersonages]\nEventName = TestCall\nAfterEvents = GateCall\nTextIdPrefix = keeper_call\n"
      "QuitPersonages = Inspector\nNewPersonages = Keeper\n"
      "\n[PersonagesDialog]\nEventName = TestTalk\nAfterEvents = GateTalk\nDialogWithPersonages = Keeper\n"
      "TextIdPrefix = study_talk\n"
      "\n[NpcItemIdent]\nEventName = TestIdent\nAfterEvents = GateIdent\nNPC_Image = photo_keeper\n"
      "TextId = book_ident\n"
      "\n[EventForItem]\nEventName = TestForItem\nAfterEvents = GateForItem\nNPC_Image = photo_keeper\n"
      "TextId = book_ident\n"
      "\n[SearchFinish]\nEventName = TestSearch\nAfterEvents = GateSearch\nTextId = book_ident\n"
      "\n[LocationFinish]\nEventName = TestPlace\nAfterEvents = GatePlace\nTextId = book_ident\n"
      "\n[InvestigationClose]\nEventName = TestPlaceEnds\nAfterEvents = TestPlace\n"
      "\n[InvestigationWin]\nEventName = TestWin\nAfterEvents = GateWin\nIsEndGame = 0\n"
      "\n[InvestigationClose]\nEventName = TestEnd\nAfterEvents = GateEnd\n";
  // The inspector's thoughts on the study's items.
  std::string ai = testing_support::readFile((demo / "KeeperStudy/Inspector.ai").string());
  auto add = [&ai](const std::string& section, const std::string& lines) {
    const size_t at = ai.find(section);
    ASSERT_NE(at, std::string::npos) << section;
    ai.insert(at + section.size(), lines);
  };
  add("[Book]\n", "About = book_ident\n");
  linkFolder(demo, copy, {{"_events.ini", events}});
  fs::remove(copy / "KeeperStudy");
  linkFolder(demo / "KeeperStudy", copy / "KeeperStudy", {{"Inspector.ai", ai}});
}

}  // namespace demo_play
