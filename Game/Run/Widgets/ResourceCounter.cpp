/*
 * Keeps a label in step with a resource amount, moving at once on a loss and through a counted,
 * flying delta on a gain. Target is the wanted value and Shown the one on the label. Update
 * refreshes Target for level database kinds, then either copies it into Shown or starts
 * DeltaRoutine. The routine works on the gap between the two and adds what it counted to Shown
 * when the delta lands. IsAnimating keeps Update from starting a second routine meanwhile, and
 * EnableFrame holds animation back just after enabling.
 */
#include "Game/Run/Widgets/ResourceCounter.h"

#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Vector3;

// Asks the engine's own object-to-bool conversion instead of comparing the pointer with null.
bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }

// A counter without a label skips the text, so its values and timing still run.
void Show(UILabel* label, const std::string& text)
{
    if (Alive(label))
        label->SetText(NewString(text.c_str()));
}

// floor(v / 100) and what is left, for negative values too.
void Split(int32_t value, int32_t& hundreds, int32_t& rest)
{
    // Rounds down rather than toward zero, which keeps the rest within 0 to 99: 250 gives 2 and
    // 50, -250 gives -3 and 50.
    hundreds = static_cast<int32_t>(std::floor(static_cast<double>(value) / 100.0));
    rest = value - 100 * hundreds;
}
} // namespace

std::string ResourceCounter::TwoPartText(int32_t hundreds, int32_t rest)
{
    char text[32];
    // The rest is padded to two digits, so 3 and 5 give "3.05". Taking its absolute value keeps a
    // second minus sign out of the text.
    std::snprintf(text, sizeof(text), "%d.%02d", hundreds, std::abs(rest));
    return text;
}

void ResourceCounter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    Kind = 0;
    // With these defaults a gain lands about one second (0.833 + 0.166) after its last counting
    // step.
    HoldTime = 0.833f;
    FlyTime = 0.166f;
}

void ResourceCounter::HideIndicator()
{
    if (Alive(DeltaIndicator))
        DeltaIndicator->SetActive(false);
}

// The home position is read here, before any flight has moved the indicator; each run of
// DeltaRoutine starts from it.
void ResourceCounter::Awake()
{
    if (Alive(DeltaIndicator))
        DeltaHome = DeltaIndicator->get_transform()->get_localPosition();
    HideIndicator();
}

void ResourceCounter::OnEnable()
{
    EnableFrame = NuvraEngine::Time::get_frameCount();
    HideIndicator();
    // A routine cut off before its last line would leave this flag set, and Update would then
    // never start another.
    IsAnimating = false;
    if (Kind != kExternalKind)
        Target = LevelDatabase::GetResourceAmount(Kind);
    // Whatever changed while the counter was disabled appears without a count.
    Shown = Target;
    Refresh();
}

void ResourceCounter::Update()
{
    if (Kind != kExternalKind)
        Target = LevelDatabase::GetResourceAmount(Kind);
    // Enabled at frame 100, the counter copies the target through frame 105 and can animate from
    // frame 106.
    if (NuvraEngine::Time::get_frameCount() <= EnableFrame + kSettleFrames)
    {
        Shown = Target;
        Refresh();
        return;
    }
    if (IsAnimating || Target == Shown)
        return;
    // A loss read from the level database shows at once, as one set from
    // outside does; only gains are counted up.
    if (Target < Shown)
    {
        Shown = Target;
        Refresh();
        return;
    }
    StartCoroutine(DeltaRoutine());
}

void ResourceCounter::SetValue(int32_t value)
{
    Target = value;
    Shown = value;
    Refresh();
}

// A gain just moves Target and is left for Update to animate. For kinds other than the external
// one, Update overwrites Target with the database amount.
void ResourceCounter::SetTarget(int32_t value)
{
    const int32_t old = Target;
    Target = value;
    if (value < old)
    {
        // Shown drops by the same amount as Target, so a count in progress keeps its goal. With
        // Shown 12 and Target 20, a new target of 17 makes Shown 9 and leaves the pending delta at
        // 8.
        Shown += value - old;
        Refresh();
    }
}

void ResourceCounter::Refresh()
{
    if (!TwoPart)
    {
        Show(ValueLabel, std::to_string(Shown));
        return;
    }
    // Two-part values are never shown below zero.
    const int32_t value = std::max(Shown, 0);
    int32_t hundreds = 0;
    int32_t rest = 0;
    Split(value, hundreds, rest);
    Show(ValueLabel, TwoPartText(hundreds, rest));
}

// A plus sign is added for gains alone; a negative number brings its own minus, and zero has no
// sign.
void ResourceCounter::ShowDelta(int32_t delta)
{
    std::string number = std::to_string(delta);
    if (TwoPart)
    {
        int32_t hundreds = 0;
        int32_t rest = 0;
        Split(delta, hundreds, rest);
        number = TwoPartText(hundreds, rest);
    }
    Show(DeltaLabel, delta > 0 ? kGainPrefix + number : number);
}

void ResourceCounter::SpawnLandingEffect()
{
    if (!Alive(EffectPrefab))
        return;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (!Alive(spawner))
        return;
    // Without a separate anchor the effect appears at the counter itself.
    NuvraEngine::Transform* anchor = Alive(EffectAnchor) ? EffectAnchor : get_transform();
    spawner->Spawn(EffectPrefab, anchor, anchor->get_position(), NuvraEngine::Quaternion::get_identity(), kEffectLifetime);
}

// Runs in three stages: count the delta up and hold it, fly it to the counter, then add it to
// Shown. HoldTime must be above zero for any counting to happen, as the hold test guards the
// counting loop.
Nuvra::Vorpex::ManagedEnumerator ResourceCounter::DeltaRoutine()
{
    IsAnimating = true;
    if (Alive(DeltaIndicator))
    {
        DeltaIndicator->get_transform()->set_localPosition(DeltaHome);
        DeltaIndicator->SetActive(true);
    }
    float timer = 0.0f;
    int32_t shownDelta = 0;
    int32_t counter = 0;
    // Counting and holding: the hold test first, then one frame per step.
    while (timer < HoldTime)
    {
        co_yield nullptr;
        timer += UnscaledClock::GetDeltaTime();
        // Read again after each yield, because Target and Shown can both change between frames.
        int32_t diff = Target - Shown;
        while (shownDelta != diff)
        {
            // The counter sets the pace through StepFor. In plain mode the first seven steps are 1
            // and the eighth is 3; in two-part mode it grows by 6, giving steps of 1, 3, 5, 7, 7
            // and 63.
            counter += TwoPart ? 6 : 1;
            const int32_t step = StepFor(counter);
            // Moves toward the gap from either side and stops exactly on it. For a gain of 8,
            // seven single steps reach 7, and the next step of 3 is cut to 8. If the target falls
            // during the count, the delta runs back down.
            shownDelta = shownDelta < diff ? std::min(shownDelta + step, diff) : std::max(shownDelta - step, diff);
            ShowDelta(shownDelta);
            co_yield nullptr;
            // The hold starts over after every counting step.
            timer = UnscaledClock::GetDeltaTime();
            diff = Target - Shown;
        }
    }

    SpawnLandingEffect();
    float spent = 0.0f;
    // A FlyTime of zero skips the loop, so the division below never sees it.
    while (spent < FlyTime)
    {
        co_yield nullptr;
        spent += UnscaledClock::GetDeltaTime();
        const float progress = std::min(spent / FlyTime, 1.0f);
        // Checked on each frame, since the indicator may disappear between yields. The flight ends
        // at its parent's local origin.
        if (Alive(DeltaIndicator))
            DeltaIndicator->get_transform()->set_localPosition(Vector3::Lerp(DeltaHome, Vector3(0.0f, 0.0f, 0.0f), progress));
    }

    // Adds what was counted instead of copying Target, which may have moved during the flight. If
    // Shown is 12, the delta 8 and Target now 25, Shown becomes 20 and Update starts a new count
    // for the remaining 5.
    Shown += shownDelta;
    Refresh();
    HideIndicator();
    IsAnimating = false;
}
} // namespace Game

// The fields marked not serialized hold running state; the public ones are the counter's settings,
// plus the home position Awake records.
VORPEX_BEGIN_CLASS(Game::ResourceCounter, "Game", "ResourceCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Kind, kFieldPublic)
    VORPEX_FIELD(ValueLabel, kFieldPublic)
    VORPEX_FIELD(DeltaIndicator, kFieldPublic)
    VORPEX_FIELD(DeltaLabel, kFieldPublic)
    VORPEX_FIELD(DeltaHome, kFieldPublic)
    VORPEX_FIELD(EffectPrefab, kFieldPublic)
    VORPEX_FIELD(EffectAnchor, kFieldPublic)
    VORPEX_FIELD(Target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HoldTime, kFieldPublic)
    VORPEX_FIELD(FlyTime, kFieldPublic)
    VORPEX_FIELD(TwoPart, kFieldPublic)
    VORPEX_FIELD(IsAnimating, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EnableFrame, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetValue)
    VORPEX_METHOD(SetValueNow)
    VORPEX_METHOD(SetTarget)
    VORPEX_METHOD(GetPendingDelta)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(ShowDelta)
VORPEX_END_CLASS()
