/*
 * Gives fixed answers for a configuration that accepts every severity and has no category rules;
 * only the output kind can be changed.
 */
#pragma once

#include "framework/logging/EngineOutput.h"
#include "framework/logging/ILoggerOutputConfig.h"

namespace Talvik::FilteredLogger {

/// Everything to one output (the engine console unless set otherwise), no category rules.
class DefaultOutputConfig : public ILoggerOutputConfig {
public:
    std::span<const CategoryConfig> Categories() const override { return {}; }
    Severity TypeFilter() const override { return Severity::All; }
    const OutputKind& OutputProviderType() const override { return *kind_; }
    void SetOutputProviderType(const OutputKind& kind) { kind_ = &kind; }
    bool DisableBuiltInOutput() const override { return false; }
    std::string_view TypeName() const override { return "DefaultOutputConfig"; }

private:
    // Not owned: a kind passed to the setter must outlive this config. The setter takes a
    // reference, so the pointer has a target from the start.
    const OutputKind* kind_ = &OutputKind::Of<EngineOutput>();
};

}  // namespace Talvik::FilteredLogger
