// Texture pixel formats, named by Direct3D's format numbers, and conversions between them and 32-bit
// ARGB. Pixels are stored little-endian as on the original platform: an A8R8G8B8 pixel is the uint32
// 0xAARRGGBB (bytes B, G, R, A in memory), an R8G8B8 pixel the bytes B, G, R, a 16-bit pixel one uint16.
#pragma once
#include <cstdint>

namespace plat {

constexpr int32_t fourCC(char a, char b, char c, char d) {
  return int32_t(uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 |
                 uint32_t(uint8_t(d)) << 24);
}

constexpr int32_t D3DFMT_UNKNOWN = 0;
constexpr int32_t D3DFMT_R8G8B8 = 20;
constexpr int32_t D3DFMT_A8R8G8B8 = 21;
constexpr int32_t D3DFMT_X8R8G8B8 = 22;
constexpr int32_t D3DFMT_R5G6B5 = 23;
constexpr int32_t D3DFMT_X1R5G5B5 = 24;
constexpr int32_t D3DFMT_A1R5G5B5 = 25;
constexpr int32_t D3DFMT_A4R4G4B4 = 26;
// Block-compressed formats are kept uncompressed: their textures hold A8R8G8B8 pixels but report their
// own format number.
constexpr int32_t D3DFMT_DXT1 = fourCC('D', 'X', 'T', '1');
constexpr int32_t D3DFMT_DXT2 = fourCC('D', 'X', 'T', '2');
constexpr int32_t D3DFMT_DXT3 = fourCC('D', 'X', 'T', '3');
constexpr int32_t D3DFMT_DXT4 = fourCC('D', 'X', 'T', '4');
constexpr int32_t D3DFMT_DXT5 = fourCC('D', 'X', 'T', '5');

// Stored words, little-endian.
inline uint32_t loadLE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t loadLE32(const uint8_t* p) { return loadLE16(p) | loadLE16(p + 2) << 16; }
inline void storeLE16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void storeLE32(uint8_t* p, uint32_t v) {
  storeLE16(p, v);
  storeLE16(p + 2, v >> 16);
}

// True for the formats a texture can have (the list above without UNKNOWN).
bool isTextureFormat(int32_t format);
// Bytes per stored pixel: 4, 3 or 2; 0 for a format that is not a texture format.
int bytesPerPixel(int32_t format);
// True when the stored pixels carry alpha (A8R8G8B8, A1R5G5B5, A4R4G4B4 and the DXT formats).
bool formatHasAlpha(int32_t format);
// The storage format of a texture format: A8R8G8B8 for the DXT formats, the format itself otherwise.
int32_t storageFormat(int32_t format);

// One stored pixel as ARGB, the way it is sampled when drawn: narrow channels are widened by bit
// replication (31 -> 255, 15 -> 255), formats without alpha read as alpha 0xFF. 0 for other formats.
uint32_t pixelToArgb(int32_t format, const uint8_t* pixel);
// Stores an ARGB colour in the format, keeping the top bits of each channel; the unused X bits are set.
// Writes nothing for a format that is not a texture format.
void argbToPixel(int32_t format, uint32_t argb, uint8_t* pixel);

}  // namespace plat
