#pragma once

#include <vector>

#include "engine/Vector3.h"
#include "engine/navigation/NavMeshHit.h"

namespace engine {

/// Queries on the navigation mesh agents walk on (the latest enabled NavMeshSurface's).
/// Areas are numbered 1 to 16 and area a is bit (a − 1) of an area mask, so mask 1 is the
/// walkable area; area 0 is not walkable.
class NavMesh {
public:
    static constexpr int kNotWalkable = 0;
    static constexpr int kWalkable = 1;
    static constexpr int kMaxArea = 16;
    static constexpr int AllAreas = -1;

    /// The mesh point nearest `sourcePosition` within `maxDistance` on a polygon whose area is in
    /// `areaMask`. False (and `hit.hit` false) when there is none or no mesh.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    /// Corners of the shortest path between the mesh points nearest `source` and `target`, over
    /// areas in `areaMask`. False when either end is off the mesh, or when `target` cannot be
    /// reached (the corners then end as near to it as the mesh allows).
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, std::vector<Vector3>& corners);
    /// Multiplies the cost of walking through `area` (1 by default) for paths searched from now.
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
    static bool available();
};

}  // namespace engine
