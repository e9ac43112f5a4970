/*
 * Holds at most one clone of the assigned object under the slot's own transform. SetPrefab
 * compares the new assignment with the remembered one, drops the old clone, and then makes, checks
 * and attaches the new one. After clearing or a refused object, instance is null.
 */
#include "Game/UI/Items/ChildPrefabSlot.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
NuvraEngine::GameObject* ChildPrefabSlot::SetPrefab(NuvraEngine::Object* assigned)
{
    if (NuvraEngine::Object::op_Equality(assigned, prefab))
        return instance;
    // Remembered before the object is checked, so assigning a refused object a second time stops
    // at the test above and returns null without another clone or warning.
    prefab = assigned;
    if (NuvraEngine::Object::op_Implicit(instance))
        NuvraEngine::Object::Destroy(instance);
    // The destroyed clone still answers until the frame ends; the slot
    // holds it no longer.
    instance = nullptr;
    if (!NuvraEngine::Object::op_Implicit(assigned))
        return nullptr;
    NuvraEngine::Transform* own = get_transform();
    NuvraEngine::Object* clone = NuvraEngine::Object::Instantiate(assigned, own->get_position(), own->get_rotation());
    // The type is tested on the clone, so a refused object has already been copied and the copy
    // must be destroyed here.
    auto* made = dynamic_cast<NuvraEngine::GameObject*>(clone);
    if (made == nullptr)
    {
        // A component or asset clone would float unparented: the slot shows
        // prefabs only.
        // A component's clone comes with a copy of its object.
        if (auto* component = dynamic_cast<NuvraEngine::Component*>(clone))
            NuvraEngine::Object::Destroy(component->get_gameObject());
        else if (NuvraEngine::Object::op_Implicit(clone))
            NuvraEngine::Object::Destroy(clone);
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(kNotAPrefabWarning));
        return nullptr;
    }
    instance = made;
    NuvraEngine::Transform* child = made->get_transform();
    // The parent is set first because the local values are relative to it. Zero offset, identity
    // rotation and unit scale then lay the clone exactly on the slot.
    child->set_parent(own);
    child->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    child->set_localRotation(NuvraEngine::Quaternion::get_identity());
    child->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    return instance;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChildPrefabSlot, "Game", "ChildPrefabSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetPrefab)
VORPEX_END_CLASS()
