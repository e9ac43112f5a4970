#pragma once
// HeartBar: the HUD's row of heart icons, one per heart of the player's
// maximum, each full or empty (or all in the alternate look while the
// player asks for it). It polls the player and the level data every frame
// and shows a change one heart at a time: a loss pops the heart, flashes
// the damage overlay and shakes the bar, a gain pops it and flashes the
// heal overlay, and a raised maximum plays the character's portrait effect
// before the row is rebuilt. While the time scale is not exactly 1 the
// flashes and the shake stay off; while the blocking panel is open every
// change applies at once. The icons are laid out by the UI manager.
//
//   bar->totalWidth = 20.0f; bar->iconSpacing = 1.0f;   // 5 hearts: 3 wide, 4.2 apart
//   UiManager::BuildHeartIcons(bar);

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
class SoundEvent;

class HeartBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(HeartBar, NuvraEngine::ScriptBehaviour)
public:
    using ObjectList = System::Collections::Generic::List<NuvraEngine::GameObject*>;

    static constexpr float kDefaultTotalWidth = 20.0f;
    // A popping heart's pivot and depth, above the rest of the row.
    static constexpr int32_t kPopPivot = 4;
    static constexpr int32_t kPopDepth = 2021;
    // The shake's offsets are whole units from -5 to 4 on x and y.
    static constexpr int32_t kShakeMin = -5;
    static constexpr int32_t kShakeMax = 5;

    void ManagedConstructor() override;
    void Start();
    void Update();
    // A deactivated bar loses its coroutines: a maximum update they were
    // running is finished first. A destroyed one leaves its visuals at rest.
    void OnDisable();
    void OnDestroy();

    // Shows the level data's heart count, one heart per step; ignored
    // while a step is showing.
    void SetShown(int32_t value);
    // Every icon's sprite from the shown count and the alternate look.
    void Redraw();
    // The maximum from the player, the icons rebuilt.
    void SyncMaximum();
    // Back to rest: coroutines stopped, a running maximum update finished,
    // portrait, flashes and shake off.
    void ResetVisuals();
    void OnMaximumChanged(bool raised);

    int32_t get_Maximum() { return maximum; }
    void set_Maximum(int32_t value) { maximum = value; }
    int32_t get_Shown() { return shown; }
    void set_Shown(int32_t value) { shown = value; }
    ObjectList* get_Icons() { return icons; }
    void set_Icons(ObjectList* value) { icons = value; }

    // The coroutine bodies.
    Nuvra::Vorpex::ManagedEnumerator MaximumSequence();
    Nuvra::Vorpex::ManagedEnumerator StepRoutine(int32_t value);
    Nuvra::Vorpex::ManagedEnumerator BusyTimer();
    Nuvra::Vorpex::ManagedEnumerator DamageSequence();
    Nuvra::Vorpex::ManagedEnumerator HealSequence();
    Nuvra::Vorpex::ManagedEnumerator ShakeRoutine();
    Nuvra::Vorpex::ManagedEnumerator PopHeart(int32_t index, System::String* sprite);

    // Serialized, in this order.
    float totalWidth;
    float iconSpacing;
    NuvraEngine::GameObject* iconPrefab;
    System::String* fullSprite;
    System::String* emptySprite;
    System::String* alternateSprite;
    NuvraEngine::GameObject* damageFlash;
    NuvraEngine::GameObject* healFlash;
    NuvraEngine::GameObject* shakeTarget;
    float damageFlashTime;
    float healFlashTime;
    float shakeTime;
    float busyTime;
    // One per character index 0..3; index 0's also serves any other index.
    ObjectList* portraits;
    float firstMaximumDelay;
    float secondMaximumDelay;
    // Played when the maximum is raised.
    SoundEvent* maximumSound;

    // Run time.
    bool alternateDisplay;
    bool maximumRunning;
    bool busy;
    NuvraEngine::Vector3 shakeBase;
    ObjectList* icons;
    int32_t maximum;
    int32_t shown;

private:
    // Whether the fixed blocking panel is open (the UI manager finds it).
    static bool BlockingPanelActive();
    NuvraEngine::GameObject* Portrait();
    void SetPortraitActive(bool active);
    void ReturnShakeTarget();
};
} // namespace Game
