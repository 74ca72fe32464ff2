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
    bool GetKeyDown(KeyCode key) const { return held_.contains(key) && !previous_.contains(key); }
    bool GetKeyUp(KeyCode key) const { return !held_.contains(key) && previous_.contains(key); }
    /// Called by the engine as a frame ends: what is held now is "previous" next frame.
    void EndFrame() { previous_ = held_; }

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<KeyCode> held_;
    std::set<KeyCode> previous_;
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
