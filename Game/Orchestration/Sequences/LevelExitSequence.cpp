#include "Game/Orchestration/Sequences/LevelExitSequence.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Sequences/ConversationDatabase.h"
#include "Game/Orchestration/Sequences/SequenceSupport.h"
#include "Game/Player/Camera/CurveMover.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/Room.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiServices.h"

#include "Kits/Joyline/JoylineKit.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptAttributes.h"

#include <algorithm>
#include <vector>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Light;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

using Sequences::PlayerDeltaTime;
using Sequences::RequirePlayer;
using Sequences::SetObjectActive;

namespace
{
void SetParticlesActive(NuvraEngine::ParticleSystem* particles, bool active)
{
    if (Obj<NuvraEngine::ParticleSystem> live = particles)
        live->get_gameObject()->SetActive(active);
}
} // namespace

void LevelExitSequence::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    CookieSizeStart = 180.0f;
    CookieSizeEnd = 18.0f;
    BeamLightEase = 3;
    BeamLightIntensity = 0.6f;
    ExtraObjectDelay = 4.0f;
    AnimatorTriggerDelay = 0.6f;
    BeamLights = Nuvra::Vorpex::New<System::Collections::Generic::List<Light*>>();
}

void LevelExitSequence::Start()
{
    Setup();
}

void LevelExitSequence::Setup()
{
    SetObjectActive(PortalObject, false);
    if (Obj<GameObject> carrier = Carrier)
    {
        if (Obj<NuvraEngine::Transform> start = CarrierStart)
            carrier->get_transform()->set_position(start->get_position());
        carrier->SetActive(false);
    }
    SetObjectActive(StandPoint, false);
    SetParticlesActive(IdleParticles, false);
    for (int32_t index = 0; BeamLights != nullptr && index < BeamLights->GetCount(); ++index)
    {
        if (Obj<Light> light = (*BeamLights)[index])
            light->get_gameObject()->SetActive(false);
    }
    Obj<EntityRegistry> registry = EntityRegistry::get_Instance();
    HomeRoom = registry ? registry->get_CurrentRoom() : nullptr;
}

void LevelExitSequence::Activate()
{
    if (NuvraEngine::Object::op_Implicit(Blocker))
        return;
    Begin();
}

void LevelExitSequence::Begin()
{
    if (Phase == kBegun)
        return;
    Obj<Room> home = HomeRoom;
    RoomRewarded = home && home->get_Data() != nullptr && home->get_Data()->RewardGiven;
    Phase = kBegun;
    NuvraEngine::Debug::Log(NewString("The level exit opens."));
    TargetIndicatorManager::AddTarget(get_gameObject(), kTargetKind);
    StartCoroutine(PulseSounds());
    GameAudioManager::StopAllMusic();
    SetObjectActive(PortalObject, true);
    if (Obj<NuvraEngine::ParticleSystem> particles = IdleParticles)
    {
        particles->get_gameObject()->SetActive(true);
        particles->Play(true);
    }
    StartCoroutine(ArmAfterDelay());
    StartCoroutine(FadeInBeamLight());
    StartCoroutine(DimRoomLights());
}

void LevelExitSequence::Update()
{
    if (Phase == kArmed)
        CheckTrigger();
    if (!Joyline::JoylineKit::get_isReady())
        return;
    // The on-screen button starts a hold when it goes down, as the keys
    // do; started every frame it is held, each hold would end at once.
    const bool buttonPressed = SkipButtonHeld && !m_SkipButtonWasHeld;
    m_SkipButtonWasHeld = SkipButtonHeld;
    if (SkipInputPressed() || buttonPressed)
        StartCoroutine(HoldToSkip());
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::PulseSounds()
{
    GameAudioManager::PlaySound(NewString(kPortalLoopSound));
    while (true)
    {
        co_yield NuvraEngine::WaitForSeconds::New(PulseInterval);
        if (Phase != kBegun && Phase != kArmed)
            co_return;
        GameAudioManager::PlaySound(NewString(kPortalPulseSound));
    }
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::ArmAfterDelay()
{
    co_yield ScreenTimeUtil::WaitConsoleSeconds(ArmDelay);
    Phase = kArmed;
    NuvraEngine::Debug::Log(NewString("The level exit is armed."));
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::FadeInBeamLight()
{
    const int32_t count = BeamLights != nullptr ? BeamLights->GetCount() : 0;
    if (count == 0)
        co_return;
    // Outside a run the level is 0; the first light stands for it.
    const int32_t index = std::clamp(GameFlowController::get_CurrentLevel() - 1, 0, count - 1);
    Obj<Light> light = (*BeamLights)[index];
    light->set_intensity(0.0f);
    light->get_gameObject()->SetActive(true);
    float t = FadeStart();
    while (true)
    {
        const float e = GameUtil::Ease(BeamLightEase, t);
        light->set_intensity(NuvraEngine::Mathf::Lerp(0.0f, BeamLightIntensity, e));
        light->set_cookieSize(NuvraEngine::Mathf::Lerp(CookieSizeStart, CookieSizeEnd, e));
        if (t >= 1.0f)
            co_return;
        co_yield nullptr;
        t += PlayerDeltaTime(RequirePlayer()) / BeamLightTime;
    }
}

Nuvra::Vorpex::ManagedEnumerator LevelExitSequence::DimRoomLights()
{
    Obj<Room> home = HomeRoom;
    if (!home || home->lights == nullptr)
        co_return;
    System::Collections::Generic::List<Light*>* lights = home->lights;
    std::vector<float> intensities;
    for (int32_t index = 0; index < lights->GetCount(); ++index)
    {
        Obj<Light> light = (*lights)[index];
        intensities.push_back(light ? light->get_intensity() : 0.0f);
        if (light)
            light->set_shadows(NuvraEngine::LightShadows::None);
    }
    float t = FadeStart();
    while (true)
    {
        for (int32_t index = 0; index < lights->GetCount() && index < static_cast<int32_t>(intensities.size()); ++index)
        {
            const float start = intensities[static_cast<size_t>(index)];
            if (Obj<Light> light = (*lights)[index])
                light->set_intensity(NuvraEngine::Mathf::Lerp(start, start * 0.1f, t));
        }
        if (t >= 1.0f)
            co_return;
        co_yield nullptr;
        t += PlayerDeltaTime(RequirePlayer()) / RoomLightsDimTime;
    }
}

void LevelExitSequence::DismissAndDestroy()
{
    GetUiServices().DestroyPanel(NewString(kSequencePanel), 1);
    NuvraEngine::Object::Destroy(get_gameObject());
}
} // namespace Game

namespace
{
System::String* Header(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}
} // namespace

VORPEX_BEGIN_CLASS(Game::LevelExitSequence, "Game", "LevelExitSequence", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Phase, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Spawn"))
    VORPEX_FIELD(Repeat, kFieldPublic)
    VORPEX_FIELD(CookieSizeStart, kFieldPublic)
    VORPEX_FIELD(CookieSizeEnd, kFieldPublic)
    VORPEX_FIELD(RoomLightsDimTime, kFieldPublic)
    VORPEX_FIELD(BeamLightTime, kFieldPublic)
    VORPEX_FIELD(BeamLightEase, kFieldPublic)
    VORPEX_FIELD(ArmDelay, kFieldPublic)
    VORPEX_FIELD(PulseInterval, kFieldPublic)
    VORPEX_FIELD(PortalObject, kFieldPublic)
    VORPEX_FIELD(IdleParticles, kFieldPublic)
    VORPEX_FIELD(BeamLights, kFieldPublic)
    VORPEX_FIELD(BeamLightIntensity, kFieldPublic)
    VORPEX_FIELD(GaugePrefab, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Trigger"))
    VORPEX_FIELD(GaugeHeight, kFieldPublic)
    VORPEX_FIELD(GaugeScale, kFieldPublic)
    VORPEX_FIELD(GaugeInstance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ChargeTime, kFieldPublic)
    VORPEX_FIELD(TriggerRadius, kFieldPublic)
    VORPEX_FIELD(Charging, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ChargeProgress, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(WalkSpeed, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Start"))
    VORPEX_FIELD(ApproachCamera, kFieldPublic)
    VORPEX_FIELD(StandPoint, kFieldPublic)
    VORPEX_FIELD(ConversationDelay, kFieldPublic)
    VORPEX_FIELD(StandPointDelay, kFieldPublic)
    VORPEX_FIELD(ApproachFadeDelay, kFieldPublic)
    VORPEX_FIELD(ApproachFadeTime, kFieldPublic)
    VORPEX_FIELD(ApproachFadeTarget, kFieldPublic)
    VORPEX_FIELD(PortalAnimator, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Conversation"))
    VORPEX_FIELD(ConversationCamera, kFieldPublic)
    VORPEX_FIELD(ConversationStartDelay, kFieldPublic)
    VORPEX_FIELD(EndingLead, kFieldPublic)
    VORPEX_FIELD(Carrier, kFieldPublic)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Ending"))
    VORPEX_FIELD(MaterialDelay, kFieldPublic)
    VORPEX_FIELD(PlayerMaterial, kFieldPublic)
    VORPEX_FIELD(ExtraObjectDelay, kFieldPublic)
    VORPEX_FIELD(ExtraObject, kFieldPublic)
    VORPEX_FIELD(AnimatorTriggerDelay, kFieldPublic)
    VORPEX_FIELD(CarrierStart, kFieldPublic)
    VORPEX_FIELD(CarrierEnd, kFieldPublic)
    VORPEX_FIELD(CarrierDelay, kFieldPublic)
    VORPEX_FIELD(CarrierLead, kFieldPublic)
    VORPEX_FIELD(CarrierTime, kFieldPublic)
    VORPEX_FIELD(EndingCamera, kFieldPublic)
    VORPEX_FIELD(EndingCameraDelay, kFieldPublic)
    VORPEX_FIELD(PlayerActionDelay, kFieldPublic)
    VORPEX_FIELD(RiseHeight, kFieldPublic)
    VORPEX_FIELD(RiseDelay, kFieldPublic)
    VORPEX_FIELD(RiseTime, kFieldPublic)
    VORPEX_FIELD(FinalFadeColour, kFieldPublic)
    VORPEX_FIELD(FinalFadeDelay, kFieldPublic)
    VORPEX_FIELD(FinalFadeTime, kFieldPublic)
    VORPEX_FIELD(Skippable, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD_ATTRIBUTE(NuvraEngine::InspectorHeaderAttribute, Header("Skip"))
    VORPEX_FIELD(SkipHoldTime, kFieldPublic)
    VORPEX_FIELD(RoomRewarded, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(CurrentLine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LinePlaying, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Blocker, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(HomeRoom, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(Skip)
    VORPEX_METHOD(PlayLine)
    VORPEX_METHOD(StopLine)
    VORPEX_METHOD(StartApproach)
    VORPEX_METHOD(StartEnding)
    VORPEX_METHOD(DismissAndDestroy)
    VORPEX_METHOD(get_Phase)
    VORPEX_METHOD(get_Blocker)
    VORPEX_METHOD(set_Blocker)
    VORPEX_METHOD(get_HomeRoom)
    VORPEX_METHOD(set_HomeRoom)
VORPEX_END_CLASS()
