/*
 * Registers the texture and its uv rectangle as document fields on top of Graphic's; the texture
 * is written by asset name, or null.
 */
#include "engine/ui/RawImage.h"

#include "engine/documents/ComponentRegistration.h"
#include "engine/rendering/RenderingFieldCodecs.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<RawImage>("engine::RawImage")
                              .Base<Graphic>()
                              .Field("texture", &RawImage::texture)
                              .Field("uvRect", &RawImage::uvRect);
}  // namespace
}  // namespace engine
