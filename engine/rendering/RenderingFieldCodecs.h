#pragma once

#include "engine/Assets.h"
#include "engine/Vector2.h"
#include "engine/documents/FieldCodec.h"
#include "engine/documents/ReadContext.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/Texture.h"

// How rendering and UI fields are written in documents:
//   Vector2                      [x, y]
//   Rect                         [x, y, width, height]
//   Material*, Texture*, Sprite* "asset name" (textures and sprites: a PNG under the assets
//                                folder, "textures/x.png"), or null

namespace engine {

template <>
struct FieldCodec<Vector2> {
    static void Read(const DocumentJson& value, Vector2& out, ReadContext& context) {
        float v[2];
        detail::ReadFloats(value, v, 2, "a vector [x, y]", context);
        out = {v[0], v[1]};
    }
    static DocumentJson Write(Vector2 v, WriteContext&) {
        return DocumentJson::array({detail::WriteFloat(v.x), detail::WriteFloat(v.y)});
    }
};

template <>
struct FieldCodec<Rect> {
    static void Read(const DocumentJson& value, Rect& out, ReadContext& context) {
        float v[4];
        detail::ReadFloats(value, v, 4, "a rectangle [x, y, width, height]", context);
        out = {v[0], v[1], v[2], v[3]};
    }
    static DocumentJson Write(Rect r, WriteContext&) {
        return DocumentJson::array(
            {detail::WriteFloat(r.x), detail::WriteFloat(r.y), detail::WriteFloat(r.width), detail::WriteFloat(r.height)});
    }
};

namespace detail {
// Rendering assets are shared by name, like event channels.
template <class A>
struct NamedAssetCodec {
    static void Read(const DocumentJson& value, A*& out, ReadContext& context) {
        if (value.is_null()) {
            out = nullptr;
            return;
        }
        out = &context.assets().template Get<A>(ReadText(value, "the name of an asset", context));
    }
    static DocumentJson Write(const A* value, WriteContext&) { return value ? DocumentJson(value->name()) : DocumentJson(); }
};
}  // namespace detail

template <>
struct FieldCodec<Material*> : detail::NamedAssetCodec<Material> {};
template <>
struct FieldCodec<Texture*> : detail::NamedAssetCodec<Texture> {};
template <>
struct FieldCodec<Sprite*> : detail::NamedAssetCodec<Sprite> {};

}  // namespace engine
