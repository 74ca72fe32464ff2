/*
 * Turns the enabled navigation sources into one mesh and offers it to the NavigationWorld. Waking
 * starts the build: the sources are collected, append their triangles to one shared geometry, and
 * NavMeshData builds from that. The result stays in `data_`, so disabling and enabling the
 * component withdraws and offers the same mesh again without a new build.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/documents/ComponentRegistration.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {
namespace {
const auto registration = RegisterComponent<NavMeshSurface>("engine::NavMeshSurface")
                              .Field("agentRadius", &NavMeshSurface::agentRadius).AtLeast(0)
                              .Field("agentHeight", &NavMeshSurface::agentHeight).AtLeast(0)
                              .Field("agentClimb", &NavMeshSurface::agentClimb).AtLeast(0)
                              .Field("agentSlope", &NavMeshSurface::agentSlope).Range(0, 89)
                              .Field("cellSize", &NavMeshSurface::cellSize).AtLeast(0)
                              .Field("collectChildrenOnly", &NavMeshSurface::collectChildrenOnly)
                              .Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
                              // Built before the scene's other components wake, so their Awake and
                              // Start can already sample it.
                              .Order(-100);

std::vector<const NavMeshSource*> Sources(GameObject& surfaceObject, bool childrenOnly) {
    std::vector<const NavMeshSource*> out;
    auto collect = [&](GameObject& go) {
        for (auto* source : go.GetComponents<NavMeshSource>()) {
            if (source->enabled()) out.push_back(source);
        }
    };
    if (childrenOnly) {
        surfaceObject.ForEachInHierarchy(collect, false);
        return out;
    }
    for (const auto& root : surfaceObject.scene().rootObjects()) {
        if (root) root->ForEachInHierarchy(collect, false);
    }
    return out;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Awake() { BuildNavMesh(); }

bool NavMeshSurface::BuildNavMesh() {
    NavMeshBuildSettings settings{agentRadius, agentHeight, agentClimb, agentSlope, cellSize};
    NavMeshGeometry geometry;
    std::string error;
    // The first source that fails ends the build, and no mesh is made from the others. The prefix
    // leaves `error` non-empty, which is what skips NavMeshData::Build below.
    for (const NavMeshSource* source : Sources(gameObject(), collectChildrenOnly)) {
        if (!source->AppendTo(geometry, agentSlope, error)) {
            error = "source '" + source->gameObject().name() + "': " + error;
            break;
        }
    }
    std::shared_ptr<NavMeshData> data;
    if (error.empty()) data = NavMeshData::Build(geometry, settings, error);

    auto& world = NavigationWorld::Get();
    // Withdrawn whether or not the new build succeeded, so after a failure agents do not go on
    // walking the previous mesh.
    if (data_) world.RemoveMesh(*this);
    data_ = std::move(data);
    buildError_ = error;
    if (!data_) {
        Debug::LogError("Navigation mesh of '" + gameObject().name() + "' not built: " + error +
                            "; the scene runs without navigation",
                        this);
        return false;
    }
    // While the surface is disabled the mesh waits in `data_` for OnEnable. Should OnEnable add it
    // as well, AddMesh first drops this owner's entry, so the surface is listed once.
    if (isActiveAndEnabled()) world.AddMesh(*this, data_);
    return true;
}

void NavMeshSurface::OnEnable() {
    if (data_) NavigationWorld::Get().AddMesh(*this, data_);
}

// Also fine after a failed build: RemoveMesh returns early for an owner that has no entry.
void NavMeshSurface::OnDisable() { NavigationWorld::Get().RemoveMesh(*this); }

}  // namespace engine
