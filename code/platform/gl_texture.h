// A texture of the device. It keeps a CPU copy of its pixels in its own format (see pixel_formats.h),
// which lock gives access to; unlocking after a write lock uploads the locked area to the GPU copy.
// Textures are made by Device::createTexture / Device::createTextureFromMemory and survive device
// resets. A texture may outlive its device: it then keeps its CPU copy but can no longer be drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/image_codecs.h"
#include "platform/render_types.h"
#include "platform/result_codes.h"

namespace plat {

class Device;

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // The format number the texture was made with (a DXT format stays DXT though it stores A8R8G8B8).
  int32_t format() const { return m_format; }
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  int bytesPerPixel() const { return m_bytesPerPixel; }

  struct Locked {
    uint8_t* bits = nullptr;  // first pixel of the locked area
    int pitch = 0;            // bytes from one row to the next
  };
  // Locks an area (the whole texture when area is null) of the CPU copy. D3DERR_INVALIDCALL when the
  // texture is already locked or the area is empty or not inside the texture. A read-only lock
  // uploads nothing at unlock.
  Result lock(Locked& out, const Rect* area = nullptr, bool readOnly = false);
  // Ends the lock; after a write lock the locked area is uploaded (any queued drawing that uses this
  // texture is drawn first, so draw order sees the old pixels). D3DERR_INVALIDCALL when not locked.
  Result unlock();
  bool locked() const { return m_locked; }

  // The whole CPU copy: height rows of pitch() bytes, from the top.
  const uint8_t* pixels() const { return reinterpret_cast<const uint8_t*>(m_pixels.data()); }
  int pitch() const { return int(m_width) * m_bytesPerPixel; }
  // The stored pixel at (x, y) as it is sampled (pixelToArgb); 0 outside the texture.
  uint32_t argbAt(uint32_t x, uint32_t y) const;

 private:
  friend class Device;
  Texture(Device* device, uint32_t width, uint32_t height, int32_t format);
  // Takes width × height pixels of a 32-bit format as its CPU copy.
  Texture(Device* device, uint32_t width, uint32_t height, int32_t format, PixelBuffer&& pixels);
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(m_pixels.data()); }
  // GPU side, called by the device with its context current.
  bool createGpu();
  void uploadGpu(const Rect& area);
  void releaseGpu();

  Device* m_device = nullptr;
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  int32_t m_format = 0;
  int m_bytesPerPixel = 0;
  PixelBuffer m_pixels;  // the CPU copy, in whole words (the last one padded)
  unsigned int m_name = 0;  // GL texture name, 0 when there is none
  bool m_locked = false;
  bool m_lockReadOnly = false;
  Rect m_lockRect;
};

}  // namespace plat
