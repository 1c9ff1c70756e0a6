// The device's one shader program: screen-pixel positions, a vertex colour, an optional texture, and the
// five colour operations of the texture stage with saturation. Alpha is always texture alpha × colour
// alpha; a draw without a texture samples opaque white. Internal to the platform layer.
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

  // Compiles and links; false with the compiler's message in *error.
  bool create(std::string* error);
  void destroy();
  void use() const;
  void setScreenSize(float width, float height) const;
  // 0 texture × colour, 1 texture + colour, 2 texture − colour, 3 colour − texture, 4 colour alone.
  void setColorOp(int op) const;
  void setTextured(bool textured) const;

 private:
  GLuint m_program = 0;
  GLint m_screen = -1, m_op = -1, m_textured = -1, m_sampler = -1;
};

}  // namespace plat
