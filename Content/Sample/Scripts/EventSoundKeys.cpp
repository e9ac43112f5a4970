/*
 * Two keys control a single event instance, which this script creates, starts, moves with its
 * object, stops and releases. Update does all of it, and the instance field carries the state from
 * frame to frame: null means there is nothing to stop or place. Results of the audio calls go
 * through RuntimeUtils::CheckResult.
 */
#include "Content/Sample/Scripts/EventSoundKeys.h"

#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// The sound test keys: "." plays, "," stops.
constexpr int32_t kPlayKey = 46;
constexpr int32_t kStopKey = 44;

void LogFrame(const char* what, System::String* path)
{
    const std::string line = std::string("Event sound ") + Nuvra::Vorpex::StringToUtf8(path).c_str() + " " + what +
                             " at frame " + std::to_string(NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
}
} // namespace

void EventSoundKeys::Update()
{
    using EventAudio::RuntimeUtils;
    // "Playing" here means that an instance is held and its handle is valid; the playback state
    // isn't asked for.
    const bool playing = instance != nullptr && instance->isValid();
    // With an instance held, the play key does nothing, so sounds never stack. If both keys go
    // down in one frame, the held instance is stopped; with none held, one is started.
    if (NuvraEngine::Input::GetKeyDownInt(kPlayKey) && !playing)
    {
        instance = EventAudio::RuntimeManager::CreateInstance(eventPath);
        if (instance != nullptr && RuntimeUtils::CheckResult(instance->start()))
            LogFrame("started", eventPath);
    }
    else if (NuvraEngine::Input::GetKeyDownInt(kStopKey) && playing)
    {
        if (RuntimeUtils::CheckResult(instance->stop(0)))
            LogFrame("stopped", eventPath);
        // Release follows even if the stop failed, and clearing the field lets the next play key
        // create a new instance.
        RuntimeUtils::CheckResult(instance->release());
        instance = nullptr;
    }
    // Validity is tested afresh because the branches above may have replaced or dropped the
    // instance. One started this frame is placed in the same frame.
    if (instance != nullptr && instance->isValid())
        RuntimeUtils::CheckResult(instance->set3DAttributes(RuntimeUtils::To3DAttributes(get_gameObject())));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EventSoundKeys, "Game", "EventSoundKeys", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(eventPath, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
