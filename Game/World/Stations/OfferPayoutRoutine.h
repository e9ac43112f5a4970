#pragma once
// OfferPayoutRoutine: the pay-out of a bought offer, an enumerator the
// offer option hands out (OfferOption::StartPayout) and its station runs,
// so it goes on after the option destroyed its own object. It waits the
// option's delivery delay, then spawns every drop of the offer in one step
// at the delivery anchor, 0.66 above it, and ends.
//
//   station->StartCoroutine(option->StartPayout());
//
// Currency above 100 and a multiple of 100 is paid as 100 drops worth
// amount / 100 each (the offer's count becomes 100). A goods kind without
// a drop spawns nothing, and the routine still ends. Every step first
// marks the routine finished, so a step that stops on an error (no option,
// no offer, no anchor) leaves it finished. It cannot be restarted.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class OfferOption;
class PickupSpawner;

class OfferPayoutRoutine : public System::Object, public System::Collections::IEnumerator
{
    VORPEX_CLASS(OfferPayoutRoutine, System::Object)
public:
    static constexpr int32_t kFinished = -1;
    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kWaiting = 1;

    static OfferPayoutRoutine* New(OfferOption* owner);
    bool MoveNext() override;
    System::Object* get_Current() override { return current; }
    // Raises NotSupportedException: a pay-out runs once.
    void Reset();
    void Dispose() { state = kFinished; }

    int32_t state;
    System::Object* current;
    OfferOption* owner;
    int32_t kind;
    NuvraEngine::Transform* spawnAnchor;
    float x;
    float y;
    float z;
    int32_t multiplier;
    PickupSpawner* spawner;
    int32_t index;

private:
    bool Start();
    bool PayOut();
};
} // namespace Game
