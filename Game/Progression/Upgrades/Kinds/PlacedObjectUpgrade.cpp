/*
 * Spawns objects at the player's request and tracks their scripts in a list, oldest first. Place
 * links each script back to this upgrade, and a destroyed object leaves the list through Forget.
 * OnUpdate trims the surplus one entry at a time, and OnRemoved destroys whatever remains.
 */
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"

#include "Game/Core/Support/ListEdits.h"
#include "Game/Progression/Upgrades/Kinds/SpawnedObjects.h"
#include "Game/UI/PlacedObjectScript.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{

void PlacedObjectUpgrade::ManagedConstructor()
{
    UpgradeEffect::ManagedConstructor();
    damage = 5;
    placedSettingA = 0.2f;
    maximumAlive = 4;
    minimumAge = 4.0f;
    placedSettingB = 30.0f;
    placed = Nuvra::Vorpex::New<PlacedList>();
}

PlacedObjectScript* PlacedObjectUpgrade::Place(NuvraEngine::Vector3 position)
{
    NuvraEngine::GameObject* object =
        SpawnedObjects::Spawn(placedPrefab, position, NuvraEngine::Quaternion::get_identity());
    PlacedObjectScript* script = object != nullptr ? object->GetComponent<PlacedObjectScript>() : nullptr;
    if (script == nullptr)
        return nullptr;
    // Linked before it is listed, so a listed script already knows which upgrade to report to.
    script->Link(this);
    // Appending keeps the list in placement order, which OnUpdate relies on when it takes entry 0
    // as the oldest.
    placed->Add(script);
    return script;
}

void PlacedObjectUpgrade::Forget(PlacedObjectScript* object)
{
    if (placed != nullptr)
        ListRemove(placed, object);
}

void PlacedObjectUpgrade::OnUpdate(PlayerCharacter*)
{
    // The limit is soft: with maximumAlive 4, a fifth object may stand until the oldest is more
    // than minimumAge old.
    if (placed == nullptr || placed->GetCount() <= maximumAlive)
        return;
    PlacedObjectScript* oldest = (*placed)[0];
    // An entry whose object is already gone is just dropped, whatever its age; otherwise it would
    // block the trimming of those behind it.
    if (!NuvraEngine::Object::op_Implicit(oldest))
        ListRemoveAt(placed, 0);
    else if (oldest->get_Age() > minimumAge)
        oldest->DestroySelf();
}

void PlacedObjectUpgrade::OnRemoved(PlayerCharacter*)
{
    if (placed == nullptr)
        return;
    // Each destruction forgets its entry, so the walk goes from the newest.
    for (int32_t at = placed->GetCount() - 1; at >= 0; --at)
    {
        // One destruction may remove several entries, so the index can lie past the new end.
        if (at >= placed->GetCount())
            continue;
        PlacedObjectScript* entry = (*placed)[at];
        if (NuvraEngine::Object::op_Implicit(entry))
            entry->DestroySelf();
        else
            ListRemoveAt(placed, at);
    }
    // Drops any entry that a destruction has not taken out of the list itself.
    placed->Clear();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlacedObjectUpgrade, "Game", "PlacedObjectUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(placedPrefab, kFieldPublic)
    VORPEX_FIELD(damage, kFieldPublic)
    VORPEX_FIELD(placedSettingA, kFieldPublic)
    VORPEX_FIELD(maximumAlive, kFieldPublic)
    VORPEX_FIELD(minimumAge, kFieldPublic)
    VORPEX_FIELD(placedSettingB, kFieldPublic)
    VORPEX_FIELD(placed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Place)
    VORPEX_METHOD(Forget)
VORPEX_END_CLASS()
