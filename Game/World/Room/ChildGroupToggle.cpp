/*
 * Switches a set of child objects on and off together while turning their parent. Start fills the
 * list once, so children attached later are not part of the group. ShowAll and HideAll both go
 * through SetAllActive, which touches the children and not this object.
 */
#include "Game/World/Room/ChildGroupToggle.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void ChildGroupToggle::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Made here rather than in Start, so that SetAllActive finds an empty list when it is called
    // earlier.
    children = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
}

void ChildGroupToggle::Start()
{
    NuvraEngine::Transform* own = get_transform();
    for (int32_t at = 0; at < own->get_childCount(); ++at)
        children->Add(own->GetChild(at)->get_gameObject());
    // This also undoes any showing of the children from before Start.
    SetAllActive(false);
}

void ChildGroupToggle::SetAllActive(bool active)
{
    // A child destroyed since Start stays in the list and is skipped.
    for (int32_t at = 0; at < children->GetCount(); ++at)
        if (NuvraEngine::Object::op_Implicit((*children)[at]))
            (*children)[at]->SetActive(active);
}

void ChildGroupToggle::Update()
{
    // Scaled by the frame time: a speed of 90 turns 1.8 degrees in a frame of 0.02 s.
    get_transform()->Rotate(0.0f, spinSpeed * NuvraEngine::Time::get_deltaTime(), 0.0f, NuvraEngine::Space::Self);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ChildGroupToggle, "Game", "ChildGroupToggle", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(spinSpeed, kFieldPublic)
    VORPEX_FIELD(children, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetAllActive)
    VORPEX_METHOD(ShowAll)
    VORPEX_METHOD(HideAll)
VORPEX_END_CLASS()
