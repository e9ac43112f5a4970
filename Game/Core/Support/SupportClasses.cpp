// The game core's small shared pieces: the unscaled clock, the particle
// clock, the small records and the console-seconds wait.

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/Debug/DevConsole.h"
#include "Game/Core/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ParticleClock.h"
#include "Game/Core/Support/SmallRecords.h"
#include "Game/Core/Support/UnscaledClock.h"
#include "Game/Player/PlayerCharacter.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Obj;

constexpr int32_t kConsoleScaledClock = 0;
constexpr int32_t kPlayerClock = 1;
constexpr int32_t kHintFontSize = 50;
constexpr const char* kPairFormat = "({0}, {1})";

float ConsoleTimeScale()
{
    return Obj<DevConsole>(DevConsole::get_Instance())->TimeScale;
}

// The player whose time the clock follows, or none: a registry without
// players, or without an entry for the selected character, has no player.
PlayerCharacter* CurrentPlayer()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr || registry->get_Players() == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    registry->get_Players()->TryGetValue(registry->get_SelectedCharacter(), player);
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}

Nuvra::Vorpex::ManagedEnumerator WaitConsole(float seconds)
{
    float elapsed = 0.0f;
    while (elapsed < seconds)
    {
        co_yield nullptr;
        elapsed += NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleTimeScale();
    }
}
} // namespace

float UnscaledClock::GetTime()
{
    return NuvraEngine::Time::get_unscaledTime();
}

float UnscaledClock::GetDeltaTime()
{
    return NuvraEngine::Time::get_unscaledDeltaTime();
}

void ParticleClock::Awake()
{
    systems = GetComponentsInChildren<NuvraEngine::ParticleSystem>();
}

float ParticleClock::FrameStep()
{
    if (clockMode == kConsoleScaledClock)
        return NuvraEngine::Time::get_unscaledDeltaTime() * ConsoleTimeScale();
    float step = NuvraEngine::Time::get_deltaTime();
    if (clockMode == kPlayerClock)
    {
        if (PlayerCharacter* player = CurrentPlayer())
            step *= player->get_TimeFactor();
    }
    return step;
}

void ParticleClock::Update()
{
    const float step = FrameStep();
    for (int32_t index = 0; systems != nullptr && index < systems->GetLength(); ++index)
        Obj<NuvraEngine::ParticleSystem>((*systems)[index])->Simulate(step, false, false);
}

void ParticleClock::Rewind()
{
    for (int32_t index = 0; systems != nullptr && index < systems->GetLength(); ++index)
        Obj<NuvraEngine::ParticleSystem>((*systems)[index])->Simulate(0.0f, false, true);
}

void HintDisplay::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    fontSize = kHintFontSize;
    textColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    scaleTo = NuvraEngine::Vector3(1.0f, 1.0f, 1.0f);
}

System::String* FloatPair::ToString() const
{
    return NuvraEngine::FormatBoxed(kPairFormat, {NuvraEngine::BoxFloat(x), NuvraEngine::BoxFloat(y)});
}

System::String* IntPair::ToString() const
{
    return NuvraEngine::FormatBoxed(kPairFormat, {Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &x),
                                                  Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &y)});
}

namespace
{
constexpr float kReferenceHeight = 1536.0f;
// 0 until computed.
float s_ReferenceWidth = 0.0f;
} // namespace

float ScreenTimeUtil::GetPixelsPerUnit()
{
    return static_cast<float>(NuvraEngine::Screen::get_height()) / kReferenceHeight;
}

float ScreenTimeUtil::GetReferenceWidth()
{
    if (s_ReferenceWidth == 0.0f)
        RefreshScreenMetrics();
    return s_ReferenceWidth;
}

void ScreenTimeUtil::RefreshScreenMetrics()
{
    const int32_t height = NuvraEngine::Screen::get_height();
    // A screen without height (none yet) keeps the square reference.
    s_ReferenceWidth = height > 0 ? kReferenceHeight * static_cast<float>(NuvraEngine::Screen::get_width()) /
                                        static_cast<float>(height)
                                  : kReferenceHeight;
}

NuvraEngine::Coroutine* ScreenTimeUtil::WaitConsoleSeconds(float seconds)
{
    return Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(WaitConsole(seconds));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UnscaledClock, "Game", "UnscaledClock", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ParticleClock, "Game", "ParticleClock", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(clockMode, kFieldPublic)
    VORPEX_FIELD(systems, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Rewind)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::HintDisplay, "Game", "HintDisplay", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(textIndex, kFieldPublic)
    VORPEX_FIELD(fontSize, kFieldPublic)
    VORPEX_FIELD(textColour, kFieldPublic)
    VORPEX_FIELD(tweenPosition, kFieldPublic)
    VORPEX_FIELD(tweenRotation, kFieldPublic)
    VORPEX_FIELD(tweenScale, kFieldPublic)
    VORPEX_FIELD(positionTo, kFieldPublic)
    VORPEX_FIELD(rotationTo, kFieldPublic)
    VORPEX_FIELD(scaleTo, kFieldPublic)
    VORPEX_FIELD(positionStyle, kFieldPublic)
    VORPEX_FIELD(rotationStyle, kFieldPublic)
    VORPEX_FIELD(scaleStyle, kFieldPublic)
    VORPEX_FIELD(tweenTime, kFieldPublic)
    VORPEX_FIELD(startTimedStepA, kFieldPublic)
    VORPEX_FIELD(startTimedStepB, kFieldPublic)
    VORPEX_FIELD(timedValue, kFieldPublic)
    VORPEX_FIELD(timedTarget, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::FloatPair, "Game", "FloatPair", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::IntPair, "Game", "IntPair", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(x, kFieldPublic)
    VORPEX_FIELD(y, kFieldPublic)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PrefabPoolKey, "Game", "PrefabPoolKey", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(prefab, kFieldPublic)
VORPEX_END_CLASS()
