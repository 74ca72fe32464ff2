#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace outpost {

/// The game's door to the localisation table of the current language. The table itself is the
/// framework's; start-up installs its lookup here, so the game needs no framework header.
class XLocalization {
public:
    /// Finds the text of a key; false when the table has none.
    using Lookup = std::function<bool(std::string_view key, std::string& text)>;

    /// Replaces the lookup (start-up, tests); an empty one knows no key.
    static void SetSource(Lookup lookup);

    /// The text of `key` for `object` in the current language. A key the table lacks shows as
    /// itself, and is logged once (with the object asking first).
    static std::string Get(const engine::GameObject& object, std::string_view key);

    /// The key whose text is the folder prefix of localised images.
    static constexpr std::string_view kFilePathKey = "FilePath";
};

}  // namespace outpost
