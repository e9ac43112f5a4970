/*
 * Holds the one installed scene-roots interface in a slot that falls back to a null object, and
 * routes a new root through it into its scene's list.
 */
#include "Runtime/Objects/TransformSceneRoots.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

#include "Runtime/Objects/Transform.h"

namespace Nuvra
{
namespace
{
class NoSceneRoots final : public TransformSceneRoots
{
public:
    int32_t GetActiveSceneHandle() override { return 0; }
    int32_t GetAwakeSceneHandle() override { return 0; }
    TransformRootList* GetRootList(int32_t) override { return nullptr; }
};

NoSceneRoots s_NoSceneRoots;
// Main thread only, like every transform operation.
constinit ServiceSlot<TransformSceneRoots> s_Slot(s_NoSceneRoots);
} // namespace

TransformSceneRoots& GetTransformSceneRoots()
{
    return s_Slot.Get();
}

void SetTransformSceneRoots(TransformSceneRoots* sceneRoots)
{
    s_Slot.Install(sceneRoots);
}

void AddRootTransform(int32_t sceneHandle, Transform& root)
{
    TransformRootList* roots = s_Slot.Get().GetRootList(sceneHandle);
    if (roots == nullptr)
        return;
    roots->PushBack(root.GetSceneRootNode());
    // Reached only when a list was found, so a root that no scene accepted keeps the handle it
    // had.
    root.SetSceneHandle(sceneHandle);
}
} // namespace Nuvra
