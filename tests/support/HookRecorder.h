#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Time.h"

namespace outpost::testing {

/// Writes every hook it receives into a journal as "label.Hook@frame" (without the frame when
/// asked), then hands the hook's name to `onHook`, so a test can act from inside any hook.
class HookRecorder : public engine::Component {
public:
    HookRecorder(std::vector<std::string>& journal, std::string label, bool withFrame = true)
        : journal_(journal), label_(std::move(label)), withFrame_(withFrame) {}

    std::function<void(std::string_view hook)> onHook;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
    }

    /// Notes an event of the test's own (a routine step, a callback) under this recorder's label.
    void Note(std::string_view what) {
        std::string line = label_ + "." + std::string(what);
        if (withFrame_) line += "@" + std::to_string(engine::Time::frameCount());
        journal_.push_back(std::move(line));
        if (onHook) onHook(what);
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
    bool withFrame_;
};

}  // namespace outpost::testing
