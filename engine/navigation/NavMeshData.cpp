/*
 * Builds a Detour navigation mesh from triangles with Recast and answers nearest-point and path
 * queries on it. Build checks the settings, sizes the voxel grid, turns voxels into regions,
 * contours and polygons, then packs them into a single tile that the mesh owns. Polygon flags hold
 * one bit per area, which is what lets Filter match them against an area mask. Queries enter
 * through ToMesh and leave through ToWorld, so callers never see the one-voxel lift.
 */
#include "engine/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

// At a cell size of 0.2 this allows ground about 1638 units long on a side.
constexpr int kMaxCellsPerSide = 8192;
// Caps both the polygons a path may cross and the corners it may return.
constexpr int kMaxPathPolygons = 1024;

// Binds a Recast free function at compile time, so the pointers below release their objects on
// every early return.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

std::string CheckSettings(const NavMeshBuildSettings& s) {
    // The comparisons are written negated so that NaN, which fails every comparison, is rejected
    // too.
    if (!(s.cellSize > 0)) return "cell size must be above 0";
    if (!(s.agentRadius >= 0)) return "agent radius must not be negative";
    if (!(s.agentHeight > 0)) return "agent height must be above 0";
    if (!(s.agentClimb >= 0)) return "agent climb must not be negative";
    if (!(s.agentSlope >= 0 && s.agentSlope < 90)) return "agent slope must be from 0 up to 90 degrees";
    return {};
}

// Converts world units to voxels. Height and radius round up and climb rounds down, so rounding
// never lets an agent through a tighter gap or up a higher step than its settings allow. The
// defaults (cell 0.2, so voxel height 0.1) give a height of 20, a climb of 4 and a radius of 3
// voxels.
rcConfig MakeConfig(const NavMeshBuildSettings& s, const NavMeshGeometry& geometry) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellSize * 0.5f;
    c.walkableSlopeAngle = s.agentSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region sizes are in cells: at 0.2 a side, isolated patches under 64 cells (2.56 square
    // units) are dropped, and regions under 400 cells are merged into neighbours where possible.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    rcCalcBounds(geometry.vertices.data(), geometry.vertexCount(), c.bmin, c.bmax);
    // Room above the highest surface for an agent to stand on it.
    c.bmax[1] += s.agentHeight;
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);
    return c;
}

// Turns the triangles into solid voxel spans carrying their areas, then corrects which spans can
// be walked on. Returns an empty string on success, as the other build steps do.
std::string Rasterize(rcContext& ctx, const rcConfig& c, const NavMeshGeometry& geometry, rcHeightfield& solid) {
    if (!rcCreateHeightfield(&ctx, solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return "out of memory for the height field";
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(), geometry.triangles.data(),
                              geometry.areas.data(), geometry.triangleCount(), solid, c.walkableClimb))
        return "out of memory while rasterizing";
    // Order matters: this makes low steps such as kerbs walkable again, and the next two filters
    // then remove ledges and places without headroom, including any among those steps.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, solid);
    return {};
}

// Clears the area of every cell inside an obstacle's outline between its lowest and highest point.
// Triangles alone mark only surfaces, so ground inside a tall hollow shape could otherwise remain
// walkable.
void BlockObstacles(rcContext& ctx, const NavMeshGeometry& geometry, rcCompactHeightfield& chf) {
    std::vector<float> outline;
    for (const auto& obstacle : geometry.obstacles) {
        outline.clear();
        for (Vector3 p : obstacle.outline) outline.insert(outline.end(), {p.x, 0.0f, p.z});
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(obstacle.outline.size()), obstacle.minY,
                             obstacle.maxY, RC_NULL_AREA, chf);
    }
}

// Runs the Recast stages in their required order, each reading the result of the one before. The
// caller owns both output meshes; intermediate results are freed here.
std::string BuildPolygons(rcContext& ctx, const rcConfig& c, const NavMeshGeometry& geometry, rcPolyMesh& pmesh,
                          rcPolyMeshDetail& dmesh) {
    Heightfield solid(rcAllocHeightfield());
    if (!solid) return "out of memory for the height field";
    if (auto error = Rasterize(ctx, c, geometry, *solid); !error.empty()) return error;

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf))
        return "out of memory for the compact height field";
    // The compact field holds its own data, so the large height field can go before the next
    // allocations.
    solid.reset();
    // Obstacles are blocked before erosion, so agents keep their radius away from them too.
    BlockObstacles(ctx, geometry, *chf);
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) return "out of memory while eroding";
    // Region building needs this field, and it must be computed after erosion to reflect the
    // shrunken area.
    if (!rcBuildDistanceField(&ctx, *chf)) return "out of memory for the distance field";
    if (!rcBuildRegions(&ctx, *chf, 0, c.minRegionArea, c.mergeRegionArea)) return "out of memory for regions";

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *contours))
        return "out of memory for contours";
    if (!rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, pmesh)) return "out of memory for polygons";
    if (pmesh.npolys == 0) return "nothing walkable: no ground wide enough for the agent radius";
    // Polygons store 16-bit vertex indices and 0xffff means no vertex, so larger meshes cannot be
    // represented.
    if (pmesh.nverts >= 0xffff)
        return "the mesh has " + std::to_string(pmesh.nverts) + " vertices, more than 65534; raise the cell size";
    if (!rcBuildPolyMeshDetail(&ctx, pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, dmesh))
        return "out of memory for the detail mesh";
    return {};
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                                std::string& error) {
    error = CheckSettings(settings);
    if (!error.empty()) return nullptr;
    if (geometry.triangleCount() == 0) {
        error = "no walkable ground is marked";
        return nullptr;
    }
    rcConfig config = MakeConfig(settings, geometry);
    // Checked before any field is allocated, since memory grows with width times height.
    if (config.width > kMaxCellsPerSide || config.height > kMaxCellsPerSide) {
        error = "the ground is " + std::to_string(config.width) + " x " + std::to_string(config.height) +
                " cells, more than " + std::to_string(kMaxCellsPerSide) + " a side; raise the cell size";
        return nullptr;
    }

    rcContext ctx(false);
    PolyMesh pmesh(rcAllocPolyMesh());
    PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
    if (!pmesh || !dmesh) {
        error = "out of memory for polygons";
        return nullptr;
    }
    error = BuildPolygons(ctx, config, geometry, *pmesh, *dmesh);
    if (!error.empty()) return nullptr;

    // The detail build lifts its own vertices a further voxel above the polygons'.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= config.ch;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Area 1 sets bit 0 and area 16 sets bit 15, filling the 16-bit flags exactly. A polygon
        // left with no flag would pass no filter.
        pmesh->flags[i] = static_cast<unsigned short>(1u << (pmesh->areas[i] - 1));
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, unlike the voxel counts in config.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* tile = nullptr;
    int tileSize = 0;
    // The tile is a packed copy, so the Recast meshes may be freed when Build returns.
    if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
        error = "the polygons could not be packed into navigation data";
        return nullptr;
    }

    // The constructor is private, which rules out make_unique. From here on the destructor cleans
    // up after a failed step.
    std::unique_ptr<NavMeshData> data(new NavMeshData());
    data->settings_ = settings;
    data->polygonCount_ = pmesh->npolys;
    // With a cell size of 0.2 the lift is 0.1: ground at height 3 lies at 3.1 in the mesh.
    data->lift_ = config.ch;
    std::fill(std::begin(data->costs_), std::end(data->costs_), 1.0f);
    data->mesh_ = dtAllocNavMesh();
    if (!data->mesh_ || dtStatusFailed(data->mesh_->init(tile, tileSize, DT_TILE_FREE_DATA))) {
        // The mesh takes over the tile only when init succeeds, so on failure it is released here.
        dtFree(tile);
        error = "the navigation data could not be loaded";
        return nullptr;
    }
    data->query_ = dtAllocNavMeshQuery();
    // The search may open at most 2048 nodes; one that runs out yields a partial path.
    if (!data->query_ || dtStatusFailed(data->query_->init(data->mesh_, 2048))) {
        error = "out of memory for the path query";
        return nullptr;
    }
    return data;
}

// The query refers to the mesh, so it is freed first. Both calls accept null, which a failed Build
// can leave behind.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Made anew for each call, so a changed area cost applies from the next search.
dtQueryFilter NavMeshData::Filter(int areaMask) const {
    dtQueryFilter filter;
    // The low 16 bits line up with areas 1 to 16; AllAreas (-1) becomes 0xffff and admits them
    // all.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int area = 1; area <= NavMesh::kMaxArea; ++area) filter.setAreaCost(area, costs_[area]);
    return filter;
}

NavMeshData::Nearest NavMeshData::FindNearest(Vector3 position, Vector3 halfExtents, int areaMask) const {
    dtQueryFilter filter = Filter(areaMask);
    MeshPoint center = ToMesh(position);
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    Nearest out;
    float point[3];
    // Detour reports success even when the box holds no matching polygon, so the reference is
    // checked as well.
    if (dtStatusFailed(query_->findNearestPoly(center.v, extents, &filter, &out.polygon, point)) || out.polygon == 0)
        return {};
    out.point = ToWorld(point);
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusSucceed(mesh_->getTileAndPolyByRef(out.polygon, &tile, &poly))) out.area = poly->getArea();
    return out;
}

// Finds the chain of polygons first, then pulls a straight path through it. The corners include
// the starting point.
bool NavMeshData::FindPath(const Nearest& from, const Nearest& to, int areaMask, std::vector<Vector3>& corners,
                           bool& complete) const {
    corners.clear();
    complete = false;
    dtQueryFilter filter = Filter(areaMask);
    MeshPoint startPoint = ToMesh(from.point);
    MeshPoint endPoint = ToMesh(to.point);
    const float* start = startPoint.v;
    float* end = endPoint.v;
    std::vector<dtPolyRef> polygons(kMaxPathPolygons);
    int count = 0;
    dtStatus status =
        query_->findPath(from.polygon, to.polygon, start, end, &filter, polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;
    // The last polygon is compared too, because a chain cut off at the array's capacity does not
    // end at the target.
    complete = polygons[static_cast<std::size_t>(count - 1)] == to.polygon && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // Moves the end onto the last polygon reached, so the corners stop there and not at the
    // unreachable target.
    if (!complete) query_->closestPointOnPoly(polygons[static_cast<std::size_t>(count - 1)], end, end, nullptr);

    std::vector<float> points(static_cast<std::size_t>(kMaxPathPolygons) * 3);
    int pointCount = 0;
    query_->findStraightPath(start, end, polygons.data(), count, points.data(), nullptr, nullptr, &pointCount,
                             kMaxPathPolygons);
    for (int i = 0; i < pointCount; ++i) {
        corners.push_back(ToWorld(&points[static_cast<std::size_t>(i) * 3]));
    }
    return !corners.empty();
}

}  // namespace engine
