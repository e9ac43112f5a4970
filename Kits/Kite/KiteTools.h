#pragma once
// KiteTools: the toolkit's helpers over the engine's objects: adding
// children, active tests, raycast depth, lookups up the hierarchy, widget
// bounds and a random int in an inclusive range.
//
//   GameObject* row = KiteTools::AddChild(list, rowPrefab);   // local zero, list's layer
//   if (KiteTools::GetActive(button)) ...
//   int32_t depth = KiteTools::CalculateRaycastDepth(hit);

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Geometry.h"

#include <cstdint>

namespace Kite
{
class KiteTools : public System::Object
{
    VORPEX_CLASS(KiteTools, System::Object)

    // What CalculateRaycastDepth answers when every widget is disabled.
    static constexpr int32_t kAllWidgetsDisabledDepth = 2147483647;

    // A new empty object under parent; with a prefab, an instance of it.
    // Either way at local zero, identity rotation, unit scale and on the
    // parent's layer. A null parent leaves the child at the scene root.
    static NuvraEngine::GameObject* AddChild(NuvraEngine::GameObject* parent);
    static NuvraEngine::GameObject* AddChild(NuvraEngine::GameObject* parent, NuvraEngine::GameObject* prefab);

    // Enabled and in an active hierarchy; false for null or destroyed.
    static bool GetActive(NuvraEngine::Behaviour* behaviour);
    static bool GetActive(NuvraEngine::GameObject* gameObject);
    static void SetActive(NuvraEngine::GameObject* gameObject, bool state);

    // The object's widget's raycast depth; else the least of its enabled
    // child widgets'; 0 without widgets; 2147483647 when all are disabled.
    static int32_t CalculateRaycastDepth(NuvraEngine::GameObject* gameObject);

    // The bounds of every widget under content, in relativeTo's space;
    // empty (zero) bounds when there is none.
    static NuvraEngine::Bounds CalculateRelativeWidgetBounds(NuvraEngine::Transform* relativeTo,
                                                             NuvraEngine::Transform* content);
    // child is parent or lies under it.
    static bool IsChild(NuvraEngine::Transform* parent, NuvraEngine::Transform* child);
    // An int from min to max, both included (the bounds in either order).
    static int32_t RandomRange(int32_t min, int32_t max);

    // The nearest T on the object or its ancestors; null when none.
    template <class T>
    static T* FindInParents(NuvraEngine::Transform* transform)
    {
        for (; transform != nullptr && NuvraEngine::Object::op_Implicit(transform); transform = transform->get_parent())
            if (T* found = transform->GetComponent<T>(); found != nullptr && NuvraEngine::Object::op_Implicit(found))
                return found;
        return nullptr;
    }
    template <class T>
    static T* FindInParents(NuvraEngine::GameObject* gameObject)
    {
        return gameObject != nullptr && NuvraEngine::Object::op_Implicit(gameObject)
                   ? FindInParents<T>(gameObject->get_transform())
                   : nullptr;
    }
};
} // namespace Kite
