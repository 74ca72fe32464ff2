/*
 * Registers the text component and its alignment enum under string names while static objects are
 * initialised, so the work is done by the constants' initialisers and no function here has to be
 * called.
 */
#include "engine/ui/Text.h"

#include "engine/documents/ComponentRegistration.h"
#include "engine/documents/EnumRegistration.h"

namespace engine {
namespace {
// Must stay above the component's registration: constants in one file are initialised from top to
// bottom, so the enum is registered before the `alignment` field that uses it.
const auto anchors = RegisterEnum<Text::Anchor>("engine::Text::Anchor")
                         .Value("UpperLeft", Text::Anchor::UpperLeft)
                         .Value("UpperCenter", Text::Anchor::UpperCenter)
                         .Value("UpperRight", Text::Anchor::UpperRight)
                         .Value("MiddleLeft", Text::Anchor::MiddleLeft)
                         .Value("MiddleCenter", Text::Anchor::MiddleCenter)
                         .Value("MiddleRight", Text::Anchor::MiddleRight)
                         .Value("LowerLeft", Text::Anchor::LowerLeft)
                         .Value("LowerCenter", Text::Anchor::LowerCenter)
                         .Value("LowerRight", Text::Anchor::LowerRight);
const auto registration = RegisterComponent<Text>("engine::Text")
                              .Base<Graphic>()
                              .Field("text", &Text::text)
                              .Field("font", &Text::font)
                              .Field("fontSize", &Text::fontSize).Range(1, Text::kLargestFontSize)
                              .Field("alignment", &Text::alignment)
                              .Field("wrap", &Text::wrap);
}  // namespace
}  // namespace engine
