#include "framework/core/Notification.h"

#include "framework/core/CurrentExceptionText.h"
#include "framework/logging/Log.h"

namespace Talvik {

void Notification::Raise() const {
    auto snapshot = handlers_;
    for (auto& [id, handler] : snapshot) {
        try {
            handler();
        } catch (...) {
            // One listener's fault must not silence the others or unwind into whoever raised.
            if (name_.empty()) Log::ErrorFormat("A notification handler threw: {0}", CurrentExceptionText());
            else Log::ErrorFormat("A handler of '{0}' threw: {1}", name_, CurrentExceptionText());
        }
    }
}

}  // namespace Talvik
