#pragma once

#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/Vector3.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

/// A built navigation mesh and a query object over it. Internal to engine/navigation.
class NavMeshData {
public:
    /// Null, with `error` saying why, when the geometry gives no usable mesh.
    static std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                              std::string& error);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery& query() const { return *query_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    int polygonCount() const { return polygonCount_; }

    /// Recast puts the mesh a voxel above the surface it covers; callers see the surface height,
    /// and these convert between the two.
    struct MeshPoint {
        float v[3];
    };
    MeshPoint ToMesh(Vector3 p) const { return {{p.x, p.y + lift_, p.z}}; }
    Vector3 ToWorld(const float* v) const { return {v[0], v[1] - lift_, v[2]}; }

    struct Nearest {
        dtPolyRef polygon = 0;
        Vector3 point;
        int area = 0;
    };
    /// The nearest mesh point within `halfExtents` of `position` on a polygon whose area is in
    /// `areaMask`; polygon 0 when there is none.
    Nearest FindNearest(Vector3 position, Vector3 halfExtents, int areaMask) const;
    /// Corners of the shortest path from `from` to `to` (both on the mesh); `complete` is false
    /// when `to` cannot be reached and the path ends as close to it as the mesh allows.
    bool FindPath(const Nearest& from, const Nearest& to, int areaMask, std::vector<Vector3>& corners,
                  bool& complete) const;

    /// The filter for areas in `areaMask` with the current area costs.
    dtQueryFilter Filter(int areaMask) const;
    void SetAreaCost(int area, float cost) { costs_[area] = cost; }
    float AreaCost(int area) const { return costs_[area]; }

private:
    NavMeshData() = default;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavMeshBuildSettings settings_;
    int polygonCount_ = 0;
    float lift_ = 0;
    float costs_[DT_MAX_AREAS] = {};
};

}  // namespace engine
