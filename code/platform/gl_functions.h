// The OpenGL 3.3 core entry points the device uses, loaded through SDL for the current context.
// Internal to the platform layer: engine code never includes this.
#pragma once
#include <SDL_opengl.h>

namespace plat::gl {

#define PLAT_GL_FUNCTIONS(X)                                                                      \
  X(const GLubyte*, GetString, (GLenum name))                                                      \
  X(const GLubyte*, GetStringi, (GLenum name, GLuint index))                                        \
  X(void, GetIntegerv, (GLenum pname, GLint* data))                                                \
  X(GLenum, GetError, ())                                                                          \
  X(void, Enable, (GLenum cap))                                                                    \
  X(void, Disable, (GLenum cap))                                                                   \
  X(void, BlendFunc, (GLenum s, GLenum d))                                                         \
  X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a))                         \
  X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h))                                       \
  X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h))                                      \
  X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                \
  X(void, Clear, (GLbitfield mask))                                                                \
  X(void, PixelStorei, (GLenum pname, GLint param))                                                \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p))       \
  X(void, Finish, ())                                                                              \
  X(void, GenTextures, (GLsizei n, GLuint* t))                                                     \
  X(void, DeleteTextures, (GLsizei n, const GLuint* t))                                            \
  X(void, BindTexture, (GLenum target, GLuint t))                                                  \
  X(void, ActiveTexture, (GLenum unit))                                                            \
  X(void, TexParameteri, (GLenum target, GLenum pname, GLint param))                               \
  X(void, TexImage2D, (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h,           \
                       GLint border, GLenum f, GLenum t, const void* p))                            \
  X(void, TexSubImage2D, (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h,      \
                          GLenum f, GLenum t, const void* p))                                       \
  X(void, GenSamplers, (GLsizei n, GLuint* s))                                                     \
  X(void, DeleteSamplers, (GLsizei n, const GLuint* s))                                            \
  X(void, BindSampler, (GLuint unit, GLuint s))                                                    \
  X(void, SamplerParameteri, (GLuint s, GLenum pname, GLint param))                                \
  X(void, GenFramebuffers, (GLsizei n, GLuint* f))                                                 \
  X(void, DeleteFramebuffers, (GLsizei n, const GLuint* f))                                        \
  X(void, BindFramebuffer, (GLenum target, GLuint f))                                              \
  X(void, FramebufferTexture2D, (GLenum target, GLenum att, GLenum tt, GLuint t, GLint level))     \
  X(GLenum, CheckFramebufferStatus, (GLenum target))                                               \
  X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0,      \
                            GLint dx1, GLint dy1, GLbitfield mask, GLenum filter))                  \
  X(void, GenBuffers, (GLsizei n, GLuint* b))                                                      \
  X(void, DeleteBuffers, (GLsizei n, const GLuint* b))                                             \
  X(void, BindBuffer, (GLenum target, GLuint b))                                                   \
  X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))            \
  X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data))      \
  X(void, GenVertexArrays, (GLsizei n, GLuint* a))                                                 \
  X(void, DeleteVertexArrays, (GLsizei n, const GLuint* a))                                        \
  X(void, BindVertexArray, (GLuint a))                                                             \
  X(void, EnableVertexAttribArray, (GLuint index))                                                 \
  X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean norm,             \
                                GLsizei stride, const void* offset))                                \
  X(GLuint, CreateShader, (GLenum type))                                                           \
  X(void, ShaderSource, (GLuint s, GLsizei n, const GLchar* const* src, const GLint* len))         \
  X(void, CompileShader, (GLuint s))                                                               \
  X(void, GetShaderiv, (GLuint s, GLenum pname, GLint* v))                                         \
  X(void, GetShaderInfoLog, (GLuint s, GLsizei max, GLsizei* len, GLchar* log))                    \
  X(void, DeleteShader, (GLuint s))                                                                \
  X(GLuint, CreateProgram, ())                                                                     \
  X(void, AttachShader, (GLuint p, GLuint s))                                                      \
  X(void, BindAttribLocation, (GLuint p, GLuint index, const GLchar* name))                        \
  X(void, BindFragDataLocation, (GLuint p, GLuint color, const GLchar* name))                      \
  X(void, LinkProgram, (GLuint p))                                                                 \
  X(void, GetProgramiv, (GLuint p, GLenum pname, GLint* v))                                        \
  X(void, GetProgramInfoLog, (GLuint p, GLsizei max, GLsizei* len, GLchar* log))                   \
  X(void, DeleteProgram, (GLuint p))                                                               \
  X(void, UseProgram, (GLuint p))                                                                  \
  X(GLint, GetUniformLocation, (GLuint p, const GLchar* name))                                     \
  X(void, Uniform1i, (GLint loc, GLint v))                                                         \
  X(void, Uniform2f, (GLint loc, GLfloat a, GLfloat b))                                            \
  X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count))                                   \
  X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* offset))             \
  X(void, DrawElementsBaseVertex, (GLenum mode, GLsizei count, GLenum type, const void* offset,    \
                                   GLint baseVertex))

// Each entry becomes an extern pointer with the APIENTRY calling convention that GL functions use.
// The definitions start as nullptr, so any call made before a successful load() goes through a
// null pointer. That is why GlShader::destroy tests gl::DeleteProgram before calling it.
#define PLAT_GL_DECLARE(ret, name, args) extern ret(APIENTRY* name) args;
// The pointers are process-wide globals shared by every file that includes this header. A later
// load() overwrites them for all of these callers at once.
PLAT_GL_FUNCTIONS(PLAT_GL_DECLARE)
#undef PLAT_GL_DECLARE

// Loads every entry point through SDL_GL_GetProcAddress; needs a current context. Returns the name of
// the first missing function, or null when all were found.
const char* load();

}  // namespace plat::gl
