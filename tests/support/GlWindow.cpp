/*
 * Makes a hidden SDL window with an OpenGL context for drawing tests and reads single pixels back
 * from it.
 */
#include "tests/support/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace outpost::testing {

GlWindow::GlWindow(int width, int height) : width_(width), height_(height) {
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // `context_` stays null on this path, so ok() reports false.
    if (!video_) return;
    // SDL applies these attributes when the window and context are created, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
}

GlWindow::~GlWindow() {
    // The context goes before its window, and the checks cover a constructor that stopped halfway.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<std::uint8_t> GlWindow::PixelAt(int x, int y) const {
    std::vector<std::uint8_t> rgba(4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace outpost::testing
