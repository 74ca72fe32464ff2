#pragma once

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"

namespace outpost {

/// The scene-wide pool of short-lived objects, keyed by template. Copies are never destroyed:
/// a copy is free while inactive, and returning it means deactivating it.
class ObjectPool : public engine::Component {
public:
    struct ObjectPoolItem {
        const engine::Prefab* objectToPool = nullptr;
        int amountToPool = 0;
        bool shouldExpand = true;
        /// Filled in when the pool is built; a parent destroyed since then means the pool's object.
        engine::Handle<engine::GameObject> parent;
    };
    struct ListOfObjects {
        std::vector<engine::Handle<engine::GameObject>> GOList;
        ObjectPoolItem Info;
    };

    /// The most copies a pool may ask for up front, one entry or all of them together.
    static constexpr int kMostCopies = 1000;

    static ObjectPool* SharedInstance();

    std::vector<ObjectPoolItem> itemsToPool;  ///< set in the scene
    std::map<const engine::Prefab*, ListOfObjects> pools;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// An inactive copy of `objectToPool`, or null when it is not registered or every copy is in
    /// use and the pool may not grow. The caller positions and activates it.
    engine::GameObject* GetPooledObject(const engine::Prefab* objectToPool);
    /// Deactivates `go` now (`time` <= 0) or after `time` seconds if it still exists.
    void ReturnToPoolTimed(engine::GameObject* go, float time);
    void CreateObjectPool(const engine::Prefab* objectToPool, int amount, bool shouldResize,
                          engine::GameObject* objectParent = nullptr);

private:
    void Build(const ObjectPoolItem& item, engine::GameObject* parent);
    engine::GameObject& MakeCopy(const ObjectPoolItem& info);
    engine::Routine ReturnLater(engine::Handle<engine::GameObject> go, float time);
};

}  // namespace outpost
