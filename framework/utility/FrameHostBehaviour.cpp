/*
 * Runs the queued main-thread callbacks each time the engine updates this component.
 */
#include "framework/utility/FrameHostBehaviour.h"

#include "framework/utility/ThreadUtility.h"

namespace Talvik::Utility {

void FrameHostBehaviour::Update() { ThreadUtility::InvokeAwaitingCallbacks(); }

}  // namespace Talvik::Utility
