// The graphics device: everything the engine draws goes through it, and it is the only code that talks
// to OpenGL (3.3 core, through SDL2).
//
// Model
// - The frame is drawn into a render target of the screen size (DeviceParams width × height); present()
//   shows it in the window's drawable, as large as the window system says it is (native_window.h),
//   scaled to fit with its aspect kept (black bars), and readPixels/saveBmp read it back (after present
//   it still holds the last drawn frame).
// - Positions are render-target pixels, x right, y down, floats. A quad or triangle edge at an integer
//   position lies between pixels, so a quad from (10, 5) to (74, 37) covers exactly the 64 × 32 pixels
//   starting at (10, 5), one texel each when drawn at scale 1. Points and lines are drawn through the
//   pixel centres: a point at (10, 5) lights pixel (10, 5); a line covers both its end pixels.
// - Render states: blend mode, colour operation, texture filter and viewport (a scissor clip; clear()
//   also clears only inside it). They keep their values until changed; reset() puts them back to
//   Alpha, Modulate, Linear and the whole target.
// - Draw order is exactly the call order. Sprite quads, indexed triangle lists, triangle primitives and
//   the one-pixel quads of horizontal and vertical lines go into one ordered batch of triangles while
//   texture (none for primitives) and states stay the same; the batch is drawn before any state
//   change, points, slanted lines, a texture upload of a texture in it, clear, read-back and present.
// - Textures (gl_texture.h) keep a CPU copy in their own format and survive reset().
// - Device state: Ok, Lost, NotReset, InternalError, reported by testCooperativeLevel() as S_OK,
//   D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET and D3DERR_DRIVERINTERNALERROR. While the state is not Ok
//   drawing and clearing do nothing (and succeed) and present() fails; reset() succeeds in Ok and
//   NotReset and makes the state Ok. An OpenGL context is not lost the way a Direct3D device was, so
//   the state changes only through simulateState (tests and diagnostics).
// - Everything runs on the thread that created the device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl_sprite.h"
#include "platform/gl_texture.h"
#include "platform/image_codecs.h"
#include "platform/render_types.h"
#include "platform/result_codes.h"

struct SDL_Window;

namespace plat {

struct DeviceParams {
  uint16_t width = 1024;  // render-target (screen) size
  uint16_t height = 768;
  bool vsync = false;                // present on the vertical retrace when the system allows it
  bool powerOfTwoTextures = false;   // make every texture's size a power of two (caps.pow2)
};

enum class DeviceState { Ok, Lost, NotReset, InternalError };

// How many times each render-state setter was called, whether or not the value changed (callers that
// filter their own state changes are checked with these).
struct StateCalls {
  uint64_t blendMode = 0;
  uint64_t colorOp = 0;
  uint64_t filter = 0;
  uint64_t viewport = 0;
};

// The primitive calls the device accepted (drawn or, while the device is not Ok, skipped), for callers
// whose calls are checked by count: how many, and the type and vertex count of the last one.
struct PrimitiveCalls {
  uint64_t calls = 0;
  PrimitiveType lastType = PrimitiveType::PointList;
  size_t lastCount = 0;
};

// What the log says about the graphics adapter, from the OpenGL strings.
struct AdapterInfo {
  std::string renderer;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  std::string vendor;    // GL_VENDOR
  std::string version;   // GL_VERSION, e.g. "4.5 (Core Profile) Mesa 22.3.6"
  // Driver version: the last dotted number of GL_VERSION (for Mesa its release, 22.3.6.0), up to four
  // parts, missing parts 0.
  uint32_t driverVersion[4] = {0, 0, 0, 0};
  uint32_t videoMemoryMB = 0;  // total video memory when the driver tells it (NVX memory info), else 0
  bool softwareRenderer = false;  // llvmpipe, softpipe, swrast
};

// The capability lines of the log, answered for this device.
struct DeviceCaps {
  bool canRenderWindowed = true;
  bool canManageResource = true;  // textures survive reset
  bool dynamicTextures = true;    // lock/unlock every frame is fine
  bool no2DDuring3DScene = false;
  bool presentImmediate = false;              // swap interval 0 accepted
  bool presentInterval[4] = {false, false, false, false};  // intervals 1..4 accepted
  bool separateTextureMemories = false;
  bool textureNonLocalVidMem = false;
  bool textureSystemMemory = false;
  bool textureVideoMemory = true;
  bool srcBlendSrcAlpha = true;
  bool destBlendInvSrcAlpha = true;
  bool destBlendOne = true;
  uint32_t maxTextureWidth = 0;  // GL_MAX_TEXTURE_SIZE
  uint32_t maxTextureHeight = 0;
  uint32_t maxTextureAspectRatio = 0;  // no limit beyond the size: the maximum size
  bool pow2 = false;                   // DeviceParams::powerOfTwoTextures
  bool squareOnly = false;
  bool alphaPixels = true;
  uint32_t maxPrimitiveCount = 0;  // GL_MAX_ELEMENTS_INDICES / 3 (a recommendation, not a limit)
  bool hardwareTransformAndLight = true;  // false on a software renderer
  bool pureDevice = true;                 // false on a software renderer
};

// What createTextureFromMemory read from the file.
struct ImageInfo {
  uint32_t width = 0;  // the picture's own size; the texture can be larger (power-of-two devices)
  uint32_t height = 0;
  ImageFileType type = ImageFileType::Unknown;
};

// The driver version in a GL_VERSION string: its last dotted number, up to four parts, missing parts 0
// ("4.5 (Core Profile) Mesa 22.3.6" -> 22, 3, 6, 0; "3.3.0 NVIDIA 535.154.05" -> 535, 154, 5, 0).
void driverVersionFromString(const std::string& version, uint32_t out[4]);

// Where a frame of srcWidth × srcHeight lands when scaled to fit dstWidth × dstHeight with its aspect
// kept and centred (the rest is black bars); also the mapping for mouse positions.
Rect fitRect(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight);

// Sets SDL's OpenGL attributes for the device's context (3.3 core, double buffered, no depth buffer).
// Window code calls it before creating the game window with SDL_WINDOW_OPENGL; Device::create calls
// it too.
void setGlAttributes();

// The adapter information and capabilities without a device (the log reports them before the device
// is made): the last device's, or else read once from a hidden window and context made for the
// purpose and kept for later calls. False when no context can be made.
bool queryAdapter(AdapterInfo& out, DeviceCaps* caps = nullptr);

class Device {
 public:
  // Creates the device on a window made with SDL_WINDOW_OPENGL. The context is made current on the
  // calling thread. On failure returns null and sets *result (D3DERR_NOTAVAILABLE when no OpenGL 3.3
  // context can be had, D3DERR_INVALIDCALL for a null window or a zero size, E_OUTOFMEMORY,
  // D3DERR_DRIVERINTERNALERROR when the driver fails to set up) and *error (a sentence for the log).
  static std::unique_ptr<Device> create(SDL_Window* window, const DeviceParams& params,
                                        Result* result = nullptr, std::string* error = nullptr);
  // Creates the device on a hidden window of its own (tests, tools); it starts SDL's video subsystem
  // for its lifetime.
  static std::unique_ptr<Device> createHidden(const DeviceParams& params, Result* result = nullptr,
                                              std::string* error = nullptr);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const AdapterInfo& adapter() const { return m_adapter; }
  const DeviceCaps& caps() const { return m_caps; }
  uint32_t width() const { return m_params.width; }
  uint32_t height() const { return m_params.height; }
  SDL_Window* window() const { return m_window; }

  // Device state.
  DeviceState state() const { return m_state; }
  Result testCooperativeLevel() const;
  // Lost: D3DERR_DEVICELOST; InternalError: D3DERR_DRIVERINTERNALERROR; otherwise applies the
  // parameters (render-target size, VSync; textures keep their own setting), clears the target to
  // black, puts the render states back to their defaults and makes the state Ok.
  Result reset(const DeviceParams& params);
  // Test hook: puts the device into a state, as a lost device, a device ready for reset or a failed
  // driver would.
  void simulateState(DeviceState state);

  // Scenes. beginScene inside a scene and endScene outside one give D3DERR_INVALIDCALL; drawing is
  // allowed outside scenes too.
  Result beginScene();
  Result endScene();
  bool inScene() const { return m_inScene; }
  // Fills the viewport with a colour (alpha is ignored: the target has none).
  Result clear(uint32_t argb);
  // Shows the render target in the window (scaled to fit, black bars) and swaps. D3DERR_DEVICELOST
  // unless the state is Ok (D3DERR_DRIVERINTERNALERROR in InternalError). Once the display is gone
  // (display_loss.h) the frame is dropped with D3D_OK.
  Result present();
  // Where present() puts the frame in the window's drawable.
  Rect presentRect() const;
  // Turns presenting on the vertical retrace on or off; D3DERR_NOTAVAILABLE when refused.
  Result setVSync(bool on);
  // True when present waits for the vertical retrace: VSync is on and the system took the swap
  // interval of one for it.
  bool presentsOnRetrace() const { return m_onRetrace; }

  // Render states.
  void setBlendMode(BlendMode mode);
  BlendMode blendMode() const { return m_blend; }
  void setColorOp(ColorOp op);
  ColorOp colorOp() const { return m_colorOp; }
  void setFilter(Filter filter);
  Filter filter() const { return m_filter; }
  // The clip rectangle for everything drawn (and cleared) afterwards. D3DERR_INVALIDCALL, with the
  // viewport unchanged, when it is not inside the render target; an empty one clips everything.
  Result setViewport(const Rect& viewport);
  Rect viewport() const { return m_viewport; }
  // Calls of the four setters above since the device was made (drawText's own calls included).
  const StateCalls& stateCalls() const { return m_stateCalls; }

  // Drawing. Each returns D3DERR_INVALIDCALL for bad arguments and draws nothing then.
  // A sprite quad (gl_sprite.h); a null texture is refused, an empty source rectangle draws nothing.
  Result drawSprite(const SpriteDraw& sprite);
  // Untextured shapes (the texture stage reads opaque white). Counts are vertices: PointList >= 1,
  // LineList even, LineStrip >= 2, TriangleList a multiple of 3, strips and fans >= 3. Within one
  // line call, horizontal and vertical segments (drawn as exact one-pixel quads) come before slanted
  // ones; with one colour per call that order does not show.
  Result drawPrimitive(PrimitiveType type, const Vertex* vertices, size_t count);
  const PrimitiveCalls& primitiveCalls() const { return m_primitiveCalls; }
  // Indexed triangles with an optional texture (null: opaque white); every index must be below
  // vertexCount and indexCount a multiple of 3.
  Result drawIndexedTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                              const uint16_t* indices, size_t indexCount);
  // Text in the built-in font (builtin_font.h) at an integer scale, top-left at (x, y); '\n' starts a
  // new line. Drawn with alpha blending, texture × colour and point filtering; the render states are
  // left as they were.
  Result drawText(float x, float y, std::string_view text, uint32_t argb, int scale = 1);
  // Draws what is batched now.
  void flush();

  // Textures. A size of 0 or above the maximum, or a format that is not a texture format, gives
  // D3DERR_INVALIDCALL. On a power-of-two device each side is rounded up to a power of two. New
  // pixels are 0.
  std::unique_ptr<Texture> createTexture(uint32_t width, uint32_t height, int32_t format,
                                         Result* result = nullptr);
  // A texture from a PNG, JPEG or BMP file in memory, converted to format (keeping the top bits of
  // each channel; channels the format lacks are dropped). The texture is the picture's size (rounded
  // up to powers of two on such a device, the picture in its top-left corner and the rest 0). Data
  // that cannot be decoded gives D3DXERR_INVALIDDATA with the decoder's reason in *error.
  std::unique_ptr<Texture> createTextureFromMemory(const void* data, size_t size, int32_t format,
                                                   ImageInfo* info = nullptr, Result* result = nullptr,
                                                   std::string* error = nullptr);
  // The textures of this device not yet destroyed (the built-in font's included once it is made).
  size_t textureCount() const { return m_textures.size(); }

  // Read-back. readPixels gives area's pixels (ARGB, alpha 0xFF, rows from the top, no padding);
  // D3DERR_INVALIDCALL when area is not inside the render target. saveBmp writes area (the whole
  // target when null) as a 24-bit BMP file; E_FAIL when the file cannot be written.
  Result readPixels(const Rect& area, std::vector<uint32_t>& out);
  Result saveBmp(const std::string& path, const Rect* area = nullptr);

 private:
  friend class Texture;
  struct Gl;
  Device();
  Result init(SDL_Window* window, const DeviceParams& params, std::string* error);
  bool makeCurrent();
  bool createTarget(uint32_t width, uint32_t height);
  void applyDefaultStates();
  void applyScissor();
  bool drawing() const { return m_state == DeviceState::Ok; }
  void addToBatch(const Texture* texture, const Vertex* vertices, size_t count, const uint32_t* indices,
                  size_t indexCount);
  void useTexture(const Texture* texture);
  void textureGone(Texture* texture);
  void beforeUpload(const Texture* texture);
  // The texture size for a request (rounded up on power-of-two devices); false when it cannot be made.
  bool textureSize(uint32_t& width, uint32_t& height, int32_t format) const;
  // Makes the texture's GPU side from its CPU copy and registers it; on failure it is left without one.
  Result addTexture(Texture& texture);
  Texture* fontTexture();

  SDL_Window* m_window = nullptr;
  bool m_ownsWindow = false;
  void* m_context = nullptr;  // SDL_GLContext
  std::unique_ptr<Gl> m_gl;
  DeviceParams m_params;
  AdapterInfo m_adapter;
  DeviceCaps m_caps;
  DeviceState m_state = DeviceState::Ok;
  bool m_inScene = false;
  bool m_onRetrace = false;

  BlendMode m_blend = BlendMode::Alpha;
  ColorOp m_colorOp = ColorOp::Modulate;
  Filter m_filter = Filter::Linear;
  Rect m_viewport;
  StateCalls m_stateCalls;
  PrimitiveCalls m_primitiveCalls;

  // The batch: triangles that share one texture and the current states.
  std::vector<Vertex> m_batchVertices;
  std::vector<uint32_t> m_batchIndices;
  const Texture* m_batchTexture = nullptr;

  std::vector<Texture*> m_textures;  // every live texture made by this device
  std::unique_ptr<Texture> m_font;
};

}  // namespace plat
