/*
 * Makes triangle data from two sources: formulas for the built-in shapes and OBJ text for files. A
 * Builder appends vertices to parallel position, normal and uv arrays, then indexes them, and the
 * finished shapes stay in a static table. Files go through a size-capped read and ParseObj, whose
 * arrays are moved into the named mesh; a failure is logged and leaves it empty. Positions,
 * normals and uvs must keep the same length, as one index selects from all three.
 */
#include "engine/rendering/Mesh.h"

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/TextFile.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    Mesh mesh;
    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv);
        return static_cast<std::uint32_t>(mesh.positions.size() - 1);
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
    // A rectangle through `center` spanned by `u` and `v` (half extents), facing `n`.
    void Face(Vector3 center, Vector3 u, Vector3 v, Vector3 n) {
        auto a = Add(center - u - v, n, {0, 0});
        auto b = Add(center + u - v, n, {1, 0});
        auto c = Add(center + u + v, n, {1, 1});
        auto d = Add(center - u + v, n, {0, 1});
        Quad(a, b, c, d);
    }
    // Rings of a surface of revolution: radius(t) and height(t) for t in 0..1 bottom to top.
    template <class Profile>
    void Revolve(int segments, int rings, Profile profile) {
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int ring = 0; ring <= rings; ++ring) {
            const float t = static_cast<float>(ring) / static_cast<float>(rings);
            const auto [radius, height, normalY] = profile(t);
            // Runs to segments inclusive: the last column repeats the first one's position but has
            // u = 1 instead of 0, so the texture does not run backwards across the seam. With 24
            // segments a ring has 25 vertices, which is the stride below.
            for (int s = 0; s <= segments; ++s) {
                const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
                const Vector3 around{std::cos(angle), 0, std::sin(angle)};
                // normalY is the vertical part of a unit normal, so the horizontal part has length
                // sqrt(1 - normalY * normalY): 0.6 gives 0.8. The max stops rounding from making
                // the root's argument negative, which would give NaN.
                const Vector3 normal = (around * std::sqrt(std::max(0.0f, 1 - normalY * normalY)) + Vector3{0, normalY, 0});
                Add(around * radius + Vector3{0, height, 0}, normal.normalized(),
                    {static_cast<float>(s) / static_cast<float>(segments), t});
            }
        }
        const auto stride = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
                const std::uint32_t a = first + ring * stride + s;
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
        }
    }
    void Disc(float y, float radius, int segments, float facing) {
        const auto center = Add({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Add({std::cos(angle) * radius, y, std::sin(angle) * radius}, {0, facing, 0},
                {0.5f + std::cos(angle) / 2, 0.5f + std::sin(angle) / 2});
            // The first rim vertex has no predecessor, so triangles start at s = 1. The centre
            // comes first, which puts rim vertices s - 1 and s at center + s and center + s + 1.
            if (s > 0) mesh.indices.insert(mesh.indices.end(), {center, center + static_cast<std::uint32_t>(s),
                                                                center + static_cast<std::uint32_t>(s) + 1});
        }
    }
};

struct Ring {
    float radius, height, normalY;
};

Mesh MakeBuiltin(PrimitiveType type) {
    Builder b;
    constexpr int kSegments = 24;
    switch (type) {
        case PrimitiveType::Cube:
            b.Face({0.5f, 0, 0}, {0, 0, 0.5f}, {0, 0.5f, 0}, {1, 0, 0});
            b.Face({-0.5f, 0, 0}, {0, 0, -0.5f}, {0, 0.5f, 0}, {-1, 0, 0});
            b.Face({0, 0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
            b.Face({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, -0.5f}, {0, -1, 0});
            b.Face({0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
            b.Face({0, 0, -0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
        case PrimitiveType::Plane: b.Face({}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}); break;
        case PrimitiveType::Quad: b.Face({}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}); break;
        case PrimitiveType::Sphere:
            // t becomes a latitude from -90 to 90 degrees. Its sine is also the normal's vertical
            // part, since a sphere's normal points along its radius. 17 rings of 25 make 425
            // vertices.
            b.Revolve(kSegments, 16, [](float t) {
                const float angle = kPi * (t - 0.5f);
                return Ring{0.5f * std::cos(angle), 0.5f * std::sin(angle), std::sin(angle)};
            });
            break;
        case PrimitiveType::Cylinder:
            b.Revolve(kSegments, 1, [](float t) { return Ring{0.5f, 2 * t - 1, 0}; });
            b.Disc(1, 0.5f, kSegments, 1);
            b.Disc(-1, 0.5f, kSegments, -1);
            break;
        case PrimitiveType::Capsule:
            // Two hemispheres of radius 0.5 joined by a 1-high cylinder: rings 0..8 bottom cap, 8..16 top.
            b.Revolve(kSegments, 17, [](float t) {
                // Rings 0 to 8 sweep from -90 to 0 degrees around y = -0.5, and 9 to 17 from 0 to
                // 90 around y = 0.5. Rings 8 and 9 both have radius 0.5, so the band between them
                // is the straight wall. Rounding recovers the ring number, as t * 17 may land just
                // below it.
                const int ring = static_cast<int>(std::lround(t * 17));
                const bool top = ring > 8;
                const float angle = kPi / 2 * (static_cast<float>(top ? ring - 9 : ring) / 8.0f) - (top ? 0 : kPi / 2);
                const float centerY = top ? 0.5f : -0.5f;
                return Ring{0.5f * std::cos(angle), centerY + 0.5f * std::sin(angle), std::sin(angle)};
            });
            break;
    }
    // The move hands the id over and gives the builder's mesh a fresh one, which ends when the
    // builder is destroyed. With an engine running, this must therefore happen on the main thread.
    return std::move(b.mesh);
}

// OBJ counts from 1, or from the end when negative; 0 or out of range is invalid.
bool ResolveIndex(long raw, std::size_t count, std::size_t& out) {
    // With 8 entries, 1 gives 0, 8 gives 7, -1 gives 7 and -8 gives 0; 9 and -9 fail and leave out
    // untouched.
    if (raw > 0 && static_cast<std::size_t>(raw) <= count) {
        out = static_cast<std::size_t>(raw - 1);
        return true;
    }
    if (raw < 0 && static_cast<std::size_t>(-raw) <= count) {
        out = count - static_cast<std::size_t>(-raw);
        return true;
    }
    return false;
}

}  // namespace

const Mesh& Mesh::Builtin(PrimitiveType type) {
    // Built once, on the first call. The enum value is the array index, so this order must match
    // the declaration of PrimitiveType.
    static const std::array<Mesh, 6> meshes{MakeBuiltin(PrimitiveType::Cube), MakeBuiltin(PrimitiveType::Sphere),
                                            MakeBuiltin(PrimitiveType::Capsule), MakeBuiltin(PrimitiveType::Cylinder),
                                            MakeBuiltin(PrimitiveType::Plane), MakeBuiltin(PrimitiveType::Quad)};
    return meshes[static_cast<std::size_t>(type)];
}

Mesh::Mesh(std::string name) : name_(std::move(name)) {
    const auto path = std::filesystem::path(Application::dataPath()) / name_;
    std::string error;
    const auto text = TextFile::Read(path, kMaxFileBytes, error);
    if (!text) {
        Debug::LogError("Mesh " + name_ + ": cannot read " + path.string() + ": " + error);
        return;
    }
    if (auto parsed = ParseObj(*text, &error)) {
        // Only the arrays are taken: assigning the whole mesh would empty name_ and end this
        // mesh's id.
        positions = std::move(parsed->positions);
        normals = std::move(parsed->normals);
        uvs = std::move(parsed->uvs);
        indices = std::move(parsed->indices);
    } else {
        Debug::LogError("Mesh " + name_ + ": " + error);
    }
}

std::optional<Mesh> Mesh::ParseObj(const std::string& text, std::string* error) {
    std::vector<Vector3> v, vn;
    std::vector<Vector2> vt;
    Mesh mesh;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        // OBJ is right-handed; mirroring x makes it match the scene's left-handed axes.
        if (kind == "v") {
            Vector3 p;
            in >> p.x >> p.y >> p.z;
            v.push_back({-p.x, p.y, p.z});
        } else if (kind == "vn") {
            Vector3 n;
            in >> n.x >> n.y >> n.z;
            vn.push_back(Vector3{-n.x, n.y, n.z}.normalized());
        } else if (kind == "vt") {
            Vector2 t;
            in >> t.x >> t.y;
            vt.push_back(t);
        } else if (kind == "f") {
            std::vector<std::uint32_t> corners;
            std::string corner;
            while (in >> corner) {
                // Accepts v, v/vt, v//vn and v/vt/vn, with 0 standing for an absent part. In
                // "3//2" the second strtol finds no digits and stops at the second slash, so ti
                // stays 0 and ni becomes 2.
                long vi = 0, ti = 0, ni = 0;
                std::size_t pos = 0, vIndex = 0, tIndex = 0, nIndex = 0;
                char* end = nullptr;
                vi = std::strtol(corner.c_str(), &end, 10);
                pos = static_cast<std::size_t>(end - corner.c_str());
                if (pos < corner.size() && corner[pos] == '/') {
                    ti = std::strtol(corner.c_str() + pos + 1, &end, 10);
                    pos = static_cast<std::size_t>(end - corner.c_str());
                    if (pos < corner.size() && corner[pos] == '/') ni = std::strtol(corner.c_str() + pos + 1, nullptr, 10);
                }
                // The counts are those read so far, so a face can name only earlier lines, and
                // negative numbers count back from here.
                if (!ResolveIndex(vi, v.size(), vIndex) || (ti && !ResolveIndex(ti, vt.size(), tIndex)) ||
                    (ni && !ResolveIndex(ni, vn.size(), nIndex))) {
                    if (error) *error = "line " + std::to_string(lineNumber) + ": face names a missing vertex";
                    return std::nullopt;
                }
                // Each corner gets its own vertex, even where faces share a position: six quads
                // make 24. A missing normal is stored as zero, the mark tested below.
                mesh.positions.push_back(v[vIndex]);
                mesh.uvs.push_back(ti ? vt[tIndex] : Vector2{});
                mesh.normals.push_back(ni ? vn[nIndex] : Vector3{});
                corners.push_back(static_cast<std::uint32_t>(mesh.positions.size() - 1));
            }
            // Fans the polygon from corner 0: a quad gives (0, 2, 1) and (0, 3, 2), and fewer than
            // three corners give no triangle. Mirroring x reverses the turn of the corners, so the
            // later one is taken first to keep the cross product on the side the file's order
            // meant.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                const std::uint32_t a = corners[0], b = corners[i + 1], c = corners[i];
                mesh.indices.insert(mesh.indices.end(), {a, b, c});
                // A face without normals is lit as flat.
                const Vector3 flat = Vector3::Cross(mesh.positions[b] - mesh.positions[a],
                                                    mesh.positions[c] - mesh.positions[a]).normalized();
                // Once filled, a normal is no longer zero, so corners shared by later triangles of
                // the face keep the first one's value.
                for (std::uint32_t k : {a, b, c})
                    if (mesh.normals[k] == Vector3{}) mesh.normals[k] = flat;
            }
        }
    }
    return mesh;
}

}  // namespace engine
