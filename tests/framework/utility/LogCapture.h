/*
 * Collects engine log lines in memory so that tests can compare them in order, by text or by type.
 * The listener appends under a mutex, and readers work on copies taken under the same mutex, so
 * worker threads may log while a test looks.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Debug.h"

namespace outpost::testing {

/// Records engine log lines from any thread while alive; the console copy is muted.
class LogCapture {
public:
    struct Line {
        engine::LogType type;
        std::string text;
    };

    LogCapture() {
        engine::Debug::SetConsoleEnabled(false);
        listening_ = engine::Debug::Listen([this](engine::LogType type, std::string_view text, const engine::Object*) {
            std::lock_guard lock(mutex_);
            lines_.push_back({type, std::string(text)});
        });
    }

    // The copy lets callers loop without holding the lock, which a logging thread needs in order
    // to append.
    std::vector<Line> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (auto& line : lines()) out.push_back(line.text);
        return out;
    }
    std::size_t Count(engine::LogType type) const {
        auto all = lines();
        return static_cast<std::size_t>(std::ranges::count(all, type, &Line::type));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    // Declared last and therefore destroyed first, so listening ends before the vector and mutex
    // that the listener uses are gone.
    engine::Debug::Listening listening_;
};

}  // namespace outpost::testing
