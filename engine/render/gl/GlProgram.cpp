/*
 * Compiles two shader stages, links them and sets uniforms through a cache of locations. program_
 * is assigned only after both compile and link succeed, so zero marks failure for the destructor,
 * Use and Location. The setters write to whichever program is current in GL, so Use must be called
 * before them. Construction, use and destruction need a current GL context.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// GLSL 3.30 core; the bodies keep to what GLSL ES 3.00 also has.
constexpr std::string_view VERSION = "#version 330 core\n";

GLuint Compile(const std::string& name, GLenum kind, std::string_view source) {
  GLuint shader = glCreateShader(kind);
  std::string text = std::string(VERSION) + std::string(source);
  // GL copies the source during glShaderSource, so text only has to live until that call returns.
  // The null length array means the string ends at its zero byte.
  const char* chars = text.c_str();
  glShaderSource(shader, 1, &chars, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[2048] = {};
    glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
    Log::Error("GlProgram \"" + name + "\": " + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader: " + message);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, std::string_view vertexSource,
                     std::string_view fragmentSource)
    : name_(std::move(name)) {
  GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages are compiled before this check, so errors in both are logged in one go.
  // glDeleteShader ignores zero, so the failed stage needs no test.
  if (!vs || !fs) {
    glDeleteShader(vs);
    glDeleteShader(fs);
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute locations take effect at link time, so they must be bound before glLinkProgram. The
  // numbers are a contract with the vertex setup: GlQuadBatch feeds 0, 2 and 3.
  glBindAttribLocation(program, 0, "aPosition");
  glBindAttribLocation(program, 1, "aNormal");
  glBindAttribLocation(program, 2, "aUv");
  glBindAttribLocation(program, 3, "aColor");
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[2048] = {};
    glGetProgramInfoLog(program, sizeof(message), nullptr, message);
    Log::Error("GlProgram \"" + name_ + "\": link: " + message);
    glDeleteProgram(program);
    return;
  }
  program_ = program;
}

GlProgram::~GlProgram() {
  if (program_) {
    glDeleteProgram(program_);
  }
}

void GlProgram::Use() const {
  // For an invalid program this passes zero, which leaves no program current.
  glUseProgram(program_);
}

int GlProgram::Location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it == locations_.end()) {
    // A result of -1 is cached too, so a missing uniform is asked for only once. GL silently
    // ignores writes to location -1, so the setters need no check.
    it = locations_.emplace(uniform, program_ ? glGetUniformLocation(program_, uniform) : -1).first;
  }
  return it->second;
}

void GlProgram::Set(const char* uniform, int value) {
  glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float value) {
  glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, Vector2 v) {
  glUniform2f(Location(uniform), v.x, v.y);
}
void GlProgram::Set(const char* uniform, Vector3 v) {
  glUniform3f(Location(uniform), v.x, v.y, v.z);
}
void GlProgram::Set(const char* uniform, Vector4 v) {
  glUniform4f(Location(uniform), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* uniform, Color c) {
  glUniform4f(Location(uniform), c.r, c.g, c.b, c.a);
}
void GlProgram::Set(const char* uniform, const Matrix4x4& m) {
  // GL_FALSE means no transpose, so Data() has to supply the matrix column by column.
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.Data());
}

void GlProgram::Set3x3(const char* uniform, const Matrix4x4& m) {
  float values[9];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      // GL expects columns one after another: row 0 of column 1 lands in values[3].
      values[c * 3 + r] = m(r, c);
    }
  }
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, values);
}

void GlProgram::SetArray(const char* uniform, const Vector4* values, int count) {
  static_assert(sizeof(Vector4) == 4 * sizeof(float));
  // count is in vectors, not floats. The assert above ensures that the array can be read as four
  // packed floats per element.
  glUniform4fv(Location(uniform), count, &values[0].x);
}

}  // namespace engine
