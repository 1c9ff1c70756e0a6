// The demo's darkroom: what its files tell a player whose print failed.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "ox2k/core/a_optionsFile.h"
#include "support/test_support.h"

namespace {

std::string demoFile(const std::string& file) {
  return testing_support::readFile(testing_support::demoDataDir() + "GameData/" + file);
}

// The text of an id in a text file ("" when it has none).
std::string textOf(const std::string& texts, const std::string& id) {
  std::smatch m;
  const std::regex line("(^|\n)" + std::regex_replace(id, std::regex(R"([.])"), R"(\.)") + " \"([^\"]*)\"");
  return std::regex_search(texts, m, line) ? m[2].str() : std::string();
}

// The tip after a failed print says what can have failed, for every kind of line the darkroom's prints
// check, and what to do about it: the dialog's unticked line names the thing.
TEST(DarkroomDemo, TheTipAfterAFailedPrintSaysWhatEachUntickedLineWants) {
  const std::string tip = textOf(demoFile("Language/English/Text/Main.txt"), "tip.photo_bad");
  ASSERT_FALSE(tip.empty());
  const std::map<std::string, std::string> told = {
      {"CloseUp", "Not close enough? Zoom in."},
      {"Presence", "Not all in"},
      {"Centered", "off the middle"},
      {"Exclude", "too much in"},
  };
  const std::string ext = demoFile("_Investigations/Harbour/Darkroom/room_ext.ini");
  aOptionsFile ini;
  ini.LoadMemory(ext.data(), ext.size(), "room_ext.ini");
  int kinds = 0;
  for (const char* task : {"Lighthouse", "Boats", "Gull"})
    for (int k = 1; ini.SetSection(std::string(task) + "_Check_" + std::to_string(k)); ++k) {
      const std::string kind = ini.GetString("Condition", "");
      ASSERT_TRUE(told.count(kind)) << task << " " << kind;
      EXPECT_NE(tip.find(told.at(kind)), std::string::npos) << kind << ": " << tip;
      ++kinds;
    }
  EXPECT_EQ(kinds, 6);
}

}  // namespace
