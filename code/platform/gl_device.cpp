/*
 * Implements the Device on an OpenGL 3.3 core context made through SDL. Drawing goes into an
 * offscreen texture attached to a framebuffer of the parameter size, and present scales that
 * target into the window with black bars and a vertical flip. Sprites, indexed triangles, triangle
 * primitives and axis-aligned lines collect into one batch of vertices and 32-bit indices that
 * uses a single texture. A texture or state change, a full batch, a clear, a read-back, endScene
 * or present draws the batch through two streaming buffers. Textures register with their device so
 * either side can detach the other, and every device that gets far enough in init records its
 * adapter and caps for queryAdapter.
 */
#include "platform/gl_device.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/bmp_writer.h"
#include "platform/builtin_font.h"
#include "platform/display_loss.h"
#include "platform/gl_functions.h"
#include "platform/gl_shader.h"
#include "platform/native_window.h"
#include "platform/pixel_formats.h"

namespace plat {

static_assert(std::endian::native == std::endian::little, "vertex colours are read as BGRA bytes");
// The attribute set-up in init passes a stride of 20 and offsets 0, 8 and 12, so it relies on this
// layout: two position floats, a 32-bit colour, then two texture-coordinate floats.
static_assert(sizeof(Vertex) == 20 && offsetof(Vertex, color) == 8 && offsetof(Vertex, u) == 12);

namespace {

// The adapter and caps of the last device made in this process, for queryAdapter.
struct AdapterProbe {
  AdapterInfo adapter;
  DeviceCaps caps;
};
// Stays empty until some device's init reaches the capability step; queryAdapter makes a device
// when it is empty.
std::optional<AdapterProbe> g_probe;

// A batch this large is drawn before more is added.
constexpr size_t kBatchVertexLimit = 65536;

std::string glString(GLenum name) {
  const GLubyte* s = gl::GetString(name);
  // A null answer gives an empty string instead of a null pointer.
  return s ? reinterpret_cast<const char*>(s) : "";
}

// A core profile lists extensions one at a time through GetStringi, so the whole list is scanned
// for an exact name.
bool hasExtension(const char* name) {
  GLint count = 0;
  gl::GetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const GLubyte* e = gl::GetStringi(GL_EXTENSIONS, GLuint(i));
    if (e && std::strcmp(reinterpret_cast<const char*>(e), name) == 0) return true;
  }
  return false;
}

// Rounds up to a power of two: 5 gives 8, 8 stays 8, and 0 or 1 give 1.
uint32_t roundUpPow2(uint32_t v) { return v <= 1 ? 1 : std::bit_ceil(v); }

// A list needs whole primitives: 6 vertices make a valid TriangleList, 7 do not.
bool validCount(PrimitiveType t, size_t n) {
  switch (t) {
    case PrimitiveType::PointList: return n >= 1;
    case PrimitiveType::LineList: return n >= 2 && n % 2 == 0;
    case PrimitiveType::LineStrip: return n >= 2;
    case PrimitiveType::TriangleList: return n >= 3 && n % 3 == 0;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return n >= 3;
  }
  return false;
}

}  // namespace

// The device's OpenGL objects.
struct Device::Gl {
  // A buffer that draws append to; when it is full it is given new storage and starts again at 0, so
  // storage the driver may still read is never written and nothing is allocated per draw.
  struct Stream {
    // The binding point used for BufferData and BufferSubData; the buffer must be bound there when
    // append runs.
    GLenum target = 0;
    GLuint name = 0;
    // Bytes of storage currently allocated.
    size_t capacity = 0;
    // The end of the last write; the next append starts at or after it.
    size_t used = 0;
    // Copies bytes in at an offset that is a multiple of align; returns the offset.
    size_t append(const void* data, size_t bytes, size_t align) {
      // Rounds used up to a multiple of align: with used 30 and align 20, the offset is 40.
      size_t offset = (used + align - 1) / align * align;
      if (offset + bytes > capacity) {
        // The new storage is the largest of the old capacity, 1 MiB and the request rounded up to
        // a power of two. For example, 3 MB on a 1 MiB buffer gives 4 MiB. Passing null data
        // orphans the old storage.
        capacity = std::max<size_t>({capacity, size_t(1) << 20, std::bit_ceil(bytes)});
        gl::BufferData(target, GLsizeiptr(capacity), nullptr, GL_STREAM_DRAW);
        offset = 0;
      }
      gl::BufferSubData(target, GLintptr(offset), GLsizeiptr(bytes), data);
      used = offset + bytes;
      return offset;
    }
  };

  GlShader shader;
  GLuint vao = 0;
  Stream vertices{GL_ARRAY_BUFFER}, indices{GL_ELEMENT_ARRAY_BUFFER};
  // Index 0 is chosen for Filter::Point and index 1 for Filter::Linear, in setFilter and
  // applyDefaultStates.
  GLuint samplers[2] = {0, 0};  // point, linear
  // target is the texture the scene is drawn into; framebuffer holds it as colour attachment 0.
  GLuint target = 0, framebuffer = 0;

  // Appends vertices; returns the index of the first.
  GLint appendVertices(const Vertex* v, size_t count) {
    // The offset is aligned to sizeof(Vertex), so dividing gives a vertex number usable as a base
    // vertex. A byte offset of 200 gives vertex 10.
    return GLint(vertices.append(v, count * sizeof(Vertex), sizeof(Vertex)) / sizeof(Vertex));
  }
};

// Takes the last run of digits and dots that contains a dot, and splits it into up to four
// numbers. "3.3 Core 21.2.6" gives {21, 2, 6, 0}. Runs without a dot are ignored, and text without
// any such run gives all zeros.
void driverVersionFromString(const std::string& text, uint32_t out[4]) {
  std::string last;
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) ++j;
    const std::string token = text.substr(i, j - i);
    if (token.find('.') != std::string::npos) last = token;
    i = j;
  }
  for (int k = 0; k < 4; ++k) out[k] = 0;
  size_t pos = 0;
  for (int k = 0; k < 4 && pos < last.size(); ++k) {
    uint64_t v = 0;
    while (pos < last.size() && last[pos] != '.') {
      // Saturates at 0xFFFFFFFF, so an overlong number cannot wrap.
      v = std::min<uint64_t>(v * 10 + uint64_t(last[pos] - '0'), 0xFFFFFFFFu);
      ++pos;
    }
    out[k] = uint32_t(v);
    // Steps over the dot; parts beyond the fourth are dropped.
    ++pos;  // the dot
  }
}

// Returns the largest rectangle with the source's aspect ratio, centred in the destination.
// 640×480 into 1920×1080 gives scale min(3, 2.25) = 2.25, so 1440×1080 at x 240, y 0. Any zero
// side gives an empty rectangle.
Rect fitRect(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight) {
  if (!srcWidth || !srcHeight || !dstWidth || !dstHeight) return {};
  const double scale = std::min(double(dstWidth) / srcWidth, double(dstHeight) / srcHeight);
  // The min keeps rounding from overshooting the destination by a pixel.
  const int32_t w = int32_t(std::min<double>(std::lround(srcWidth * scale), dstWidth));
  const int32_t h = int32_t(std::min<double>(std::lround(srcHeight * scale), dstHeight));
  return {int32_t(dstWidth - w) / 2, int32_t(dstHeight - h) / 2, w, h};
}

// SDL reads these attributes when a window or context is made, so they are set before each
// creation: 3.3 core, double buffered, no depth or stencil, 8 bits per colour channel.
void setGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// When no device has recorded a probe, a hidden 16×16 device is made and at once dropped; its
// probe stays behind.
bool queryAdapter(AdapterInfo& out, DeviceCaps* caps) {
  if (!g_probe) {
    DeviceParams params;
    params.width = 16;
    params.height = 16;
    if (!Device::createHidden(params)) return false;
  }
  out = g_probe->adapter;
  if (caps) *caps = g_probe->caps;
  return true;
}

// The GL object holder exists from construction, so init and the destructor can always use it.
Device::Device() : m_gl(std::make_unique<Gl>()) {}

std::unique_ptr<Device> Device::create(SDL_Window* window, const DeviceParams& params, Result* result,
                                       std::string* error) {
  // On failure the result code is still reported, and the half-made device is destroyed, so null
  // is returned.
  std::unique_ptr<Device> device(new Device());
  const Result r = device->init(window, params, error);
  if (result) *result = r;
  if (failed(r)) device.reset();
  return device;
}

std::unique_ptr<Device> Device::createHidden(const DeviceParams& params, Result* result, std::string* error) {
  auto fail = [&](Result r, const std::string& why) {
    if (result) *result = r;
    if (error) *error = why;
    return std::unique_ptr<Device>();
  };
  // Checked before the video subsystem starts, so nothing has to be undone.
  if (params.width == 0 || params.height == 0) return fail(D3DERR_INVALIDCALL, "zero render-target size");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return fail(D3DERR_NOTAVAILABLE, std::string("SDL video cannot start: ") + SDL_GetError());
  setGlAttributes();
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, params.width,
                                        params.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    const std::string why = std::string("hidden window cannot be made: ") + SDL_GetError();
    // Balances the InitSubSystem above, since no device owns the window yet.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(D3DERR_NOTAVAILABLE, why);
  }
  std::unique_ptr<Device> device(new Device());
  device->m_ownsWindow = true;  // from here the device destroys the window and stops the video
  const Result r = device->init(window, params, error);
  if (result) *result = r;
  if (failed(r)) device.reset();
  return device;
}

Result Device::init(SDL_Window* window, const DeviceParams& params, std::string* error) {
  auto fail = [&](Result r, const std::string& why) {
    if (error) *error = why;
    return r;
  };
  // Stored before the checks, so the destructor of a device whose init failed still has the
  // window.
  m_window = window;
  m_params = params;
  if (!window || params.width == 0 || params.height == 0)
    return fail(D3DERR_INVALIDCALL, "no window or a zero render-target size");
  setGlAttributes();
  m_context = SDL_GL_CreateContext(window);
  if (!m_context) return fail(D3DERR_NOTAVAILABLE, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  if (SDL_GL_MakeCurrent(window, m_context) != 0)
    return fail(D3DERR_NOTAVAILABLE, std::string("OpenGL context cannot be made current: ") + SDL_GetError());
  // gl::load names the first function it could not find, or returns null when all were found.
  if (const char* missing = gl::load()) return fail(D3DERR_NOTAVAILABLE, std::string("OpenGL lacks ") + missing);
  GLint major = 0, minor = 0;
  gl::GetIntegerv(GL_MAJOR_VERSION, &major);
  gl::GetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3)) return fail(D3DERR_NOTAVAILABLE, "OpenGL 3.3 is not available");

  // Adapter and capabilities.
  m_adapter.renderer = glString(GL_RENDERER);
  m_adapter.vendor = glString(GL_VENDOR);
  m_adapter.version = glString(GL_VERSION);
  driverVersionFromString(m_adapter.version, m_adapter.driverVersion);
  if (hasExtension("GL_NVX_gpu_memory_info")) {
    GLint kb = 0;
    gl::GetIntegerv(0x9048 /* GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX */, &kb);
    // The value is in kilobytes and converts to whole megabytes; zero or negative gives 0.
    m_adapter.videoMemoryMB = kb > 0 ? uint32_t(kb) / 1024 : 0;
  }
  // A renderer name containing any of these marks a software renderer. That clears
  // hardwareTransformAndLight and pureDevice.
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (m_adapter.renderer.find(soft) != std::string::npos) m_adapter.softwareRenderer = true;

  GLint maxSize = 0, maxIndices = 0;
  gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  gl::GetIntegerv(GL_MAX_ELEMENTS_INDICES, &maxIndices);
  // The one GL maximum texture size serves as maximum width, height and aspect ratio.
  m_caps.maxTextureWidth = m_caps.maxTextureHeight = m_caps.maxTextureAspectRatio = uint32_t(std::max(maxSize, 0));
  m_caps.maxPrimitiveCount = uint32_t(std::max(maxIndices, 0)) / 3;
  m_caps.pow2 = params.powerOfTwoTextures;
  m_caps.hardwareTransformAndLight = m_caps.pureDevice = !m_adapter.softwareRenderer;
  // Interval 0 and then interval 1 are tried to fill the caps. The wanted interval is set last so
  // it is the one left in force; m_onRetrace is true only when vsync was asked for and accepted.
  m_caps.presentImmediate = SDL_GL_SetSwapInterval(0) == 0;
  m_caps.presentInterval[0] = SDL_GL_SetSwapInterval(1) == 0;
  m_onRetrace = SDL_GL_SetSwapInterval(params.vsync ? 1 : 0) == 0 && params.vsync;
  // Recorded before the pipeline is built, so even a device that fails after this point leaves a
  // probe.
  g_probe = AdapterProbe{m_adapter, m_caps};

  // Pipeline objects.
  std::string why;
  if (!m_gl->shader.create(&why)) return fail(D3DERR_DRIVERINTERNALERROR, why);
  // The vertex array captures the element buffer binding and, at each VertexAttribPointer call,
  // the bound array buffer. Offsets here are from the start of the buffer, and base vertices pick
  // the part in use.
  gl::GenVertexArrays(1, &m_gl->vao);
  gl::BindVertexArray(m_gl->vao);
  gl::GenBuffers(1, &m_gl->vertices.name);
  gl::GenBuffers(1, &m_gl->indices.name);
  gl::BindBuffer(GL_ARRAY_BUFFER, m_gl->vertices.name);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_gl->indices.name);
  gl::EnableVertexAttribArray(GlShader::kPosition);
  gl::EnableVertexAttribArray(GlShader::kColor);
  gl::EnableVertexAttribArray(GlShader::kTexCoord);
  gl::VertexAttribPointer(GlShader::kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
  // GL_BGRA as the size reads the four bytes as B, G, R, A and delivers them normalised as red,
  // green, blue, alpha. So 0x80FF0000 arrives as red with alpha about 0.5.
  gl::VertexAttribPointer(GlShader::kColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
  gl::VertexAttribPointer(GlShader::kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
  gl::GenSamplers(2, m_gl->samplers);
  for (int i = 0; i < 2; ++i) {
    const GLint f = i == 0 ? GL_NEAREST : GL_LINEAR;
    gl::SamplerParameteri(m_gl->samplers[i], GL_TEXTURE_MIN_FILTER, f);
    gl::SamplerParameteri(m_gl->samplers[i], GL_TEXTURE_MAG_FILTER, f);
    gl::SamplerParameteri(m_gl->samplers[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::SamplerParameteri(m_gl->samplers[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Texture unit 0 is the only unit this device uses; samplers and textures are bound there.
  gl::ActiveTexture(GL_TEXTURE0);
  // createTarget also makes the shader current and gives it the target size.
  if (!createTarget(params.width, params.height))
    return fail(E_OUTOFMEMORY, "the render target cannot be made");
  // Blending and scissoring stay on throughout; the scissor is switched off only briefly around
  // whole clears and present.
  gl::Enable(GL_BLEND);
  gl::Enable(GL_SCISSOR_TEST);
  applyDefaultStates();
  // A single check covers any error raised by the set-up calls above.
  if (gl::GetError() != GL_NO_ERROR) return fail(D3DERR_DRIVERINTERNALERROR, "OpenGL set-up failed");
  return D3D_OK;
}

// Every registered texture loses its GL name and its device pointer, so none refers back to this
// device afterwards. GL objects are deleted only when the context can be made current.
Device::~Device() {
  m_font.reset();
  const bool current = m_context && makeCurrent();
  for (Texture* t : m_textures) {
    if (current) t->releaseGpu();
    t->m_name = 0;
    t->m_device = nullptr;
  }
  m_textures.clear();
  if (current) {
    m_gl->shader.destroy();
    if (m_gl->vao) gl::DeleteVertexArrays(1, &m_gl->vao);
    if (m_gl->vertices.name) gl::DeleteBuffers(1, &m_gl->vertices.name);
    if (m_gl->indices.name) gl::DeleteBuffers(1, &m_gl->indices.name);
    if (m_gl->samplers[0]) gl::DeleteSamplers(2, m_gl->samplers);
    if (m_gl->framebuffer) gl::DeleteFramebuffers(1, &m_gl->framebuffer);
    if (m_gl->target) gl::DeleteTextures(1, &m_gl->target);
  }
  if (m_context) {
    // The context is released from the window before it is deleted.
    SDL_GL_MakeCurrent(m_window, nullptr);
    SDL_GL_DeleteContext(m_context);
  }
  if (m_ownsWindow) {
    if (m_window) SDL_DestroyWindow(m_window);
    // Matches the InitSubSystem made by createHidden.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// The MakeCurrent call is skipped when the context is already current.
bool Device::makeCurrent() {
  if (SDL_GL_GetCurrentContext() == m_context) return true;
  return SDL_GL_MakeCurrent(m_window, m_context) == 0;
}

bool Device::createTarget(uint32_t width, uint32_t height) {
  // The limit is checked only when the driver reported one; a zero maximum skips the check.
  if (m_caps.maxTextureWidth && (width > m_caps.maxTextureWidth || height > m_caps.maxTextureHeight)) return false;
  // Names are made once. reset reuses them, and TexImage2D replaces the storage at the new size.
  if (!m_gl->target) gl::GenTextures(1, &m_gl->target);
  if (!m_gl->framebuffer) gl::GenFramebuffers(1, &m_gl->framebuffer);
  gl::BindTexture(GL_TEXTURE_2D, m_gl->target);
  // A single level makes the texture complete without mipmaps.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // The unsized internal format lets the driver take the layout of the pixels it is given (BGRA): the
  // software rasterizer's fast paths draw only into such targets, and read-back becomes a plain copy.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width), GLsizei(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  gl::BindFramebuffer(GL_FRAMEBUFFER, m_gl->framebuffer);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_gl->target, 0);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  gl::Viewport(0, 0, GLsizei(width), GLsizei(height));
  // The scissor is off for this clear, so the whole new target starts black whatever the previous
  // scissor box was.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::Enable(GL_SCISSOR_TEST);
  m_gl->shader.use();
  m_gl->shader.setScreenSize(float(width), float(height));
  return true;
}

void Device::applyDefaultStates() {
  m_blend = BlendMode::Alpha;
  m_colorOp = ColorOp::Modulate;
  m_filter = Filter::Linear;
  // The viewport returns to the whole target; applyScissor then matches the scissor to it.
  m_viewport = {0, 0, int32_t(m_params.width), int32_t(m_params.height)};
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  m_gl->shader.setColorOp(int(m_colorOp));
  gl::BindSampler(0, m_gl->samplers[1]);
  applyScissor();
}

void Device::applyScissor() {
  // Row 0 of the target is the top of the screen, so the viewport maps straight onto the scissor box.
  gl::Scissor(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
}

// ---- device state ----

Result Device::testCooperativeLevel() const {
  // Maps the simulated state to the result codes the callers check.
  switch (m_state) {
    case DeviceState::Ok: return D3D_OK;
    case DeviceState::Lost: return D3DERR_DEVICELOST;
    case DeviceState::NotReset: return D3DERR_DEVICENOTRESET;
    case DeviceState::InternalError: return D3DERR_DRIVERINTERNALERROR;
  }
  return D3DERR_DRIVERINTERNALERROR;
}

Result Device::reset(const DeviceParams& params) {
  // Only an Ok or NotReset device can be reset; a Lost one must first be set back to NotReset.
  if (m_state == DeviceState::Lost) return D3DERR_DEVICELOST;
  if (m_state == DeviceState::InternalError) return D3DERR_DRIVERINTERNALERROR;
  if (params.width == 0 || params.height == 0) return D3DERR_INVALIDCALL;
  // A reset that fails leaves the device waiting for another reset, as a lost one does.
  if (!makeCurrent()) {
    m_state = DeviceState::NotReset;
    return D3DERR_DRIVERINTERNALERROR;
  }
  m_batchVertices.clear();
  m_batchIndices.clear();
  m_batchTexture = nullptr;
  m_inScene = false;
  // Only size and vsync are taken from params; other fields such as powerOfTwoTextures keep their
  // values from creation.
  m_params.width = params.width;
  m_params.height = params.height;
  m_params.vsync = params.vsync;
  if (!createTarget(params.width, params.height)) {
    m_state = DeviceState::NotReset;
    return E_OUTOFMEMORY;
  }
  m_onRetrace = SDL_GL_SetSwapInterval(params.vsync ? 1 : 0) == 0 && params.vsync;
  applyDefaultStates();
  m_state = DeviceState::Ok;
  return D3D_OK;
}

// Any state other than Ok discards queued geometry, so nothing stale draws after a later reset.
void Device::simulateState(DeviceState state) {
  if (state != DeviceState::Ok) {
    m_batchVertices.clear();  // what was queued is lost with the device
    m_batchIndices.clear();
    m_batchTexture = nullptr;
  }
  m_state = state;
}

// ---- scenes ----

Result Device::beginScene() {
  // Nested beginScene calls are refused.
  if (m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

Result Device::endScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  // Queued geometry is drawn before the scene ends.
  flush();
  m_inScene = false;
  return D3D_OK;
}

Result Device::clear(uint32_t argb) {
  // When drawing() is false the clear is skipped but still reported as success.
  if (!drawing()) return D3D_OK;
  flush();
  if (!makeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  // The alpha byte is ignored. 0x00FF8000 clears to red 1, green about 0.502, blue 0.
  gl::ClearColor(float(argb >> 16 & 0xFF) / 255.0f, float(argb >> 8 & 0xFF) / 255.0f, float(argb & 0xFF) / 255.0f,
                 1.0f);
  // A clear of the whole target goes without the scissor: drivers clear whole surfaces faster.
  const bool whole = m_viewport == Rect{0, 0, int32_t(m_params.width), int32_t(m_params.height)};
  if (whole) gl::Disable(GL_SCISSOR_TEST);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  if (whole) gl::Enable(GL_SCISSOR_TEST);
  return D3D_OK;
}

Rect Device::presentRect() const {
  int w = 0, h = 0;
  drawableSize(m_window, w, h);
  // Uses the same placement present computes, from the window's drawable size.
  return fitRect(m_params.width, m_params.height, uint32_t(std::max(w, 0)), uint32_t(std::max(h, 0)));
}

Result Device::present() {
  if (m_state == DeviceState::InternalError) return D3DERR_DRIVERINTERNALERROR;
  // NotReset reports DEVICELOST here too.
  if (m_state != DeviceState::Ok) return D3DERR_DEVICELOST;
  // Without a display there is nowhere to show the frame: it is dropped, and nothing waits on it.
  if (displayLost()) return D3D_OK;
  flush();
  if (!makeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  // The window system's own size of the drawable, read once per frame: SDL's record can be out of
  // date (a full-screen request nobody carried out), and a frame placed by it would be cut.
  int dw = 0, dh = 0;
  drawableSize(m_window, dw, dh);
  const Rect r = fitRect(m_params.width, m_params.height, uint32_t(std::max(dw, 0)), uint32_t(std::max(dh, 0)));
  // Copies from the offscreen target into the window's default framebuffer.
  gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->framebuffer);
  gl::Disable(GL_SCISSOR_TEST);
  // The viewport covers the whole drawable so the bar clear reaches every pixel.
  gl::Viewport(0, 0, dw, dh);
  // Black bars where the frame does not cover the window.
  if (r.x > 0 || r.y > 0 || r.width < dw || r.height < dh) {
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
  }
  if (r.width > 0 && r.height > 0) {
    // A same-size copy uses nearest filtering to stay pixel-exact; a scaled one is filtered
    // linearly.
    const bool sameSize = uint32_t(r.width) == m_params.width && uint32_t(r.height) == m_params.height;
    // The window's row 0 is its bottom; the target's is the top: flip while copying.
    gl::BlitFramebuffer(0, 0, GLint(m_params.width), GLint(m_params.height), r.x, dh - r.y, r.x + r.width,
                        dh - r.y - r.height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  }
  SDL_GL_SwapWindow(m_window);
  // The target framebuffer, its viewport and the scissor are restored for the next frame's
  // drawing.
  gl::BindFramebuffer(GL_FRAMEBUFFER, m_gl->framebuffer);
  gl::Viewport(0, 0, GLsizei(m_params.width), GLsizei(m_params.height));
  gl::Enable(GL_SCISSOR_TEST);
  // Reports any GL error left since the last check, not just those from this present.
  return gl::GetError() == GL_NO_ERROR ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

Result Device::setVSync(bool on) {
  // On failure the stored vsync setting and m_onRetrace are left as they were.
  if (!makeCurrent() || SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return D3DERR_NOTAVAILABLE;
  m_params.vsync = on;
  m_onRetrace = on;
  return D3D_OK;
}

// ---- render states ----

void Device::setBlendMode(BlendMode mode) {
  // Every call is counted, including those that change nothing.
  ++m_stateCalls.blendMode;
  if (mode == m_blend) return;
  // The batch is flushed before the change, so geometry queued earlier draws under the old state;
  // the other setters do the same.
  flush();
  m_blend = mode;
  // Additive adds the source scaled by its alpha to the destination; Alpha blends by source alpha.
  if (makeCurrent()) gl::BlendFunc(GL_SRC_ALPHA, mode == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

void Device::setColorOp(ColorOp op) {
  ++m_stateCalls.colorOp;
  if (op == m_colorOp) return;
  flush();
  m_colorOp = op;
  if (makeCurrent()) m_gl->shader.setColorOp(int(op));
}

void Device::setFilter(Filter filter) {
  ++m_stateCalls.filter;
  if (filter == m_filter) return;
  flush();
  m_filter = filter;
  if (makeCurrent()) gl::BindSampler(0, m_gl->samplers[filter == Filter::Linear ? 1 : 0]);
}

Result Device::setViewport(const Rect& v) {
  ++m_stateCalls.viewport;
  // The viewport must lie inside the target, with 64-bit sums so large values cannot wrap. On an
  // 800×600 target, {700, 0, 200, 10} is refused because 900 > 800.
  if (v.x < 0 || v.y < 0 || v.width < 0 || v.height < 0 || int64_t(v.x) + v.width > int64_t(m_params.width) ||
      int64_t(v.y) + v.height > int64_t(m_params.height))
    return D3DERR_INVALIDCALL;
  if (v == m_viewport) return D3D_OK;
  flush();
  m_viewport = v;
  if (makeCurrent()) applyScissor();
  return D3D_OK;
}

// ---- drawing ----

void Device::useTexture(const Texture* texture) {
  // A null texture binds 0 and switches the shader to untextured output.
  gl::BindTexture(GL_TEXTURE_2D, texture ? texture->m_name : 0);
  m_gl->shader.setTextured(texture != nullptr);
}

void Device::addToBatch(const Texture* texture, const Vertex* vertices, size_t count, const uint32_t* indices,
                        size_t indexCount) {
  // A non-empty batch is drawn first when the texture differs or the new vertices would pass the
  // limit. For example, a batch of 65534 vertices plus a 4-vertex sprite is flushed first.
  if (!m_batchIndices.empty() && (texture != m_batchTexture || m_batchVertices.size() + count > kBatchVertexLimit))
    flush();
  m_batchTexture = texture;
  // New indices are offset by the vertices already queued, so they point into the merged array.
  const uint32_t base = uint32_t(m_batchVertices.size());
  m_batchVertices.insert(m_batchVertices.end(), vertices, vertices + count);
  for (size_t i = 0; i < indexCount; ++i) m_batchIndices.push_back(base + indices[i]);
}

void Device::flush() {
  // Vertices queued without any indices are simply dropped.
  if (m_batchIndices.empty()) {
    m_batchVertices.clear();
    return;
  }
  // When not drawing, or the context cannot be made current, the batch is discarded undrawn.
  if (drawing() && makeCurrent()) {
    useTexture(m_batchTexture);
    const GLint first = m_gl->appendVertices(m_batchVertices.data(), m_batchVertices.size());
    const size_t offset =
        m_gl->indices.append(m_batchIndices.data(), m_batchIndices.size() * sizeof(uint32_t), sizeof(uint32_t));
    // GL adds the base vertex to every index, so batch indices can start at 0 wherever the
    // vertices land in the stream.
    gl::DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(m_batchIndices.size()), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(offset), first);
  }
  m_batchVertices.clear();
  m_batchIndices.clear();
  m_batchTexture = nullptr;
}

Result Device::drawSprite(const SpriteDraw& d) {
  const Texture* t = d.texture;
  // The texture must belong to this device.
  if (!t || t->m_device != this) return D3DERR_INVALIDCALL;
  // Without a source rectangle, the whole texture is drawn.
  const Rect src = d.source ? *d.source : Rect{0, 0, int32_t(t->width()), int32_t(t->height())};
  if (src.width <= 0 || src.height <= 0 || !drawing()) return D3D_OK;
  Vertex v[4];
  spriteVertices(d, src, t->width(), t->height(), v);
  static const uint32_t kQuad[6] = {0, 2, 1, 1, 2, 3};
  addToBatch(t, v, 4, kQuad, 6);
  return D3D_OK;
}

Result Device::drawIndexedTriangles(const Texture* texture, const Vertex* vertices, size_t vertexCount,
                                    const uint16_t* indices, size_t indexCount) {
  // The limit on vertexCount keeps a single call within one batch; every index is then checked
  // against vertexCount.
  if ((texture && texture->m_device != this) || !vertices || !indices || indexCount == 0 || indexCount % 3 != 0 ||
      vertexCount > kBatchVertexLimit)
    return D3DERR_INVALIDCALL;
  for (size_t i = 0; i < indexCount; ++i)
    if (indices[i] >= vertexCount) return D3DERR_INVALIDCALL;
  if (!drawing()) return D3D_OK;
  // Widened to 32 bits because the batch stores 32-bit indices.
  std::vector<uint32_t> wide(indices, indices + indexCount);
  addToBatch(texture, vertices, vertexCount, wide.data(), wide.size());
  return D3D_OK;
}

Result Device::drawPrimitive(PrimitiveType type, const Vertex* vertices, size_t count) {
  if (!vertices || !validCount(type, count)) return D3DERR_INVALIDCALL;
  // The counters record every valid call, even when nothing is drawn.
  m_primitiveCalls.calls++;
  m_primitiveCalls.lastType = type;
  m_primitiveCalls.lastCount = count;
  if (!drawing()) return D3D_OK;
  // Triangles join the ordered batch as untextured triangles; points and slanted lines are drawn at
  // once, after what is batched.
  std::vector<uint32_t> indices;
  switch (type) {
    case PrimitiveType::TriangleList:
      for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
      break;
    case PrimitiveType::TriangleStrip:
      // Every triangle keeps the winding the strip gives it (irrelevant without culling, kept anyway).
      for (uint32_t i = 0; i + 2 < count; ++i)
        indices.insert(indices.end(), {i, i % 2 ? i + 2 : i + 1, i % 2 ? i + 1 : i + 2});
      break;
    case PrimitiveType::TriangleFan:
      // For count 5 this gives {0,1,2}, {0,2,3} and {0,3,4}.
      for (uint32_t i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
      break;
    default: break;
  }
  if (!indices.empty()) {
    addToBatch(nullptr, vertices, count, indices.data(), indices.size());
    return D3D_OK;
  }
  if (type == PrimitiveType::PointList) {
    // The batch is drawn first, so the points land on top of earlier geometry in call order.
    flush();
    if (!makeCurrent()) return D3DERR_DRIVERINTERNALERROR;
    useTexture(nullptr);
    std::vector<Vertex> v(vertices, vertices + count);
    for (Vertex& p : v) p.x += 0.5f, p.y += 0.5f;  // through the pixel centre
    gl::DrawArrays(GL_POINTS, m_gl->appendVertices(v.data(), v.size()), GLsizei(count));
    return D3D_OK;
  }
  // Lines cover the pixels of both their end points. Drivers differ in which end pixels they draw, so
  // horizontal and vertical segments (outlines, underlines, carets) become exact one-pixel-wide quads
  // (batched like triangles); other segments are drawn as lines through the pixel centres followed by
  // their end points. The quads go first, then the slanted lines, then their ends.
  std::vector<Vertex> quads, lines, ends;
  // Rounds to the nearest integer: 2.4 gives 2, 2.5 gives 3.
  auto pixelEdge = [](float c) { return std::floor(c + 0.5f); };
  // A LineList takes pairs (0,1), (2,3) and so on; a LineStrip takes each consecutive pair.
  const size_t step = type == PrimitiveType::LineList ? 2 : 1;
  for (size_t i = 0; i + 1 < count; i += step) {
    Vertex a = vertices[i], b = vertices[i + 1];
    // Equal end points count as axis-aligned and become a 1×1 quad.
    if (a.x == b.x || a.y == b.y) {
      // Swapping makes a the top or left end, so x0 ≤ x1 and y0 ≤ y1.
      if (b.x < a.x || b.y < a.y) std::swap(a, b);
      // a (10,5) and b (20,5) give x0 10, y0 5, x1 21, y1 6: an 11×1 quad covering both end
      // pixels.
      const float x0 = pixelEdge(a.x), y0 = pixelEdge(a.y), x1 = pixelEdge(b.x) + 1, y1 = pixelEdge(b.y) + 1;
      const bool horizontal = a.y == b.y;
      // Corners on a's side take a's colour, those on b's side b's.
      const Vertex tl{x0, y0, a.color}, br{x1, y1, b.color};
      const Vertex tr{x1, y0, horizontal ? b.color : a.color}, bl{x0, y1, horizontal ? a.color : b.color};
      quads.insert(quads.end(), {tl, tr, bl, br});
    } else {
      a.x += 0.5f, a.y += 0.5f, b.x += 0.5f, b.y += 0.5f;
      lines.insert(lines.end(), {a, b});
      ends.push_back(b);
    }
  }
  if (!quads.empty()) {
    // The corners come in the order tl, tr, bl, br, giving triangles (tl,tr,bl) and (tr,br,bl).
    // The index vector is still empty here because line types added none in the switch.
    for (uint32_t q = 0; q < quads.size(); q += 4) indices.insert(indices.end(), {q, q + 1, q + 2, q + 1, q + 3, q + 2});
    addToBatch(nullptr, quads.data(), quads.size(), indices.data(), indices.size());
  }
  if (lines.empty()) return D3D_OK;
  // The batch, including the quads just added, is drawn before the slanted lines.
  flush();
  if (!makeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  useTexture(nullptr);
  // The line ends are appended after the line vertices, so a single upload serves both draws.
  lines.insert(lines.end(), ends.begin(), ends.end());
  const GLint first = m_gl->appendVertices(lines.data(), lines.size());
  const GLsizei lineVertices = GLsizei(lines.size() - ends.size());
  gl::DrawArrays(GL_LINES, first, lineVertices);
  // The first point of a slanted line is always drawn by the line itself; its last may not be.
  gl::DrawArrays(GL_POINTS, first + lineVertices, GLsizei(ends.size()));
  return D3D_OK;
}

Texture* Device::fontTexture() {
  // The font texture is built on first use and reused afterwards.
  if (m_font) return m_font.get();
  namespace bf = builtin_font;
  constexpr int kColumns = 16;
  constexpr int kCount = bf::kLastChar - bf::kFirstChar + 1;
  constexpr int kRows = (kCount + kColumns - 1) / kColumns;
  m_font = createTexture(kColumns * bf::kCellWidth, kRows * bf::kCellHeight, D3DFMT_A8R8G8B8);
  if (!m_font) return nullptr;
  Texture::Locked l;
  if (failed(m_font->lock(l))) return nullptr;
  for (int i = 0; i < kCount; ++i) {
    const int cx = i % kColumns * bf::kCellWidth, cy = i / kColumns * bf::kCellHeight;
    for (int y = 0; y < bf::kGlyphHeight; ++y)
      for (int x = 0; x < bf::kGlyphWidth; ++x)
        if (bf::glyphPixel(static_cast<unsigned char>(bf::kFirstChar + i), x, y)) {
          const uint32_t white = 0xFFFFFFFFu;
          // Each set glyph pixel is written as opaque white, so the sprite colour alone tints the
          // text.
          std::memcpy(l.bits + size_t(cy + y) * size_t(l.pitch) + size_t(cx + x) * 4, &white, 4);
        }
  }
  m_font->unlock();
  return m_font.get();
}

Result Device::drawText(float x, float y, std::string_view text, uint32_t argb, int scale) {
  namespace bf = builtin_font;
  if (scale <= 0) return D3DERR_INVALIDCALL;
  if (!drawing() || text.empty()) return D3D_OK;
  Texture* font = fontTexture();
  if (!font) return E_OUTOFMEMORY;
  // The caller's blend, colour operation and filter are saved and restored at the end. Text draws
  // with alpha blending, modulation and point filtering, so the glyphs stay sharp at any scale.
  const BlendMode blend = m_blend;
  const ColorOp op = m_colorOp;
  const Filter filter = m_filter;
  setBlendMode(BlendMode::Alpha);
  setColorOp(ColorOp::Modulate);
  setFilter(Filter::Point);
  float penX = x, penY = y;
  for (char ch : text) {
    if (ch == '\n') {
      penX = x;
      // A newline returns the pen to x and moves it down one scaled cell.
      penY += float(bf::kCellHeight * scale);
      continue;
    }
    // The cell is found in the same 16-column grid fontTexture lays out.
    const int i = bf::displayedChar(static_cast<unsigned char>(ch)) - bf::kFirstChar;
    const Rect cell{i % 16 * bf::kCellWidth, i / 16 * bf::kCellHeight, bf::kCellWidth, bf::kCellHeight};
    SpriteDraw s;
    s.texture = font;
    s.source = &cell;
    s.scaleX = s.scaleY = float(scale);
    s.x = penX;
    s.y = penY;
    s.color = argb;
    drawSprite(s);
    penX += float(bf::kCellWidth * scale);
  }
  setBlendMode(blend);
  setColorOp(op);
  setFilter(filter);
  return D3D_OK;
}

// ---- textures ----

bool Device::textureSize(uint32_t& width, uint32_t& height, int32_t format) const {
  // Sizes are rounded before the checks, so 100×30 becomes 128×32; a zero side stays zero and
  // fails.
  if (m_caps.pow2) {
    width = width ? roundUpPow2(width) : 0;
    height = height ? roundUpPow2(height) : 0;
  }
  return isTextureFormat(format) && width != 0 && height != 0 && width <= m_caps.maxTextureWidth &&
         height <= m_caps.maxTextureHeight;
}

Result Device::addTexture(Texture& texture) {
  // On failure the texture's device pointer is cleared, so it is not tied to this device.
  if (!makeCurrent() || !texture.createGpu()) {
    texture.m_device = nullptr;
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  // Registered so the destructor can detach it later.
  m_textures.push_back(&texture);
  return D3D_OK;
}

std::unique_ptr<Texture> Device::createTexture(uint32_t width, uint32_t height, int32_t format, Result* result) {
  Result r = D3DERR_INVALIDCALL;
  std::unique_ptr<Texture> t;
  if (textureSize(width, height, format)) {
    t.reset(new Texture(this, width, height, format));
    r = addTexture(*t);
    if (failed(r)) t.reset();
  }
  if (result) *result = r;
  return t;
}

std::unique_ptr<Texture> Device::createTextureFromMemory(const void* data, size_t size, int32_t format,
                                                          ImageInfo* info, Result* result, std::string* error) {
  auto fail = [&](Result r, const std::string& why) {
    if (result) *result = r;
    if (error) *error = why;
    return std::unique_ptr<Texture>();
  };
  if (!data || !isTextureFormat(format)) return fail(D3DERR_INVALIDCALL, "bad arguments");
  const auto* bytes = static_cast<const uint8_t*>(data);
  Image image;
  std::string why;
  if (!decodeImage(bytes, size, image, &why)) return fail(D3DXERR_INVALIDDATA, why);
  // info reports the picture's own size and type, before any padding.
  if (info) *info = {image.width, image.height, detectImageType(bytes, size)};
  uint32_t width = image.width, height = image.height;
  if (!textureSize(width, height, format)) return fail(D3DERR_INVALIDCALL, "texture cannot be made");
  std::unique_ptr<Texture> t;
  // This fast path needs 32-bit ARGB storage and no padding from power-of-two rounding.
  if (storageFormat(format) == D3DFMT_A8R8G8B8 && width == image.width && height == image.height) {
    // 32-bit ARGB of the picture's own size: the decoded pixels become the CPU copy as they are.
    t.reset(new Texture(this, width, height, format, std::move(image.pixels)));
  } else {
    // Converted into the CPU copy; the rest of a padded texture stays 0.
    t.reset(new Texture(this, width, height, format));
    const int bpp = t->bytesPerPixel();
    for (uint32_t y = 0; y < image.height; ++y) {
      uint8_t* row = t->bytes() + size_t(y) * size_t(t->pitch());
      const uint32_t* src = image.pixels.data() + size_t(y) * image.width;
      // Each ARGB pixel is converted into the texture's format at its place in the row.
      for (uint32_t x = 0; x < image.width; ++x) argbToPixel(format, src[x], row + size_t(x) * size_t(bpp));
    }
  }
  // The texture is made on the GPU with its pixels: one upload.
  const Result r = addTexture(*t);
  if (failed(r)) return fail(r, "texture cannot be made");
  if (result) *result = D3D_OK;
  return t;
}

void Device::beforeUpload(const Texture* texture) {
  // Queued draws that use this texture are drawn before its contents change.
  if (texture == m_batchTexture) flush();
}

void Device::textureGone(Texture* texture) {
  // Pending draws using the texture are drawn before its GL object is released and it leaves the
  // registry.
  if (texture == m_batchTexture) flush();
  if (makeCurrent()) texture->releaseGpu();
  std::erase(m_textures, texture);
}

// ---- read-back ----

Result Device::readPixels(const Rect& a, std::vector<uint32_t>& out) {
  out.clear();
  // The area must lie inside the target, with the same 64-bit checks as setViewport.
  if (a.x < 0 || a.y < 0 || a.width < 0 || a.height < 0 || int64_t(a.x) + a.width > int64_t(m_params.width) ||
      int64_t(a.y) + a.height > int64_t(m_params.height))
    return D3DERR_INVALIDCALL;
  if (a.width == 0 || a.height == 0) return D3D_OK;
  flush();
  if (!makeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  out.resize(size_t(a.width) * size_t(a.height));
  // Four bytes per pixel and a row length of 0 make the rows tightly packed in out.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m_gl->framebuffer);
  // Row 0 of the target is the top of the screen, so rows arrive in screen order.
  gl::ReadPixels(a.x, a.y, a.width, a.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
  // Alpha is forced opaque, whatever the target holds.
  for (uint32_t& p : out) p |= 0xFF000000u;
  return gl::GetError() == GL_NO_ERROR ? D3D_OK : D3DERR_DRIVERINTERNALERROR;
}

Result Device::saveBmp(const std::string& path, const Rect* area) {
  const Rect a = area ? *area : Rect{0, 0, int32_t(m_params.width), int32_t(m_params.height)};
  if (a.width <= 0 || a.height <= 0) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  const Result r = readPixels(a, pixels);
  if (failed(r)) return r;
  // The row pitch is given in pixels and equals the width, because readPixels packs the rows
  // tightly.
  return writeBmp24(path, pixels.data(), uint32_t(a.width), uint32_t(a.height), size_t(a.width)) ? D3D_OK : E_FAIL;
}

}  // namespace plat
