/*
 * Supplies balance numbers and small rule decisions to the rest of the game from one persistent
 * component. The constructor sets code defaults, Awake claims the shared instance and loads the
 * user scale, and Start picks the count for the run. After that the queries combine the stored
 * numbers with the game mode, difficulty and level read at the moment of the call, so their
 * answers follow a change of these without any refresh. Several queries test the mode first, and
 * that answer then overrides difficulty and tables.
 */
#include "Game/Progression/Balance/BalanceSettings.h"

#include "Game/Combat/PushbackSettings.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Progression/Upgrades/UpgradeNeighbours.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/ScriptAttributes.h"

#include <algorithm>

namespace Game
{
// Gives the starting values of a new component. Fields without a line here, such as CountA, CountB
// and ReplaceOnLevel6, get no default from this method.
void BalanceSettings::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    EnemyFlagChance = 0.2f;
    EnemyVectorScale = 5.0f;
    // A price of 100 becomes 110 on difficulty 2 through GetPriceFactor.
    HardPriceFactor = 1.1f;
    MaxLiveEnemies = 15;
    BaseValue = 200.0f;
    // ScaleByDamageUnit cuts this to an integer before it multiplies: 50 times 3 is 150, and 50.9
    // would give 150 as well.
    DamageUnit = 50.0f;
    ShieldFactor = 0.5f;
    SlowEffectFactor = 1.0f;
    // The lists start empty rather than null. Until they are filled, GetStageValue and
    // GetExplosionDamage answer 0 outside game mode 1.
    StageValues = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    ReplacementWeights = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    MaxSpawnGroup = 6;
    SpawnGroupMin = 3;
    CrowdControlBase = 0.5f;
    CrowdControlSingle = 0.3333f;
    CrowdControlMultiple = 0.1666f;
    CrowdControlReset = 5.0f;
    // This is the chance to keep the mini-boss, not to replace it, so raising it makes
    // replacements rarer.
    KeepMiniBossChance = 0.4f;
    DebuffIconCDuration = 0.5f;
    RegenDelay = 2.0f;
    RegenFactor = 0.25f;
    RegenFactorBoss = 0.1f;
    ClearedLightByLevel = Nuvra::Vorpex::New<System::Collections::Generic::List<float>>();
    DefaultUserScale = 1.0f;
    RemainsCap = 10;
    ExplosionDamageByLevel = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    ExplosionDamageByLevelHard = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    PropChainDamage = 10;
    BodyDetail = 1;
    SubtitleFontFactor = 1.0f;
}

// A component that does not win the claim on Instance stops here, so it neither reads nor writes
// the saved user scale.
void BalanceSettings::Awake()
{
    if (!ClaimPersistentInstance(Instance, this))
        return;
    LoadUserScale();
}

// The choice between the two counts is made once. It overwrites a value given through
// set_SelectedCount before Start, while later calls of the setter stay in force.
void BalanceSettings::Start() { SelectedCount = GetUpgradeNeighbours().UsesCountA() ? CountA : CountB; }

void BalanceSettings::OnDestroy()
{
    // A duplicate can be destroyed while the claimed component lives on; the comparison keeps it
    // from clearing the pointer the others still use.
    if (Instance == this)
        Instance = nullptr;
}

float BalanceSettings::GetPriceFactor() { return CurrentDifficulty() == 2 ? HardPriceFactor : 1.0f; }

float BalanceSettings::GetPriceFactorOfInstance()
{
    // The Obj test comes before the call, so callers in a scene without this component get the
    // neutral factor instead of a null access.
    return NuvraEngine::Obj<BalanceSettings>(Instance) ? Instance->GetPriceFactor() : 1.0f;
}

bool BalanceSettings::IsMode2() { return CurrentGameMode() == 2; }

// The numbering is not the game mode itself: mode 2 gives code 1, and the other modes give code 2.
int32_t BalanceSettings::ModeCode() { return IsMode2() ? 1 : 2; }

int32_t BalanceSettings::GetStageValue(int32_t stage)
{
    if (CurrentGameMode() == 1)
        return 100;
    // Stages count from 1, so stage 1 reads entry 0. With three entries stage 4 gives 0, as does
    // stage 0; unlike GetExplosionDamage, nothing is clamped to the nearest entry.
    const int32_t index = stage - 1;
    if (StageValues == nullptr || index < 0 || index >= StageValues->GetCount())
        return 0;
    return (*StageValues)[index];
}

int32_t BalanceSettings::GetExplosionDamage(int32_t level)
{
    if (CurrentGameMode() == 1)
        return 100;
    System::Collections::Generic::List<int32_t>* table =
        CurrentDifficulty() == 2 ? ExplosionDamageByLevelHard : ExplosionDamageByLevel;
    // This test has to stay ahead of the clamp: with an empty table the upper bound would be -1,
    // below the lower bound 0, which std::clamp does not allow.
    if (table == nullptr || table->GetCount() == 0)
        return 0;
    // With four entries level 9 reads index 3, and level 0 or below reads index 0.
    const int32_t index = std::clamp(level - 1, 0, table->GetCount() - 1);
    return (*table)[index];
}

// Picks the bar by kind, then its level 6 variant where that level is running. Kinds 0 and 1 share
// the small bar, and an unknown kind gives null, which callers must expect.
NuvraEngine::GameObject* BalanceSettings::GetLifeBarPrefab(int32_t barKind, bool boss)
{
    const bool level6 = GameFlowController::get_CurrentLevel() == 6;
    switch (barKind)
    {
    case 0:
    case 1:
        return level6 ? LifeBarSmallL6 : LifeBarSmall;
    case 2:
        // In game mode 2 a kind 2 enemy gets the special bar, the same one a kind 3 boss has; the
        // boss argument plays no part for this kind.
        if (CurrentGameMode() != 2)
            return level6 ? LifeBarMediumL6 : LifeBarMedium;
        return level6 ? LifeBarSpecialL6 : LifeBarSpecial;
    case 3:
        if (!boss)
            return level6 ? LifeBarLargeL6 : LifeBarLarge;
        return level6 ? LifeBarSpecialL6 : LifeBarSpecial;
    default:
        return nullptr;
    }
}

// The tests run from strongest to weakest, and the first that applies decides. Moving one changes
// which setting wins.
bool BalanceSettings::ShouldReplaceMiniBoss()
{
    // Mode 2 is settled by the run record flag alone; difficulty, level, ForceReplacement and
    // chance are not consulted.
    if (CurrentGameMode() == 2)
        return !GetUpgradeNeighbours().IsRunRecordFlagSet();
    if (CurrentDifficulty() == 2)
        return false;
    if (GameFlowController::get_CurrentLevel() == 6 && !ReplaceOnLevel6)
        return false;
    // The force flag skips only the random draw. It does not override the refusals above for
    // difficulty 2 and for level 6 without ReplaceOnLevel6.
    if (ForceReplacement)
        return true;
    // With the default of 0.4 a draw of 0.7 replaces the mini-boss and a draw of 0.3 keeps it, so
    // about six in ten are replaced.
    return NuvraEngine::Random::get_value() > KeepMiniBossChance;
}

// Draws an index with a probability in proportion to its weight. Index 0 is also the answer when
// no draw takes place, so a caller cannot tell the two apart.
int32_t BalanceSettings::PickReplacement()
{
    if (CurrentDifficulty() != 2 || ReplacementWeights == nullptr)
        return 0;
    int32_t sum = 0;
    for (int32_t index = 0; index < ReplacementWeights->GetCount(); ++index)
        sum += (*ReplacementWeights)[index];
    // Without a positive total there is nothing to draw from; this also covers an empty list.
    if (sum <= 0)
        return 0;
    // For weights 2, 0, 3 the sum is 5. A draw of 0.5 gives target 2.5, the running total goes 2,
    // 2, 5, and index 2 is returned.
    const float target = NuvraEngine::Random::get_value() * static_cast<float>(sum);
    float reached = 0.0f;
    for (int32_t index = 0; index < ReplacementWeights->GetCount(); ++index)
    {
        reached += static_cast<float>((*ReplacementWeights)[index]);
        // The weight test matters for a target of exactly 0: a leading entry of weight 0 would
        // otherwise match at once, although it should never be drawn.
        if (target <= reached && (*ReplacementWeights)[index] > 0)
            return index;
    }
    // Reached if no entry matched, for example when float rounding leaves the target just above
    // the running total.
    return 0;
}

// Changes the live value and the stored one together, so no separate save call is needed. The
// value is taken as given, without a range check.
void BalanceSettings::SetUserScale(float value)
{
    UserScale = value;
    SaveStore::SetFloat(Nuvra::Vorpex::NewString(kUserScaleKey), value, true);
}

void BalanceSettings::LoadUserScale()
{
    // Going through SetUserScale writes the value straight back, so a player without a stored
    // scale has DefaultUserScale in the store after the first load.
    SetUserScale(SaveStore::GetFloat(Nuvra::Vorpex::NewString(kUserScaleKey), DefaultUserScale, true));
}
} // namespace Game

namespace
{
// Makes the managed string that the header attributes in the table below take as their argument.
System::String* Header(const char* text) { return Nuvra::Vorpex::NewString(text); }
} // namespace

// An attribute row belongs to the field row above it, so the two must move together: the 0 to 1
// range after KeepMiniBossChance limits that chance, not the bool that follows. UserScale,
// SelectedCount and ForceReplacement are marked as not serialized because they are run-time state.
VORPEX_BEGIN_CLASS(Game::BalanceSettings, "Game", "BalanceSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(EnemyFlagChance, kFieldPublic)
    VORPEX_FIELD(EnemyVectorScale, kFieldPublic)
    VORPEX_FIELD(HardPriceFactor, kFieldPublic)
    VORPEX_FIELD(CountA, kFieldPublic)
    VORPEX_FIELD(CountB, kFieldPublic)
    VORPEX_FIELD(MaxLiveEnemies, kFieldPublic)
    VORPEX_FIELD(BaseValue, kFieldPublic)
    VORPEX_FIELD(DamageUnit, kFieldPublic)
    VORPEX_FIELD(EnemyParamsA, kFieldPublic)
    VORPEX_FIELD(EnemyParamsB, kFieldPublic)
    VORPEX_FIELD(ShieldFactor, kFieldPublic)
    VORPEX_FIELD(StageValues, kFieldPublic)
    VORPEX_FIELD(ReplacementWeights, kFieldPublic)
    VORPEX_FIELD(MaxSpawnGroup, kFieldPublic)
    VORPEX_FIELD(SpawnGroupMin, kFieldPublic)
    VORPEX_FIELD(LocaleValueScale, kFieldPublic)
    VORPEX_FIELD(CrowdControlBase, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Boss Crowd Control"))
    VORPEX_FIELD(CrowdControlSingle, kFieldPublic)
    VORPEX_FIELD(CrowdControlMultiple, kFieldPublic)
    VORPEX_FIELD(CrowdControlReset, kFieldPublic)
    VORPEX_FIELD(KeepMiniBossChance, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("MiniBoss Replacement"))
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.0f)
    VORPEX_FIELD(ReplaceOnLevel6, kFieldPublic)
    VORPEX_FIELD(DebuffIconA, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Debuff Icons"))
    VORPEX_FIELD(DebuffIconB, kFieldPublic)
    VORPEX_FIELD(DebuffIconC, kFieldPublic)
    VORPEX_FIELD(DebuffIconCDuration, kFieldPublic)
    VORPEX_FIELD(LifeBarSmall, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Life Bars"))
    VORPEX_FIELD(LifeBarMedium, kFieldPublic)
    VORPEX_FIELD(LifeBarLarge, kFieldPublic)
    VORPEX_FIELD(LifeBarSpecial, kFieldPublic)
    VORPEX_FIELD(BossBarA, kFieldPublic)
    VORPEX_FIELD(BossBarB, kFieldPublic)
    VORPEX_FIELD(LifeBarSmallL6, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Level 6 boss"))
    VORPEX_FIELD(LifeBarMediumL6, kFieldPublic)
    VORPEX_FIELD(LifeBarLargeL6, kFieldPublic)
    VORPEX_FIELD(LifeBarSpecialL6, kFieldPublic)
    VORPEX_FIELD(RegenDelay, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Hardcore Regen"))
    VORPEX_FIELD(RegenFactor, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.0f)
    VORPEX_FIELD(RegenFactorBoss, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorRangeAttribute, 0.0f, 1.0f)
    VORPEX_FIELD(RegenBase, kFieldPublic)
    VORPEX_FIELD(ControllerIcons, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("ControllerIconParameters"))
    VORPEX_FIELD(ClearedLightByLevel, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("LightIntensityOfRoomClearedByLevel"))
    VORPEX_FIELD(DefaultUserScale, kFieldPublic)
    VORPEX_FIELD(RemainsCap, kFieldPublic)
    VORPEX_FIELD(ExplosionDamageByLevel, kFieldPublic)
    VORPEX_FIELD(ExplosionDamageByLevelHard, kFieldPublic)
    VORPEX_FIELD(PropChainDamage, kFieldPublic)
    VORPEX_FIELD(UserScale, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SlowEffectFactor, kFieldPublic)
    VORPEX_FIELD(gameFont, kFieldPublic)
    VORPEX_FIELD(SelectedCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ForceReplacement, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
    VORPEX_FIELD(StunIcon, kFieldPublic)
    VORPEX_FIELD(SlowIcon, kFieldPublic)
    VORPEX_FIELD(IncapacitateIcon, kFieldPublic)
    VORPEX_FIELD(DamageBonusIcon, kFieldPublic)
    VORPEX_FIELD(PushbackNormal, kFieldPublic)
    VORPEX_FIELD(PushbackHeavy, kFieldPublic)
    VORPEX_FIELD(GuardBreakIcon, kFieldPublic)
    VORPEX_FIELD(BodyDetail, kFieldPublic)
    VORPEX_FIELD(BossSlowResistFirst, kFieldPublic)
    VORPEX_FIELD(BossSlowResistSecond, kFieldPublic)
    VORPEX_FIELD(BossSlowResistLast, kFieldPublic)
    VORPEX_FIELD(SubtitleFontFactor, kFieldPublic)
    VORPEX_FIELD(GaugeMarkerA, kFieldPublic)
    VORPEX_FIELD(GaugeMarkerB, kFieldPublic)
VORPEX_END_CLASS()
