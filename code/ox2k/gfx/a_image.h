// Images: the engine's drawable pictures.
//
// Model
// - aImage is a small handle that is copied freely; every copy shares one reference-counted aImageData,
//   which owns the textures. The last handle to let go frees the data and its textures.
// - The data holds three texture slots: 0 the picture itself (the base), 1 the blurred picture that
//   blur and bloom draw, 2 a grey copy. Each slot knows the picture's size and the size of its texture,
//   which can be larger (power-of-two devices keep the picture unscaled in the top-left corner).
// - A picture is loaded from a file (PNG, JPEG, BMP, or JNG by its signature, through the file layer, so
//   archives work too) in one of two texture formats: the HiColor format when the graph server runs in
//   32-bit colour, else the format. An image created by size instead is an empty A8R8G8B8 texture that
//   the program fills itself (lock); it is made once and never reloaded.
// - A handle chooses which slot it draws and which effect it carries (none, blur, bloom, grey); the data
//   keeps the built effect textures, their parameters and the list of effects, rebuilt after a reload.
// - Pixels are read for hit tests from the texture's CPU copy (getPixel); lock gives A8R8G8B8 pixels.
// Failure: a file that cannot be read or decoded leaves the base slot without texture and with size 0;
// such an image draws nothing and reads 0. Every failure is logged with the path and the error name.
// Main thread only. Images need the application's graph server to load, create and draw.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_exception.h"
#include "ox2k/util/a_rect.h"
#include "platform/gl_texture.h"
#include "platform/render_types.h"
#include "platform/result_codes.h"

class aGraphServer;
struct aImageData;

// One texture slot.
struct aImageTexture {
  std::unique_ptr<plat::Texture> texture;  // null when not created
  uint16_t imageWidth = 0;                 // the picture
  uint16_t imageHeight = 0;
  uint16_t texWidth = 0;  // level 0 of the texture
  uint16_t texHeight = 0;
};

class aImage {
 public:
  // Draw flags; they combine. Any non-zero word selects the mirrored centre computation.
  enum DrawFlags : int32_t { FlipVertical = 1, FlipHorizontal = 2 };
  // Effects; values above 3 are stored and change nothing.
  enum EffectType : int32_t { EffectNone = 0, EffectBlur = 1, EffectBloom = 2, EffectGrayScale = 3 };

  // Effect parameters; a new one has radius 0, intensity 0 and in place false.
  struct EffectParamInterface {
    virtual ~EffectParamInterface() = default;
  };
  struct BlurParam : EffectParamInterface {
    int32_t radius = 0;  // pixels
    float intensity = 0.0f;
  };
  // What an image data keeps for blur and bloom; callers may pass it for either.
  struct BloomParam : EffectParamInterface {
    int32_t radius = 0;
    float intensity = 0.0f;  // glow alpha = intensity × draw alpha
  };
  struct GrayScaleParam : EffectParamInterface {
    bool inPlace = false;  // turn the picture itself grey instead of making a grey copy
  };

  // A locked area of the picture: 32-bit ARGB pixels, the row pitch in pixels and the area.
  struct LockInfo {
    uint32_t* data = nullptr;  // first pixel of the area
    uint32_t pitch = 0;        // pixels from one row to the next
    aRect rect;
    // Pixel (x, y) of the area; outside it (or without pixels) the engine assertion fails.
    uint32_t GetColorAt(uint32_t x, uint32_t y) const {
      if (!(data && (x < rect.width && y < rect.height)))
        ox2k::assertionFailed("data && (x < rect.width && y < rect.height )", __PRETTY_FUNCTION__, "gfx/a_image", 123);
      return data[x + y * pitch];
    }
    void SetColorAt(uint32_t x, uint32_t y, uint32_t color) {
      if (!(data && (x < rect.width && y < rect.height)))
        ox2k::assertionFailed("data && (x < rect.width && y < rect.height )", __PRETTY_FUNCTION__, "gfx/a_image", 127);
      data[x + y * pitch] = color;
    }
  };

  // New empty data: no texture, both formats 0.
  aImage();
  // Loads the file at once (logged on failure; the image then has no texture).
  aImage(const std::string& path, int32_t format, int32_t hiColorFormat);
  // An empty A8R8G8B8 image of that size, made at once.
  aImage(uint16_t width, uint16_t height);
  // Copies share the data and draw the base slot without effect.
  aImage(const aImage& other);
  aImage& operator=(const aImage& other);
  ~aImage();

  // Lets go of the data (freed with its textures when this was the last handle); the handle is then
  // empty until load or create.
  void release();
  // When the data holds a texture, gives this handle fresh empty data; other handles keep the picture.
  void detach();
  // Detaches, then loads the file into this handle's own data; on failure the image has no texture.
  void load(const std::string& path, int32_t format, int32_t hiColorFormat);
  // Detaches, then makes an empty A8R8G8B8 image of that size; on failure the image has no texture.
  void create(uint16_t width, uint16_t height);

  // Locks area (the whole picture when null) of the base texture. False, logged, when the format in
  // force is not A8R8G8B8 ("Image format != A8R8G8B8, lock failed!") or the lock fails ("Image lock
  // failed!"); info is then left as it was.
  bool lock(LockInfo& info, const aRect* area = nullptr, bool readOnly = false);
  void unlock();
  // The ARGB pixel at (x, y) of the picture (low bits of widened channels 0); 0 without data, with
  // format 0, without texture or outside the picture.
  uint32_t getPixel(int x, int y) const;

  // Draws a rectangle of the drawn slot (the whole picture when src is null) with its top-left corner at
  // (x, y): colour × the graph server's colour factor, scale about the corner (null: 1, 1), rotation by
  // angle (radians, clockwise) about center (unscaled pixels of the rectangle; null: its middle),
  // mirrored by flags. Draws nothing without graph server or texture, or for an empty rectangle.
  void draw(float x, float y, const aRect* src = nullptr, uint32_t color = 0xFFFFFFFF,
            const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr,
            int32_t flags = 0) const;
  void drawVec(const plat::Vec2& pos, const aRect* src = nullptr, uint32_t color = 0xFFFFFFFF,
               const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr,
               int32_t flags = 0) const;
  void drawInt(int16_t x, int16_t y, const aRect* src = nullptr, uint32_t color = 0xFFFFFFFF,
               const plat::Vec2* scale = nullptr, float angle = 0.0f, const plat::Vec2* center = nullptr,
               int32_t flags = 0) const;
  void drawWhole(float x, float y, uint32_t color = 0xFFFFFFFF, const plat::Vec2* scale = nullptr,
                 float angle = 0.0f, const plat::Vec2* center = nullptr, int32_t flags = 0) const;
  void drawWholeInt(int16_t x, int16_t y, uint32_t color = 0xFFFFFFFF, const plat::Vec2* scale = nullptr,
                    float angle = 0.0f, const plat::Vec2* center = nullptr, int32_t flags = 0) const;

  // Chooses the effect (EffectType) and builds its texture from params (BlurParam or BloomParam for 1
  // and 2, GrayScaleParam for 3; null keeps what is built). False only for 0 on an image without
  // texture, which then stays as it was.
  bool setEffect(int32_t type, const EffectParamInterface* params = nullptr);
  int32_t getEffect() const { return m_effect; }
  // Bloom's glow colour: the draw colour with its alpha = intensity × its alpha, kept within 0..255.
  static uint32_t glowColor(uint32_t drawColor, float intensity);

  // The picture (base slot).
  uint16_t getWidth() const;
  uint16_t getHeight() const;
  uint16_t getTexWidth() const;
  uint16_t getTexHeight() const;
  bool hasTexture() const;
  plat::Texture* getTexture() const;
  // The slot draw uses (base, blurred or grey); null for an empty handle.
  const aImageTexture* getDrawnTexture() const { return m_drawn; }
  aImageData* getData() const { return m_data; }
  // The texture format in force: the HiColor format when the graph server runs HiColor, else the
  // format; 0 without data.
  int32_t getFormat() const;

  // Decodes JNG bytes into a texture of the format in force, the file's size (a format outside the four
  // known ones is converted from ARGB). Null, logged with the JNG lines, when the bytes cannot be decoded
  // or the texture cannot be made or locked.
  static std::unique_ptr<plat::Texture> createFromMNG(const uint8_t* bytes, size_t size, int32_t format,
                                                      uint16_t& width, uint16_t& height,
                                                      plat::Result* result = nullptr);

 private:

  const aImageTexture* baseSlot() const;

  aImageData* m_data = nullptr;
  const aImageTexture* m_drawn = nullptr;
  int32_t m_effect = EffectNone;
};

// The shared data of an image.
struct aImageData {
  std::vector<int32_t> effects;   // effect types applied, in order; re-applied after each load
  std::unique_ptr<aImageTexture> slots[3];  // base, blurred, grey
  std::unique_ptr<aImage::EffectParamInterface> params[4];  // [2] BloomParam, [3] GrayScaleParam
  int32_t format = 0;             // without HiColor
  int32_t hiColorFormat = 0;      // with HiColor
  uint16_t refCount = 0;
  std::string path;               // empty for an image created by size
  int32_t createdWidth = 0;
  int32_t createdHeight = 0;
  bool created = false;           // the sized image's texture has been made
  uint8_t* lockedPixels = nullptr;  // working state of the effect builders
  int lockedPitch = 0;              // bytes
  int32_t lockedFormat = 0;

  enum Slot { Base = 0, Blurred = 1, Gray = 2 };

  aImageData();
  ~aImageData();
  aImageData(const aImageData&) = delete;
  aImageData& operator=(const aImageData&) = delete;

  // The format in force (see aImage::getFormat).
  int32_t formatInForce() const;
  // (Re)loads the base texture from the path, or makes the sized image's texture once; logs failures
  // and leaves the base slot without texture and with size 0. Then rebuilds the listed effects.
  void loadTexture();
  // Releases the slot textures (an image without path keeps them unless destroy); with destroy also
  // deletes the slots' records and the effect parameters.
  void releaseTextures(bool destroy);
  // Builds the blurred slot for radius (nothing when it is built for that radius already); logged, with
  // the slot left without texture, when the texture cannot be made or the format has no converter.
  void makeBlur(int32_t radius);
  // Builds the grey copy, or turns the base grey in place; logged like makeBlur.
  void makeGrayScale(bool inPlace);

  // The locked pixel at index as ARGB / written from channels, in the locked format (see below).
  uint32_t getLockedPixel(size_t index) const;
  void setLockedPixel(size_t index, uint32_t a, uint32_t r, uint32_t g, uint32_t b);

  // One stored pixel of format as ARGB, the low bits of widened channels 0: A8R8G8B8 (and the DXT
  // formats, stored as it) unchanged, R5G6B5 and A1R5G5B5 and A4R4G4B4 widened by shifting,
  // X8R8G8B8 and R8G8B8 opaque; 0 for other formats.
  static uint32_t pixelToArgb(int32_t format, const uint8_t* pixel);
  // Stores channels in format (top bits kept); other formats are left unwritten.
  static void argbToPixel(int32_t format, uint32_t a, uint32_t r, uint32_t g, uint32_t b, uint8_t* pixel);
  // True for the formats the two converters handle both ways (A8R8G8B8, the DXT formats, R5G6B5,
  // A1R5G5B5, A4R4G4B4): effects are built only for them.
  static bool hasConverter(int32_t format);

  aImageTexture& slot(int i);
};

// Fills dst with copies of the src rectangle of image, starting offsetX / offsetY pixels into the source;
// with overlap neighbouring tiles share an edge pixel.
void drawImageTiled(const aImage& image, const aRect& src, const aRect& dst, uint32_t color, float offsetY,
                    float offsetX, bool overlap);
