#include "platform/gl_shader.h"

namespace plat {
namespace {

const char* const kVertexSource = R"(#version 330 core
uniform vec2 u_screen;
in vec2 a_position;
in vec4 a_color;
in vec2 a_texCoord;
out vec4 v_color;
out vec2 v_texCoord;
void main() {
  v_color = a_color;
  v_texCoord = a_texCoord;
  // Row 0 of the render target is the top of the screen, so y maps upward here.
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 330 core
uniform sampler2D u_texture;
uniform int u_colorOp;
uniform bool u_textured;
in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;
void main() {
  vec4 t = u_textured ? texture(u_texture, v_texCoord) : vec4(1.0);
  vec3 c;
  if (u_colorOp == 1) c = t.rgb + v_color.rgb;
  else if (u_colorOp == 2) c = t.rgb - v_color.rgb;
  else if (u_colorOp == 3) c = v_color.rgb - t.rgb;
  else if (u_colorOp == 4) c = v_color.rgb;
  else c = t.rgb * v_color.rgb;
  o_color = vec4(clamp(c, 0.0, 1.0), t.a * v_color.a);
}
)";

GLuint compile(GLenum type, const char* source, std::string* error) {
  const GLuint shader = gl::CreateShader(type);
  gl::ShaderSource(shader, 1, &source, nullptr);
  gl::CompileShader(shader);
  GLint ok = GL_FALSE;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  char log[1024] = {};
  gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
  if (error) *error = std::string("shader compile failed: ") + log;
  gl::DeleteShader(shader);
  return 0;
}

}  // namespace

GlShader::~GlShader() { destroy(); }

bool GlShader::create(std::string* error) {
  destroy();
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexSource, error);
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentSource, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  m_program = gl::CreateProgram();
  gl::AttachShader(m_program, vs);
  gl::AttachShader(m_program, fs);
  gl::BindAttribLocation(m_program, kPosition, "a_position");
  gl::BindAttribLocation(m_program, kColor, "a_color");
  gl::BindAttribLocation(m_program, kTexCoord, "a_texCoord");
  gl::BindFragDataLocation(m_program, 0, "o_color");
  gl::LinkProgram(m_program);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(m_program, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    destroy();
    return false;
  }
  m_screen = gl::GetUniformLocation(m_program, "u_screen");
  m_op = gl::GetUniformLocation(m_program, "u_colorOp");
  m_textured = gl::GetUniformLocation(m_program, "u_textured");
  m_sampler = gl::GetUniformLocation(m_program, "u_texture");
  gl::UseProgram(m_program);
  gl::Uniform1i(m_sampler, 0);
  return true;
}

void GlShader::destroy() {
  if (m_program && gl::DeleteProgram) gl::DeleteProgram(m_program);
  m_program = 0;
}

void GlShader::use() const { gl::UseProgram(m_program); }
void GlShader::setScreenSize(float width, float height) const { gl::Uniform2f(m_screen, width, height); }
void GlShader::setColorOp(int op) const { gl::Uniform1i(m_op, op); }
void GlShader::setTextured(bool textured) const { gl::Uniform1i(m_textured, textured ? 1 : 0); }

}  // namespace plat
