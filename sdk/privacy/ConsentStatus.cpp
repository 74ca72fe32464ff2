/*
 * Turns a status into text; an int cast to the enum, such as 7, matches no case and comes out as
 * "7".
 */
#include "sdk/privacy/ConsentStatus.h"

namespace Talvik::Privacy {

std::string ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::Granted: return "Granted";
        case ConsentStatus::Denied: return "Denied";
    }
    return std::to_string(static_cast<int>(status));
}

}  // namespace Talvik::Privacy
