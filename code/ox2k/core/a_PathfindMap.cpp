/*
 * Turns a packed path-map file into a map: UnpackMapData expands the token stream, Decode reads
 * the header and the bit-packed cells, and Presearch walls the outer ring and numbers the
 * 8-connected regions with an explicit stack. Load runs these three in that order and stops at the
 * first fault. Decode checks everything before it writes, so a refused file changes neither the
 * map nor the settings. ms_wallValue and ms_bitsPerCell are statics shared by every map. GetCell
 * and GetGroup treat any cell outside the map as a wall.
 */
#include "ox2k/core/a_PathfindMap.h"

#include <algorithm>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"

uint8_t aPathfindMap::ms_wallValue = 0;
uint8_t aPathfindMap::ms_bitsPerCell = 0;

namespace {

// Groups handed out are 0 (wall), 1..kMaxGroup and kNotGrouped; 254 is never assigned.
constexpr uint8_t kNotGrouped = 255;
constexpr uint8_t kMaxGroup = 253;
// Width (2 bytes), height (2), bits per cell (1), wall value (1).
constexpr size_t kHeaderBytes = 6;

// Little-endian: p[0] is the lowest byte.
int32_t readInt32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

uint16_t readUint16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Example with width 6: the first value is bits 7..2 of byte 0. For the second, used is 6 and 6 +
// 6 > 8, so the low 2 bits of byte 0 become the high part, the top 4 bits of byte 1 the low part,
// and used becomes 4. With width 8, every value takes the second branch: highBits 8 - 0, the whole
// byte, with no low bits, and used stays 0.
const uint8_t* ExtractBitFields(uint8_t* destination, const uint8_t* source, size_t count, unsigned width) {
  const uint8_t* current = source;
  unsigned used = 0;  // bits of the current byte already taken
  for (size_t i = 0; i < count; ++i) {
    if (used + width <= 8 && width != 8) {
      destination[i] = uint8_t((*current >> (8 - used - width)) & ((1u << width) - 1));
      used += width;
    } else {
      // The rest of this byte gives the high part, the top of the next byte the low part.
      const unsigned highBits = 8 - used;
      const unsigned lowBits = width - highBits;
      unsigned value = highBits ? (*current & ((1u << highBits) - 1)) : 0;
      ++current;
      if (lowBits) value = (value << lowBits) | (*current >> (8 - lowBits));
      destination[i] = uint8_t(value);
      used = lowBits;
    }
  }
  // A partly used byte counts as touched, so the position after it is given.
  return used ? current + 1 : current;
}

const char* UnpackMapData(const uint8_t* file, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  if (size < 8) return "header cut short";
  const int32_t packedEnd = readInt32(file);
  const int32_t unpackedSize = readInt32(file + 4);
  if (packedEnd < 8 || size_t(packedEnd) > size) return "packed end outside the file";
  // Every token byte gives at most 64 bytes: a larger size is damage, refused before it is allocated.
  if (unpackedSize <= 0 || int64_t(unpackedSize) > int64_t(packedEnd - 8) * 64) return "bad unpacked size";
  // The output starts zero-filled, so zero-run tokens (case 0) need no write.
  out.assign(size_t(unpackedSize), 0);

  const uint8_t* read = file + 8;
  const uint8_t* const end = file + packedEnd;
  size_t written = 0;
  while (read != end) {
    const uint8_t t = *read++;
    const size_t left = size_t(end - read);
    // Count is 1..64.
    const size_t count = (t & 0x3f) + 1u;
    size_t payload = 0, produced = count;
    switch (t >> 6) {
      case 0: break;
      case 1: payload = 1; break;
      case 2: payload = count; break;
      // A block of 4..7-bit values reads 8 × w bytes, 32..56, and always yields 64 bytes.
      default: payload = 8u * (((t >> 4) & 3u) + 4u); produced = 64; break;
    }
    // Both limits are checked before anything is read or written, so a cut stream never reads past
    // end and never writes past out.
    if (payload > left) {
      out.clear();
      return "token past the packed end";
    }
    if (produced > out.size() - written) {
      out.clear();
      return "output past the unpacked size";
    }
    uint8_t* dest = out.data() + written;
    switch (t >> 6) {
      case 0: break;  // already zero
      case 1: std::fill(dest, dest + count, read[0]); break;
      case 2: std::copy(read, read + count, dest); break;
      default: {
        ExtractBitFields(dest, read, 64, ((t >> 4) & 3u) + 4u);
        // Example: token 0xd3 gives w = (13 & 3) + 4 = 5 (40 payload bytes) and base 16 × 3 = 48.
        const uint8_t base = uint8_t(16u * (t & 0x0fu));
        for (size_t k = 0; k < 64; ++k) dest[k] = uint8_t(dest[k] + base);
        break;
      }
    }
    read += payload;
    written += produced;
  }
  // A stream that ends early leaves fewer bytes than U without a fault; Decode then judges whether
  // they are enough.
  out.resize(written);
  return nullptr;
}

aPathfindMap::aPathfindMap() = default;

// Reallocates the cells, the groups (all 255) and the fill stack to the new cell count.
void aPathfindMap::Resize(uint16_t w, uint16_t h) {
  width = w;
  height = h;
  m_cellCount = uint32_t(w) * h;
  m_stack.assign(m_cellCount, StackEntry());
  m_cells.assign(m_cellCount, 0);
  m_groups.assign(m_cellCount, kNotGrouped);
}

void aPathfindMap::CreateBlank(uint16_t w, uint16_t h, uint8_t bits) {
  if (w < 1 || h < 1 || bits < 1 || bits > 8) return;
  ms_bitsPerCell = bits;
  // The wall is the largest value the bits can hold, e.g. bits 4 gives 15.
  ms_wallValue = uint8_t((1u << bits) - 1);
  Resize(w, h);
}

bool aPathfindMap::Load(const std::string& name) {
  aFile file(name);
  if (!file.isLoaded() || file.size() == 0) {
    a_log("aPathfindMap: Map with name \"%s\" not find", name.c_str());
    return false;
  }
  std::vector<uint8_t> unpacked;
  const char* fault = UnpackMapData(file.data(), file.size(), unpacked);
  if (!fault) fault = Decode(unpacked.data(), unpacked.size());
  if (fault) {
    a_log("aPathfindMap: Map with name \"%s\" is malformed: %s", name.c_str(), fault);
    return false;
  }
  // Reached only after both steps succeed, so the presearched flag never marks a refused file.
  Presearch();
  return true;
}

const char* aPathfindMap::Decode(const uint8_t* data, size_t size) {
  if (size < kHeaderBytes) return "header cut short";
  const uint16_t w = readUint16(data), h = readUint16(data + 2);
  const uint8_t bits = data[4], wall = data[5];
  if (w == 0 || h == 0) return "zero size";
  if (bits < 1 || bits > 8) return "bits per cell outside 1..8";
  // Rounded up to whole bytes: 10 × 10 cells at 4 bits need 400 bits, 50 bytes, plus the 6 header
  // bytes.
  if (kHeaderBytes + (uint64_t(w) * h * bits + 7) / 8 > size) return "too few bytes for the cells";

  // The settings are written only after every check has passed.
  ms_bitsPerCell = bits;
  ms_wallValue = wall;
  Resize(w, h);
  // Rows are not padded: the cells are one stream of bits.
  ExtractBitFields(m_cells.data(), data + kHeaderBytes, m_cellCount, bits);
  // With 1 bit per cell, a set bit becomes the header's wall value and a clear bit becomes 0.
  if (bits == 1)
    for (uint8_t& cell : m_cells) cell = cell ? wall : 0;
  return nullptr;
}

void aPathfindMap::Presearch() {
  const uint8_t wall = ms_wallValue;
  // The left and right columns of the inner rows; the top and bottom rows are filled below. The
  // ring lets FillGroup step to all 8 neighbours without bounds checks.
  if (height > 2) {
    for (uint32_t row = 1; row + 1 < height; ++row) {
      m_cells[row * width] = wall;
      m_cells[row * width + width - 1] = wall;
    }
  }
  if (height > 0) {
    std::fill(m_cells.begin(), m_cells.begin() + width, wall);
    std::fill(m_cells.end() - width, m_cells.end(), wall);
  }
  ResetGroups();

  uint8_t group = 1;
  StackEntry first;
  while (FindUngroupedCell(first)) {
    // The seed is grouped before the fill, so it is never pushed a second time.
    m_stack[1] = first;
    m_groups[first.row * width + first.column] = group;
    FillGroup(group);
    // From here on every new region reuses 253.
    if (group == kMaxGroup)
      a_log("a_PathfindMap: Presearch() - group > MAX_GROUP");
    else
      ++group;
  }
  m_presearched = true;
}

void aPathfindMap::ResetGroups() {
  for (uint32_t i = 0; i < m_cellCount; ++i) m_groups[i] = m_cells[i] == ms_wallValue ? 0 : kNotGrouped;
}

bool aPathfindMap::FindUngroupedCell(StackEntry& cell) const {
  for (uint32_t i = 0; i < m_cellCount; ++i) {
    if (m_groups[i] == kNotGrouped) {
      cell.row = uint16_t(i / width);
      cell.column = uint16_t(i % width);
      return true;
    }
  }
  return false;
}

void aPathfindMap::FillGroup(uint8_t group) {
  // Starts at entry 1, where Presearch placed the seed.
  uint32_t top = 1;
  do {
    const StackEntry cell = m_stack[top--];
    for (int k = 0; k < 8; ++k) {
      const uint32_t row = uint32_t(cell.row + kNeighbours[k][0]);
      const uint32_t column = uint32_t(cell.column + kNeighbours[k][1]);
      // A popped cell was ungrouped, so it is not a wall and not on the ring; all 8 neighbours
      // therefore lie inside the map.
      uint8_t& g = m_groups[row * width + column];
      if (g != kNotGrouped) continue;
      // A cell is marked when pushed, not when popped, so each cell enters the stack once.
      g = group;
      m_stack[++top] = StackEntry{uint16_t(row), uint16_t(column)};
    }
  } while (top > 0 && top < m_cellCount);
}

uint8_t aPathfindMap::GetCell(int row, int column) const {
  if (row < 0 || column < 0 || row >= height || column >= width) return ms_wallValue;
  return m_cells[size_t(row) * width + size_t(column)];
}

uint8_t aPathfindMap::GetGroup(int row, int column) const {
  if (row < 0 || column < 0 || row >= height || column >= width) return 0;
  return m_groups[size_t(row) * width + size_t(column)];
}
