#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

enum class KeyCode : int { Space = 32 };

/// Virtual axes and keys. The app or a test sets them before a tick; down/up are per frame.
class InputState {
public:
    void SetAxis(std::string_view name, float value);
    float GetAxis(std::string_view name) const;
    void SetKey(KeyCode key, bool held);
    bool GetKey(KeyCode key) const { return held_.contains(key); }
    /// Pressed during this frame; a tap that lifts and touches again within one frame reports
    /// both down and up.
    bool GetKeyDown(KeyCode key) const { return pressed_.contains(key); }
    bool GetKeyUp(KeyCode key) const { return released_.contains(key); }
    /// Called by the engine as a frame ends: the frame's presses and releases are over.
    void EndFrame() {
        pressed_.clear();
        released_.clear();
    }

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<KeyCode> held_;
    std::set<KeyCode> pressed_;
    std::set<KeyCode> released_;
};

/// Static access to the engine's input.
class Input {
public:
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static void SetAxis(std::string_view name, float value);
    static void SetKey(KeyCode key, bool held);
};

}  // namespace engine
