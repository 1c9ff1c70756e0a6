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

// Stack blur of a w × h picture held in the data's locked pixels (rows rowPixels apart), all four
// channels, edges repeated: a horizontal pass into four channel arrays, then a vertical pass back.
void stackBlur(aImageData& d, int w, int h, size_t rowPixels, int radius) {
  const int wm = w - 1, hm = h - 1, div = 2 * radius + 1, r1 = radius + 1;
  const int64_t divsum = int64_t(r1) * r1;
  // The divisor table dv[n] = n / (radius + 1)², for the radii where it stays small; larger radii
  // divide directly (the same values).
  std::vector<uint8_t> dv;
  if (256 * divsum <= (int64_t(1) << 22)) {
    dv.resize(size_t(256 * divsum));
    for (size_t i = 0; i < dv.size(); ++i) dv[i] = uint8_t(int64_t(i) / divsum);
  }
  auto divide = [&](int64_t n) -> uint32_t { return dv.empty() ? uint32_t(n / divsum) : dv[size_t(n)]; };

  const size_t count = size_t(w) * size_t(h);
  std::vector<uint8_t> ch[4];  // alpha, red, green, blue after the horizontal pass
  for (auto& c : ch) c.resize(count);
  std::vector<uint8_t> stack(size_t(div) * 4);
  std::vector<int> vmin(size_t(std::max(w, h)));
  auto channels = [](uint32_t p, uint8_t* s) {
    s[0] = uint8_t(p >> 24);
    s[1] = uint8_t(p >> 16);
    s[2] = uint8_t(p >> 8);
    s[3] = uint8_t(p);
  };

  int64_t sum[4], inSum[4], outSum[4];
  size_t yi = 0;
  for (int y = 0; y < h; ++y) {
    std::fill(sum, sum + 4, 0);
    std::fill(inSum, inSum + 4, 0);
    std::fill(outSum, outSum + 4, 0);
    const size_t row = size_t(y) * rowPixels;
    for (int i = -radius; i <= radius; ++i) {
      uint8_t* s = &stack[size_t(i + radius) * 4];
      channels(d.getLockedPixel(row + size_t(std::min(wm, std::max(i, 0)))), s);
      const int weight = r1 - std::abs(i);
      for (int c = 0; c < 4; ++c) {
        sum[c] += int64_t(s[c]) * weight;
        (i > 0 ? inSum : outSum)[c] += s[c];
      }
    }
    int sp = radius;
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 4; ++c) {
        ch[c][yi] = uint8_t(divide(sum[c]));
        sum[c] -= outSum[c];
      }
      uint8_t* s = &stack[size_t((sp - radius + div) % div) * 4];
      for (int c = 0; c < 4; ++c) outSum[c] -= s[c];
      if (y == 0) vmin[size_t(x)] = std::min(x + radius + 1, wm);
      channels(d.getLockedPixel(row + size_t(vmin[size_t(x)])), s);
      for (int c = 0; c < 4; ++c) {
        inSum[c] += s[c];
        sum[c] += inSum[c];
      }
      sp = (sp + 1) % div;
      s = &stack[size_t(sp) * 4];
      for (int c = 0; c < 4; ++c) {
        outSum[c] += s[c];
        inSum[c] -= s[c];
      }
      ++yi;
    }
  }

  for (int x = 0; x < w; ++x) {
    std::fill(sum, sum + 4, 0);
    std::fill(inSum, inSum + 4, 0);
    std::fill(outSum, outSum + 4, 0);
    int64_t yp = -int64_t(radius) * w;
    for (int i = -radius; i <= radius; ++i) {
      const size_t at = size_t(std::max<int64_t>(0, yp)) + size_t(x);
      uint8_t* s = &stack[size_t(i + radius) * 4];
      const int weight = r1 - std::abs(i);
      for (int c = 0; c < 4; ++c) {
        s[c] = ch[c][at];
        sum[c] += int64_t(s[c]) * weight;
        (i > 0 ? inSum : outSum)[c] += s[c];
      }
      if (i < hm) yp += w;
    }
    int sp = radius;
    for (int y = 0; y < h; ++y) {
      d.setLockedPixel(size_t(y) * rowPixels + size_t(x), divide(sum[0]), divide(sum[1]), divide(sum[2]),
                       divide(sum[3]));
      for (int c = 0; c < 4; ++c) sum[c] -= outSum[c];
      uint8_t* s = &stack[size_t((sp - radius + div) % div) * 4];
      for (int c = 0; c < 4; ++c) outSum[c] -= s[c];
      if (x == 0) vmin[size_t(y)] = std::min(y + r1, hm) * w;
      const size_t at = size_t(x) + size_t(vmin[size_t(y)]);
      for (int c = 0; c < 4; ++c) {
        s[c] = ch[c][at];
        inSum[c] += s[c];
        sum[c] += inSum[c];
      }
      sp = (sp + 1) % div;
      s = &stack[size_t(sp) * 4];
      for (int c = 0; c < 4; ++c) {
        outSum[c] += s[c];
        inSum[c] -= s[c];
      }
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
  auto* bloom = static_cast<aImage::BloomParam*>(params[aImage::EffectBloom].get());
  if (!bloom) {
    params[aImage::EffectBloom] = std::make_unique<aImage::BloomParam>();
    bloom = static_cast<aImage::BloomParam*>(params[aImage::EffectBloom].get());
  }
  aImageTexture& blurred = slot(Blurred);
  if (!blurred.texture) bloom->radius = 0;
  if (radius == bloom->radius) return;
  bloom->radius = radius;
  blurred.texture.reset();
  blurred.imageWidth = blurred.imageHeight = blurred.texWidth = blurred.texHeight = 0;

  aImageTexture& base = slot(Base);
  aGraphServer* gs = aGraphServer::current();
  if (!base.texture || !gs || !gs->device() || radius < 0) return;
  const int32_t fmt = base.texture->format();
  if (!effectFormatKnown(fmt)) return;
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
  if (plat::failed(blurred.texture->lock(dst))) return;
  // Transparent mid grey around the picture.
  const int bpp = blurred.texture->bytesPerPixel();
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
  if (base.imageWidth && base.imageHeight && plat::succeeded(base.texture->lock(src, &whole, true))) {
    for (int y = 0; y < base.imageHeight; ++y)
      std::memcpy(dst.bits + size_t(y + radius) * size_t(dst.pitch) + size_t(radius) * size_t(bpp),
                  src.bits + size_t(y) * size_t(src.pitch), size_t(base.imageWidth) * size_t(bpp));
    base.texture->unlock();
  }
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
  plat::Texture::Locked dst = src;
  if (!inPlace) {
    copy.imageWidth = base.imageWidth;
    copy.imageHeight = base.imageHeight;
    copy.texture = gs->device()->createTexture(base.imageWidth, base.imageHeight, fmt);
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
      const size_t at = size_t(x) * size_t(bpp);
      const uint32_t c = pixelToArgb(fmt, src.bits + size_t(y) * size_t(src.pitch) + at);
      const uint32_t v = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
      argbToPixel(fmt, c >> 24, v, v, v, dst.bits + size_t(y) * size_t(dst.pitch) + at);
    }
  if (!inPlace) copy.texture->unlock();
  base.texture->unlock();
}

bool aImage::setEffect(int32_t type, const EffectParamInterface* params) {
  if (type < EffectNone || type > EffectGrayScale) {
    m_effect = type;
    return true;
  }
  if (!m_data) detach();
  aImageTexture& base = m_data->slot(aImageData::Base);
  switch (type) {
    case EffectNone:
      if (!base.texture) return false;
      m_drawn = &base;
      m_effect = EffectNone;
      return true;
    case EffectBlur:
    case EffectBloom: {
      if (!m_data->params[EffectBloom]) {
        m_data->params[EffectBloom] = std::make_unique<BloomParam>();
        m_data->effects.push_back(type);
      }
      auto* kept = static_cast<BloomParam*>(m_data->params[EffectBloom].get());
      const auto* blur = dynamic_cast<const BlurParam*>(params);
      const auto* bloom = dynamic_cast<const BloomParam*>(params);
      if (blur || bloom) {
        if (type == EffectBloom) kept->intensity = blur ? blur->intensity : bloom->intensity;
        m_data->makeBlur(blur ? blur->radius : bloom->radius);
      }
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
      const bool inPlace = grey && grey->inPlace;
      m_data->makeGrayScale(inPlace);
      m_drawn = inPlace ? &base : &m_data->slot(aImageData::Gray);
      m_effect = EffectGrayScale;
      return true;
    }
  }
}
