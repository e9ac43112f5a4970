/*
 * Describes the tween component to the managed runtime and registers it together with its helper
 * types. The registration function asks for the class descriptors and drops the results, so it is
 * called for its effect alone. The tables below it lay out the managed fields and methods of
 * TweenEngine and of the TweenSpline class declared inside it. Every listed field is marked as not
 * serialized, so a waking component takes its settings from its argument table and not from saved
 * data. The method names matter too, since a coroutine can be started by its name as text.
 */
#include "Game/Presentation/Tween/NamedTweenPath.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Presentation/Tween/TweenPreset.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
// A managed type that gets a table below belongs in this list too. The presets are the exception:
// they are registered through one call to their own function.
void RegisterTweenClasses()
{
    TweenEngine::VorpexClass();
    // The table of this nested class names TweenEngine as its declaring class through
    // VORPEX_DECLARED_IN, and the engine's own class is requested just before it.
    TweenEngine::TweenSpline::VorpexClass();
    NamedTweenPath::VorpexClass();
    // TweenEngine::ReadArguments accepts boxed values of these three enumerations from the
    // argument table and compares the value's type with them. It reads a NuvraEngine::Space in the
    // same way, but that enumeration belongs to the engine and is not registered here.
    Nuvra::Vorpex::ClassOf<EaseKind>();
    Nuvra::Vorpex::ClassOf<LoopKind>();
    Nuvra::Vorpex::ClassOf<TweenColorProperty>();
    RegisterTweenPresetClasses();
}
} // namespace Game

// The easing curve and the bound step are native function values: they are
// chosen again from the table whenever a tween wakes, so they are no fields
// of the managed layout.
VORPEX_BEGIN_CLASS(Game::TweenEngine, "Game", "TweenEngine", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(tweenId, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(kind, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(variant, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(tweenName, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(easeKind, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(duration, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(delay, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(loopKind, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(isRunning, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(isPaused, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(elapsed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(progress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(delayStartTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isLocal, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isRestarting, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isReversed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(resumeAfterPause, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(usesPhysics, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(arguments, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(space, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(vectorTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(vector2Targets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(colorTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(floatTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rectTargets, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pathSpline, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(audioSource, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(positionBeforeStep, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(positionAfterStep, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(colorProperty, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(lastRealTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(useRealTime, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(delayRanOut, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(host, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateEntriesLayout, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateIsChild, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateMessageIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateTargetIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(updateParamsIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(FixedUpdate)
    VORPEX_METHOD(LateUpdate)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(DelayRoutine)
    VORPEX_METHOD(RestartRoutine)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TweenEngine::TweenSpline, "Game", "TweenSpline", NuvraEngine::kGameScriptImageName, 0)
    VORPEX_FIELD(points, kFieldPublic | kFieldNotSerialized)
    VORPEX_DECLARED_IN(Game::TweenEngine)
VORPEX_END_CLASS()
