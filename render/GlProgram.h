#pragma once

#include <epoxy/gl.h>

#include <string>

namespace render {

/// A linked shader program; a shader that fails to compile logs its log and leaves the program
/// empty (`valid()` false), so a frame draws nothing rather than crashing.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace render
