#include "ox2k/sound/a_theoraVideo.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "platform/clock.h"
#include "platform/folders.h"

// The decoder state block: one allocation, zeroed when the video closes.
struct aTheoraVideoState {
  ogg_sync_state sync;
  ogg_page page;
  ogg_stream_state stream;
  ogg_packet packet;
  theora_info info;
  theora_comment comment;
  theora_state decoder;
  yuv_buffer yuv;
  bool syncReady;
  bool streamReady;
  bool infoReady;
  bool decoderReady;
};

namespace {

// The largest coded side the player accepts: the texture cannot be larger, and the decoder would
// allocate planes for whatever a damaged header claims.
constexpr uint32_t kMaxSide = 8192;

void zeroState(aTheoraVideoState& s) { std::memset(static_cast<void*>(&s), 0, sizeof s); }

aTheoraVideo::ColorTables makeColorTables() {
  aTheoraVideo::ColorTables t{};
  for (int32_t i = 0; i < 256; ++i) {
    t.y[i] = (298 * i - 4768) >> 8;
    t.redFromV[i] = (409 * i - 52224) >> 8;
    t.greenFromV[i] = (208 * i - 26496) >> 8;
    t.greenFromU[i] = (100 * i - 12672) >> 8;
    t.blueFromU[i] = (516 * i - 65920) >> 8;
    t.yIndex[i] = t.y[i];
  }
  for (int32_t j = -384; j < 640; ++j) {
    t.clampStore[j + 384] = uint8_t(std::clamp(j, 0, 255));
    t.clampRed[j + 384] = uint32_t(t.clampStore[j + 384]) << 16;
    t.clampGreen[j + 384] = uint32_t(t.clampStore[j + 384]) << 8;
    t.clampBlue[j + 384] = t.clampStore[j + 384];
  }
  return t;
}

// The clamp tables of one chroma pair, each moved by its chroma term: a texel's channel is then the
// entry at the luma value (green subtracts its term).
struct Chroma {
  const uint32_t* red;
  const uint32_t* green;
  const uint32_t* blue;
};

inline Chroma chroma(const aTheoraVideo::ColorTables& t, uint8_t u, uint8_t v) {
  return {t.clampRed + 384 + t.redFromV[v], t.clampGreen + 384 - (t.greenFromV[v] + t.greenFromU[u]),
          t.clampBlue + 384 + t.blueFromU[u]};
}

// One texel from a luma sample and its chroma pair; the alpha byte is kept. An opaque texture's alpha
// is known to be 255, which spares reading the texel.
template <bool Opaque>
inline uint32_t texel(const aTheoraVideo::ColorTables& t, uint8_t luma, const Chroma& c, const uint32_t& old) {
  const ptrdiff_t y = t.yIndex[luma];
  const uint32_t alpha = Opaque ? 0xFF000000u : old & 0xFF000000u;
  return alpha | c.red[y] | c.green[y] | c.blue[y];
}

// Converts one or two luma rows (y1 null for one) that share a chroma row, width pixels starting at
// luma column x0; chroma sample c serves luma columns 2c and 2c + 1. The texture never overlaps the
// decoder's planes.
template <bool Opaque>
void convertRows(const aTheoraVideo::ColorTables& t, const uint8_t* __restrict y0, const uint8_t* __restrict y1,
                 const uint8_t* __restrict u, const uint8_t* __restrict v, uint32_t* __restrict d0,
                 uint32_t* __restrict d1, int32_t x0, int32_t width) {
  auto pixels = [&](int32_t x, int32_t count) {
    const int32_t i = (x0 + x) >> 1;
    const Chroma c = chroma(t, u[i], v[i]);
    for (int32_t p = x; p < x + count; ++p) {
      d0[p] = texel<Opaque>(t, y0[p], c, d0[p]);
      if (y1) d1[p] = texel<Opaque>(t, y1[p], c, d1[p]);
    }
  };
  int32_t x = 0;
  if (width > 0 && (x0 & 1)) pixels(x++, 1);  // an odd start shares its chroma with the column before it
  // The common case: 2 × 2 blocks, one chroma pair each.
  const uint8_t* uc = u + ((x0 + x) >> 1);
  const uint8_t* vc = v + ((x0 + x) >> 1);
  if (y1) {
    // Two texels of a row are stored at once.
    auto store = [](uint32_t* d, uint32_t first, uint32_t second) {
      const uint64_t both = std::endian::native == std::endian::little ? uint64_t(first) | uint64_t(second) << 32
                                                                       : uint64_t(second) | uint64_t(first) << 32;
      std::memcpy(d, &both, sizeof both);
    };
    for (; x + 1 < width; x += 2, ++uc, ++vc) {
      const Chroma c = chroma(t, *uc, *vc);
      store(d0 + x, texel<Opaque>(t, y0[x], c, d0[x]), texel<Opaque>(t, y0[x + 1], c, d0[x + 1]));
      store(d1 + x, texel<Opaque>(t, y1[x], c, d1[x]), texel<Opaque>(t, y1[x + 1], c, d1[x + 1]));
    }
  } else {
    for (; x + 1 < width; x += 2) pixels(x, 2);
  }
  if (x < width) pixels(x, 1);
}

}  // namespace

const aTheoraVideo::ColorTables& aTheoraVideo::GetColorTables() {
  static const ColorTables tables = makeColorTables();
  return tables;
}

std::string aTheoraVideo::RealPath(const std::string& path, bool overwrite) {
  aFileServer* files = aFileServer::get();
  if (file_existsOnDisk(path)) return plat::diskPath(files ? files->manglePath(path) : path);
  return files ? files->getRealFile(path, overwrite) : std::string();
}

aTheoraVideo::aTheoraVideo() : m_state(std::make_unique<aTheoraVideoState>()) {
  zeroState(*m_state);
  m_texture.create(1, 1);
}

aTheoraVideo::~aTheoraVideo() {
  stopAudio();
  Close();
}

void aTheoraVideo::stopAudio() {
  for (aSound& track : m_audio) track.Stop();
  m_audio.clear();
}

void aTheoraVideo::startAudio() {
  for (aSound& track : m_audio) {
    track.Play(m_loop, false);
    track.SetPaused(false);
  }
}

void aTheoraVideo::freeState() {
  aTheoraVideoState& s = *m_state;
  if (s.decoderReady) theora_clear(&s.decoder);
  if (s.streamReady) ogg_stream_clear(&s.stream);
  if (s.infoReady) {
    theora_comment_clear(&s.comment);
    theora_info_clear(&s.info);
  }
  if (s.syncReady) ogg_sync_clear(&s.sync);
  zeroState(s);
}

bool aTheoraVideo::Play(const std::string& path, bool loop, bool pathFlag, const std::string& audio1,
                        const std::string& audio2, const std::string& subtitles, aImage* mask, bool index,
                        bool keepAudio) {
  Close();
  stopAudio();
  m_currentFrame = m_previousFrame = m_lastKeyFrame = -1;
  m_frameOffset = 0;
  m_accumulator = m_frameTime = m_timeOffset = 0.0;
  m_keepAudio = keepAudio;
  m_playing = true;
  m_pagePositions.clear();
  m_pendingPages.clear();
  m_heldPage = -1;

  m_audio.reserve(2);  // copies of a stream open a stream each: no copies on growing
  for (const std::string* audio : {&audio1, &audio2}) {
    if (audio->empty()) continue;
    aSound track;
    if (track.Load(*audio, kChannelGroup, true)) m_audio.push_back(track);
  }
  if (!subtitles.empty()) {
    if (!m_subtitles) m_subtitles = std::make_unique<aVideoSubtitles>();
    m_subtitles->Load(subtitles);
  }
  // The index is used only when asked for (an index made for an earlier video is dropped).
  if (index && !m_index) m_index = std::make_unique<aVideoSeekIndex>();
  if (!index) m_index.reset();

  auto fail = [this] {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    freeState();
    m_playing = false;
    stopAudio();
    return false;
  };
  const std::string real = RealPath(path, pathFlag);
  if (real.empty()) return fail();
  m_file = std::fopen(real.c_str(), "rb");
  if (!m_file) {
    a_log("aTheoraVideo::Play - File stream open error!");
    return fail();
  }
  if (!parseHeaders()) {
    a_log("aTheoraPlayer: Error parse ogg headers.");
    return fail();
  }
  prepareTexture(mask);

  m_loop = loop;
  m_frameDuration = double(m_state->info.fps_denominator) / double(m_state->info.fps_numerator);
  m_accumulator = m_frameDuration;  // the first update shows a frame at once
  if (m_index) m_index->Load(aVideoSeekIndex::PathFor(path));
  if (!IsBuildingIndex()) startAudio();
  return true;
}

void aTheoraVideo::prepareTexture(aImage* mask) {
  const theora_info& info = m_state->info;
  if (m_texture.getWidth() != info.width || m_texture.getHeight() != info.height) {
    m_texture.create(uint16_t(info.width), uint16_t(info.height));
    m_mask = aImage();  // a new texture has no mask applied yet
    m_opaque = false;
  }
  aImage::LockInfo tex;
  if (!m_texture.lock(tex)) return;
  aImage::LockInfo maskPixels;
  const bool newMask = mask && mask->getData() != m_mask.getData();
  const bool useMask = newMask && mask->lock(maskPixels, nullptr, true);
  if (!mask || (newMask && !useMask)) {
    // No mask (or one that cannot be read): opaque.
    for (uint32_t y = 0; y < tex.rect.height; ++y)
      for (uint32_t x = 0; x < tex.rect.width; ++x) tex.data[y * tex.pitch + x] |= 0xFF000000u;
    m_mask = aImage();
    m_opaque = true;
  } else if (useMask) {
    const uint32_t w = std::min<uint32_t>(tex.rect.width, maskPixels.rect.width);
    const uint32_t h = std::min<uint32_t>(tex.rect.height, maskPixels.rect.height);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        uint32_t& t = tex.data[y * tex.pitch + x];
        t = (t & 0x00FFFFFFu) | (maskPixels.data[y * maskPixels.pitch + x] & 0xFFu) << 24;
      }
    mask->unlock();
    m_mask = *mask;
    m_opaque = false;
  }
  m_texture.unlock();
}

bool aTheoraVideo::readPage() {
  aTheoraVideoState& s = *m_state;
  for (;;) {
    const long r = ogg_sync_pageseek(&s.sync, &s.page);
    if (r > 0) {
      m_pageStart = m_fileOffset;
      m_fileOffset += uint64_t(r);
      return true;
    }
    if (r < 0) {  // bytes skipped to find a page
      m_fileOffset += uint64_t(-r);
      continue;
    }
    char* buffer = ogg_sync_buffer(&s.sync, long(kReadSize));
    if (!buffer || !m_file) return false;
    const size_t got = std::fread(buffer, 1, kReadSize, m_file);
    if (got == 0) return false;
    ogg_sync_wrote(&s.sync, long(got));
  }
}

bool aTheoraVideo::parseHeaders() {
  aTheoraVideoState& s = *m_state;
  ogg_sync_init(&s.sync);
  s.syncReady = true;
  theora_info_init(&s.info);
  theora_comment_init(&s.comment);
  s.infoReady = true;
  m_headerSize = 0;
  m_heldPage = -1;
  m_fileOffset = 0;
  const char* endOfFile = "aTheoraVideo: ParseOGGHeaders - End of file while searching for codec headers.";
  const char* refused = "aTheoraVideo: ParseOGGHeaders - Error parsing Theora stream headers; corrupt stream?  (failed to decode)";

  // Beginning-of-stream pages: the first stream whose first packet the decoder takes is the video.
  int headers = 0;
  for (;;) {
    if (!readPage()) {
      a_log("%s", endOfFile);
      return false;
    }
    if (!ogg_page_bos(&s.page)) {
      if (s.streamReady && ogg_stream_pagein(&s.stream, &s.page) == 0) m_heldPage = int32_t(ogg_page_pageno(&s.page));
      break;
    }
    ogg_stream_state test;
    ogg_stream_init(&test, ogg_page_serialno(&s.page));
    ogg_stream_pagein(&test, &s.page);
    ogg_packet packet;
    if (!s.streamReady && ogg_stream_packetout(&test, &packet) == 1 &&
        theora_decode_header(&s.info, &s.comment, &packet) >= 0) {
      std::memcpy(static_cast<void*>(&s.stream), &test, sizeof test);
      s.streamReady = true;
      headers = 1;
      m_headerSize += uint64_t(packet.bytes);
      m_heldPage = int32_t(ogg_page_pageno(&s.page));
    } else {
      ogg_stream_clear(&test);
    }
  }
  if (!s.streamReady) {
    // No video stream began: no page that follows can hold its headers.
    a_log("%s", endOfFile);
    return false;
  }

  while (headers < 3) {
    const int r = ogg_stream_packetout(&s.stream, &s.packet);
    if (r < 0) {
      a_log("aTheoraVideo: ParseOGGHeaders - Error parsing Theora stream headers; corrupt stream? (nothing read?)");
      return false;
    }
    if (r > 0) {
      if (theora_decode_header(&s.info, &s.comment, &s.packet) < 0) {
        a_log("%s", refused);
        return false;
      }
      m_headerSize += uint64_t(s.packet.bytes);
      ++headers;
      continue;
    }
    if (!readPage()) {
      a_log("%s", endOfFile);
      return false;
    }
    // Pages of other streams are passed over.
    if (ogg_page_serialno(&s.page) == s.stream.serialno && ogg_stream_pagein(&s.stream, &s.page) == 0)
      m_heldPage = int32_t(ogg_page_pageno(&s.page));
  }
  // Pacing divides by the frame rate's terms; the texture and the decoder's planes are sized from the
  // coded size.
  const theora_info& info = s.info;
  if (info.fps_numerator == 0 || info.fps_denominator == 0 || info.width == 0 || info.height == 0 ||
      info.width > kMaxSide || info.height > kMaxSide) {
    a_log("%s", refused);
    return false;
  }
  m_runningPosition = m_fileOffset;
  if (theora_decode_init(&s.decoder, &s.info) != 0) {
    a_log("%s", refused);
    return false;
  }
  s.decoderReady = true;
  GetColorTables();
  return true;
}

bool aTheoraVideo::nextOggPage() {
  aTheoraVideoState& s = *m_state;
  for (;;) {
    if (!readPage()) return false;
    if (ogg_page_serialno(&s.page) != s.stream.serialno) {
      a_log("aTheoraVideo::NextOggPage - PAGE serial not Theora video");
      continue;
    }
    m_heldPage = int32_t(ogg_page_pageno(&s.page));
    if (m_index && m_index->IsBuilding()) {
      // The page's start: a frame whose data begins in this page resumes from here.
      m_pendingPages.push_back(m_heldPage);
      m_pagePositions[m_heldPage] = m_pageStart;
      m_runningPosition = m_fileOffset;
    }
    ogg_stream_pagein(&s.stream, &s.page);
    return true;
  }
}

bool aTheoraVideo::nextPacket() {
  aTheoraVideoState& s = *m_state;
  for (;;) {
    const int r = ogg_stream_packetout(&s.stream, &s.packet);
    if (r > 0) return true;
    if (r < 0) continue;  // a gap in the data: the next whole packet
    if (!nextOggPage()) return false;
  }
}

aTheoraVideo::Decode aTheoraVideo::decodeFrame() {
  aTheoraVideoState& s = *m_state;
  if (!s.decoderReady) return Decode::End;
  for (;;) {
    if (!nextPacket()) return Decode::End;
    if (theora_decode_packetin(&s.decoder, &s.packet) != 0) continue;
    // An empty packet repeats the frame before it; a new decoder has put out no frame to repeat, so
    // there is nothing to show until it decodes one.
    if (s.packet.bytes == 0 && m_currentFrame < 0) continue;
    const double time = theora_granule_time(&s.decoder, s.decoder.granulepos);
    if (time < 0.0) continue;  // no frame
    const int32_t frame = int32_t(theora_granule_frame(&s.decoder, s.decoder.granulepos));
    correctFrameOffset(frame);
    if (frame == m_previousFrame) return Decode::Repeat;
    m_frameTime = time;
    m_previousFrame = m_currentFrame;
    m_currentFrame = frame;
    if (theora_packet_iskeyframe(&s.packet) == 1) m_lastKeyFrame = frame;
    if (m_index && m_index->IsBuilding()) {
      // The frame's data begins in the page held when the previous frame was taken (or, for the first
      // frame, the first page read): its start is the position. Pages read since then stay pending
      // until a frame takes them; the first of them that has a start decides.
      uint64_t position = m_runningPosition;
      for (const int32_t page : m_pendingPages)
        if (const auto it = m_pagePositions.find(page); it != m_pagePositions.end()) {
          position = it->second;
          break;
        }
      m_pendingPages.assign(1, m_heldPage);
      m_index->Add(m_frameOffset + frame, m_frameOffset + m_lastKeyFrame,
                   uint32_t(std::min<uint64_t>(position, std::numeric_limits<uint32_t>::max())));
    }
    return Decode::Frame;
  }
}

void aTheoraVideo::correctFrameOffset(int32_t decoderFrame) {
  // The last packet of a page carries the page's granule position: the absolute number of its frame.
  // After a seek that landed before the key frame sought, this puts the frame numbers right.
  aTheoraVideoState& s = *m_state;
  if (s.packet.granulepos < 0 || decoderFrame < 0) return;
  const int64_t absolute = theora_granule_frame(&s.decoder, s.packet.granulepos);
  if (absolute < 0 || absolute > std::numeric_limits<int32_t>::max() / 2) return;
  m_frameOffset = int32_t(absolute) - decoderFrame;
  m_timeOffset = m_frameOffset * m_frameDuration;
}

bool aTheoraVideo::DecodeNextFrame() {
  if (!m_file) return false;
  if (decodeFrame() != Decode::End) return true;
  onEndOfData();
  return false;
}

void aTheoraVideo::onEndOfData() {
  if (m_index && m_index->IsBuilding()) {
    m_index->Finish();
    m_index->Save();
    m_pagePositions.clear();
    m_pendingPages.clear();
    if (seekToFrame(0, true)) {
      for (aSound& track : m_audio) track.SetPaused(false);
      return;
    }
  }
  if (!m_loop) {
    Close();
    return;
  }
  if (seekToFrame(0, true)) {
    for (aSound& track : m_audio) track.SetPaused(false);
    return;
  }
  if (!rewind()) Close();
}

bool aTheoraVideo::rewind() {
  freeState();
  m_currentFrame = m_previousFrame = m_lastKeyFrame = -1;
  m_frameOffset = 0;
  m_frameTime = m_timeOffset = 0.0;
  if (!m_file || std::fseek(m_file, 0, SEEK_SET) != 0) return false;
  if (parseHeaders()) return true;
  a_log("aTheoraPlayer: Error parse ogg headers.");
  return false;
}

bool aTheoraVideo::seekToFrame(int32_t n, bool moveAudio) {
  if (!m_file || !m_index || m_index->IsBuilding() || n < 0 || n >= m_index->GetCount()) return false;
  if (n == GetCurrentFrame()) return true;
  const aVideoSeekIndex::Entry* entry = m_index->Find(n);
  const aVideoSeekIndex::Entry* key = entry ? m_index->Find(entry->keyFrame) : nullptr;
  if (!key) return false;
  aTheoraVideoState& s = *m_state;

  // Once the reading has moved, a seek that fails shows that the index does not fit the video: it is
  // not used again for this video (a loop rewinds instead, and the picture no longer skips).
  auto unfit = [this] {
    a_log("aTheoraVideo: seek index \"%s\" does not fit the video; not used", m_index->GetPath().c_str());
    m_index->Reset();
    m_index->Finish();
    return false;
  };
  const bool sameKey = m_lastKeyFrame >= 0 && m_frameOffset + m_lastKeyFrame == entry->keyFrame;
  if (!(sameKey && n > GetCurrentFrame())) {
    // Back to the key frame's pages with a fresh decoder.
    const uint64_t position = std::max<uint64_t>(key->position, m_headerSize);
    if (position > uint64_t(std::numeric_limits<long>::max()) || std::fseek(m_file, long(position), SEEK_SET) != 0)
      return false;
    m_fileOffset = position;
    ogg_sync_reset(&s.sync);
    ogg_stream_reset(&s.stream);
    if (s.decoderReady) theora_clear(&s.decoder);
    // The new decoder's output is not valid before it decodes a frame: until then no frame is current
    // and nothing is converted, even when the seek fails half-way.
    m_currentFrame = m_previousFrame = m_lastKeyFrame = -1;
    s.decoderReady = theora_decode_init(&s.decoder, &s.info) == 0;
    if (!s.decoderReady) return unfit();
    // Key frames whose data begins in the same page as k's come first: pass over them too.
    int32_t keysBefore = 0;
    for (int32_t f = entry->keyFrame - 1; f >= 0; --f) {
      const aVideoSeekIndex::Entry* e = m_index->Find(f);
      if (!e || e->position != key->position) break;
      if (e->keyFrame == f) ++keysBefore;
    }
    for (;;) {
      if (!nextPacket()) return unfit();
      if (theora_packet_iskeyframe(&s.packet) == 1 && keysBefore-- == 0) break;
    }
    if (theora_decode_packetin(&s.decoder, &s.packet) != 0) return unfit();
    const int32_t frame = int32_t(theora_granule_frame(&s.decoder, s.decoder.granulepos));
    m_frameOffset = entry->keyFrame - frame;
    m_timeOffset = m_frameOffset * m_frameDuration;
    correctFrameOffset(frame);
    m_frameTime = theora_granule_time(&s.decoder, s.decoder.granulepos);
    m_previousFrame = -1;
    m_currentFrame = m_lastKeyFrame = frame;
  }
  while (GetCurrentFrame() < n)
    if (decodeFrame() == Decode::End) return unfit();

  if (moveAudio) {
    const double now = GetVideoTime();
    for (aSound& track : m_audio) {
      track.SetPosition(uint32_t(std::max(0.0, now * 1000.0)));
      if (m_playing && !track.IsPlaying()) track.Play(false, false);
    }
    if (m_subtitles) m_subtitles->SetTime(float(now));
  }
  if (n == 0) ConvertFrame();
  return true;
}

void aTheoraVideo::Update(float dt) {
  if (!m_file) return;
  if (IsBuildingIndex()) {
    // As many frames as the time allows, at least one.
    const uint32_t start = plat::tickCountMs();
    const uint32_t budget = uint32_t(std::max(0.0f, dt) * 1000.0f);
    do {
      DecodeNextFrame();
    } while (IsBuildingIndex() && plat::tickCountMs() - start < budget);
    return;
  }
  if (!m_playing) return;

  bool decoded = false;
  bool sought = false;
  m_accumulator += dt;
  if (m_accumulator > m_frameDuration) {
    m_accumulator = std::fmod(m_accumulator, m_frameDuration);
    DecodeNextFrame();
    decoded = true;
    if (m_subtitles) m_subtitles->Advance(float(m_frameDuration));
  }
  if (!m_file) return;

  const double audioTime = m_audio.empty() ? 0.0 : m_audio.front().GetPosition() / 1000.0;
  const double lag = audioTime - GetVideoTime();
  if (lag > m_frameDuration) {
    const int32_t frames = int32_t(std::min(lag / m_frameDuration, double(std::numeric_limits<int32_t>::max() / 2)));
    sought = true;
    seekToFrame(GetCurrentFrame() + frames, false);
    if (m_subtitles) m_subtitles->Advance(float(frames * m_frameDuration));
  }
  if (!m_file) return;
  if (decoded || sought) ConvertFrame();
}

void aTheoraVideo::ConvertFrame() {
  aTheoraVideoState& s = *m_state;
  if (!m_file || !s.decoderReady || m_currentFrame < 0) return;
  yuv_buffer& yuv = s.yuv;
  if (theora_decode_YUVout(&s.decoder, &yuv) < 0 || !yuv.y || !yuv.u || !yuv.v) return;
  const theora_info& info = s.info;

  // Exactly the picture window, kept inside the decoded planes and the texture.
  const int32_t px = int32_t(info.offset_x);
  const int32_t py = int32_t(info.offset_y);
  int32_t width = std::min<int32_t>(int32_t(info.frame_width), yuv.y_width - px);
  int32_t height = std::min<int32_t>(int32_t(info.frame_height), yuv.y_height - py);
  width = std::min<int32_t>({width, 2 * yuv.uv_width - px, int32_t(m_texture.getWidth())});
  height = std::min<int32_t>({height, 2 * yuv.uv_height - py, int32_t(m_texture.getHeight())});
  if (width <= 0 || height <= 0) return;

  aImage::LockInfo tex;
  if (!m_texture.lock(tex)) return;
  const ColorTables& t = GetColorTables();
  for (int32_t row = 0; row < height;) {
    const int32_t lumaRow = py + row;
    // Rows 2c and 2c + 1 share chroma row c.
    const bool pair = !(lumaRow & 1) && row + 1 < height;
    const ptrdiff_t chromaRow = ptrdiff_t(lumaRow >> 1) * yuv.uv_stride;
    const uint8_t* y0 = yuv.y + ptrdiff_t(lumaRow) * yuv.y_stride + px;
    uint32_t* d0 = tex.data + size_t(row) * tex.pitch;
    const uint8_t* y1 = pair ? y0 + yuv.y_stride : nullptr;
    uint32_t* d1 = pair ? d0 + tex.pitch : nullptr;
    if (m_opaque) convertRows<true>(t, y0, y1, yuv.u + chromaRow, yuv.v + chromaRow, d0, d1, px, width);
    else convertRows<false>(t, y0, y1, yuv.u + chromaRow, yuv.v + chromaRow, d0, d1, px, width);
    row += pair ? 2 : 1;
  }
  m_texture.unlock();
}

void aTheoraVideo::Close() {
  if (!m_file) return;
  m_playing = false;
  for (aSound& track : m_audio) track.SetPaused(true);
  std::fclose(m_file);
  m_file = nullptr;
  if (m_keepAudio) {
    for (aSound& track : m_audio) track.SetPaused(false);
  } else {
    stopAudio();
    m_keepAudio = false;
  }
  if (m_index) m_index->Reset();
  if (m_subtitles) m_subtitles->Clear();
  freeState();
}

int32_t aTheoraVideo::GetFrameWidth() const { return m_state->infoReady ? int32_t(m_state->info.frame_width) : 0; }

int32_t aTheoraVideo::GetFrameHeight() const { return m_state->infoReady ? int32_t(m_state->info.frame_height) : 0; }

void aTheoraVideo::Draw(float x, float y, uint32_t color, const aRect* src, const plat::Vec2* scale, float angle,
                        const plat::Vec2* center) const {
  if (!m_file) return;
  // Without a source rectangle the picture is drawn (the coded frame may be larger).
  const aRect picture(0, 0, uint16_t(GetFrameWidth()), uint16_t(GetFrameHeight()));
  m_texture.draw(x, y, src ? src : &picture, color, scale, angle, center);
}

void aTheoraVideo::SetVolume(float volume) {
  for (aSound& track : m_audio) track.SetVolume(volume);
}
