// The heart bar: polling the player's hearts and maximum, one animated
// step per change, the flashes and shake on real-time play, and the
// maximum-raised sequence with its portrait effect.

#include "Game/UI/Panels/HeartBar.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiManager.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

// The level data's resource kind of the player's hearts.
constexpr int32_t kHeartsResource = 1;

bool Alive(NuvraEngine::Object* object)
{
    return NuvraEngine::Object::op_Implicit(object);
}

void SetActiveIfAlive(GameObject* gameObject, bool active)
{
    if (Alive(gameObject))
        gameObject->SetActive(active);
}

PlayerCharacter* LivePlayer()
{
    PlayerCharacter* player = CurrentPlayerOrNone();
    return Alive(player) ? player : nullptr;
}

Kite::KiteSprite* SpriteOf(GameObject* icon)
{
    return Alive(icon) ? icon->GetComponentInChildren<Kite::KiteSprite>(true) : nullptr;
}

// Flashes and the shake only accompany play at normal speed.
bool RealTime()
{
    return NuvraEngine::Time::get_timeScale() == 1.0f;
}

// Moves the widget's pivot without moving what it draws: the widget's
// transform follows the pivot across its rectangle. The row lays hearts out
// by their left edge, and a pop re-centres them so they grow from the middle.
void SetPivotInPlace(Kite::KiteSprite* widget, Kite::Pivot value)
{
    // The offsets are fractions of the widget's size, so their change times the width and the
    // local scale gives the shift. Going from offset 0 to 0.5 on a widget 40 wide at scale 2 moves
    // the transform 0.5 * 40 * 2 = 40 along x.
    const NuvraEngine::Vector2 before = widget->get_PivotOffset();
    widget->set_Pivot(value);
    const NuvraEngine::Vector2 after = widget->get_PivotOffset();
    NuvraEngine::Transform* transform = widget->get_transform();
    const NuvraEngine::Vector3 scale = transform->get_localScale();
    NuvraEngine::Vector3 position = transform->get_localPosition();
    position.x += (after.x - before.x) * static_cast<float>(widget->get_Width()) * scale.x;
    position.y += (after.y - before.y) * static_cast<float>(widget->get_Height()) * scale.y;
    transform->set_localPosition(position);
}

// Waits that many seconds of unscaled time, so a pop also ends while paused.
Nuvra::Vorpex::ManagedEnumerator WaitUnscaled(float seconds)
{
    // Time is added after the yield, so 0.1 seconds at 0.04 a frame takes three frames. Zero or
    // less ends without yielding.
    float waited = 0.0f;
    while (waited < seconds)
    {
        co_yield nullptr;
        waited += NuvraEngine::Time::get_unscaledDeltaTime();
    }
}
} // namespace

void HeartBar::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    totalWidth = kDefaultTotalWidth;
    fullSprite = NewString("heart_full");
    emptySprite = NewString("heart_empty");
    alternateSprite = NewString("heart_alt");
    portraits = Nuvra::Vorpex::New<ObjectList>();
    icons = Nuvra::Vorpex::New<ObjectList>();
}

// The bar starts full, and Update then steps it down to the real count: with a maximum of 5 and 3
// hearts left it goes 5, 4, 3. Without a player both values are 0, so a player found later counts
// as a raised maximum.
void HeartBar::Start()
{
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Alive(registry))
        registry->set_HeartBar(get_gameObject());
    PlayerCharacter* player = LivePlayer();
    maximum = shown = player != nullptr ? player->get_MaxHearts() : 0;
    // ShakeRoutine and ReturnShakeTarget both work from this position, so it must be read before
    // the first shake.
    if (Alive(shakeTarget))
        shakeBase = shakeTarget->get_transform()->get_localPosition();
    UiManager::BuildHeartIcons(this);
}

// The maximum is settled before the hearts, which are then compared on a later frame. While
// MaximumSequence runs, polling stops, as the sequence steps the hearts itself.
void HeartBar::Update()
{
    if (maximumRunning)
        return;
    PlayerCharacter* player = LivePlayer();
    if (player == nullptr)
        return;
    const int32_t playerMaximum = player->get_MaxHearts();
    if (playerMaximum != maximum)
    {
        OnMaximumChanged(maximum < playerMaximum);
        Redraw();
        return;
    }
    if (player->get_AltHeartDisplay() != alternateDisplay)
    {
        alternateDisplay = player->get_AltHeartDisplay();
        Redraw();
    }
    // SetShown drops calls while a step is busy, but the difference remains and is found again on
    // a later frame, so an animated loss of 3 hearts becomes three steps.
    const int32_t current = LevelDatabase::GetResourceAmount(kHeartsResource);
    if (current != shown)
        SetShown(current);
}

void HeartBar::OnDisable()
{
    // Deactivation ends the bar's coroutines: the maximum update they were
    // running is finished here, and neither flag may outlive them, or the
    // bar would ignore every change once it is active again.
    if (maximumRunning)
        SyncMaximum();
    maximumRunning = false;
    busy = false;
}

// Clearing the flag first keeps ResetVisuals from calling SyncMaximum, which would rebuild the
// icons of a bar that is going away.
void HeartBar::OnDestroy()
{
    maximumRunning = false;
    ResetVisuals();
    StopAllCoroutines();
}

// With maximum 5 and shown 3, icons 0 to 2 are full and 3 and 4 empty. The icon count bounds the
// loop too, because it can differ from maximum until the row is rebuilt.
void HeartBar::Redraw()
{
    const int32_t count = icons != nullptr ? icons->GetCount() : 0;
    for (int32_t index = 0; index < maximum && index < count; ++index)
    {
        Kite::KiteSprite* sprite = SpriteOf((*icons)[index]);
        if (sprite == nullptr)
            continue;
        sprite->set_SpriteName(alternateDisplay ? alternateSprite : index < shown ? fullSprite : emptySprite);
    }
}

void HeartBar::SyncMaximum()
{
    if (PlayerCharacter* player = LivePlayer())
        maximum = player->get_MaxHearts();
    UiManager::BuildHeartIcons(this);
}

// The coroutines stop first, so none can switch a flash on or move the shake target after the
// reset. busy must be cleared with them: the coroutines that would have done so are gone, and
// SetShown would refuse every later step. maximumRunning is read before it is cleared, since it
// tells whether a rebuild is still owed.
void HeartBar::ResetVisuals()
{
    StopAllCoroutines();
    if (maximumRunning)
        SyncMaximum();
    SetPortraitActive(false);
    maximumRunning = false;
    busy = false;
    SetActiveIfAlive(damageFlash, false);
    SetActiveIfAlive(healFlash, false);
    ReturnShakeTarget();
}

void HeartBar::OnMaximumChanged(bool raised)
{
    ResetVisuals();
    // Holds Update off until SyncMaximum has stored the new maximum; otherwise the next frame
    // would find the same difference and restart the sequence.
    maximumRunning = true;
    if (raised && !BlockingPanelActive())
    {
        SoundFacade::Play(maximumSound, false);
        SetPortraitActive(false);
        SetPortraitActive(true);
        StartCoroutine(MaximumSequence());
        return;
    }
    SyncMaximum();
    maximumRunning = false;
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::MaximumSequence()
{
    // Both deadlines count from the start of the sequence: with delays of 1 and 3 seconds the row
    // is rebuilt at 1 and the portrait goes off at 3, not at 4.
    const float first = NuvraEngine::Time::get_time() + firstMaximumDelay;
    const float second = NuvraEngine::Time::get_time() + secondMaximumDelay;
    while (NuvraEngine::Time::get_time() < first)
        co_yield nullptr;
    SyncMaximum();
    co_yield nullptr;
    Redraw();
    // The hearts gained with the maximum show at once, one step per call,
    // without the heal flash (the sequence is still running).
    const int32_t current = LevelDatabase::GetResourceAmount(kHeartsResource);
    for (;;)
    {
        // SetShown returns at once while busy is set, so each pass clears it. The check below
        // relies on StartCoroutine running StepRoutine up to its first yield, by which time shown
        // has moved. From 3 to 5 the passes give 4, 5 and 5 again, and the unchanged value ends
        // the loop.
        busy = false;
        const int32_t before = shown;
        SetShown(current);
        if (shown == before)
            break;
    }
    while (NuvraEngine::Time::get_time() < second)
        co_yield nullptr;
    maximumRunning = false;
    SetPortraitActive(false);
    Redraw();
}

// An accepted call uses up the player's skip request. Unanimated, shown jumps straight to value,
// so 5 to 2 is one change; animated, StepRoutine moves it by one and the caller has to call again
// for the rest.
void HeartBar::SetShown(int32_t value)
{
    if (busy)
        return;
    busy = true;
    PlayerCharacter* player = LivePlayer();
    const bool animated = !BlockingPanelActive() && !(player != nullptr && player->get_SkipHeartAnimation());
    if (player != nullptr)
        player->set_SkipHeartAnimation(false);
    if (!animated)
    {
        shown = value;
        Redraw();
        busy = false;
        return;
    }
    StartCoroutine(StepRoutine(value));
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::StepRoutine(int32_t value)
{
    // A loss from 5 to 4 pops index 4, the heart just lost (old - 1); a gain from 3 to 4 pops
    // index 3, the heart just filled (shown - 1). shown changes before the first yield because
    // MaximumSequence reads it right after SetShown.
    const int32_t old = shown;
    shown += value > shown ? 1 : (value < shown ? -1 : 0);
    // BusyTimer and PopHeart both clear busy, so whichever ends first lets the next step start.
    StartCoroutine(BusyTimer());
    if (old > shown)
    {
        StartCoroutine(DamageSequence());
        co_yield StartCoroutine(PopHeart(old - 1, alternateSprite));
    }
    else
    {
        if (!maximumRunning)
            StartCoroutine(HealSequence());
        co_yield StartCoroutine(PopHeart(shown - 1, fullSprite));
    }
    // A lost heart still wears the alternate sprite from its pop, and this redraw sets its regular
    // one. Waiting for busy keeps it from overwriting the sprite of a step that has begun
    // meanwhile.
    while (busy)
        co_yield nullptr;
    if (icons != nullptr && icons->GetCount() > 0)
        Redraw();
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::BusyTimer()
{
    co_yield StartCoroutine(WaitUnscaled(busyTime));
    busy = false;
}

// The time scale is checked once, at the start. The shake runs beside the flash on its own
// unscaled clock, so either may end first.
Nuvra::Vorpex::ManagedEnumerator HeartBar::DamageSequence()
{
    if (!RealTime())
        co_return;
    SetActiveIfAlive(damageFlash, true);
    StartCoroutine(ShakeRoutine());
    co_yield NuvraEngine::WaitForSeconds::New(damageFlashTime);
    SetActiveIfAlive(damageFlash, false);
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::HealSequence()
{
    if (!RealTime())
        co_return;
    SetActiveIfAlive(healFlash, true);
    co_yield NuvraEngine::WaitForSeconds::New(healFlashTime);
    SetActiveIfAlive(healFlash, false);
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::ShakeRoutine()
{
    // Each offset is added to shakeBase, not to the current position, so the offsets never add up:
    // a base x of 100 stays within 95 to 104.
    float elapsed = 0.0f;
    while (elapsed < shakeTime)
    {
        if (Alive(shakeTarget))
        {
            const float x = static_cast<float>(NuvraEngine::Random::Range(kShakeMin, kShakeMax));
            const float y = static_cast<float>(NuvraEngine::Random::Range(kShakeMin, kShakeMax));
            shakeTarget->get_transform()->set_localPosition(
                NuvraEngine::Vector3(shakeBase.x + x, shakeBase.y + y, shakeBase.z));
        }
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime();
    }
    ReturnShakeTarget();
}

Nuvra::Vorpex::ManagedEnumerator HeartBar::PopHeart(int32_t index, System::String* sprite)
{
    // A gain step that leaves shown at 0 passes index -1. Like an index past the row it yields no
    // icon, and only busy is cleared.
    GameObject* icon = icons != nullptr && index >= 0 && index < icons->GetCount() ? (*icons)[index] : nullptr;
    if (Kite::KiteSprite* widget = SpriteOf(icon))
    {
        widget->set_SpriteName(sprite);
        SetPivotInPlace(widget, static_cast<Kite::Pivot>(kPopPivot));
        widget->set_Depth(kPopDepth);
        auto* tweener = icon->GetComponentInChildren<Kite::KiteTweener>(true);
        if (Alive(tweener))
        {
            tweener->ResetToBeginning();
            tweener->PlayForward();
            co_yield StartCoroutine(WaitUnscaled(tweener->duration));
        }
    }
    busy = false;
}

bool HeartBar::BlockingPanelActive()
{
    UiManager* ui = UiManager::get_Instance();
    return Alive(ui) && ui->FindAndActivatePanel(NewString(Names::kHeartBarBlockingPanel)) != nullptr;
}

// With four portraits, kind 2 gives entry 2, while kind 7 or a dead entry falls back to entry 0.
// The choice is made on each call, so switching off reaches the portrait that was switched on only
// while the selected kind stays the same.
GameObject* HeartBar::Portrait()
{
    const int32_t count = portraits != nullptr ? portraits->GetCount() : 0;
    const int32_t character = SelectedCharacterKind();
    if (character >= 0 && character < count && Alive((*portraits)[character]))
        return (*portraits)[character];
    return count > 0 ? (*portraits)[0] : nullptr;
}

void HeartBar::SetPortraitActive(bool active)
{
    SetActiveIfAlive(Portrait(), active);
}

void HeartBar::ReturnShakeTarget()
{
    if (Alive(shakeTarget))
        shakeTarget->get_transform()->set_localPosition(shakeBase);
}
} // namespace Game

// The public fields follow the header's order, which is their serialized order, so a new one
// belongs at the same place in both.
VORPEX_BEGIN_CLASS(Game::HeartBar, "Game", "HeartBar", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(totalWidth, kFieldPublic)
    VORPEX_FIELD(iconSpacing, kFieldPublic)
    VORPEX_FIELD(iconPrefab, kFieldPublic)
    VORPEX_FIELD(fullSprite, kFieldPublic)
    VORPEX_FIELD(emptySprite, kFieldPublic)
    VORPEX_FIELD(alternateSprite, kFieldPublic)
    VORPEX_FIELD(damageFlash, kFieldPublic)
    VORPEX_FIELD(healFlash, kFieldPublic)
    VORPEX_FIELD(shakeTarget, kFieldPublic)
    VORPEX_FIELD(damageFlashTime, kFieldPublic)
    VORPEX_FIELD(healFlashTime, kFieldPublic)
    VORPEX_FIELD(shakeTime, kFieldPublic)
    VORPEX_FIELD(busyTime, kFieldPublic)
    VORPEX_FIELD(portraits, kFieldPublic)
    VORPEX_FIELD(firstMaximumDelay, kFieldPublic)
    VORPEX_FIELD(secondMaximumDelay, kFieldPublic)
    VORPEX_FIELD(maximumSound, kFieldPublic)
    VORPEX_FIELD(alternateDisplay, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maximumRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(busy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shakeBase, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(icons, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maximum, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(SetShown)
    VORPEX_METHOD(Redraw)
    VORPEX_METHOD(SyncMaximum)
    VORPEX_METHOD(ResetVisuals)
    VORPEX_METHOD(OnMaximumChanged)
    VORPEX_METHOD(get_Maximum)
    VORPEX_METHOD(set_Maximum)
    VORPEX_METHOD(get_Shown)
    VORPEX_METHOD(set_Shown)
    VORPEX_METHOD(get_Icons)
    VORPEX_METHOD(set_Icons)
VORPEX_END_CLASS()
