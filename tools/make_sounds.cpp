// Writes the demo game's sounds and music: synthesised tones and noise (fixed seeds) in wav, Ogg Vorbis
// and mp3 through libsndfile, with the sound list, the ambient list and ini, and the playlist.
// Usage: make_sounds GAMEDATA_FOLDER (writes Sounds/, Sounds/Ambient/ and Music/ below it).
// The same bytes come out on every run: the Ogg stream serial number, which libsndfile picks from the
// clock, is replaced by a fixed one.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

enum class Format { Wav, Ogg, Mp3 };

// Interleaved float frames.
struct Audio {
  int rate = 22050;
  int channels = 1;
  std::vector<float> data;
  size_t frames() const { return data.size() / size_t(channels); }
};

// The generator's own noise: a 32-bit LCG, so every run gives the same values.
class Noise {
 public:
  explicit Noise(uint32_t seed) : m_state(seed) {}
  float next() {
    m_state = m_state * 1664525u + 1013904223u;
    return float(int32_t(m_state >> 8) - (1 << 23)) / float(1 << 23);
  }

 private:
  uint32_t m_state;
};

Audio silence(int rate, int channels, double seconds) {
  Audio a;
  a.rate = rate;
  a.channels = channels;
  a.data.assign(size_t(seconds * rate) * size_t(channels), 0.0f);
  return a;
}

// Adds a decaying sine (with a 2 ms attack) at a time into every channel, scaled by gain per channel.
void addBell(Audio& a, double at, double freq, double decay, float level, float left = 1.0f, float right = 1.0f) {
  const size_t start = size_t(at * a.rate);
  for (size_t i = start; i < a.frames(); ++i) {
    const double t = double(i - start) / a.rate;
    const double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
    if (env < 1e-4 && t > 0.01) break;
    const float v = float(level * env * std::sin(2.0 * kPi * freq * t));
    a.data[i * size_t(a.channels)] += v * left;
    if (a.channels > 1) a.data[i * size_t(a.channels) + 1] += v * right;
  }
}

// A click: a burst of noise through a one-pole low-pass, decaying fast.
Audio click(uint32_t seed, double decay, double smooth, float level) {
  Audio a = silence(22050, 1, 0.08);
  Noise noise(seed);
  float low = 0.0f;
  for (size_t i = 0; i < a.frames(); ++i) {
    const double t = double(i) / a.rate;
    low += float(smooth) * (noise.next() - low);
    a.data[i] = float(level * std::exp(-t / decay)) * low;
  }
  return a;
}

Audio chime(double base, double seconds) {
  Audio a = silence(22050, 1, seconds);
  const double partials[] = {1.0, 2.0, 2.76, 5.4};
  const float levels[] = {0.45f, 0.2f, 0.12f, 0.05f};
  for (int k = 0; k < 4; ++k) addBell(a, 0.0, base * partials[k], seconds / (2.5 + k), levels[k]);
  return a;
}

// A seamless loop: every partial completes whole cycles over the loop's length.
Audio hum(double seconds, const std::vector<std::pair<int, float>>& cycles, double wobbleCycles) {
  Audio a = silence(22050, 1, seconds);
  const double n = double(a.frames());
  for (size_t i = 0; i < a.frames(); ++i) {
    const double x = double(i) / n;  // 0..1 over the loop
    double v = 0.0;
    for (const auto& [c, level] : cycles) v += level * std::sin(2.0 * kPi * c * x);
    v *= 0.75 + 0.25 * std::sin(2.0 * kPi * wobbleCycles * x);
    a.data[i] = float(v);
  }
  return a;
}

// Wind: low-passed noise whose strength swells; crossfaded end into start so that it loops.
Audio wind(uint32_t seed, double seconds) {
  const double fadeSeconds = 1.0;
  Audio raw = silence(22050, 1, seconds + fadeSeconds);
  Noise noise(seed);
  float low = 0.0f, lower = 0.0f;
  for (size_t i = 0; i < raw.frames(); ++i) {
    const double t = double(i) / raw.rate;
    low += 0.05f * (noise.next() - low);
    lower += 0.3f * (low - lower);
    raw.data[i] = lower * float(1.6 + 0.8 * std::sin(2.0 * kPi * t / 3.7) + 0.4 * std::sin(2.0 * kPi * t / 1.3));
  }
  Audio a = silence(22050, 1, seconds);
  const size_t fade = size_t(fadeSeconds * a.rate);
  for (size_t i = 0; i < a.frames(); ++i) {
    float v = raw.data[i];
    if (i < fade) {
      const float w = float(i) / float(fade);
      v = v * w + raw.data[a.frames() + i] * (1.0f - w);
    }
    a.data[i] = v;
  }
  return a;
}

// Gull-like calls: falling chirps.
Audio gulls(uint32_t seed) {
  Audio a = silence(22050, 1, 2.0);
  Noise noise(seed);
  double at = 0.05;
  for (int call = 0; call < 3; ++call) {
    const double length = 0.22 + 0.05 * noise.next();
    const double f0 = 1900.0 + 200.0 * noise.next(), f1 = 1200.0;
    double phase = 0.0;
    const size_t start = size_t(at * a.rate), end = start + size_t(length * a.rate);
    for (size_t i = start; i < end && i < a.frames(); ++i) {
      const double u = double(i - start) / double(end - start);
      phase += 2.0 * kPi * (f0 + (f1 - f0) * u) / a.rate;
      const double env = std::sin(kPi * u);
      a.data[i] += float(0.3 * env * env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
    }
    at += length + 0.12 + 0.05 * (noise.next() + 1.0);
  }
  return a;
}

// A music track: a melody of bells over a soft chord pad, stereo.
Audio track(const std::vector<int>& melody, const std::vector<int>& chords, double beat, uint32_t seed) {
  const double seconds = beat * double(melody.size()) + 2.0;
  Audio a = silence(22050, 2, seconds);
  auto freq = [](int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); };
  // The pad: one chord per four beats, each note a slow swell.
  for (size_t c = 0; c * 4 < melody.size(); ++c) {
    const int root = chords[c % chords.size()];
    for (int interval : {0, 4, 7}) {
      const double f = freq(root + interval - 12);
      const size_t start = size_t(double(c) * 4.0 * beat * a.rate), length = size_t(4.0 * beat * a.rate);
      for (size_t i = 0; i < length && start + i < a.frames(); ++i) {
        const double u = double(i) / double(length);
        const float v = float(0.06 * std::sin(kPi * u) * std::sin(2.0 * kPi * f * double(i) / a.rate));
        a.data[(start + i) * 2] += v;
        a.data[(start + i) * 2 + 1] += v;
      }
    }
  }
  Noise noise(seed);
  for (size_t n = 0; n < melody.size(); ++n) {
    if (melody[n] < -24) continue;  // a rest
    const float pan = 0.5f + 0.3f * noise.next();
    addBell(a, double(n) * beat, freq(melody[n]), beat * 1.5, 0.25f, 1.0f - pan * 0.5f, 0.5f + pan * 0.5f);
  }
  return a;
}

// Replaces the stream serial number of every Ogg page and recomputes the page checksums.
void fixOggSerial(std::string& bytes, uint32_t serial) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
  size_t pos = 0;
  while (pos + 27 <= bytes.size() && bytes.compare(pos, 4, "OggS") == 0) {
    const size_t segments = uint8_t(bytes[pos + 26]);
    if (pos + 27 + segments > bytes.size()) break;
    size_t body = 0;
    for (size_t s = 0; s < segments; ++s) body += uint8_t(bytes[pos + 27 + s]);
    const size_t length = 27 + segments + body;
    if (pos + length > bytes.size()) break;
    for (int k = 0; k < 4; ++k) {
      bytes[pos + 14 + size_t(k)] = char((serial >> (8 * k)) & 0xFF);
      bytes[pos + 22 + size_t(k)] = 0;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ uint8_t(bytes[pos + i])) & 0xFF];
    for (int k = 0; k < 4; ++k) bytes[pos + 22 + size_t(k)] = char((crc >> (8 * k)) & 0xFF);
    pos += length;
  }
}

bool g_failed = false;

void save(const std::filesystem::path& path, const Audio& audio, Format format) {
  SF_INFO info{};
  info.samplerate = audio.rate;
  info.channels = audio.channels;
  info.format = format == Format::Wav   ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                : format == Format::Ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                        : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  std::filesystem::create_directories(path.parent_path());
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    std::fprintf(stderr, "make_sounds: %s: %s\n", path.c_str(), sf_strerror(nullptr));
    g_failed = true;
    return;
  }
  double quality = 0.4;
  if (format != Format::Wav) sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  // Clip to the file's range.
  std::vector<float> data(audio.data);
  for (float& v : data) v = std::max(-1.0f, std::min(1.0f, v));
  sf_writef_float(file, data.data(), sf_count_t(audio.frames()));
  sf_close(file);
  if (format != Format::Ogg) return;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  fixOggSerial(bytes, 0x4C494748u);
  std::ofstream(path, std::ios::binary) << bytes;
}

void text(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds GAMEDATA_FOLDER\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path sounds = root / "Sounds", ambient = sounds / "Ambient", music = root / "Music";

  save(sounds / "click.wav", click(11, 0.006, 0.6, 0.8f), Format::Wav);
  save(sounds / "click_soft.mp3", click(12, 0.012, 0.2, 0.9f), Format::Mp3);
  save(sounds / "chime.ogg", chime(880.0, 1.6), Format::Ogg);
  save(sounds / "chime_low.wav", chime(440.0, 2.0), Format::Wav);
  save(sounds / "loop_hum.ogg", hum(4.0, {{240, 0.2f}, {360, 0.08f}, {480, 0.05f}}, 2), Format::Ogg);
  save(sounds / "loop_waves.mp3", wind(21, 6.0), Format::Mp3);
  text(sounds / "sounds.list",
       "click.wav {Volume=0.8, SoundGroup=Buttons}\n"
       "click_soft.mp3 {Volume=0.6, SoundGroup=Buttons}\n"
       "chime.ogg {Priority=64}\n"
       "chime_low.wav {Volume=0.7}\n"
       "loop_hum.ogg {StreamPlay=1, Volume=0.5}\n"
       "loop_waves.mp3 {StreamPlay=1}\n");

  save(ambient / "gulls.ogg", gulls(31), Format::Ogg);
  save(ambient / "wind.ogg", wind(32, 8.0), Format::Ogg);
  {
    Audio bell = silence(22050, 1, 3.0);
    addBell(bell, 0.0, 523.0, 0.9, 0.35f);
    addBell(bell, 0.0, 1307.0, 0.4, 0.12f);
    addBell(bell, 1.4, 523.0, 0.7, 0.25f);
    addBell(bell, 1.4, 1307.0, 0.3, 0.08f);
    save(ambient / "bell_buoy.wav", bell, Format::Wav);
  }
  text(ambient / "ambient.list",
       "gulls.ogg {}\n"
       "wind.ogg {StreamPlay=1}\n"
       "bell_buoy.wav {Volume=0.8}\n");
  text(ambient / "lighthouse.ini",
       "; The shore below the lighthouse.\n"
       "[gulls]\nvolume = 0.4/0.7\npan = -0.8/0.8\npause = 4/9\ndelay = 1/3\n\n"
       "[wind]\nloop = 1\nplaytime = 8/14\nfade = 2\nvolume = 0.3/0.5\npause = 2/5\n\n"
       "[bell_buoy]\nvolume = 0.5\npan = -0.3, 0.3\npause = 6/12\ndelay = 3/6\n");

  // Semitones above A3; below -24 is a rest.
  save(music / "theme.ogg",
       track({0, 3, 7, 10, 12, 10, 7, 3, 5, 8, 12, 8, 7, -99, 3, 2, 0, 3, 7, 12, 15, 12, 10, 7, 5, 3, 2, -99, 0, -99, -99, -99},
             {0, 5, 8, 7}, 0.6, 41),
       Format::Ogg);
  save(music / "shore.ogg",
       track({7, -99, 5, 3, 2, -99, 3, 5, 7, 10, 7, -99, 5, 3, 0, -99, 2, 3, 5, -99, 3, 2, -2, -99, 0, -99, -99, -99},
             {0, 3, 5, 7}, 0.75, 42),
       Format::Ogg);
  // The main menu's tune and the one of a completed game: short, so the data stays small.
  save(music / "winter_dream.ogg",
       track({12, -99, 10, 7, 8, -99, 7, 3, 5, 7, 8, 10, 7, -99, -99, -99}, {0, 8, 3, 10}, 0.7, 43), Format::Ogg);
  save(music / "pure_love.ogg",
       track({0, 4, 7, 12, 11, 7, 9, -99, 5, 9, 12, 16, 14, -99, 12, -99}, {0, 9, 5, 7}, 0.6, 44), Format::Ogg);
  // The lantern's cut-scene switches to this one at its second key frame: slow and rising.
  save(music / "lantern.ogg",
       track({0, -99, 2, 3, 7, -99, 5, 3, 7, 10, 12, -99, 10, 7, 12, -99}, {0, 5, 3, 7}, 0.8, 45), Format::Ogg);
  text(music / "playlist.txt", "theme.ogg\nshore.ogg\nwinter_dream.ogg\npure_love.ogg\nlantern.ogg\n");

  // The main menu's surroundings: the shore's sounds in the ambient list and a set of their own.
  text(ambient / "_sounds.list",
       "gulls.ogg {}\n"
       "wind.ogg {StreamPlay=1}\n"
       "bell_buoy.wav {Volume=0.8}\n");
  text(sounds / "main_menu_ambient.ini",
       "; The night shore behind the main menu.\n"
       "[wind]\nloop = 1\nplaytime = -1\nfade = 3\nvolume = 0.25/0.4\n\n"
       "[gulls]\nvolume = 0.2/0.35\npan = -0.9/-0.3, 0.3/0.9\npause = 9/16\ndelay = 4/8\n\n"
       "[bell_buoy]\nvolume = 0.3/0.45\npan = 0.4/0.7\npause = 12/20\ndelay = 2/5\n");

  if (g_failed) return 1;
  std::printf("make_sounds: %s written\n", root.c_str());
  return 0;
}
