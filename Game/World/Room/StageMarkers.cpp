/*
 * Shows the progress of a run as a row of markers and flashes the newest one. Start runs Prepare
 * and then ShowStage: the first stores the normal material and hides what is not reached, the
 * second lights the current stage's marker and starts the timer. Update counts that timer down and
 * puts the normal look back once. The stage number comes from the flow controller and counts from
 * 1, while the markers count from 0.
 */
#include "Game/World/Room/StageMarkers.h"

#include "Game/Orchestration/Flow/GameFlowController.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;

void StageMarkers::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    highlightTime = 1.0f;
    unusedTuning = 2.5f;
}

// A missing array counts as an empty row, which lets the loops and range checks go without a null
// test.
int32_t StageMarkers::MarkerCount() const { return markers != nullptr ? markers->GetLength() : 0; }

void StageMarkers::Start()
{
    Prepare();
    ShowStage();
}

void StageMarkers::Prepare()
{
    // Must be read before ShowStage puts the highlight on a marker, or the flash could end in the
    // highlight material. The one material found serves whichever marker flashes.
    if (auto* first = get_gameObject()->GetComponentInChildren<NuvraEngine::Renderer>())
        baseMaterial = first->get_sharedMaterial();
    const int32_t stage = GameFlowController::get_StageIndex();
    // At stage 2 of 4 this hides positions 2 and 3; positions 0 and 1 are left as they are.
    for (int32_t at = 0; at < MarkerCount(); ++at)
        if (at >= stage && Object::op_Implicit((*markers)[at]))
            (*markers)[at]->SetActive(false);
}

void StageMarkers::ShowStage()
{
    const int32_t stage = GameFlowController::get_StageIndex();
    // No stage is reached yet, so there is no marker at stage - 1, and the timer is left
    // unstarted.
    if (stage == 0)
        return;
    // A stage past the markers (a longer run than the row was made for)
    // flashes nothing rather than reading past the row's end.
    if (stage <= MarkerCount() && Object::op_Implicit((*markers)[stage - 1]))
    {
        NuvraEngine::GameObject* marker = (*markers)[stage - 1];
        marker->SetActive(true);
        currentRenderer = marker->GetComponent<NuvraEngine::Renderer>();
        if (Object::op_Implicit(currentRenderer))
            currentRenderer->set_material(highlightMaterial);
        timer = highlightTime;
    }
    // Equality, not "at least": a stage beyond the row does not show the complete object.
    if (stage == MarkerCount() && Object::op_Implicit(completeObject))
        completeObject->SetActive(true);
}

void StageMarkers::Update()
{
    if (timer <= 0.0f)
        return;
    timer -= NuvraEngine::Time::get_deltaTime();
    // Past this point the timer has just run out; the check at the top then keeps the restoring
    // below from running again on later frames.
    if (timer > 0.0f)
        return;
    if (Object::op_Implicit(currentRenderer))
        currentRenderer->set_material(baseMaterial);
    // The flash and the complete object share the one timer, so they end in the same frame.
    if (!keepCompleteObject && Object::op_Implicit(completeObject))
        completeObject->SetActive(false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StageMarkers, "Game", "StageMarkers", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(completeObject, kFieldPublic)
    VORPEX_FIELD(keepCompleteObject, kFieldPublic)
    VORPEX_FIELD(markers, kFieldPublic)
    VORPEX_FIELD(highlightMaterial, kFieldPublic)
    VORPEX_FIELD(baseMaterial, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(highlightTime, kFieldPublic)
    VORPEX_FIELD(timer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unusedTuning, kFieldPublic)
    VORPEX_FIELD(currentRenderer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Prepare)
    VORPEX_METHOD(ShowStage)
VORPEX_END_CLASS()
