#include "support/sound_files.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "support/test_support.h"

namespace testing_support {
namespace {

struct Sink {
  std::string bytes;
  sf_count_t pos = 0;
};

sf_count_t sinkLength(void* user) { return sf_count_t(static_cast<Sink*>(user)->bytes.size()); }
sf_count_t sinkSeek(sf_count_t offset, int whence, void* user) {
  Sink& s = *static_cast<Sink*>(user);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s.pos : sf_count_t(s.bytes.size());
  s.pos = base + offset;
  return s.pos;
}
sf_count_t sinkRead(void* ptr, sf_count_t count, void* user) {
  Sink& s = *static_cast<Sink*>(user);
  const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, sf_count_t(s.bytes.size()) - s.pos));
  std::memcpy(ptr, s.bytes.data() + s.pos, size_t(n));
  s.pos += n;
  return n;
}
sf_count_t sinkWrite(const void* ptr, sf_count_t count, void* user) {
  Sink& s = *static_cast<Sink*>(user);
  if (size_t(s.pos + count) > s.bytes.size()) s.bytes.resize(size_t(s.pos + count));
  std::memcpy(s.bytes.data() + s.pos, ptr, size_t(count));
  s.pos += count;
  return count;
}
sf_count_t sinkTell(void* user) { return static_cast<Sink*>(user)->pos; }

}  // namespace

std::string makeSoundFile(const ToneSpec& spec) {
  SF_INFO info{};
  info.samplerate = spec.rate;
  info.channels = spec.channels;
  switch (spec.format) {
    case SoundFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT; break;
    case SoundFormat::Ogg: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case SoundFormat::Mp3: info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; break;
  }
  SF_VIRTUAL_IO io = {sinkLength, sinkSeek, sinkRead, sinkWrite, sinkTell};
  Sink sink;
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
  if (!file) return std::string();
  const size_t frames = size_t(int64_t(spec.rate) * spec.ms / 1000);
  std::vector<float> data(frames * size_t(spec.channels));
  for (size_t i = 0; i < frames; ++i) {
    const float v = spec.frequency > 0.0f
                        ? spec.level * std::sin(2.0f * float(M_PI) * spec.frequency * float(i) / float(spec.rate))
                        : spec.level;
    for (int c = 0; c < spec.channels; ++c) data[i * size_t(spec.channels) + size_t(c)] = v;
  }
  sf_writef_float(file, data.data(), sf_count_t(frames));
  sf_close(file);
  return sink.bytes;
}

void writeSoundFile(const std::string& path, const ToneSpec& spec) { writeFile(path, makeSoundFile(spec)); }

}  // namespace testing_support
