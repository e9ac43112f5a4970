#pragma once
// The order in which the benchmarks destroy a hierarchy object by object:
// children first, so every object goes after what hangs below it.

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <vector>

namespace Nuvra
{
// A transform's children, then the game object's components, then the game object.
inline void CollectChildrenFirst(GameObject& gameObject, std::vector<Object*>& order)
{
    Transform& transform = gameObject.GetTransform();
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectChildrenFirst(*transform.GetChild(i).GetGameObjectPtr(), order);
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        order.push_back(gameObject.GetComponentPtrAtIndex(i));
    order.push_back(&gameObject);
}
} // namespace Nuvra
