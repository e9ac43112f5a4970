/*
 * Turns the player's touch on the machine into an entry into the upgrade station. The trigger
 * passes only colliders with the player's tag on to Use, which makes the visit on first use, stops
 * if that visit is used up or the panel already exists, and otherwise prepares the station and
 * hands it the visit.
 */
#include "Game/UI/Station/StationTerminal.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Support/Checked.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationRecords.h"
#include "Game/UI/Station/StationSupport.h"
#include "Game/UI/Station/UpgradeStation.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"

namespace Game
{
void StationTerminal::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // Default kind. Use reads it only when it makes the visit, so a later change does not reach a
    // visit that already exists.
    kind = 6;
}

void StationTerminal::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (!NuvraEngine::Obj<NuvraEngine::Collider>(other) ||
        !other->CompareTag(Nuvra::Vorpex::NewString(Names::kPlayerTag)))
        return;
    Use();
}

void StationTerminal::Use()
{
    if (visit == nullptr)
        visit = StationVisit::New(kind);
    // Nothing in this class sets the flag; it is read from the same visit object that Enter
    // receives below.
    if (visit->usedFlag)
        return;
    UiManager* ui = Checked(UiManager::get_Instance());
    // The panel stays while the station is open: walking in again does not
    // enter it twice.
    if (NuvraEngine::Obj<Kite::ToolkitPanel>(ui->FindPanel(Nuvra::Vorpex::NewString(StationSupport::kStationPanel))))
        return;
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(Nuvra::Vorpex::NewString(StationSupport::kStationPanel));
    UpgradeStation* station = Checked(Checked(panel)->get_gameObject()->GetComponent<UpgradeStation>());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Station room: the player uses the station"));
    // The order matters: the station is set up first, then given its visit, and activated last
    // with the visit in place.
    station->Initialise();
    station->Enter(visit);
    station->Activate();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StationTerminal, "Game", "StationTerminal", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(visit, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(Use)
VORPEX_END_CLASS()
