// The device's shader: screen-pixel positions, a vertex colour, an optional texture, and the five colour
// operations of the texture stage with saturation. Alpha is always texture alpha × colour alpha; a draw
// without a texture samples opaque white. Each operation, with and without a texture, is a program of
// its own, so that the common one (texture × colour) is as simple as the driver's fastest paths want.
// Internal to the platform layer.
#pragma once
#include <string>

#include "platform/gl_functions.h"

namespace plat {

class GlShader {
 public:
  // Vertex attribute slots: position (2 floats), colour (4 bytes, BGRA order), texture coordinates.
  static constexpr GLuint kPosition = 0, kColor = 1, kTexCoord = 2;

  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  static constexpr int kOps = 5;

  // Compiles and links every program; false with the compiler's message in *error.
  bool create(std::string* error);
  void destroy();
  // Makes the selected program current.
  void use();
  void setScreenSize(float width, float height);
  // 0 texture × colour, 1 texture + colour, 2 texture − colour, 3 colour − texture, 4 colour alone.
  void setColorOp(int op);
  void setTextured(bool textured);

 private:
  void select();

  GLuint m_programs[kOps][2] = {};  // [operation][textured]
  GLint m_screen[kOps][2] = {};
  int m_op = 0;
  bool m_textured = true;
  GLuint m_current = 0;
};

}  // namespace plat
