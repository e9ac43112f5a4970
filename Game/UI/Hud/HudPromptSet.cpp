#include "Game/UI/Hud/HudPromptSet.h"

#include "Game/World/Gauges/TimedGauge.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void HudPromptSet::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    characterIcons = Nuvra::Vorpex::New<IconList>();
    gaugeState = Nuvra::Vorpex::New<HudGaugeState>();
}

NuvraEngine::GameObject* HudPromptSet::GetIconParent(int32_t number)
{
    NuvraEngine::GameObject* parents[] = {icon1Parent, icon2Parent, icon3Parent,
                                          icon4Parent, icon5Parent, icon6Parent};
    return number >= 1 && number <= kIconParents ? parents[number - 1] : nullptr;
}

NuvraEngine::GameObject** HudPromptSet::SpawnedSlot(int32_t number)
{
    NuvraEngine::GameObject** slots[] = {&spawnedIcon1, &spawnedIcon2, &spawnedIcon3,
                                         &spawnedIcon4, &spawnedIcon5, &spawnedIcon6};
    return number >= 1 && number <= kIconParents ? slots[number - 1] : nullptr;
}

NuvraEngine::GameObject* HudPromptSet::GetSpawnedIcon(int32_t number)
{
    NuvraEngine::GameObject** slot = SpawnedSlot(number);
    return slot != nullptr ? *slot : nullptr;
}

void HudPromptSet::SetSpawnedIcon(int32_t number, NuvraEngine::GameObject* icon)
{
    if (NuvraEngine::GameObject** slot = SpawnedSlot(number))
        *slot = icon;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudCharacterIcons, "Game", "HudCharacterIcons", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(firstPrefab, kFieldPublic)
    VORPEX_FIELD(secondPrefab, kFieldPublic)
    VORPEX_FIELD(thirdPrefab, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudGaugeState, "Game", "HudGaugeState", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(shown, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HudPromptSet, "Game", "HudPromptSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(timedGauge, kFieldPublic)
    VORPEX_FIELD(promptBehaviourA, kFieldPublic)
    VORPEX_FIELD(promptBehaviourB, kFieldPublic)
    VORPEX_FIELD(promptBehaviourC, kFieldPublic)
    VORPEX_FIELD(gaugePanel, kFieldPublic)
    VORPEX_FIELD(gaugeMarker, kFieldPublic)
    VORPEX_FIELD(promptButton, kFieldPublic)
    VORPEX_FIELD(icon1Parent, kFieldPublic)
    VORPEX_FIELD(icon2Parent, kFieldPublic)
    VORPEX_FIELD(icon3Parent, kFieldPublic)
    VORPEX_FIELD(icon4Parent, kFieldPublic)
    VORPEX_FIELD(icon5Parent, kFieldPublic)
    VORPEX_FIELD(icon6Parent, kFieldPublic)
    VORPEX_FIELD(characterIcons, kFieldPublic)
    VORPEX_FIELD(gaugeState, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(suppressed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon3, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon4, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon5, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedIcon6, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetSuppressed)
    VORPEX_METHOD(Tick)
    VORPEX_METHOD(GetIconParent)
    VORPEX_METHOD(GetSpawnedIcon)
    VORPEX_METHOD(SetSpawnedIcon)
VORPEX_END_CLASS()
