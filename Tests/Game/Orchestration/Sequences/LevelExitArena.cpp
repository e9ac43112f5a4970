/*
 * Builds a complete level exit in code and turns what it does into trace lines. The ExitScene
 * constructor starts the input kit when asked, has MakeExit create the core, the room and the
 * exit, then sets the level and hands the exit to its drain. From there a scenario calls Step,
 * which runs one frame and then Drain, and Drain writes what is new since its last pass. The drain
 * keeps a read position for each fake's list and the last seen phase and curve states, so a call
 * is traced once at most.
 */
#include "Tests/Game/Orchestration/Sequences/LevelExitArena.h"

#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Kits/Joyline/JoylineManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Game::Testing
{
using NuvraEngine::Component;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

namespace
{
GameObject* MakeObject(const char* name, Vector3 position)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_position(position);
    return object;
}

// A long flight from the camera through one node, looking at the exit.
CurveMover* MakeCurve(const char* name)
{
    CurveMover* curve = MakeObject(name, Vector3::get_zero())->AddComponent<CurveMover>();
    // At 100 seconds a flight outlasts the scenarios, so a curve that stops in the trace was
    // stopped by the sequence and did not simply arrive.
    curve->duration = 100.0f;
    curve->easeOutMovement = true;
    curve->lookTarget = MakeObject("Look Target", Vector3::get_zero());
    curve->waypoints = Nuvra::Vorpex::NewArray<CurveWaypoint*>(1);
    (*curve->waypoints)[0] = Nuvra::Vorpex::New<CurveWaypoint>();
    (*curve->waypoints)[0]->node = MakeObject("Curve Node", Vector3(0.0f, 6.0f, -6.0f));
    return curve;
}
} // namespace

void PlacePlayer(PlayerCharacter* player, float x, float z)
{
    player->get_BodyTransform()->set_position(Vector3(x, 0.0f, z));
}

ExitParts MakeExit()
{
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    ExitParts parts;
    // MakeCore has to run first, since the registry's player is used on the next line.
    parts.m_Player = EntityRegistry::get_Instance()->GetPlayer();
    // Well beyond TriggerRadius, so no charge begins until a scenario moves the player in.
    PlacePlayer(parts.m_Player, 5.0f, 0.0f);
    parts.m_Room = MakeObject("Home Room", Vector3::get_zero())->AddComponent<Room>();
    parts.m_Room->data = Nuvra::Vorpex::New<RoomData>();
    EntityRegistry::get_Instance()->set_CurrentRoom(parts.m_Room);

    GameObject* object = MakeObject("Level Exit", Vector3::get_zero());
    // Inactive while its fields are filled, so Start sees them.
    object->SetActive(false);
    LevelExitSequence* exit = object->AddComponent<LevelExitSequence>();
    // At 60 frames a second these times become frame counts: 0.1 s is 6 frames and 0.5 s is 30.
    // The frame numbers in the expected traces follow from them, so changing a time here moves
    // those numbers.
    exit->ArmDelay = 0.1f;
    exit->PulseInterval = 0.5f;
    exit->BeamLightTime = 0.5f;
    exit->RoomLightsDimTime = 0.5f;
    exit->ChargeTime = 0.5f;
    exit->TriggerRadius = 1.5f;
    exit->WalkSpeed = 3.0f;
    exit->PortalObject = MakeObject("Portal", Vector3::get_zero());
    exit->StandPoint = MakeObject("Stand Point", Vector3(0.0f, 0.0f, 3.0f));
    exit->Carrier = MakeObject("Carrier", Vector3::get_zero());
    exit->CarrierStart = MakeObject("Carrier Start", Vector3(0.0f, 5.0f, 3.0f))->get_transform();
    exit->CarrierEnd = MakeObject("Carrier End", Vector3(0.0f, 10.0f, 3.0f))->get_transform();
    exit->ExtraObject = MakeObject("Extra", Vector3::get_zero());
    // Hidden at the start, so finding it shown at the end means the sequence turned it on.
    exit->ExtraObject->SetActive(false);
    exit->ApproachCamera = MakeCurve("Approach Curve");
    exit->ConversationCamera = MakeCurve("Conversation Curve");
    exit->EndingCamera = MakeCurve("Ending Curve");
    exit->StandPointDelay = 0.2f;
    exit->ApproachFadeDelay = 0.1f;
    exit->ApproachFadeTime = 0.2f;
    exit->ApproachFadeTarget = 0.5f;
    exit->ConversationDelay = 0.5f;
    exit->ConversationStartDelay = 0.25f;
    exit->EndingLead = 1.0f;
    exit->PlayerActionDelay = 0.1f;
    exit->RiseDelay = 0.2f;
    exit->RiseTime = 0.5f;
    exit->RiseHeight = 2.0f;
    exit->EndingCameraDelay = 0.3f;
    exit->CarrierDelay = 0.1f;
    exit->CarrierLead = 0.2f;
    exit->CarrierTime = 0.5f;
    exit->MaterialDelay = 0.3f;
    exit->ExtraObjectDelay = 0.4f;
    exit->FinalFadeColour = NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    exit->FinalFadeDelay = 1.0f;
    exit->FinalFadeTime = 0.5f;
    exit->SkipHoldTime = 0.5f;
    object->SetActive(true);
    parts.m_Exit = exit;
    return parts;
}

ExitScene::ExitScene(int32_t level, bool withKit)
{
    // The kit comes first, as the main scene's manager starts it.
    if (withKit)
        StartGameKit();
    m_Parts = MakeExit();
    GameFlowController::set_CurrentLevel(level);
    m_Drain.Watch(m_Parts.m_Exit);
}

// Sources are read in a fixed order: ui, panels, audio, run, progression, curves, phase. Lines of
// one frame are therefore grouped by source and don't tell which source was called first.
void CallDrain::Drain()
{
    // The flow controller's own start-up (the title or menu panel and the
    // progress refreshes) runs in the first two frames of every arena: the
    // exit's traces leave those calls out.
    const bool startingUp = GetGameTrace().GetFrame() <= 2;
    const auto drain = [startingUp](const std::vector<std::string>& calls, size_t& seen, const char* from) {
        static const char* const kStartupCalls[] = {"Title Panel", "MainMenu", "tracker refresh",
                                                    "achievements refresh", "player state off"};
        for (; seen < calls.size(); ++seen)
        {
            // A start-up call is left out but still moves the read position on, so it can't turn
            // up in a later frame.
            const bool fromStartup = startingUp && std::find(std::begin(kStartupCalls), std::end(kStartupCalls),
                                                             calls[seen]) != std::end(kStartupCalls);
            if (!fromStartup)
                Trace("%s %s", from, calls[seen].c_str());
        }
    };
    drain(m_Fakes.m_Ui.m_Calls, m_Ui, "ui");
    drain(m_Fakes.m_Ui.m_Panels, m_Panels, "ui panel");
    drain(m_Fakes.m_Presentation.m_Calls, m_Sounds, "audio");
    drain(m_Fakes.m_Run.m_Calls, m_Run, "run");
    drain(m_Fakes.m_Progression.m_Calls, m_Progression, "progression");
    if (m_Exit == nullptr)
        return;
    CurveMover* curves[] = {m_Exit->ApproachCamera, m_Exit->ConversationCamera, m_Exit->EndingCamera};
    for (int index = 0; index < 3; ++index)
    {
        // A missing curve counts as not flying, which matches the initial state, so its name is
        // not read below. A curve must not be cleared while its slot is marked as flying.
        const bool flying = curves[index] != nullptr && curves[index]->get_IsRunning();
        if (flying != m_Flying[index])
            Trace("curve %s %s", Utf8(curves[index]->get_gameObject()->get_name()).c_str(), flying ? "flies" : "stops");
        m_Flying[index] = flying;
    }
    // The remembered phase starts at -1, so the first drain reports phase 0 as a change. A phase
    // entered and left between two drains is not seen.
    if (m_Exit->get_Phase() != m_Phase)
    {
        m_Phase = m_Exit->get_Phase();
        Trace("phase %d", m_Phase);
    }
}

void CallDrain::Step(GameArena& arena, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        arena.StepFrames(1);
        if (!m_CurvesReady && m_Exit != nullptr)
        {
            m_CurvesReady = true;
            // One camera object serves all three curves. Scenarios that step the arena directly do
            // not get it.
            Component* camera = GameObject::New(NewString("Camera"))->get_transform();
            for (CurveMover* curve : {m_Exit->ApproachCamera, m_Exit->ConversationCamera, m_Exit->EndingCamera})
                if (curve != nullptr)
                    curve->movedCamera = camera;
        }
        // Draining after each frame gives a call the number of the frame it happened in.
        Drain();
    }
}

void StartGameKit()
{
    std::ifstream file(NUVRA_GAME_CONTENT "/Resources/Input/Game.joyline");
    std::stringstream text;
    text << file.rdbuf();
    GameObject::New(NewString("Input Kit"))->AddComponent<Joyline::JoylineManager>();
    Joyline::JoylineKit::Stop();
    // The temporary string lives until this whole statement ends, so the pointer is still valid
    // while NewString reads it.
    Joyline::JoylineKit::Start(NewString(text.str().c_str()));
}

// A hold takes two calls with stepped frames between them: down, step, up. Nothing here releases
// the key by itself.
void FeedKey(GameArena& arena, int code, bool down)
{
    Nuvra::ReplayEvent key;
    key.m_Kind = Nuvra::ReplayEventKind::kKey;
    key.m_Input.m_Index = code;
    key.m_Input.m_Wired = down;
    arena.Feed(key);
}
} // namespace Game::Testing

