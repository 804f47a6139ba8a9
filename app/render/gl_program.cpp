/*
 * Turns two shader sources into a linked program and owns its GL name. Build compiles the vertex
 * stage, then the fragment stage, then links, and stops at the first failure with that step's log
 * after releasing what it had created. Id 0 means no program, both for a default object and for
 * one moved from.
 */
#include "app/render/gl_program.h"

#include <epoxy/gl.h>

#include <utility>

namespace render {
namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<size_t>(length > 0 ? length : 0), '\0');
  if (length > 0) glGetProgramInfoLog(program, length, nullptr, log.data());
  return log;
}

// 0 when it does not compile; `error` then says why.
GLuint Compile(GLenum stage, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a null character.
  GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  error = ShaderLog(shader);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// Zeroing the source leaves its destructor nothing to delete, so the program has one owner.
GlProgram::GlProgram(GlProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  if (this != &other) {
    // The program held until now is released first, or its GL name would leak.
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

engine::Result<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertexSource,
                                           std::string_view fragmentSource) {
  std::string error;
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vertex == 0) return {engine::Status::Failed("shader " + std::string(name) + ": vertex stage: " + error), {}};
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fragment == 0) {
    // The vertex shader already exists by now, and no object owns it.
    glDeleteShader(vertex);
    return {engine::Status::Failed("shader " + std::string(name) + ": fragment stage: " + error), {}};
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; both go when the program is deleted, so nothing
  // has to track them after this.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = ProgramLog(program);
    glDeleteProgram(program);
    return {engine::Status::Failed("shader " + std::string(name) + ": link: " + error), {}};
  }
  GlProgram built;
  built.id_ = program;
  return {{}, std::move(built)};
}

// An empty program has id 0, which leaves no program in use.
void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace render
