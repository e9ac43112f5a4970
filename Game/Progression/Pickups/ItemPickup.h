#pragma once
// ItemPickup: a chest standing in a room. Walking into it opens it; a
// locked one first needs a key, spent once the player has stood at it long
// enough to fill the unlock gauge. Opening plays its animation, then
// releases its rolled contents (drop kind -> count) as drops through the
// pickup spawner, fades out and removes itself. The open sequence runs on
// the game flow controller so that it outlives the pickup's own routines.
//
//   pickup->AddContent(8);   // the room's bonus content
//   pickup->Open();          // at once, as the developer key does

#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/World/Attractor.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace NuvraEngine
{
class AnimationCurve;
class Collider;
class Coroutine;
class GameObject;
class Material;
class Renderer;
}

namespace Game
{
class ItemPickup : public Attractor
{
    VORPEX_CLASS(ItemPickup, Attractor)
public:
    using ContentMap = OrderedMap<int32_t, int32_t>;
    using RendererList = System::Collections::Generic::List<NuvraEngine::Renderer*>;

    // The drop kind each content row gives; row 8 gives the three kinds of
    // kBonusRowKinds at one count.
    static constexpr int32_t kRowKinds[8] = {0, 1, 2, 3, 5, 9, 19, 29};
    static constexpr int32_t kBonusRowKinds[3] = {10, 12, 11};
    static constexpr int32_t kRowCount = 9;
    static constexpr int32_t kBonusContent = 8;
    static constexpr int32_t kMoneyKind = 3;
    static constexpr int32_t kChargeKind = 24;
    static constexpr int32_t kUpgradeKind = 5;
    // The run modifier whose rooms turn upgrade content into tier-3 upgrades.
    static constexpr int32_t kTierThreeModifier = 11;
    static constexpr int32_t kLockedIndicator = 2;
    static constexpr int32_t kOpenIndicator = 1;
    static constexpr float kNeedKeyMessageSeconds = 3.0f;
    static constexpr float kOpenAnimationLead = 0.1f;

    static constexpr const char* kNeedKeyText = "You need a key to open this chest";
    static constexpr const char* kAddWhileOpeningWarning = "ItemPickup: content added while the pickup is opening";
    static constexpr const char* kOpenedStat = "chestsOpened";
    static constexpr const char* kOpenedLockedStat = "lockedChestsOpened";
    static constexpr const char* kKeyUsedStat = "keysUsed";
    static constexpr const char* kOpenParameter = "Open";
    static constexpr const char* kFadeProperty = "_Fade";
    // The item sound table: open and locked sounds of item kinds 0, 1, 2.
    static constexpr const char* kOpenSounds[3] = {"chestOpen0", "chestOpen1", "chestOpen2"};
    static constexpr const char* kLockedSounds[3] = {"chestLocked0", "chestLocked1", "chestLocked2"};

    void ManagedConstructor() override;
    void Start() override;
    void Update() override;
    void OnEnable();
    void OnDisable();
    void OnTriggerEnter(NuvraEngine::Collider* other);
    void OnTriggerExit(NuvraEngine::Collider* other);

    // Contents[dropKind] = 1; kind 8 marks the bonus content.
    void AddContent(int32_t dropKind);
    void Open();
    void RollContents();
    void AddRowContent(int32_t index, System::ArrayOf<int32_t>* row);
    void TryUnlock();
    void ShowNeedKeyMessage();
    // Spawns the contents at the pickup; the refill gives money instead.
    virtual void ReleaseContents();

    bool get_IsOpening() { return IsOpening; }
    void set_IsOpening(bool value) { IsOpening = value; }
    bool get_CountOnStageChange() { return CountOnStageChange; }
    void set_CountOnStageChange(bool value) { CountOnStageChange = value; }
    bool get_HasBonusContent() { return HasBonusContent; }
    void set_HasBonusContent(bool value) { HasBonusContent = value; }
    ContentMap* get_Contents() { return Contents; }

    // Fields, in declaration order.
    int32_t ItemKind;
    NuvraEngine::GameObject* ContentsPrefab;
    NuvraEngine::GameObject* ContentsInstance;
    NuvraEngine::GameObject* GaugePrefab;
    NuvraEngine::GameObject* GaugeInstance;
    float GaugeHeight;
    float GaugeScale;
    RendererList* OpenRenderers;
    NuvraEngine::Material* OpenMaterial;
    bool PlayerInside;
    bool IsLocked;
    float UnlockTime;
    float UnlockProgress;
    float OpenDelay;
    float FadeDelay;
    float FadeTimer;
    bool IsOpened;
    float FadeDuration;
    NuvraEngine::AnimationCurve* SpareCurve;
    ContentMap* Contents;
    bool MessageShown;
    bool CountOnStageChange;
    bool HasBonusContent;
    bool IsOpening;
    // Run time: the fade began (it starts once); the indicator kind the
    // chest was last shown under.
    bool FadeStarted;
    int32_t ShownIndicatorKind;

protected:
    // Spawns count drops of each content kind at the snapped position.
    void SpawnContents();

private:
    void SetGaugeFill();
    void PlayItemSound(const char* const (&table)[3]);
    static bool IsPlayer(NuvraEngine::Collider* other);
    Nuvra::Vorpex::ManagedEnumerator UnlockGauge();
    Nuvra::Vorpex::ManagedEnumerator ClearNeedKeyMessage();
    Nuvra::Vorpex::ManagedEnumerator FadeOut();
    static Nuvra::Vorpex::ManagedEnumerator OpenSequence(ItemPickup* pickup);
};
} // namespace Game
