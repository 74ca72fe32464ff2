/*
 * Finishes without awaiting anything, moving the received vector into a successful result.
 */
#include "sdk/privacy/AdvertisingIdentifierConsentView.h"

namespace Talvik::Privacy {

engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show(std::vector<ConsentState> consentsStates) {
    co_return ConsentViewResult(std::move(consentsStates));
}

}  // namespace Talvik::Privacy
