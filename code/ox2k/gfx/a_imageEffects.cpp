// Image effects: choosing one on a handle, and building the blurred and the grey textures.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "platform/gl_device.h"
#include "platform/pixel_formats.h"

namespace {

// The running state of one row or column of the stack blur: a circular stack of the 2r + 1 pixels
// around the current one (four channels each), their weighted sum, and the sums of the entries that
// will enter (right of the centre) and leave (left of it, the centre included).
class BlurStack {
 public:
  // The ring has 2r + 1 entries of four bytes each; with r = 2 that is 5 entries and 20 bytes.
  // start must run for each line before step or sum are used.
  explicit BlurStack(int radius) : m_radius(radius), m_div(2 * radius + 1), m_stack(size_t(m_div) * 4) {}

  // Starts a line: entry i (−r..r) holds the line's pixel at i, edges repeated.
  template <class Pixel>
  void start(Pixel&& pixelAt) {
    // All three sums are cleared because one stack object serves every row and then every column.
    std::fill(std::begin(m_sum), std::end(m_sum), 0);
    std::fill(std::begin(m_in), std::end(m_in), 0);
    std::fill(std::begin(m_out), std::end(m_out), 0);
    for (int i = -m_radius; i <= m_radius; ++i) {
      uint8_t* s = entry(i + m_radius);
      pixelAt(i, s);
      // Weights fall off linearly from the centre. For r = 2 they are 1, 2, 3, 2, 1, whose total 9
      // is (r + 1)², the divisor stackBlur uses.
      const int weight = m_radius + 1 - std::abs(i);
      for (int c = 0; c < 4; ++c) {
        m_sum[c] += int64_t(s[c]) * weight;
        (i > 0 ? m_in : m_out)[c] += s[c];
      }
    }
    // The centre entry, offset 0, sits at index r; step moves this pointer around the ring.
    m_pointer = m_radius;
  }
  int64_t sum(int c) const { return m_sum[c]; }
  // Moves one pixel on; the pixel r + 1 ahead enters the stack in place of the one leaving it.
  template <class Pixel>
  void step(Pixel&& entering) {
    // Taking off the out-sum lowers by one the weight of every entry left of the centre, the
    // centre included, since they are all about to be one place further away.
    for (int c = 0; c < 4; ++c) m_sum[c] -= m_out[c];
    // The oldest entry, offset −r, sits r places behind the pointer. Its slot is reused for the
    // entering pixel at offset r + 1, which becomes offset r once the centre moves.
    uint8_t* s = entry((m_pointer - m_radius + m_div) % m_div);
    for (int c = 0; c < 4; ++c) m_out[c] -= s[c];
    entering(s);
    for (int c = 0; c < 4; ++c) {
      m_in[c] += s[c];
      // After the entering pixel joins the in-sum, adding the in-sum raises by one the weight of
      // every entry right of the centre, the new one getting weight 1.
      m_sum[c] += m_in[c];
    }
    // The entry that becomes the centre moves from the in-sum to the out-sum, because from the
    // next step on its weight falls.
    m_pointer = (m_pointer + 1) % m_div;
    s = entry(m_pointer);
    for (int c = 0; c < 4; ++c) {
      m_out[c] += s[c];
      m_in[c] -= s[c];
    }
  }

 private:
  uint8_t* entry(int i) { return &m_stack[size_t(i) * 4]; }
  int m_radius, m_div, m_pointer = 0;
  std::vector<uint8_t> m_stack;
  int64_t m_sum[4] = {}, m_in[4] = {}, m_out[4] = {};
};

// Stack blur of a w × h picture held in the data's locked pixels (rows rowPixels apart), all four
// channels (alpha, red, green, blue), edges repeated: a horizontal pass into four channel arrays, then a
// vertical pass back.
void stackBlur(aImageData& d, int w, int h, size_t rowPixels, int radius) {
  // Each output is the weighted sum divided by (radius + 1)², the total of the weights. Radius 0
  // gives divisor 1 and copies the picture unchanged.
  const int64_t divsum = int64_t(radius + 1) * (radius + 1);
  // The divisor table dv[n] = n / (radius + 1)², for the radii where it stays small; larger radii
  // divide directly (the same values).
  std::vector<uint8_t> dv;
  // The table needs an entry for every possible sum, up to 255 × divsum, so 256 × divsum entries.
  // The bound of 2²² entries admits radii up to 127.
  if (256 * divsum <= (int64_t(1) << 22)) {
    dv.resize(size_t(256 * divsum));
    for (size_t i = 0; i < dv.size(); ++i) dv[i] = uint8_t(int64_t(i) / divsum);
  }
  auto divide = [&](int64_t n) -> uint32_t { return dv.empty() ? uint32_t(n / divsum) : dv[size_t(n)]; };
  // Unpacks a 32-bit pixel with the top byte first, so s[0] is alpha and s[3] is the lowest byte.
  auto channels = [](uint32_t p, uint8_t* s) {
    for (int c = 0; c < 4; ++c) s[c] = uint8_t(p >> (24 - 8 * c));
  };

  std::vector<uint8_t> ch[4];  // after the horizontal pass
  for (auto& c : ch) c.resize(size_t(w) * size_t(h));
  BlurStack stack(radius);
  for (int y = 0; y < h; ++y) {
    const size_t row = size_t(y) * rowPixels;
    // Reads from the locked picture. An x beyond either edge clamps to the nearest column, so the
    // edge pixel repeats.
    auto pixel = [&](int x, uint8_t* s) { channels(d.getLockedPixel(row + size_t(std::clamp(x, 0, w - 1))), s); };
    stack.start(pixel);
    for (int x = 0; x < w; ++x) {
      const size_t at = size_t(y) * size_t(w) + size_t(x);
      // The output for x is taken before stepping, while x is still the stack's centre.
      for (int c = 0; c < 4; ++c) ch[c][at] = uint8_t(divide(stack.sum(c)));
      // The entering pixel lies r + 1 ahead of x and is clamped inside the row like the others.
      stack.step([&](uint8_t* s) { pixel(x + radius + 1, s); });
    }
  }
  for (int x = 0; x < w; ++x) {
    // The vertical pass reads the horizontal results rather than the picture, so each pixel is
    // blurred both ways. Rows clamp the way columns did.
    auto pixel = [&](int y, uint8_t* s) {
      const size_t at = size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(x);
      for (int c = 0; c < 4; ++c) s[c] = ch[c][at];
    };
    stack.start(pixel);
    for (int y = 0; y < h; ++y) {
      // Writes back through the locked pixels in the same alpha, red, green, blue order as the
      // channel indices.
      d.setLockedPixel(size_t(y) * rowPixels + size_t(x), divide(stack.sum(0)), divide(stack.sum(1)),
                       divide(stack.sum(2)), divide(stack.sum(3)));
      stack.step([&](uint8_t* s) { pixel(y + radius + 1, s); });
    }
  }
}

// Effects are built only for formats whose pixels the converters read and write.
bool effectFormatKnown(int32_t format) {
  if (aImageData::hasConverter(format)) return true;
  a_log("aImage: No effects for texture format %d", format);
  return false;
}

}  // namespace

void aImageData::makeBlur(int32_t radius) {
  // The bloom parameter block holds the radius of the blurred texture last built. It is created on
  // first use.
  auto* bloom = static_cast<aImage::BloomParam*>(params[aImage::EffectBloom].get());
  if (!bloom) {
    params[aImage::EffectBloom] = std::make_unique<aImage::BloomParam>();
    bloom = static_cast<aImage::BloomParam*>(params[aImage::EffectBloom].get());
  }
  aImageTexture& blurred = slot(Blurred);
  // Without a blurred texture the remembered radius is dropped, so a failed or discarded build is
  // tried again for the same radius. A request for radius 0 then matches at once and returns with
  // no texture.
  if (!blurred.texture) bloom->radius = 0;
  if (radius == bloom->radius) return;
  bloom->radius = radius;
  // The old texture and its sizes are dropped before any of the checks below, so every early
  // return leaves the slot empty with zero sizes.
  blurred.texture.reset();
  blurred.imageWidth = blurred.imageHeight = blurred.texWidth = blurred.texHeight = 0;

  aImageTexture& base = slot(Base);
  aGraphServer* gs = aGraphServer::current();
  if (!base.texture || !gs || !gs->device() || radius < 0) return;
  const int32_t fmt = base.texture->format();
  if (!effectFormatKnown(fmt)) return;
  // The blurred picture is larger by radius on each side to hold the spread. The 64-bit sums
  // cannot overflow before the check against the 16-bit size fields.
  const int64_t w = int64_t(base.imageWidth) + 2 * int64_t(radius), h = int64_t(base.imageHeight) + 2 * int64_t(radius);
  if (w > 0xFFFF || h > 0xFFFF) {
    a_log("aImage: Failed create empty texture for blur");
    return;
  }
  blurred.imageWidth = uint16_t(w);
  blurred.imageHeight = uint16_t(h);
  blurred.texture = gs->device()->createTexture(uint32_t(w), uint32_t(h), fmt);
  if (!blurred.texture) {
    a_log("aImage: Failed create empty texture for blur");
    return;
  }
  blurred.texWidth = uint16_t(blurred.texture->width());
  blurred.texHeight = uint16_t(blurred.texture->height());

  plat::Texture::Locked dst;
  // If the lock fails, the new texture stays but is neither filled nor blurred.
  if (plat::failed(blurred.texture->lock(dst))) return;
  // Transparent mid grey around the picture.
  const int bpp = blurred.texture->bytesPerPixel();
  // The fill covers the whole texture, which may be larger than w × h, while the blur below covers
  // only w × h.
  for (uint32_t y = 0; y < blurred.texture->height(); ++y) {
    uint8_t* row = dst.bits + size_t(y) * size_t(dst.pitch);
    for (uint32_t x = 0; x < blurred.texture->width(); ++x) {
      uint8_t* p = row + size_t(x) * size_t(bpp);
      if (bpp == 4) {
        const uint32_t grey = 0x00808080u;
        std::memcpy(p, &grey, 4);
      } else {
        p[0] = 0x88;
        p[1] = 0x08;
      }
    }
  }
  plat::Texture::Locked src;
  const plat::Rect whole{0, 0, base.imageWidth, base.imageHeight};
  // The base picture is copied with its top-left corner at (radius, radius). A base with zero
  // size, or a failed lock, leaves only the fill to be blurred.
  if (base.imageWidth && base.imageHeight && plat::succeeded(base.texture->lock(src, &whole, true))) {
    for (int y = 0; y < base.imageHeight; ++y)
      std::memcpy(dst.bits + size_t(y + radius) * size_t(dst.pitch) + size_t(radius) * size_t(bpp),
                  src.bits + size_t(y) * size_t(src.pitch), size_t(base.imageWidth) * size_t(bpp));
    base.texture->unlock();
  }
  // stackBlur reads and writes through these locked-pixel fields, so they must point at the
  // blurred texture's lock while it runs and are cleared afterwards. The row stride passed is the
  // pitch in pixels.
  lockedPixels = dst.bits;
  lockedPitch = dst.pitch;
  lockedFormat = fmt;
  stackBlur(*this, int(w), int(h), size_t(dst.pitch / bpp), radius);
  lockedPixels = nullptr;
  blurred.texture->unlock();
}

void aImageData::makeGrayScale(bool inPlace) {
  auto* grey = static_cast<aImage::GrayScaleParam*>(params[aImage::EffectGrayScale].get());
  if (!grey) {
    params[aImage::EffectGrayScale] = std::make_unique<aImage::GrayScaleParam>();
    grey = static_cast<aImage::GrayScaleParam*>(params[aImage::EffectGrayScale].get());
  }
  aImageTexture& copy = slot(Gray);
  // A separate grey copy is built once and then kept. An in-place request recolours the base on
  // every call.
  if (!inPlace && copy.texture) return;
  grey->inPlace = inPlace;
  aImageTexture& base = slot(Base);
  aGraphServer* gs = aGraphServer::current();
  if (!base.texture || !gs || !gs->device() || !base.imageWidth || !base.imageHeight) return;
  const int32_t fmt = base.texture->format();
  if (!effectFormatKnown(fmt)) return;
  const plat::Rect whole{0, 0, base.imageWidth, base.imageHeight};
  plat::Texture::Locked src;
  if (plat::failed(base.texture->lock(src, &whole, !inPlace))) return;
  // With dst a copy of src, the in-place case writes each grey pixel back over the base pixel it
  // was just read from.
  plat::Texture::Locked dst = src;
  if (!inPlace) {
    copy.imageWidth = base.imageWidth;
    copy.imageHeight = base.imageHeight;
    copy.texture = gs->device()->createTexture(base.imageWidth, base.imageHeight, fmt);
    // On failure the new texture is dropped and the base unlocked, so the slot holds no texture
    // and a later call tries again.
    if (!copy.texture || plat::failed(copy.texture->lock(dst, &whole))) {
      copy.texture.reset();
      a_log("aImage: Failed create empty texture for grayscale");
      base.texture->unlock();
      return;
    }
    copy.texWidth = uint16_t(copy.texture->width());
    copy.texHeight = uint16_t(copy.texture->height());
  }
  const int bpp = base.texture->bytesPerPixel();
  for (int y = 0; y < base.imageHeight; ++y)
    for (int x = 0; x < base.imageWidth; ++x) {
      // Both textures share the format and so the bytes per pixel, which lets one byte offset
      // serve the source and destination rows.
      const size_t at = size_t(x) * size_t(bpp);
      const uint32_t c = pixelToArgb(fmt, src.bits + size_t(y) * size_t(src.pitch) + at);
      // Grey is the integer mean of red, green and blue, and alpha is kept: red 255, green 0 and
      // blue 0 give 85.
      const uint32_t v = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
      argbToPixel(fmt, c >> 24, v, v, v, dst.bits + size_t(y) * size_t(dst.pitch) + at);
    }
  if (!inPlace) copy.texture->unlock();
  base.texture->unlock();
}

bool aImage::setEffect(int32_t type, const EffectParamInterface* params) {
  // Types outside the known range are stored as given and report success, without building
  // anything or changing the drawn texture.
  if (type < EffectNone || type > EffectGrayScale) {
    m_effect = type;
    return true;
  }
  if (!m_data) detach();
  aImageTexture& base = m_data->slot(aImageData::Base);
  switch (type) {
    case EffectNone:
      // EffectNone fails and changes nothing when there is no base texture to draw.
      if (!base.texture) return false;
      m_drawn = &base;
      m_effect = EffectNone;
      return true;
    case EffectBlur:
    case EffectBloom: {
      // Blur and bloom share one parameter block. The effects list receives, once, whichever type
      // created it first.
      if (!m_data->params[EffectBloom]) {
        m_data->params[EffectBloom] = std::make_unique<BloomParam>();
        m_data->effects.push_back(type);
      }
      auto* kept = static_cast<BloomParam*>(m_data->params[EffectBloom].get());
      // params may be of either class, and the blur class is tried first. With neither, the kept
      // values stay and no blur is rebuilt.
      const auto* blur = dynamic_cast<const BlurParam*>(params);
      const auto* bloom = dynamic_cast<const BloomParam*>(params);
      if (blur || bloom) {
        // Intensity is stored only for bloom; blur uses only the radius.
        if (type == EffectBloom) kept->intensity = blur ? blur->intensity : bloom->intensity;
        m_data->makeBlur(blur ? blur->radius : bloom->radius);
      }
      // Blur draws the blurred texture in place of the base, while bloom keeps drawing the base.
      m_drawn = type == EffectBlur ? &m_data->slot(aImageData::Blurred) : &base;
      m_effect = type;
      return true;
    }
    default: {
      if (!m_data->params[EffectGrayScale]) {
        m_data->params[EffectGrayScale] = std::make_unique<GrayScaleParam>();
        m_data->effects.push_back(EffectGrayScale);
      }
      const auto* grey = dynamic_cast<const GrayScaleParam*>(params);
      // Without grey params the separate copy is built and drawn. In place, the base itself has
      // been recoloured and is drawn.
      const bool inPlace = grey && grey->inPlace;
      m_data->makeGrayScale(inPlace);
      m_drawn = inPlace ? &base : &m_data->slot(aImageData::Gray);
      m_effect = EffectGrayScale;
      return true;
    }
  }
}
