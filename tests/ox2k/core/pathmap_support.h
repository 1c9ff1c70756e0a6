// Path-map files for the map and path-finder tests, drawn as text: '#' a wall (15), '.' a cell of
// cost 1, a digit that cost, a letter a..e the costs 10..14.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/core/a_PathfindMap.h"
#include "support/test_support.h"

namespace pathmap_support {

// Values of bits bits each as one stream, most significant bit first, the last byte padded with 0.
inline std::string packBits(const std::vector<unsigned>& values, unsigned bits) {
  std::string out;
  unsigned acc = 0, used = 0;
  for (unsigned v : values) {
    acc = (acc << bits) | v;
    used += bits;
    while (used >= 8) {
      used -= 8;
      out += char((acc >> used) & 0xff);
    }
  }
  if (used) out += char((acc << (8 - used)) & 0xff);
  return out;
}

inline std::string le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = char(uint32_t(v) >> (8 * i));
  return s;
}

// The unpacked layer: width, height, bits, wall value, then the cells.
inline std::string unpackedLayer(uint16_t width, uint16_t height, uint8_t bits, uint8_t wall,
                                 const std::vector<unsigned>& cells) {
  std::string out{char(width & 0xff), char(width >> 8), char(height & 0xff), char(height >> 8), char(bits),
                  char(wall)};
  return out + packBits(cells, bits);
}

// A file whose tokens are the given stream (header counted from the tokens and the output size).
inline std::string fileOf(const std::string& tokens, int32_t unpackedSize) {
  return le32(int32_t(8 + tokens.size())) + le32(unpackedSize) + tokens;
}

// A file carrying the bytes as literal tokens.
inline std::string literalFile(const std::string& unpacked) {
  std::string tokens;
  for (size_t i = 0; i < unpacked.size(); i += 64) {
    const std::string chunk = unpacked.substr(i, 64);
    tokens += char(0x80 | (chunk.size() - 1));
    tokens += chunk;
  }
  return fileOf(tokens, int32_t(unpacked.size()));
}

inline unsigned cellOf(char c) {
  if (c == '#') return 15;
  if (c == '.') return 1;
  if (c >= 'a' && c <= 'e') return unsigned(c - 'a' + 10);
  return unsigned(c - '0');
}

// The 4-bit file (wall value 15) of a drawn map.
inline std::string drawnFile(const std::vector<std::string>& rows) {
  std::vector<unsigned> cells;
  for (const std::string& row : rows)
    for (char c : row) cells.push_back(cellOf(c));
  return literalFile(unpackedLayer(uint16_t(rows[0].size()), uint16_t(rows.size()), 4, 15, cells));
}

// Loads a drawn map through a file in dir.
inline bool loadDrawn(aPathfindMap& map, const testing_support::TempDir& dir, const std::vector<std::string>& rows) {
  const std::string path = dir.file("drawn.map");
  testing_support::writeFile(path, drawnFile(rows));
  return map.Load(path);
}

// The cells of the map drawn back ('#' for the wall value, else the digit or letter).
inline std::vector<std::string> cellsOf(const aPathfindMap& map) {
  std::vector<std::string> rows;
  for (int r = 0; r < map.height; ++r) {
    std::string row;
    for (int c = 0; c < map.width; ++c) {
      const unsigned v = map.GetCell(r, c);
      row += v == aPathfindMap::GetWallValue() ? '#' : v == 1 ? '.' : v < 10 ? char('0' + v) : char('a' + v - 10);
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace pathmap_support
