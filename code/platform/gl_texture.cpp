/*
 * Keeps a CPU copy of each texture's pixels and mirrors it into an OpenGL texture. lock hands out
 * a pointer into the copy for a checked rectangle. unlock, unless the lock was read-only, uploads
 * just that rectangle through the device. createGpu builds the GL texture from the whole copy and
 * releaseGpu deletes it. argbAt reads pixels back from the copy, and the destructor reports itself
 * to the device through textureGone.
 */
#include "platform/gl_texture.h"

#include "platform/gl_device.h"
#include "platform/gl_functions.h"
#include "platform/pixel_formats.h"

namespace plat {
namespace {

// How a storage format is handed to OpenGL; every texture is RGBA8 on the GPU.
struct UploadFormat {
  GLenum format;
  GLenum type;
};

UploadFormat uploadFormat(int32_t storage) {
  switch (storage) {
    // 24-bit pixels go as plain BGR bytes and the 16-bit formats use packed types. Every other
    // storage format takes the 32-bit path.
    case D3DFMT_R8G8B8: return {GL_BGR, GL_UNSIGNED_BYTE};
    case D3DFMT_R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return {GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4: return {GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    default: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};  // A8R8G8B8, X8R8G8B8
  }
}

}  // namespace

Texture::Texture(Device* device, uint32_t width, uint32_t height, int32_t format)
    : m_device(device), m_width(width), m_height(height), m_format(format), m_bytesPerPixel(plat::bytesPerPixel(format)) {
  // The element count is the byte size divided by four, rounded up, with every element zeroed.
  m_pixels.assign((size_t(width) * height * size_t(m_bytesPerPixel) + 3) / 4, 0);
}

Texture::Texture(Device* device, uint32_t width, uint32_t height, int32_t format, PixelBuffer&& pixels)
    : m_device(device), m_width(width), m_height(height), m_format(format), m_bytesPerPixel(plat::bytesPerPixel(format)),
      m_pixels(std::move(pixels)) {
  // The given buffer is padded or cut to one element per pixel, and new elements are zero.
  m_pixels.resize(size_t(width) * height, 0);
}

Texture::~Texture() {
  if (m_device) m_device->textureGone(this);
}

Result Texture::lock(Locked& out, const Rect* area, bool readOnly) {
  const Rect r = area ? *area : Rect{0, 0, int32_t(m_width), int32_t(m_height)};
  // Rejects a nested lock, a negative origin, an empty rectangle or one past the edge. The sums
  // are 64-bit so x + width cannot overflow: in a 64-wide texture, x 60 with width 8 reaches 68
  // and fails.
  if (m_locked || r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || int64_t(r.x) + r.width > int64_t(m_width) ||
      int64_t(r.y) + r.height > int64_t(m_height))
    return D3DERR_INVALIDCALL;
  m_locked = true;
  m_lockReadOnly = readOnly;
  m_lockRect = r;
  out.pitch = pitch();
  // bits points at the rectangle's first pixel, while pitch stays the full row's, so callers step
  // rows by pitch.
  out.bits = bytes() + size_t(r.y) * size_t(pitch()) + size_t(r.x) * size_t(m_bytesPerPixel);
  return D3D_OK;
}

Result Texture::unlock() {
  if (!m_locked) return D3DERR_INVALIDCALL;
  m_locked = false;
  // Read-only locks upload nothing. Without a device, or when makeCurrent fails, only the CPU copy
  // holds the change.
  if (!m_lockReadOnly && m_device) {
    m_device->beforeUpload(this);
    if (m_device->makeCurrent()) uploadGpu(m_lockRect);
  }
  return D3D_OK;
}

uint32_t Texture::argbAt(uint32_t x, uint32_t y) const {
  // Coordinates outside the texture read as 0.
  if (x >= m_width || y >= m_height) return 0;
  return pixelToArgb(m_format, pixels() + size_t(y) * size_t(pitch()) + size_t(x) * size_t(m_bytesPerPixel));
}

bool Texture::createGpu() {
  gl::GenTextures(1, &m_name);
  if (!m_name) return false;
  gl::BindTexture(GL_TEXTURE_2D, m_name);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // For formats without alpha, the swizzle makes the GPU read alpha as 1 whatever the unused bits
  // hold.
  if (!formatHasAlpha(m_format)) gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  const UploadFormat f = uploadFormat(storageFormat(m_format));
  // Alignment 1 keeps rows tightly packed, which matters for 3-byte pixels at odd widths. Row
  // length 0 means the upload's own width.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // Clears errors already queued so the check after TexImage2D sees only its own.
  while (gl::GetError() != GL_NO_ERROR) {
  }
  // 32-bit pixels: the unsized internal format keeps them in their own BGRA layout (plain-copy uploads,
  // and the software rasterizer's fast sampling paths).
  const GLint internal = f.type == GL_UNSIGNED_INT_8_8_8_8_REV ? GL_RGBA : GL_RGBA8;
  gl::TexImage2D(GL_TEXTURE_2D, 0, internal, GLsizei(m_width), GLsizei(m_height), 0, f.format, f.type,
                 pixels());
  if (gl::GetError() != GL_NO_ERROR) {
    releaseGpu();
    return false;
  }
  return true;
}

void Texture::uploadGpu(const Rect& r) {
  if (!m_name) return;
  const UploadFormat f = uploadFormat(storageFormat(m_format));
  gl::BindTexture(GL_TEXTURE_2D, m_name);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Makes GL step from row to row by the texture's full width, not the rectangle's. It is reset to
  // 0 afterwards so later uploads are not affected.
  gl::PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(m_width));
  const uint8_t* first = pixels() + size_t(r.y) * size_t(pitch()) + size_t(r.x) * size_t(m_bytesPerPixel);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, f.format, f.type, first);
  gl::PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture::releaseGpu() {
  if (m_name) gl::DeleteTextures(1, &m_name);
  // Zeroing the name makes a second release harmless and makes uploadGpu skip.
  m_name = 0;
}

}  // namespace plat
