/*
 * Checks the pathfinding map: unpacking the token-packed file format, extracting bit fields,
 * decoding cell layers, and refusing malformed or missing files while keeping the previously
 * loaded map. It also covers walling the outer ring on load, numbering connected regions in the
 * presearch, and the process-wide wall value and bits per cell that each decode or CreateBlank
 * replaces. Files are built with the pathmap_support helpers and drawn back with cellsOf. groupsOf
 * and Snapshot here draw the groups and capture state for before-and-after comparison.
 */
#include <gtest/gtest.h>

#include "ox2k/core/a_PathfindMap.h"
#include "ox2k/core/pathmap_support.h"
#include "support/test_support.h"

using namespace pathmap_support;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {
using Rows = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Copies the raw characters so Decode receives a uint8_t pointer together with its length.
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The groups drawn back: a digit per cell (groups above 9 as letters from 'a').
Rows groupsOf(const aPathfindMap& map) {
  Rows rows;
  for (int r = 0; r < map.height; ++r) {
    std::string row;
    for (int c = 0; c < map.width; ++c) {
      const unsigned g = map.GetGroup(r, c);
      // Group 12, for example, draws as 'c'.
      row += g < 10 ? char('0' + g) : char('a' + g - 10);
    }
    rows.push_back(row);
  }
  return rows;
}

// What Load must not touch on failure.
struct Snapshot {
  // Wall value and bits per cell are read from static accessors, so the snapshot also confirms
  // that a failed Load leaves the process-wide settings unchanged.
  Rows cells, groups;
  bool presearched;
  uint8_t wall, bits;
  explicit Snapshot(const aPathfindMap& map)
      : cells(cellsOf(map)), groups(groupsOf(map)), presearched(map.IsPresearched()),
        wall(aPathfindMap::GetWallValue()), bits(aPathfindMap::GetBitsPerCell()) {}
  bool operator==(const Snapshot&) const = default;
};

// A known good map: '#' marks walls, '.' marks cost 1 and digits give their costs; failed loads
// are made over it.
const Rows kSmall = {"#####", "#.2.#", "#3#.#", "#####"};
}  // namespace

TEST(PathfindMap, EachTokenClassProducesItsBytes) {
  std::vector<unsigned> fives, sevens;
  Bytes fivesOut, sevensOut;
  for (unsigned k = 0; k < 64; ++k) {
    fives.push_back(k % 32);
    fivesOut.push_back(uint8_t(k % 32 + 32));  // base 16 × 2
    sevens.push_back(k * 2 % 128);
    // For k = 100 the value is 200 % 128 = 72, and 72 + 240 = 312 wraps to 56 in a uint8_t.
    sevensOut.push_back(uint8_t(k * 2 % 128 + 240));  // base 16 × 15, wrapping from 16 on
  }
  struct Case { const char* name; std::string tokens; Bytes out; };
  for (const Case& c : {
           Case{"zero run of 64", "\x3f", Bytes(64, 0)},
           Case{"byte run of one", std::string("\x40\x07", 2), {7}},
           Case{"two literals", "\x81\xaa\xbb", {0xaa, 0xbb}},
           Case{"5-bit block, base 32", "\xd2" + packBits(fives, 5), fivesOut},
           Case{"7-bit block, base 240", "\xff" + packBits(sevens, 7), sevensOut},
           Case{"tokens one after another", std::string("\x01\x42\x09\x80\x05", 5), {0, 0, 9, 9, 9, 5}},
       }) {
    Bytes out;
    // fileOf places the tokens behind a header that states the unpacked size, here the length of
    // the expected output.
    const std::string file = fileOf(c.tokens, int32_t(c.out.size()));
    EXPECT_EQ(UnpackMapData(reinterpret_cast<const uint8_t*>(file.data()), file.size(), out), nullptr) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  // 64 values of 5 bits make 320 bits, which is 40 bytes.
  EXPECT_EQ(packBits(fives, 5).size(), 40u);  // the block's 8 × w bytes
}

TEST(PathfindMap, BitFieldsOfEveryWidthRunAcrossBytes) {
  for (unsigned w = 1; w <= 8; ++w) {
    std::vector<unsigned> values;
    // Values stay below 2^w; for example, w = 3 and i = 2 give 79 % 8 = 7.
    for (unsigned i = 0; i < 13; ++i) values.push_back((i * 37 + 5) % (1u << w));
    const std::string packed = packBits(values, w);
    Bytes out(values.size());
    const auto* src = reinterpret_cast<const uint8_t*>(packed.data());
    // The returned pointer is just past the last byte read: 13 fields of w bits rounded up to
    // whole bytes, so w = 3 gives 39 bits and 5 bytes.
    EXPECT_EQ(ExtractBitFields(out.data(), src, values.size(), w), src + (13 * w + 7) / 8) << w;
    EXPECT_EQ(out, Bytes(values.begin(), values.end())) << w;
  }
}

TEST(PathfindMap, MalformedFileIsRefusedAndTheMapKept) {
  // A 4 × 4 layer at 4 bits per cell needs 8 bytes of cells, but only 7 follow the header.
  const std::string shortCells = literalFile(unpackedLayer(4, 4, 4, 7, {}) + std::string(7, '\x11'));
  struct Case { const char* fault; std::string file; };
  for (const Case& c : {
           // The header holds two 32-bit fields, as the le32 pairs below build it, so five bytes
           // cannot contain it.
           Case{"header cut short", std::string("\x08\x00\x00\x00\x06", 5)},
           Case{"packed end outside the file", le32(40) + le32(6) + "\x85\x01\x02\x03\x04\x05\x06"},
           Case{"packed end outside the file", le32(4) + le32(6) + "\x3f"},
           Case{"bad unpacked size", fileOf("\x3f", 0)},
           Case{"bad unpacked size", fileOf("\x3f", -6)},
           Case{"bad unpacked size", fileOf("\x3f\x3f", 129)},  // above 64 bytes per token byte
           Case{"bad unpacked size", fileOf("\x3f", 0x7fffffff)},
           Case{"token past the packed end", fileOf("\x85\x01\x02", 6)},
           Case{"token past the packed end", fileOf("\x40", 1)},
           Case{"token past the packed end", fileOf("\xd2" + std::string(39, '\0'), 64)},
           Case{"output past the unpacked size", fileOf("\x3f", 32)},
           Case{"output past the unpacked size", fileOf(std::string("\x83\x01\x02\x03\x04\x01", 6), 5)},
           Case{"header cut short", literalFile(std::string("\x03\x00\x02\x00\x04", 5))},
           Case{"zero size", literalFile(unpackedLayer(0, 4, 4, 15, {}) + "\x11")},
           Case{"zero size", literalFile(unpackedLayer(4, 0, 4, 15, {}) + "\x11")},
           Case{"bits per cell outside 1..8", literalFile(unpackedLayer(2, 2, 0, 15, {}) + "\x11\x11")},
           Case{"bits per cell outside 1..8", literalFile(unpackedLayer(2, 2, 9, 15, {}) + "\x11\x11\x11\x11\x11")},
           Case{"too few bytes for the cells", shortCells},
       }) {
    TempDir dir;
    aPathfindMap map;
    ASSERT_TRUE(loadDrawn(map, dir, kSmall));
    const Snapshot before(map);
    LogCapture log;
    writeFile(dir.file("bad.map"), c.file);
    // Each bad file is loaded over the good map; the log must name the exact fault, and the
    // snapshot must still match.
    EXPECT_FALSE(map.Load(dir.file("bad.map"))) << c.fault;
    EXPECT_TRUE(log.hasLine("aPathfindMap: Map with name \"" + dir.file("bad.map") + "\" is malformed: " + c.fault))
        << c.fault << "\n" << log.text();
    EXPECT_TRUE(Snapshot(map) == before) << c.fault;
  }
}

TEST(PathfindMap, MissingOrEmptyFileIsLoggedAndTheMapKept) {
  TempDir dir;
  aPathfindMap map;
  ASSERT_TRUE(loadDrawn(map, dir, kSmall));
  const Snapshot before(map);
  writeFile(dir.file("empty.map"), "");
  for (const std::string& name : {dir.file("none.map"), dir.file("empty.map")}) {
    LogCapture log;
    EXPECT_FALSE(map.Load(name));
    // An empty file is reported with the same line as a missing one.
    EXPECT_TRUE(log.hasLine("aPathfindMap: Map with name \"" + name + "\" not find")) << log.text();
    EXPECT_TRUE(Snapshot(map) == before);
  }
}

TEST(PathfindMap, DecodeReadsCellsAsOneBitStream) {
  struct Case { const char* name; std::string layer; Rows cells; };
  for (const Case& c : {
           Case{"3 x 2, 4 bits", std::string("\x03\x00\x02\x00\x04\x0f\x12\x3f\x45", 9), {".23", "#45"}},
           // A set bit is a wall and takes the file's wall value; a clear bit is 0.
           Case{"1 bit, wall value 15", unpackedLayer(4, 2, 1, 15, {1, 0, 1, 1, 0, 0, 0, 1}), {"#0##", "000#"}},
           Case{"3 x 3, 3 bits, rows not padded", unpackedLayer(3, 3, 3, 7, {1, 2, 3, 4, 5, 6, 7, 0, 2}),
                {".23", "456", "#02"}},
           Case{"8 bits", unpackedLayer(2, 1, 8, 200, {200, 14}), {"#e"}},
       }) {
    aPathfindMap map;
    const Bytes layer = bytesOf(c.layer);
    EXPECT_EQ(map.Decode(layer.data(), layer.size()), nullptr) << c.name;
    EXPECT_EQ(cellsOf(map), c.cells) << c.name;
    // 255 means ungrouped, because Decode does not run the presearch.
    EXPECT_EQ(map.GetGroup(0, 0), 255) << c.name;  // not grouped before the presearch
    EXPECT_FALSE(map.IsPresearched());
  }
  // The statics hold the settings of the last layer decoded, the 8-bit one with wall value 200.
  EXPECT_EQ(aPathfindMap::GetWallValue(), 200);
  EXPECT_EQ(aPathfindMap::GetBitsPerCell(), 8);
}

TEST(PathfindMap, LoadWallsInTheOuterRing) {
  TempDir dir;
  aPathfindMap map;
  // Load turns every border cell into a wall whatever the file holds there, while inner cells keep
  // their drawn values.
  ASSERT_TRUE(loadDrawn(map, dir, {"00000", "00000", "00100", "00000"}));
  EXPECT_TRUE(map.IsPresearched());
  EXPECT_EQ(cellsOf(map), (Rows{"#####", "#000#", "#0.0#", "#####"}));
  // With only two rows every cell lies on the ring, so all cells are walls in group 0.
  ASSERT_TRUE(loadDrawn(map, dir, {"0000", "0000"}));  // two rows: nothing but ring
  EXPECT_EQ(cellsOf(map), (Rows{"####", "####"}));
  EXPECT_EQ(groupsOf(map), (Rows{"0000", "0000"}));
}

TEST(PathfindMap, RegionsAreNumberedInScanOrderAndJoinAtCorners) {
  TempDir dir;
  aPathfindMap map;
  ASSERT_TRUE(loadDrawn(map, dir, {"#######", "#..#.3#", "#2.#..#", "#######", "#.#####", "##.#.##", "#######"}));
  // Walls are group 0 and open regions are numbered in scan order. The cells at row 4, column 1
  // and row 5, column 2 touch only diagonally, yet both are group 3.
  EXPECT_EQ(groupsOf(map), (Rows{"0000000", "0110220", "0110220", "0000000", "0300000", "0030400", "0000000"}));
}

TEST(PathfindMap, RegionsBeyondMaxGroupShareTheLast) {
  // 20 × 15 single cells, each walled off on all eight sides.
  std::vector<unsigned> cells;
  for (int r = 0; r < 31; ++r)
    for (int c = 0; c < 41; ++c) cells.push_back(r % 2 && c % 2 ? 1 : 15);
  TempDir dir;
  writeFile(dir.file("many.map"), literalFile(unpackedLayer(41, 31, 4, 15, cells)));
  LogCapture log;
  aPathfindMap map;
  ASSERT_TRUE(map.Load(dir.file("many.map")));
  EXPECT_EQ(log.countLines("a_PathfindMap: Presearch() - group > MAX_GROUP"), 48u);
  unsigned region = 0;
  for (int r = 1; r < 31; r += 2)
    for (int c = 1; c < 41; c += 2) {
      ++region;
      // Regions from the 253rd on all share group 253; the 300th region, for example, reads 253.
      ASSERT_EQ(map.GetGroup(r, c), std::min(region, 253u)) << r << "," << c;
    }
}

TEST(PathfindMap, CreateBlankSetsTheProcessWideWallValue) {
  aPathfindMap map;
  map.CreateBlank(6, 4, 2);
  EXPECT_EQ(aPathfindMap::GetWallValue(), 3);
  // Each case has a zero dimension or a bit count outside 1..8.
  for (const auto& [w, h, bits] : {std::tuple{0, 5, 4}, {5, 0, 4}, {5, 5, 0}, {5, 5, 9}}) {
    map.CreateBlank(uint16_t(w), uint16_t(h), uint8_t(bits));  // refused: nothing changes
    EXPECT_EQ(map.width, 6);
    EXPECT_EQ(map.height, 4);
    EXPECT_EQ(aPathfindMap::GetWallValue(), 3);
  }
  EXPECT_EQ(cellsOf(map), (Rows{"000000", "000000", "000000", "000000"}));
  map.Presearch();
  EXPECT_EQ(groupsOf(map), (Rows{"000000", "011110", "011110", "000000"}));
  // Across these calls the wall value is the largest value the cell width can hold: 2 bits gave 3,
  // and 8 bits gives 255.
  map.CreateBlank(3, 3, 8);  // the presearched flag stays
  EXPECT_TRUE(map.IsPresearched());
  EXPECT_EQ(aPathfindMap::GetWallValue(), 255);

  // Another map's settings are every map's: cells of 15 are no wall once a 2-bit map is made.
  TempDir dir;
  aPathfindMap other;
  ASSERT_TRUE(loadDrawn(other, dir, kSmall));
  map.CreateBlank(2, 2, 2);
  // ResetGroups clears the groups again, so the corner reads as ungrouped.
  other.ResetGroups();
  EXPECT_EQ(other.GetGroup(0, 0), 255);
}

TEST(PathfindMap, MapPackedByTheToolLoads) {
  const std::string path = testing_support::dataDir() + "core/pathmap.map";
  // The fixture uses every token class.
  const std::string file = testing_support::readFile(path);
  unsigned classes = 0;
  // Tokens start after the 8-byte header. The top two bits of each token pick one of four classes,
  // and the low six bits give a count n from 1 to 64.
  for (size_t i = 8; i < file.size();) {
    const uint8_t t = uint8_t(file[i]);
    classes |= 1u << (t >> 6);
    const size_t n = (t & 0x3f) + 1u;
    // Class 0 has no operand, class 1 has one byte, class 2 has n literal bytes, and class 3 has a
    // block of 8 × w bytes with w = 4 plus bits 4–5 of the token. For example, 0xd2 gives w = 5
    // and 40 bytes, and 0xff gives w = 7 and 56 bytes.
    i += 1 + (t < 0x40 ? 0 : t < 0x80 ? 1 : t < 0xc0 ? n : 8u * (((t >> 4) & 3u) + 4u));
  }
  // 0xf means all four class bits were set.
  EXPECT_EQ(classes, 0xfu);

  aPathfindMap map;
  ASSERT_TRUE(map.Load(path));
  EXPECT_EQ(cellsOf(map), (Rows{
                              "########################",
                              "#...........#..........#",
                              "#3.4253.4253#..........#",
                              "#53.4253.425#..........#",
                              "#253.4253.42#..........#",
                              "#4253.4253.4#..........#",
                              "#.4253.4253.#..........#",
                              "#3.4253.4253#..........#",
                              "#...........#..........#",
                              "#.............37.2.....#",
                              "#............0000000000#",
                              "########################",
                          }));
  // Cell (1, 1) is the first open cell in scan order, so its region takes group 1.
  EXPECT_EQ(map.GetGroup(1, 1), 1);
  EXPECT_EQ(map.GetGroup(1, 13), 1);  // joined round the end of the wall line
}
