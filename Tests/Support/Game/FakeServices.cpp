/*
 * Stands in for the game's services in tests: most calls are written down as short text, and
 * queries are answered from members a case can set. FakeServices installs the whole set when it is
 * constructed and takes it out when destroyed. Calls whose order matters across services go to one
 * shared list, stamped with the trace's frame number; the others go to lists kept by the
 * individual fake. A few fakes also do a little real work, such as making panels, spawning players
 * or filling a run snapshot, because the code under test goes on to use the result.
 */
#include "Tests/Support/Game/FakeServices.h"


#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Obj.h"
#include "Game/Core/Singletons/OrderedMap.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundEvent.h"
#include "Game/Presentation/Tween.h"
#include "ScriptingAPI/Platform/Time.h"
#include "Game/Progression/Shots/PlayerShot.h"
#include "Game/Progression/Items/StageWeapon.h"
#include "Game/World/AchievementGoal.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"

#include <cmath>
#include <cstdio>

namespace Game::Testing
{
namespace
{
std::string Utf8(System::String* text)
{
    // A null string reads "<null>", which keeps it apart from an empty one. The returned string is
    // built before the converted temporary goes away.
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "<null>";
}
} // namespace

std::vector<std::string>& FlowCalls()
{
    // One list serves the whole process and is created on first use. It outlives each case, which
    // is why the FakeServices constructor empties it.
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

void RecordFlowCall(const std::string& call)
{
    // The frame number leads the text, so a hud message "Go" sent in frame 120 reads "120 hud
    // message Go".
    FlowCalls().push_back(std::to_string(GetGameTrace().GetFrame()) + " " + call);
}

namespace
{
std::string Flag(bool value)
{
    return value ? "1" : "0";
}

// A wait of that many frames on the flow controller (null for none).
Nuvra::Vorpex::ManagedEnumerator WaitFrames(int frames)
{
    // Each null yield lets one frame pass, so three frames mean three yields. A count of zero or
    // less ends the routine without waiting.
    for (int frame = 0; frame < frames; ++frame)
        co_yield nullptr;
}

} // namespace

NuvraEngine::Coroutine* StartFrameWait(int frames)
{
    // Null tells the caller there is nothing to wait for, and this path needs no flow controller.
    // Any other count runs on the controller's instance, which must exist by then.
    if (frames == 0)
        return nullptr;
    return NuvraEngine::Obj<GameFlowController>(GameFlowController::get_Instance())->StartCoroutine(WaitFrames(frames));
}

void FakeRun::BuildRoom(RoomData*, float x, float y, float z)
{
    char line[96];
    std::snprintf(line, sizeof(line), "build room at %g %g %g", x, y, z);
    RecordFlowCall(line);
}

bool FakeUi::CreatePanel(System::String* name, bool show, bool instant)
{
    // The two flags print side by side: shown but not instant reads "10". The call is recorded
    // even when the answer is that the panel can't be made.
    RecordFlowCall("create panel " + Utf8(name) + " " + Flag(show) + Flag(instant));
    return m_PanelsCanBeMade;
}

void FakeUi::DestroyAllPanels(bool a, bool b)
{
    RecordFlowCall("destroy all panels " + Flag(a) + Flag(b));
}

void FakeUi::FadeScreenOverlay(bool in, bool instant)
{
    RecordFlowCall(std::string("screen fade ") + (in ? "in" : "out") + (instant ? " instant" : ""));
}

System::Object* FakeUi::FadeOverlayA(bool in, bool instant)
{
    RecordFlowCall(std::string("overlay fade ") + (in ? "in" : "out") + (instant ? " instant" : ""));
    // The caller gets the wait itself, or null when no frames are set, so a case decides how many
    // frames the fade holds up the flow. The record is made at the start of the fade, not its end.
    return StartFrameWait(m_WaitFrames);
}

void FakeUi::FadeMenuBackdrop(bool in, bool instant)
{
    RecordFlowCall(std::string("backdrop fade ") + (in ? "in" : "out") + (instant ? " instant" : ""));
}

void FakeProgression::SetTrackValues(int32_t character, int32_t a, int32_t b)
{
    RecordFlowCall("track values " + std::to_string(character) + " " + std::to_string(a) + " " + std::to_string(b));
}

void FakePresentation::PlayCutscene(bool skippable, int32_t number)
{
    RecordFlowCall("cutscene " + std::to_string(number) + (skippable ? " skippable" : ""));
    // The finished event is raised inside this call, so its handlers run before the caller gets
    // control back. With the setting off, the cutscene stays unfinished until something else
    // raises the event.
    if (m_FinishCutscenes)
        CutsceneDirector::RaiseFinished();
}

void FakeProgression::SetShotWeaponSet(WeaponSet* set)
{
    // Only the fire interval is kept to identify the set; -1 stands for a null set.
    m_ShotWeaponSets.push_back(set != nullptr ? set->fireInterval : -1.0f);
}

void FakeUi::GetOrCreatePanel(System::String* name)
{
    // Only the name is noted; no panel object is made here.
    m_Panels.push_back(Utf8(name));
}

void FakeUi::ShowRoomCard(NuvraEngine::GameObject* panel)
{
    // A panel that is null or already destroyed reads "none", and its name isn't touched.
    m_Calls.push_back("room card " + (NuvraEngine::Object::op_Implicit(panel) ? Utf8(panel->get_name()) : std::string("none")));
}

void FakeUi::SendHudMessage(System::String* message, bool toDrawer)
{
    RecordFlowCall((toDrawer ? "hud drawer message " : "hud message ") + Utf8(message));
}

void FakeUi::ShowPanel(System::String* name)
{
    m_Calls.push_back("show " + Utf8(name));
    // One object stands for every panel name: showing any panel activates it and hiding any panel
    // deactivates it. Without an object the call is only recorded.
    if (NuvraEngine::Object::op_Implicit(m_PanelObject))
        m_PanelObject->SetActive(true);
}

void FakeUi::HidePanel(System::String* name)
{
    m_Calls.push_back("hide " + Utf8(name));
    if (NuvraEngine::Object::op_Implicit(m_PanelObject))
        m_PanelObject->SetActive(false);
}

void FakeUi::SetLastChanceLabel(System::String* text)
{
    m_CountdownTexts.push_back(Utf8(text));
}

NuvraEngine::Component* FakeUi::OpenPanelLabel(System::String* name)
{
    // One label serves all names. The first request creates it, named after the panel asked for,
    // and records "open"; later requests return the same label silently until DestroyPanel removes
    // it. A label destroyed by other means also counts as absent and is opened again.
    if (!NuvraEngine::Object::op_Implicit(m_Label))
    {
        m_Calls.push_back("open " + Utf8(name));
        m_Label = NuvraEngine::GameObject::New(name)->get_transform();
    }
    return m_Label;
}

void FakeUi::SetLabelText(NuvraEngine::Component*, System::String* text)
{
    m_LabelWrites.push_back("text " + Utf8(text));
}

void FakeUi::SetLabelColour(NuvraEngine::Component*, NuvraEngine::Color colour)
{
    // Only the green channel decides: pure red has 0 and reads "red", white has 1 and reads
    // "white". Exactly 0.5 counts as white.
    m_LabelWrites.push_back(colour.g < 0.5f ? "red" : "white");
}

void FakeUi::ShowOrCreatePanel(System::String* name, int32_t flag)
{
    m_Calls.push_back("show or create " + Utf8(name) + " " + std::to_string(flag));
}

void FakeUi::DestroyPanel(System::String* name, int32_t mode)
{
    m_Calls.push_back("close " + Utf8(name) + " " + std::to_string(mode));
    // The label goes with whichever panel is closed, whatever its name. Immediate destruction
    // means the object is gone before this returns, not at the end of the frame.
    if (NuvraEngine::Object::op_Implicit(m_Label))
        NuvraEngine::Object::DestroyImmediate(m_Label->get_gameObject());
    // Clearing the pointer makes the next OpenPanelLabel build and record a new label.
    m_Label = nullptr;
}

void FakePresentation::TweenMoveTo(NuvraEngine::GameObject* target, TweenArgs* args)
{
    const NuvraEngine::Vector3 to = args->position;
    char text[160];
    // The start time has four decimals so that tweens begun on neighbouring 1/60 s frames, about
    // 0.0167 s apart, can be told apart.
    std::snprintf(text, sizeof text, " to %g %g %g over %g at %.4f", double(to.x), double(to.y), double(to.z),
                  double(args->time), double(NuvraEngine::Time::get_time()));
    m_Calls.push_back("tween " + Utf8(target->get_name()) + text);
}

void FakePresentation::TweenStopAll(NuvraEngine::GameObject* target)
{
    m_Calls.push_back("stop tweens " + Utf8(target->get_name()));
}

int32_t FakePresentation::GetMusicPositionMs()
{
    // The music position follows the game clock, so it moves only as frames are stepped: at 2.5 s
    // it answers 2500. The cast drops fractions of a millisecond, and -1 means the position isn't
    // known.
    return m_MusicPositionKnown ? static_cast<int32_t>(NuvraEngine::Time::get_time() * 1000.0f) : -1;
}

void FakePresentation::PlaySound(System::String* name)
{
    m_Calls.push_back("sound " + Utf8(name));
}

void FakePresentation::PlaySoundWithLevel(System::String* name)
{
    m_Calls.push_back("level sound " + Utf8(name));
}

void FakePresentation::AnnounceEncounter(System::Collections::Generic::List<EnemyCharacter*>* enemies)
{
    // A null list reads -1, so it can't be mistaken for an empty encounter, which reads 0.
    m_Calls.push_back("announce " + std::to_string(enemies != nullptr ? enemies->GetCount() : -1));
}

void FakePresentation::StopSound(System::String* name)
{
    m_Calls.push_back("stop " + Utf8(name));
}

namespace
{
// "none" means there was no event at all; an event without a path reads "<null>".
std::string SoundPath(SoundEvent* sound) { return sound != nullptr ? Utf8(sound->path) : "none"; }
} // namespace

System::Object* FakePresentation::CreateSoundInstance(SoundEvent* sound)
{
    m_Calls.push_back("instance " + SoundPath(sound));
    // The new object is only a handle, so that the caller holds something non-null. The parameter
    // calls below don't look at which instance they are given.
    return Nuvra::Vorpex::New<System::Object>();
}

void FakePresentation::PlaySoundEvent(SoundEvent* sound, bool) { m_Calls.push_back("event " + SoundPath(sound)); }

void FakePresentation::PlayNumberedSound(int32_t id, int32_t, float volume)
{
    char text[64];
    // Only the id and the volume are written; the middle number is left out of the text. Sound 12
    // at half volume reads "numbered 12 at 0.5".
    std::snprintf(text, sizeof(text), "numbered %d at %.1f", id, volume);
    m_Calls.push_back(text);
}

void FakeUi::AddIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind)
{
    // The target's name is read without a check, so the target must exist. Kind 2 on an object
    // called Door reads "indicator 2 on Door", and its removal differs only in "off".
    m_Calls.push_back("indicator " + std::to_string(kind) + " on " +
                      std::string(Nuvra::Vorpex::StringToUtf8(target->get_name()).c_str()));
}

void FakeUi::RemoveIndicatorTarget(NuvraEngine::GameObject* target, int32_t kind)
{
    m_Calls.push_back("indicator " + std::to_string(kind) + " off " + std::string(Nuvra::Vorpex::StringToUtf8(target->get_name()).c_str()));
}

void FakeUi::SetIndicatorMarked(bool marked, NuvraEngine::GameObject* target)
{
    m_Calls.push_back(std::string("indicator marked ") + (marked ? "on " : "off ") +
                      std::string(Nuvra::Vorpex::StringToUtf8(target->get_name()).c_str()));
}

// "end" marks a stop by event, whereas StopSound by name writes "stop", so the trace shows which
// route was taken.
void FakePresentation::StopSoundEvent(SoundEvent* sound) { m_Calls.push_back("end " + SoundPath(sound)); }

void FakePresentation::SetSoundEventPaused(SoundEvent* sound, bool paused)
{
    m_Calls.push_back((paused ? "pause " : "resume ") + SoundPath(sound));
}

bool FakePresentation::GetSoundParameter(System::Object*, System::String*, float& value)
{
    // A single value stands for every parameter of every instance: a read gives back whatever was
    // last set under any name. The answer is true even before the first write.
    value = m_SoundParameter;
    return true;
}

void FakePresentation::SetSoundParameter(System::Object*, System::String* name, float value)
{
    m_SoundParameter = value;
    char text[32];
    std::snprintf(text, sizeof(text), " %g", static_cast<double>(value));
    m_Calls.push_back("parameter " + Utf8(name) + text);
}

void FakeCombat::SubmitScore(System::String* name, int32_t score)
{
    m_Submitted.push_back(Utf8(name) + " " + std::to_string(score));
}

void FakeCombat::SpawnDrop(int32_t kind, float, float, float)
{
    // The position is left out here; FakeProgression::SpawnDrop is the one that records it.
    m_Spawns.push_back("drop " + std::to_string(kind));
}

void FakeCombat::DropKindLoot(float factor, float, float, float)
{
    char line[32];
    std::snprintf(line, sizeof(line), "reward %.2f", factor);
    m_Spawns.push_back(line);
}

void FakeCombat::DropRandomItem(float, float, float)
{
    m_Spawns.push_back("bonus");
}

void FakeCombat::SpawnDashEffect(const char* role, float, float, float, float yaw, NuvraEngine::Transform* target)
{
    char line[96];
    // Rounding to a tenth can leave negative zero, and adding 0.0f turns that into plain zero. A
    // yaw of -0.04 becomes -0.4, rounds to -0 and prints "0.0" instead of "-0.0".
    std::snprintf(line, sizeof(line), "%s yaw %.1f %s", role, std::round(yaw * 10.0f) / 10.0f + 0.0f, target != nullptr ? "targeted" : "free");
    m_Spawns.push_back(line);
    // Only targeted effects add a name, so positions in this list don't line up with positions in
    // the spawn list.
    if (target != nullptr)
        m_EffectTargets.push_back(Nuvra::Vorpex::StringToUtf8(target->get_gameObject()->get_name()).c_str());
}

void FakeUi::ShowRefusalMarker(NuvraEngine::Vector2 point)
{
    char line[64];
    std::snprintf(line, sizeof(line), "refusal marker %.0f %.0f", point.x, point.y);
    m_Calls.push_back(line);
}

void FakeUi::ShowActionFeedback(bool dash, bool used)
{
    m_Calls.push_back(std::string("feedback ") + (dash ? "dash " : "ability ") + (used ? "1" : "0"));
}

void FakeAnalytics::ReportGoal(int32_t group, int32_t id, int32_t tier, bool hard)
{
    // The bool widens to an integer, so hard prints as 1 or 0. Group 2, id 15, tier 1, not hard
    // reads "goal 2 15 1 0".
    m_Reports.push_back("goal " + std::to_string(group) + " " + std::to_string(id) + " " + std::to_string(tier) + " " +
                        std::to_string(hard));
}

void FakeAnalytics::ReportGoalCompleted(int32_t group, int32_t id, int32_t tier, bool hard)
{
    m_Reports.push_back("goal completed " + std::to_string(group) + " " + std::to_string(id) + " " +
                        std::to_string(tier) + " " + std::to_string(hard));
}

void FakeAnalytics::ReportObjectiveOffered(int32_t character, int32_t id, int32_t group, bool hard, int32_t value)
{
    m_Reports.push_back("offered " + std::to_string(character) + " " + std::to_string(id) + " " + std::to_string(group) +
                        " " + std::to_string(hard) + " " + std::to_string(value));
}

void FakeAchievements::RecordGoalCompletion(int32_t character, bool hard)
{
    // Completions are counted per character beside the text, with hard and normal runs in the same
    // count.
    ++m_Completions[character];
    m_Calls.push_back("completion " + std::to_string(character) + " " + std::to_string(hard));
}

void FakeAnalytics::ReportAchievementUnlocked(System::String* name, int32_t kind)
{
    m_Reports.push_back("achievement " + std::string(Nuvra::Vorpex::StringToUtf8(name).c_str()) + " " +
                        std::to_string(kind));
}

void FakeWorld::UpdateAchievementPresenter(AchievementGoal* goal)
{
    m_Calls.push_back("presenter " + std::to_string(goal->id));
}

void FakeWorld::ReportAchievementCompletion(AchievementGoal* goal)
{
    m_Calls.push_back("report " + std::to_string(goal->id));
}

void FakeProgression::EquipStageWeapon(StageWeapon* weapon, float value, float power)
{
    char line[128];
    // The text is cut at 127 characters, so a very long object name would lose the two numbers at
    // the end.
    std::snprintf(line, sizeof line, "equip %s %g %g", Utf8(weapon->gameObject->get_name()).c_str(), value, power);
    m_StageWeaponCalls.push_back(line);
}

void FakeProgression::PutAwayStageWeapon(StageWeapon* weapon)
{
    m_StageWeaponCalls.push_back("put away " + Utf8(weapon->gameObject->get_name()));
}

bool FakeProgression::GetBool(System::String* key, bool fallback, bool)
{
    const auto found = m_Ints.find(Utf8(key));
    // Flags share the integer store, and only a stored 1 is true. A stored 2 answers false; the
    // fallback applies only when the key is missing.
    return found != m_Ints.end() ? found->second == 1 : fallback;
}

void FakeProgression::SetIntChecked(System::String* key, int32_t value, bool)
{
    // Writes the same store as SetInt, so GetInt and GetBool see the value whichever setter was
    // used.
    m_Ints[Utf8(key)] = value;
}

int32_t FakeProgression::GetInt(System::String* key, int32_t fallback, bool)
{
    const auto found = m_Ints.find(Utf8(key));
    return found != m_Ints.end() ? found->second : fallback;
}

void FakeProgression::SetInt(System::String* key, int32_t value, bool)
{
    m_Ints[Utf8(key)] = value;
}

float FakeProgression::GetFloat(System::String* key, float fallback, bool direct)
{
    // Floats have a store of their own: a key written through SetInt isn't found here and gives
    // the fallback.
    const auto found = m_Floats.find(Utf8(key));
    return found != m_Floats.end() ? found->second : fallback;
}

void FakeAttribution::Configure(System::String* developerKey, System::String* applicationId)
{
    m_Calls.push_back("configure " + Utf8(developerKey) + " " + Utf8(applicationId));
}

bool FakeGameCenter::IsAuthenticated()
{
    // Counts the questions asked, not frames. Counting from zero with a threshold of 3, the first
    // three calls answer false and the fourth answers true.
    return m_Asked++ >= m_AuthenticatedAfter;
}

void FakeGameCenter::ReportAchievement(System::String* identifier, double percent)
{
    char line[160];
    std::snprintf(line, sizeof line, "report %s %g", Nuvra::Vorpex::StringToUtf8(identifier).c_str(), percent);
    m_Calls.push_back(line);
}

void FakeGameCenter::AddAchievementReported(System::Delegate* handler)
{
    m_Calls.push_back("subscribed");
    // The handler is kept so that the report can be answered later. A second subscription replaces
    // the first.
    m_Reported = handler;
}

void FakeProgression::SpawnPlayers(AchievementManager*, PlayerMap* players)
{
    // Counts calls, not characters, and goes up even when there are none to spawn.
    ++m_Spawns;
    for (int32_t index = 0; index < m_CharactersToSpawn; ++index)
    {
        NuvraEngine::GameObject* body =
            NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(("Player " + std::to_string(index)).c_str()));
        // A case can supply its own function to attach a character, for example one of a derived
        // class; otherwise a plain PlayerCharacter is added.
        PlayerCharacter* player =
            m_AddCharacter != nullptr ? m_AddCharacter(body, index) : body->AddComponent<PlayerCharacter>();
        // The same index is the object's name suffix, the character's index and its key in the
        // map. The fields are filled before the character is added, so a reader of the map finds
        // it with its body, slots and tuning in place.
        player->characterIndex = index;
        player->bodyTransform = body->get_transform();
        player->upgradeSlots = Nuvra::Vorpex::New<UpgradeSlotTable>();
        player->characterTuning = Nuvra::Vorpex::New<UpgradeCollection>();
        players->Add(index, player);
    }
}

void FakeNotifications::RegisterForNotifications(int32_t types, bool remote)
{
    m_Registrations.push_back(std::to_string(types) + (remote ? " remote" : " local"));
}

void FakeNotifications::ScheduleLocalNotification(int64_t fireDateMs, System::String* alertBody)
{
    // A null body is stored as empty text. The decltype only names the type for that empty value
    // and converts nothing.
    const auto body = alertBody != nullptr ? Nuvra::Vorpex::StringToUtf8(alertBody) : decltype(Nuvra::Vorpex::StringToUtf8(alertBody))();
    m_Pending.push_back({fireDateMs, std::string(body.data(), body.size())});
}

System::ArrayOf<uint8_t>* FakeNotifications::GetDeviceToken()
{
    // The count goes up on every poll, even while the token is empty, because it is the left
    // operand. Counting from zero with a delay of 2, two polls answer null and the third gets the
    // token.
    if (m_Asked++ < m_TokenAfterFrames || m_Token.empty())
        return nullptr;
    // Each successful poll gets a fresh array, so a caller changing its copy leaves the stored
    // token as it was.
    System::ArrayOf<uint8_t>* token = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(m_Token.size()));
    for (size_t index = 0; index < m_Token.size(); ++index)
        (*token)[static_cast<int32_t>(index)] = m_Token[index];
    return token;
}

void FakeSnapshotContributors::WriteGameFlow(RunSnapshot* snapshot)
{
    m_Calls.push_back("game flow");
    // The snapshot writers use fixed values that mostly differ from field to field, so a field
    // saved or restored in the wrong place shows up. The stamp is what tells one snapshot from the
    // next.
    snapshot->difficulty = 2;
    snapshot->level = m_Stamp;
    snapshot->stage = 1;
    snapshot->betweenFloors = true;
    snapshot->elapsed = 12.5f;
}

void FakeSnapshotContributors::WritePlayer(RunSnapshot* snapshot)
{
    m_Calls.push_back("player");
    snapshot->characterIndex = 3;
    snapshot->playerSavedValue = 70;
    snapshot->carriedTokens = 4;
}

void FakeSnapshotContributors::WriteCardState(RunSnapshot* snapshot)
{
    m_Calls.push_back("card state");
    snapshot->cardStateFirst = 11;
    snapshot->cardStateSecond = 12;
    snapshot->cardStateValue = 13;
}

void FakeSnapshotContributors::WriteScore(RunSnapshot* snapshot)
{
    m_Calls.push_back("score");
    // Follows the same stamp as the level: stamp 3 gives level 3 and score 30.
    snapshot->score = static_cast<float>(m_Stamp * 10);
    snapshot->damagedThisFloor = true;
}

void FakeSnapshotContributors::WriteUpgrades(RunSnapshot* snapshot)
{
    m_Calls.push_back("upgrades");
    // One record for each of kinds 2 to 4, with values derived from the kind. Kind 3 gets id
    // "upgrade3", price 103 and rarity -3, so a record filed under the wrong kind is noticed and a
    // negative number is covered too.
    for (int32_t kind = 2; kind <= 4; ++kind)
    {
        UpgradeSaveRecord* record = Nuvra::Vorpex::New<UpgradeSaveRecord>();
        record->sortKey = kind;
        record->state = 1;
        record->price = 100 + kind;
        record->basePrice = 90;
        record->rarity = -kind;
        const std::string id = "upgrade" + std::to_string(kind);
        // The record goes into a collection the snapshot already provides for that kind; no
        // collection is created here.
        snapshot->GetUpgradeRecords(kind)->Set(Nuvra::Vorpex::NewString(id.c_str()), record);
    }
    (*snapshot->poolFlags)[1] = 1;
    snapshot->slotCode = 7;
    snapshot->slotOwnedCodes->Add(5);
    snapshot->slotOwnedCodes->Add(6);
    // The text holds double quotes, which a quoted text format must escape to bring it back
    // unchanged.
    snapshot->slotTexts->Add(Nuvra::Vorpex::NewString("fire \"lance\""));
}

void FakeSnapshotContributors::WriteProgress(RunSnapshot* snapshot)
{
    m_Calls.push_back("progress");
    RunStatEntry* stat = Nuvra::Vorpex::New<RunStatEntry>();
    stat->category = 1;
    stat->statistic = Nuvra::Vorpex::NewString("kills");
    stat->value = 42;
    // The lists and slots used by these writers belong to the snapshot and must exist before the
    // call.
    snapshot->runStats->Add(stat);
    snapshot->completedObjectives->Add(9);
    snapshot->shownPoints = 300;
    snapshot->shownRank = 2;
}

void FakeSnapshotContributors::WriteAchievements(RunSnapshot* snapshot)
{
    m_Calls.push_back("achievements");
    for (int32_t points : {10, 20, 30, 40})
        snapshot->objectivePoints->Add(points);
}

void FakeSnapshotContributors::WriteRunScreen(RunSnapshot* snapshot)
{
    m_Calls.push_back("run screen");
    snapshot->objectiveSlot0->objectiveId = 8;
    // 0.1 has no exact binary form, so a save that rounds the number too far gives back a
    // different value.
    snapshot->objectiveSlot0->completion = 0.1;
    // Only the failed mark is set on the second slot, so the two slots can't be swapped unnoticed.
    snapshot->objectiveSlot1->failed = true;
    snapshot->objectiveOffered->Set(8, true);
    snapshot->objectiveSeed = 1234;
}

void FakeSnapshotContributors::WriteFloorCards(RunSnapshot* snapshot)
{
    m_Calls.push_back("floor cards");
    RunSnapshot::IntList* cards = Nuvra::Vorpex::New<RunSnapshot::IntList>();
    // The cards are deliberately out of ascending order, so a round trip that sorts them is
    // caught.
    for (int32_t card : {3, 1, 2})
        cards->Add(card);
    // Unlike the other lists, this one is built here and handed over whole.
    snapshot->SetCardList(cards);
}

void FakeUi::FadeScreen(float alpha, float seconds, int ease)
{
    char line[64];
    // Two decimals keep small float errors out of the text: half alpha over one second with ease 3
    // reads "fade to 0.50 over 1.00 ease 3".
    std::snprintf(line, sizeof line, "fade to %.2f over %.2f ease %d", static_cast<double>(alpha),
                  static_cast<double>(seconds), ease);
    m_Calls.push_back(line);
}

void FakeUi::FadeScreenTimed(bool fadeIn, float seconds)
{
    char line[64];
    std::snprintf(line, sizeof line, "fade timed %d %.2f", fadeIn ? 1 : 0, static_cast<double>(seconds));
    m_Calls.push_back(line);
}

FakeServices::FakeServices()
{
    // Starts the case with an empty shared list. The destructor leaves the list alone, so it can
    // still be read after the fakes are gone.
    FlowCalls().clear();
    // The ports receive pointers to members of this object, so it has to stay at its address for
    // as long as it is installed.
    SetRunSnapshotContributors(&m_Snapshot);
    SetRunServices(&m_Run);
    SetAnalyticsServices(&m_Analytics);
    SetAchievementServices(&m_Achievements);
    SetUiServices(&m_Ui);
    SetCombatServices(&m_Combat);
    SetCameraRigHooks(&m_CameraRig);
    SetProgressionServices(&m_Progression);
    SetNotificationPort(&m_Notifications);
    SetPresentationServices(&m_Presentation);
    SetWorldServices(&m_World);
    SetAttributionPort(&m_Attribution);
    SetGameCenterPort(&m_GameCenter);
}

FakeServices::~FakeServices()
{
    // Every port set in the constructor needs its line here, or it would go on pointing at a
    // destroyed member. The ports are set to null, not to what they held before, so use one
    // instance at a time.
    SetRunSnapshotContributors(nullptr);
    SetRunServices(nullptr);
    SetAnalyticsServices(nullptr);
    SetAchievementServices(nullptr);
    SetUiServices(nullptr);
    SetCombatServices(nullptr);
    SetCameraRigHooks(nullptr);
    SetProgressionServices(nullptr);
    SetNotificationPort(nullptr);
    SetPresentationServices(nullptr);
    SetWorldServices(nullptr);
    SetAttributionPort(nullptr);
    SetGameCenterPort(nullptr);
}

// --- The level exit's calls ----------------------------------------------------------

namespace
{
std::string RoomName(Room* room)
{
    // A null or destroyed room reads "none", so the room calls below can be recorded after the
    // room has gone.
    return NuvraEngine::Object::op_Implicit(room) ? Utf8(room->get_gameObject()->get_name()) : std::string("none");
}
} // namespace

void FakeRun::ReleaseRoomHold(Room* room, bool flag, bool force)
{
    m_Calls.push_back("release hold " + RoomName(room) + " " + std::to_string(flag) + " " + std::to_string(force));
}

void FakeRun::CompleteRoom(Room* room)
{
    m_Calls.push_back("complete " + RoomName(room));
}

void FakeRun::CompleteRoomNow(Room* room)
{
    m_Calls.push_back("complete now " + RoomName(room));
}

System::String* FakeRun::GetRoomIdentifier(Room* room, int32_t index)
{
    // The identifier depends only on the room's name and the index: index 2 of a room called Hall
    // gives "Hall.2" each time, though as a new string object.
    return Nuvra::Vorpex::NewString((RoomName(room) + "." + std::to_string(index)).c_str());
}

void FakeWorld::HitRoomWorldObjects(Room* room, const HitData& hit)
{
    // The damage is cut to a whole number, so 12.9 reads 12.
    m_Calls.push_back("hit world objects " + RoomName(room) + " " + std::to_string(static_cast<int>(hit.damage)) + " " +
                      std::to_string(hit.bigShake));
}

void FakeWorld::DestroyRoomWorldObjects(Room* room)
{
    m_Calls.push_back("destroy world objects " + RoomName(room));
}

namespace
{
std::string At(float x, float y, float z)
{
    char text[64];
    // The text begins with a space so that it can be appended directly: 1.5, 0, -2 gives " at 1.5
    // 0 -2".
    std::snprintf(text, sizeof(text), " at %g %g %g", static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(z));
    return text;
}
} // namespace

void FakeProgression::SpawnDrop(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d, float x, float y, float z)
{
    m_Pickups.push_back("drop " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
                        std::to_string(c) + " " + std::to_string(d) + At(x, y, z));
}

void FakeProgression::ScatterPickups(int32_t count, float x, float y, float z)
{
    m_Pickups.push_back("scatter " + std::to_string(count) + At(x, y, z));
}

void FakeProgression::SpawnEnemyDrops(int32_t kind, bool heavy, int32_t effectiveKind, int32_t tier, float x, float y,
                                      float z)
{
    m_Pickups.push_back("enemy drops " + std::to_string(kind) + " " + std::to_string(heavy ? 1 : 0) + " " +
                        std::to_string(effectiveKind) + " " + std::to_string(tier) + At(x, y, z));
}

void FakeProgression::SpawnItemPickup(int32_t kind, bool a, bool b, float x, float y, float z)
{
    m_Pickups.push_back("item " + std::to_string(kind) + " " + std::to_string(a) + " " + std::to_string(b) + At(x, y, z));
}

void FakeProgression::SpawnUpgradePickup(LeveledUpgrade* upgrade, int32_t a, int32_t b, float x, float y, float z)
{
    // A null upgrade reads "none", while an upgrade without an id reads "<null>".
    m_Pickups.push_back("upgrade pickup " + (upgrade != nullptr ? Utf8(upgrade->id) : std::string("none")) + " " +
                        std::to_string(a) + " " + std::to_string(b) + At(x, y, z));
}

void FakeUi::CreatePanel(System::String* name)
{
    // This one-argument form writes to the fake's own list, without a frame number; the form with
    // the show and instant flags goes to the shared flow list.
    m_Calls.push_back("create " + Utf8(name));
}

NuvraEngine::GameObject* FakeUi::FindAndActivatePanel(System::String* name)
{
    // Only the panel named by the setting counts as open. Any other name, or an empty setting,
    // answers null as if the panel weren't there.
    if (m_OpenPanel.empty() || Utf8(name) != m_OpenPanel)
        return nullptr;
    // An object already bearing the name is reused, and one is created only when none is found, so
    // repeated lookups don't pile up panels.
    NuvraEngine::GameObject* panel = NuvraEngine::GameObject::Find(name);
    return NuvraEngine::Object::op_Implicit(panel) ? panel : NuvraEngine::GameObject::New(name);
}

void FakeUi::SetOverlayColour(NuvraEngine::Color colour)
{
    char line[80];
    std::snprintf(line, sizeof line, "overlay %.2f %.2f %.2f %.2f", static_cast<double>(colour.r),
                  static_cast<double>(colour.g), static_cast<double>(colour.b), static_cast<double>(colour.a));
    m_Calls.push_back(line);
}

void FakeUi::ShowDialogueText(System::String* panel, System::String* text, float seconds)
{
    char duration[32];
    // Only the number goes through the fixed buffer. The dialogue text is joined as a string, so
    // its length isn't limited.
    std::snprintf(duration, sizeof duration, "%.2f", static_cast<double>(seconds));
    m_Calls.push_back("dialogue " + Utf8(panel) + " " + Utf8(text) + " " + duration);
}

void FakePresentation::SetGlobalValue(float value)
{
    char line[32];
    std::snprintf(line, sizeof line, "global %.2f", static_cast<double>(value));
    m_Calls.push_back(line);
}
} // namespace Game::Testing
