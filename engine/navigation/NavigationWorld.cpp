/*
 * Keeps one Detour crowd on the mesh added last and moves the enabled agents with it. Each step
 * feeds every agent's settings to the crowd, updates it once, then copies positions and velocities
 * back to the objects. The crowd is thrown away and rebuilt when the mesh in use changes or an
 * agent does not fit; agents keep their targets through this, so Join can ask for their paths
 * again. While a step runs, removed agents leave null entries in agents_, so loops over it must
 * test for null.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

constexpr int kFirstCapacity = 64;
// Place searches in proportion to the crowd's radius, so this also keeps its reach at 2 units
// sideways and 1.5 up or down at least.
constexpr float kMinCrowdRadius = 1.0f;
constexpr float kMovedBy = 1e-3f;  // a hand-made move of the object, not float noise
const Vector3 kDestinationReach{4.0f, 4.0f, 4.0f};

dtObstacleAvoidanceParams AvoidanceParams() {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 2;
    return p;
}

}  // namespace

NavigationWorld& NavigationWorld::Get() {
    Engine* engine = Engine::Current();
    assert(engine && "navigation needs a running engine");
    return engine->Subsystem<NavigationWorld>();
}

NavigationWorld::~NavigationWorld() = default;

void NavigationWorld::AddMesh(const NavMeshSurface& owner, std::shared_ptr<NavMeshData> data) {
    // An owner that builds again replaces its old mesh and moves to the end of the list, which
    // makes the new one current.
    RemoveMesh(owner);
    for (int area = 1; area <= NavMesh::kMaxArea; ++area) data->SetAreaCost(area, costs_[area]);
    meshes_.push_back({&owner, std::move(data)});
    // The lower bound matters because MakeCrowd grows capacity by doubling, which would never
    // leave zero.
    MakeCrowd(std::max(capacity_, kFirstCapacity), maxRadius_);
}

// Leaves hasTarget_ and pathTarget_ alone, so that a later Join can resume the walk.
void NavigationWorld::DetachAll() {
    for (NavAgent* agent : agents_) {
        if (!agent) continue;
        agent->crowdIndex_ = -1;
        agent->velocity_ = {};
    }
}

void NavigationWorld::RemoveMesh(const NavMeshSurface& owner) {
    auto it = std::find_if(meshes_.begin(), meshes_.end(), [&](const Mesh& m) { return m.owner == &owner; });
    if (it == meshes_.end()) return;
    // Only the last mesh carries the crowd; removing an earlier one disturbs no agent.
    bool wasCurrent = std::next(it) == meshes_.end();
    meshes_.erase(it);
    if (!wasCurrent) return;
    if (meshes_.empty()) {
        crowd_.reset();
        DetachAll();
    } else {
        MakeCrowd(capacity_, maxRadius_);
    }
}

// Capacity and largest radius are fixed when a crowd is initialised, so both are first raised to
// fit all listed agents: 70 agents turn 64 into 128. Join then has no cause to call back here from
// the loop below. If initialisation fails, agents stay listed but have no crowd slot.
void NavigationWorld::MakeCrowd(int capacity, float maxRadius) {
    NavMeshData* data = mesh();
    crowd_.reset();
    DetachAll();
    if (!data) return;
    for (NavAgent* agent : agents_) {
        if (agent) maxRadius = std::max(maxRadius, agent->radius);
    }
    int live = static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](NavAgent* a) { return a; }));
    while (capacity < live) capacity *= 2;
    capacity_ = capacity;
    maxRadius_ = std::max(maxRadius, kMinCrowdRadius);
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity_, maxRadius_, data->mesh())) {
        crowd_.reset();
        return;
    }
    auto avoidance = AvoidanceParams();
    // Slot 0 here and filter 0 below are the ones Params selects for every agent.
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
    *crowd_->getEditableFilter(0) = data->Filter(-1);
    for (NavAgent* agent : agents_) {
        if (agent) Join(*agent);
    }
}

dtCrowdAgentParams NavigationWorld::Params(const NavAgent& agent) const {
    dtCrowdAgentParams p{};
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    p.maxSpeed = std::max(0.0f, agent.StepSpeed());
    // The floor keeps both ranges above zero for an agent of radius 0: they become 1.2 and 3,
    // against 6 and 15 for radius 0.5.
    p.collisionQueryRange = std::max(agent.radius, 0.1f) * 12.0f;
    p.pathOptimizationRange = std::max(agent.radius, 0.1f) * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Near its goal the agent slows down, and then avoidance (which keeps clear of the mesh
    // border) and separation (which pushes away from close neighbours) would hold it short of
    // the goal for good; the last stretch is walked straight, still without overlapping others.
    if (agent.RemainingDistance() < agent.radius * 2)
        p.updateFlags &= ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.separationWeight = 2.0f;
    p.userData = const_cast<NavAgent*>(&agent);
    return p;
}

// Expects the agent to be in agents_ already and without a slot, since the two MakeCrowd branches
// reach it only through that list.
void NavigationWorld::Join(NavAgent& agent) {
    if (!crowd_) return;
    if (agent.radius > maxRadius_) {
        MakeCrowd(capacity_, agent.radius);  // re-joins every agent, this one included
        return;
    }
    auto position = mesh()->ToMesh(agent.transform().position());
    auto params = Params(agent);
    int index = crowd_->addAgent(position.v, &params);
    if (index < 0) {
        MakeCrowd(capacity_ * 2, maxRadius_);
        return;
    }
    agent.crowdIndex_ = index;
    agent.velocity_ = {};
    // Detour hands out a slot even when no mesh is near; the agent is then in the invalid state
    // and its object stays where it is.
    if (const dtCrowdAgent* a = crowd_->getAgent(index); a->state != DT_CROWDAGENT_STATE_INVALID) {
        agent.placed_ = mesh()->ToWorld(a->npos);
        agent.placedValid_ = true;
        agent.transform().SetPosition(agent.placed_);
    }
    if (agent.hasTarget_) RequestTarget(agent, agent.pathTarget_);
}

void NavigationWorld::Add(NavAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
    agents_.push_back(&agent);
    Join(agent);
}

void NavigationWorld::Remove(NavAgent& agent) {
    auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end()) return;
    if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.velocity_ = {};
    // Erasing now would shift the entries Step is indexing; CompactAgents drops the null
    // afterwards.
    if (stepping_) {
        *it = nullptr;
    } else {
        agents_.erase(it);
    }
}

// The pointer belongs to the current crowd, so don't keep it across anything that may call
// MakeCrowd.
dtCrowdAgent* NavigationWorld::CrowdAgent(const NavAgent& agent) const {
    if (!crowd_ || agent.crowdIndex_ < 0) return nullptr;
    dtCrowdAgent* a = crowd_->getEditableAgent(agent.crowdIndex_);
    return a && a->active ? a : nullptr;
}

// Stores the mesh point found, not the destination asked for, and only once the crowd has accepted
// it.
bool NavigationWorld::RequestTarget(NavAgent& agent, Vector3 destination) {
    dtCrowdAgent* a = CrowdAgent(agent);
    if (!a || a->state == DT_CROWDAGENT_STATE_INVALID) return false;
    auto nearest = mesh()->FindNearest(destination, kDestinationReach, -1);
    if (nearest.polygon == 0) return false;
    auto target = mesh()->ToMesh(nearest.point);
    if (!crowd_->requestMoveTarget(agent.crowdIndex_, nearest.polygon, target.v)) return false;
    agent.pathTarget_ = nearest.point;
    agent.hasTarget_ = true;
    return true;
}

void NavigationWorld::ResetTarget(NavAgent& agent) {
    // Cleared even without a slot, or the next Join would bring the dropped path back.
    agent.hasTarget_ = false;
    agent.velocity_ = {};
    dtCrowdAgent* a = CrowdAgent(agent);
    if (!a) return;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    // Otherwise the crowd would only brake within the agent's acceleration: from speed 3.5 at 8
    // per second squared it would slide about 0.77 units.
    for (float* v : {a->vel, a->dvel, a->nvel}) v[0] = v[1] = v[2] = 0;
}

// Moves an agent by removing it and joining again at the new point; a target still set is
// requested anew from there. When no mesh is near, it keeps its old slot and position.
bool NavigationWorld::Place(NavAgent& agent, Vector3 position) {
    if (!crowd_ || agent.crowdIndex_ < 0) return false;
    auto nearest = mesh()->FindNearest(position, {maxRadius_ * 2, maxRadius_ * 1.5f, maxRadius_ * 2}, -1);
    if (nearest.polygon == 0) return false;
    crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.transform().SetPosition(nearest.point);
    Join(agent);
    return agent.crowdIndex_ >= 0;
}

void NavigationWorld::SetAreaCost(int area, float cost) {
    costs_[area] = cost;
    for (auto& m : meshes_) m.data->SetAreaCost(area, cost);
    // The crowd holds its own copy of the filter, so changing the meshes' costs does not reach it.
    if (crowd_ && mesh()) *crowd_->getEditableFilter(0) = mesh()->Filter(-1);
}

// The order counts: a hand-moved agent is placed first, so searches begun in BeforeStep start from
// the new point, and Params comes last to pick up the speed and path that result.
void NavigationWorld::PrepareAgent(NavAgent& agent, double dt) {
    Vector3 now = agent.transform().position();
    if (agent.placedValid_ && (now - agent.placed_).sqrMagnitude() > kMovedBy * kMovedBy) Place(agent, now);
    agent.BeforeStep(dt);
    // BeforeStep may have disabled the agent or its mesh.
    if (agent.crowdIndex_ >= 0 && crowd_) {
        auto params = Params(agent);
        crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    }
}

void NavigationWorld::PlaceObject(NavAgent& agent) {
    const dtCrowdAgent* a = CrowdAgent(agent);
    if (!a || a->state == DT_CROWDAGENT_STATE_INVALID) {
        agent.velocity_ = {};
        return;
    }
    agent.velocity_ = {a->vel[0], a->vel[1], a->vel[2]};
    agent.placed_ = mesh()->ToWorld(a->npos);
    agent.placedValid_ = true;
    Transform& t = agent.transform();
    t.SetPosition(agent.placed_);
    Vector3 flat{agent.velocity_.x, 0, agent.velocity_.z};
    // The bound is on the squared speed, so below 0.01 units per second the object keeps its
    // facing; height is left out so that slopes don't tilt it.
    if (agent.updateRotation && flat.sqrMagnitude() > 1e-4f) t.SetRotation(Quaternion::LookRotation(flat));
}

void NavigationWorld::Step(double dt) {
    if (!crowd_) return;
    stepping_ = true;
    // Handlers raised before a search may add agents; those wait for the next step.
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (agents_[i]) PrepareAgent(*agents_[i], dt);
    }
    // Tested again because a BeforeStep may have removed the last mesh.
    if (crowd_) crowd_->update(static_cast<float>(dt), nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        if (!agents_[i]) continue;
        PlaceObject(*agents_[i]);
        if (agents_[i]) agents_[i]->AfterStep();
    }
    stepping_ = false;
    CompactAgents();
}

// Call only outside the loops of Step, which rely on fixed indices.
void NavigationWorld::CompactAgents() {
    std::erase(agents_, nullptr);
}

}  // namespace engine
