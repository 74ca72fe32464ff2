#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/rendering/RenderDataId.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// Triangles with a normal and a texture coordinate per vertex. Built-in shapes have the sizes
/// game developers expect: unit cube, sphere of diameter 1, capsule and cylinder 2 high, plane
/// 10×10 facing up, quad 1×1 facing -z.
class Mesh {
public:
    Mesh() = default;
    /// A mesh file under the assets folder (Wavefront OBJ), loaded once per engine through
    /// `Assets::Get<Mesh>(name)`; a file that cannot be read leaves the mesh empty and logs why.
    explicit Mesh(std::string name);
    /// A larger mesh file is refused before it is read.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    static const Mesh& Builtin(PrimitiveType type);
    /// Parses OBJ text (v, vt, vn and polygon f lines; other lines are ignored). Null with
    /// `error` set when a face names a vertex that does not exist.
    static std::optional<Mesh> ParseObj(const std::string& text, std::string* error);

    const std::string& name() const { return name_; }
    /// Unique in the process and never reused; what a renderer keys its copy by.
    std::uint64_t id() const { return id_.value(); }
    /// Raised with a mesh's id when it is destroyed or assigned over (on the main thread, which
    /// is where meshes must end).
    static EventChannel<std::uint64_t>& destroyed() { return RenderDataId<Mesh>::ended(); }
    bool empty() const { return indices.empty(); }

    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

private:
    RenderDataId<Mesh> id_;
    std::string name_;
};

}  // namespace engine
