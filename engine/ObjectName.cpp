#include "engine/ObjectName.h"

#include <functional>
#include <string_view>
#include <unordered_set>

namespace engine {

struct ObjectName::Table {
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
        std::size_t operator()(const Entry& entry) const { return (*this)(entry.text); }
    };
    struct Equal {
        using is_transparent = void;
        static std::string_view View(std::string_view text) { return text; }
        static std::string_view View(const Entry& entry) { return entry.text; }
        bool operator()(const auto& a, const auto& b) const { return View(a) == View(b); }
    };

    static Table& Instance() {
        // Never destroyed: objects held by other statics may be freed during exit.
        static auto* table = new Table;
        return *table;
    }

    std::unordered_set<Entry, Hash, Equal> entries;
    // Objects are made in runs with one name (clones, documents): the last text, without hashing.
    const Entry* last = nullptr;
};

ObjectName& ObjectName::operator=(std::string text) {
    const Entry* replaced = entry_;
    entry_ = Acquire(std::move(text));  // before the release: the new text may be the old one
    Release(replaced);
    return *this;
}

std::size_t ObjectName::distinctCount() { return Table::Instance().entries.size(); }

const ObjectName::Entry* ObjectName::Acquire(std::string text) {
    Table& table = Table::Instance();
    const Entry* entry = table.last;
    if (!entry || entry->text != text) {
        auto found = table.entries.find(std::string_view(text));
        entry = found != table.entries.end() ? &*found : &*table.entries.insert(Entry{std::move(text)}).first;
        table.last = entry;
    }
    entry->uses += 1;
    return entry;
}

void ObjectName::Release(const Entry* entry) noexcept {
    if (--entry->uses > 0) return;
    Table& table = Table::Instance();
    if (table.last == entry) table.last = nullptr;
    table.entries.erase(table.entries.find(std::string_view(entry->text)));
}

}  // namespace engine
