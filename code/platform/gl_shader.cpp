/*
 * Builds the device's shader programs: one vertex shader linked with ten fragment variants (five
 * colour operations, each with and without a texture). Each variant is made by putting a version
 * line and COLOR_OP/TEXTURED defines in front of one fragment source. GlShader keeps the programs
 * in a table indexed by operation and textured flag, and m_op/m_textured name the selected cell.
 * select() binds that cell only when it differs from m_current, the program it last bound. create
 * needs loaded entry points and a current context. setScreenSize binds every program in turn, so
 * it ends with use() to rebind the selected one.
 */
#include "platform/gl_shader.h"

namespace plat {
namespace {

// u_screen is the render target's size in pixels. Dividing by it and mapping 0..1 to -1..1 puts
// pixel 400 of an 800-wide target at clip x 0.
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

// Preceded by the version line and the COLOR_OP and TEXTURED definitions of each program.
const char* const kFragmentSource = R"(
uniform sampler2D u_texture;
in vec4 v_color;
in vec2 v_texCoord;
out vec4 o_color;
void main() {
#if TEXTURED
  vec4 t = texture(u_texture, v_texCoord);
#else
  vec4 t = vec4(1.0);
#endif
#if COLOR_OP == 0
  o_color = t * v_color;
#else
#if COLOR_OP == 1
  vec3 c = t.rgb + v_color.rgb;
#elif COLOR_OP == 2
  vec3 c = t.rgb - v_color.rgb;
#elif COLOR_OP == 3
  vec3 c = v_color.rgb - t.rgb;
#else
  vec3 c = v_color.rgb;
#endif
  o_color = vec4(clamp(c, 0.0, 1.0), t.a * v_color.a);
#endif
}
)";

// The two parts are compiled as one source; the null length array means both are zero-terminated.
// On failure the log is cut to 1023 characters, the shader is deleted and 0 is returned.
GLuint compile(GLenum type, const char* header, const char* source, std::string* error) {
  const GLuint shader = gl::CreateShader(type);
  const char* parts[2] = {header, source};
  gl::ShaderSource(shader, 2, parts, nullptr);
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

GLuint link(GLuint vs, GLuint fs, std::string* error) {
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  // Attribute locations take effect at link time, so they must be bound before LinkProgram. They
  // match the slots that the device's vertex layout uses.
  gl::BindAttribLocation(program, GlShader::kPosition, "a_position");
  gl::BindAttribLocation(program, GlShader::kColor, "a_color");
  gl::BindAttribLocation(program, GlShader::kTexCoord, "a_texCoord");
  gl::BindFragDataLocation(program, 0, "o_color");
  gl::LinkProgram(program);
  GLint ok = GL_FALSE;
  gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok) return program;
  char log[1024] = {};
  gl::GetProgramInfoLog(program, sizeof log, nullptr, log);
  if (error) *error = std::string("shader link failed: ") + log;
  gl::DeleteProgram(program);
  return 0;
}

}  // namespace

GlShader::~GlShader() { destroy(); }

bool GlShader::create(std::string* error) {
  // Deleting first means a second create does not leak the previous programs.
  destroy();
  // The header is empty because the vertex source carries its own version line. The fragment
  // header below must put the version line before its defines.
  const GLuint vs = compile(GL_VERTEX_SHADER, "", kVertexSource, error);
  if (!vs) return false;
  bool ok = true;
  // Both loops stop at the first failed compile or link.
  for (int op = 0; op < kOps && ok; ++op)
    for (int textured = 0; textured < 2 && ok; ++textured) {
      const std::string header = "#version 330 core\n#define COLOR_OP " + std::to_string(op) +
                                 "\n#define TEXTURED " + std::to_string(textured) + "\n";
      const GLuint fs = compile(GL_FRAGMENT_SHADER, header.c_str(), kFragmentSource, error);
      const GLuint program = fs ? link(vs, fs, error) : 0;
      // The linked program keeps the compiled code, so the fragment shader can be deleted right
      // away. The vertex shader is deleted once, after the loop.
      if (fs) gl::DeleteShader(fs);
      ok = program != 0;
      // A failed program is stored as 0, which destroy() skips.
      m_programs[op][textured] = program;
      if (!ok) break;
      m_screen[op][textured] = gl::GetUniformLocation(program, "u_screen");
      gl::UseProgram(program);
      // Uniforms belong to each program, so the sampler is set to texture unit 0 once, while that
      // program is current.
      gl::Uniform1i(gl::GetUniformLocation(program, "u_texture"), 0);
    }
  gl::DeleteShader(vs);
  if (!ok) {
    destroy();
    return false;
  }
  m_op = 0;
  // Starts on texture × colour with a texture. m_current = 0 forces select() to bind.
  m_textured = true;
  m_current = 0;
  select();
  return true;
}

void GlShader::destroy() {
  for (auto& row : m_programs)
    for (GLuint& p : row) {
      // The entry point is tested because it stays null when load() never succeeded.
      if (p && gl::DeleteProgram) gl::DeleteProgram(p);
      p = 0;
    }
  m_current = 0;
}

void GlShader::select() {
  const GLuint program = m_programs[m_op][m_textured ? 1 : 0];
  // The cache only knows what select() bound itself. use() clears it to force a rebind after other
  // code changed the current program.
  if (program == m_current) return;
  gl::UseProgram(program);
  m_current = program;
}

void GlShader::use() {
  m_current = 0;
  select();
}

void GlShader::setScreenSize(float width, float height) {
  for (int op = 0; op < kOps; ++op)
    for (int textured = 0; textured < 2; ++textured) {
      gl::UseProgram(m_programs[op][textured]);
      gl::Uniform2f(m_screen[op][textured], width, height);
    }
  use();
}

void GlShader::setColorOp(int op) {
  // An operation out of range falls back to 0, so 7 selects texture × colour.
  m_op = op >= 0 && op < kOps ? op : 0;
  select();
}

void GlShader::setTextured(bool textured) {
  m_textured = textured;
  select();
}

}  // namespace plat
