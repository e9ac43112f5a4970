/*
 * Leads the player along a scene's row of stage markers and on to the next floor. At start a
 * coroutine turns the run's stage index into a count of done stages, marks those records and arms
 * the marker after them. When the player touches the armed marker it disarms itself and reports
 * its index to the path, which closes the stage panel and starts the record's mover, or goes
 * straight to the next floor if there is none. The stage index and scene variant live in the flow
 * controller, and both the markers and the spawn position are worked out from them.
 */
#include "Game/UI/Panels/StagePath.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Flow/InRunState.h"
#include "Game/UI/Panels/StagePanel.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// The same key number as StageGate's developer key, so one press reaches both components if both
// are running.
constexpr int32_t kKeyN = 110;
constexpr int32_t kFirstActLastStage = 3;
constexpr int32_t kLastStage = 6;
constexpr int32_t kLastMarkerSoundLevel = 5;
constexpr const char* kMarkerSound = "RevealSound";
constexpr const char* kPathSound = "FloorContinue";

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

// Returns null if the UI manager, the panel or its StagePanel component is missing, so callers
// need only one test.
StagePanel* FindStagePanel()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui))
        return nullptr;
    Kite::ToolkitPanel* panel = ui->FindAndActivatePanel(NewString(InRunState::kStagePanel));
    StagePanel* stages = Obj<Kite::ToolkitPanel>(panel) ? panel->get_gameObject()->GetComponent<StagePanel>() : nullptr;
    return Obj<StagePanel>(stages) ? stages : nullptr;
}
} // namespace

// --- Marker trigger --------------------------------------------------------------------

void StageMarker::SetOwner(StagePath* path, int32_t at)
{
    // The path sets these from its intro before it arms a marker; without an owner a touch would
    // disarm the marker and lead nowhere.
    owner = path;
    index = at;
}

void StageMarker::Arm()
{
    armed = true;
    SetActive(armedObject, true);
}

void StageMarker::Disarm()
{
    armed = false;
    SetActive(armedObject, false);
}

void StageMarker::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // Contacts by anything but the player are ignored and leave the marker armed.
    if (!armed || !Obj<NuvraEngine::Collider>(other) || !other->CompareTag(NewString(Names::kPlayerTag)))
        return;
    // Disarmed first: a second contact while the move starts finds it off.
    Disarm();
    if (Obj<StagePath>(owner))
        owner->OnMarkerReached(index);
}

// The trigger and the record each have their own armedObject, and both are switched. Either the
// trigger or the object may be absent.
void StageMarkerRecord::Arm()
{
    if (Obj<StageMarker>(markerTrigger))
        markerTrigger->Arm();
    SetActive(armedObject, true);
}

void StageMarkerRecord::Disarm()
{
    if (Obj<StageMarker>(markerTrigger))
        markerTrigger->Disarm();
    SetActive(armedObject, false);
}

// --- Path ------------------------------------------------------------------------------

void StagePath::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Gives the path an empty list from the start, so loops over the markers can ask for its count
    // without a null test.
    markers = Nuvra::Vorpex::New<RecordList>();
}

void StagePath::Awake()
{
    if (EntityRegistry* registry = EntityRegistry::get_Instance(); Obj<EntityRegistry>(registry))
        registry->set_RunScratchObject(get_gameObject());
}

void StagePath::Start()
{
    StartCoroutine(IntroRoutine());
    // At level 0 the stage panel is left as it is. At later levels its content is hidden and a
    // waiting deal is dropped.
    if (GameFlowController::get_CurrentLevel() == 0)
        return;
    if (StagePanel* stages = FindStagePanel())
    {
        stages->HideContent();
        stages->pending = false;
    }
}

void StagePath::Update()
{
    if (NuvraEngine::Input::GetKeyDownInt(kKeyN))
        DebugNextStage();
}

// Counts done stages within this scene. The offset is the number of stages in earlier scenes: with
// three stages per scene, variant 2 and stage index 5 give offset 3 and 2 done. The result is
// capped above but not below, so it can be negative, and callers must allow for that.
int32_t StagePath::DoneStages()
{
    const int32_t offset = GameFlowController::get_SceneVariant() * kStagesPerScene - kStagesPerScene;
    return std::min(kStagesPerScene, GameFlowController::get_StageIndex() - offset);
}

NuvraEngine::Vector3 StagePath::GetSpawnPosition()
{
    const int32_t offset = GameFlowController::get_SceneVariant() * kStagesPerScene - kStagesPerScene;
    const int32_t done = GameFlowController::get_StageIndex() - offset;
    // Nothing done in this scene yet: the player stands at the start point, or at the path's own
    // position if none is set.
    if (done <= 0)
        return Obj<NuvraEngine::Transform>(startPoint) ? startPoint->get_position() : get_transform()->get_position();
    // A stage index past the scene's markers stands at its last marker.
    StageMarkerRecord* record = (*markers)[std::min(done, markers->GetCount()) - 1];
    // Done stages count from 1 and records from 0, so 2 done stages use record 1. Once a stage is
    // done, the scene needs at least one marker, and the record used must have a spawn point.
    return record->spawnPoint->get_position();
}

void StagePath::ArmMarker(int32_t at)
{
    (*markers)[at]->Arm();
}

// Gives the first armed marker, or -1 if there is none. Records without a trigger are passed over,
// even if their armedObject is showing.
int32_t StagePath::ArmedIndex()
{
    for (int32_t at = 0; at < markers->GetCount(); ++at)
        if (StageMarker* trigger = (*markers)[at]->markerTrigger; Obj<StageMarker>(trigger) && trigger->get_Armed())
            return at;
    return -1;
}

// Rebuilds the marker display from the stage index. With 2 stages done and 4 markers, record 0
// gets its done mark, record 1 its current mark, and marker 2 is armed.
Nuvra::Vorpex::ManagedEnumerator StagePath::IntroRoutine()
{
    const int32_t done = DoneStages();
    for (int32_t at = 0; at < markers->GetCount(); ++at)
        if (StageMarker* trigger = (*markers)[at]->markerTrigger; Obj<StageMarker>(trigger))
            trigger->SetOwner(this, at);
    // The loop below yields once per done stage. With none done it yields nothing, so this keeps
    // one wait before the first marker is armed.
    if (done <= 0)
        co_yield nullptr;
    for (int32_t at = 0; at < done && at < markers->GetCount(); ++at)
    {
        StageMarkerRecord* record = (*markers)[at];
        // Every done record is disarmed first, which also turns off a marker armed by an earlier
        // run of this routine.
        record->Disarm();
        co_yield nullptr;
        // Stages before the last done one show done; the last one is where
        // the player stands.
        if (at < done - 1)
        {
            SetActive(record->doneMark, true);
            continue;
        }
        SetActive(record->currentMark, true);
        if (GameFlowController::get_CurrentLevel() <= kLastMarkerSoundLevel)
            GameAudioManager::PlaySound(NewString(kMarkerSound));
    }
    if (done < markers->GetCount())
    {
        // A negative count, from a stage index below this scene's range, still arms marker 0.
        ArmMarker(std::max(0, done));
        NuvraEngine::Debug::Log(NewString(("Stage path: " + std::to_string(std::max(0, done)) + " done, marker " +
                                           std::to_string(std::max(0, done)) + " armed")
                                              .c_str()));
    }
    else if (GameFlowController::get_SceneVariant() == 1)
        EndPath();
    else
        NuvraEngine::Debug::Log(NewString("Stage path: every stage of the act done"));
}

// The index is the one given through SetOwner and is used on the list unchecked, so the records
// must keep their order after the intro has run.
void StagePath::OnMarkerReached(int32_t at)
{
    NuvraEngine::Debug::Log(NewString(("Stage path: marker " + std::to_string(at) + " reached").c_str()));
    if (StagePanel* stages = FindStagePanel())
    {
        if (stages->HasOpenEntries())
            stages->Collapse(true);
        // Closing does not depend on open entries: a panel that is found is always removed before
        // the move starts.
        stages->Close();
    }
    StageMarkerRecord* record = (*markers)[at];
    SetActive(record->chosenObject, false);
    GameAudioManager::PlaySound(NewString(kPathSound));
    // The mover's end moves the run on; a stage without one moves on now.
    if (Obj<CurveMover>(record->pathMover))
        record->pathMover->BeginSequence();
    else
        InRunState::GoToNextFloor();
}

// Reached only in scene variant 1, when the done stages cover every marker. The player's controls
// are locked, and disabling this component also ends the key check in Update.
void StagePath::EndPath()
{
    if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
        player->SetControlsLocked(true, false);
    NuvraEngine::Debug::Log(NewString("Stage path: the act's last stage is done"));
    set_enabled(false);
}

void StagePath::DebugNextStage()
{
    DevConsole* console = DevConsole::get_Instance();
    if (!Obj<DevConsole>(console) || !console->CheatsEnabled)
        return;
    // The cap keeps the index inside the current act: in variant 1 an index of 3 stays 3, and in
    // other variants it stops at 6.
    const int32_t cap = GameFlowController::get_SceneVariant() == 1 ? kFirstActLastStage : kLastStage;
    const int32_t stage = std::min(cap, GameFlowController::get_StageIndex() + 1);
    GameFlowController::set_StageIndex(stage);
    GameFlowController::set_CurrentLevel(stage);
    // Runs the intro again for the new index. Going from 1 to 2 done stages disarms marker 1,
    // which was waiting, and arms marker 2 if there is one.
    StartCoroutine(IntroRoutine());
}
} // namespace Game

// The owner and index have no entry here; SetOwner fills them in at run time.
VORPEX_BEGIN_CLASS(Game::StageMarker, "Game", "StageMarker", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(triggerObject, kFieldPublic)
    VORPEX_FIELD(armedObject, kFieldPublic)
    VORPEX_FIELD(armed, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StageMarkerRecord, "Game", "StageMarkerRecord", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(markerTrigger, kFieldPublic)
    VORPEX_FIELD(doneMark, kFieldPublic)
    VORPEX_FIELD(currentMark, kFieldPublic)
    VORPEX_FIELD(armedObject, kFieldPublic)
    VORPEX_FIELD(chosenObject, kFieldPublic)
    VORPEX_FIELD(spawnPoint, kFieldPublic)
    VORPEX_FIELD(pathMover, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::StagePath, "Game", "StagePath", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(markers, kFieldPublic)
    VORPEX_FIELD(startPoint, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
