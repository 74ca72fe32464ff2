/*
 * Static queries that look up the current mesh in NavigationWorld on each call and translate
 * between world positions and polygons. Both searches snap their points to the mesh first and fail
 * when there is no mesh or no polygon close enough.
 */
#include "engine/navigation/NavMesh.h"

#include <cassert>

#include "engine/navigation/NavigationWorld.h"

namespace engine {
namespace {
// Searches for the ends of a path reach this far from them.
const Vector3 kPathEndReach{2.0f, 4.0f, 2.0f};
}  // namespace

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = {};
    NavMeshData* data = NavigationWorld::Get().mesh();
    if (!data || maxDistance < 0) return false;
    auto nearest = data->FindNearest(sourcePosition, {maxDistance, maxDistance, maxDistance}, areaMask);
    if (nearest.polygon == 0) return false;
    float distance = Vector3::Distance(sourcePosition, nearest.point);
    // The search volume is a box, so its corners reach further than the radius: with maxDistance
    // 1, a point about 1.7 away can still be found and is refused here.
    if (distance > maxDistance) return false;
    // Turns the area number into its mask bit: area 3 gives 1 << 2 = 4.
    hit = {nearest.point, distance, 1 << (nearest.area - 1), true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, int areaMask, std::vector<Vector3>& corners) {
    corners.clear();
    NavMeshData* data = NavigationWorld::Get().mesh();
    if (!data) return false;
    auto from = data->FindNearest(source, kPathEndReach, areaMask);
    auto to = data->FindNearest(target, kPathEndReach, areaMask);
    if (from.polygon == 0 || to.polygon == 0) return false;
    bool complete = false;
    // A partial path returns false but leaves its corners filled in.
    return data->FindPath(from, to, areaMask, corners, complete) && complete;
}

void NavMesh::SetAreaCost(int area, float cost) {
    assert(area >= 1 && area <= kMaxArea && cost >= 1);
    NavigationWorld::Get().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    assert(area >= 1 && area <= kMaxArea);
    return NavigationWorld::Get().AreaCost(area);
}

bool NavMesh::available() { return NavigationWorld::Get().mesh() != nullptr; }

}  // namespace engine
