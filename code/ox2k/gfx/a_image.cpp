// Image handles and shared data: life cycle, loading, locking and pixel conversions.
#include "ox2k/gfx/a_image.h"

#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/gl_device.h"
#include "platform/image_codecs.h"
#include "platform/pixel_formats.h"

namespace {

// The JNG signature: 0x8B then "JNG".
bool isJng(const uint8_t* data, size_t size) {
  // At least four bytes are needed. Only the signature is checked, so every other file goes to the
  // device decoder in loadTexture.
  return size > 3 && data[0] == 0x8B && data[1] == 'J' && data[2] == 'N' && data[3] == 'G';
}

}  // namespace

// ---- pixel conversions ----

uint32_t aImageData::pixelToArgb(int32_t format, const uint8_t* p) {
  // Formats are matched through plat::storageFormat, so any format it maps onto one of these cases
  // reads like that case.
  switch (plat::storageFormat(format)) {
    case plat::D3DFMT_A8R8G8B8: return plat::loadLE32(p);
    case plat::D3DFMT_X8R8G8B8: return plat::loadLE32(p) | 0xFF000000u;
    // Three bytes in memory order blue, green, red, with alpha forced opaque.
    case plat::D3DFMT_R8G8B8: return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    case plat::D3DFMT_R5G6B5: {
      const uint32_t v = plat::loadLE16(p);
      // Each field is shifted to the top of its byte, and the low bits stay 0. For example, pure
      // red v = 0xF800 gives red 31 << 19, so the result is 0xFFF80000 and red reads 0xF8, not
      // 0xFF.
      return 0xFF000000u | (v >> 11 & 0x1F) << 19 | (v >> 5 & 0x3F) << 10 | (v & 0x1F) << 3;
    }
    case plat::D3DFMT_A1R5G5B5: {
      const uint32_t v = plat::loadLE16(p);
      // The single alpha bit becomes either 0 or 0xFF.
      return (v & 0x8000 ? 0xFF000000u : 0) | (v >> 10 & 0x1F) << 19 | (v >> 5 & 0x1F) << 11 | (v & 0x1F) << 3;
    }
    case plat::D3DFMT_A4R4G4B4: {
      const uint32_t v = plat::loadLE16(p);
      // Each nibble moves to the top of its byte: 0xF becomes 0xF0.
      return (v >> 12 & 0xF) << 28 | (v >> 8 & 0xF) << 20 | (v >> 4 & 0xF) << 12 | (v & 0xF) << 4;
    }
    default: return 0;
  }
}

// Inverse of pixelToArgb for the four formats hasConverter lists. Channels are expected in 0..255,
// since the A8R8G8B8 case ORs them into place without masking.
void aImageData::argbToPixel(int32_t format, uint32_t a, uint32_t r, uint32_t g, uint32_t b, uint8_t* p) {
  switch (plat::storageFormat(format)) {
    case plat::D3DFMT_A8R8G8B8: plat::storeLE32(p, a << 24 | r << 16 | g << 8 | b); break;
    // Only the top bits survive: r = 0xFF gives 0xF800, g keeps its top 6 bits, b its top 5.
    case plat::D3DFMT_R5G6B5: plat::storeLE16(p, (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); break;
    // Alpha is thresholded, so 128 and above sets the bit.
    case plat::D3DFMT_A1R5G5B5: plat::storeLE16(p, (a >= 128 ? 0x8000 : 0) | (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3); break;
    case plat::D3DFMT_A4R4G4B4: plat::storeLE16(p, (a & 0xF0) << 8 | (r & 0xF0) << 4 | (g & 0xF0) | b >> 4); break;
    // X8R8G8B8, R8G8B8 and every other format leave p unwritten.
    default: break;
  }
}

// Must list exactly the cases argbToPixel writes. Effects are built only when this returns true.
bool aImageData::hasConverter(int32_t format) {
  switch (plat::storageFormat(format)) {
    case plat::D3DFMT_A8R8G8B8:
    case plat::D3DFMT_R5G6B5:
    case plat::D3DFMT_A1R5G5B5:
    case plat::D3DFMT_A4R4G4B4: return true;
    default: return false;
  }
}

// The byte offset is index × bytes per pixel with no row pitch, so index counts pixels from
// lockedPixels as one run. No bound is checked.
uint32_t aImageData::getLockedPixel(size_t index) const {
  const int bpp = plat::bytesPerPixel(lockedFormat);
  // Returns 0 when nothing is locked or the locked format's pixel size is 0.
  if (!lockedPixels || bpp == 0) return 0;
  return pixelToArgb(lockedFormat, lockedPixels + index * size_t(bpp));
}

void aImageData::setLockedPixel(size_t index, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  const int bpp = plat::bytesPerPixel(lockedFormat);
  // Same guard as getLockedPixel: the write is dropped.
  if (!lockedPixels || bpp == 0) return;
  argbToPixel(lockedFormat, a, r, g, b, lockedPixels + index * size_t(bpp));
}

// ---- shared data ----

aImageData::aImageData() {
  // Every slot starts with a record, so the base pointer a handle keeps in m_drawn is valid from
  // construction.
  for (auto& s : slots) s = std::make_unique<aImageTexture>();
}

// destroy = true bypasses the sized-image rule and frees records and parameters too.
aImageData::~aImageData() { releaseTextures(true); }

aImageTexture& aImageData::slot(int i) {
  // Remakes a record reset by releaseTextures(true), so callers always get a reference.
  if (!slots[i]) slots[i] = std::make_unique<aImageTexture>();
  return *slots[i];
}

int32_t aImageData::formatInForce() const {
  const aGraphServer* gs = aGraphServer::current();
  // Without a current graph server the plain format is used.
  return gs && gs->isHiColor() ? hiColorFormat : format;
}

void aImageData::releaseTextures(bool destroy) {
  // Only a file-backed image drops its textures on a plain release, because loadTexture can read
  // the file again; a sized image returns here with its textures and pixels intact.
  if (!destroy && path.empty()) return;  // a sized image cannot be made again: it keeps its pixels
  // Only the textures go; the records and their sizes stay, so handles pointing at slots remain
  // valid.
  for (auto& s : slots)
    if (s) s->texture.reset();
  if (destroy) {
    for (auto& s : slots) s.reset();
    for (auto& p : params) p.reset();
  }
}

void aImageData::loadTexture() {
  // A sized image whose texture has been made is never made again.
  if (path.empty() && created) return;
  aGraphServer* gs = aGraphServer::current();
  if (!aApplication::get()) {
    a_log("aImage. Error, aApplication object not created!");
    return;
  }
  if (!gs || !gs->device()) {
    a_log("aImage. Error, aGraphServer object not created!");
    return;
  }
  plat::Device* device = gs->device();
  // The base slot is cleared before loading, so any failure below leaves it without texture and
  // with size 0.
  aImageTexture& base = slot(Base);
  base.texture.reset();
  base.imageWidth = base.imageHeight = base.texWidth = base.texHeight = 0;
  // The effect textures are made from the old picture: they are built again below.
  slot(Blurred).texture.reset();
  slot(Gray).texture.reset();

  // The format is fixed once per load, so a change of HiColor mode takes effect only at the next
  // load.
  const int32_t fmt = formatInForce();
  plat::Result result = plat::D3D_OK;
  uint16_t width = 0, height = 0;
  if (!path.empty()) {
    aFile file(path);
    if (!file.isLoaded()) {
      result = plat::D3DXERR_INVALIDDATA;
    } else if (isJng(file.data(), file.size())) {
      base.texture = aImage::createFromMNG(file.data(), file.size(), fmt, width, height, &result);
    } else {
      // Format 0 keeps the file's own pixels, in 32 bits.
      plat::ImageInfo info;
      base.texture = device->createTextureFromMemory(file.data(), file.size(), fmt ? fmt : plat::D3DFMT_A8R8G8B8,
                                                     &info, &result);
      // The decoded size is truncated to 16 bits.
      width = uint16_t(info.width);
      height = uint16_t(info.height);
    }
  } else {
    // created is set before the texture is attempted, so a failed creation is not tried again by
    // later calls.
    created = true;
    width = uint16_t(createdWidth);
    height = uint16_t(createdHeight);
  }
  // A sized image without pixels (a side of 0) has no texture to make, and that is no failure.
  const bool noPixels = path.empty() && (createdWidth <= 0 || createdHeight <= 0);
  if (path.empty() && !noPixels)
    base.texture = device->createTexture(uint32_t(createdWidth), uint32_t(createdHeight), plat::D3DFMT_A8R8G8B8,
                                         &result);
  // A null texture with an OK result still counts as failure and is logged as E_FAIL.
  if (plat::failed(result) || (!base.texture && !noPixels)) {
    base.texture.reset();
    if (!plat::failed(result)) result = plat::E_FAIL;
    a_log("Texture \"%s\" load failed (%s)", path.c_str(), plat::resultName(result));
    return;
  }
  base.imageWidth = width;
  base.imageHeight = height;
  // texWidth and texHeight come from the texture itself and can be larger than the picture.
  if (base.texture) {
    base.texWidth = uint16_t(base.texture->width());
    base.texHeight = uint16_t(base.texture->height());
  }

  // Effects are rebuilt in list order. Blur and bloom both read the BloomParam in params[2]. An
  // entry whose parameters are missing, or whose value is above 3, is skipped.
  for (int32_t effect : effects) {
    if ((effect == aImage::EffectBlur || effect == aImage::EffectBloom) && params[aImage::EffectBloom]) {
      auto* bloom = static_cast<aImage::BloomParam*>(params[aImage::EffectBloom].get());
      makeBlur(bloom->radius);
    } else if (effect == aImage::EffectGrayScale && params[aImage::EffectGrayScale]) {
      makeGrayScale(static_cast<aImage::GrayScaleParam*>(params[aImage::EffectGrayScale].get())->inPlace);
    }
  }
}

std::unique_ptr<plat::Texture> aImage::createFromMNG(const uint8_t* bytes, size_t size, int32_t format,
                                                     uint16_t& width, uint16_t& height, plat::Result* result) {
  // Every error path stores its code in result, when given, and returns null.
  auto fail = [&](plat::Result r) {
    if (result) *result = r;
    return std::unique_ptr<plat::Texture>();
  };
  aGraphServer* gs = aGraphServer::current();
  if (!gs || !gs->device()) return fail(plat::D3DERR_INVALIDCALL);
  plat::Image image;
  if (!plat::decodeJng(bytes, size, image)) {
    a_log("aImage::createFromMNG - mnglib init/read error!");
    return fail(plat::E_FAIL);
  }
  // width and height are set as soon as decoding succeeds, even if the texture cannot be made
  // afterwards.
  width = uint16_t(image.width);
  height = uint16_t(image.height);
  // Format 0 keeps the file's own pixels, in 32 bits.
  const int32_t texFormat = format ? format : plat::D3DFMT_A8R8G8B8;
  plat::Result r = plat::D3D_OK;
  std::unique_ptr<plat::Texture> texture = gs->device()->createTexture(image.width, image.height, texFormat, &r);
  if (!texture) {
    a_log("aImage::createFromMNG - D3DXCreateTexture error (%s)", plat::resultName(r));
    return fail(r);
  }
  plat::Texture::Locked lock;
  r = texture->lock(lock);
  if (plat::failed(r)) {
    a_log("aImage::createFromMNG - LockRect error (%s)", plat::resultName(r));
    return fail(r);
  }
  const int bpp = texture->bytesPerPixel();
  // lock.pitch is in bytes and can exceed the row's width, so each destination row is addressed on
  // its own. Source rows are packed at width pixels each.
  for (uint32_t y = 0; y < image.height; ++y) {
    const uint32_t* src = image.pixels.data() + size_t(y) * image.width;
    uint8_t* row = lock.bits + size_t(y) * size_t(lock.pitch);
    // For A8R8G8B8 the decoded 32-bit words are copied unchanged, 4 bytes per pixel.
    if (plat::storageFormat(texFormat) == plat::D3DFMT_A8R8G8B8) {
      std::memcpy(row, src, size_t(image.width) * 4);
      continue;
    }
    for (uint32_t x = 0; x < image.width; ++x) {
      const uint32_t c = src[x];
      uint8_t* p = row + size_t(x) * size_t(bpp);
      // The four known formats use this file's converter; any other format goes to the platform
      // converter with the whole ARGB word.
      if (aImageData::hasConverter(texFormat))
        aImageData::argbToPixel(texFormat, c >> 24, c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF, p);
      else
        plat::argbToPixel(texFormat, c, p);
    }
  }
  texture->unlock();
  if (result) *result = plat::D3D_OK;
  return texture;
}

// ---- handles ----

aImage::aImage() : m_data(new aImageData) {
  // The count of 1 is this handle.
  m_data->refCount = 1;
  m_drawn = m_data->slots[aImageData::Base].get();
}

// Delegating first guarantees the data exists before its fields are set, because loadTexture reads
// them.
aImage::aImage(const std::string& path, int32_t format, int32_t hiColorFormat) : aImage() {
  m_data->path = path;
  m_data->format = format;
  m_data->hiColorFormat = hiColorFormat;
  m_data->loadTexture();
}

aImage::aImage(uint16_t width, uint16_t height) : aImage() { create(width, height); }

aImage::aImage(const aImage& other) {
  // An empty source gives this handle fresh empty data. m_data is still null here, so the
  // assignment's release does nothing.
  if (!other.m_data) {
    *this = aImage();
    return;
  }
  m_data = other.m_data;
  ++m_data->refCount;
  // m_effect keeps its default EffectNone, so a copy never carries the source's effect.
  m_drawn = &m_data->slot(aImageData::Base);
}

aImage& aImage::operator=(const aImage& other) {
  // Self-assignment and assignment between handles of the same data leave refCount untouched.
  if (this == &other || m_data == other.m_data) {
    if (this != &other) {  // already sharing: only the drawn slot and effect follow the copy rule
      m_drawn = m_data ? &m_data->slot(aImageData::Base) : nullptr;
      m_effect = EffectNone;
    }
    return *this;
  }
  // The data differ here, so releasing first cannot free other's data.
  release();
  if (other.m_data) {
    m_data = other.m_data;
    ++m_data->refCount;
  } else {
    // Assigning from an empty handle still gives this handle data of its own.
    m_data = new aImageData;
    m_data->refCount = 1;
  }
  m_drawn = &m_data->slot(aImageData::Base);
  m_effect = EffectNone;
  return *this;
}

aImage::~aImage() { release(); }

void aImage::release() {
  if (!m_data) return;
  // Deleting the data runs ~aImageData, which calls releaseTextures(true).
  if (--m_data->refCount == 0) delete m_data;  // its destructor releases the textures
  m_data = nullptr;
  // Afterwards getFormat returns 0, which makes lock refuse before touching m_data.
  m_drawn = nullptr;
}

void aImage::detach() {
  // Shared data is never rewritten through one handle, even when it has no picture yet.
  if (m_data && !m_data->slot(aImageData::Base).texture && m_data->refCount == 1) return;
  release();
  m_data = new aImageData;
  m_data->refCount = 1;
  m_drawn = &m_data->slot(aImageData::Base);
  m_effect = EffectNone;
}

void aImage::load(const std::string& path, int32_t format, int32_t hiColorFormat) {
  detach();
  m_data->path = path;
  m_data->format = format;
  m_data->hiColorFormat = hiColorFormat;
  m_data->created = false;
  m_data->loadTexture();
  // Like the other calls that reset the handle, a reload draws the base slot without effect.
  m_drawn = &m_data->slot(aImageData::Base);
  m_effect = EffectNone;
}

void aImage::create(uint16_t width, uint16_t height) {
  detach();
  // An empty path sends loadTexture down the sized branch.
  m_data->path.clear();
  // Both formats are A8R8G8B8, so lock accepts the image in either HiColor mode.
  m_data->format = m_data->hiColorFormat = plat::D3DFMT_A8R8G8B8;
  m_data->createdWidth = width;
  m_data->createdHeight = height;
  m_data->created = false;
  m_data->loadTexture();
  m_drawn = &m_data->slot(aImageData::Base);
  m_effect = EffectNone;
}

// ---- pixels ----

bool aImage::lock(LockInfo& info, const aRect* area, bool readOnly) {
  // This also rejects an empty handle, whose format is 0, before m_data is dereferenced.
  if (getFormat() != plat::D3DFMT_A8R8G8B8) {
    a_log("Image format != A8R8G8B8, lock failed!");
    return false;
  }
  aImageTexture& base = m_data->slot(aImageData::Base);
  // The default area is the picture, not the larger texture.
  const aRect rect = area ? *area : aRect(0, 0, base.imageWidth, base.imageHeight);
  const plat::Rect r{rect.x, rect.y, rect.width, rect.height};
  plat::Texture::Locked locked;
  // Both the format in force and the texture's actual format must be A8R8G8B8.
  if (!base.texture || base.texture->format() != plat::D3DFMT_A8R8G8B8 ||
      plat::failed(base.texture->lock(locked, &r, readOnly))) {
    a_log("Image lock failed!");
    return false;
  }
  info.data = reinterpret_cast<uint32_t*>(locked.bits);
  // The pitch is converted from bytes to 32-bit pixels.
  info.pitch = uint32_t(locked.pitch / 4);
  info.rect = rect;
  return true;
}

void aImage::unlock() {
  if (!m_data) return;
  aImageTexture& base = m_data->slot(aImageData::Base);
  // Unlocks only a locked texture, so extra unlock calls do nothing.
  if (base.texture && base.texture->locked()) base.texture->unlock();
}

uint32_t aImage::getPixel(int x, int y) const {
  if (!m_data || getFormat() == 0) return 0;
  const aImageTexture* base = m_data->slots[aImageData::Base].get();
  // The bounds are the picture's, not the texture's.
  if (!base || !base->texture || x < 0 || y < 0 || x >= base->imageWidth || y >= base->imageHeight) return 0;
  const plat::Texture& t = *base->texture;
  // Hit tests read the CPU copy straight away: no lock, nothing to upload.
  return aImageData::pixelToArgb(t.format(), t.pixels() + size_t(y) * size_t(t.pitch()) +
                                                 size_t(x) * size_t(t.bytesPerPixel()));
}

// ---- read access ----

const aImageTexture* aImage::baseSlot() const {
  return m_data ? m_data->slots[aImageData::Base].get() : nullptr;
}
uint16_t aImage::getWidth() const { return baseSlot() ? baseSlot()->imageWidth : 0; }
uint16_t aImage::getHeight() const { return baseSlot() ? baseSlot()->imageHeight : 0; }
uint16_t aImage::getTexWidth() const { return baseSlot() ? baseSlot()->texWidth : 0; }
uint16_t aImage::getTexHeight() const { return baseSlot() ? baseSlot()->texHeight : 0; }
plat::Texture* aImage::getTexture() const { return baseSlot() ? baseSlot()->texture.get() : nullptr; }
bool aImage::hasTexture() const { return getTexture() != nullptr; }
int32_t aImage::getFormat() const { return m_data ? m_data->formatInForce() : 0; }
