#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

/// Named shared assets (event channels, tables) that components look up by name. An asset lives
/// as long as the engine, so every scene that names it shares the same one.
class Assets {
public:
    /// The asset of type T under `name`, created on first use with `T(name)`.
    template <class T>
    T& Get(std::string_view name) {
        Key key{std::type_index(typeid(T)), std::string(name)};
        auto it = items_.find(key);
        if (it == items_.end()) {
            auto made = std::make_shared<T>(std::string(name));
            it = items_.emplace(std::move(key), std::shared_ptr<void>(made, made.get())).first;
        }
        return *static_cast<T*>(it->second.get());
    }

    std::size_t size() const { return items_.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::map<Key, std::shared_ptr<void>> items_;
};

}  // namespace engine
