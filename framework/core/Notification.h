#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Talvik {

/// A list of parameterless handlers raised in the order they were added. Adding or removing a
/// handler while the list is raised takes effect from the next raise. A handler that throws is
/// logged with the notification's name and the later handlers still run.
class Notification {
public:
    using Handler = std::function<void()>;

    Notification() = default;
    explicit Notification(std::string name) : name_(std::move(name)) {}

    /// Returns the id that `Remove` takes.
    int Add(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void Raise() const;
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

private:
    std::string name_;
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

}  // namespace Talvik
