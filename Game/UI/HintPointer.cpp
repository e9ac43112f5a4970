/*
 * Keeps at most one spawned copy of the prefab, tracked by instance, apart from the shown flag:
 * Toggle spawns or removes the copy without touching the flag, while SetShown writes the flag and
 * can remove a copy but not create one.
 */
#include "Game/UI/HintPointer.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

void HintPointer::SetShown(bool value)
{
    if (value == shown)
        return;
    if (!value)
        RemoveInstance();
    shown = value;
    if (Obj<GameObject>(shownObject) && shownObject->get_activeSelf() != shown)
        shownObject->SetActive(shown);
}

void HintPointer::Toggle(bool on)
{
    if (!on)
    {
        RemoveInstance();
        return;
    }
    if (Obj<GameObject>(instance) || !Obj<GameObject>(pointerPrefab))
        return;
    // Without an anchor the copy goes under this component's own transform.
    NuvraEngine::Transform* at = Obj<NuvraEngine::Transform>(anchor) ? anchor : get_transform();
    instance = NuvraEngine::Object::Instantiate<GameObject>(pointerPrefab);
    // The parent is set before the local values, since those are relative to it: zero offset and
    // unit scale then put the copy exactly on the anchor.
    instance->get_transform()->set_parent(at);
    instance->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    instance->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
}

void HintPointer::RemoveInstance()
{
    if (Obj<GameObject>(instance))
        NuvraEngine::Object::Destroy(instance);
    instance = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HintPointer, "Game", "HintPointer", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(pointerPrefab, kFieldPublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(shownObject, kFieldPublic)
    VORPEX_FIELD(shown, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(Toggle)
VORPEX_END_CLASS()
