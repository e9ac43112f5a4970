/*
 * Answers the two computed queries of the data-only upgrades and registers all four classes with
 * their fields. GetOffset and GetForKind check ownership on each call, so their answers turn
 * neutral as soon as the upgrade is inactive. The plain accessors for the started flag and the
 * held object make no such check.
 */
#include "Game/Progression/Upgrades/Kinds/PlayerDataUpgrades.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
NuvraEngine::Vector3 UiOffsetUpgrade::GetOffset()
{
    if (!IsActive())
        return NuvraEngine::Vector3(0.0f, 0.0f, 0.0f);
    // The whole-number fields become floats and z stays 0: x 12 and y -8 give (12, -8, 0).
    return NuvraEngine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

NuvraEngine::GameObject* CharacterPrefabUpgrade::GetForKind(int32_t kind)
{
    // Array position equals character kind, so the order of the fields here must not change.
    NuvraEngine::GameObject* const objects[] = {objectKind0, objectKind1, objectKind2, objectKind3};
    // The range is tested before the array is read: kind 3 gives objectKind3, while -1 and 4 give
    // null.
    return IsActive() && kind >= 0 && kind < 4 ? objects[kind] : nullptr;
}
} // namespace Game

// The attack settings are public fields, while started is private and not serialized, as it is
// state set during play.
VORPEX_BEGIN_CLASS(Game::SpecialAttackUpgrade, "Game", "SpecialAttackUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitSource, kFieldPublic)
    VORPEX_FIELD(effectPrefabA, kFieldPublic)
    VORPEX_FIELD(effectPrefabB, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(delay, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Started)
    VORPEX_METHOD(set_Started)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HeldObjectUpgrade, "Game", "HeldObjectUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(prefab, kFieldPublic)
    VORPEX_FIELD(heldObject, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UiOffsetUpgrade, "Game", "UiOffsetUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(GetOffset)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterPrefabUpgrade, "Game", "CharacterPrefabUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(objectKind0, kFieldPublic)
    VORPEX_FIELD(objectKind1, kFieldPublic)
    VORPEX_FIELD(objectKind2, kFieldPublic)
    VORPEX_FIELD(objectKind3, kFieldPublic)
    VORPEX_METHOD(GetForKind)
VORPEX_END_CLASS()
