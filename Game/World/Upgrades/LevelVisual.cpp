/*
 * Shows one of three objects by the level of one named upgrade and, when popped, removes itself.
 * Start looks the level up once, so a later level change shows only after another ShowLevel call.
 * Pop starts the animation and the effect first and leaves the object alive for popDelay.
 */
#include "Game/World/Upgrades/LevelVisual.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/World/Pool/EffectSpawner.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

// An unassigned or destroyed visual is skipped, so a prefab may fill only some of the three slots.
void ShowWhen(NuvraEngine::GameObject* visual, bool shown)
{
    if (Alive(visual))
        visual->SetActive(shown);
}
} // namespace

void LevelVisual::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    popDelay = 0.5f;
}

void LevelVisual::Start()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    // A missing manager or entry counts as level 0, which hides all three objects.
    LeveledUpgrade* entry =
        Alive(manager) ? manager->FindLeveledUpgrade(Nuvra::Vorpex::NewString(kUpgradeEntry)) : nullptr;
    ShowLevel(entry != nullptr ? entry->level : 0);
}

void LevelVisual::ShowLevel(int32_t level)
{
    ShowWhen(visualLevel1, level == 1);
    ShowWhen(visualLevel2, level == 2);
    ShowWhen(visualLevel3, level == 3);
}

void LevelVisual::Pop()
{
    if (Alive(animator))
        animator->Play(NuvraEngine::Animator::StringToHash(Nuvra::Vorpex::NewString(kPopState)), 0, 0.0f);
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    // Without an anchor the effect bursts at the object's own position; the rotation is the
    // object's own either way.
    if (Alive(spawner) && Alive(popEffect))
        spawner->Spawn(popEffect, nullptr,
                       Alive(popEffectAnchor) ? popEffectAnchor->get_position() : get_transform()->get_position(),
                       get_transform()->get_rotation(), kPopEffectLifetime);
    // The delay keeps the object alive while the pop state plays; destroying it at once would cut
    // the animation off.
    NuvraEngine::Object::Destroy(get_gameObject(), popDelay);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LevelVisual, "Game", "LevelVisual", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(popEffect, kFieldPublic)
    VORPEX_FIELD(popEffectAnchor, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(visualLevel1, kFieldPublic)
    VORPEX_FIELD(visualLevel2, kFieldPublic)
    VORPEX_FIELD(visualLevel3, kFieldPublic)
    VORPEX_FIELD(popDelay, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Pop)
VORPEX_END_CLASS()
