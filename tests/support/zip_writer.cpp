/*
 * Serialises queued entries into a zip archive held in a string. addFile and addDirectory append
 * Entry records to m_entries in call order. bytes() walks them once, writing each local header and
 * its data while building the matching central directory record, then appends the central
 * directory and the end record. Deflated members are compressed when added, so bytes() only lays
 * out bytes already stored; save() writes that result to disk.
 */
#include "support/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

#include "support/test_support.h"

namespace testing_support {
namespace {

// Writes the low 16 bits little-endian, so 0x1234 gives 0x34 then 0x12; any higher bits are
// dropped.
void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::string rawDeflate(const std::string& data) {
  z_stream zs{};
  // Negative window bits give raw deflate data with no zlib header or checksum, the form a zip
  // member holds; the CRC is kept separately in the headers.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("deflateInit2 failed");
  // deflateBound sizes the buffer so that one Z_FINISH call can finish the stream; any result
  // other than Z_STREAM_END is thrown as a failure after the stream is released.
  std::string out(deflateBound(&zs, data.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

constexpr uint16_t DosTime = (12 << 11) | (30 << 5);           // 12:30:00
constexpr uint16_t DosDate = ((2008 - 1980) << 9) | (5 << 5) | 17;  // 2008-05-17

}  // namespace

ZipWriter& ZipWriter::addFile(const std::string& name, const std::string& data, Method method,
                              std::optional<uint32_t> declaredSize) {
  Entry e;
  e.name = name;
  e.method = method == Method::Deflated ? 8 : 0;
  // Deflated data is compressed here, so stored holds exactly the archive's bytes and its length
  // becomes the compressed size.
  e.stored = method == Method::Deflated ? rawDeflate(data) : data;
  // The CRC always covers the real uncompressed data, even when declaredSize replaces the size.
  e.crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  e.size = declaredSize ? *declaredSize : static_cast<uint32_t>(data.size());
  m_entries.push_back(std::move(e));
  return *this;
}

ZipWriter& ZipWriter::addDirectory(const std::string& name) {
  Entry e;
  e.name = name.empty() || name.back() != '/' ? name + "/" : name;
  e.directory = true;
  m_entries.push_back(std::move(e));
  return *this;
}

std::string ZipWriter::bytes() const {
  std::string out;
  std::string central;
  for (const Entry& e : m_entries) {
    // This local header's offset is needed later in the central record; offsets and sizes are
    // 32-bit and entry counts 16-bit, with no Zip64 fields.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    put32(out, 0x04034b50);
    put16(out, e.directory ? 10 : 20);
    put16(out, 0);
    put16(out, e.method);
    put16(out, DosTime);
    put16(out, DosDate);
    put32(out, e.crc);
    // The compressed size is the stored length and the uncompressed size is e.size, which may be
    // the declared value.
    put32(out, static_cast<uint32_t>(e.stored.size()));
    put32(out, e.size);
    put16(out, static_cast<uint32_t>(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += e.stored;

    put32(central, 0x02014b50);
    put16(central, 20);
    put16(central, e.directory ? 10 : 20);
    put16(central, 0);
    put16(central, e.method);
    put16(central, DosTime);
    put16(central, DosDate);
    put32(central, e.crc);
    put32(central, static_cast<uint32_t>(e.stored.size()));
    put32(central, e.size);
    put16(central, static_cast<uint32_t>(e.name.size()));
    put16(central, 0);  // extra
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    // The external attributes set the DOS directory bit for directories and the archive bit for
    // files.
    put32(central, e.directory ? 0x10 : 0x20);
    put32(central, offset);
    central += e.name;
  }
  const uint32_t centralOffset = static_cast<uint32_t>(out.size());
  out += central;
  // The end record holds two disk numbers of 0, this disk's entry count and the total entry count,
  // the central directory's size and offset, and an empty comment.
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(m_entries.size()));
  put16(out, static_cast<uint32_t>(m_entries.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, centralOffset);
  put16(out, 0);
  return out;
}

void ZipWriter::save(const std::string& path) const { writeFile(path, bytes()); }

}  // namespace testing_support
