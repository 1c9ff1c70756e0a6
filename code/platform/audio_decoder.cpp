/*
 * Implements Decoder by handing libsndfile virtual I/O callbacks that read the caller's bytes in
 * place. The callbacks keep their position in the decoder's Memory, which open fills before
 * sf_open_virtual and which stays at one address because the decoder lives on the heap. read then
 * yields interleaved floats, narrowing files of more than two channels to their first two through
 * a scratch buffer.
 */
#include "platform/audio_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace plat::audio {
namespace {

using Memory = Decoder::Memory;

sf_count_t memLength(void* user) { return static_cast<Memory*>(user)->size; }

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
  Memory& m = *static_cast<Memory*>(user);
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = m.pos; break;
    case SEEK_END: base = m.size; break;
    default: return -1;
  }
  // Offsets are checked before adding, so a hostile value cannot overflow.
  if (offset < -base || offset > m.size - base) return -1;
  m.pos = base + offset;
  return m.pos;
}

sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
  Memory& m = *static_cast<Memory*>(user);
  if (count <= 0) return 0;
  // The seek check keeps pos within 0..size, so the copy never leaves the caller's bytes.
  const sf_count_t n = std::min<sf_count_t>(count, m.size - m.pos);
  if (n <= 0) return 0;
  std::memcpy(ptr, m.data + m.pos, size_t(n));
  m.pos += n;
  return n;
}

// Writes always report nothing written, since the file is only opened for reading.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* user) { return static_cast<Memory*>(user)->pos; }

constexpr int kMaxChannels = 64;
constexpr int kMaxRate = 768000;

}  // namespace

std::unique_ptr<Decoder> Decoder::open(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0) {
    if (error) *error = "no data";
    return nullptr;
  }
  std::unique_ptr<Decoder> d(new Decoder());
  d->m_memory = Memory{data, int64_t(size), 0};
  // One table serves every decoder: each callback finds its Memory through the user pointer, not
  // the table.
  static SF_VIRTUAL_IO io = {memLength, memSeek, memRead, memWrite, memTell};
  SF_INFO info{};
  d->m_file = sf_open_virtual(&io, SFM_READ, &info, &d->m_memory);
  if (!d->m_file) {
    if (error) *error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 || info.samplerate > kMaxRate) {
    if (error) *error = "unsupported channel count or rate";
    // Returning null destroys d, and its destructor closes the already opened file.
    return nullptr;
  }
  d->m_rate = info.samplerate;
  d->m_channels = info.channels;
  // A count of zero, negative or SF_COUNT_MAX means the header gives no length, reported as 0.
  d->m_frames = info.frames > 0 && info.frames != SF_COUNT_MAX ? uint64_t(info.frames) : 0;
  return d;
}

Decoder::~Decoder() {
  if (m_file) sf_close(m_file);
}

size_t Decoder::read(float* out, size_t count) {
  if (!m_file || count == 0) return 0;
  if (m_channels <= 2) {
    const sf_count_t n = sf_readf_float(m_file, out, sf_count_t(count));
    return n > 0 ? size_t(n) : 0;
  }
  // The scratch only grows: reading 1024 frames of a 6-channel file makes it 6144 floats and keeps
  // that size.
  if (m_scratchFrames < count) {
    m_scratch.reset(new float[count * size_t(m_channels)]);
    m_scratchFrames = count;
  }
  const sf_count_t n = sf_readf_float(m_file, m_scratch.get(), sf_count_t(count));
  if (n <= 0) return 0;
  for (sf_count_t i = 0; i < n; ++i) {
    out[2 * i] = m_scratch[size_t(i) * size_t(m_channels)];
    out[2 * i + 1] = m_scratch[size_t(i) * size_t(m_channels) + 1];
  }
  return size_t(n);
}

bool Decoder::seek(uint64_t frame) {
  if (!m_file) return false;
  return sf_seek(m_file, sf_count_t(frame), SEEK_SET) >= 0;
}

}  // namespace plat::audio
