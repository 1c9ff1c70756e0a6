// Grid maps for characters that walk through a room. A map is a rectangle of cells, row 0 at the top and
// column 0 at the left; each cell holds a small unsigned cost, and the cell whose byte equals the wall
// value cannot be entered. Beside the cells every map keeps a connectivity group per cell: 0 for a wall,
// 1..253 for the 8-connected region the cell belongs to, 255 while not grouped yet.
//
// Life cycle: constructed empty; CreateBlank or Load gives it cells; Presearch (run by Load) walls in
// the outer ring, numbers the regions and marks the map presearched; then an aPathFinder binds it.
// The wall value and the bits per cell are process-wide settings (both 0 at start): CreateBlank and
// Decode overwrite them, and Presearch, ResetGroups and every path finder bound later use the values
// last set, so maps with different wall values cannot be used side by side.
//
// Path-map files (little-endian): a packed end P (offset of the end of the token stream, counting the
// 8 header bytes) and an unpacked size U, then tokens t: 0x00-0x3f a run of n = (t & 0x3f) + 1 zeros,
// 0x40-0x7f n copies of the next byte, 0x80-0xbf n literal bytes, 0xc0-0xff a block of 64 values of
// w = ((t >> 4) & 3) + 4 bits (8 × w bytes) each plus 16 × (t & 0x0f), modulo 256. The unpacked bytes
// hold width (2 bytes), height (2), bits per cell (1..8), wall value, then every cell row by row, packed
// most significant bit first with no padding. With 1 bit per cell a set bit is a wall.
// A file outside those limits is refused whole: the map and the settings stay as they were.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class aPathfindMap {
 public:
  aPathfindMap();

  // Gives the map width × height cells of 0, every group 255, and sets the process-wide bits per cell
  // to bits and the wall value to 2^bits − 1. Does nothing unless width and height are at least 1 and
  // bits is 1..8. The presearched flag keeps its value.
  void CreateBlank(uint16_t width, uint16_t height, uint8_t bits);
  // Reads the path-map file, decodes it and presearches it. A missing or empty file logs
  // "aPathfindMap: Map with name \"<name>\" not find", a malformed one "aPathfindMap: Map with name
  // \"<name>\" is malformed: <fault>"; both give false and leave the map and the settings unchanged.
  bool Load(const std::string& name);
  // Reads the unpacked layer (size bytes) into the map and the process-wide settings. Gives null, or the
  // fault of a malformed layer (header cut short, a zero width or height, bits outside 1..8, too few
  // bytes for the cells), in which case nothing changes.
  const char* Decode(const uint8_t* data, size_t size);
  // Walls in the outer ring of cells, numbers the regions from 1 in the order of their first cell (rows
  // from the top, columns from the left) and sets the presearched flag. Beyond 253 regions every further
  // one also gets 253, and "a_PathfindMap: Presearch() - group > MAX_GROUP" is logged after each region
  // from the 253rd on.
  void Presearch();
  // Group 0 for every wall cell, 255 for every other cell.
  void ResetGroups();

  // The cell's byte; the wall value for a cell outside the map.
  uint8_t GetCell(int row, int column) const;
  // The cell's group; 0 (wall) for a cell outside the map.
  uint8_t GetGroup(int row, int column) const;
  // All cells, row by row (width × height bytes).
  const std::vector<uint8_t>& GetCells() const { return m_cells; }
  bool IsPresearched() const { return m_presearched; }

  // The process-wide settings last set by CreateBlank or Decode.
  static uint8_t GetWallValue() { return ms_wallValue; }
  static uint8_t GetBitsPerCell() { return ms_bitsPerCell; }

  uint16_t width = 0;   // columns
  uint16_t height = 0;  // rows

 private:
  struct StackEntry {
    uint16_t row = 0;
    uint16_t column = 0;
  };

  // First cell with group 255 scanning rows from the top; false when there is none.
  bool FindUngroupedCell(StackEntry& cell) const;
  // Depth-first fill from fill-stack entry 1 over the 8 neighbours; relies on the walled outer ring.
  void FillGroup(uint8_t group);
  void Resize(uint16_t width, uint16_t height);

  // (row step, column step): the 4 straight then the 4 diagonal neighbours, then the cell itself.
  static constexpr int16_t kNeighbours[9][2] = {{-1, 0}, {0, 1},  {1, 0},   {0, -1}, {-1, 1},
                                                {1, 1},  {-1, -1}, {1, -1}, {0, 0}};

  uint32_t m_cellCount = 0;
  std::vector<uint8_t> m_cells;   // row × width + column
  std::vector<uint8_t> m_groups;  // same shape
  // Cell-count entries; entry 0 is never used. A region never fills it: it holds fewer cells than the
  // map, whose walled ring is never grouped.
  std::vector<StackEntry> m_stack;
  bool m_presearched = false;

  static uint8_t ms_wallValue;
  static uint8_t ms_bitsPerCell;
};

// Unpacks a path-map file (size bytes) into out. Gives null, or the fault of a malformed file (a packed
// end outside the file, an unpacked size of 0 or above 64 bytes per token byte, a token running past
// the packed end, output past the unpacked size); out holds the bytes the tokens produced.
const char* UnpackMapData(const uint8_t* file, size_t size, std::vector<uint8_t>& out);
// Writes count values of width 1..8 bits taken from source, most significant bit first, into
// destination; gives the position of the byte after the last source byte any value touched. The caller
// makes sure ceil(count × width / 8) bytes are there.
const uint8_t* ExtractBitFields(uint8_t* destination, const uint8_t* source, size_t count, unsigned width);
