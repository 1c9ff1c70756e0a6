// Byte-level pieces of the archive format shared by the unit operations and the file image code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ox2k/core/a_serialize.h"

namespace aSerialize {

// The 12-bit check of a size value: over the byte count n and the four bytes of the value, low first.
uint16_t sizeCheck(uint8_t n, uint32_t value);
// Appends a size value: the tag (n << 12 | check) low byte first, then the value's n low bytes.
void appendSize(std::vector<uint8_t>& out, uint32_t value);

// Reads from a byte range that came from outside: every read is checked against what remains.
struct ByteReader {
  const uint8_t* data;
  size_t size;
  size_t pos;

  size_t left() const { return size - pos; }
  // The next n bytes; error 5 when fewer remain.
  const uint8_t* take(size_t n) {
    if (n > left()) throw aSerializeException(ErrNoData);
    const uint8_t* p = data + pos;
    pos += n;
    return p;
  }
  // A size value; error 4 on a bad tag, error 5 when the bytes run out.
  uint32_t readSize();
};

// Works on the insides of units: flattening, rebuilding and tearing down trees without recursion, so a
// deeply nested file cannot exhaust the stack.
class UnitCodec {
 public:
  static void flatten(const aSerializeUnit& unit, std::vector<uint8_t>& out);
  // A new tree read from the reader's bytes.
  static aSerializeUnitPtr parse(ByteReader& in);
  // Moves the contents of fresh into root: flag, data and anonymous children are replaced; named
  // children that exist in root are refilled the same way, the others are added.
  static void merge(aSerializeUnit& root, aSerializeUnitPtr fresh);
  // Releases the unit's children one by one instead of recursively.
  static void releaseChildren(aSerializeUnit& unit);
};

}  // namespace aSerialize
