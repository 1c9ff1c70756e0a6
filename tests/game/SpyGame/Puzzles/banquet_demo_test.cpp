// The demo's banquet room: its packed path map read back through the path map and searched; what its
// files show a new player of the guests' places and of a catch.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "ox2k/core/a_PathFinder.h"
#include "ox2k/core/a_PathfindMap.h"
#include "ox2k/core/a_optionsFile.h"
#include "support/test_support.h"

namespace {

const std::string kRoom = "GameData/_Locations/Puzzles/Banquet/";
const std::string kTexts = "GameData/Language/English/_Locations/Puzzles/Banquet/";
const std::string kExt = "GameData/_Investigations/Harbour/Banquet/";

aOptionsFile demoIni(const std::string& file) {
  const std::string text = testing_support::readFile(testing_support::demoDataDir() + file);
  aOptionsFile ini;
  ini.LoadMemory(text.data(), text.size(), file);
  return ini;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

// The pictures of the room's layout where they lie, each as large as its PNG.
std::map<std::string, Box> layoutBoxes() {
  std::map<std::string, Box> boxes;
  std::istringstream lines(testing_support::readFile(testing_support::demoDataDir() + kTexts + "layouts.list"));
  const std::regex entry(R"((\S+) \{X=(-?\d+), Y=(-?\d+)\})");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, entry)) continue;
    const std::string png = testing_support::readFile(testing_support::demoDataDir() + kRoom + "Images/" +
                                                      m[1].str() + ".png");
    if (png.size() < 24) continue;
    const auto be32 = [&](size_t at) {
      return int(uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
                 uint32_t(uint8_t(png[at + 2])) << 8 | uint32_t(uint8_t(png[at + 3])));
    };
    boxes[m[1].str()] = {std::stoi(m[2].str()), std::stoi(m[3].str()), be32(16), be32(20)};
  }
  return boxes;
}

TEST(BanquetDemo, ThePackedMapHoldsTheHallItsTablesAndARouteToTheFirstGuest) {
  aPathfindMap map;
  ASSERT_TRUE(map.Load(testing_support::demoDataDir() + "GameData/_Locations/Puzzles/Banquet/dormhallway.map"));
  ASSERT_EQ(map.width, 32);
  ASSERT_EQ(map.height, 24);
  EXPECT_EQ(aPathfindMap::GetWallValue(), 15);
  struct Case {
    int col, row;
    unsigned cost;
  };
  // The hall's edge, the middle of each table, the carpet, a worn spot and the strip of cost 0.
  for (const Case c : {Case{2, 10, 15}, Case{29, 10, 15}, Case{10, 1, 15}, Case{9, 6, 15}, Case{19, 6, 15},
                       Case{14, 13, 15}, Case{3, 9, 1 + (9 * 5 + 3 * 3) % 4}, Case{5, 3, 3}, Case{20, 18, 0},
                       Case{5, 16, 1}})
    EXPECT_EQ(map.GetCell(c.row, c.col), c.cost) << c.col << "," << c.row;
  aPathFinder finder;
  finder.Init(&map, 8, true, true, 1);
  aPathResult route;
  // Drevik's start to the cell beside the first guest, and the seated guest to her place.
  EXPECT_TRUE(finder.FindPath(&route, 23, 15, 5, 16, 1, 8000));
  EXPECT_TRUE(finder.FindPath(&route, 16, 15, 6, 4, 1, 8000));
}

// A place is marked from the start by a picture over it that shows all along; the guest brought there
// sits down: she has a sit item (the room seats only guests with one) and her task shows a picture of her
// seated inside the place, hidden until then.
TEST(BanquetDemo, EveryGuestsPlaceIsMarkedFromTheStartAndSheIsSeatedThere) {
  aOptionsFile ext = demoIni(kExt + "room_ext.ini");
  aOptionsFile items = demoIni(kExt + "items_ext.ini");
  const std::map<std::string, Box> boxes = layoutBoxes();
  const auto hiddenAtStart = [&](const std::string& name) {
    return items.SetSection(name) && items.GetInt("Visible", 1) == 0;
  };
  int tasks = 0;
  for (int n = 1; ext.SetSection("Task" + std::to_string(n)); ++n, ++tasks) {
    SCOPED_TRACE("Task" + std::to_string(n));
    const std::string placeName = ext.GetString("NamePlace", "");
    const std::string sit = ext.GetString("Sit", "");
    const int guest = ext.GetInt("IndexGuest", -1);
    ASSERT_TRUE(boxes.count(placeName));
    const Box place = boxes.at(placeName);
    ASSERT_TRUE(boxes.count(sit)) << "the task names no picture of her seated";
    EXPECT_TRUE(place.contains(boxes.at(sit).cx(), boxes.at(sit).cy()));
    EXPECT_TRUE(hiddenAtStart(sit));
    std::string marker;
    for (const auto& [name, box] : boxes)
      if (name != placeName && name != "banquet" && !hiddenAtStart(name) && box.contains(place.cx(), place.cy()) &&
          box.w <= 2 * place.w)
        marker = name;
    EXPECT_FALSE(marker.empty()) << "nothing marks " << placeName << " from the start";
    ASSERT_TRUE(ext.SetSection("Guest" + std::to_string(guest + 1)));
    EXPECT_TRUE(boxes.count(ext.GetString("Sit", ""))) << "guest " << guest + 1 << " has no sit item";
  }
  EXPECT_EQ(tasks, 2);
}

// A catch sends Drevik and the guest he leads back by the task's penalty (she is never seated while
// caught); the message after the first catch says so, and how far.
TEST(BanquetDemo, TheMessageAfterACatchSaysWhatItCosts) {
  aOptionsFile ext = demoIni(kExt + "room_ext.ini");
  for (int n = 1; ext.SetSection("Task" + std::to_string(n)); ++n) {
    const auto penalty = ext.GetVector2("penalty", {17.0f, 18.0f});
    EXPECT_EQ(std::abs(int(penalty.first)) + std::abs(int(penalty.second)), 3) << "Task" << n;
  }
  const std::string texts = testing_support::readFile(testing_support::demoDataDir() + kTexts + "room.txt");
  std::smatch msg3;
  ASSERT_TRUE(std::regex_search(texts, msg3, std::regex("\nMSG3 \"([^\"]*)\"")));
  EXPECT_NE(msg3[1].str().find("3 steps"), std::string::npos) << msg3[1].str();
  for (const char* who : {"guest", "Drevik"}) EXPECT_NE(msg3[1].str().find(who), std::string::npos) << who;
}

// The banquet done by hand is said in the hall with the points it adds.
TEST(BanquetDemo, TheDoneMessageNamesThePointsItAdds) {
  aOptionsFile events = demoIni(kExt + "_events.ini");
  ASSERT_TRUE(events.SetSection("ShowMessage"));
  EXPECT_EQ(events.GetString("VisibilityItems", ""), "Banquet:HUMAN_COMPLETED");
  const int points = events.GetInt("AddScore", 0);
  EXPECT_GT(points, 0);
  const std::string texts = testing_support::readFile(testing_support::demoDataDir() + kTexts + "room.txt");
  std::smatch done;
  const std::string id = events.GetString("TextId", "");
  ASSERT_TRUE(std::regex_search(texts, done, std::regex("\n" + id + " \"([^\"]*)\"")));
  EXPECT_NE(done[1].str().find("done"), std::string::npos) << done[1].str();
  EXPECT_NE(done[1].str().find("+" + std::to_string(points) + " points"), std::string::npos) << done[1].str();
}

}  // namespace
