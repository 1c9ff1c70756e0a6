/*
 * Turns a tree of units into a byte stream and back, and adds a CRC-32 trailer for whole file
 * images. Every count and length is written as a size value: a 2-byte tag with the byte count in
 * its top 4 bits and a 12-bit check in the rest, followed by only the value's significant bytes.
 * flatten writes a unit's flag and data, then its anonymous children, then its named children,
 * depth first; parse reads them back in the same order. Both keep explicit work stacks instead of
 * recursing. loadFileImage checks the trailer and parses into a new tree before merging it into
 * the caller's root, so a damaged image throws before root is touched.
 */
#include "ox2k/core/a_serializeCodec.h"

#include <zlib.h>

#include <array>
#include <utility>

#include "ox2k/core/a_exception.h"

namespace aSerialize {

namespace {

// The smallest flattened unit: flag byte and three size values of zero (2 bytes each); a named child
// adds at least its name's size value.
constexpr size_t MinUnitBytes = 7;
// parse divides the bytes left by these two minimums to bound child counts before it builds
// anything for them.
constexpr size_t MinNamedBytes = MinUnitBytes + 2;

// 12-bit CRC, generator x^12 + x^4, most significant bit first.
const std::array<uint16_t, 256>& crc12Table() {
  // Built once, on first use. Entry i is the 12-bit register after byte i has been shifted through
  // it from the top, so sizeCheck can take a whole byte per step.
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned r = i << 4;
      for (int bit = 0; bit < 8; ++bit) r = (r & 0x800) ? ((r << 1) & 0xFFF) ^ 0x010 : (r << 1) & 0xFFF;
      t[i] = static_cast<uint16_t>(r);
    }
    return t;
  }();
  return table;
}

// Size values are 32 bits wide, so longer data, names or child lists stop at the assertion instead
// of being written with a cut-down count.
uint32_t checkedCount(size_t n) {
  A_ASSERT(n <= 0xFFFFFFFFu);
  return static_cast<uint32_t>(n);
}

// Writes the length first and then the raw bytes; parse reads the pair back with readSize and
// take.
void appendBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
  appendSize(out, checkedCount(bytes.size()));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void appendName(std::vector<uint8_t>& out, const std::string& name) {
  appendSize(out, checkedCount(name.size()));
  out.insert(out.end(), name.begin(), name.end());
}

// Reads little-endian, the order makeFileImage writes the CRC in.
uint32_t readLE32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// The register starts with all 12 bits set. Each byte indexes the table with the register's top 8
// bits XOR the byte, and the result is masked to 12 bits. The byte count n is part of the checked
// bytes as well as the value.
uint16_t sizeCheck(uint8_t n, uint32_t value) {
  const auto& table = crc12Table();
  const uint8_t bytes[5] = {n, uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  unsigned r = 0xFFF;
  for (uint8_t b : bytes) r = ((r << 8) ^ table[((r >> 4) & 0xFF) ^ b]) & 0xFFF;
  return static_cast<uint16_t>(r);
}

// The n < 4 test comes first in the loop, so the shift never reaches 32 bits. Example: 300 needs
// two bytes, so n is 2 and the output is the tag, then 0x2C, then 0x01. Zero gives n 0 and only
// the 2-byte tag.
void appendSize(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t n = 0;
  while (n < 4 && (value >> (8 * n)) != 0) ++n;
  const uint16_t tag = static_cast<uint16_t>(n << 12 | sizeCheck(n, value));
  out.push_back(uint8_t(tag));
  out.push_back(uint8_t(tag >> 8));
  for (uint8_t i = 0; i < n; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A tag claiming more than 4 bytes is rejected before any value bytes are taken. Otherwise the
// value bytes must be present, since take throws if they are not, and the recomputed check must
// equal the tag's low 12 bits.
uint32_t ByteReader::readSize() {
  const uint8_t* t = take(2);
  const unsigned tag = unsigned(t[0]) | unsigned(t[1]) << 8;
  const uint8_t n = static_cast<uint8_t>(tag >> 12);
  if (n > 4) throw aSerializeException(ErrSizeType);
  const uint8_t* p = take(n);
  uint32_t value = 0;
  for (uint8_t i = 0; i < n; ++i) value |= uint32_t(p[i]) << (8 * i);
  if (sizeCheck(n, value) != (tag & 0xFFF)) throw aSerializeException(ErrSizeType);
  return value;
}

// Output for a unit: the flag byte, the data as length plus bytes, the anonymous child count, each
// anonymous child in full, the named child count, then each named child's name followed by that
// child in full. Example: a root with anonymous child A and named child "x" gives the root head,
// count 1, all of A, count 1, "x", then all of the named child.
void UnitCodec::flatten(const aSerializeUnit& root, std::vector<uint8_t>& out) {
  // Work list in reverse order of output: a unit's head and anonymous children, the count of its named
  // children, or one name.
  struct Task {
    enum Kind { Unit, NamedCount, Name } kind;
    const aSerializeUnit* unit;
    const std::string* name;
  };
  std::vector<Task> tasks{{Task::Unit, &root, nullptr}};
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    switch (task.kind) {
      case Task::Unit: {
        const aSerializeUnit& u = *task.unit;
        out.push_back(u.m_flag);
        appendBytes(out, u.m_data);
        appendSize(out, checkedCount(u.m_children.size()));
        // NamedCount sits below the children on the stack, so it pops only after every anonymous
        // subtree is written. Children are pushed in reverse so the first one pops first.
        tasks.push_back({Task::NamedCount, &u, nullptr});
        for (auto it = u.m_children.rbegin(); it != u.m_children.rend(); ++it)
          tasks.push_back({Task::Unit, it->get(), nullptr});
        break;
      }
      case Task::NamedCount: {
        const aSerializeUnit& u = *task.unit;
        appendSize(out, checkedCount(u.m_entities.size()));
        for (auto it = u.m_entities.rbegin(); it != u.m_entities.rend(); ++it) {
          tasks.push_back({Task::Unit, it->second.get(), nullptr});
          // Name is pushed after its unit, so each name is written just before its unit. Reverse
          // iteration keeps m_entities' own order in the output.
          tasks.push_back({Task::Name, nullptr, &it->first});
        }
        break;
      }
      case Task::Name:
        appendName(out, *task.name);
        break;
    }
  }
}

// Returns a new tree. The reader is left just past the root unit; any bytes after it are for the
// caller to judge.
aSerializeUnitPtr UnitCodec::parse(ByteReader& in) {
  // Reads a unit's flag byte and data; gives its count of anonymous children, checked against what
  // remains before anything is made for them.
  auto readHead = [&in](aSerializeUnit& u) {
    u.m_flag = *in.take(1);
    const uint32_t length = in.readSize();
    const uint8_t* p = in.take(length);
    u.m_data.assign(p, p + length);
    const uint32_t count = in.readSize();
    // Example: with 70 bytes left, at most 10 children can follow, so a count of 11 throws before
    // any unit is allocated.
    if (count > in.left() / MinUnitBytes) throw aSerializeException(ErrNoData);
    return count;
  };
  // Tracks one open unit: the anonymous children still to read, whether its named count has been
  // read, and the named children still to read.
  struct Frame {
    aSerializeUnit* unit;
    uint32_t anonymousLeft;
    bool namedCountRead;
    uint32_t namedLeft;
  };
  auto root = std::make_shared<aSerializeUnit>();
  std::vector<Frame> stack{{root.get(), readHead(*root), false, 0}};
  while (!stack.empty()) {
    // f refers into stack and is not used after push_back, which may move the frames.
    Frame& f = stack.back();
    if (f.anonymousLeft > 0) {
      --f.anonymousLeft;
      auto child = std::make_shared<aSerializeUnit>();
      f.unit->m_children.push_back(child);
      const uint32_t count = readHead(*child);
      stack.push_back({child.get(), count, false, 0});
    } else if (!f.namedCountRead) {
      // The named count is read only after all anonymous subtrees are done, matching flatten's
      // order.
      f.namedCountRead = true;
      f.namedLeft = in.readSize();
      if (f.namedLeft > in.left() / MinNamedBytes) throw aSerializeException(ErrNoData);
    } else if (f.namedLeft > 0) {
      --f.namedLeft;
      const uint32_t length = in.readSize();
      const uint8_t* p = in.take(length);
      auto child = std::make_shared<aSerializeUnit>();
      // A repeated name replaces the earlier child stored under that name.
      f.unit->m_entities[std::string(reinterpret_cast<const char*>(p), length)] = child;
      const uint32_t count = readHead(*child);
      stack.push_back({child.get(), count, false, 0});
    } else {
      // All children are read, so this unit is complete and its parent's frame resumes.
      stack.pop_back();
    }
  }
  return root;
}

// Named children of root that fresh does not contain are left as they are.
void UnitCodec::merge(aSerializeUnit& root, aSerializeUnitPtr fresh) {
  std::vector<std::pair<aSerializeUnit*, aSerializeUnitPtr>> work{{&root, std::move(fresh)}};
  while (!work.empty()) {
    auto [dst, src] = std::move(work.back());
    work.pop_back();
    dst->m_flag = src->m_flag;
    dst->m_data = std::move(src->m_data);
    // Read positions go back to 0 so the refilled data and child list are read from their start.
    dst->m_readPos = 0;
    dst->m_children = std::move(src->m_children);
    dst->m_childPos = 0;
    for (auto& [name, child] : src->m_entities) {
      // When both sides have the same name, the existing child object is kept and refilled, so
      // pointers already held to it stay valid.
      auto it = dst->m_entities.find(name);
      if (it != dst->m_entities.end())
        work.emplace_back(it->second.get(), std::move(child));
      else
        dst->m_entities.emplace(name, std::move(child));
    }
  }
}

// Each child held only by pending has its own children moved out before it is released, so no
// destructor ever has a subtree left to free.
void UnitCodec::releaseChildren(aSerializeUnit& unit) {
  std::vector<aSerializeUnitPtr> pending;
  auto detach = [&pending](aSerializeUnit& u) {
    for (auto& c : u.m_children) pending.push_back(std::move(c));
    u.m_children.clear();
    for (auto& [name, c] : u.m_entities) pending.push_back(std::move(c));
    u.m_entities.clear();
  };
  detach(unit);
  while (!pending.empty()) {
    aSerializeUnitPtr p = std::move(pending.back());
    pending.pop_back();
    // Units still held elsewhere keep their children; the last owner's copy is emptied first, so its
    // destruction below does not descend.
    if (p && p.use_count() == 1) detach(*p);
  }
}

// A unit without children skips the teardown. Otherwise it goes through releaseChildren, so a deep
// tree is freed without nested destructor calls.
aSerializeUnit::~aSerializeUnit() {
  if (!m_children.empty() || !m_entities.empty()) UnitCodec::releaseChildren(*this);
}

// Gives the bare flattened bytes, without the CRC trailer that makeFileImage adds.
std::vector<uint8_t> aSerializeUnit::flatten() const {
  std::vector<uint8_t> out;
  UnitCodec::flatten(*this, out);
  return out;
}

std::vector<uint8_t> makeFileImage(const aSerializeUnit& root) {
  std::vector<uint8_t> out;
  UnitCodec::flatten(root, out);
  // Appends zlib's CRC-32 of the flattened body, low byte first.
  const uint32_t crc = static_cast<uint32_t>(crc32_z(0, out.data(), out.size()));
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(crc >> (8 * i)));
  return out;
}

void loadFileImage(aSerializeUnit& root, const uint8_t* data, size_t size, const std::string& name) {
  // Fewer than 4 bytes cannot even hold the trailer.
  if (size < 4) throw aSerializeException(ErrCrc, name);
  const size_t body = size - 4;
  if (static_cast<uint32_t>(crc32_z(0, data, body)) != readLE32(data + body))
    throw aSerializeException(ErrCrc, name);
  ByteReader in{data, body, 0};
  aSerializeUnitPtr fresh = UnitCodec::parse(in);
  // The root unit must use every byte of the body; anything after it is an error.
  if (in.left() != 0) throw aSerializeException(ErrDataLeft);
  UnitCodec::merge(root, std::move(fresh));
  root.beginLoad(true);
}

}  // namespace aSerialize
