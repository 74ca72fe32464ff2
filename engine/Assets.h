#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Named shared assets (event channels, tables) that components look up by name. An asset lives
/// as long as the engine, so every scene that names it shares the same one.
class Assets {
public:
    /// The asset of type T under `name`, created on first use with `T(name)`. Asking for a name
    /// with another type than it was made with is a programmer error: std::logic_error.
    template <class T>
    T& Get(std::string_view name) {
        auto it = items_.find(name);
        if (it == items_.end()) {
            auto made = std::make_shared<T>(std::string(name));
            it = items_.emplace(std::string(name), Item{typeid(T), std::shared_ptr<void>(made, made.get())}).first;
        } else if (it->second.type != typeid(T)) {
            // Two types under one name would be two assets that the scene thinks are one.
            ThrowTypeMismatch(name, it->second.type, typeid(T));
        }
        return *static_cast<T*>(it->second.asset.get());
    }

    std::size_t size() const { return items_.size(); }

    /// Every asset of type T made so far, in name order.
    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const auto& [name, item] : items_) {
            if (item.type == typeid(T)) out.push_back(static_cast<const T*>(item.asset.get()));
        }
        return out;
    }

private:
    [[noreturn]] static void ThrowTypeMismatch(std::string_view name, std::type_index made, std::type_index asked);

    struct Item {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    std::map<std::string, Item, std::less<>> items_;
};

}  // namespace engine
