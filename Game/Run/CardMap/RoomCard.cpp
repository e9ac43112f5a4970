// The room card's place on the board, its depth, lift, drop-back and
// fly-in, and the timed effect objects.

#include "Game/Run/CardMap/RoomCard.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/CardMap/RoomCardFlipper.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Game/Core/Support/Checked.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
// The test through Obj lets optional scene objects stay unset: a missing one is skipped, so the
// effect code below needs no checks of its own.
void SetActiveIfThere(GameObject* target, bool active)
{
    if (Obj<GameObject>(target))
        target->SetActive(active);
}
} // namespace

// --- Board geometry ----------------------------------------------------------

int32_t RoomCard::BoardRow(int32_t index)
{
    // Board indices stop below 1000, so the search ends by row 45 at the
    // latest; anything else is not a board card and gets no row.
    if (index < 0 || index >= kExtraRowStart)
        return 0;
    return RunGenerator::RowOfPosition(index);
}

Vector3 RoomCard::SlotPosition(int32_t index)
{
    // Row 0 is BoardRow's answer for an index off the board, and such a card gets the origin
    // instead of a slot.
    const int32_t row = BoardRow(index);
    if (row == 0)
        return Vector3(0.0f, 0.0f, 0.0f);
    // Despite its name this is the index at the row's centre: the row's first index, row * (row -
    // 1) / 2, plus half the row's span. Row 3 holds 3 to 5, so the centre is 4 and index 3 lands
    // at x = -130, y = -312. Even rows centre between two cards: index 1 in row 2 gives (1 - 1.5)
    // * 130 = -65.
    const float first = static_cast<float>(row - 1) / 2.0f + static_cast<float>(row * (row - 1) / 2);
    return Vector3((static_cast<float>(index) - first) * kSlotWidth, static_cast<float>(row) * -kRowHeight, 0.0f);
}

// Derived from the index alone, so a card gets the same tilt each time it is laid out. Index 5
// gives 5 - 0.5 = 4.5 degrees; index 7 gives 1 + 0.7 = 1.7, negated because 7 % 3 is 1.
float RoomCard::FixedTilt(int32_t index)
{
    const int32_t m = index % 6;
    const float tenth = static_cast<float>(index) / 10.0f;
    float tilt = m < 4 ? static_cast<float>(m) + tenth : static_cast<float>(m) - tenth;
    if (index % 3 == 1)
        tilt = -tilt;
    return tilt;
}

float RoomCard::RestingDepth(int32_t row, bool hidden, int32_t floorLevel)
{
    // The sign decides whether lower rows lie behind or in front of upper ones; smaller z is
    // nearer the viewer, as the lift shows. In row 3 a hidden card rests at -25, a shown one at
    // -23.5 on level 0 and at -33.5 on other levels.
    const float step = hidden ? 2.5f : (floorLevel != 0 ? -2.5f : 2.5f);
    return step * static_cast<float>(row - 1) - 30.0f + (hidden ? 0.0f : 1.5f);
}

float RoomCard::LiftDistance(int32_t row, float minLift)
{
    // The distance grows by 5 per row, with minLift as the lower bound. With 17, row 3 computes
    // 15.5 and is raised to 17, while row 4 uses its own 20.5. Row 0, the extra row, also falls
    // back to the minimum.
    return std::max(2.5f * static_cast<float>(2 * row - 1) + 3.0f, minLift);
}

// --- Wake-up and set-up --------------------------------------------------------

void RoomCard::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    MinLift = 17.0f;
    EnterDelay = 0.2f;
    TrackedStepTime = 0.8f;
    TrackedEndTime = 1.6f;
}

void RoomCard::Awake()
{
    // A card only exists on a dealt floor: without one the checked reads
    // raise the null-reference exception.
    Floor = dynamic_cast<RunGenerator*>(Obj<LevelDatabase>(LevelDatabase::get_Instance())->get_CurrentFloor());
    Map = Checked(Floor)->CardMap;
    CachedTransform = get_transform();
    System::ArrayOf<NuvraEngine::Material*>* materials =
        Obj<NuvraEngine::Renderer>(Obj<GameObject>(CardBody)->GetComponent<NuvraEngine::Renderer>())->get_materials();
    // The shader is taken from the second material slot; a renderer with fewer materials, or an
    // empty slot, leaves DefaultShader untouched.
    if (materials != nullptr && materials->GetLength() > 1 && (*materials)[1] != nullptr)
        DefaultShader = (*materials)[1]->get_shader();
}

void RoomCard::Setup(RoomData* data)
{
    // Bound before anything else, because ApplyRestingDepth further down reads the record through
    // Record(). A null record raises the exception here, before the card has been moved.
    Data = Checked(data);
    MarkedAtSetup = data->get_IsMarked();
    SetLabel(true);
    NuvraEngine::Transform* own = get_transform();
    own->set_localScale(Vector3(kCardScale, kCardScale, kCardScale));
    const int32_t index = data->Index;
    // Only board indices have a slot. Negative ones and those from kExtraRowStart up take the
    // other branch, with Row 0.
    if (index >= 0 && index < kExtraRowStart)
    {
        Row = BoardRow(index);
        Vector3 place = SlotPosition(index);
        float tilt = 0.0f;
        if (CurrentGameMode() == 0)
        {
            // Mode 0 scatters the cards at random, with half as much vertical as horizontal
            // offset. Other modes keep the exact slot and take the tilt from the index, so their
            // layout is repeatable.
            const float jitterX = NuvraEngine::Random::Range(-MaxJitter, MaxJitter);
            const float jitterY = 0.5f * NuvraEngine::Random::Range(-MaxJitter, MaxJitter);
            tilt = static_cast<float>(NuvraEngine::Random::Range(-MaxTilt, MaxTilt));
            if (NuvraEngine::Random::Range(0, 5) == 0)
                tilt = 0.0f;
            place.x += jitterX;
            place.y += jitterY;
        }
        else
        {
            tilt = FixedTilt(index);
        }
        // This comes after both tilt choices, so a marked card lies straight in each game mode.
        if (data->IsMarked)
            tilt = 0.0f;
        own->set_localPosition(place);
        own->set_localRotation(Quaternion::Euler(0.0f, 180.0f, tilt));
        // Stored with the jitter but with z still 0. ResetPlacement can therefore restore the same
        // scatter without drawing new random numbers, and has to add the depth itself.
        slotPosition = place;
    }
    else
    {
        // The extra row's panel places its visible cards; until it is open
        // a card waits at the row's origin.
        Row = 0;
        own->set_localPosition(Vector3(0.0f, 0.0f, 0.0f));
        own->set_localRotation(Quaternion::Euler(0.0f, 180.0f, 0.0f));
        slotPosition = Vector3(0.0f, 0.0f, 0.0f);
        if (data->CardStateB)
            Flip(true);
    }
    // Has to follow both branches: each one writes a position with z = 0, and the depth depends on
    // the Row they set.
    ApplyRestingDepth();
    ApplyTextures();
    if (data->Category == 5 && data->SpecialFlag)
    {
        // The model waits still until the pick's unlock plays it; its view
        // component comes with the pick's own content.
        if (Obj<GameObject>(SpecialCardPrefab))
        {
            GameObject* special = static_cast<GameObject*>(
                NuvraEngine::Object::Instantiate(SpecialCardPrefab, own->get_position(), own->get_rotation()));
            special->get_transform()->set_parent(own);
            // Local scale 1 under the parent makes the model take on the card's own scale of
            // kCardScale.
            special->get_transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
            NuvraEngine::Animator* animator = special->GetComponent<NuvraEngine::Animator>();
            if (Obj<NuvraEngine::Animator>(animator))
                animator->set_speed(0.0f);
        }
        // The forced flip happens for this kind of card even when no prefab is set.
        Flip(true);
    }
    ApplyConcealment();
    RefreshState();
}

RoomData* RoomCard::Record()
{
    return Checked(Data);
}

// --- Depth, lift and drop-back ----------------------------------------------------

void RoomCard::ApplyRestingDepth()
{
    // Computed anew from the row and the record on each call, so a change to either shows in z
    // only after the next call. The x and y of the card are kept.
    Depth = RestingDepth(Row, Record()->IsHiddenCard, Record()->FloorLevel);
    NuvraEngine::Transform* own = get_transform();
    Vector3 place = own->get_localPosition();
    place.z = Depth;
    own->set_localPosition(place);
}

void RoomCard::SetHighlighted(bool on)
{
    IsHighlighted = on;
    // A lift still running would go on writing z after the card was put back to rest, or compete
    // with the new lift. It is stopped before either path below starts.
    if (liftRoutine != nullptr)
        StopCoroutine(liftRoutine);
    liftRoutine = nullptr;
    if (on)
        liftRoutine = StartCoroutine(Lift(0.1f));
    else
        ApplyRestingDepth();
    SetActiveIfThere(HighlightObject, on);
}

void RoomCard::ResetPlacement()
{
    SetActiveIfThere(HighlightObject, false);
    get_transform()->set_localPosition(slotPosition);
    // slotPosition carries no depth, so z must be set again after the position is restored.
    // Rotation is not touched.
    ApplyRestingDepth();
}

System::Collections::IEnumerator* RoomCard::Lift(float duration)
{
    return LiftBody(duration);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::LiftBody(float duration)
{
    NuvraEngine::Transform* own = get_transform();
    const float from = own->get_localPosition().z;
    // The target is relative to the z the card has when the lift starts, not to Depth. A shown row
    // 4 card on level 0 rests at 7.5 - 28.5 = -21 and rises by 20.5 to -41.5.
    const float to = from - LiftDistance(Row, MinLift);
    const float start = NuvraEngine::Time::get_time();
    for (;;)
    {
        // A duration of zero or less gives k = 1 at once, so the card reaches its target in the
        // first pass, with no division by zero and no wait. Otherwise k is capped at 1, so a long
        // frame cannot overshoot.
        const float k = duration > 0.0f ? std::min((NuvraEngine::Time::get_time() - start) / duration, 1.0f) : 1.0f;
        // The position is read again in each pass and only z is replaced, so x and y changes made
        // elsewhere during the lift survive.
        Vector3 place = own->get_localPosition();
        place.z = from + (to - from) * k;
        own->set_localPosition(place);
        if (k >= 1.0f)
            co_return;
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
}

System::Collections::IEnumerator* RoomCard::DropBack(float duration)
{
    return DropBackBody(duration);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::DropBackBody(float duration)
{
    // Refreshes Depth, which is read just below as the end point of the drop.
    ApplyRestingDepth();
    NuvraEngine::Transform* own = get_transform();
    const float resting = Depth;
    // The drop starts in front of the resting place by 4 * Row + 1, but at least MinLift. With
    // MinLift at 17, rows up to 4 start 17 ahead and row 5 starts 21 ahead.
    const float from = resting - std::max(4.0f * static_cast<float>(Row) + 1.0f, MinLift);
    Vector3 place = own->get_localPosition();
    place.z = from;
    own->set_localPosition(place);
    // Without AnimateDrop the routine ends here and leaves the card at the forward z.
    if (!AnimateDrop)
        co_return;
    const float start = NuvraEngine::Time::get_time();
    for (;;)
    {
        const float k = duration > 0.0f ? std::min((NuvraEngine::Time::get_time() - start) / duration, 1.0f) : 1.0f;
        place = own->get_localPosition();
        place.z = from + (resting - from) * k;
        own->set_localPosition(place);
        if (k >= 1.0f)
            co_return;
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    }
}

// --- Fly-in ---------------------------------------------------------------------------

System::Collections::IEnumerator* RoomCard::FlyIn(RoomCard* card, Vector3 from, float speed)
{
    return FlyInBody(card, from, speed);
}

// Moves the card passed in, which need not be this one. That card must already stand at its
// destination, because the final pose is read from it before it is moved to the start point.
Nuvra::Vorpex::ManagedEnumerator RoomCard::FlyInBody(RoomCard* card, Vector3 from, float speed)
{
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kFlySound));
    NuvraEngine::Transform* moved = Obj<RoomCard>(card)->get_transform();
    const Vector3 finalPosition = moved->get_position();
    const Quaternion finalRotation = moved->get_rotation();
    // Local depth is saved because setting the world position to `from` overwrites it. Putting it
    // back keeps the card at its own depth when the flight begins.
    const float localZ = moved->get_localPosition().z;
    moved->set_position(from);
    const bool jitter = CurrentGameMode() == 0;
    Vector3 place = moved->get_localPosition();
    if (jitter)
        place.x += static_cast<float>(NuvraEngine::Random::Range(-20, 20));
    place.z = localZ;
    moved->set_localPosition(place);
    const float tilt = jitter ? static_cast<float>(NuvraEngine::Random::Range(30, 50)) : 40.0f;
    moved->set_localRotation(Quaternion::Euler(0.0f, 180.0f, tilt));
    // Read back in world space after the local offset and tilt were applied, so the interpolation
    // starts exactly where the card now is.
    const Vector3 startPosition = moved->get_position();
    const Quaternion startRotation = moved->get_rotation();
    // A card dealt onto its own slot, or at no speed, lands at once.
    const float distance = Vector3::Distance(finalPosition, startPosition);
    // Speed is in world units per second: a distance of 650 at speed 1300 takes 0.5 seconds.
    const float duration = speed > 0.0f ? distance / speed : 0.0f;
    const float end = NuvraEngine::Time::get_time() + duration;
    while (duration > 0.0f && NuvraEngine::Time::get_time() < end)
    {
        // k is the fraction of time left and runs from 1 down towards 0, which is why the final
        // pose is the first argument of both Lerp calls. The loop condition keeps duration above
        // zero for this division.
        const float k = (end - NuvraEngine::Time::get_time()) / duration;
        moved->set_position(Vector3::Lerp(finalPosition, startPosition, k));
        moved->set_rotation(Quaternion::Lerp(finalRotation, startRotation, k));
        co_yield nullptr;
    }
    // The loop ends before k is exactly 0, so the last step is written here; this is also the
    // whole landing when duration is 0.
    moved->set_position(finalPosition);
    moved->set_rotation(finalRotation);
}

// --- Timed effect objects -----------------------------------------------------------

System::Collections::IEnumerator* RoomCard::ShowEffectFor(GameObject* target, float seconds)
{
    return ShowEffectBody(target, seconds);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::ShowEffectBody(GameObject* target, float seconds)
{
    SetActiveIfThere(target, true);
    SetActiveIfThere(EffectBackdropA, true);
    SetActiveIfThere(EffectBackdropB, true);
    co_yield NuvraEngine::WaitForSeconds::New(seconds);
    SetActiveIfThere(target, false);
    SetActiveIfThere(EffectBackdropA, false);
    SetActiveIfThere(EffectBackdropB, false);
}

System::Collections::IEnumerator* RoomCard::FlashFor(bool on, float delay)
{
    return FlashBody(on, delay);
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::FlashBody(bool on, float delay)
{
    co_yield NuvraEngine::WaitForSeconds::New(delay);
    // Chosen once and kept across the wait, so the object that was shown is the one hidden two
    // seconds later.
    GameObject* shown = on ? FlashOn : FlashOff;
    SetActiveIfThere(shown, true);
    co_yield NuvraEngine::WaitForSeconds::New(2.0f);
    SetActiveIfThere(shown, false);
}

// Starts its coroutine itself, unlike ShowEffectFor and FlashFor, whose enumerators the caller
// must start.
void RoomCard::FlashObject(GameObject* target)
{
    StartCoroutine(FlashObjectBody(target));
}

Nuvra::Vorpex::ManagedEnumerator RoomCard::FlashObjectBody(GameObject* target)
{
    SetActiveIfThere(target, true);
    co_yield NuvraEngine::WaitForSeconds::New(0.3f);
    SetActiveIfThere(target, false);
}

void RoomCard::PlayModifierReveal()
{
    if (!Record()->HasModifier || Record()->ModifierKind != 11)
        return;
    StartCoroutine(ShowEffectFor(ModifierEffectObject, 1.0f));
    // The delay equals the effect's one second, so FlashOff appears as the effect goes and stays
    // until about three seconds after the call.
    StartCoroutine(FlashFor(false, 1.0f));
    GameAudioManager::PlaySound(Nuvra::Vorpex::NewString(kModifierSound));
}

void RoomCard::ShowMarkerVariant(bool first)
{
    // Only switches the chosen variant on; the other one keeps the state it had.
    SetActiveIfThere(first ? MarkerVariantA : MarkerVariantB, true);
}

void RoomCard::HideContentHint()
{
    SetActiveIfThere(ContentHint, false);
}
} // namespace Game
