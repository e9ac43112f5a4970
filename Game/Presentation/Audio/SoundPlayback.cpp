/*
 * Decides whether a requested sound may start and drives the kit's event instances for it. Play
 * applies the general gates, then hands over to PlayGated, or to PlayWithParameter when the sound
 * follows the global value; persistent sounds come back from there to PlayGated. Persistent sounds
 * keep their instance in SoundEvent::instance and, unless played as music, join trackedSounds,
 * which StopAll, PauseAll and PruneFinished walk. One-shots get a fresh instance that is started
 * and released in the same call. The static state is shared by all callers, so the entry points
 * that use it call EnsureState first.
 */
#include "Game/Presentation/Audio/SoundPlayback.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/Audio/AudioDebugOptions.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/EventAudio/Integration/RuntimeUtils.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
using EventAudio::EventInstance;
using EventAudio::ParameterInstance;
using EventAudio::RuntimeUtils;
using Nuvra::Vorpex::NewString;

SoundPlayback::SoundList* SoundPlayback::trackedSounds = nullptr;
bool SoundPlayback::allPaused = false;
SoundPlayback::ThrottleMap* SoundPlayback::pathThrottle = nullptr;
int32_t SoundPlayback::globalValue = 0;

namespace
{
// An effects level below this counts as silent: 0.005 drops the sound, 0.01 lets it through.
constexpr float kLevelThreshold = 0.01f;
// Parameter differences up to this size are not worth a write in PlayWithParameter's one-shot
// path.
constexpr float kParameterThreshold = 0.01f;
constexpr int32_t kPlaying = 0;
constexpr int32_t kStopped = 2;
// Counted in frames, not seconds.
constexpr int32_t kCleanupPeriod = 300;
constexpr int32_t kSlashKey = 47;

// Null becomes empty text, so a log line can be built for a sound that has no name.
std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

System::String* Concat(const char* text, System::String* tail)
{
    return NewString((std::string(text) + Utf8(tail)).c_str());
}
} // namespace

PlayThrottleRecord* PlayThrottleRecord::New(SoundEvent* sound, float time)
{
    PlayThrottleRecord* record = Nuvra::Vorpex::New<PlayThrottleRecord>();
    record->sound = sound;
    record->time = time;
    return record;
}

// Replaces the field unconditionally, so callers first check that UsableInstance is null;
// otherwise the reference to a live instance would be lost. The field becomes null for a sound
// that is not persistent or has no path.
void SoundEvent::EnsureInstance() { instance = SoundPlayback::CreateInstance(this); }

void SoundPlayback::EnsureState()
{
    // trackedSounds stands for the whole state: while it is set, the other three fields are taken
    // as made. This is why ResetState only has to clear this one pointer to have everything
    // rebuilt.
    if (trackedSounds != nullptr)
        return;
    trackedSounds = Nuvra::Vorpex::New<SoundList>();
    allPaused = false;
    pathThrottle = Nuvra::Vorpex::New<ThrottleMap>();
    globalValue = 0;
}

void SoundPlayback::ResetState()
{
    trackedSounds = nullptr;
    EnsureState();
}

System::String* SoundPlayback::EventPathOf(SoundEvent* sound)
{
    if (sound == nullptr)
        return nullptr;
    // An asset reference takes precedence over the sound's own path, even when the asset has been
    // destroyed: the result is then null, with no fall back to the own path. An empty path also
    // becomes null, so callers need a single test.
    System::String* path = sound->path;
    if (sound->eventAsset != nullptr)
        path = NuvraEngine::Obj<EventAudio::EventAsset>(sound->eventAsset) ? sound->eventAsset->get_Path() : nullptr;
    return path != nullptr && path->GetLength() > 0 ? path : nullptr;
}

System::String* SoundPlayback::NameOf(SoundEvent* sound)
{
    if (sound != nullptr && NuvraEngine::Obj<EventAudio::EventAsset>(sound->eventAsset))
        return sound->eventAsset->get_name();
    return EventPathOf(sound);
}

EventInstance* SoundPlayback::UsableInstance(SoundEvent* sound)
{
    auto* instance = sound != nullptr ? static_cast<EventInstance*>(sound->instance) : nullptr;
    return instance != nullptr && instance->isValid() ? instance : nullptr;
}

bool SoundPlayback::IsPaused(SoundEvent* sound)
{
    EventInstance* instance = UsableInstance(sound);
    bool paused = false;
    // A failed query counts as not paused.
    return instance != nullptr && instance->getPaused(paused) == 0 && paused;
}

float SoundPlayback::EffectsLevel()
{
    // A scene without the manager plays nothing rather than failing the
    // gameplay code that asked for a sound.
    GameAudioManager* manager = GameAudioManager::get_Instance();
    // The 0 returned here lies below kLevelThreshold, so the level gates in Play and
    // PlayWithParameter refuse the sound.
    if (!NuvraEngine::Obj<GameAudioManager>(manager) || manager->volumeControl == nullptr)
        return 0.0f;
    return manager->volumeControl->GetSfxLevel();
}

int32_t SoundPlayback::CheckResult(int32_t result)
{
    RuntimeUtils::CheckResult(result);
    return result;
}

EventInstance* SoundPlayback::CreateInstance(SoundEvent* sound)
{
    System::String* path = EventPathOf(sound);
    // The path test must stay first: EventPathOf returns null for a null sound, which keeps the
    // persistent test from reading through it. One-shots get null here because PlayGated and
    // PlayWithParameter create their instances themselves.
    if (path == nullptr || !sound->persistent)
        return nullptr;
    return EventAudio::RuntimeManager::CreateInstance(path);
}

int32_t SoundPlayback::GetPlaybackState(SoundEvent* sound)
{
    EventInstance* instance = UsableInstance(sound);
    int32_t state = kStopped;
    if (instance == nullptr || instance->getPlaybackState(state) != 0)
        return kStopped;
    return state;
}

// The gates run from general to specific. Music skips two of them: it starts even at a silent
// effects level, so that it can be running when the level rises, and it is not rerouted through
// the global parameter. The reroute cannot loop, since PlayWithValue leads to PlayWithParameter
// and from there at most to PlayGated, never back to Play.
void SoundPlayback::Play(SoundEvent* sound, bool asMusic)
{
    EnsureState();
    const float level = EffectsLevel();
    if (sound == nullptr)
        return;
    if (level < kLevelThreshold && !asMusic)
        return;
    if (EventPathOf(sound) == nullptr || sound->disabled)
        return;
    if (sound->usesGlobalParameter && !asMusic)
    {
        PlayWithValue(sound, -1);
        return;
    }
    PlayGated(sound, asMusic);
}

void SoundPlayback::PlayGated(SoundEvent* sound, bool asMusic)
{
    if (sound->throttleByPath)
    {
        System::String* key = EventPathOf(sound);
        const float now = NuvraEngine::Time::get_unscaledTime();
        PlayThrottleRecord* record = nullptr;
        // Sounds that share a path share one record, and the interval used is that of the sound
        // now asking. With a record at 10.0 and an interval of 0.5, a call at 10.3 is refused
        // (10.5 > 10.3) and one at 10.5 passes. A refused call leaves the record alone, so the
        // window runs from the last accepted call.
        if (pathThrottle->TryGetValue(key, record) && record != nullptr &&
            record->time + sound->minRepeatInterval > now)
            return;
        // The expired record has to go before the new one is added under the same key.
        pathThrottle->Remove(key);
        pathThrottle->Add(key, PlayThrottleRecord::New(sound, now));
    }
    if (sound->persistent)
        StartPersistent(sound, asMusic);
    else
    {
        // This interval belongs to the single sound and uses get_time, while the path throttle
        // above uses unscaled time; the two clocks must not be mixed. With an interval of 0.2 and
        // a last play at 5.0, a call at 5.1 is refused because 0.2 > 0.1.
        const float now = NuvraEngine::Time::get_time();
        if (sound->minRepeatInterval > now - sound->lastPlayTime)
            return;
        EventInstance* instance = EventAudio::RuntimeManager::CreateInstance(EventPathOf(sound));
        if (instance == nullptr || !instance->isValid())
            return;
        // Set only once a valid instance exists, so a failed creation does not start the interval.
        sound->lastPlayTime = now;
        CheckResult(instance->start());
        // No pointer to the instance is kept after this call, so it has to be released here.
        CheckResult(instance->release());
    }
    DebugLog(sound, nullptr);
}

// Brings a persistent sound to the playing state from wherever it stands: a missing or invalid
// instance is created, a paused one resumed, one that is not playing started, and one already
// playing left alone.
void SoundPlayback::StartPersistent(SoundEvent* sound, bool asMusic)
{
    if (UsableInstance(sound) == nullptr)
        sound->EnsureInstance();
    EventInstance* instance = static_cast<EventInstance*>(sound->instance);
    if (instance == nullptr)
        return;
    // Music stays out of the list, so StopAll and PauseAll do not touch it. There is no test for
    // duplicates: a sound played twice is listed twice, which StopAll and PruneFinished can cope
    // with.
    if (!asMusic)
        trackedSounds->Add(sound);
    // Preset to false because the query's result is not checked; on failure the sound is treated
    // as not paused.
    bool paused = false;
    instance->getPaused(paused);
    if (paused)
    {
        if (!RuntimeUtils::CheckResult(instance->setPaused(false)))
            NuvraEngine::Debug::Log(Concat(AudioNames::kResumeFailedLine, NameOf(sound)));
    }
    else if (GetPlaybackState(sound) != kPlaying)
    {
        if (!RuntimeUtils::CheckResult(instance->start()))
            NuvraEngine::Debug::Log(Concat(AudioNames::kStartFailedLine, NameOf(sound)));
    }
}

void SoundPlayback::PlayWithParameter(SoundEvent* sound, System::String* parameterName, float value)
{
    EnsureState();
    const float level = EffectsLevel();
    if (sound == nullptr || level < kLevelThreshold || sound->disabled || EventPathOf(sound) == nullptr)
        return;
    if (sound->persistent)
    {
        if (UsableInstance(sound) == nullptr)
            sound->EnsureInstance();
        EventInstance* instance = static_cast<EventInstance*>(sound->instance);
        if (instance == nullptr)
            return;
        // Set before PlayGated so that the sound starts with the new value. If it is already
        // playing, or the path throttle refuses the start, the instance still receives the value.
        CheckResult(instance->setParameterValue(parameterName, value));
        PlayGated(sound, false);
        return;
    }
    const float now = NuvraEngine::Time::get_time();
    if (sound->minRepeatInterval > now - sound->lastPlayTime)
        return;
    EventInstance* instance = EventAudio::RuntimeManager::CreateInstance(EventPathOf(sound));
    if (instance == nullptr || !instance->isValid())
        return;
    // Stamped before the parameter lookup, so a sound lacking the parameter also waits out its
    // interval before the missing parameter is logged again.
    sound->lastPlayTime = now;
    ParameterInstance* parameter = nullptr;
    instance->getParameter(parameterName, parameter);
    if (parameter == nullptr)
    {
        NuvraEngine::Debug::Log(NewString((std::string(AudioNames::kParameterMissingLine) +
                                           Utf8(NameOf(sound)) + " " +
                                           Utf8(parameterName))
                                              .c_str()));
        // The instance was created above but never started; this exit has to release it as well.
        CheckResult(instance->release());
        return;
    }
    float current = 0.0f;
    parameter->getValue(current);
    // The write is skipped when the instance already holds nearly the right value: with a current
    // 1.0, a request for 1.005 changes nothing, while 1.02 is written.
    if (std::fabs(current - value) > kParameterThreshold)
        CheckResult(instance->setParameterValue(parameterName, value));
    CheckResult(instance->start());
    CheckResult(instance->release());
    char detail[96];
    // snprintf cuts the text to 95 characters plus the terminator, so a long parameter name
    // shortens the log line instead of overrunning the buffer.
    std::snprintf(detail, sizeof(detail), " %s=%g", Utf8(parameterName).c_str(), value);
    DebugLog(sound, NewString(detail));
}

void SoundPlayback::PlayWithValue(SoundEvent* sound, int32_t value)
{
    EnsureState();
    // With a global value of 2, a call with -1 sends 2.0 and a call with 3 sends 3.0. A literal -1
    // can therefore not be sent through this method.
    PlayWithParameter(sound, NewString(AudioNames::kMainParameter),
                      static_cast<float>(value == -1 ? globalValue : value));
}

void SoundPlayback::PlayWithLevel(SoundEvent* sound)
{
    PlayWithParameter(sound, NewString(AudioNames::kLevelParameter),
                      static_cast<float>(GameFlowController::get_CurrentLevel()));
}

void SoundPlayback::PlayWithVariant(SoundEvent* sound, float value)
{
    PlayWithParameter(sound, NewString(AudioNames::kVariantParameter), value);
}

void SoundPlayback::Stop(SoundEvent* sound)
{
    if (sound == nullptr || sound->disabled || !sound->persistent)
        return;
    EventInstance* instance = UsableInstance(sound);
    if (instance == nullptr)
        return;
    bool paused = false;
    // A paused instance is resumed before it is told to stop.
    if (instance->getPaused(paused) == 0 && paused)
        instance->setPaused(false);
    // On failure the instance stays in the sound, neither released nor cleared, so a later Stop
    // can try again.
    if (!RuntimeUtils::CheckResult(instance->stop(0)))
    {
        NuvraEngine::Debug::LogError(Concat(AudioNames::kStopFailedLine, NameOf(sound)));
        return;
    }
    CheckResult(instance->release());
    // Cleared after the release so that the next play creates a new instance. The sound stays in
    // trackedSounds; StopAll clears the list itself, and PruneFinished drops entries without an
    // instance.
    sound->instance = nullptr;
}

void SoundPlayback::StopAll()
{
    EnsureState();
    // Stop never edits the list, so walking it by index is sound. For a sound listed twice, the
    // second call finds no instance and returns.
    for (int32_t i = 0; i < trackedSounds->GetCount(); ++i)
        Stop((*trackedSounds)[i]);
    trackedSounds->Clear();
}

void SoundPlayback::Pause(SoundEvent* sound)
{
    if (sound == nullptr || sound->disabled || !sound->persistent)
        return;
    if (EventInstance* instance = UsableInstance(sound))
        instance->setPaused(true);
}

void SoundPlayback::Resume(SoundEvent* sound)
{
    if (sound == nullptr || sound->disabled || !sound->persistent)
        return;
    if (EventInstance* instance = UsableInstance(sound))
        instance->setPaused(false);
}

void SoundPlayback::PauseAll(bool pause)
{
    EnsureState();
    // Finished sounds are dropped first, so that only those still in use are paused. Resuming
    // makes no distinction: PauseAll(false) also resumes a tracked sound that was paused on its
    // own through Pause.
    if (pause)
        PruneFinished();
    for (int32_t i = 0; i < trackedSounds->GetCount(); ++i)
        SetPaused((*trackedSounds)[i], pause);
    allPaused = pause;
}

void SoundPlayback::PruneFinished()
{
    EnsureState();
    // Entries are collected first and removed afterwards, because removing during the indexed walk
    // would shift the list and skip the next entry.
    SoundList* finished = Nuvra::Vorpex::New<SoundList>();
    for (int32_t i = 0; i < trackedSounds->GetCount(); ++i)
    {
        SoundEvent* sound = (*trackedSounds)[i];
        if (sound == nullptr || sound->instance == nullptr || GetPlaybackState(sound) == kStopped)
            finished->Add(sound);
    }
    for (int32_t i = 0; i < finished->GetCount(); ++i)
    {
        Stop((*finished)[i]);
        // Each collected entry removes one occurrence, so a sound listed twice is also collected
        // twice and disappears completely. The index is looked up afresh because earlier removals
        // have shifted the list.
        const int32_t at = ListIndexOf(trackedSounds, (*finished)[i]);
        if (at >= 0)
            ListRemoveAt(trackedSounds, at);
    }
}

// Stores the value and pushes it to what is playing now: the manager's parameter sounds and the
// current music track. Effects that follow the global value but are not playing take it up at
// their next Play, through PlayWithValue(-1).
void SoundPlayback::SetGlobalValue(int32_t value)
{
    EnsureState();
    GameAudioManager* manager = GameAudioManager::get_Instance();
    if (!NuvraEngine::Obj<GameAudioManager>(manager))
        return;
    globalValue = value;
    System::String* mainName = NewString(AudioNames::kMainParameter);
    SoundList* sounds = manager->parameterSounds;
    for (int32_t i = 0; sounds != nullptr && i < sounds->GetCount(); ++i)
    {
        SoundEvent* sound = (*sounds)[i];
        EventInstance* instance = UsableInstance(sound);
        // The instance test comes first, since UsableInstance returns null for a null sound and so
        // guards the read of usesGlobalParameter.
        if (instance == nullptr || GetPlaybackState(sound) != kPlaying || !sound->usesGlobalParameter)
            continue;
        ParameterInstance* parameter = nullptr;
        // The lookup only establishes that the event has the parameter; the write itself goes by
        // name.
        if (RuntimeUtils::CheckResult(instance->getParameter(mainName, parameter)))
            CheckResult(instance->setParameterValue(mainName, static_cast<float>(value)));
    }
    SoundEvent* track = manager->musicTable != nullptr ? manager->musicTable->currentTrack : nullptr;
    EventInstance* instance = UsableInstance(track);
    // A track without the parameter is no failure: it is asked only when it
    // follows the global value.
    if (instance == nullptr || GetPlaybackState(track) != kPlaying || !track->usesGlobalParameter)
        return;
    ParameterInstance* parameter = nullptr;
    if (!RuntimeUtils::CheckResult(instance->getParameter(mainName, parameter)))
        return;
    if (parameter == nullptr || !parameter->isValid())
        return;
    CheckResult(parameter->setValue(static_cast<float>(value)));
}

void SoundPlayback::PeriodicCleanup()
{
    // Meant to be called every frame: it works on frames 300, 600 and so on, and a caller that
    // misses one of these waits for the next multiple.
    if (NuvraEngine::Time::get_frameCount() % kCleanupPeriod == 0)
        DropExpiredThrottleRecords();
}

void SoundPlayback::DropExpiredThrottleRecords()
{
    EnsureState();
    // Each expired record goes under its own key: the path its sound names
    // now may be another one, or none once its asset was destroyed, and a
    // record whose sound is gone has nothing left to throttle.
    const float now = NuvraEngine::Time::get_unscaledTime();
    // Walks backwards so that RemoveAt moves only entries already visited.
    for (int32_t i = pathThrottle->get_Count() - 1; i >= 0; --i)
    {
        PlayThrottleRecord* record = pathThrottle->GetValueAt(i);
        SoundEvent* sound = record != nullptr ? record->sound : nullptr;
        const bool gone = sound == nullptr || EventPathOf(sound) == nullptr;
        // The gone test must come first, as it covers a null record and a null sound. At exactly
        // record time plus interval the record stays until a later pass, although PlayGated
        // already accepts the path by then.
        if (gone || record->time + sound->minRepeatInterval < now)
            pathThrottle->RemoveAt(i);
    }
}

void SoundPlayback::LogTrackedSounds()
{
    EnsureState();
    for (int32_t i = 0; i < trackedSounds->GetCount(); ++i)
        NuvraEngine::Debug::Log(NameOf((*trackedSounds)[i]));
}

void SoundPlayback::DebugLog(SoundEvent* sound, System::String* detail)
{
    GameAudioManager* manager = GameAudioManager::get_Instance();
    if (!NuvraEngine::Obj<GameAudioManager>(manager) || manager->debugOptions == nullptr)
        return;
    AudioDebugOptions* options = manager->debugOptions;
    bool selected = false;
    // A set filter takes precedence: while it is active the held key is not consulted. Names are
    // compared as text, so a different SoundEvent with the same name is logged too, and a sound
    // without a name never matches.
    if (options->logFilterEnabled && options->logFilterSound != nullptr)
    {
        System::String* filterName = NameOf(options->logFilterSound);
        System::String* name = NameOf(sound);
        selected = filterName != nullptr && name != nullptr &&
                   Utf8(filterName) == Utf8(name);
    }
    else if (options->logAllWhileKeyHeld)
        selected = NuvraEngine::Input::GetKey(static_cast<NuvraEngine::KeyCode>(kSlashKey));
    if (!selected)
        return;
    std::string line = std::string(AudioNames::kDebugPrefix) + Utf8(NameOf(sound));
    if (detail != nullptr)
        line += Utf8(detail);
    line += AudioNames::kDebugSuffix;
    NuvraEngine::Debug::Log(NewString(line.c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayThrottleRecord, "Game", "PlayThrottleRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_FIELD(time, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SoundPlayback, "Game", "SoundPlayback", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(trackedSounds, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(allPaused, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(pathThrottle, kFieldPrivate | kFieldStatic)
    VORPEX_FIELD(globalValue, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
