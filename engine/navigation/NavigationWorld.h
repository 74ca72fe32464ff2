#pragma once

#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "engine/Subsystems.h"
#include "engine/navigation/NavMeshData.h"

namespace engine {

class NavAgent;
class NavMeshSurface;

/// The running engine's navigation: the meshes enabled surfaces provide (the latest one is walked
/// on) and the crowd of agents on it, stepped in the fixed step after physics. Internal to
/// engine/navigation.
class NavigationWorld {
public:
    static constexpr Subsystems::Phase kFixedStep = Subsystems::Phase::Navigation;

    /// The world of the running engine, made on first use.
    static NavigationWorld& Get();
    NavigationWorld() = default;
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    void AddMesh(const NavMeshSurface& owner, std::shared_ptr<NavMeshData> data);
    void RemoveMesh(const NavMeshSurface& owner);
    /// The mesh agents walk on; null when no enabled surface has one.
    NavMeshData* mesh() const { return meshes_.empty() ? nullptr : meshes_.back().data.get(); }

    void Add(NavAgent& agent);
    void Remove(NavAgent& agent);
    /// Null while the agent has no place in the crowd.
    dtCrowdAgent* CrowdAgent(const NavAgent& agent) const;
    bool RequestTarget(NavAgent& agent, Vector3 destination);
    void ResetTarget(NavAgent& agent);
    /// Removes and re-adds the agent at `position`, keeping its path target.
    bool Place(NavAgent& agent, Vector3 position);

    void SetAreaCost(int area, float cost);
    float AreaCost(int area) const { return costs_[area]; }

    void Step(double dt);

private:
    struct Mesh {
        const NavMeshSurface* owner;
        std::shared_ptr<NavMeshData> data;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };

    void MakeCrowd(int capacity, float maxRadius);
    void DetachAll();
    void Join(NavAgent& agent);
    dtCrowdAgentParams Params(const NavAgent& agent) const;
    void PrepareAgent(NavAgent& agent, double dt);
    void PlaceObject(NavAgent& agent);
    void CompactAgents();

    std::vector<Mesh> meshes_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int capacity_ = 0;
    float maxRadius_ = 0;
    std::vector<NavAgent*> agents_;  ///< join order; null holes while stepping
    bool stepping_ = false;
    float costs_[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // by area, 1..16
};

}  // namespace engine
