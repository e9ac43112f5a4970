/*
 * Runs a container that the player opens by touching it, from its random contents to its fade-out.
 * Start rolls drop kinds and counts into Contents; the trigger then opens the item or, when it is
 * locked, starts a gauge that costs one key once it has run its time. Open hands over to
 * OpenSequence on the game flow controller, which waits for the animation and then releases the
 * contents as drops. The release sets IsOpened, and Update then times the fade that ends by
 * destroying the game object. PlayerInside and UnlockProgress connect the trigger callbacks with
 * the gauge routine.
 */
#include "Game/Progression/Pickups/ItemPickup.h"

#include "Game/Combat/Util/ChanceUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Debug/ScreenLogList.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/GaugeBar.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <vector>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using NuvraEngine::Quaternion;
using NuvraEngine::Time;
using NuvraEngine::Vector3;

namespace
{
// Also false for an object the engine has destroyed, which a plain pointer test would miss; the
// routines rely on this after each wait.
bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

GaugeBar* BarOf(GameObject* gauge)
{
    return Alive(gauge) ? gauge->GetComponentInChildren<GaugeBar>(true) : nullptr;
}
} // namespace

void ItemPickup::ManagedConstructor()
{
    Attractor::ManagedConstructor();
    UnlockTime = 1.0f;
    OpenDelay = 1.0f;
    FadeDelay = 1.0f;
    FadeDuration = 0.5f;
    SpareCurve = NuvraEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    OpenRenderers = Nuvra::Vorpex::New<RendererList>();
    // AddContent uses the map without a null check, so it has to exist before anything is added,
    // even ahead of Start.
    Contents = Nuvra::Vorpex::New<ContentMap>();
}

void ItemPickup::Start()
{
    Attractor::Start();
    // The roll adds to Contents without clearing it first, so kinds added before Start are not
    // wiped.
    RollContents();
    if (Alive(ContentsPrefab))
    {
        NuvraEngine::Transform* own = get_transform();
        auto* instance = static_cast<GameObject*>(
            NuvraEngine::Object::Instantiate(ContentsPrefab, own->get_position(), own->get_rotation()));
        ContentsInstance = instance;
        if (Alive(instance))
            instance->get_transform()->set_parent(own);
    }
}

void ItemPickup::Update()
{
    Attractor::Update();
    // IsOpened is set when the contents are released, so FadeDelay counts from that moment and not
    // from the touch that began the opening.
    if (!IsOpened)
        return;
    FadeTimer += Time::get_deltaTime();
    // The timer stays past the delay from here on; FadeStarted keeps later frames from starting
    // another fade.
    if (FadeTimer >= FadeDelay && !FadeStarted)
    {
        FadeStarted = true;
        StartCoroutine(FadeOut());
    }
}

void ItemPickup::OnEnable()
{
    ShownIndicatorKind = IsLocked ? kLockedIndicator : kOpenIndicator;
    TargetIndicatorManager::AddTarget(get_gameObject(), ShownIndicatorKind);
}

// The spawner sets the lock after the chest is enabled, so the kind to take
// it out of is the one it was shown under, not the one its flag says now.
void ItemPickup::OnDisable()
{
    TargetIndicatorManager::RemoveTarget(get_gameObject(), ShownIndicatorKind);
    // Lets an item disabled during the quiet period show its message again once it is enabled.
    MessageShown = false;
}

bool ItemPickup::IsPlayer(NuvraEngine::Collider* other)
{
    return Alive(other) && other->CompareTag(NewString(Names::kPlayerTag));
}

void ItemPickup::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Once Open has run, walking back in must not start a second opening or another gauge.
    if (!IsPlayer(other) || IsOpening)
        return;
    // Set before TryUnlock, because the gauge routine reads it after its first wait to choose
    // between filling and draining.
    PlayerInside = true;
    if (IsLocked)
        TryUnlock();
    else
        Open();
}

void ItemPickup::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (IsPlayer(other))
        PlayerInside = false;
}

void ItemPickup::AddContent(int32_t dropKind)
{
    // This only warns: the entry is still stored, and it can still be spawned if it arrives before
    // SpawnContents copies the map.
    if (IsOpening)
        NuvraEngine::Debug::LogWarning(NewString(kAddWhileOpeningWarning));
    Contents->Set(dropKind, 1);
    // OpenSequence reads this flag to decide whether to clear the room's ExtraContent.
    if (dropKind == kBonusContent)
        HasBonusContent = true;
}

void ItemPickup::RollContents()
{
    // This combination skips the tables altogether and holds a single drop of kind 10.
    if (CurrentGameMode() == 2 && ItemKind == 2)
    {
        AddContent(10);
        return;
    }
    LevelDatabase* data = LevelDatabase::get_Instance();
    // The picked index is itself the number of weighted rows to draw: index 0 draws none, index 2
    // draws up to two.
    const int32_t count = ChanceUtil::PickWeightedIndex(Obj<LevelDatabase>(data)->GetDropCountRow(ItemKind));
    // Row i appears weight times, so a uniform draw over the pool is a
    // weighted draw over the rows; removing every copy keeps draws distinct.
    std::vector<int32_t> pool;
    System::ArrayOf<int32_t>* rows[kRowCount] = {};
    for (int32_t i = 0; i < kRowCount; ++i)
    {
        System::ArrayOf<int32_t>* row = data->GetDropKindRow(ItemKind, i);
        rows[i] = row;
        // Column 0 is the weight, columns 1 and 2 the smallest and largest count. Weight 0 means
        // the row is added every time, outside the number of draws; a negative weight keeps it out
        // entirely.
        const int32_t weight = (*Checked(row))[0];
        if (weight == 0)
            AddRowContent(i, row);
        else if (weight > 0)
            pool.insert(pool.end(), static_cast<size_t>(weight), i);
    }
    for (int32_t n = 0; n < count && !pool.empty(); ++n)
    {
        // With weights 3 and 1 for rows 0 and 1 the pool is 0, 0, 0, 1, so row 0 wins three times
        // in four. Erasing its copies leaves just row 1 for the next draw, and an empty pool ends
        // the loop early.
        const int32_t index = pool[static_cast<size_t>(NuvraEngine::Random::Range(0, static_cast<int32_t>(pool.size())))];
        pool.erase(std::remove(pool.begin(), pool.end(), index), pool.end());
        AddRowContent(index, rows[index]);
    }
}

void ItemPickup::AddRowContent(int32_t index, System::ArrayOf<int32_t>* row)
{
    System::ArrayOf<int32_t>& values = *Checked(row);
    // A largest count of 0 makes the row give nothing, though a drawn row has still used up one of
    // the draws.
    if (values[2] == 0)
        return;
    // The upper bound is exclusive for whole numbers, hence the added one: a row with 1 and 3
    // gives 1, 2 or 3.
    const int32_t count = NuvraEngine::Random::Range(values[1], values[2] + 1);
    // The last row stands for several kinds, and all of them get the same rolled count rather than
    // a roll each.
    if (index == kRowCount - 1)
    {
        for (int32_t kind : kBonusRowKinds)
            Contents->Set(kind, count);
        return;
    }
    Contents->Set(kRowKinds[index], count);
}

void ItemPickup::PlayItemSound(const char* const (&table)[3])
{
    // The tables hold three sounds, so other kinds, such as the 3 that ReleaseContents handles,
    // stay silent instead of reading past the end.
    if (ItemKind >= 0 && ItemKind < 3)
        GameAudioManager::PlaySound(NewString(table[ItemKind]));
}

void ItemPickup::TryUnlock()
{
    // Having a key only starts the gauge; none is spent until the gauge has run its full time.
    if (LevelDatabase::GetResourceAmount(LevelDatabase::kKeys) > 0)
    {
        StartCoroutine(UnlockGauge());
        return;
    }
    PlayItemSound(kLockedSounds);
    ShowNeedKeyMessage();
}

void ItemPickup::ShowNeedKeyMessage()
{
    if (MessageShown)
        return;
    MessageShown = true;
    ScreenLogList* log = ScreenLogList::get_Instance();
    if (Alive(log))
        log->AddEntry(NewString(kNeedKeyText));
    StartCoroutine(ClearNeedKeyMessage());
}

Nuvra::Vorpex::ManagedEnumerator ItemPickup::ClearNeedKeyMessage()
{
    co_yield NuvraEngine::WaitForSeconds::New(kNeedKeyMessageSeconds);
    MessageShown = false;
}

void ItemPickup::SetGaugeFill()
{
    GaugeBar* bar = BarOf(GaugeInstance);
    // The bar runs from full to empty: with an UnlockTime of 1.0 and a progress of 0.25 it shows
    // 0.75. The clamp absorbs the last frame's step, which can carry the progress past either end.
    if (bar != nullptr)
        bar->SetFill(std::clamp((UnlockTime - UnlockProgress) / UnlockTime, 0.0f, 1.0f));
}

// Progress lives in a field rather than in the routine, so a player who steps out and returns
// continues from what has not yet drained. The routine ends in one of four ways: opened, no key
// left, fully drained, or handed over to a newer routine.
Nuvra::Vorpex::ManagedEnumerator ItemPickup::UnlockGauge()
{
    NuvraEngine::Transform* own = get_transform();
    // The gauge is created on the first attempt and kept as a child of the item; later attempts
    // show the same one again.
    if (!Alive(GaugeInstance))
    {
        if (Alive(GaugePrefab))
        {
            auto* gauge = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
                GaugePrefab, own->get_position() + Vector3(0.0f, GaugeHeight, 0.0f), Quaternion::get_identity()));
            GaugeInstance = gauge;
            if (Alive(gauge))
                gauge->get_transform()->set_parent(own);
        }
    }
    else
    {
        GaugeInstance->SetActive(true);
    }
    SetGaugeFill();
    if (Alive(GaugeInstance))
        GaugeInstance->get_transform()->set_localScale(Vector3(GaugeScale, GaugeScale, GaugeScale));

    for (;;)
    {
        co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
        if (PlayerInside)
        {
            if (UnlockProgress < UnlockTime)
            {
                UnlockProgress += Time::get_deltaTime();
                SetGaugeFill();
                continue;
            }
            // Asked again because the key seen by TryUnlock may have been spent elsewhere while
            // the gauge ran. Resetting the progress makes the next attempt start over.
            if (LevelDatabase::GetResourceAmount(LevelDatabase::kKeys) < 1)
            {
                UnlockProgress = 0.0f;
                PlayItemSound(kLockedSounds);
                ShowNeedKeyMessage();
                co_return;
            }
            LevelDatabase::AddResource(LevelDatabase::kKeys, -1, false, 0.0f, 0.0f);
            ProgressTracker::AddToStat(NewString(kKeyUsedStat), 1);
            Open();
            co_return;
        }
        // Draining: coming back hands over to the routine the trigger starts.
        bool returned = false;
        while (UnlockProgress > 0.0f)
        {
            UnlockProgress -= Time::get_deltaTime();
            SetGaugeFill();
            co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
            if (PlayerInside)
            {
                returned = true;
                break;
            }
        }
        // Only a complete drain resets and hides the gauge. After a return the newer routine is
        // using both the gauge and the remaining progress, so they are left alone.
        if (!returned)
        {
            UnlockProgress = 0.0f;
            if (Alive(GaugeInstance))
                GaugeInstance->SetActive(false);
        }
        co_return;
    }
}

void ItemPickup::Open()
{
    if (Alive(GaugeInstance))
        GaugeInstance->SetActive(false);
    PlayItemSound(kOpenSounds);
    GameFlowController* flow = GameFlowController::get_Instance();
    // The controller runs the sequence rather than this item, so the sequence does not depend on
    // the item to keep going and can itself notice that the item is gone.
    Obj<GameFlowController>(flow)->StartCoroutine(OpenSequence(this));
    IsOpening = true;
}

namespace
{
// A locked item counts in both statistics. Unlocking leaves IsLocked set, so the flag still tells
// here how the item began.
void CountOpened(ItemPickup* pickup)
{
    ProgressTracker::AddToStat(NewString(ItemPickup::kOpenedStat), 1);
    if (pickup->IsLocked)
        ProgressTracker::AddToStat(NewString(ItemPickup::kOpenedLockedStat), 1);
}
} // namespace

// The pickup can be destroyed while the sequence waits (its room torn
// down): each resume checks it and the sequence ends quietly when it is gone.
Nuvra::Vorpex::ManagedEnumerator ItemPickup::OpenSequence(ItemPickup* pickup)
{
    // Taken before the first wait, as the baseline that the closing loop compares with to notice a
    // stage change.
    const int32_t stage = GameFlowController::get_StageIndex();
    const bool countLater = pickup->CountOnStageChange;
    if (!countLater)
        CountOpened(pickup);
    if (pickup->HasBonusContent)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        Room* room = Alive(registry) ? registry->GetCurrentRoomComponent() : nullptr;
        // Cleared ahead of the waits, so it does not depend on the item lasting until its drops
        // are released.
        if (Alive(room) && room->get_Data() != nullptr)
            room->get_Data()->ExtraContent = false;
    }
    auto* animator = pickup->GetComponentInChildren<NuvraEngine::Animator>();
    if (Alive(animator))
        animator->SetBool(NewString(kOpenParameter), true);
    const float started = Time::get_time();
    co_yield NuvraEngine::WaitForSeconds::New(kOpenAnimationLead);
    if (!Alive(pickup))
        co_return;

    if (Alive(pickup->OpenMaterial) && pickup->OpenRenderers != nullptr)
    {
        for (int32_t i = 0; i < pickup->OpenRenderers->GetCount(); ++i)
        {
            NuvraEngine::Renderer* renderer = (*pickup->OpenRenderers)[i];
            if (Alive(renderer))
                renderer->set_material(pickup->OpenMaterial);
        }
    }
    // OpenDelay counts from the start of the animation, so the time already waited is taken off:
    // with a delay of 1.0 and 0.3 seconds gone, 0.7 remain.
    co_yield NuvraEngine::WaitForSeconds::New(pickup->OpenDelay - (Time::get_time() - started));
    if (!Alive(pickup))
        co_return;

    pickup->ReleaseContents();
    if (Alive(pickup->ContentsInstance))
    {
        auto* particles = pickup->ContentsInstance->GetComponentInChildren<NuvraEngine::ParticleSystem>();
        if (Alive(particles))
            particles->Stop(true);
    }
    if (!countLater)
        co_return;
    while (GameFlowController::get_StageIndex() == stage)
        co_yield nullptr;
    if (Alive(pickup))
        CountOpened(pickup);
}

void ItemPickup::ReleaseContents()
{
    // In this mode the rolled contents give way to money alone: 25 to 34 for kinds 0 and 3, 50 to
    // 59 for kind 1, and 30 for the rest. Kind 2 keeps the content RollContents gave it.
    if (CurrentGameMode() == 2 && ItemKind != 2)
    {
        Contents->Clear();
        const int32_t money = ItemKind == 0 || ItemKind == 3 ? NuvraEngine::Random::Range(25, 35)
                            : ItemKind == 1                  ? NuvraEngine::Random::Range(50, 60)
                                                             : 30;
        Contents->Set(kMoneyKind, money);
    }
    // From here on Update runs the fade timer.
    IsOpened = true;
    // The charge character's money never runs out, and only it has charge.
    if (LevelDatabase::SelectedCharacterIndex() == LevelDatabase::kChargeCharacter)
        Contents->Remove(kMoneyKind);
    else
        Contents->Remove(kChargeKind);
    SpawnContents();
}

void ItemPickup::SpawnContents()
{
    const Vector3 at = ScreenTimeUtil::SnapToNavGraph(get_transform()->get_position());
    // A copy: spawning may call back into the pickup.
    std::vector<std::pair<int32_t, int32_t>> entries;
    for (int32_t i = 0; i < Contents->get_Count(); ++i)
    {
        auto entry = Contents->GetEntryAt(i);
        entries.emplace_back(entry.key, entry.value);
    }
    for (const auto& [kind, count] : entries)
    {
        // Each unit is a drop of its own, so an entry of 30 makes 30 spawn calls, all at the same
        // snapped point.
        for (int32_t n = 0; n < count; ++n)
            PickupSpawner::SpawnDrop(kind, 0, 2, 1, 1, at);
    }
}

Nuvra::Vorpex::ManagedEnumerator ItemPickup::FadeOut()
{
    // Collected once for the whole fade; the contents instance is a child of the item, so its
    // renderers can fade along.
    auto* renderers = GetComponentsInChildren<NuvraEngine::Renderer>();
    const float start = Time::get_time();
    auto setFade = [&](float value) {
        if (renderers == nullptr)
            return;
        for (int32_t i = 0; i < renderers->GetLength(); ++i)
        {
            NuvraEngine::Renderer* renderer = (*renderers)[i];
            if (Alive(renderer) && Alive(renderer->get_material()))
                renderer->get_material()->SetFloat(NewString(kFadeProperty), value);
        }
    };
    for (;;)
    {
        // With a duration of 0.5, 0.125 seconds give t = 0.25 and a fade value of 0.75. A duration
        // of zero or less counts as finished at once, which also avoids the division.
        const float t = FadeDuration > 0.0f ? (Time::get_time() - start) / FadeDuration : 1.0f;
        if (t >= 1.0f)
            break;
        setFade(1.0f - t);
        co_yield nullptr;
    }
    // The loop leaves before writing its last value, so the fade is set to exactly zero here.
    setFade(0.0f);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

// Fields marked as not serialized are run-time state, such as Contents, which Start rolls, and the
// gauge's progress.
VORPEX_BEGIN_CLASS(Game::ItemPickup, "Game", "ItemPickup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(ItemKind, kFieldPublic)
    VORPEX_FIELD(ContentsPrefab, kFieldPublic)
    VORPEX_FIELD(ContentsInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GaugePrefab, kFieldPublic)
    VORPEX_FIELD(GaugeInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GaugeHeight, kFieldPublic)
    VORPEX_FIELD(GaugeScale, kFieldPublic)
    VORPEX_FIELD(OpenRenderers, kFieldPublic)
    VORPEX_FIELD(OpenMaterial, kFieldPublic)
    VORPEX_FIELD(PlayerInside, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(IsLocked, kFieldPublic)
    VORPEX_FIELD(UnlockTime, kFieldPublic)
    VORPEX_FIELD(UnlockProgress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(OpenDelay, kFieldPublic)
    VORPEX_FIELD(FadeDelay, kFieldPublic)
    VORPEX_FIELD(FadeTimer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(IsOpened, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(FadeDuration, kFieldPublic)
    VORPEX_FIELD(SpareCurve, kFieldPublic)
    VORPEX_FIELD(Contents, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(MessageShown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CountOnStageChange, kFieldPublic)
    VORPEX_FIELD(HasBonusContent, kFieldPublic)
    VORPEX_FIELD(IsOpening, kFieldPublic)
    VORPEX_FIELD(FadeStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ShownIndicatorKind, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
    VORPEX_METHOD(AddContent)
    VORPEX_METHOD(Open)
VORPEX_END_CLASS()
