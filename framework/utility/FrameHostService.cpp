/*
 * Ties main-thread callback dispatch to the engine's frame loop by putting a FrameHostBehaviour on
 * a persistent object, which the service tracks through a handle.
 */
#include "framework/utility/FrameHostService.h"

#include "engine/Engine.h"
#include "framework/core/ServiceRegistration.h"
#include "framework/logging/Log.h"
#include "framework/utility/Application.h"
#include "framework/utility/FrameHostBehaviour.h"
#include "framework/utility/ThreadUtility.h"

namespace Talvik::Utility {
namespace {
const auto registration = RegisterService<FrameHostService>();
}  // namespace

bool FrameHostService::Initialize() {
    // Runs before the engine check, so the main thread and application values stay recorded even
    // when initialization fails.
    ThreadUtility::SetMainThreadId();
    Application::CacheRuntimeValues();
    if (!engine::Engine::Current()) {
        Log::Error("[FrameHost] No engine is running; callbacks for the main thread will not be dispatched");
        return false;
    }
    engine::GameObject& host = engine::GameObject::Create(kHostObjectName);
    // Without this, a scene load would destroy the host and end dispatch.
    engine::DontDestroyOnLoad(host);
    host.AddComponent<FrameHostBehaviour>();
    host_ = host;
    return true;
}

void FrameHostService::Deinitialize() {
    if (engine::GameObject* host = host_.get(); host && engine::Engine::Current()) engine::Destroy(*host);
    host_.reset();
}

}  // namespace Talvik::Utility
