/*
 * Tests aSerializeUnit in memory. Cases cover the size-tag encoding byte for byte, the idle,
 * saving and loading modes and their errors, and which children survive a save. They also cover
 * flattening to a file image with a CRC-32, rejection of damaged images, very deep nesting,
 * strings, exception messages, and the versioned object pattern. Helpers build images by hand: hex
 * turns text into bytes, withCrc appends a CRC computed independently of the library, and loadData
 * wraps raw data in a root, so the loader's checks can be reached with exact bytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "ox2k/core/a_serialize.h"
#include "serialize_support.h"
#include "ox2k/core/a_serializeCodec.h"

using namespace aSerialize;
using serialize_support::errorOf;

namespace {

using Bytes = std::vector<uint8_t>;

// Parses whitespace-separated tokens as base-16 bytes, so "B0 10 05" becomes {0xB0, 0x10, 0x05}.
Bytes hex(const std::string& text) {
  Bytes out;
  std::istringstream in(text);
  std::string byte;
  while (in >> byte) out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
  return out;
}

std::string toHex(const Bytes& bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X ", b);
    out += buf;
  }
  // Removes the trailing space that the last "%02X " left, so the output matches the spacing hex
  // reads.
  if (!out.empty()) out.pop_back();
  return out;
}

// A bitwise CRC-32 (reflected 0xEDB88320), independent of the library used by the archive code.
uint32_t bitwiseCrc32(const Bytes& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for odd values.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A file image whose body is given byte for byte, with its CRC-32 appended.
Bytes withCrc(const Bytes& body) {
  Bytes image = body;
  const uint32_t crc = bitwiseCrc32(body);
  // The CRC is appended least significant byte first, the same order the image test at the end of
  // the file checks.
  for (int i = 0; i < 4; ++i) image.push_back(uint8_t(crc >> (8 * i)));
  return image;
}

// The name is passed into the loader, and error tests expect it back in the exception.
void loadImage(aSerializeUnit& root, const Bytes& image, const std::string& name = "test.sav") {
  loadFileImage(root, image.data(), image.size(), name);
}

}  // namespace

TEST(SerializeSize, WorkedValuesByteForByte) {
  struct Case {
    uint32_t value;
    const char* bytes;
  };
  for (const Case& c : {Case{0, "F0 00"}, Case{1, "F0 10 01"}, Case{5, "B0 10 05"}, Case{255, "10 1F FF"},
                        Case{256, "C0 20 00 01"}, Case{300, "00 22 2C 01"}, Case{65536, "D0 30 00 00 01"},
                        Case{0x12345678, "30 40 78 56 34 12"}}) {
    aSerializeUnit saver;
    saver.beginSave(true, false);
    uint32_t v = c.value;
    saver.serializeSize(v);
    saver.endOperation();
    // Flattened unit: flag, data length, data, zero counts. The data is the size value alone.
    const Bytes flat = saver.flatten();
    Bytes expectedData = hex(c.bytes);
    // The bytes of the length tag are whatever is left after the flag byte, the expected data and
    // the last four bytes, so the data slice starts just past them.
    Bytes data(flat.begin() + 1 + (flat.size() - 1 - 4 - expectedData.size()), flat.end() - 4);
    EXPECT_EQ(toHex(data), c.bytes) << c.value;

    Bytes direct;
    // appendSize must produce the same bytes as a unit's serializeSize, since tests build expected
    // images with it.
    appendSize(direct, c.value);
    EXPECT_EQ(toHex(direct), c.bytes) << c.value;

    ByteReader in{expectedData.data(), expectedData.size(), 0};
    EXPECT_EQ(in.readSize(), c.value);
    // Nothing left over shows that readSize consumed exactly the tag's bytes and no more.
    EXPECT_EQ(in.left(), 0u);
  }
}

TEST(SerializeSize, RoundTripsAcrossByteCountBoundaries) {
  std::vector<uint32_t> values;
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t p = 1u << bit;
    // Each power of two is tested with its neighbours. For bit 8 these are 255, 256 and 257, which
    // straddle the one-value-byte and two-value-byte cases shown above.
    values.insert(values.end(), {p - 1, p, p + 1});
  }
  values.push_back(0xFFFFFFFFu);
  aSerializeUnit unit;
  unit.beginSave(true, false);
  for (uint32_t v : values) unit.serializeSize(v);
  unit.endOperation();
  unit.beginLoad(false);
  for (uint32_t v : values) {
    // A sentinel value, so a read that left the variable unchanged would fail the check.
    uint32_t read = 0xDEADBEEF;
    unit.serializeSize(read);
    EXPECT_EQ(read, v);
  }
  EXPECT_NO_THROW(unit.endOperation());
}

// Loads a root whose data is exactly the given bytes.
static void loadData(aSerializeUnit& unit, const Bytes& data) {
  // The layout is a flag byte, a data length, the data, then zero anonymous and zero named counts.
  // It is the same layout the flatten check in ModeErrorsAndIdleBehaviour expects.
  Bytes body{0x00};
  appendSize(body, static_cast<uint32_t>(data.size()));
  body.insert(body.end(), data.begin(), data.end());
  for (int i = 0; i < 2; ++i) appendSize(body, 0);
  loadImage(unit, withCrc(body));
}

TEST(SerializeSize, DamagedTagsAreRejected) {
  struct Case {
    const char* data;
    int error;
  };
  for (const Case& c : {Case{"B0 10 06", ErrSizeType},  // value byte changed
                        Case{"B0 11 05", ErrSizeType},  // check changed
                        Case{"B0 20 05 00", ErrSizeType},  // byte count changed
                        Case{"00 50", ErrSizeType},        // n = 5: rejected before any value byte is read
                        Case{"00 F0 00 00 00 00 00 00 00 00 00", ErrSizeType},  // n = 15
                        Case{"C0 20 00", ErrNoData},        // value bytes missing
                        Case{"F0", ErrNoData}}) {           // tag cut short
    aSerializeUnit unit;
    loadData(unit, hex(c.data));
    uint32_t v = 0;
    EXPECT_EQ(errorOf([&] { unit.serializeSize(v); }), c.error) << c.data;
  }
}

TEST(SerializeUnit, ReadingPastTheDataFails) {
  aSerializeUnit unit;
  loadData(unit, hex("01 02"));
  int32_t value = 0;
  // Four bytes are requested but only two exist. The failed read takes nothing, so the two-byte
  // read that follows still finds them.
  EXPECT_EQ(errorOf([&] { serializeValue(unit, value); }), ErrNoData);
  uint16_t small = 0;
  serializeValue(unit, small);
  // The stored bytes 01 02 are read little-endian, giving 0x0201.
  EXPECT_EQ(small, 0x0201);
  EXPECT_NO_THROW(unit.endOperation());
}

// A count of three records followed by six bytes: records of two bytes fit, records of three do not.
TEST(SerializeUnit, CountsMustFitTheDataLeft) {
  // With three records, two bytes each needs 6 bytes, which fits the 6 present. Three bytes each
  // needs 9, which does not.
  for (const auto& [minBytes, fits] : {std::pair<size_t, bool>{2, true}, {3, false}}) {
    aSerializeUnit unit;
    unit.beginSave(true, false);
    uint32_t count = 3;
    unit.serializeCount(count, minBytes);  // saving never checks
    uint8_t records[6] = {};
    unit.serializeBytes(records, sizeof records);
    unit.endOperation();
    unit.beginLoad(false);
    uint32_t read = 0;
    if (fits) {
      EXPECT_NO_THROW(unit.serializeCount(read, minBytes));
      EXPECT_EQ(read, 3u);
    } else {
      EXPECT_EQ(errorOf([&] { unit.serializeCount(read, minBytes); }), ErrNoData);
    }
  }
}

TEST(SerializeUnit, EndOperationTestsChildrenThenData) {
  aSerializeUnit saved;
  saved.beginSave(true, false);
  uint8_t b = 7;
  saved.serializeBytes(&b, 1);
  saved.beginObject("", 0)->endOperation();
  saved.endOperation();
  // The image holds one data byte and one anonymous child, so each of the loads below leaves out a
  // different part.
  const Bytes image = makeFileImage(saved);

  aSerializeUnit a;
  loadImage(a, image);
  EXPECT_EQ(errorOf([&] { a.endOperation(); }), ErrChildLeft);  // children tested first
  // A failed end leaves the unit in Loading, so it is reset by hand.
  a.resetOperation();
  EXPECT_EQ(a.getMode(), aSerializeUnit::Idle);

  aSerializeUnit c;
  loadImage(c, image);
  c.beginObject("", 0)->endOperation();
  // The child is now claimed, so the next check finds the unread data byte.
  EXPECT_EQ(errorOf([&] { c.endOperation(); }), ErrDataLeft);

  aSerializeUnit d;
  loadImage(d, image);
  d.beginObject("", 0)->endOperation();
  uint8_t r = 0;
  d.serializeBytes(&r, 1);
  EXPECT_EQ(r, 7);
  EXPECT_NO_THROW(d.endOperation());
  EXPECT_EQ(d.getMode(), aSerializeUnit::Idle);
}

TEST(SerializeUnit, ModeErrorsAndIdleBehaviour) {
  aSerializeUnit unit;
  EXPECT_EQ(errorOf([&] { unit.endOperation(); }), ErrNoOperation);
  // An idle unit returns no child. The serialize calls that follow leave their arguments
  // unchanged.
  EXPECT_EQ(unit.beginObject("x", 1), nullptr);
  uint8_t b = 9;
  unit.serializeBytes(&b, 1);  // idle: nothing happens
  uint32_t v = 5;
  unit.serializeSize(v);
  std::string s = "keep";
  unit.serializeString(s);
  EXPECT_EQ(b, 9);
  EXPECT_EQ(v, 5u);
  EXPECT_EQ(s, "keep");

  unit.beginSave(true, false);
  EXPECT_EQ(errorOf([&] { unit.beginSave(true, false); }), ErrBusy);
  EXPECT_EQ(errorOf([&] { unit.beginLoad(false); }), ErrBusy);
  unit.serializeBytes(&b, 1);
  EXPECT_NO_THROW(unit.beginSave(true, true));  // forced: starts over with no data
  unit.endOperation();
  // A root with no data and no children flattens to a flag byte followed by three empty tags.
  EXPECT_EQ(toHex(unit.flatten()), "00 F0 00 F0 00 F0 00");
  unit.beginLoad(false);
  EXPECT_EQ(unit.getMode(), aSerializeUnit::Loading);
  // A forced beginLoad restarts a load that is already in progress. Saving while loading stays
  // busy.
  EXPECT_NO_THROW(unit.beginLoad(true));
  EXPECT_EQ(errorOf([&] { unit.beginSave(false, false); }), ErrBusy);
}

TEST(SerializeUnit, MissingChildrenOnLoad) {
  aSerializeUnit saved;
  saved.beginSave(true, false);
  saved.beginObject("Present", 0)->endOperation();
  saved.beginObject("", 0)->endOperation();
  saved.endOperation();
  aSerializeUnit unit;
  loadImage(unit, makeFileImage(saved));
  EXPECT_TRUE(unit.hasEntity("Present"));
  // Entity names are case-sensitive.
  EXPECT_FALSE(unit.hasEntity("present"));
  std::string name;
  // A missing named child raises ErrNoEntity with its name, while running out of anonymous
  // children raises ErrNoChild.
  EXPECT_EQ(errorOf([&] { unit.beginObject("Absent", 0); }, &name), ErrNoEntity);
  EXPECT_EQ(name, "Absent");
  EXPECT_NE(unit.beginObject("", 0), nullptr);
  EXPECT_EQ(errorOf([&] { unit.beginObject("", 0); }), ErrNoChild);
  // A named child can be opened more than once; each time it is rewound.
  auto child = unit.beginObject("Present", 0);
  EXPECT_EQ(child->getMode(), aSerializeUnit::Loading);
  EXPECT_NO_THROW(child->endOperation());
  EXPECT_NO_THROW(unit.endOperation());
}

TEST(SerializeUnit, EntitySavedTwiceKeepsSecondContents) {
  aSerializeUnit root;
  root.beginSave(true, false);
  // Each pass reuses "A", so the second pass replaces both the flag and the data of the first.
  for (uint8_t value : {1, 2}) {
    auto a = root.beginObject("A", value);
    uint8_t v = value;
    a->serializeBytes(&v, 1);
    a->endOperation();
  }
  root.endOperation();
  // flag 0, no data, no anonymous, one entity "A" (flag 2, data 02).
  Bytes expected = hex("00 F0 00 F0 00");
  appendSize(expected, 1);
  appendSize(expected, 1);
  expected.push_back('A');
  expected.push_back(2);
  appendSize(expected, 1);
  expected.push_back(2);
  appendSize(expected, 0);
  appendSize(expected, 0);
  EXPECT_EQ(toHex(root.flatten()), toHex(expected));
}

TEST(SerializeUnit, FlaggedChildrenSurviveASaveThatDoesNotWriteThem) {
  // Both runs create a child with flag 1 and a child with flag 0, each holding a string that names
  // it.
  auto build = [](aSerializeUnit& root) {
    root.beginSave(true, false);
    for (auto [name, flag] : {std::pair{"Kept", 1}, std::pair{"Dropped", 0}}) {
      auto child = root.beginObject(name, static_cast<uint8_t>(flag));
      std::string text = std::string("old ") + name;
      child->serializeString(text);
      child->endOperation();
    }
    root.endOperation();
  };
  aSerializeUnit root;
  build(root);
  // A save with a false first flag drops the flag-0 child but keeps the flag-1 child.
  root.beginSave(false, false);
  uint8_t b = 1;
  root.serializeBytes(&b, 1);
  root.endOperation();
  EXPECT_TRUE(root.hasEntity("Kept"));
  EXPECT_FALSE(root.hasEntity("Dropped"));

  // The kept child is written with its old contents and flag.
  aSerializeUnit loaded;
  loadImage(loaded, makeFileImage(root));
  auto kept = loaded.beginObject("Kept", 0);
  // The kept child comes back with flag 1 and its old string, though this save never wrote it.
  EXPECT_EQ(kept->getFlag(), 1);
  std::string text;
  kept->serializeString(text);
  EXPECT_EQ(text, "old Kept");
  kept->endOperation();

  // The drop-all flag removes both.
  aSerializeUnit other;
  build(other);
  other.beginSave(true, false);
  other.endOperation();
  EXPECT_FALSE(other.hasEntity("Kept"));
  EXPECT_FALSE(other.hasEntity("Dropped"));

  // Rewriting a parent's named child clears that child the same way: its flagged grandchildren stay.
  aSerializeUnit parent;
  parent.beginSave(true, false);
  auto child = parent.beginObject("Child", 1);
  child->beginObject("Grand1", 1)->endOperation();
  child->beginObject("Grand0", 0)->endOperation();
  child->endOperation();
  parent.endOperation();
  parent.beginSave(false, false);
  // Reopening returns the same child pointer. Its flag becomes the new value, and only its flagged
  // grandchildren remain.
  auto again = parent.beginObject("Child", 0);
  EXPECT_EQ(again, child);
  EXPECT_EQ(again->getFlag(), 0);
  EXPECT_TRUE(again->hasEntity("Grand1"));
  EXPECT_FALSE(again->hasEntity("Grand0"));
}

TEST(SerializeFileImage, EmptyArchiveAndNamedChildrenInByteOrder) {
  aSerializeUnit empty;
  // With no operation run, an empty unit still produces an image with its CRC.
  EXPECT_EQ(toHex(makeFileImage(empty)), "00 F0 00 F0 00 F0 00 7D 31 24 1A");

  aSerializeUnit root;
  root.beginSave(true, false);
  for (const char* name : {"a", "B", "\xC0", "A"}) root.beginObject(name, 0)->endOperation();
  root.endOperation();
  Bytes expected = hex("00 F0 00 F0 00");
  appendSize(expected, 4);
  for (const char* name : {"A", "B", "a", "\xC0"}) {  // byte order; 0xC0 sorts after ASCII
    appendSize(expected, 1);
    expected.push_back(static_cast<uint8_t>(name[0]));
    expected.insert(expected.end(), {0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00});
  }
  const Bytes image = makeFileImage(root);
  const Bytes body(image.begin(), image.end() - 4);
  EXPECT_EQ(toHex(body), toHex(expected));
  // The last four bytes must equal the independent CRC of the body, least significant byte first.
  const uint32_t crc = bitwiseCrc32(body);
  EXPECT_EQ(toHex(Bytes(image.end() - 4, image.end())),
            toHex({uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)}));
}

TEST(SerializeFileImage, AnyChangedByteFailsTheCrc) {
  aSerializeUnit root;
  root.beginSave(true, false);
  std::string s = "payload";
  root.serializeString(s);
  root.beginObject("Named", 1)->endOperation();
  root.endOperation();
  const Bytes image = makeFileImage(root);
  for (size_t i = 0; i < image.size(); ++i) {
    Bytes damaged = image;
    // Every byte of the image is damaged in turn. Each change must be caught by the CRC, before
    // any structure is parsed.
    damaged[i] ^= 0x20;
    aSerializeUnit unit;
    std::string name;
    EXPECT_EQ(errorOf([&] { loadImage(unit, damaged, "saves:x.sav"); }, &name), ErrCrc) << i;
    EXPECT_EQ(name, "saves:x.sav");
  }
  // Images shorter than a four-byte CRC also fail with ErrCrc; a null size is included.
  for (size_t size : {0, 1, 3}) {
    aSerializeUnit unit;
    EXPECT_EQ(errorOf([&] { loadFileImage(unit, image.data(), size, "f"); }), ErrCrc) << size;
  }
}

TEST(SerializeFileImage, RootFlagIsStoredNotInterpreted) {
  aSerializeUnit unit;
  // The flag byte 0x7F is kept as given; only the rest of the structure is checked.
  loadImage(unit, withCrc(hex("7F F0 00 F0 00 F0 00")));
  EXPECT_EQ(unit.getFlag(), 0x7F);
  EXPECT_EQ(unit.getMode(), aSerializeUnit::Loading);
  EXPECT_NO_THROW(unit.endOperation());
}

TEST(SerializeFileImage, DamagedStructureWithAValidCrcIsRejected) {
  struct Case {
    const char* body;
    int error;
  };
  const Case cases[] = {
      {"00 F0 00 F0 00 F0 00 00", ErrDataLeft},          // a byte left after the root
      {"00 F0 00 F0 00", ErrNoData},                     // named count missing
      {"00 B0 10 05 01 02", ErrNoData},                  // data shorter than its length
      {"00 30 40 78 56 34 12 F0 00 F0 00", ErrNoData},   // huge data length
      {"00 F0 00 30 40 78 56 34 12 F0 00", ErrNoData},   // huge anonymous count
      {"00 F0 00 F0 00 30 40 78 56 34 12", ErrNoData},   // huge named count
      {"00 F0 00 F0 00 F0 10 01 30 40 78 56 34 12 00 F0 00 F0 00 F0 00", ErrNoData},  // huge name length
      {"00 F0 00 F0 10 01 00 F0 00 F0 00", ErrNoData},   // anonymous child cut short
      {"00 F0 00 F0 00 F0 10 01 F0 10 01 41", ErrNoData},  // named child missing
      {"00 B0 10 06 F0 00 F0 00", ErrSizeType},          // damaged size value
      {"00 F0 00 F0 00 00 50", ErrSizeType},             // tag with n = 5
  };
  // The CRC is valid in every case, so each error comes from parsing the structure.
  for (const Case& c : cases) {
    aSerializeUnit unit;
    EXPECT_EQ(errorOf([&] { loadImage(unit, withCrc(hex(c.body))); }), c.error) << c.body;
  }
}

TEST(SerializeFileImage, FailedLoadLeavesTheRootAsItWas) {
  aSerializeUnit root;
  root.beginSave(true, false);
  auto child = root.beginObject("Keep", 1);
  std::string s = "before";
  child->serializeString(s);
  child->endOperation();
  root.endOperation();
  const std::string before = toHex(root.flatten());
  // A root holding two entities, the second cut short: "A" with 5 data bytes, then "B".
  Bytes body{0x05};
  // A flag of 5 is followed by an empty data length, no anonymous children, and a named count of
  // 2.
  for (uint32_t v : {0u, 0u, 2u, 1u}) appendSize(body, v);
  body.push_back('A');
  body.push_back(0x00);
  appendSize(body, 5);
  body.insert(body.end(), {1, 2, 3, 4, 5});
  for (int i = 0; i < 2; ++i) appendSize(body, 0);
  appendSize(body, 1);
  // "B" has a flag but only a data length after it, so the load runs out of bytes.
  body.insert(body.end(), {'B', 0x00});
  appendSize(body, 0);
  EXPECT_EQ(errorOf([&] { loadImage(root, withCrc(body)); }), ErrNoData);
  // The root flattens as it did before, so the partly read image was never applied.
  EXPECT_EQ(toHex(root.flatten()), before);
  EXPECT_EQ(root.getMode(), aSerializeUnit::Idle);
}

TEST(SerializeFileImage, LoadingReusesAndRefillsExistingNamedChildren) {
  aSerializeUnit saved;
  saved.beginSave(true, false);
  auto a = saved.beginObject("A", 1);
  std::string s = "new";
  a->serializeString(s);
  a->beginObject("Inner", 0)->endOperation();
  a->endOperation();
  saved.endOperation();

  aSerializeUnit root;
  root.beginSave(true, false);
  auto existing = root.beginObject("A", 0);
  std::string old = "old";
  existing->serializeString(old);
  existing->beginObject("", 0)->endOperation();
  existing->endOperation();
  root.beginObject("Other", 2)->endOperation();
  root.endOperation();

  // The root already holds "A", with other contents and an anonymous child, and also "Other". The
  // file holds only "A".
  loadImage(root, makeFileImage(saved));
  auto reopened = root.beginObject("A", 0);
  EXPECT_EQ(reopened, existing);  // the same unit, refilled
  EXPECT_EQ(reopened->getFlag(), 1);
  // Zero children left shows that the old anonymous child was dropped when the unit was refilled.
  EXPECT_EQ(reopened->childrenLeft(), 0u);  // its anonymous children were replaced by the file's (none)
  EXPECT_TRUE(reopened->hasEntity("Inner"));
  std::string read;
  reopened->serializeString(read);
  EXPECT_EQ(read, "new");
  EXPECT_NO_THROW(reopened->endOperation());
  // "Other" is not in the file, so loading leaves it in place.
  EXPECT_TRUE(root.hasEntity("Other"));  // not in the file, left alone
  EXPECT_NO_THROW(root.endOperation());
}

TEST(SerializeFileImage, DeepNestingNeitherOverflowsNorChangesBytes) {
  // A chain of 200000 anonymous children, each the only child of the one before: far deeper than a
  // recursive walk could go on the stack.
  const size_t depth = 200000;
  Bytes body;
  body.reserve(depth * 9 + 16);
  // Each level takes six opening bytes here and two closing bytes below, so the nine bytes
  // reserved per level are enough.
  for (size_t i = 0; i < depth; ++i) body.insert(body.end(), {0x00, 0xF0, 0x00, 0xF0, 0x10, 0x01});
  body.insert(body.end(), {0x00, 0xF0, 0x00, 0xF0, 0x00, 0xF0, 0x00});
  for (size_t i = 0; i < depth; ++i) body.insert(body.end(), {0xF0, 0x00});
  {
    aSerializeUnit root;
    loadImage(root, withCrc(body));
    const Bytes again = root.flatten();
    // Flattening the loaded chain must reproduce the input exactly.
    EXPECT_TRUE(again == body);
  }  // destroyed here without recursion
  {
    aSerializeUnit root;
    root.beginSave(true, false);
    aSerializeUnitPtr unit = root.beginObject("", 0);
    // A 200000-deep chain built by saving is dropped while still in save mode.
    for (size_t i = 1; i < depth; ++i) unit = unit->beginObject("deep", 0);
  }
}

TEST(SerializeStrings, ByteAndWideStringsRoundTrip) {
  // The explicit length of 12 keeps the embedded zero byte and the high bytes after it.
  const std::string bytes("with\0zero \xC0\xFF", 12);
  // On platforms with 32-bit wchar_t, \x1F600 is one character that must be stored as a surrogate
  // pair.
  const std::wstring wide = L"Plain \x0416\x0449 \x1F600 \xD800!";
  aSerializeUnit unit;
  unit.beginSave(true, false);
  std::string a = bytes, empty;
  std::wstring w = wide;
  serializeStdString(unit, a);
  unit.serializeString(empty);
  serializeWideString(unit, w);
  unit.endOperation();

  aSerializeUnit loaded;
  loadImage(loaded, makeFileImage(unit));
  // The targets start with other values, so the checks prove that loading overwrote them.
  std::string ra = "x", rempty = "not empty";
  std::wstring rw;
  serializeStdString(loaded, ra);
  loaded.serializeString(rempty);
  serializeWideString(loaded, rw);
  EXPECT_EQ(ra, bytes);
  EXPECT_EQ(rempty, "");
  EXPECT_EQ(rw, wide);
  EXPECT_NO_THROW(loaded.endOperation());

  // Wide text is stored as UTF-16 units, little-endian, counted in units.
  aSerializeUnit one;
  one.beginSave(true, false);
  std::wstring pair = L"\x0416\x1F600";
  serializeWideString(one, pair);
  one.endOperation();
  Bytes data;
  appendSize(data, 3);
  // U+0416 takes one unit and U+1F600 takes the pair D83D DE00, giving three units written low
  // byte first.
  data.insert(data.end(), {0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE});
  Bytes expected{0x00};
  appendSize(expected, static_cast<uint32_t>(data.size()));
  expected.insert(expected.end(), data.begin(), data.end());
  expected.insert(expected.end(), {0xF0, 0x00, 0xF0, 0x00});
  EXPECT_EQ(toHex(one.flatten()), toHex(expected));
}

TEST(SerializeStrings, LengthsBeyondTheDataFailBeforeAllocating) {
  // Each declared length exceeds the bytes that follow. The check fails before any allocation and
  // leaves the string unchanged.
  for (const char* data : {"30 40 78 56 34 12 41", "C0 20 00 01 41 42"}) {
    aSerializeUnit unit;
    loadData(unit, hex(data));
    std::string s = "unchanged";
    EXPECT_EQ(errorOf([&] { unit.serializeString(s); }), ErrNoData) << data;
    EXPECT_EQ(s, "unchanged");
    aSerializeUnit wide;
    loadData(wide, hex(data));
    std::wstring w = L"unchanged";
    EXPECT_EQ(errorOf([&] { serializeWideString(wide, w); }), ErrNoData) << data;
    EXPECT_EQ(w, L"unchanged");
  }
}

TEST(SerializeException, MessagesByCode) {
  const char* expected[] = {
      "The previous operation has not been finished.",
      "There is no current operation.",
      "Error opening file: 'N'.",
      "CRC failed in file: 'N'.",
      "Error in size type, possible variables order violating.",
      "There is no more data in saved object.",
      "Not all data has been claimed from saved object.",
      "There are no more saved child objects.",
      "Not all child objects has been claimed from saved object.",
      "Entity 'N' not found.",
      "Load object 'N' not exist.",
      "Error creating file: 'N'.",
      "Bad value in saved object.",
  };
  // Codes 0 to 12 have messages, and the name given is put where 'N' appears.
  for (int code = 0; code < 13; ++code) EXPECT_EQ(aSerializeException(code, "N").getMessage(), expected[code]);
  // Codes outside that range give an empty message, and the name defaults to empty.
  EXPECT_EQ(aSerializeException(13, "N").getMessage(), "");
  EXPECT_EQ(aSerializeException(-1).getMessage(), "");
  EXPECT_EQ(aSerializeException(5).getName(), "");
}

namespace {

// A record in the shape the game's classes use: version byte, fields, sub-objects, a sequence.
struct Record : aClassVersion<Record, 0> {
  Record() = default;
  Record(int32_t n, std::string t) : number(n), text(std::move(t)) {}
  int32_t number = 0;
  std::string text;
  // Each record is one anonymous child of the parent, holding a version check, the number and the
  // text.
  void serialize(aSerializeUnit& parent) {
    auto unit = parent.beginObject("", 0);
    EXPECT_EQ(serializeVersion(*unit, getClassVersion()), 0);
    serializeValue(*unit, number);
    serializeStdString(*unit, text);
    unit->endOperation();
  }
};

struct Room : aSerializeEntity, aClassVersion<Room, 3> {
  Room() : aSerializeEntity("Room1", 1) {}
  bool visited = false;
  float light = 0;
  std::vector<Record> records;
  uint8_t loadedVersion = 0;
  void serialize(aSerializeUnit& parent) {
    // The unit is opened as the named entity "Room1" with flag 1, as given in the constructor.
    auto unit = beginEntityObject(parent);
    loadedVersion = serializeVersion(*unit, getClassVersion());
    serializeValue(*unit, visited);
    serializeValue(*unit, light);
    uint32_t count = static_cast<uint32_t>(records.size());
    unit->serializeSize(count);
    if (unit->getMode() == aSerializeUnit::Loading) {
      // Each record is a child unit: a count larger than the children left is damage.
      if (count > unit->childrenLeft()) throw aSerializeException(ErrNoChild);
      records.resize(count);
    }
    // The records are read and written in order, each as the parent unit's next anonymous child.
    for (Record& r : records) r.serialize(*unit);
    unit->endOperation();
  }
};

}  // namespace

TEST(SerializeObjects, ObjectPatternRoundTrip) {
  EXPECT_EQ(Room::getClassVersion(), 3);
  EXPECT_FALSE(Room().isVersionChosenAtRunTime());
  Room room;
  room.visited = true;
  room.light = 0.75f;
  room.records = {{-5, "first"}, {1 << 20, "second"}};
  aSerializeUnit root;
  root.beginSave(true, false);
  room.serialize(root);
  root.endOperation();
  ASSERT_TRUE(root.hasEntity("Room1"));

  aSerializeUnit loaded;
  loadImage(loaded, makeFileImage(root));
  Room back;
  back.serialize(loaded);
  EXPECT_EQ(back.loadedVersion, 3);
  // The loaded flag is 1, the same flag the entity was saved with.
  EXPECT_EQ(back.getEntityFlag(), 1);
  EXPECT_TRUE(back.visited);
  EXPECT_EQ(back.light, 0.75f);
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[0].number, -5);
  EXPECT_EQ(back.records[1].text, "second");
  EXPECT_NO_THROW(loaded.endOperation());

  // Read in a different order than written: the checks catch it.
  aSerializeUnit misordered;
  loadImage(misordered, makeFileImage(root));
  auto unit = misordered.beginObject("Room1", 1);
  uint32_t count = 0;
  uint8_t version = 0;
  // The version is taken as a raw byte, so serializeSize meets the field bytes written next
  // instead of a size tag.
  unit->serializeBytes(&version, 1);
  EXPECT_EQ(errorOf([&] { unit->serializeSize(count); }), ErrSizeType);
}
