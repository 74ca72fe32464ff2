/*
 * Compiles a vertex and a fragment shader and links them into one program owned by the object. Any
 * failure is logged and leaves the id at 0, which the destructor and valid() both test. Creation
 * and destruction need a current GL context.
 */
#include "render/GlProgram.h"

#include "engine/Debug.h"

namespace render {
namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("Shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    // Both shaders are compiled before either result is checked, so one run logs the errors of
    // both.
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        id_ = glCreateProgram();
        glAttachShader(id_, vs);
        glAttachShader(id_, fs);
        glLinkProgram(id_);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            engine::Debug::LogError(std::string("Shaders do not link: ") + log);
            glDeleteProgram(id_);
            id_ = 0;
        }
    }
    // GL keeps a deleted shader until the program it is attached to is gone, so this is right
    // after a successful link and also frees the survivor when only one compiled.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

}  // namespace render
