#pragma once
// PipCounter: one of the player's two limited resources on the HUD as a
// row of pips, one per unit of capacity, filled for each unit held (mode 0:
// the dash charges, mode 1: the ability charges, growing leftwards). Each
// counter registers itself with the entity registry by its mode, polls the
// player every frame, rebuilds its row when the capacity changes (with a
// sound and a flash), pulses the next free pip after a change and marks the
// last held pip while the player asks for it.
//
//   counter->Refresh();   // rebuilt from the player's values now
//
// PipEffects (PipEffects.h) switches each pip's two tweeners.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
} // namespace NuvraEngine

namespace Kite
{
class KiteSprite;
} // namespace Kite

namespace Game
{
class HintPointer;
class PipEffects;
class PlayerCharacter;

// One pip of the row: its object, its state (0 new, 1 free, 2 held,
// 3 marked; the sprite changes only with the state), its sprite widget, the
// widget's position and size when the row was built, and its effects.
class CounterPip : public System::Object
{
    VORPEX_CLASS(CounterPip, System::Object)
public:
    NuvraEngine::GameObject* gameObject;
    int32_t state;
    Kite::KiteSprite* sprite;
    NuvraEngine::Vector3 referencePosition;
    int32_t referenceWidth;
    int32_t referenceHeight;
    PipEffects* effects;
};

class PipCounter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PipCounter, NuvraEngine::ScriptBehaviour)
public:
    using PipList = System::Collections::Generic::List<CounterPip*>;

    static constexpr const char* kPipNamePrefix = "Pip ";
    static constexpr const char* kUpgradeSound = "CounterUpgradeSound";
    static constexpr int32_t kStateFree = 1;
    static constexpr int32_t kStateHeld = 2;
    static constexpr int32_t kStateMarked = 3;

    void ManagedConstructor() override;
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    void Refresh();
    void ClearMark();
    void HideAll();
    void ShowAll();

    // The pip's local x in the row: each pip after the first is pulled one
    // unit further along.
    static float PipX(int32_t index, float width, float spacing, int32_t direction);

    int32_t mode;
    float rowWidth;
    float spacing;
    NuvraEngine::GameObject* pipPrefab;
    System::String* filledSprite;
    System::String* emptySprite;
    System::String* markedSprite;
    NuvraEngine::GameObject* rowObject;
    NuvraEngine::GameObject* emptyObject;
    NuvraEngine::GameObject* altObject;
    HintPointer* hintPointer;
    NuvraEngine::GameObject* flashObject;
    float flashFirst;
    float flashTotal;
    bool flashing;
    int32_t capacity;
    int32_t count;
    PipList* pips;
    bool modeTwoLatched;
    PlayerCharacter* player;
    bool hidden;
    bool marked;

private:
    struct Reading
    {
        int32_t m_Count;
        int32_t m_Capacity;
        bool m_Changed;
        bool m_MarkRequest;
    };
    bool Read(Reading& reading);
    bool FindPlayer();
    void Rebuild();
    void UpdateVisibility();
    void ApplyStates(bool pulse);
    void MarkLast(bool request);
    void SetState(int32_t index, int32_t state, System::String* sprite);
    void StartFlash();
    bool MayActNow();
    Nuvra::Vorpex::ManagedEnumerator PulseBody();
    Nuvra::Vorpex::ManagedEnumerator FlashBody();
    bool playerMissingLogged;
};
} // namespace Game
