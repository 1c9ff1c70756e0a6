#include "platform/flash.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/pixel_formats.h"

namespace plat {

namespace {

constexpr size_t kPrefixBytes = 8;  // signature, version, file length
// The largest header after the prefix: a rectangle of 5 + 4 × 31 bits, frame rate and frame count.
constexpr size_t kMaxHeaderBytes = (5 + 4 * 31 + 7) / 8 + 4;
constexpr size_t kReadChunk = 4096;

void fail(std::string* error, const char* reason) {
  if (error) *error = reason;
}

// Bits of a header, most significant first.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool read(unsigned count, uint32_t& out) {
    out = 0;
    for (unsigned i = 0; i < count; ++i, ++m_bit) {
      if (m_bit / 8 >= m_size) return false;
      out = out << 1 | (m_data[m_bit / 8] >> (7 - m_bit % 8) & 1u);
    }
    return true;
  }
  bool readSigned(unsigned count, int32_t& out) {
    uint32_t v = 0;
    if (!read(count, v)) return false;
    // Sign-extend a field of count bits (count is at most 31).
    out = count && (v >> (count - 1) & 1u) ? int32_t(v | ~((1u << count) - 1)) : int32_t(v);
    return true;
  }
  size_t bytesUsed() const { return (m_bit + 7) / 8; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_bit = 0;
};

// The header fields after the prefix.
bool readFields(const uint8_t* data, size_t size, FlashMovie& movie, std::string* error) {
  BitReader bits(data, size);
  uint32_t nbits = 0;
  int32_t rect[4] = {};
  bool ok = bits.read(5, nbits);
  for (int i = 0; ok && i < 4; ++i) ok = bits.readSigned(nbits, rect[i]);
  const size_t at = bits.bytesUsed();
  if (!ok || size - at < 4) {
    fail(error, "the movie header is cut short");
    return false;
  }
  // Twips, in the order x min, x max, y min, y max.
  movie.stageWidth = int32_t((int64_t(rect[1]) - rect[0]) / 20);
  movie.stageHeight = int32_t((int64_t(rect[3]) - rect[2]) / 20);
  movie.frameRate = uint16_t(loadLE16(data + at));
  movie.frameCount = uint16_t(loadLE16(data + at + 2));
  return true;
}

// Inflates the start of a compressed body until out is full or the data ends; the bytes made.
size_t inflateStart(const uint8_t* data, size_t size, uint8_t* out, size_t outSize) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return 0;
  z.next_in = const_cast<uint8_t*>(data);
  z.avail_in = uInt(std::min<size_t>(size, 0x7FFFFFFF));
  z.next_out = out;
  z.avail_out = uInt(outSize);
  int r = Z_OK;
  while (z.avail_out > 0 && r == Z_OK) r = inflate(&z, Z_SYNC_FLUSH);
  const size_t made = outSize - z.avail_out;
  inflateEnd(&z);
  return made;
}

}  // namespace

bool readFlashMovie(const uint8_t* data, size_t size, FlashMovie& movie, std::string* error) {
  if (size < 3 || data[1] != 'W' || data[2] != 'S' || (data[0] != 'F' && data[0] != 'C')) {
    fail(error, size >= 3 && data[0] == 'Z' && data[1] == 'W' && data[2] == 'S' ? "LZMA-compressed movies are not supported"
                                                                                 : "not a Flash movie");
    return false;
  }
  if (size < kPrefixBytes) {
    fail(error, "the movie header is cut short");
    return false;
  }
  FlashMovie m;
  m.compressed = data[0] == 'C';
  m.version = data[3];
  m.fileLength = loadLE32(data + 4);
  if (!m.compressed) {
    if (!readFields(data + kPrefixBytes, size - kPrefixBytes, m, error)) return false;
  } else {
    uint8_t header[kMaxHeaderBytes];
    const size_t made = inflateStart(data + kPrefixBytes, size - kPrefixBytes, header, sizeof header);
    if (!readFields(header, made, m, error)) return false;
  }
  movie = m;
  return true;
}

bool FlashControl::loadMovie(const std::string& path, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    fail(error, "the file cannot be opened");
    return false;
  }
  // A plain header lies within the first bytes; a compressed one is inflated from as much of the body
  // as it needs, read a piece at a time.
  std::vector<uint8_t> bytes;
  FlashMovie movie;
  std::string reason;
  for (;;) {
    const size_t old = bytes.size();
    bytes.resize(old + kReadChunk);
    const size_t got = std::fread(bytes.data() + old, 1, kReadChunk, file.get());
    bytes.resize(old + got);
    if (readFlashMovie(bytes.data(), bytes.size(), movie, &reason)) break;
    const bool mayGrow = got == kReadChunk && reason == "the movie header is cut short";
    if (!mayGrow) {
      fail(error, reason.c_str());
      return false;
    }
  }
  m_movie = movie;
  m_loaded = true;
  m_playing = true;
  anchor(0);
  return true;
}

void FlashControl::anchor(int32_t frame) {
  m_frame = frame;
  m_anchorMs = tickCountMs();
}

uint64_t FlashControl::framesSinceAnchor() const {
  const uint64_t elapsedMs = uint32_t(tickCountMs() - m_anchorMs);
  return elapsedMs * m_movie.frameRate / (256 * 1000);
}

int32_t FlashControl::frameNow() const {
  if (!m_playing || m_movie.frameCount == 0) return m_frame;
  const uint64_t reached = uint64_t(m_frame) + framesSinceAnchor();
  if (m_loop) return int32_t(reached % m_movie.frameCount);
  return int32_t(std::min<uint64_t>(reached, m_movie.frameCount - 1));
}

void FlashControl::advance() {
  if (!m_loaded || !m_playing || m_loop) return;
  // A movie without loop stops once its last frame has had its time.
  if (uint64_t(m_frame) + framesSinceAnchor() < m_movie.frameCount) return;
  m_playing = false;
  anchor(std::max<int32_t>(m_movie.frameCount - 1, 0));
}

int32_t FlashControl::currentFrame() {
  if (!m_loaded) return 0;
  advance();
  return frameNow();
}

bool FlashControl::isPlaying() {
  advance();
  return m_loaded && m_playing;
}

void FlashControl::setLoop(bool loop) {
  if (m_loaded && m_playing) anchor(currentFrame());
  m_loop = loop;
}

void FlashControl::play() {
  if (!m_loaded) return;
  const int32_t from = currentFrame();
  m_playing = true;
  anchor(from);
}

void FlashControl::stopPlay() {
  if (!m_loaded) return;
  const int32_t at = currentFrame();
  m_playing = false;
  anchor(at);
}

void FlashControl::gotoFrame(int32_t n) {
  if (!m_loaded) return;
  const int32_t last = std::max<int32_t>(m_movie.frameCount - 1, 0);
  anchor(std::clamp(n, 0, last));
}

}  // namespace plat
