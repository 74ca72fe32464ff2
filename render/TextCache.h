#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/rendering/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Text;
}

namespace render {

/// Turns UI texts into textures of white glyphs (tinted when drawn), laying a text out again
/// only when what it shows changes. Holds the font library initialised while it lives (each
/// cache once, so caches and other users may come and go in any order).
class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The text drawn `pixelSize` pixels high, wrapped at `wrapWidth` pixels (0: no wrapping);
    /// null for an empty text or a font that cannot be opened.
    const engine::Texture* Get(const engine::Text& text, int pixelSize, int wrapWidth);
    /// How many times a text has been laid out since the cache was made.
    std::size_t layouts() const { return layouts_; }
    /// Forgets texts not asked for since the last call, destroying their textures.
    void EndFrame();

private:
    struct Entry {
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0, column = 0;
        std::unique_ptr<engine::Texture> texture;
        bool used = true;
    };
    TTF_Font* Font(const std::string& file, int pixelSize);
    void Render(const engine::Text& text, Entry& entry);

    /// True when this cache's own initialisation of the font library succeeded: it then owes
    /// the library exactly one quit.
    bool ready_ = false;
    std::map<const engine::Text*, Entry> entries_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::size_t layouts_ = 0;
};

}  // namespace render
