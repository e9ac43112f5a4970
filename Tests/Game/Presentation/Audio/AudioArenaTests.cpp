// The game's sound on its own content and banks, in the running arena: the
// sound facade's gates, tracking and throttle on the real event kit, the
// volume control's faders, the audio manager's music choice, focus
// handling and small operations, the named sounds, a scenario whose mix
// goes through the WAV sink and is read back by frequency, the music's
// parameter bindings, the enemies' voices and the debug options.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/Audio/AudioDebugOptions.h"
#include "Game/Presentation/Audio/EnemyVoices.h"
#include "Game/Presentation/Audio/MusicParameterDriver.h"
#include "Game/Presentation/Audio/SoundPlayback.h"
#include "Game/Presentation/Audio/SoundSettingsPanel.h"
#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Presentation/Audio/SoundTables.h"
#include "Game/Presentation/Audio/VolumeControl.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudNames.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/Progression/Pickups/TrophyDrop.h"
#include "Kits/EventAudio/Integration/EventAsset.h"
#include "Kits/EventAudio/Integration/KitWrappers.h"
#include "Kits/EventAudio/Integration/RuntimeManager.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Runtime/Player/InputManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using EventAudio::EventInstance;
using Nuvra::Vorpex::NewString;

// Runs the game's audio code in the arena on real banks and judges it in two ways: by expectations
// inside a scenario, with a run passing when it exits with 0, and by the WAV file a run writes,
// read back tone by tone. Each test starts one scenario function, and each scenario begins with
// StartAudio, whose manager it needs before it can do anything else. Objects a scenario creates
// are held in file-level statics so that they live through the stepped frames. Timing is counted
// in frames, 60 to the second.
class AudioArenaTest : public GameContentArenaTest<AudioArenaTest>
{
public:
    static constexpr const char* kBundleName = "audio-main";

};

// Kept where the collector sees them across frames.
SoundEvent* s_Sounds[16];
GameState* s_State;

// The last play time lies far in the past, so a repeat interval cannot refuse the first play and a
// later value above -100 proves that the sound has played. Using a slot again drops the hold on
// the sound that was in it.
SoundEvent* MakeSound(int slot, const char* path, bool persistent = false)
{
    SoundEvent* sound = Nuvra::Vorpex::New<SoundEvent>();
    sound->path = NewString(path);
    sound->persistent = persistent;
    sound->lastPlayTime = -100.0f;
    s_Sounds[slot] = sound;
    return sound;
}

GameAudioManager* StartAudio(GameArena& arena)
{
    // A test before this one may have left its fakes' slot empty.
    GameAudioManager::InstallServices();
    arena.StepFrames(3);
    GameAudioManager* manager = GameAudioManager::get_Instance();
    // A missing manager is reported here and returned as null, so each scenario checks the result
    // and leaves before using it.
    arena.Expect(manager != nullptr && manager->volumeControl->loaded,
                 "the main scene's audio manager woke and found both faders");
    return manager;
}

// Counts log entries, not hits: an entry that holds the text twice still counts once.
int CountContaining(const Nuvra::LogCapture& log, const char* text)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_Message.find(text) != std::string::npos;
    return count;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

void FacadeScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    VolumeControl* volume = manager->volumeControl;
    SoundPlayback::ThrottleMap* throttle = SoundPlayback::pathThrottle;

    // Faders not loaded: effects are refused, music plays.
    SoundEvent* loop = MakeSound(0, "event:/Music/Room", true);
    volume->loaded = false;
    // The second argument says whether the sound is played as music, and only music gets past
    // faders that are not loaded. The two calls differ in nothing else.
    SoundPlayback::Play(loop, false);
    arena.Expect(loop->instance == nullptr, "no effects play while the faders are not loaded");
    SoundPlayback::Play(loop, true);
    arena.Expect(SoundPlayback::UsableInstance(loop) != nullptr, "music plays while the faders are not loaded");
    volume->loaded = true;
    SoundPlayback::Stop(loop);
    arena.Expect(loop->instance == nullptr && SoundPlayback::GetPlaybackState(loop) == 2,
                 "a stopped sound's instance is released and its state reads 2");

    // A global-parameter sound played as an effect takes the parameter play
    // (the log filter shows the value), as music it does not.
    SoundEvent* level = MakeSound(1, "event:/Music/Level1");
    level->usesGlobalParameter = true;
    manager->debugOptions->logFilterEnabled = true;
    // The filter names one sound, so the log lines counted below belong to this sound alone.
    manager->debugOptions->logFilterSound = level;
    SoundPlayback::SetGlobalValue(2);
    {
        Nuvra::LogCapture log;
        SoundPlayback::Play(level, false);
        arena.Expect(CountContaining(log, "Sound played: event:/Music/Level1 Main=2") == 1,
                     "an effect with the global parameter plays with the main parameter at the global value");
        // Back to the value of a sound never played, so the second call cannot be refused for
        // coming too soon after the first.
        level->lastPlayTime = -100.0f;
        // The text looked for has the debug suffix right after the path. A Main= part in between
        // would break the match, so one hit proves that the parameter was left out.
        SoundPlayback::Play(level, true);
        arena.Expect(CountContaining(log, "Sound played: event:/Music/Level1 (audio debug)") == 1,
                     "as music it plays without the parameter redirection, one log line per play");
    }
    manager->debugOptions->logFilterEnabled = false;
    // The global value is shared by the whole facade; left at 2 it would reach the plays that
    // follow.
    SoundPlayback::SetGlobalValue(0);

    // A one-shot parameter play of an event without that parameter: a line naming both, no play.
    {
        SoundEvent* click = MakeSound(2, "event:/UI/Click");
        Nuvra::LogCapture log;
        SoundPlayback::PlayWithParameter(click, NewString(AudioNames::kRoomParameter), 1.0f);
        arena.Expect(CountContaining(log, "no such parameter: event:/UI/Click Room") == 1,
                     "a missing parameter is logged with the event and the parameter");
    }

    // The path throttle: two sounds on one path, real time, also at time scale 0.
    SoundEvent* first = MakeSound(3, "event:/UI/Confirm");
    SoundEvent* second = MakeSound(4, "event:/UI/Confirm");
    SoundEvent* quick = MakeSound(5, "event:/UI/Confirm");
    // Three separate sounds share one path and so compete for a single throttle record, which
    // names the sound that played last. Reading that record tells which calls were let through.
    first->throttleByPath = second->throttleByPath = quick->throttleByPath = true;
    first->minRepeatInterval = second->minRepeatInterval = 0.5f;
    quick->minRepeatInterval = 0.1f;
    NuvraEngine::Time::set_timeScale(0.0f);
    SoundPlayback::Play(first, false);
    System::String* confirm = NewString("event:/UI/Confirm");
    arena.Expect(throttle->Get(confirm)->sound == first, "the first play takes the path's record");
    // Twelve frames are 0.2 s of real time: too short for the second sound's 0.5 s but past the
    // quick one's 0.1 s, so the same moment refuses one and lets the other play.
    arena.StepFrames(12);
    SoundPlayback::Play(second, false);
    arena.Expect(throttle->Get(confirm)->sound == first, "a second sound on the path within 0.5 s is refused at time scale 0");
    SoundPlayback::Play(quick, false);
    arena.Expect(throttle->Get(confirm)->sound == quick, "the interval taken is the one of the sound played now");
    // The quick sound's play started the wait afresh. 32 frames are about 0.53 s, just over the
    // 0.5 s the second sound asks for.
    arena.StepFrames(32);
    SoundPlayback::Play(second, false);
    arena.Expect(throttle->Get(confirm)->sound == second, "past its interval the other sound plays the path");

    // The one-shot repeat interval runs on game time: nothing at time scale 0.
    SoundEvent* shot = MakeSound(6, "event:/Player/Shot");
    shot->minRepeatInterval = 0.2f;
    SoundPlayback::Play(shot, false);
    // Taken after the first play; any further play would stamp a new time and show up as a
    // difference.
    const float firstPlay = shot->lastPlayTime;
    // Half a second of real time, well past the 0.2 s interval, yet game time has not moved at
    // all.
    for (int i = 0; i < 30; ++i)
    {
        arena.StepFrames(1);
        SoundPlayback::Play(shot, false);
    }
    arena.Expect(shot->lastPlayTime == firstPlay, "no repeat while game time stands");
    NuvraEngine::Time::set_timeScale(1.0f);
    std::vector<float> plays;
    float last = shot->lastPlayTime;
    // 40 frames are about 0.67 s of game time, room for up to three plays 0.2 s apart. The sound
    // is asked for each frame, and a changed stamp marks a call that got through.
    for (int i = 0; i < 40; ++i)
    {
        arena.StepFrames(1);
        SoundPlayback::Play(shot, false);
        if (shot->lastPlayTime != last)
            plays.push_back(last = shot->lastPlayTime);
    }
    // Fewer than two plays leave no gap to measure, and the loop below would then pass without
    // having checked anything.
    bool spaced = plays.size() >= 2;
    // A gap may exceed 0.2 s by up to one frame, 1/60 s, because the sound is asked for only once
    // a frame; the small extras take up rounding.
    for (size_t i = 1; i < plays.size(); ++i)
        spaced = spaced && plays[i] - plays[i - 1] >= 0.2f - 1e-4f && plays[i] - plays[i - 1] < 0.2f + 1.0f / 60 + 1e-3f;
    arena.Expect(spaced, "a one-shot sounds again as soon as 0.2 s of game time have passed, not sooner");

    // A persistent sound played twice is tracked twice; StopAll stops it once.
    SoundEvent* twice = MakeSound(7, "event:/Music/Room", true);
    SoundPlayback::Play(twice, false);
    SoundPlayback::Play(twice, false);
    int listed = 0;
    // Compares by object, since other sounds with the same event path may be tracked as well.
    for (int32_t i = 0; i < SoundPlayback::trackedSounds->GetCount(); ++i)
        listed += (*SoundPlayback::trackedSounds)[i] == twice;
    arena.Expect(listed == 2, "a persistent sound played twice is listed twice");
    {
        Nuvra::LogCapture log;
        // The list holds the sound twice. The first entry stops and releases it, the second finds
        // no instance, and the empty log shows that this passes quietly.
        SoundPlayback::StopAll();
        arena.Expect(twice->instance == nullptr && SoundPlayback::trackedSounds->GetCount() == 0 && log.Entries().empty(),
                     "StopAll stops it once and the second stop does nothing");
    }

    // PauseAll(true) prunes finished sounds first, PauseAll(false) does not.
    SoundEvent* finished = MakeSound(8, "event:/Music/Room", true);
    SoundEvent* living = MakeSound(9, "event:/Music/Popup", true);
    SoundPlayback::Play(finished, false);
    SoundPlayback::Play(living, false);
    arena.StepFrames(2);
    // Stops the instance itself and not through the facade, so the tracking list still holds a
    // sound that has ended. Pruning has to find it by its state.
    static_cast<EventInstance*>(finished->instance)->stop(1);
    arena.StepFrames(2);
    // The order matters: resuming comes first, while the finished sound is still listed, to show
    // that this direction leaves the count at 2. Pausing afterwards drops it to 1.
    SoundPlayback::PauseAll(false);
    arena.Expect(SoundPlayback::trackedSounds->GetCount() == 2, "resuming all prunes nothing");
    SoundPlayback::PauseAll(true);
    arena.Expect(SoundPlayback::trackedSounds->GetCount() == 1 && (*SoundPlayback::trackedSounds)[0] == living &&
                     SoundPlayback::IsPaused(living) && SoundPlayback::allPaused,
                 "pausing all drops the finished sound and pauses the rest");
    // Lifts the pause and empties the list, so neither reaches the throttle check that follows.
    SoundPlayback::PauseAll(false);
    SoundPlayback::StopAll();

    // The clean-up runs on frames that are multiples of 300 only, and counts
    // a record whose sound's asset is gone as expired, under its own key.
    auto* asset = NuvraEngine::ScriptableObject::CreateInstance<EventAudio::EventAsset>();
    asset->eventPath = NewString("event:/Cards/Reveal");
    SoundEvent* revealed = MakeSound(10, "");
    revealed->eventAsset = asset;
    revealed->throttleByPath = true;
    // At 1000 s this record cannot run out by time within the scenario. If it goes, the destroyed
    // asset is the reason.
    revealed->minRepeatInterval = 1000.0f;
    SoundEvent* expired = MakeSound(11, "event:/Cards/Flip");
    expired->throttleByPath = true;
    // Stops one frame past a multiple of 300, where a clean-up called by hand must do nothing. The
    // 299 frames stepped later then land exactly on the next multiple: 1 + 299 = 300.
    while (NuvraEngine::Time::get_frameCount() % 300 != 1)
        arena.StepFrames(1);
    SoundPlayback::Play(revealed, false);
    SoundPlayback::Play(expired, false);
    SoundPlayback::PeriodicCleanup();
    System::String* flip = NewString("event:/Cards/Flip");
    System::String* reveal = NewString("event:/Cards/Reveal");
    arena.Expect(throttle->ContainsKey(flip) && throttle->ContainsKey(reveal), "off the period the clean-up does nothing");
    // The record is keyed by a path that can no longer be read from its asset, so the clean-up has
    // to remove it by the key it was stored under.
    NuvraEngine::Object::DestroyImmediate(asset);
    // No clean-up is called by hand from here on; the running game makes the call on the frame
    // that is due.
    arena.StepFrames(299);
    arena.Expect(!throttle->ContainsKey(flip) && !throttle->ContainsKey(reveal),
                 "on the period expired records go, and so does one whose asset was destroyed");
}

void VolumeScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    VolumeControl* volume = manager->volumeControl;

    // Nothing stored: the defaults, effects at 0.75.
    arena.Expect(Near(volume->GetMusicLevel(), 1.0f) && Near(volume->GetSfxLevel(), 0.75f),
                 "with nothing stored the start-up applies music 1.0 and effects 0.75");

    // The stored field and the fader are read separately here, because a level held to its range
    // in only one of them would still look right from the other side.
    volume->SetSfxLevel(1.4f);
    arena.Expect(volume->sfxLevel == 1.0f && Near(volume->GetSfxLevel(), 1.0f), "a level above 1 is stored as 1");
    volume->SetSfxLevel(-0.2f);
    arena.Expect(volume->sfxLevel == 0.0f && volume->GetSfxLevel() == 0.0f, "a level below 0 is stored as 0");
    // Effects at 0 without an earlier mute: un-muting sets the saved level, 0.
    volume->SetSfxMuted(false);
    // Being muted is read from the level, not from a switch: after un-muting to a saved 0 the
    // channel still answers that it is muted.
    arena.Expect(volume->GetSfxLevel() == 0.0f && volume->IsSfxMuted(), "un-muting at 0 restores the saved level 0");
    volume->SetSfxLevel(0.6f);
    // The mute saves 0.6. The level set to 0 while muted must leave that saved value alone, or
    // un-muting would bring back 0.
    volume->SetSfxMuted(true);
    volume->SetSfxLevel(0.0f);
    volume->SetSfxMuted(false);
    arena.Expect(Near(volume->GetSfxLevel(), 0.6f), "an earlier mute's saved level comes back");

    volume->SetMusicLevel(0.5f);
    volume->SetMusicMuted(true);
    arena.Expect(Near(volume->savedMusicLevel, 0.5f) && volume->GetMusicLevel() == 0.0f, "muting saves 0.5 and sets 0");
    // A mark that neither the level nor the mute would produce: a second mute that saved again
    // would put the current level, 0, over it. The real 0.5 is put back before un-muting is tried.
    volume->savedMusicLevel = 0.25f;
    volume->SetMusicMuted(true);
    arena.Expect(volume->savedMusicLevel == 0.25f, "a second mute changes nothing");
    volume->savedMusicLevel = 0.5f;
    // With no track current, un-muting has to choose the music itself. The state's kind 4 leads to
    // track 1, as in the table of music rows below.
    manager->StopAllTracks();
    GameFlowController::get_Instance()->get_CurrentState()->kind = 4;
    volume->SetMusicMuted(false);
    arena.Expect(Near(volume->GetMusicLevel(), 0.5f), "un-muting restores 0.5");
    arena.Expect(manager->musicTable->currentTrack == manager->GetTrack(1),
                 "un-muting with no current track starts the music the state chooses");
    // The step from 0.5 to 0.505 is 0.005, under the 0.01 the fader reacts to. The stored field
    // takes the new value all the same, so the two differ on purpose.
    volume->SetMusicLevel(0.505f);
    arena.Expect(Near(volume->GetMusicLevel(), 0.5f) && Near(volume->musicLevel, 0.505f),
                 "a change of 0.01 or less leaves the fader where it was");

    // A malformed ID: unloaded, every query 0, every setter ignored, one line.
    {
        Nuvra::LogCapture log;
        VolumeControl* broken = Nuvra::Vorpex::New<VolumeControl>();
        s_Sounds[0] = nullptr;
        // The closing brace is missing, which leaves 37 characters where the full form has 38.
        broken->musicVcaId = NewString("{4a0d0000-0000-4000-8000-0000000000c1");
        // The effects ID is a good one: a single malformed ID is enough to leave both faders
        // unloaded.
        broken->sfxVcaId = volume->sfxVcaId;
        broken->Init();
        broken->SetMusicLevel(0.3f);
        broken->SetMusicMuted(true);
        // The music level still reads 1, so neither the 0.3 nor the mute got as far as the stored
        // field.
        arena.Expect(!broken->loaded && broken->GetMusicLevel() == 0.0f && broken->GetSfxLevel() == 0.0f &&
                         broken->musicLevel == 1.0f,
                     "a 37-character ID leaves the control unloaded, answering 0 and ignoring setters");
        arena.Expect(CountContaining(log, "[EventAudio]") == 1, "the integration's line is logged once");
    }
}

// One row of the music choice: the flow state's music mode, the level, the
// menu-music flag, the room (category, kind, sub-kind, flag); the track
// that is current after RefreshMusic (-1: the track before, unchanged; -2:
// none) and the parameter it carries.
struct MusicRow
{
    int32_t m_Mode;
    int32_t m_Level;
    bool m_MenuMusic;
    int32_t m_Category;
    int32_t m_Kind;
    int32_t m_SubKind;
    bool m_Flag;
    // Applied before the music is chosen; in mode 2 it overrules the room and gives track 19.
    bool m_Special;
    // Counts only together with the special flag, and turns its track into none at all.
    bool m_Silent;
    int32_t m_Track;
    const char* m_Parameter;
    // Read only where a parameter is named; in the other rows the 0 means nothing.
    float m_Value;
};

// Mode 1 goes by level, 1 to track 13 and 2 to track 14, and level 7 has no track. Mode 2 goes by
// room: in category 2, kind 0, the sub-kinds 0, 1, 2 and 5 set the room parameter to 1, 3, 2 and
// 0, which is not their own order. Modes 3 and 5 leave the music as it was. The menu flag
// overrules the level and sends it as the state parameter, 3 in that row.
constexpr MusicRow kMusicRows[] = {
    {0, 1, false, 0, 0, 0, false, false, false, 0, AudioNames::kStateParameter, 0},
    {1, 1, false, 0, 0, 0, false, false, false, 13, nullptr, 0},
    {1, 2, false, 0, 0, 0, false, false, false, 14, nullptr, 0},
    {1, 7, false, 0, 0, 0, false, false, false, -1, nullptr, 0},
    {1, 3, true, 0, 0, 0, false, false, false, 0, AudioNames::kStateParameter, 3},
    {2, 1, false, 0, 0, 0, false, false, false, 13, nullptr, 0},
    {2, 1, false, 0, 0, 0, false, true, false, 19, nullptr, 0},
    {2, 1, false, 0, 0, 0, false, true, true, -2, nullptr, 0},
    {2, 1, false, 2, 0, 0, false, false, false, 2, AudioNames::kRoomParameter, 1},
    {2, 1, false, 2, 0, 1, false, false, false, 2, AudioNames::kRoomParameter, 3},
    {2, 1, false, 2, 0, 2, false, false, false, 2, AudioNames::kRoomParameter, 2},
    {2, 1, false, 2, 0, 5, false, false, false, 2, AudioNames::kRoomParameter, 0},
    {2, 1, false, 2, 0, 0, true, false, false, 4, nullptr, 0},
    {2, 1, false, 1, 1, 0, false, false, false, 7, nullptr, 0},
    {2, 1, false, 3, 2, 0, false, false, false, 7, nullptr, 0},
    {2, 1, false, 2, 6, 0, false, false, false, 5, nullptr, 0},
    {2, 1, false, 2, 7, 0, false, false, false, 4, nullptr, 0},
    {2, 1, false, 2, 14, 0, false, false, false, 4, nullptr, 0},
    {2, 1, false, 2, 15, 0, false, false, false, -1, nullptr, 0},
    {2, 1, false, 2, 17, 0, false, false, false, -1, nullptr, 0},
    {2, 1, false, 2, 3, 0, false, false, false, 3, nullptr, 0},
    {2, 1, false, 2, 16, 0, false, false, false, 3, nullptr, 0},
    {3, 1, false, 0, 0, 0, false, false, false, -1, nullptr, 0},
    {4, 1, false, 0, 0, 0, false, false, false, 1, nullptr, 0},
    {5, 1, false, 0, 0, 0, false, false, false, -1, nullptr, 0},
};

float ParameterOf(SoundEvent* track, const char* name)
{
    EventInstance* instance = SoundPlayback::UsableInstance(track);
    EventAudio::ParameterInstance* parameter = nullptr;
    // Stays -1 when there is no usable instance or the event lacks the parameter, so a failed
    // lookup cannot pass for the value 0 that some rows expect.
    float value = -1.0f;
    if (instance != nullptr && instance->getParameter(NewString(name), parameter) == 0 && parameter != nullptr)
        parameter->getValue(value);
    return value;
}

// The data starts as a blank record that callers change in place through get_Data, which is how
// one room serves every row of the music table.
Room* MakeRoom()
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString("Audio Test Room"));
    Room* room = object->AddComponent<Room>();
    room->set_Data(RoomData::New(0));
    return room;
}

void MusicScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    GameFlowController* flow = GameFlowController::get_Instance();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    UiManager* ui = UiManager::get_Instance();
    s_State = Nuvra::Vorpex::New<GameState>();
    // Written straight into the field and not through SetState, so no state is entered or left and
    // the kind is what the music choice sees.
    flow->currentState = s_State;
    Room* room = MakeRoom();
    registry->set_CurrentRoom(room);
    SoundEvent* before = manager->GetTrack(3);

    int row = 0;
    for (const MusicRow& c : kMusicRows)
    {
        // Each row starts from the same track, so "unchanged" has one meaning and no row depends
        // on the result of the one before.
        manager->PlayMusic(before);
        s_State->kind = c.m_Mode;
        GameFlowController::set_CurrentLevel(c.m_Level);
        ui->set_MenuMusicActive(c.m_MenuMusic);
        RoomData* data = room->get_Data();
        data->Category = c.m_Category;
        data->Kind = c.m_Kind;
        data->KindVariant = c.m_SubKind;
        data->KindFlag = c.m_Flag;
        manager->SetSpecialMusic(c.m_Special);
        if (c.m_Silent)
            manager->SetSpecialMusicSilent(true);
        manager->RefreshMusic();
        // The codes are sorted out here: -1 expects the track just started, -2 no track, and
        // anything else a slot of the music table.
        SoundEvent* expected = c.m_Track == -1 ? before : c.m_Track == -2 ? nullptr : manager->GetTrack(c.m_Track);
        // Rows are counted from 0, so "music row 8" is the ninth line of the table.
        const std::string what = "music row " + std::to_string(row++);
        arena.Expect(manager->musicTable->currentTrack == expected, (what + ": the chosen track").c_str());
        if (c.m_Parameter != nullptr)
            arena.Expect(Near(ParameterOf(expected, c.m_Parameter), c.m_Value), (what + ": its parameter").c_str());
    }
    ui->set_MenuMusicActive(false);
    manager->SetSpecialMusic(false);

    // The music fader at 0: the current music stops and nothing is current.
    SoundEvent* menu = manager->GetTrack(0);
    SoundEvent* level = manager->GetTrack(13);
    manager->PlayMusic(menu);
    // The fader is set to 0 directly, without a mute. PlayMusic then stops what was running and
    // does not keep the asked track as the current one.
    manager->volumeControl->SetMusicLevel(0.0f);
    manager->PlayMusic(level);
    arena.Expect(manager->musicTable->currentTrack == nullptr && menu->instance == nullptr,
                 "with the music fader at 0 the music stops and no track is current");
    manager->volumeControl->SetMusicLevel(1.0f);

    // The current, playing track again: untouched. A paused current track stays paused.
    manager->PlayMusic(menu);
    // Holding on to the instance tells a track left alone from one that was restarted, which would
    // have a new instance.
    System::Object* playing = menu->instance;
    manager->PlayMusic(menu);
    arena.Expect(menu->instance == playing && playing != nullptr, "playing the current track again changes nothing");
    manager->PauseCurrentMusic();
    manager->PlayMusic(level);
    // A paused track is not stopped when another takes over, so two instances exist for a while
    // and only the new one is current.
    arena.Expect(manager->musicTable->currentTrack == level && SoundPlayback::IsPaused(menu) &&
                     SoundPlayback::UsableInstance(level) != nullptr,
                 "with the current track paused the new one starts and the old one stays paused");
    // Being no longer current, the paused track is stopped by hand before the focus checks.
    SoundPlayback::Stop(menu);

    // Focus lost with the music already muted: it stays muted on return.
    manager->volumeControl->SetMusicMuted(true);
    manager->OnFocusChanged(false);
    arena.Expect(manager->volumeControl->GetSfxLevel() == 0.0f && SoundPlayback::IsPaused(level),
                 "losing focus mutes the effects and pauses the music");
    // Focus coming back must restore what was there before, not simply un-mute: the effects were
    // on and return, while the music had been muted and stays at 0.
    manager->OnFocusChanged(true);
    arena.Expect(manager->volumeControl->GetMusicLevel() == 0.0f && manager->volumeControl->GetSfxLevel() > 0.0f,
                 "the music muted before stays muted; the effects come back");
    manager->volumeControl->SetMusicMuted(false);

    // Random ambients are rationed: at most once per frame.
    SoundEvent* ambient = MakeSound(0, "event:/UI/Click");
    // More than two seconds pass first, so that the first request is granted. The second comes
    // within the same frame and must be turned down.
    arena.StepFrames(130);
    const bool first = manager->ShouldPlayRandomAmbient(ambient);
    const bool second = manager->ShouldPlayRandomAmbient(ambient);
    arena.Expect(first && !second, "an ambient is allowed at most once in a frame");

    // Variant sounds by index 1-10 only.
    SoundEvent* variant = MakeSound(1, "event:/UI/Deny");
    // One sound fills both ends of the table, and the indices tried lie just outside, so a range
    // wrong by one at either end would stamp its play time.
    manager->variantTable->variant1 = variant;
    manager->variantTable->variant10 = variant;
    manager->PlayVariantSound(0, 1.0f);
    manager->PlayVariantSound(11, 1.0f);
    arena.Expect(variant->lastPlayTime == -100.0f, "variant indices 0 and 11 play nothing");

    // The parameter list loses at most one entry a frame.
    manager->RegisterParameterSound(MakeSound(2, "event:/UI/Click"));
    manager->RegisterParameterSound(MakeSound(3, "event:/UI/Click"));
    manager->RegisterParameterSound(MakeSound(4, "event:/UI/Click"));
    // Read after the three are registered, because the list may already hold others. The prune is
    // then measured against that figure.
    const int32_t count = manager->parameterSounds->GetCount();
    manager->PruneParameterSounds();
    arena.Expect(manager->parameterSounds->GetCount() == count - 1, "one entry leaves the parameter list per prune");

    // The reset routine: the global value goes to 0 two frames after its refresh.
    SoundPlayback::SetGlobalValue(2);
    // The value has to be something other than 0 beforehand, or the clearing could not be seen. It
    // is still 2 after one frame and 0 after the second.
    manager->ResetMusicRoutine();
    arena.StepFrames(1);
    const bool heldOneFrame = SoundPlayback::globalValue == 2;
    arena.StepFrames(1);
    arena.Expect(heldOneFrame && SoundPlayback::globalValue == 0, "the reset routine clears the global value on its second frame");

    arena.Expect(manager->GetCutsceneSoundPosition() == -1, "no cut-scene sound: position -1");

    // A second manager in a later scene: the living one moves under its parent, the new one goes.
    NuvraEngine::GameObject* parent = NuvraEngine::GameObject::New(NewString("Later Scene Root"));
    NuvraEngine::GameObject* copy = NuvraEngine::GameObject::New(NewString("Audio Manager Copy"));
    copy->get_transform()->set_parent(parent->get_transform());
    // The newcomer sits under the later scene's root. By the end of the next frame the first
    // manager has taken that parent and the newcomer's object is gone, so references to the first
    // one stay good.
    copy->AddComponent<GameAudioManager>();
    arena.StepFrames(1);
    arena.Expect(GameAudioManager::get_Instance() == manager &&
                     manager->get_transform()->get_parent() == parent->get_transform() &&
                     !NuvraEngine::Obj<NuvraEngine::GameObject>(copy),
                 "a second manager hands over its parent and destroys itself");
}

void NamedSoundScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    // Every name game code passes is a slot of the manager's tables.
    int missing = 0;
    // Counts every miss before reporting, so one failure stands for the whole list of names and
    // not just for the first bad one.
    for (const char* name : AudioNames::kSoundNames)
        missing += !manager->namedSounds->ContainsKey(NewString(name));
    arena.Expect(missing == 0, "every sound name of the game names a slot of the audio tables");
    // A slot of a nested table (the upgrades' run-modifier sound) is filled by
    // the scene and played by its name.
    SoundEvent* steal = manager->playerSoundTables->upgrades->modifier_resourceSteal;
    arena.Expect(steal != nullptr && steal->path != nullptr &&
                     std::strcmp(Nuvra::Vorpex::StringToUtf8(steal->path).c_str(), "event:/Modifier/ResourceSteal") == 0,
                 "the main scene fills the modifier slot of the player's upgrade table");
    if (steal != nullptr)
    {
        // Resetting the stamp makes the check independent of anything the scene has played so far;
        // a play writes the current game time, which lies above -100.
        steal->lastPlayTime = -100.0f;
        GameAudioManager::PlaySound(NewString("modifier_resourceSteal"));
        arena.Expect(steal->lastPlayTime > -100.0f, "a nested table's slot plays by its name");
    }

    SoundEvent* click = manager->interfaceSoundTable->ui_click;
    click->lastPlayTime = -100.0f;
    GameAudioManager::PlaySound(NewString("ui_click"));
    arena.Expect(click->lastPlayTime > -100.0f, "a slot's name plays that slot");
    {
        Nuvra::LogCapture log;
        GameAudioManager::PlaySound(NewString("no_such_sound"));
        // The second call with the same name must add no line, or a sound asked for every frame
        // would flood the log.
        GameAudioManager::PlaySound(NewString("no_such_sound"));
        arena.Expect(CountContaining(log, "no sound table holds a sound named no_such_sound") == 1,
                     "an unknown name is reported once and plays nothing");
        NuvraEngine::GameObject* asker = NuvraEngine::GameObject::New(NewString("Shop Counter"));
        GameAudioManager::PlaySound(NewString("no_such_offer_sound"), asker);
        GameAudioManager::PlaySound(NewString("no_such_offer_sound"), asker);
        // With an object passed along, the line ends in that object's name, which tells a
        // maintainer where the unknown name came from.
        arena.Expect(CountContaining(log, "no sound table holds a sound named no_such_offer_sound, asked by Shop "
                                          "Counter") == 1,
                     "an unknown name played for an object names that object, once");
        GameAudioManager::PlaySound(NewString("ShopPurchase"), asker);
        arena.Expect(CountContaining(log, "named ShopPurchase") == 0, "a shop's purchase sound is a slot of the tables");
    }
    // A slot of a nested table (the player's skills) is named like any other.
    SoundEvent* loop = manager->playerSoundTables->skills->fire_line_loop;
    // The slot is given a persistent event for the test, since its state has to be asked for after
    // the call. A state of 2 would mean stopped.
    loop->path = NewString("event:/Music/Room");
    loop->persistent = true;
    GameAudioManager::PlaySound(NewString("fire_line_loop"));
    arena.Expect(GameAudioManager::GetSoundPlaybackState(NewString("fire_line_loop")) != 2,
                 "a persistent named sound plays");
    GameAudioManager::StopSound(NewString("fire_line_loop"));
    arena.Expect(loop->instance == nullptr, "StopSound stops it");
}

// Whether the event the slot names carries the parameter; a slot that
// names no event (silent) is not asked.
bool CarriesParameter(SoundEvent* slot, const char* parameter)
{
    // Asks an instance of its own and not one that is playing, so the check neither needs the
    // sound to run nor disturbs it.
    EventInstance* instance = EventAudio::RuntimeManager::CreateInstance(SoundPlayback::EventPathOf(slot));
    if (instance == nullptr)
        return false;
    EventAudio::ParameterInstance* found = nullptr;
    const bool carried = instance->getParameter(NewString(parameter), found) == 0 && found != nullptr;
    // Reached whether or not the parameter was found, so the many lookups of a run leave no
    // instances behind.
    instance->release();
    return carried;
}

// Tables may leave a slot empty or without an event. The loops below skip such slots and do not
// count them as failures.
bool NamesEvent(SoundEvent* slot) { return slot != nullptr && SoundPlayback::EventPathOf(slot) != nullptr; }

void BankParameterScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    // Every track the code sets a parameter on, with that parameter.
    struct TrackParameter
    {
        int32_t m_Track;
        const char* m_Parameter;
    };
    // The pairs use the constants the game code itself uses, so a parameter renamed in the code
    // but not in the bank fails here instead of going silent in play.
    const TrackParameter rows[] = {
        {0, AudioNames::kStateParameter},       {0, HudNames::kQuitMusicParameter},
        {2, AudioNames::kRoomParameter},        {12, AudioNames::kPopupParameter},
        {StationSupport::kStationMusicTrack, StationSupport::kMusicParameter},
        {TrophyDrop::kMusicTrack, TrophyDrop::kMusicParameter},
    };
    for (const TrackParameter& row : rows)
    {
        SoundEvent* track = manager->GetTrack(row.m_Track);
        if (NamesEvent(track))
            arena.Expect(CarriesParameter(track, row.m_Parameter),
                         ("track " + std::to_string(row.m_Track) + " carries " + row.m_Parameter).c_str());
    }
    // Every slot that follows the global value carries the main parameter.
    for (int32_t index = 0; index < MusicTable::kTrackCount; ++index)
    {
        SoundEvent* track = manager->GetTrack(index);
        // Only slots flagged to follow the global value are asked, as other events have no need of
        // the main parameter.
        if (NamesEvent(track) && track->usesGlobalParameter)
            arena.Expect(CarriesParameter(track, AudioNames::kMainParameter),
                         ("track " + std::to_string(index) + " carries the main parameter").c_str());
    }
    auto* names = manager->namedSounds->get_Keys();
    for (int32_t index = 0; index < names->GetCount(); ++index)
    {
        System::String* name = (*names)[index];
        SoundEvent* slot = manager->FindNamedSound(name);
        if (NamesEvent(slot) && slot->usesGlobalParameter)
            arena.Expect(CarriesParameter(slot, AudioNames::kMainParameter),
                         (std::string(Nuvra::Vorpex::StringToUtf8(name).c_str()) + " carries the main parameter").c_str());
    }
    // The two slots played with the level.
    for (const char* name : {Names::kEncounterStartSound, Names::kRoomClearedSound})
        arena.Expect(CarriesParameter(manager->FindNamedSound(NewString(name)), AudioNames::kLevelParameter),
                     (std::string(name) + " carries the level parameter").c_str());
}

TEST_F(AudioArenaTest, EveryEventTheCodeSetsAParameterOnCarriesIt)
{
    const ArenaRun run = Run(&BankParameterScenario);
    // A non-zero exit code stands for a failed scenario; the log printed with it says which
    // expectation it was.
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, TheFacadeGatesTracksAndThrottlesOnTheGamesBanks)
{
    const ArenaRun run = Run(&FacadeScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, TheVolumeControlTurnsLevelsAndMutesIntoTheFaders)
{
    const ArenaRun run = Run(&VolumeScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, TheMusicFollowsTheStateTheLevelAndTheRoom)
{
    const ArenaRun run = Run(&MusicScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, NamedSoundsAreTheSlotsOfTheTables)
{
    const ArenaRun run = Run(&NamedSoundScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The scenario whose mix the WAV sink writes: a title state, a run on level
// 1, a room of kind 0, a popup, focus lost for a second and regained, and a
// throttled one-shot asked for every frame.
void MixScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    GameFlowController* flow = GameFlowController::get_Instance();
    s_State = Nuvra::Vorpex::New<GameState>();
    flow->currentState = s_State;
    // Kind 4 leads to track 1. It is set before the first refresh so that the first second of the
    // mix already holds this tone.
    s_State->kind = 4;
    manager->RefreshMusic();
    // Each stage lasts 60 frames, one second, because the test reads the mix in one-second
    // segments by number. A stage made longer or shorter shifts all those after it.
    arena.StepFrames(60);
    s_State->kind = 1;
    GameFlowController::set_CurrentLevel(1);
    manager->RefreshMusic();
    arena.StepFrames(60);
    Room* room = MakeRoom();
    // Category 2 with kind 0 and sub-kind 0 is the room row that gives track 2.
    room->get_Data()->Category = 2;
    room->get_Data()->Kind = 0;
    room->get_Data()->KindVariant = 0;
    EntityRegistry::get_Instance()->set_CurrentRoom(room);
    s_State->kind = 2;
    manager->RefreshMusic();
    arena.StepFrames(60);
    GameAudioManager::PlayPopupMusic(1);
    arena.StepFrames(60);
    GameAudioManager::HandleAudioFocus(false);
    // This second leaves no samples, as the output stands still, so the next stage is segment 4
    // and not 5.
    arena.StepFrames(60);
    GameAudioManager::HandleAudioFocus(true);
    arena.StepFrames(60);
    for (int i = 0; i < 60; ++i)
    {
        // Sixty requests in a second; the throttle decides how many are heard.
        GameAudioManager::PlaySound(NewString("PickupMoney"));
        arena.StepFrames(1);
    }
    // The music stops; a cut-scene sound plays and its position follows the mix.
    manager->StopAllTracks();
    SoundEvent* cutscene = MakeSound(0, "event:/Music/Special", true);
    manager->PlayCutsceneSound(cutscene);
    arena.StepFrames(15);
    const int32_t early = manager->GetCutsceneSoundPosition();
    arena.StepFrames(15);
    const int32_t later = manager->GetCutsceneSoundPosition();
    const std::string positions = "the cut-scene position advances with the quarter second of samples played: " +
                                  std::to_string(early) + " then " + std::to_string(later);
    // 15 frames are 250 ms and the position counts in milliseconds, so an advance between 200 and
    // 300 allows 50 either way for the mixer's block size.
    arena.Expect(early > 0 && later >= early + 200 && later <= early + 300, positions.c_str());
    arena.StepFrames(30);
    auto* instance = static_cast<EventInstance*>(cutscene->instance);
    // Ends the instance behind the manager's back. The manager still holds it when asked two
    // frames later and has to notice that it is gone.
    instance->stop(1);
    instance->release();
    arena.StepFrames(2);
    arena.Expect(manager->GetCutsceneSoundPosition() == -1, "an instance the kit freed gives -1");
    manager->StopCutsceneSound();
}

struct Mix
{
    int m_Rate = 0;
    std::vector<float> m_Left;
};

// Walks the chunks of the file until it has the samples. A missing or empty file skips the loop
// and returns a rate of 0, which the callers check before they divide by it.
Mix ReadWav(const std::string& path)
{
    Mix mix;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The first chunk follows 12 bytes of RIFF, file size and WAVE.
    size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= bytes.size())
    {
        uint32_t size = 0;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0)
        {
            uint16_t count = 0, width = 0;
            uint32_t rate = 0;
            // Offsets count from the chunk's name, whose 8-byte header comes first: channels lie 2
            // bytes into the body, the rate 4 and the sample width 14, hence 10, 12 and 22.
            std::memcpy(&count, &bytes[at + 10], 2);
            std::memcpy(&rate, &bytes[at + 12], 4);
            std::memcpy(&width, &bytes[at + 22], 2);
            channels = count;
            bits = width;
            mix.m_Rate = static_cast<int>(rate);
        }
        // The format has to be known by now, since the frame size depends on it. Only 32-bit
        // samples are taken; with another width the sample list stays empty.
        if (std::memcmp(&bytes[at], "data", 4) == 0 && channels > 0 && bits == 32)
        {
            // The smaller of the declared size and the bytes really there, so a header that
            // promises more than the file holds cannot lead past its end.
            const size_t frames = std::min<size_t>(size, bytes.size() - at - 8) / (4u * channels);
            mix.m_Left.resize(frames);
            // Keeps the first channel and steps over the rest: in stereo a frame is 8 bytes, and
            // the first 4 are copied.
            for (size_t i = 0; i < frames; ++i)
                std::memcpy(&mix.m_Left[i], &bytes[at + 8 + i * 4 * channels], 4);
            break;
        }
        // Chunks are padded to an even length that their size leaves out: a body of 5 bytes moves
        // on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return mix;
}

// The magnitude of one frequency over a window (Goertzel).
double Magnitude(const Mix& mix, size_t from, size_t count, double frequency)
{
    // The one factor that holds the frequency. With it the loop needs just the last two values of
    // its own series, not a sine and cosine for each sample.
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / mix.m_Rate);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < from + count; ++i)
    {
        const double s0 = mix.m_Left[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Divided by the window length, a steady sine of amplitude A reads about A / 2 whatever the
    // window. The lower bound of 0 keeps a rounding error from reaching the square root as a
    // negative number.
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / count;
}

TEST_F(AudioArenaTest, TheMixHoldsEachTrackInTurnAndTheThrottledOneShot)
{
    const std::string wav = (std::filesystem::current_path() / "AudioArenaMix.wav").string();
    // Without this, a run that wrote no file would be judged by the mix of an earlier one.
    std::filesystem::remove(wav);
    GameArena::SetAudioWav(wav);
    const ArenaRun run = Run(&MixScenario);
    // The setting belongs to the arena and not to this run, so it is cleared before an assertion
    // can end the test.
    GameArena::SetAudioWav("");
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const Mix mix = ReadWav(wav);
    ASSERT_GT(mix.m_Rate, 0) << wav;

    // One-second segments of the scenario, each read past its first quarter
    // (where the change happens): the strength of each tone in the segment.
    const size_t second = static_cast<size_t>(mix.m_Rate);
    const size_t quarter = second / 4;
    // The weakest of the last three quarters: a tone has to be there in each of them to pass as
    // on, so a short burst is not enough.
    auto strength = [&](int segment, double frequency) {
        double weakest = 1.0;
        for (int q = 1; q < 4; ++q)
            weakest = std::min(weakest, Magnitude(mix, segment * second + q * quarter, quarter, frequency));
        return weakest;
    };
    // The counterpart for silence: the loudest of all four quarters, so a tone heard briefly
    // anywhere in the segment is found.
    auto strongest = [&](int segment, double frequency) {
        double most = 0.0;
        for (int q = 0; q < 4; ++q)
            most = std::max(most, Magnitude(mix, segment * second + q * quarter, quarter, frequency));
        return most;
    };
    // Seven seconds of scenario, but the one without focus holds the
    // output still: six seconds of mix, then the cut-scene second.
    const double seconds = static_cast<double>(mix.m_Left.size()) / mix.m_Rate;
    EXPECT_NEAR(seconds, 7.05, 0.1) << "the mixer stands still while focus is lost";
    // Segment 6 is read up to sample 7 * second, so a shorter mix must stop the test here before a
    // window runs past the end of the samples.
    ASSERT_GE(mix.m_Left.size(), 7 * second);
    // Ten to one between on and off leaves room for what a window picks up from neighbouring
    // tones.
    const double kOn = 0.1, kOff = 0.01;
    EXPECT_GT(strength(0, 330), kOn) << "the title state's track";
    EXPECT_LT(strongest(0, 440), kOff);
    EXPECT_GT(strength(1, 440), kOn) << "level 1's track";
    // The weakest quarter serves here, not the strongest: the stages begin three start-up frames
    // after the segments, so the track before still sounds for the first 0.05 s of this one.
    EXPECT_LT(strength(1, 330), kOff);
    EXPECT_GT(strength(2, 247), kOn) << "the room of kind 0's track";
    EXPECT_LT(strength(2, 440), kOff);
    EXPECT_LT(strongest(2, 392), kOff);
    // Segment 3 is before the loss of focus and segment 4 after it, so both tracks must also come
    // back when focus returns.
    for (int segment : {3, 4})
    {
        EXPECT_GT(strength(segment, 392), kOn) << "the popup over the room's track, segment " << segment;
        EXPECT_GT(strength(segment, 247), kOn) << segment;
    }
    // The coin: only in the segment that asks for it every frame, and there
    // in every quarter (throttled, not silenced).
    for (int segment = 0; segment < 5; ++segment)
        EXPECT_LT(strongest(segment, 1800), 0.002) << segment;
    EXPECT_GT(strength(5, 1800), 0.005);
    EXPECT_GT(strength(6, 523), kOn) << "the cut-scene sound";
    EXPECT_LT(strongest(6, 392), kOff) << "the music stopped";
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// --- The music's parameter bindings, the enemies' voices and the debug options ---------------

EventAudio::EventAsset* s_Assets[4];
MusicParameterDriver* s_Driver;
AudioDebugOptions* s_Options;
EnemyCharacter* s_Enemies[4];
PlayerCharacter* s_Player;

EventAudio::EventAsset* MakeAsset(int slot, const char* path)
{
    auto* asset = NuvraEngine::ScriptableObject::CreateInstance<EventAudio::EventAsset>();
    asset->eventPath = path != nullptr ? NewString(path) : nullptr;
    s_Assets[slot] = asset;
    return asset;
}

// Fills in the settings only. The instance and the parameter stay unset until Init looks them up,
// so Init has to run before a value can be read or marked.
SoundParameterBinding* Binding(EventAudio::EventAsset* asset, const char* parameter, float initial)
{
    SoundParameterBinding* binding = Nuvra::Vorpex::New<SoundParameterBinding>();
    binding->eventAsset = asset;
    binding->parameterName = NewString(parameter);
    binding->initialValue = initial;
    return binding;
}

// Writes the binding's parameter behind the driver's back, so a later
// read shows whether the driver wrote again.
void Mark(SoundParameterBinding* binding, float value)
{
    if (binding->parameter != nullptr)
        binding->parameter->setValue(value);
}

void DriverScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    s_Driver = Nuvra::Vorpex::New<MusicParameterDriver>();
    s_Driver->timeScaleBinding = Binding(MakeAsset(0, "event:/Music/TimeScaleBinding"), "TimeScale", 0.5f);
    s_Driver->switchBinding = Binding(MakeAsset(1, "event:/Music/SwitchBinding"), "Switch", 0.0f);
    // Starts from 0 so that the 2 seen after Init must be Init's own doing.
    SoundPlayback::SetGlobalValue(0);
    s_Driver->Init();
    SoundParameterBinding* time = s_Driver->timeScaleBinding;
    SoundParameterBinding* flag = s_Driver->switchBinding;
    arena.Expect(SoundPlayback::globalValue == 2 && Near(time->GetValue(), 0.5f) && Near(flag->GetValue(), 0.0f),
                 "Init sets the global value 2 and each binding's initial value");

    // No player in the registry (the title): the time scale 1 is written once.
    s_Driver->Tick();
    arena.Expect(Near(time->GetValue(), 1.0f), "the first tick writes the time scale 1");
    // 0.25 is neither the initial 0.5 nor the time scale 1: if it is still there after two more
    // ticks, the driver wrote nothing.
    Mark(time, 0.25f);
    s_Driver->Tick();
    s_Driver->Tick();
    arena.Expect(Near(time->GetValue(), 0.25f), "an unchanged time scale is not written again");

    // The switch: two flips in one frame write nothing, one flip writes one value.
    Mark(flag, 0.25f);
    // Both flips come before the tick, so the request is back at the value last written and there
    // is no change to pass on.
    s_Driver->set_SwitchRequested(true);
    s_Driver->set_SwitchRequested(false);
    s_Driver->Tick();
    arena.Expect(Near(flag->GetValue(), 0.25f), "two flips within a frame write nothing");
    s_Driver->set_SwitchRequested(true);
    s_Driver->Tick();
    // Read before the mark replaces it; the last tick then shows that a request that stays on is
    // not written a second time.
    const bool one = Near(flag->GetValue(), 1.0f);
    Mark(flag, 0.25f);
    s_Driver->Tick();
    arena.Expect(one && Near(flag->GetValue(), 0.25f), "one flip writes 1 once");

    // A parameter the event lacks reads 0; an event that cannot be made logs once and ignores values.
    SoundParameterBinding* lacking = Binding(MakeAsset(2, "event:/Music/SwitchBinding"), "NoSuchParameter", 3.0f);
    // The event exists, so the instance is made, and just the parameter is missing. The answer is
    // then 0 and not the binding's initial 3.
    lacking->Init();
    arena.Expect(lacking->instance != nullptr && lacking->GetValue() == 0.0f,
                 "a binding whose parameter lookup failed answers 0");
    {
        Nuvra::LogCapture log;
        SoundParameterBinding* missing = Binding(nullptr, "Switch", 1.0f);
        missing->Init();
        missing->SetValue(1.0f);
        missing->SetValue(0.0f);
        // Counts the whole log as well as the known line, so an extra message from either SetValue
        // call would show.
        arena.Expect(CountContaining(log, AudioNames::kBindingWithoutInstanceLine) == 1 && log.Entries().size() == 1,
                     "a binding without an instance logs one error at Init and ignores every value");
    }
}

// Plays of a sound logged while the slash key is held (the facade's debug line).
int Plays(const Nuvra::LogCapture& log, const char* path)
{
    // Matches the path together with what stands before and after it, so a longer path that begins
    // the same way is not counted.
    return CountContaining(log, (std::string(AudioNames::kDebugPrefix) + path + AudioNames::kDebugSuffix).c_str());
}

void HoldSlash(bool down)
{
    // The plays are logged only while both hold, the option and the key, so the two are switched
    // together here.
    GameAudioManager::get_Instance()->debugOptions->logAllWhileKeyHeld = down;
    Nuvra::GetInputManager().SetKeyState(47, down);
}

// An enemy that never wakes, of a rank, whose sequence and ambient voices play the event.
EnemyCharacter* VoiceEnemy(int slot, int32_t rank, const char* path, float x)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(NewString("Voice Enemy"));
    // Switched off before the component is added, which is what keeps the enemy from waking. What
    // waking would set up, such as the body transform, is filled in by hand below.
    object->SetActive(false);
    object->get_transform()->set_position(NuvraEngine::Vector3(x, 0.0f, 0.0f));
    EnemyCharacter* enemy = object->AddComponent<EnemyCharacter>();
    enemy->settings->kind = rank;
    enemy->bodyTransform = object->get_transform();
    SoundEvent* voice = Nuvra::Vorpex::New<SoundEvent>();
    voice->path = NewString(path);
    // One sound serves both slots, so whichever of them is played, the log shows the same path.
    enemy->sounds->sound5 = voice;
    enemy->sounds->sound6 = voice;
    s_Enemies[slot] = enemy;
    return enemy;
}

// Keeps the order given and takes the same enemy more than once, which the group made of one
// special enemy twice relies on.
RandomSoundSequence::EnemyList* Group(std::initializer_list<EnemyCharacter*> enemies)
{
    auto* list = Nuvra::Vorpex::New<RandomSoundSequence::EnemyList>();
    for (EnemyCharacter* enemy : enemies)
        list->Add(enemy);
    return list;
}

void SequenceScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    RandomSoundSequence* sequence = manager->randomSequence;
    sequence->initialDelay = 1.0f;
    sequence->gap = 0.5f;
    HoldSlash(true);
    arena.StepFrames(1);

    // Two rank-2 enemies, three picks: a pool of ten, three voices after the first second.
    EnemyCharacter* a = VoiceEnemy(0, 2, "event:/UI/Click", 0.0f);
    EnemyCharacter* b = VoiceEnemy(1, 2, "event:/UI/Confirm", 1.0f);
    // Ten for two enemies is five entries each at rank 2, while the rank-1 enemy below brings
    // three: a higher rank is heard more often because it has more entries to be picked.
    arena.Expect(sequence->BuildPool(Group({a, b}))->GetCount() == 10, "two rank-2 enemies make a pool of ten");
    sequence->pickCount = 3;
    {
        Nuvra::LogCapture log;
        sequence->Play(Group({a, b}));
        // 55 frames are about 0.92 s, short of the initial delay of 1 s. The three voices then
        // fall at about 1, 1.5 and 2 s, well within the 180 frames that follow.
        arena.StepFrames(55);
        const int early = Plays(log, "event:/UI/Click") + Plays(log, "event:/UI/Confirm");
        arena.StepFrames(180);
        arena.Expect(early == 0 && Plays(log, "event:/UI/Click") + Plays(log, "event:/UI/Confirm") == 3,
                     "three voices, none before the initial delay");
    }
    // More picks than the pool holds: the pool empties, nothing more is picked.
    EnemyCharacter* c = VoiceEnemy(2, 1, "event:/UI/Deny", 2.0f);
    sequence->pickCount = 5;
    {
        Nuvra::LogCapture log;
        sequence->Play(Group({c}));
        // Five seconds, where five picks would need 1 + 4 * 0.5 = 3 s. Hearing only three is
        // therefore the empty pool and not a lack of time.
        arena.StepFrames(300);
        arena.Expect(Plays(log, "event:/UI/Deny") == 3, "a rank-1 enemy's three copies, then nothing");
    }
    // A special enemy: only its voice; on level 6 the sequence table's slot 12 at once, nothing else.
    EnemyCharacter* special = VoiceEnemy(3, 3, "event:/Pickup/Coin", 3.0f);
    SoundEvent* arrival = manager->sequenceTable->GetSlot(12);
    arena.Expect(SoundEvent::HoldsEvent(arrival), "the main scene fills the sequence table's slot 12");
    // An empty slot has no path to convert, so a dash stands in and the counts below fail instead
    // of the conversion.
    const std::string arrivalText = SoundEvent::HoldsEvent(arrival) ? Nuvra::Vorpex::StringToUtf8(arrival->path).c_str() : "-";
    const int32_t level = GameFlowController::get_CurrentLevel();
    {
        Nuvra::LogCapture log;
        // Any level but 6 would do: there the special enemy's own voice is played, once in spite
        // of the three picks.
        GameFlowController::set_CurrentLevel(1);
        sequence->pickCount = 3;
        sequence->Play(Group({a, special}));
        arena.StepFrames(120);
        arena.Expect(Plays(log, "event:/Pickup/Coin") == 1 && Plays(log, "event:/UI/Click") == 0,
                     "a group with a special enemy plays only its voice");
    }
    {
        Nuvra::LogCapture log;
        GameFlowController::set_CurrentLevel(6);
        sequence->Play(Group({special, a}));
        // Counted before a frame is stepped, which proves that the table sound is played within
        // the call and skips the initial delay.
        const int atOnce = Plays(log, arrivalText.c_str());
        arena.StepFrames(120);
        arena.Expect(atOnce == 1 && Plays(log, "event:/Pickup/Coin") == 0 && Plays(log, "event:/UI/Click") == 0,
                     "on level 6 a special enemy brings slot 12 at once and nothing else");
    }
    {
        Nuvra::LogCapture log;
        // Two special enemies must not double the sound: the group as a whole brings it, not each
        // member.
        sequence->Play(Group({special, special}));
        arena.StepFrames(120);
        arena.Expect(Plays(log, arrivalText.c_str()) == 1 && Plays(log, "event:/Pickup/Coin") == 0,
                     "special enemies only, on level 6: exactly one table sound");
    }
    // Puts back the level found at the start, which the blocks above replaced.
    GameFlowController::set_CurrentLevel(level);
    HoldSlash(false);
}

void VoiceTimerScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    EnemyVoiceTimer* timer = manager->enemyVoiceTimer;
    // A player to be near and one enemy: a voice only after the interval's minimum.
    NuvraEngine::GameObject* body = NuvraEngine::GameObject::New(NewString("Voice Player"));
    body->SetActive(false);
    PlayerCharacter* player = body->AddComponent<PlayerCharacter>();
    player->set_BodyTransform(body->get_transform());
    if (registry->players == nullptr)
        registry->players = Nuvra::Vorpex::New<PlayerMap>();
    // Removes any entry under that character first, so the map ends up with this player alone in
    // its place.
    registry->players->Remove(registry->get_SelectedCharacter());
    registry->players->Add(registry->get_SelectedCharacter(), player);
    s_Player = player;
    {
        Nuvra::LogCapture log;
        // Runs before an enemy is listed, the one moment when the nearest one cannot be found.
        EnemyVoiceTimer::PlayNearestEnemyVoice();
        arena.Expect(CountContaining(log, AudioNames::kNoNearestEnemyLine) == 1, "no nearest enemy logs the error line");
    }
    timer->intervalRange = NuvraEngine::Vector2(4.0f, 8.0f);
    // Time gathered since the scene started is dropped and a new interval begins, so the 4 to 8 s
    // are counted from here.
    timer->elapsed = 0.0f;
    timer->Restart();
    HoldSlash(true);
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    arena.Expect(registry->GetEnemies() != nullptr, "the registry keeps a list of live enemies");
    if (registry->GetEnemies() == nullptr)
        return;
    registry->GetEnemies()->Add(VoiceEnemy(0, 0, "event:/UI/Deny", 2.0f));
    // 239 frames are 3.98 s, just under the minimum of 4. The frame stepped before the enemy
    // joined adds nothing, because the timer counts only while an enemy lives.
    arena.StepFrames(239);
    const int early = Plays(log, "event:/UI/Deny");
    // Brings the total to 484 frames, about 8.07 s, just past the maximum of 8, so whatever
    // interval was drawn has run out.
    arena.StepFrames(245);
    const int voiced = Plays(log, "event:/UI/Deny");
    arena.Expect(early == 0 && voiced >= 1, "no voice in the first 4 s, one by 8 s");

    NuvraEngine::Time::set_timeScale(0.0f);
    // Ten seconds of real time, longer than the longest interval. The log is still the one opened
    // above, so the count must equal the earlier one and not 0.
    arena.StepFrames(600);
    NuvraEngine::Time::set_timeScale(1.0f);
    arena.Expect(Plays(log, "event:/UI/Deny") == voiced, "no voice while the time scale is 0");

    // Between groups the timer holds its time.
    arena.StepFrames(30);
    // The enemy was added at the end of the list, so the last entry is the one to take out.
    ListRemoveAt(registry->GetEnemies(), registry->GetEnemies()->GetCount() - 1);
    const float held = timer->elapsed;
    arena.StepFrames(120);
    // The held time must also be above 0, or a timer reset to 0 on losing the enemy would pass as
    // one that kept its value.
    arena.Expect(timer->elapsed == held && held > 0.0f, "elapsed keeps its value while no enemy lives");
    HoldSlash(false);
}

// The key is down for one stepped frame and up for another, so the same key can be pressed again
// and be seen as new.
void Press(GameArena& arena, int32_t key)
{
    Nuvra::GetInputManager().SetKeyState(key, true);
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(key, false);
    arena.StepFrames(1);
}

void DebugScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    // The DSP figure's running average from 0 with a steady 8.
    s_Options = Nuvra::Vorpex::New<AudioDebugOptions>();
    // Marked as ready by hand, so the update goes straight to the averaging and uses the 8 set
    // below.
    s_Options->monitorReady = true;
    s_Options->cpuUsage.dspUsage = 8.0f;
    std::string averages;
    for (int i = 0; i < 3; ++i)
    {
        s_Options->UpdateMonitor();
        averages += std::to_string(s_Options->smoothedDspUsage) + " ";
    }
    // Each update moves a quarter of the way to 8: 0 + 8 / 4 = 2, 2 + 6 / 4 = 3.5, 3.5 + 4.5 / 4 =
    // 4.625. These values are exact in binary, so comparing text is enough.
    arena.Expect(averages == "2.000000 3.500000 4.625000 ", ("the smoothed DSP usage: " + averages).c_str());
    // On the kit's own figures: the monitor starts and copies the handle buffer's capacity.
    AudioDebugOptions* options = manager->debugOptions;
    options->monitorEnabled = true;
    arena.StepFrames(2);
    arena.Expect(options->monitorReady && options->studioSystem != nullptr && options->handleCapacity > 0,
                 "the monitor samples the kit's usage every frame");
    options->monitorEnabled = false;

    // The test sound: a persistent track that follows the main parameter.
    SoundEvent* test = MakeSound(5, "event:/Music/Level1", true);
    options->testSound = test;
    // First with the keys off: the same presses that work further down must then neither log nor
    // play.
    options->debugKeysEnabled = false;
    {
        Nuvra::LogCapture log;
        Press(arena, 109);
        Press(arena, 46);
        Press(arena, 44);
        arena.Expect(CountContaining(log, AudioNames::kMusicDumpLine) == 0 && test->instance == nullptr,
                     "with the debug keys off the keys do nothing");
    }
    options->debugKeysEnabled = true;
    {
        Nuvra::LogCapture log;
        Press(arena, 109);
        arena.Expect(CountContaining(log, AudioNames::kMusicDumpLine) == 1, "M writes one line about the music");
    }
    options->testUsesMain = true;
    // The value the test sound is to carry; 3 is read back from the playing instance, not from the
    // option.
    options->testMainValue = 3;
    {
        Nuvra::LogCapture log;
        Press(arena, 46);
        arena.Expect(SoundPlayback::UsableInstance(test) != nullptr && Near(ParameterOf(test, AudioNames::kMainParameter), 3.0f),
                     "the full stop plays the test sound with the main value");
    }
    // The tracked-sound dump: once, and the request clears itself.
    options->dumpTrackedSounds = true;
    {
        Nuvra::LogCapture log;
        // Two frames, so that a request that failed to clear itself would dump a second time and
        // raise the count to 2.
        arena.StepFrames(2);
        arena.Expect(CountContaining(log, "event:/Music/Level1") == 1 && !options->dumpTrackedSounds,
                     "the dump logs the tracked sounds once and clears itself");
    }
    Press(arena, 44);
    arena.Expect(test->instance == nullptr, "the comma stops the test sound");
    options->testUsesMain = false;
    // This event has no level parameter, so the same key that played the sound before now has to
    // end in the log line.
    options->testUsesLevel = true;
    {
        Nuvra::LogCapture log;
        Press(arena, 46);
        arena.Expect(CountContaining(log, "no such parameter: event:/Music/Level1 Level") == 1 && test->instance == nullptr,
                     "a missing level parameter is logged and nothing plays");
    }
    // Switched on again so that Reset has something to clear; the debug keys and the test sound
    // are still set from above.
    options->monitorEnabled = true;
    options->logAllWhileKeyHeld = true;
    options->Reset();
    arena.Expect(!options->monitorEnabled && !options->debugKeysEnabled && !options->logFilterEnabled &&
                     !options->logAllWhileKeyHeld && options->testSound == nullptr && options->logFilterSound == nullptr,
                 "Reset clears the four switches and both sounds");
}

TEST_F(AudioArenaTest, TheDriverWritesItsBindingsOnlyOnChange)
{
    const ArenaRun run = Run(&DriverScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, AnArrivingGroupPlaysAWeightedRunOfVoices)
{
    const ArenaRun run = Run(&SequenceScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, TheNearestEnemySpeaksAtRandomIntervalsOfGameTime)
{
    const ArenaRun run = Run(&VoiceTimerScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

TEST_F(AudioArenaTest, TheDebugOptionsMonitorTestPlayAndDump)
{
    const ArenaRun run = Run(&DebugScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// --- The sound settings panel ----------------------------------------------------------------

SoundSettingsPanel* s_Panel;

// The fallback of -1 lies outside both a level's range of 0 to 1 and a flag's 0 or 1, so a key
// that was never stored cannot look like a valid value.
float Stored(const char* key) { return NuvraEngine::PlayerPrefs::GetFloat(NewString(key), -1.0f); }
int32_t StoredFlag(const char* key) { return NuvraEngine::PlayerPrefs::GetInt(NewString(key), -1); }

void PanelScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    VolumeControl* volume = manager->volumeControl;
    // Values left by an earlier run would decide what the panel shows. After this the music level
    // alone is stored, so the effects have to fall back to their default of 0.75.
    NuvraEngine::PlayerPrefs::DeleteAll();
    NuvraEngine::PlayerPrefs::SetFloat(NewString(FlowNames::kMusicVolumeKey), 0.6f);
    NuvraEngine::GameObject* prefab =
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("UI/Panel_SoundSettings"));
    arena.Expect(prefab != nullptr, "the panel prefab loads");
    if (prefab == nullptr)
        return;
    s_Panel = NuvraEngine::Object::Instantiate<NuvraEngine::GameObject>(prefab)->GetComponent<SoundSettingsPanel>();
    arena.StepFrames(3);
    // The stored values reach the sliders and the faders, and nothing is written back.
    arena.Expect(s_Panel != nullptr && Near(s_Panel->musicSlider->get_Value(), 0.6f) &&
                     Near(s_Panel->effectsSlider->get_Value(), 0.75f) && Near(volume->GetMusicLevel(), 0.6f) &&
                     Near(volume->GetSfxLevel(), 0.75f),
                 "the stored music level and the default effects level are applied at start");
    // Moving the sliders to their first positions must not count as a change by the player, or the
    // default would be stored as if it had been chosen.
    arena.Expect(!NuvraEngine::PlayerPrefs::HasKey(NewString(FlowNames::kEffectsVolumeKey)) &&
                     !NuvraEngine::PlayerPrefs::HasKey(NewString(FlowNames::kMusicMutedKey)),
                 "nothing is stored while the stored values are applied");
    if (s_Panel == nullptr)
        return;

    // The music slider to 0: muted before the level moves, so the old level is remembered.
    s_Panel->musicSlider->set_Value(0.0f);
    // The saved 0.6 depends on the order of the two steps: with the level set first, the mute
    // would save 0.
    arena.Expect(volume->GetMusicLevel() == 0.0f && Near(volume->savedMusicLevel, 0.6f) &&
                     Near(Stored(FlowNames::kMusicVolumeKey), 0.0f) && StoredFlag(FlowNames::kMusicMutedKey) == 1,
                 "the music slider at 0 mutes, remembers 0.6 and stores level 0 and the mute");
    // The effects slider to 0: the level moves first, so nothing is remembered.
    volume->savedSfxLevel = 0.0f;
    s_Panel->effectsSlider->set_Value(0.0f);
    // Here the order is the other way round: the level is already 0 when the mute saves it, so the
    // remembered level stays 0 and a later un-mute has nothing to bring back.
    arena.Expect(volume->GetSfxLevel() == 0.0f && volume->savedSfxLevel == 0.0f &&
                     Near(Stored(FlowNames::kEffectsVolumeKey), 0.0f) && StoredFlag(FlowNames::kEffectsMutedKey) == 1,
                 "the effects slider at 0 sets level 0 first and remembers nothing");
    // A muted channel whose slider stands at 0 stays muted by its button.
    s_Panel->ToggleEffectsMute();
    // The toggle has no level to return to while the slider stands at 0, so the stored flag stays
    // 1 instead of flipping.
    arena.Expect(volume->GetSfxLevel() == 0.0f && StoredFlag(FlowNames::kEffectsMutedKey) == 1,
                 "the mute button leaves a muted channel at slider 0 muted");
    // A slider above 0 un-mutes, and the button mutes again.
    s_Panel->effectsSlider->set_Value(0.5f);
    // Kept in a variable because the toggle on the next line overwrites both the level and the
    // flag.
    const bool unmuted = Near(volume->GetSfxLevel(), 0.5f) && StoredFlag(FlowNames::kEffectsMutedKey) == 0 &&
                         Near(Stored(FlowNames::kEffectsVolumeKey), 0.5f);
    s_Panel->ToggleEffectsMute();
    arena.Expect(unmuted && volume->GetSfxLevel() == 0.0f && StoredFlag(FlowNames::kEffectsMutedKey) == 1,
                 "a slider above 0 un-mutes and stores at once; the button mutes again");
}

TEST_F(AudioArenaTest, TheSoundSettingsPanelAppliesAndStoresEachChange)
{
    const ArenaRun run = Run(&PanelScenario);
    EXPECT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
}

// The game's own chaser and shooter, inactive, as arriving groups: each
// group's call is heard in the mix, the shooter's after a mouse press moved
// the effects slider from 0.75 to 0.5; the panel over the main scene,
// rendered at the end.
EnemyCharacter* s_GameEnemies[3];

EnemyCharacter* GameEnemy(int slot, const char* prefabPath)
{
    NuvraEngine::GameObject* prefab = NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString(prefabPath));
    if (prefab == nullptr)
        return nullptr;
    NuvraEngine::GameObject* object = NuvraEngine::Object::Instantiate<NuvraEngine::GameObject>(prefab);
    // Switched off straight after it is made, so no stepped frame finds it active; the group list
    // needs only its settings and sounds.
    object->SetActive(false);
    s_GameEnemies[slot] = object->GetComponent<EnemyCharacter>();
    return s_GameEnemies[slot];
}

// The mouse presses the slider's track at `share` of its length and lets go,
// as a player at a desk would: the slider follows the pointer.
bool PressAlongSlider(GameArena& arena, Kite::KiteSlider* slider, float share)
{
    UICamera* events = UICamera::FindEventCameraForLayer(slider->get_gameObject()->get_layer());
    Kite::ToolkitWidget* track = slider->backgroundWidget;
    // Without a camera for the layer, or without a track, there is no screen point to press. The
    // caller's expectation then reports the false.
    if (events == nullptr || track == nullptr || events->get_CachedCamera() == nullptr)
        return false;
    System::ArrayOf<NuvraEngine::Vector3>* corners = track->get_WorldCorners();
    // Corners: bottom left, top left, top right, bottom right.
    const NuvraEngine::Vector3 start = ((*corners)[0] + (*corners)[1]) * 0.5f;
    const NuvraEngine::Vector3 end = ((*corners)[3] + (*corners)[2]) * 0.5f;
    // The point is measured along the line through the middle of the track, from its left edge to
    // its right: a share of 0.5 gives its centre.
    const NuvraEngine::Vector3 screen = events->get_CachedCamera()->WorldToScreenPoint(start + (end - start) * share);
    Nuvra::GetInputManager().SetMousePosition(screen.x, screen.y);
    // The pointer rests at its place for one frame before the button goes down. With two frames
    // held and one after the release, the whole press takes four.
    arena.StepFrames(1);
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, true);
    arena.StepFrames(2);
    Nuvra::GetInputManager().SetKeyState(Nuvra::kFirstMouseButtonKey, false);
    arena.StepFrames(1);
    return true;
}

void GroupVoicesScenario(GameArena& arena)
{
    GameAudioManager* manager = StartAudio(arena);
    if (manager == nullptr)
        return;
    NuvraEngine::PlayerPrefs::DeleteAll();
    NuvraEngine::GameObject* prefab =
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(NewString("UI/Panel_SoundSettings"));
    EnemyCharacter* chaser = GameEnemy(0, "Prefabs/Enemies/MeleeChaser");
    EnemyCharacter* second = GameEnemy(1, "Prefabs/Enemies/MeleeChaser");
    EnemyCharacter* shooter = GameEnemy(2, "Prefabs/Enemies/RangedShooter");
    arena.Expect(prefab != nullptr && chaser != nullptr && second != nullptr && shooter != nullptr,
                 "the panel and both enemy prefabs load");
    // The expectation above only reports; leaving here keeps the null pointers from being used
    // below.
    if (prefab == nullptr || chaser == nullptr || second == nullptr || shooter == nullptr)
        return;
    // Kind 3 is the special enemy of the sequence scenario, which plays by other rules. A pool
    // voice is what these groups are meant to show.
    arena.Expect(chaser->settings->kind < 3 && shooter->settings->kind < 3, "neither enemy is a special one");
    // Shown under the main scene's UI root.
    NuvraEngine::GameObject* panel = NuvraEngine::Object::Instantiate<NuvraEngine::GameObject>(prefab);
    NuvraEngine::GameObject* uiRoot = NuvraEngine::GameObject::Find(NewString("UI Root"));
    arena.Expect(uiRoot != nullptr, "the main scene has its UI root");
    if (uiRoot != nullptr)
        panel->get_transform()->set_parent(uiRoot->get_transform());
    // Place and scale are relative to the parent, so they are set after it.
    panel->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    panel->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    s_Panel = panel->GetComponent<SoundSettingsPanel>();
    RandomSoundSequence* sequence = manager->randomSequence;
    sequence->initialDelay = 1.0f;
    sequence->gap = 0.5f;
    // One voice for each group, so each call's tone appears once in the mix and its onset can be
    // tied to its group.
    sequence->pickCount = 1;
    arena.StepFrames(30);
    sequence->Play(Group({chaser, second}));
    // The press takes four frames: the second group still arrives 120 after the first.
    arena.StepFrames(116);
    arena.Expect(PressAlongSlider(arena, s_Panel->effectsSlider, 0.5f), "the effects track is on the UI camera's layer");
    // A pointer lands on whole pixels and a track has limited length, so 0.01 is allowed around
    // the middle.
    arena.Expect(std::fabs(s_Panel->effectsSlider->get_Value() - 0.5f) < 0.01f &&
                     std::fabs(NuvraEngine::PlayerPrefs::GetFloat(NewString(FlowNames::kEffectsVolumeKey)) - 0.5f) < 0.01f,
                 "a press at the middle of the effects track sets and stores effects 0.5");
    sequence->Play(Group({shooter}));
    // Two seconds cover the shooter's initial delay of 1 s and leave time for its call before the
    // run ends.
    arena.StepFrames(120);
    std::filesystem::remove(std::filesystem::current_path() / "AudioArenaSoundPanel.png");
    arena.CaptureFrame((std::filesystem::current_path() / "AudioArenaSoundPanel.png").string());
}

TEST_F(AudioArenaTest, ArrivingGroupsOfTheGamesEnemiesAreHeardAtTheEffectsLevel)
{
    const std::string wav = (std::filesystem::current_path() / "AudioArenaGroupVoices.wav").string();
    std::filesystem::remove(wav);
    GameArena::SetAudioWav(wav);
    // The rendered kind of run, as the scenario captures a frame of the panel at its end.
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &GroupVoicesScenario, 480, 270);
    GameArena::SetAudioWav("");
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::current_path() / "AudioArenaSoundPanel.png"))
        << "the panel's frame is written";
    const Mix mix = ReadWav(wav);
    ASSERT_GT(mix.m_Rate, 0) << wav;

    // Each voice's first and strongest 20 ms window.
    const size_t window = static_cast<size_t>(mix.m_Rate) / 50;
    struct Heard
    {
        // Stays -1 for a tone that never passes the threshold, which the assertions below tell
        // from an onset at 0 s.
        double m_Onset = -1.0;
        double m_Peak = 0.0;
    };
    auto heard = [&](double frequency) {
        Heard result;
        // The windows lie side by side without overlap, so an onset is known to 20 ms, well within
        // the 0.06 s allowed between the two calls.
        for (size_t at = 0; at + window <= mix.m_Left.size(); at += window)
        {
            const double magnitude = Magnitude(mix, at, window, frequency);
            // The quieter call peaks at about 0.3 * 0.5 / 2 = 0.075, more than twice the threshold
            // of 0.03, so both calls cross it.
            if (magnitude > 0.03 && result.m_Onset < 0.0)
                result.m_Onset = static_cast<double>(at) / mix.m_Rate;
            result.m_Peak = std::max(result.m_Peak, magnitude);
        }
        return result;
    };
    const Heard chaserCall = heard(620.0), shooterCall = heard(880.0);
    ASSERT_GE(chaserCall.m_Onset, 0.0) << "the chaser's call (620 Hz) is in the mix";
    ASSERT_GE(shooterCall.m_Onset, 0.0) << "the shooter's call (880 Hz) is in the mix";
    // The second group arrives 120 frames (2 s) after the first; both calls
    // come after the same initial delay.
    EXPECT_NEAR(shooterCall.m_Onset - chaserCall.m_Onset, 2.0, 0.06);
    // Both calls are level 0.3: at effects 0.75, then 0.5.
    EXPECT_NEAR(chaserCall.m_Peak, 0.3 * 0.75 / 2.0, 0.01);
    // The measure reads half the amplitude, so the peaks are about 0.1125 and 0.075. Their ratio
    // of about 0.67 is the slider's move from 0.75 to 0.5 and does not depend on that halving.
    EXPECT_NEAR(shooterCall.m_Peak / chaserCall.m_Peak, 0.5 / 0.75, 0.05);
    // Neither group's ambient voice: the nearest-enemy timer has no live enemies.
    EXPECT_LT(heard(240.0).m_Peak, 0.03);
    EXPECT_LT(heard(1320.0).m_Peak, 0.03);
}
} // namespace
} // namespace Game::Testing
