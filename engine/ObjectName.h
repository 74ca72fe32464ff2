#pragma once

#include <cstddef>
#include <string>

namespace engine {

/// The name of a game object. Objects cloned from one template repeat their names, so each distinct
/// text is kept once, counted, and an object holds a pointer to it: eight bytes rather than a
/// string's thirty-two. The text is freed with the last name that uses it. Main thread only, like
/// the objects that carry names.
class ObjectName {
public:
    explicit ObjectName(std::string text) : entry_(Acquire(std::move(text))) {}
    ~ObjectName() { Release(entry_); }
    ObjectName(const ObjectName&) = delete;
    ObjectName& operator=(const ObjectName&) = delete;
    ObjectName& operator=(std::string text);

    const std::string& str() const { return entry_->text; }
    /// Distinct texts in use, across all objects.
    static std::size_t distinctCount();

private:
    struct Entry {
        std::string text;
        mutable std::size_t uses = 0;
    };
    struct Table;

    static const Entry* Acquire(std::string text);
    static void Release(const Entry* entry) noexcept;

    const Entry* entry_;
};

}  // namespace engine
