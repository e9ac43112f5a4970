#include "Runtime/Objects/TransformSceneRoots.h"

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
TransformSceneRoots* s_SceneRoots = &s_NoSceneRoots;
} // namespace

TransformSceneRoots& GetTransformSceneRoots()
{
    return *s_SceneRoots;
}

void SetTransformSceneRoots(TransformSceneRoots* sceneRoots)
{
    s_SceneRoots = sceneRoots != nullptr ? sceneRoots : &s_NoSceneRoots;
}

void AddRootTransform(int32_t sceneHandle, Transform& root)
{
    TransformRootList* roots = s_SceneRoots->GetRootList(sceneHandle);
    if (roots == nullptr)
        return;
    roots->PushBack(root.GetSceneRootNode());
    root.SetSceneHandle(sceneHandle);
}
} // namespace Nuvra
