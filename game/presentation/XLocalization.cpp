/*
 * Answers key requests through one lookup function kept for the whole process. A mutex guards both
 * that function and the set of keys already reported.
 */
#include "game/presentation/XLocalization.h"

#include <mutex>
#include <set>

#include "engine/Debug.h"
#include "engine/GameObject.h"

namespace outpost {
namespace {
// One table per process, like the device locale it is chosen by.
struct Table {
    std::mutex mutex;
    XLocalization::Lookup lookup;
    std::set<std::string, std::less<>> reported;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

void XLocalization::SetSource(Lookup lookup) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.lookup = std::move(lookup);
    // A key reported under the old source is reported again if the new one lacks it too.
    t.reported.clear();
}

std::string XLocalization::Get(const engine::GameObject& object, std::string_view key) {
    Table& t = table();
    // Held while the lookup runs, so a lookup must not call Get or SetSource itself.
    std::lock_guard lock(t.mutex);
    std::string text;
    if (t.lookup && t.lookup(key, text)) return text;
    if (t.reported.emplace(key).second)
        engine::Debug::LogWarning("No localised text for \"" + std::string(key) + "\" (asked by " + object.name() +
                                  "); showing the key");
    return std::string(key);
}

}  // namespace outpost
