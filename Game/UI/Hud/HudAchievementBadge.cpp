/*
 * Copies the achievement manager's badge flag to two child objects, with shown holding the state
 * last applied. Start applies the flag without comparing, and Update then writes only on a
 * difference, so SetActive is not called every frame. In a game mode other than 0 the parts are
 * hidden and the flag is not read.
 */
#include "Game/UI/Hud/HudAchievementBadge.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Object;

// The badge's parts are its first two children.
NuvraEngine::Component* PartAt(NuvraEngine::Transform* transform, int32_t index)
{
    // An index past the last child gives null, so a badge with one child runs with elementB unset.
    return transform->get_childCount() > index ? transform->GetChild(index) : nullptr;
}
} // namespace

void HudAchievementBadge::Start()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    manager = Object::op_Implicit(registry) ? registry->get_AchievementManager() : nullptr;
    elementA = PartAt(get_transform(), 0);
    elementB = PartAt(get_transform(), 1);
    if (!Object::op_Implicit(manager))
        return;
    // Refreshed before it is read, so the first display follows the current state.
    manager->RefreshBadgeFlag();
    SetShown(manager->get_BadgeFlag());
}

void HudAchievementBadge::Update()
{
    if (CurrentGameMode() != 0)
    {
        if (shown)
            SetShown(false);
        return;
    }
    if (Object::op_Implicit(manager) && manager->get_BadgeFlag() != shown)
        SetShown(manager->get_BadgeFlag());
}

void HudAchievementBadge::SetShown(bool value)
{
    for (NuvraEngine::Component* element : {elementA, elementB})
        if (Object::op_Implicit(element))
            element->get_gameObject()->SetActive(value);
    // Stored even when both parts are missing, so Update sees no difference and does not retry
    // every frame.
    shown = value;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudAchievementBadge, "Game", "HudAchievementBadge", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(elementA, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(elementB, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(manager, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
