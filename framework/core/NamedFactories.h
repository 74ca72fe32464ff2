#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Talvik {

/// Makes instances of `Base` by a type name read from configuration. One registry per base type;
/// a name registered again replaces the earlier factory but keeps its place. Main thread only.
template <class Base>
class NamedFactories {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    /// Registers T, made with no arguments, under `name`.
    template <class T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Base>(std::make_unique<T>()); });
    }
    static void Register(std::string name, Factory factory) {
        for (auto& entry : entries())
            if (entry.first == name) {
                entry.second = std::move(factory);
                return;
            }
        entries().emplace_back(std::move(name), std::move(factory));
    }
    static void Unregister(std::string_view name) {
        std::erase_if(entries(), [name](const auto& entry) { return entry.first == name; });
    }

    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    /// A new instance, or null for a name nobody registered (or a factory that made none).
    static std::unique_ptr<Base> Create(std::string_view name) {
        const Factory* factory = Find(name);
        return factory ? (*factory)() : nullptr;
    }
    /// Registered names, in the order they were first registered.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& entry : entries()) names.push_back(entry.first);
        return names;
    }

private:
    static const Factory* Find(std::string_view name) {
        for (const auto& entry : entries())
            if (entry.first == name) return &entry.second;
        return nullptr;
    }
    static std::vector<std::pair<std::string, Factory>>& entries() {
        static std::vector<std::pair<std::string, Factory>> list;
        return list;
    }
};

}  // namespace Talvik
