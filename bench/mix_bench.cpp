// Mixing benchmark: 64 looping voices (samples of four rates, each with its own volume and pan, in four
// channel groups with volumes under one parent group) mixed for 10 s of output by the sound system's
// mixer on the silent output; against a plain loop that sums the same decoded buffers with the same
// gains, and against SDL_MixAudioFormat (one volume per voice, no pan: SDL offers no more), in one run.
// Prints the time per second of audio, the ratios, and exits with 2 when the mixer takes more than
// twice the plain loop's time.
//
//   bench_mix [seconds of output per round, default 10] [rounds, default 3]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/allocator.h"
#include "platform/audio.h"

using namespace plat::audio;

namespace {

constexpr int kVoices = 64;
constexpr size_t kChunk = 1024;  // frames per mix call, as a device asks
constexpr int kRates[] = {22050, 32000, 44100, 48000};

// A mono 16-bit wav of a tone.
std::string makeWav(int rate, double seconds, double freq) {
  const uint32_t frames = uint32_t(rate * seconds);
  std::string b;
  auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
  b += "RIFF";
  u32(36 + frames * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(frames * 2);
  for (uint32_t i = 0; i < frames; ++i) u16(uint16_t(int16_t(8000.0 * std::sin(2.0 * M_PI * freq * i / rate))));
  return b;
}

struct Voice {
  std::string wav;
  float volume, pan;
  int group;
  std::vector<float> pcm;  // stereo at the output rate, for the plain loops
  size_t pos = 0;
};

// Decodes a wav and converts it to stereo float at the output rate with SDL's converter, so that the
// plain loops only add (the sound system keeps the file's rate and mono, and steps through it).
std::vector<float> decode(const std::string& wav, int outRate) {
  const auto* p = reinterpret_cast<const uint8_t*>(wav.data());
  int rate;
  std::memcpy(&rate, p + 24, 4);
  uint32_t bytes;
  std::memcpy(&bytes, p + 40, 4);
  std::vector<float> stereo(bytes / 2 * 2);
  for (size_t i = 0; i < bytes / 2; ++i) {
    int16_t s;
    std::memcpy(&s, p + 44 + 2 * i, 2);
    stereo[2 * i] = stereo[2 * i + 1] = float(s) / 32768.0f;
  }
  if (rate == outRate) return stereo;
  SDL_AudioStream* conv = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, AUDIO_F32SYS, 2, outRate);
  SDL_AudioStreamPut(conv, stereo.data(), int(stereo.size() * sizeof(float)));
  SDL_AudioStreamFlush(conv);
  std::vector<float> out(size_t(SDL_AudioStreamAvailable(conv)) / sizeof(float));
  const int got = SDL_AudioStreamGet(conv, out.data(), int(out.size() * sizeof(float)));
  out.resize(size_t(std::max(got, 0)) / sizeof(float));
  SDL_FreeAudioStream(conv);
  return out;
}

using Clock = std::chrono::steady_clock;

template <class F>
double bestSeconds(int rounds, F&& run) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

  System::useTestOutput(true);
  System* system = nullptr;
  System::create(&system);
  system->setOutput(OutputType::NoSound);
  if (system->init(64, 0, nullptr) != Ok) {
    std::fprintf(stderr, "the sound system does not start\n");
    return 1;
  }
  const int rate = system->outputRate();
  const size_t totalFrames = size_t(seconds * rate);

  ChannelGroup* parent = nullptr;
  system->createChannelGroup("parent", &parent);
  parent->setVolume(0.9f);
  ChannelGroup* groups[4];
  const float groupVolumes[4] = {1.0f, 0.8f, 0.6f, 0.5f};
  for (int g = 0; g < 4; ++g) {
    system->createChannelGroup(("group" + std::to_string(g)).c_str(), &groups[g]);
    parent->addGroup(groups[g]);
    groups[g]->setVolume(groupVolumes[g]);
  }

  std::vector<Voice> voices(kVoices);
  std::vector<Sound*> sounds;
  for (int i = 0; i < kVoices; ++i) {
    Voice& v = voices[size_t(i)];
    v.wav = makeWav(kRates[i % 4], 1.0 + 0.25 * (i % 7), 110.0 + 13.0 * i);
    v.volume = 0.2f + 0.7f * float((i * 37) % 64) / 63.0f;
    v.pan = -1.0f + 2.0f * float((i * 23) % 64) / 63.0f;
    v.group = (i / 4) % 4;
    v.pcm = decode(v.wav, rate);
    Sound* sound = nullptr;
    if (system->createSound(v.wav.data(), uint32_t(v.wav.size()), ModeCreateSample | ModeOpenMemory, &sound) != Ok) {
      std::fprintf(stderr, "voice %d does not load\n", i);
      return 1;
    }
    sounds.push_back(sound);
    Channel ch;
    system->playSound(ChannelFree, sound, true, &ch);
    ch.setMode(ModeLoopNormal);
    ch.setVolume(v.volume);
    ch.setPan(v.pan);
    ch.setChannelGroup(groups[v.group]);
    ch.setPaused(false);
  }

  std::vector<float> out(kChunk * 2);
  const double layer = bestSeconds(rounds, [&] {
    for (size_t done = 0; done < totalFrames; done += kChunk) system->mix(out.data(), std::min(kChunk, totalFrames - done));
  });

  // A mixer that skipped its voices would win unfairly: its output must carry them.
  double energy = 0.0;
  for (float v : out) energy += double(v) * v;
  if (energy == 0.0) {
    std::fprintf(stderr, "the mixer gave silence\n");
    return 1;
  }

  // The same sums written plainly: gains worked out once, then multiply-add per frame with looping.
  const double plain = bestSeconds(rounds, [&] {
    for (size_t done = 0; done < totalFrames; done += kChunk) {
      const size_t n = std::min(kChunk, totalFrames - done);
      std::fill(out.begin(), out.begin() + std::ptrdiff_t(2 * n), 0.0f);
      for (Voice& v : voices) {
        const float gain = v.volume * groupVolumes[v.group] * 0.9f;
        const float gl = gain * std::min(1.0f, 1.0f - v.pan), gr = gain * std::min(1.0f, 1.0f + v.pan);
        const size_t length = v.pcm.size() / 2;
        for (size_t k = 0; k < n; ++k) {
          if (v.pos >= length) v.pos = 0;
          out[2 * k] += v.pcm[2 * v.pos] * gl;
          out[2 * k + 1] += v.pcm[2 * v.pos + 1] * gr;
          ++v.pos;
        }
      }
      for (size_t k = 0; k < 2 * n; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
    }
  });

  // SDL's mixer: one call per voice and contiguous piece, with a volume of 0..128 and no pan.
  const double sdl = bestSeconds(rounds, [&] {
    for (size_t done = 0; done < totalFrames; done += kChunk) {
      const size_t n = std::min(kChunk, totalFrames - done);
      std::fill(out.begin(), out.begin() + std::ptrdiff_t(2 * n), 0.0f);
      for (Voice& v : voices) {
        const int volume = int(std::lround(v.volume * groupVolumes[v.group] * 0.9f * SDL_MIX_MAXVOLUME));
        const size_t length = v.pcm.size() / 2;
        for (size_t k = 0; k < n;) {
          if (v.pos >= length) v.pos = 0;
          const size_t take = std::min(n - k, length - v.pos);
          SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data() + 2 * k),
                             reinterpret_cast<const Uint8*>(v.pcm.data() + 2 * v.pos), AUDIO_F32SYS,
                             Uint32(take * 2 * sizeof(float)), volume);
          v.pos += take;
          k += take;
        }
      }
    }
  });

  for (Sound* s : sounds) s->release();
  for (ChannelGroup* g : groups) g->release();
  parent->release();
  system->release();

  const double perSecond = 1000.0 / seconds;
  std::printf("Mix: %d looping voices at 22050/32000/44100/48000 Hz, volume, pan and group volumes, "
              "to %d Hz stereo float in %zu-frame blocks; best of %d rounds of %.1f s of output\n",
              kVoices, rate, kChunk, rounds, seconds);
  std::printf("  %-44s %8.3f ms per second of audio\n", "sound system mixer", layer * perSecond);
  std::printf("  %-44s %8.3f ms per second of audio\n", "plain loop, same buffers and gains", plain * perSecond);
  std::printf("  %-44s %8.3f ms per second of audio\n", "SDL_MixAudioFormat (volume only)", sdl * perSecond);
  std::printf("  Ratio mixer / plain loop: %.3f\n", layer / plain);
  std::printf("  Ratio mixer / SDL_MixAudioFormat: %.3f\n", layer / sdl);
  return layer > 2.0 * plain ? 2 : 0;
}
