// Both objects are placed and found complete before the skill keeps them,
// so a prefab that fails leaves no half-made zone or field behind.

#include "Game/Combat/Skills/Placed/PullZoneSkill.h"

#include "Game/Combat/Skills/LevelValue.h"
#include "Game/Combat/Skills/Placed/GrowingZone.h"
#include "Game/Combat/Skills/Placed/PlacedPlacement.h"
#include "Game/World/AttractionField.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

void PullZoneSkill::ManagedConstructor()
{
    // The base constructor comes first so that the two defaults below are not overwritten by it.
    LeveledUpgrade::ManagedConstructor();
    // With 2 here, a level 1 cast places only the zone, while levels 2 and 3 also place the
    // attraction field.
    secondObjectLevel = 2;
    growEasing = 4;
}

float PullZoneSkill::GrowDuration()
{
    return LevelValue(level, growDurationLevel1, growDurationLevel2, growDurationLevel3);
}

void PullZoneSkill::Use()
{
    LeveledUpgrade::Use();
    // The message finds its method by name, so kEndMessage must stay equal to the method name
    // GrowingZone registers. With DontRequireReceiver a mismatch would raise nothing and the old
    // zone would simply not hear its end. The old zone is only told to end here, not destroyed.
    if (Obj<GameObject>(zone))
        zone->SendMessage(NewString(GrowingZone::kEndMessage), nullptr,
                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
    GameObject* placed = PlaceAtAim(this, zonePrefab, NuvraEngine::Quaternion::get_identity());
    // Called for its check alone: a clone without GrowingZone is destroyed and the cast raises
    // here, before zone is overwritten.
    RequireComponent<GrowingZone>(placed);
    zone = placed;

    if (Obj<GameObject>(secondObject))
        NuvraEngine::Object::Destroy(secondObject);
    // Cleared before the level test, so a cast below secondObjectLevel, or one whose second prefab
    // fails, leaves no pointer to the field just destroyed.
    secondObject = nullptr;
    if (level >= secondObjectLevel)
    {
        GameObject* second = PlaceAtAim(this, secondPrefab, NuvraEngine::Quaternion::get_identity());
        AttractionField* field = RequireComponent<AttractionField>(second);
        // Stored before Init runs, so the next cast or End can already find and remove the field.
        secondObject = second;
        field->Init(this);
    }
    GameAudioManager::PlaySound(NewString(kCastSound));
}

// Ends the zone by message but destroys the field outright. Both pointers keep their values, which
// is why Use and End test them before each use; a zone told twice just sets its flag again.
void PullZoneSkill::End()
{
    if (Obj<GameObject>(zone))
        zone->SendMessage(NewString(GrowingZone::kEndMessage), nullptr,
                          NuvraEngine::SendMessageOptions::DontRequireReceiver);
    if (Obj<GameObject>(secondObject))
        NuvraEngine::Object::Destroy(secondObject);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PullZoneSkill, "Game", "PullZoneSkill", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(zonePrefab, kFieldPublic)
    VORPEX_FIELD(secondPrefab, kFieldPublic)
    VORPEX_FIELD(zoneVisualPrefab, kFieldPublic)
    VORPEX_FIELD(radiusMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(zone, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondObject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(radiusLevel1, kFieldPublic)
    VORPEX_FIELD(radiusLevel2, kFieldPublic)
    VORPEX_FIELD(radiusLevel3, kFieldPublic)
    VORPEX_FIELD(growDurationLevel1, kFieldPublic)
    VORPEX_FIELD(growDurationLevel2, kFieldPublic)
    VORPEX_FIELD(growDurationLevel3, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel1, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel2, kFieldPublic)
    VORPEX_FIELD(strikeDamageLevel3, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel1, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel2, kFieldPublic)
    VORPEX_FIELD(strikeCountLevel3, kFieldPublic)
    VORPEX_FIELD(secondObjectLevel, kFieldPublic)
    VORPEX_FIELD(attractionA, kFieldPublic)
    VORPEX_FIELD(attractionB, kFieldPublic)
    VORPEX_FIELD(attractionC, kFieldPublic)
    VORPEX_FIELD(growEasing, kFieldPublic)
    VORPEX_FIELD(startScale, kFieldPublic)
VORPEX_END_CLASS()
