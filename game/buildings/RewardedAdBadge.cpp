/*
 * Sets a label to one of two texts according to whether `AdController` has a rewarded ad ready for
 * the placement.
 */
#include "game/buildings/RewardedAdBadge.h"

#include "engine/documents/ComponentRegistration.h"
#include "engine/ui/Text.h"
#include "game/buildings/AdController.h"

namespace outpost {
namespace {
using B = RewardedAdBadge;
const auto registration = engine::RegisterComponent<B>("outpost::RewardedAdBadge")
                              .Field("placement", &B::placement)
                              .Field("label", &B::label)
                              .Field("readyText", &B::readyText)
                              .Field("notReadyText", &B::notReadyText);
}  // namespace

void RewardedAdBadge::Update() {
    // Asked again on each update, so the text follows an ad becoming ready or being used up.
    if (label) label->text = AdController::Instance()->IsRewardedReady(placement) ? readyText : notReadyText;
}

}  // namespace outpost
