/*
 * Records what a logger emits so that tests can inspect it afterwards. Both capture kinds append
 * to one static list, tagging each entry with the output that wrote it, while EngineCapture
 * listens to the engine console separately. TestConfig picks the capture kind and exposes its
 * settings as plain fields.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"
#include "framework/logging/ILoggerOutputConfig.h"
#include "framework/logging/Logger.h"

namespace Talvik::FilteredLogger::Testing {

struct Line {
    std::string message;
    Severity severity;
    Priority priority;
    const ILoggerOutput* output;
};

/// An output kind that records what it receives.
class CaptureOutput : public ILoggerOutput {
public:
    static constexpr std::string_view KindName = "CaptureOutput";
    // One list serves both kinds and lasts for the whole process, so a test must clear it before
    // counting.
    static std::vector<Line>& Lines() {
        static std::vector<Line> lines;
        return lines;
    }
    using ILoggerOutput::Log;
    void Log(std::string_view message, Priority priority, Severity severity, const engine::Object*) override {
        Lines().push_back({std::string(message), severity, priority, this});
    }
};

/// A second recording kind, to tell outputs of different kinds apart.
class OtherCaptureOutput : public CaptureOutput {
public:
    // Log is inherited, so entries go to the same list and differ only in their output pointer.
    static constexpr std::string_view KindName = "OtherCaptureOutput";
};

/// A config whose every slot the test sets.
class TestConfig : public ILoggerOutputConfig {
public:
    std::vector<CategoryConfig> categories;
    Severity typeFilter = Severity::All;
    const OutputKind* kind = &OutputKind::Of<CaptureOutput>();
    bool disableBuiltInOutput = false;

    // A view into the vector: changing categories later can leave an earlier span dangling.
    std::span<const CategoryConfig> Categories() const override { return categories; }
    Severity TypeFilter() const override { return typeFilter; }
    const OutputKind& OutputProviderType() const override { return *kind; }
    bool DisableBuiltInOutput() const override { return disableBuiltInOutput; }
    std::string_view TypeName() const override { return "TestConfig"; }
};

inline std::shared_ptr<TestConfig> MakeConfig(std::vector<CategoryConfig> categories = {},
                                              bool disableBuiltIn = false) {
    auto c = std::make_shared<TestConfig>();
    c->categories = std::move(categories);
    c->disableBuiltInOutput = disableBuiltIn;
    return c;
}

/// Records the engine console and mutes its stderr copy.
class EngineCapture {
public:
    // The listener captures this, so the object must stay where it was built.
    EngineCapture()
        : listening_(engine::Debug::Listen([this](engine::LogType type, std::string_view message, const engine::Object*) {
              lines.push_back({type, std::string(message)});
          })) {
        engine::Debug::SetConsoleEnabled(false);
    }
    // Switches the console on regardless of its state before construction.
    ~EngineCapture() { engine::Debug::SetConsoleEnabled(true); }

    std::vector<std::pair<engine::LogType, std::string>> lines;

private:
    // Declared after lines, so it is destroyed first and lines outlives it.
    engine::Debug::Listening listening_;
};

}  // namespace Talvik::FilteredLogger::Testing
