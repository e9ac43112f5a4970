#pragma once
// TransformSceneRoots: what transforms need of the runtime scene manager,
// which keeps one TransformRootList per scene. A transform that becomes a
// root (re-parented to nothing, or awakened without a father) joins the root
// list of the scene this interface names; leaving needs no scene, the node
// unlinks itself.
//
//   class SceneManagerRoots : public TransformSceneRoots { ... };
//   SetTransformSceneRoots(&sceneManagerRoots);   // at start-up
//   SetTransformSceneRoots(nullptr);              // back to "no scenes"
//
// Until a scene manager installs itself the null implementation answers "no
// scene", so no transform is ever listed. Main thread only.

#include "Runtime/Objects/TransformRootList.h"

#include <cstdint>

namespace Nuvra
{
class Transform;

class TransformSceneRoots
{
public:
    virtual ~TransformSceneRoots() = default;
    // The active scene's handle; 0 when there is none.
    virtual int32_t GetActiveSceneHandle() = 0;
    // The scene an awakening root joins: the top of the stack of scenes being
    // integrated, else the active scene; 0 when there is none.
    virtual int32_t GetAwakeSceneHandle() = 0;
    // The root list of a live scene; null for 0 and for freed scenes.
    virtual TransformRootList* GetRootList(int32_t sceneHandle) = 0;
};

TransformSceneRoots& GetTransformSceneRoots();
// Null installs the null implementation.
void SetTransformSceneRoots(TransformSceneRoots* sceneRoots);

// Lists root at the tail of the scene's root list and records the scene in
// it; nothing when the scene has no list.
void AddRootTransform(int32_t sceneHandle, Transform& root);
} // namespace Nuvra
