/*
 * Turns painted frames, float samples or a stage size into whole Ogg Theora, Ogg Vorbis or Flash
 * files in memory. The two Ogg writers feed a libtheora or libvorbis encoder, put its packets into
 * an ogg_stream_state and copy every page that drain takes out onto the returned vector, flushing
 * at points that decide where pages begin. encodeTheora paints each frame into full-size Y, Cb and
 * Cr planes, averages chroma down to 4:2:0 and can interleave a second logical stream after each
 * video page. encodeFlashMovie packs the stage rectangle with BitWriter, then writes little-endian
 * tags and optionally zlib-compresses everything after the first eight bytes.
 */
#include "video_encoders.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {

namespace {

// An Ogg page is stored in the file as its header bytes followed by its body bytes.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Writes every full page (or, with flush, every page) of the stream; the pages written.
int drain(ogg_stream_state& stream, std::vector<uint8_t>& out, bool flush) {
  ogg_page page;
  int pages = 0;
  // With flush a partial page is forced out; pageout returns a page only when libogg judges it
  // full, so this may write nothing. The count lets videoPages add one foreign page per video
  // page.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    append(out, page);
    ++pages;
  }
  return pages;
}

// For example, 255.6 rounds to 256 and is clamped to 255.
uint8_t clampByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

// BT.601 studio range.
void rgbToYuv(uint32_t rgb, double& y, double& u, double& v) {
  const double r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  // White (255, 255, 255) gives y = 16 + 219 = 235 and u = v = 128, because each chroma row sums
  // to zero.
  y = 16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0;
  u = 128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0;
  v = 128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0;
}

// A small second stream: its first packet is no codec header the player knows.
struct ForeignStream {
  ogg_stream_state stream;
  int64_t packetNo = 0;
  void packet(const char* text, bool bos) {
    ogg_packet p{};
    p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    p.bytes = long(std::strlen(text));
    p.b_o_s = bos;
    p.granulepos = packetNo;
    p.packetno = packetNo++;
    ogg_stream_packetin(&stream, &p);
  }
};

}  // namespace

std::vector<uint8_t> encodeTheora(const TheoraSpec& spec, const FramePainter& painter) {
  th_info info;
  th_info_init(&info);
  // The coded frame is the picture plus its offset, rounded up to a multiple of 16: 320 × 240
  // stays as it is, while a width of 100 becomes 112.
  info.frame_width = (spec.offsetX + spec.width + 15) & ~15u;
  info.frame_height = (spec.offsetY + spec.height + 15) & ~15u;
  info.pic_width = spec.width;
  info.pic_height = spec.height;
  info.pic_x = spec.offsetX;
  info.pic_y = spec.offsetY;
  info.fps_numerator = spec.fpsNumerator;
  info.fps_denominator = spec.fpsDenominator;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.target_bitrate = 0;
  info.quality = spec.quality;
  int shift = 0;
  while ((1u << shift) < spec.keyFrameInterval) ++shift;
  info.keyframe_granule_shift = std::max(shift, 1);

  th_enc_ctx* encoder = th_encode_alloc(&info);
  if (!encoder) return {};
  ogg_uint32_t interval = std::max<uint32_t>(spec.keyFrameInterval, 1);
  th_encode_ctl(encoder, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof interval);

  std::vector<uint8_t> out;
  ogg_stream_state stream;
  ogg_stream_init(&stream, int(spec.serial));
  ForeignStream foreign;
  // serial + 1 gives the second stream a serial different from the video's.
  if (spec.foreignStream) ogg_stream_init(&foreign.stream, int(spec.serial + 1));

  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  bool first = true;
  // The first header packet carries the beginning-of-stream flag; flushing right after it, and
  // then the foreign stream's first page, puts every beginning-of-stream page ahead of all other
  // pages.
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    if (first) {
      // The beginning-of-stream pages come first, each alone.
      drain(stream, out, true);
      if (spec.foreignStream) {
        foreign.packet("\x01notvideo", true);
        drain(foreign.stream, out, true);
      }
      first = false;
    }
  }
  // The remaining header packets are flushed so that the first frame's packet starts a new page.
  drain(stream, out, true);

  // Video pages, each followed by a page of the second stream when there is one.
  auto videoPages = [&](bool flush) {
    const int pages = drain(stream, out, flush);
    for (int i = 0; spec.foreignStream && i < pages; ++i) {
      foreign.packet("filler", false);
      drain(foreign.stream, out, true);
    }
  };
  const uint32_t w = info.frame_width, h = info.frame_height;
  // Y 16 with Cb and Cr 128 is black in studio range; pixels outside the picture are never
  // painted, so they keep these values in every frame.
  std::vector<uint8_t> planeY(size_t(w) * h, 16), planeU(size_t(w / 2) * (h / 2), 128), planeV(planeU.size(), 128);
  std::vector<double> fullU(size_t(w) * h, 128.0), fullV(fullU.size(), 128.0);
  for (int frame = 0; frame < spec.frames; ++frame) {
    for (uint32_t y = 0; y < spec.height; ++y)
      for (uint32_t x = 0; x < spec.width; ++x) {
        const uint32_t c = painter(frame, int(x), int(y));
        const size_t at = size_t(spec.offsetY + y) * w + spec.offsetX + x;
        double yy, u, v;
        if (spec.painterGivesYuv) {
          yy = c >> 16 & 0xFF;
          u = c >> 8 & 0xFF;
          v = c & 0xFF;
        } else {
          rgbToYuv(c, yy, u, v);
        }
        planeY[at] = clampByte(yy);
        fullU[at] = u;
        fullV[at] = v;
      }
    // Each chroma sample is the mean of a 2 × 2 block of the full-size planes, so at the picture's
    // edge neutral 128 values from outside it are averaged in.
    for (uint32_t y = 0; y < h / 2; ++y)
      for (uint32_t x = 0; x < w / 2; ++x) {
        double u = 0, v = 0;
        for (uint32_t dy = 0; dy < 2; ++dy)
          for (uint32_t dx = 0; dx < 2; ++dx) {
            u += fullU[size_t(2 * y + dy) * w + 2 * x + dx];
            v += fullV[size_t(2 * y + dy) * w + 2 * x + dx];
          }
        planeU[size_t(y) * (w / 2) + x] = clampByte(u / 4);
        planeV[size_t(y) * (w / 2) + x] = clampByte(v / 4);
      }
    th_ycbcr_buffer buffer;
    buffer[0] = {int(w), int(h), int(w), planeY.data()};
    buffer[1] = {int(w / 2), int(h / 2), int(w / 2), planeU.data()};
    buffer[2] = {int(w / 2), int(h / 2), int(w / 2), planeV.data()};
    // When the encoder refuses a frame, painting stops and the pages already made are still
    // flushed and returned.
    if (th_encode_ycbcr_in(encoder, buffer) != 0) break;
    // The second argument is true only on the last frame, which tells the encoder the stream ends
    // there.
    while (th_encode_packetout(encoder, frame + 1 == spec.frames, &packet) > 0) {
      // Flushing the pending pages before a key frame's packet makes that packet start a new page.
      if (spec.keyFramePages && th_packet_iskeyframe(&packet) == 1) videoPages(true);
      // The frame was still encoded; only its packet is emptied, so the encoder's reference
      // picture moves on while the file holds nothing.
      if (std::find(spec.emptyFrames.begin(), spec.emptyFrames.end(), frame) != spec.emptyFrames.end())
        packet.bytes = 0;
      ogg_stream_packetin(&stream, &packet);
      videoPages(false);
    }
  }
  // Writes the last partial page.
  videoPages(true);
  th_comment_clear(&comment);
  th_encode_free(encoder);
  ogg_stream_clear(&stream);
  if (spec.foreignStream) ogg_stream_clear(&foreign.stream);
  th_info_clear(&info);
  return out;
}

std::vector<uint8_t> encodeVorbis(const std::vector<float>& samples, int channels, int rate, float quality,
                                  uint32_t serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  // channels < 1 is rejected here, before samples.size() is divided by it below.
  if (channels < 1 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, int(serial));

  std::vector<uint8_t> out;
  ogg_packet header, commentPacket, codebooks;
  // The identification header gets a page to itself; the comment and codebook headers are flushed
  // together, so audio starts on a fresh page.
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  drain(stream, out, true);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  drain(stream, out, true);

  // Trailing samples that do not fill a whole frame of every channel are ignored.
  const size_t frames = samples.size() / size_t(channels);
  constexpr size_t kChunk = 1024;
  auto encodeBlocks = [&] {
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        drain(stream, out, false);
      }
    }
  };
  // Three seconds at 22050 Hz is 66150 frames: 64 chunks of 1024 and a last one of 614.
  for (size_t at = 0; at < frames; at += kChunk) {
    const size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, int(n));
    for (size_t i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
    vorbis_analysis_wrote(&dsp, int(n));
    encodeBlocks();
  }
  // Writing zero frames marks the end of input, so blockout can return the last blocks and the
  // final packet.
  vorbis_analysis_wrote(&dsp, 0);
  encodeBlocks();
  drain(stream, out, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

namespace {

// Bits, most significant first.
class BitWriter {
 public:
  // Writes the low count bits of value, highest first, starting a new zero byte at each byte
  // boundary: put(5, 3) on an empty writer gives 0xA0.
  void put(uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
      if (m_bit % 8 == 0) m_bytes.push_back(0);
      if (value >> i & 1u) m_bytes.back() |= uint8_t(0x80u >> (m_bit % 8));
      ++m_bit;
    }
  }
  std::vector<uint8_t>& bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_bit = 0;
};

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

std::vector<uint8_t> encodeFlashMovie(uint32_t width, uint32_t height, uint16_t frameRate, uint16_t frames,
                                      bool compressed, uint8_t version) {
  // Stage rectangle in twips, every field of the same bit count (signed).
  const uint32_t xMax = width * 20, yMax = height * 20;
  unsigned bits = 1;
  while ((std::max(xMax, yMax) >> (bits - 1)) != 0) ++bits;
  BitWriter rect;
  rect.put(bits, 5);
  // 5 + 4 × 15 = 65 bits, which fills 9 bytes; the unused low bits of the last byte stay zero.
  for (const uint32_t v : {0u, xMax, 0u, yMax}) rect.put(v, bits);
  std::vector<uint8_t> body = rect.bytes();
  // 12 << 8 is 3072, which is 12 frames per second in 8.8 fixed point.
  put16(body, frameRate);
  put16(body, frames);
  // Each short tag header is code << 6 | length; this one has code 9 and carries 3 bytes of RGB.
  put16(body, 9u << 6 | 3u);  // SetBackgroundColor
  for (const uint8_t c : {uint8_t(0x20), uint8_t(0x30), uint8_t(0x48)}) body.push_back(c);
  // ShowFrame is code 1 with no body.
  for (uint16_t i = 0; i < frames; ++i) put16(body, 1u << 6);  // ShowFrame
  put16(body, 0);  // End

  std::vector<uint8_t> out = {uint8_t(compressed ? 'C' : 'F'), 'W', 'S', version};
  // The length counts the uncompressed file, 8 header bytes plus body, even when the body is then
  // compressed.
  const uint32_t length = uint32_t(8 + body.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
  if (!compressed) {
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
  uLongf packedSize = compressBound(uLong(body.size()));
  std::vector<uint8_t> packed(packedSize);
  // compress2 at level 9; on failure the whole movie comes back empty.
  if (compress2(packed.data(), &packedSize, body.data(), uLong(body.size()), 9) != Z_OK) return {};
  out.insert(out.end(), packed.begin(), packed.begin() + long(packedSize));
  return out;
}

}  // namespace tools

