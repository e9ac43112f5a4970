#pragma once
// BalanceSettings: the persistent component with the game's global balance
// numbers (enemy limits and chances, boss crowd control, mini-boss
// replacement, debuff icons and life bars, the hard-difficulty price
// factor, hard regeneration, controller icons, cleared-room light per
// level) and the user scale it saves itself in the player preferences.
//
//   float factor = BalanceSettings::get_Instance()->GetPriceFactor();
//
// The enemies' bars ask for `GetHealthBarPrefab` (kind, boss) and
// `GetShieldBarPrefab` (boss): these are `GetLifeBarPrefab` and
// `GetBossBarPrefab`.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Object;
}

namespace Game
{
class PushbackSettings;

class BalanceSettings : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BalanceSettings, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kUserScaleKey = "userScale";

    void ManagedConstructor() override;
    void Awake();
    void Start();
    void OnDestroy();
    static BalanceSettings* get_Instance() { return Instance; }

    // HardPriceFactor on difficulty 2, else 1.
    float GetPriceFactor();
    // The live instance's factor; 1 without one.
    static float GetPriceFactorOfInstance();
    static bool IsMode2();
    static int32_t ModeCode();
    int32_t GetBaseValue() { return static_cast<int32_t>(BaseValue); }
    // 100 in game mode 1; else the stage's entry (0 past the list).
    int32_t GetStageValue(int32_t stage);
    // What a prop's blast deals to an enemy on the level: 100 in game
    // mode 1, else the level's entry of the difficulty's table (the hard
    // one on difficulty 2). A level past the table takes its last entry, so
    // later levels never blast for nothing; an empty table gives 0.
    int32_t GetExplosionDamage(int32_t level);
    // What a prop's blast deals to the props it sweeps.
    int32_t get_PropChainDamage() { return PropChainDamage; }
    int32_t ScaleByDamageUnit(int32_t n) { return static_cast<int32_t>(DamageUnit) * n; }
    NuvraEngine::GameObject* GetLifeBarPrefab(int32_t barKind, bool boss);
    NuvraEngine::GameObject* GetBossBarPrefab(bool second) { return second ? BossBarB : BossBarA; }
    bool ShouldReplaceMiniBoss();
    int32_t PickReplacement();
    int32_t get_SelectedCount() { return SelectedCount; }
    void set_SelectedCount(int32_t value) { SelectedCount = value; }
    bool get_ForceReplacement() { return ForceReplacement; }
    void set_ForceReplacement(bool value) { ForceReplacement = value; }
    float get_UserScale() { return UserScale; }
    // The player's shake strength is the global factor of every camera shake.
    float get_ShakeFactor() { return UserScale; }
    void SetUserScale(float value);
    void LoadUserScale();

    float EnemyFlagChance;
    float EnemyVectorScale;
    float HardPriceFactor;
    int32_t CountA;
    int32_t CountB;
    int32_t MaxLiveEnemies;
    float BaseValue;
    float DamageUnit;
    System::Object* EnemyParamsA;
    System::Object* EnemyParamsB;
    float ShieldFactor;
    System::Collections::Generic::List<int32_t>* StageValues;
    System::Collections::Generic::List<int32_t>* ReplacementWeights;
    int32_t MaxSpawnGroup;
    int32_t SpawnGroupMin;
    float LocaleValueScale;
    float CrowdControlBase;
    float CrowdControlSingle;
    float CrowdControlMultiple;
    float CrowdControlReset;
    float KeepMiniBossChance;
    bool ReplaceOnLevel6;
    NuvraEngine::GameObject* DebuffIconA;
    NuvraEngine::GameObject* DebuffIconB;
    NuvraEngine::GameObject* DebuffIconC;
    float DebuffIconCDuration;
    NuvraEngine::GameObject* LifeBarSmall;
    NuvraEngine::GameObject* LifeBarMedium;
    NuvraEngine::GameObject* LifeBarLarge;
    NuvraEngine::GameObject* LifeBarSpecial;
    NuvraEngine::GameObject* BossBarA;
    NuvraEngine::GameObject* BossBarB;
    NuvraEngine::GameObject* LifeBarSmallL6;
    NuvraEngine::GameObject* LifeBarMediumL6;
    NuvraEngine::GameObject* LifeBarLargeL6;
    NuvraEngine::GameObject* LifeBarSpecialL6;
    float RegenDelay;
    float RegenFactor;
    float RegenFactorBoss;
    int32_t RegenBase;
    System::Object* ControllerIcons;
    System::Collections::Generic::List<float>* ClearedLightByLevel;
    float DefaultUserScale;
    // How many unpinned remains the world keeps; the next one retires the
    // oldest.
    int32_t RemainsCap;
    // --- Prop blasts ----------------------------------------------------------
    System::Collections::Generic::List<int32_t>* ExplosionDamageByLevel;
    System::Collections::Generic::List<int32_t>* ExplosionDamageByLevelHard;
    int32_t PropChainDamage;

    float UserScale;
    // How strongly slow effects on projectiles hold: 1 as they are, 0 none.
    float SlowEffectFactor;
    // The font of labels the game makes at run time (a dynamic or bitmap font).
    NuvraEngine::Object* gameFont;
    int32_t SelectedCount;
    bool ForceReplacement;

    // --- Status icons of the enemies' timed effects -----------------------
    // DebuffIconC (for DebuffIconCDuration seconds) is the stagger icon.
    NuvraEngine::GameObject* StunIcon;
    NuvraEngine::GameObject* SlowIcon;
    NuvraEngine::GameObject* IncapacitateIcon;
    NuvraEngine::GameObject* DamageBonusIcon;

    // --- Enemy hits and deaths ----------------------------------------------
    // The push-back of hits that bring none of their own, stored with the
    // settings so content can tune them.
    PushbackSettings* PushbackNormal;
    PushbackSettings* PushbackHeavy;
    // The head icon shown when a fragile guard breaks.
    NuvraEngine::GameObject* GuardBreakIcon;
    // 0 keeps no bodies: ragdoll and corpse enemies leave only a target point.
    int32_t BodyDetail;
    // How much of a pulse field's slow a boss resists in the first, second
    // and last third of the field's life (1 all of it, 0 none).
    float BossSlowResistFirst;
    float BossSlowResistSecond;
    float BossSlowResistLast;
    // Objective subtitles in the one language that needs it are drawn this
    // much larger (or smaller).
    float SubtitleFontFactor;
    // The two markers an enemy's bar can carry (GaugeBar::EnsureMarker).
    NuvraEngine::GameObject* GaugeMarkerA;
    NuvraEngine::GameObject* GaugeMarkerB;

    static inline BalanceSettings* Instance = nullptr;
};
} // namespace Game
