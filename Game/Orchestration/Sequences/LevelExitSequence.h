#pragma once
// LevelExitSequence: the scripted sequence at a level's exit. When the
// exit opens it lights up; the player stands in its circle until a gauge
// fills (leaving drains it again), then walks to a stand point while
// camera curves take over, a conversation line plays, the player rises
// and the screen fades; the run then advances or the level-end panel
// opens. Once the approach has begun, holding Escape or the input kit's
// skip action jumps to the finish.
//
//   exit->Begin();            // the exit spawner, when the exit opens
//   exit->get_Phase() == 6;   // finished
//
// The sequence is many small coroutines on this component, each waiting
// its configured time and doing one thing; `Phase` coordinates them. The
// finish after a teleport-out and the player's floor exit run on the flow
// controller, so they outlive the exit object. A coroutine that meets a
// missing service ends with a null-reference error; the others go on.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Animator;
class GameObject;
class Light;
class Material;
class ParticleSystem;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class ConversationLine;
class CurveMover;
class PlayerCharacter;
class Room;

class LevelExitSequence : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LevelExitSequence, NuvraEngine::ScriptBehaviour)
public:
    // Phases.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kBegun = 1;
    static constexpr int32_t kArmed = 2;
    static constexpr int32_t kApproach = 3;
    static constexpr int32_t kConversation = 4;
    static constexpr int32_t kEnding = 5;
    static constexpr int32_t kFinished = 6;

    // The on-screen target kind of an open exit.
    static constexpr int32_t kTargetKind = 13;
    // The player requests held while charging and during the sequence.
    static constexpr int32_t kChargeRequest = 7;
    static constexpr int32_t kSequenceRequest = 4;
    // The walk's longest duration that places the player at once.
    static constexpr float kInstantWalkTime = 0.066f;
    // The level whose exit is the player's own floor exit.
    static constexpr int32_t kFloorExitLevel = 6;
    // Escape's key code, and the action index of the kit's skip action.
    static constexpr int32_t kEscapeKey = 27;
    static constexpr int32_t kSkipAction = 16;
    // Where the light fades start when the room's reward was given.
    static constexpr float kRewardedFadeStart = 0.99f;
    // The player's animation states: standing, rising and repeat reset.
    static constexpr int32_t kStandState = 1;
    static constexpr int32_t kRiseState = 19;
    static constexpr int32_t kRepeatState = 14;

    // Panel, sound, animator and statistic names the content provides.
    static constexpr const char* kSequencePanel = "LevelExitPanel";
    static constexpr const char* kConversationPanel = "ConversationPanel";
    static constexpr const char* kLevelEndPanel = "FloorReward";
    static constexpr const char* kPortalLoopSound = "PortalLoop";
    static constexpr const char* kPortalPulseSound = "PortalPulse";
    static constexpr const char* kChargeCompleteSound = "ChargeComplete";
    static constexpr const char* kCarrierSound = "Carrier";
    static constexpr const char* kWalkState = "Walk";
    // The exit animator's first trigger (back to open, on repeat) and its
    // second (the ending).
    static constexpr const char* kPortalResetTrigger = "Reset";
    static constexpr const char* kPortalLeaveTrigger = "Leave";

    void ManagedConstructor() override;
    void Start();
    void Update();

    // Hides the exit's objects and records the home room; again on repeat.
    void Setup();
    // Begin, unless a live blocker holds the exit.
    void Activate();
    // Lights the exit and arms it after ArmDelay; ignored while begun.
    void Begin();
    // Jumps from the approach, conversation or ending to the finish.
    void Skip();
    void PlayLine();
    void StopLine();
    void StartApproach();
    void StartEnding();
    void DismissAndDestroy();

    int32_t get_Phase() { return Phase; }
    NuvraEngine::Object* get_Blocker() { return Blocker; }
    void set_Blocker(NuvraEngine::Object* value) { Blocker = value; }
    Room* get_HomeRoom() { return HomeRoom; }
    void set_HomeRoom(Room* value) { HomeRoom = value; }

    // The static on-screen skip flag a held skip button sets.
    static inline bool SkipButtonHeld = false;

    // Spawn
    int32_t Phase;
    bool Repeat;
    float CookieSizeStart;
    float CookieSizeEnd;
    float RoomLightsDimTime;
    float BeamLightTime;
    int32_t BeamLightEase;
    float ArmDelay;
    float PulseInterval;
    NuvraEngine::GameObject* PortalObject;
    NuvraEngine::ParticleSystem* IdleParticles;
    System::Collections::Generic::List<NuvraEngine::Light*>* BeamLights;
    float BeamLightIntensity;
    // Trigger
    NuvraEngine::GameObject* GaugePrefab;
    float GaugeHeight;
    float GaugeScale;
    NuvraEngine::GameObject* GaugeInstance;
    float ChargeTime;
    float TriggerRadius;
    bool Charging;
    float ChargeProgress;
    // Start
    float WalkSpeed;
    CurveMover* ApproachCamera;
    NuvraEngine::GameObject* StandPoint;
    float ConversationDelay;
    float StandPointDelay;
    float ApproachFadeDelay;
    float ApproachFadeTime;
    float ApproachFadeTarget;
    // Conversation
    NuvraEngine::Animator* PortalAnimator;
    CurveMover* ConversationCamera;
    float ConversationStartDelay;
    float EndingLead;
    // Ending
    NuvraEngine::GameObject* Carrier;
    float MaterialDelay;
    NuvraEngine::Material* PlayerMaterial;
    float ExtraObjectDelay;
    NuvraEngine::GameObject* ExtraObject;
    float AnimatorTriggerDelay;
    NuvraEngine::Transform* CarrierStart;
    NuvraEngine::Transform* CarrierEnd;
    float CarrierDelay;
    float CarrierLead;
    float CarrierTime;
    CurveMover* EndingCamera;
    float EndingCameraDelay;
    float PlayerActionDelay;
    float RiseHeight;
    float RiseDelay;
    float RiseTime;
    NuvraEngine::Color FinalFadeColour;
    float FinalFadeDelay;
    float FinalFadeTime;
    // Skip
    bool Skippable;
    float SkipHoldTime;
    bool RoomRewarded;
    ConversationLine* CurrentLine;
    bool LinePlaying;
    NuvraEngine::Object* Blocker;
    Room* HomeRoom;

private:
    // Begin's coroutines.
    Nuvra::Vorpex::ManagedEnumerator PulseSounds();
    Nuvra::Vorpex::ManagedEnumerator ArmAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator FadeInBeamLight();
    Nuvra::Vorpex::ManagedEnumerator DimRoomLights();
    // The trigger, the charge and the walk.
    void CheckTrigger();
    bool PlayerInCircle(PlayerCharacter* player);
    void ShowGauge();
    void UpdateGauge();
    void CompleteCharge(PlayerCharacter* player);
    void CancelCharge(PlayerCharacter* player);
    Nuvra::Vorpex::ManagedEnumerator ChargeGauge();
    Nuvra::Vorpex::ManagedEnumerator WalkToStandPoint();
    // The approach and the conversation.
    void StartFloorExit();
    Nuvra::Vorpex::ManagedEnumerator TeleportOutAndFinish();
    Nuvra::Vorpex::ManagedEnumerator ShowStandPointAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator ApproachFadeAndPanel();
    Nuvra::Vorpex::ManagedEnumerator ConversationCameraStep();
    Nuvra::Vorpex::ManagedEnumerator PlayConversation();
    Nuvra::Vorpex::ManagedEnumerator StartEndingAfter(float seconds);
    // The ending.
    Nuvra::Vorpex::ManagedEnumerator PlayerActionAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator RisePlayer();
    Nuvra::Vorpex::ManagedEnumerator EndingCameraStep();
    Nuvra::Vorpex::ManagedEnumerator MoveCarrier();
    Nuvra::Vorpex::ManagedEnumerator TriggerAnimatorAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator PushMaterialAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator ShowExtraObjectAfterDelay();
    Nuvra::Vorpex::ManagedEnumerator Finish(bool skipped);
    // The final fade's start: no more skipping, the overlay fading in.
    void BeginFinalFade();
    Nuvra::Vorpex::ManagedEnumerator RepeatSequence();
    static void AdvanceRun();
    // The skip hold.
    bool SkipInputHeld();
    bool SkipInputPressed();
    Nuvra::Vorpex::ManagedEnumerator HoldToSkip();
    // The exit's animator, looked up once under the stand point.
    NuvraEngine::Animator* FindPortalAnimator();
    // The light fades' start: almost done in a rewarded room.
    float FadeStart() { return RoomRewarded ? kRewardedFadeStart : 0.0f; }

    bool m_PortalAnimatorSearched = false;
    bool m_SkipButtonWasHeld = false;
    // The rise holds the player's control off until the finish.
    bool m_Rising = false;
    // The player's own exit (the floor exit or the teleport-out) has the
    // sequence: a skip has nothing left to cut short.
    bool m_HandedOver = false;
};
} // namespace Game
