/*
 * Places attraction fields and reports what they did. Place instantiates the prefab, schedules its
 * removal, configures the field from this upgrade and hooks its finished callback; when the field
 * ends, that callback brings the damage total back to OnFieldFinished, which stores it and hands
 * it to analytics. Per-level values are looked up through LevelValue.
 */
#include "Game/Progression/Upgrades/AttractionFieldUpgrade.h"

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/World/AttractionField.h"
#include "Game/Presentation/GameAudioManager.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>

namespace Game
{
float AttractionFieldUpgrade::LevelValue(System::ArrayOf<float>* values)
{
    if (values == nullptr || values->GetLength() == 0)
        return 0.0f;
    // Levels count from 1 and indices from 0: with three entries, level 2 reads index 1, level 5
    // reads index 2 and level 0 reads index 0. The empty array has to be turned away first, since
    // the upper bound would be -1, below the lower one.
    const int32_t index = std::clamp(level - 1, 0, static_cast<int32_t>(values->GetLength()) - 1);
    return (*values)[index];
}

AttractionField* AttractionFieldUpgrade::Place(NuvraEngine::Vector3 position)
{
    if (!NuvraEngine::Object::op_Implicit(fieldPrefab))
        return nullptr;
    auto* object = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(fieldPrefab, position, NuvraEngine::Quaternion::get_identity()));
    AttractionField* field = object != nullptr ? object->GetComponent<AttractionField>() : nullptr;
    if (field == nullptr)
        return nullptr;
    // A delayed destroy: a duration of 4 removes the object after 5 seconds, leaving the field a
    // second to finish by itself.
    NuvraEngine::Object::Destroy(object, LevelValue(durations) + 1.0f);
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(AttractionField::kLoopSound));
    field->Configure(this);
    // The callback is bound to this upgrade by method name and parameter count, so renaming
    // OnFieldFinished or changing its parameters means changing this lookup too.
    field->finished = static_cast<FieldFinishedCallback*>(Nuvra::Vorpex::NewDelegate(
        FieldFinishedCallback::VorpexClass(), this,
        AttractionFieldUpgrade::VorpexClass()->FindMethod("OnFieldFinished", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    return field;
}

void AttractionFieldUpgrade::OnFieldFinished(AttractionField* field)
{
    if (field == nullptr)
        return;
    // Replaced by each finished field, not added up across fields.
    reportedDamage = field->get_DamageTotal();
    GetAnalyticsServices().ReportPlacedDamage(Nuvra::Vorpex::NewString(AttractionField::kSourceTag), reportedDamage);
}
} // namespace Game

// The damage total is runtime state and stays out of serialization.
VORPEX_BEGIN_CLASS(Game::AttractionFieldUpgrade, "Game", "AttractionFieldUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(level, kFieldPublic)
    VORPEX_FIELD(durations, kFieldPublic)
    VORPEX_FIELD(radii, kFieldPublic)
    VORPEX_FIELD(damages, kFieldPublic)
    VORPEX_FIELD(hitInterval, kFieldPublic)
    VORPEX_FIELD(pullSpeed, kFieldPublic)
    VORPEX_FIELD(projectileCoreRadius, kFieldPublic)
    VORPEX_FIELD(coreRadius, kFieldPublic)
    VORPEX_FIELD(stationaryCoreRadius, kFieldPublic)
    VORPEX_FIELD(projectileLevel, kFieldPublic)
    VORPEX_FIELD(turnRateNear, kFieldPublic)
    VORPEX_FIELD(turnRateFar, kFieldPublic)
    VORPEX_FIELD(hitFlagA, kFieldPublic)
    VORPEX_FIELD(hitFlagB, kFieldPublic)
    VORPEX_FIELD(hitFlagC, kFieldPublic)
    VORPEX_FIELD(hitEffectPrefab, kFieldPublic)
    VORPEX_FIELD(fieldPrefab, kFieldPublic)
    VORPEX_FIELD(reportedDamage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(LevelValue)
    VORPEX_METHOD(Place)
    VORPEX_METHOD(OnFieldFinished)
VORPEX_END_CLASS()
