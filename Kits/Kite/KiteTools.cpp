/*
 * Static helpers that create, test and measure engine objects for the toolkit. Pointer arguments
 * are tested for null and then with IsLive, so a destroyed object takes the same quiet path as a
 * null one: a fallback answer or no action. The depth and bounds helpers both gather the widgets
 * below an object and reduce them to one value. No state is kept between calls.
 */
#include "Kits/Kite/KiteTools.h"

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>
#include <limits>

namespace Kite
{
namespace
{
// A managed pointer can be non-null while its engine object is already destroyed, so callers test
// for null first and then ask this.
bool IsLive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}
} // namespace

NuvraEngine::GameObject* KiteTools::AddChild(NuvraEngine::GameObject* parent)
{
    return AddChild(parent, nullptr);
}

NuvraEngine::GameObject* KiteTools::AddChild(NuvraEngine::GameObject* parent, NuvraEngine::GameObject* prefab)
{
    NuvraEngine::GameObject* child = prefab != nullptr && IsLive(prefab)
                                         ? NuvraEngine::Object::Instantiate<NuvraEngine::GameObject>(prefab)
                                         : NuvraEngine::GameObject::New();
    // Without a live parent the child is returned as made: its pose and layer stay as they are.
    if (child == nullptr || parent == nullptr || !IsLive(parent))
        return child;
    NuvraEngine::Transform* transform = child->get_transform();
    // Parenting comes first, so the local values set next are relative to the new parent and
    // replace whatever pose the prefab carried.
    transform->set_parent(parent->get_transform());
    transform->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    transform->set_localRotation(NuvraEngine::Quaternion::get_identity());
    transform->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    child->set_layer(parent->get_layer());
    return child;
}

bool KiteTools::GetActive(NuvraEngine::Behaviour* behaviour)
{
    return behaviour != nullptr && IsLive(behaviour) && behaviour->get_enabled() &&
           behaviour->get_gameObject()->get_activeInHierarchy();
}

bool KiteTools::GetActive(NuvraEngine::GameObject* gameObject)
{
    return gameObject != nullptr && IsLive(gameObject) && gameObject->get_activeInHierarchy();
}

void KiteTools::SetActive(NuvraEngine::GameObject* gameObject, bool state)
{
    if (gameObject != nullptr && IsLive(gameObject))
        gameObject->SetActive(state);
}

int32_t KiteTools::CalculateRaycastDepth(NuvraEngine::GameObject* gameObject)
{
    if (gameObject == nullptr || !IsLive(gameObject))
        return 0;
    // The object's own widget decides even when it is disabled; widgets below it are then not
    // looked at.
    if (ToolkitWidget* widget = gameObject->GetComponent<ToolkitWidget>(); widget != nullptr && IsLive(widget))
        return widget->get_RaycastDepth();
    System::ArrayOf<ToolkitWidget*>* below = gameObject->GetComponentsInChildren<ToolkitWidget>(false);
    if (below == nullptr || below->GetLength() == 0)
        return 0;
    // Starts at the largest int so that a lower depth replaces it: enabled widgets at 7 and 3
    // beside a disabled one at 1 give 3.
    int32_t least = kAllWidgetsDisabledDepth;
    for (int32_t i = 0; i < below->GetLength(); ++i)
    {
        ToolkitWidget* child = (*below)[i];
        if (child->get_enabled() && child->get_RaycastDepth() < least)
            least = child->get_RaycastDepth();
    }
    return least;
}

NuvraEngine::Bounds KiteTools::CalculateRelativeWidgetBounds(NuvraEngine::Transform* relativeTo,
                                                             NuvraEngine::Transform* content)
{
    if (relativeTo == nullptr || content == nullptr || !IsLive(relativeTo) || !IsLive(content))
        return NuvraEngine::Bounds();
    System::ArrayOf<ToolkitWidget*>* below = content->GetComponentsInChildren<ToolkitWidget>(false);
    if (below == nullptr || below->GetLength() == 0)
        return NuvraEngine::Bounds();
    // The first corner seeds the bounds. Growing the default zero bounds instead would pull in the
    // origin: corners from x 10 to 20 would give 0 to 20.
    bool first = true;
    NuvraEngine::Bounds bounds;
    for (int32_t i = 0; i < below->GetLength(); ++i)
    {
        System::ArrayOf<NuvraEngine::Vector3>* corners = (*below)[i]->get_WorldCorners();
        for (int32_t c = 0; c < 4; ++c)
        {
            const NuvraEngine::Vector3 local = relativeTo->InverseTransformPoint((*corners)[c]);
            if (first)
                bounds = NuvraEngine::Bounds(local, NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
            else
                bounds.Encapsulate(local);
            first = false;
        }
    }
    return bounds;
}

bool KiteTools::IsChild(NuvraEngine::Transform* parent, NuvraEngine::Transform* child)
{
    if (parent == nullptr || child == nullptr || !IsLive(parent))
        return false;
    // The walk starts at child itself, so a live transform counts as its own child.
    for (; child != nullptr && IsLive(child); child = child->get_parent())
        if (child->GetInstanceID() == parent->GetInstanceID())
            return true;
    return false;
}

int32_t KiteTools::RandomRange(int32_t min, int32_t max)
{
    if (min > max)
    {
        const int32_t held = min;
        min = max;
        max = held;
    }
    if (min == max)
        return min;
    // The engine's range excludes its upper end: reach max by shifting the
    // range down one when max + 1 would overflow.
    if (max < std::numeric_limits<int32_t>::max())
        return NuvraEngine::Random::Range(min, max + 1);
    // For 5 to 2147483647 the engine draws from 4 up to 2147483646, and adding one gives 5 to
    // 2147483647.
    return NuvraEngine::Random::Range(min - 1, max) + 1;
}
} // namespace Kite

// AddChild, GetActive and the FindInParents templates, which have several overloads, are not in
// this list.
VORPEX_BEGIN_CLASS(Kite::KiteTools, "Kite", "KiteTools", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(CalculateRaycastDepth)
    VORPEX_METHOD(CalculateRelativeWidgetBounds)
    VORPEX_METHOD(IsChild)
    VORPEX_METHOD(RandomRange)
    VORPEX_METHOD(SetActive)
VORPEX_END_CLASS()
