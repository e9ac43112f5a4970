/*
 * Hands a ClassRegistry the callbacks of each engine class, keyed by the class's kClassID. Most
 * classes supply just a RegisterClass function and go through one small template, while
 * GameObject, RectTransform and Behaviour pass initialise or clean-up callbacks as well and are
 * written out in full. The overload without a parameter does the same work on the registry that
 * GetClassRegistry returns.
 */
#include "Runtime/Objects/RegisterEngineClasses.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Serialize/PreloadData.h"

namespace Nuvra
{
namespace
{
// T must offer kClassID and a static RegisterClass. The null arguments mean the class has no
// initialise or clean-up step; a class that needs one must call SetClassRegistrationCallback
// directly.
template <class T>
void RegisterClassCallbacks(ClassRegistry& registry)
{
    registry.SetClassRegistrationCallback(T::kClassID, &T::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

void RegisterEngineClasses(ClassRegistry& registry)
{
    RegisterClassCallbacks<EditorExtension>(registry);
    RegisterClassCallbacks<GameManager>(registry);
    RegisterClassCallbacks<GlobalGameManager>(registry);
    RegisterClassCallbacks<LevelGameManager>(registry);
    RegisterClassCallbacks<Component>(registry);
    registry.SetClassRegistrationCallback(GameObject::kClassID, &GameObject::RegisterClass, &GameObject::InitializeClass,
                                          nullptr, &GameObject::CleanupClass);
    RegisterClassCallbacks<TagManager>(registry);
    RegisterClassCallbacks<Transform>(registry);
    // RectTransform has work to do at class initialisation but none at clean-up, hence the null
    // last argument.
    registry.SetClassRegistrationCallback(RectTransform::kClassID, &RectTransform::RegisterClass,
                                          &RectTransform::InitializeClass, nullptr, nullptr);
    // The update lists live from class initialisation to class clean-up.
    registry.SetClassRegistrationCallback(Behaviour::kClassID, &Behaviour::RegisterClass, &InitializeBehaviourManagers,
                                          nullptr, &CleanupBehaviourManagers);
    RegisterClassCallbacks<DelayedCallManager>(registry);
    RegisterClassCallbacks<NamedObject>(registry);
    RegisterClassCallbacks<PreloadData>(registry);
    RegisterClassCallbacks<TextAsset>(registry);
}

void RegisterEngineClasses()
{
    RegisterEngineClasses(GetClassRegistry());
}
} // namespace Nuvra
