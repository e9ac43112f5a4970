/*
 * Plays one audio event from a game object, started by a chosen lifecycle message or by direct
 * calls, at once or after a delay. Awake creates the event instance, reads its parameters and
 * settles whether occlusion can work, in that order, as each step uses the one before. Update then
 * keeps the sound's position and occlusion current. The instance pointer is shared by all of this
 * and may be null or no longer valid, so plays go through EnsureInstance and state queries treat a
 * missing instance as stopped.
 */
#include "Game/World/Audio/SoundEmitter.h"

#include "Game/Presentation/Tween/TweenEngine.h"
#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
using EventAudio::RuntimeManager;
using EventAudio::RuntimeUtils;
using Nuvra::Vorpex::NewString;

// Shared by all emitters, so the first one told of the quit makes every later OnDestroy skip its
// cleanup.
bool SoundEmitter::quitting = false;

namespace
{
constexpr const char* kNoEventLine = "Sound emitter: neither an event asset nor an event path is set";
constexpr const char* kOnceWithoutInstanceLine = "Sound emitter: no event instance to play once for ";
constexpr const char* kNoParameterWarning =
    "Sound emitter: the event has no \"Occlusion\" parameter; occlusion is off for this emitter";
constexpr const char* kListenerWarning =
    "Sound emitter: the occlusion listener is not on a camera; occlusion is off for this emitter";

// The class library's default text of a float: up to seven significant digits.
std::string FloatText(float value)
{
    char text[32];
    // Seven digits hide the float's rounding: 0.15f widens to about 0.150000006 and still prints
    // as 0.15.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

bool Alive(NuvraEngine::Object* object) { return NuvraEngine::Object::op_Implicit(object); }
} // namespace

void SoundEmitter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    occlusionSpeed = 4.0f;
    occludedValue = 0.15f;
}

// ReadParameters raises when no instance was created, so ResolveOcclusion is not reached in that
// case.
void SoundEmitter::Awake()
{
    CreateInstance();
    ReadParameters();
    ResolveOcclusion();
}

void SoundEmitter::Start()
{
    cachedTransform = get_transform();
    // Starts the instance directly, without the retrigger test that the other triggers go through.
    if (playTrigger == kTriggerStart && instance != nullptr)
        instance->start();
}

void SoundEmitter::Update()
{
    UpdateOcclusion();
    // An instance that has become invalid is dropped here, and the next play creates a new one
    // through EnsureInstance.
    if (instance != nullptr && instance->isValid())
        instance->set3DAttributes(RuntimeUtils::To3DAttributes(get_gameObject()));
    else
        instance = nullptr;
}

void SoundEmitter::OnEnable()
{
    if (playTrigger == kTriggerEnable)
        PlayOnNotification();
}

void SoundEmitter::OnDisable()
{
    if (playTrigger == kTriggerDisable)
        PlayOnNotification();
}

// The collider is not looked at, so anything that enters the trigger volume counts.
void SoundEmitter::OnTriggerEnter(NuvraEngine::Collider*)
{
    if (playTrigger == kTriggerEnter)
        PlayOnNotification();
}

void SoundEmitter::OnApplicationFocus(bool focused)
{
    if ((playTrigger == kTriggerFocusGained && focused) || (playTrigger == kTriggerFocusLost && !focused))
        PlayOnNotification();
}

// Common gate of the message triggers. Only the playing state blocks a new start; in any other
// state, or with retriggering allowed, the event is started.
void SoundEmitter::PlayOnNotification()
{
    if (GetPlaybackState() != kStatePlaying || allowRetrigger)
        Play();
}

void SoundEmitter::OnDestroy()
{
    // At quit the kit shuts down with its own instances.
    if (quitting)
        return;
    if (instance == nullptr || !instance->isValid())
        return;
    // The stop must come before the release, while the instance can still be controlled.
    if (GetPlaybackState() != kStateStopped)
        CheckResult(instance->stop(1));
    CheckResult(instance->release());
    instance = nullptr;
}

void SoundEmitter::OnApplicationQuit() { quitting = true; }

// Starts the event whatever its current state; callers that must respect allowRetrigger test it
// beforehand.
void SoundEmitter::Play()
{
    EnsureInstance();
    if (instance != nullptr)
        CheckResult(instance->start());
}

void SoundEmitter::Stop()
{
    EnsureInstance();
    if (instance != nullptr)
        CheckResult(instance->stop(0));
}

// Leaves the pointer set. Update clears it once the instance reports itself invalid.
void SoundEmitter::StopAndRelease()
{
    if (instance == nullptr)
        return;
    instance->stop(0);
    instance->release();
}

void SoundEmitter::PlayDelayedOnce() { StartCoroutine(DelayedPlayOnce()); }

void SoundEmitter::PlayDelayed() { StartCoroutine(DelayedPlay()); }

// A missing or invalid instance and a failed query all read as stopped, so callers need no checks
// of their own before asking.
int32_t SoundEmitter::GetPlaybackState()
{
    if (instance == nullptr || !instance->isValid())
        return kStateStopped;
    int32_t state = kStateStopped;
    if (instance->getPlaybackState(state) != 0)
        return kStateStopped;
    return state;
}

// Applies only to PlayDelayedOnce, since nothing else sets playedOnce; after a plain Play the
// answer stays false. The flag is never cleared, so a second one-shot reads as finished while it
// is still waiting for its delay.
bool SoundEmitter::IsFinished()
{
    if (!playedOnce)
        return false;
    return instance == nullptr || !instance->isValid() || GetPlaybackState() == kStateStopped;
}

// Raises without an instance. If the lookup yields nothing the result is null, and the error code
// has gone through CheckResult.
EventAudio::ParameterInstance* SoundEmitter::GetParameter(System::String* name)
{
    if (instance == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "The sound emitter has no event instance to read a parameter of.");
    EventAudio::ParameterInstance* parameter = nullptr;
    CheckResult(instance->getParameter(name, parameter));
    return parameter;
}

int32_t SoundEmitter::CheckResult(int32_t result)
{
    RuntimeUtils::CheckResult(result);
    return result;
}

// A live event asset wins over the typed path. With neither set, the error is logged and the
// instance is left as it was, so callers must still test it.
void SoundEmitter::CreateInstance()
{
    if (Alive(eventAsset))
    {
        instance = RuntimeManager::CreateInstance(eventAsset->get_Path());
        return;
    }
    if (eventPath == nullptr || eventPath->GetLength() == 0)
    {
        RuntimeUtils::LogError(NewString(kNoEventLine));
        return;
    }
    instance = RuntimeManager::CreateInstance(eventPath);
}

void SoundEmitter::EnsureInstance()
{
    if (instance == nullptr || !instance->isValid())
        CreateInstance();
}

void SoundEmitter::ReadParameters()
{
    // An emitter without an event stops its wake-up here, as any read of a
    // missing object does: the engine logs the error, later plays find none.
    if (instance == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(),
                                      "The sound emitter has no event instance to read the parameters of.");
    // Stays 0 if the query fails, which leaves two empty arrays instead of null ones.
    int32_t count = 0;
    instance->getParameterCount(count);
    parameters = Nuvra::Vorpex::NewArray<EventAudio::ParameterInstance*>(count);
    parameterTexts = Nuvra::Vorpex::NewArray<System::String*>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        EventAudio::ParameterInstance* parameter = nullptr;
        instance->getParameterByIndex(i, parameter);
        (*parameters)[i] = parameter;
        // Zeroed so that a parameter that could not be fetched still gets a text, \" (0 to 0)\",
        // and the two arrays keep matching indices.
        EventAudio::ParameterDescription description{};
        if (parameter != nullptr)
            parameter->getDescription(description);
        // The converted text is a temporary that lasts until the end of this statement, long
        // enough for the copy into name.
        const std::string name = description.name != nullptr ? Nuvra::Vorpex::StringToUtf8(description.name).c_str() : "";
        (*parameterTexts)[i] =
            NewString((name + " (" + FloatText(description.minimum) + " to " + FloatText(description.maximum) + ")").c_str());
        // An exact, case-sensitive match. ResolveOcclusion depends on this flag, so it has to run
        // after this loop.
        if (name == kOcclusionParameter)
            hasOcclusionParameter = true;
    }
}

// Occlusion needs both a listener on a camera object and the event's parameter. If either is
// missing it warns once and switches itself off, so UpdateOcclusion can use the listener without
// testing it each frame. When both are missing, the warning names the parameter.
void SoundEmitter::ResolveOcclusion()
{
    if (!occlusionEnabled)
        return;
    const bool listenerFits = Alive(listener) && Alive(listener->get_gameObject()->GetComponent<NuvraEngine::Camera>());
    if (listenerFits && hasOcclusionParameter)
    {
        occlusionParameter = nullptr;
        instance->getParameter(NewString(kOcclusionParameter), occlusionParameter);
        return;
    }
    NuvraEngine::Debug::LogWarning(NewString(hasOcclusionParameter ? kListenerWarning : kNoParameterWarning), this);
    occlusionEnabled = false;
}

// Casts a line from the emitter to the listener each frame and moves the parameter towards
// occludedValue when something is in between, or back towards 0 when the line is clear.
void SoundEmitter::UpdateOcclusion()
{
    if (!occlusionEnabled || instance == nullptr)
        return;
    const bool blocked = NuvraEngine::Physics::Linecast(get_transform()->get_position(), listener->get_position(),
                                                        NuvraEngine::Physics::kDefaultRaycastLayers);
    // The glide starts from what the event holds when the line changes.
    if (blocked != occluded)
    {
        occluded = blocked;
        if (occlusionParameter != nullptr)
            occlusionParameter->getValue(occlusionValue);
    }
    const float target = blocked ? occludedValue : 0.0f;
    occlusionValue = TweenEngine::FloatStep(occlusionValue, target, occlusionSpeed);
    if (occlusionParameter != nullptr)
        occlusionParameter->setValue(occlusionValue);
}

// The playing test comes before the wait, so an event that starts during the delay does not stop
// this play.
Nuvra::Vorpex::ManagedEnumerator SoundEmitter::DelayedPlay()
{
    if (GetPlaybackState() == kStatePlaying && !allowRetrigger)
        co_return;
    co_yield NuvraEngine::WaitForSeconds::New(DelayForPlays());
    // The instance is looked up after the wait, as it may have become invalid or been dropped by
    // Update in the meantime.
    EnsureInstance();
    if (instance != nullptr)
        CheckResult(instance->start());
}

// Unlike DelayedPlay it ignores the playing state and logs an error when there is nothing to
// start.
Nuvra::Vorpex::ManagedEnumerator SoundEmitter::DelayedPlayOnce()
{
    co_yield NuvraEngine::WaitForSeconds::New(DelayForPlays());
    EnsureInstance();
    if (instance != nullptr && instance->isValid())
        CheckResult(instance->start());
    else
    {
        const std::string path = eventPath != nullptr ? Nuvra::Vorpex::StringToUtf8(eventPath).c_str() : "";
        RuntimeUtils::LogError(NewString((kOnceWithoutInstanceLine + path).c_str()));
    }
    // Set on failure too, so code polling IsFinished does not wait forever for a sound that never
    // began.
    playedOnce = true;
}
} // namespace Game

// parameterTexts is public but not serialized, because ReadParameters rebuilds it from the event
// on each wake-up.
VORPEX_BEGIN_CLASS(Game::SoundEmitter, "Game", "SoundEmitter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(playTrigger, kFieldPublic)
    VORPEX_FIELD(eventAsset, kFieldPublic)
    VORPEX_FIELD(eventPath, kFieldPublic)
    VORPEX_FIELD(allowRetrigger, kFieldPublic)
    VORPEX_FIELD(useDelay, kFieldPublic)
    VORPEX_FIELD(delaySeconds, kFieldPublic)
    VORPEX_FIELD(occlusionEnabled, kFieldPublic)
    VORPEX_FIELD(listener, kFieldPublic)
    VORPEX_FIELD(occlusionSpeed, kFieldPublic)
    VORPEX_FIELD(occludedValue, kFieldPublic)
    VORPEX_FIELD(parameterTexts, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(cachedTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(playedOnce, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(occlusionValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(occluded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hasOcclusionParameter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(occlusionParameter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(parameters, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(quitting, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnApplicationFocus)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(OnApplicationQuit)
    VORPEX_METHOD(Play)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(StopAndRelease)
    VORPEX_METHOD(PlayDelayedOnce)
    VORPEX_METHOD(PlayDelayed)
    VORPEX_METHOD(GetPlaybackState)
    VORPEX_METHOD(IsPlaying)
    VORPEX_METHOD(IsFinished)
    VORPEX_METHOD(GetParameter)
    VORPEX_METHOD_EX("CheckResult", &Self::CheckResult, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()
