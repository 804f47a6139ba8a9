#pragma once
// A linked GLSL program from vertex and fragment source, with its uniforms found by name once.
// Sources are written for "#version 330 core" and keep to what OpenGL ES 3.0 also has.
#include <string>
#include <string_view>

#include "engine/base/status.h"

namespace render {

class GlProgram {
public:
  GlProgram() = default;
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  ~GlProgram();

  // Compiles and links; the status names the stage and carries the driver's log.
  static engine::Result<GlProgram> Build(std::string_view name, std::string_view vertexSource,
                                         std::string_view fragmentSource);

  unsigned Id() const { return id_; }
  void Use() const;
  // -1 when the program has no such active uniform (the GL rule: setting -1 does nothing).
  int Uniform(const char* name) const;

private:
  unsigned id_ = 0;
};

}  // namespace render
