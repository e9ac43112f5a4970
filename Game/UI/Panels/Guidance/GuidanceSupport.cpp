/*
 * Small helpers that the guidance panels call to show, place and animate their objects. Each one
 * tests its target through Obj first and quietly does nothing, or returns null, when the target is
 * gone, so callers need no checks of their own. No state is kept here: the UI manager and the
 * entity registry are looked up afresh on each call.
 */
#include "Game/UI/Panels/Guidance/GuidanceSupport.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/Manager/UiManager.h"
#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <cstring>
#include <string>

namespace Game::Guidance
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
constexpr int32_t kDestroyNow = 1;
} // namespace

void SetActive(GameObject* object, bool active)
{
    if (Obj<GameObject>(object))
        object->SetActive(active);
}

void SetActive(NuvraEngine::Component* component, bool active)
{
    if (Obj<NuvraEngine::Component>(component))
        component->get_gameObject()->SetActive(active);
}

void Backdrop(bool show)
{
    if (UiManager* ui = UiManager::get_Instance(); Obj<UiManager>(ui))
        ui->FadeMenuBackdrop(show, false);
}

PlayerCharacter* Player()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // GetPlayer is asked only when the registry has a player list, so a call made before the list
    // exists gives null.
    PlayerCharacter* player =
        Obj<EntityRegistry>(registry) && registry->get_Players() != nullptr ? registry->GetPlayer() : nullptr;
    return Obj<PlayerCharacter>(player) ? player : nullptr;
}

void RemoveOwnPanel(NuvraEngine::Component* component)
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !Obj<NuvraEngine::Component>(component))
        return;
    // Only the prefix's length is used, so the component must sit on the panel's own named object.
    // With a prefix of 6 characters, a name of 15 leaves the last 9 as the panel name. A name no
    // longer than the prefix leaves nothing to look up and is ignored.
    const std::string name = Nuvra::Vorpex::StringToUtf8(component->get_gameObject()->get_name()).c_str();
    const size_t prefix = std::strlen(Names::kPanelPrefix);
    if (name.size() > prefix)
        ui->DestroyPanel(Nuvra::Vorpex::NewString(name.substr(prefix).c_str()), kDestroyNow);
}

void PlayBubble(GameObject* bubble, bool forward)
{
    if (!Obj<GameObject>(bubble))
        return;
    // Either tweener may be missing: a bubble with only one of them still plays that one.
    if (auto* move = bubble->GetComponent<Kite::KiteTweenPosition>(); Obj<Kite::KiteTweenPosition>(move))
        move->Play(forward);
    if (auto* scale = bubble->GetComponent<Kite::KiteTweenScale>(); Obj<Kite::KiteTweenScale>(scale))
        scale->Play(forward);
}

void PlaceBubble(GameObject* bubble, bool atEnd)
{
    if (!Obj<GameObject>(bubble))
        return;
    NuvraEngine::Transform* transform = bubble->get_transform();
    if (auto* move = bubble->GetComponent<Kite::KiteTweenPosition>(); Obj<Kite::KiteTweenPosition>(move))
    {
        // Only the start needs the tweener rewound. In both cases the position is then written
        // directly, so the bubble is in place within this call.
        if (!atEnd)
            move->ResetToBeginning();
        transform->set_localPosition(atEnd ? move->to : move->from);
    }
    if (auto* scale = bubble->GetComponent<Kite::KiteTweenScale>(); Obj<Kite::KiteTweenScale>(scale))
    {
        if (!atEnd)
            scale->ResetToBeginning();
        transform->set_localScale(atEnd ? scale->to : scale->from);
    }
}

void StartHintAnimation(GameObject* animated, const char* parameter)
{
    if (!Obj<GameObject>(animated))
        return;
    // Shown before the animator is looked for, so an object without one still appears.
    animated->SetActive(true);
    NuvraEngine::Animator* animator = animated->GetComponent<NuvraEngine::Animator>();
    if (!Obj<NuvraEngine::Animator>(animator))
        return;
    animator->SetBool(Nuvra::Vorpex::NewString(parameter), true);
    // Undoes an earlier pause made by setting the speed to 0; otherwise the figure would stay
    // frozen with its bool on.
    animator->set_speed(1.0f);
}
} // namespace Game::Guidance
