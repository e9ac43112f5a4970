/*
 * Works out one grey level and sets it as the scene's ambient light. Awake settles which instance
 * survives and picks the device offset. After that, scene loads and changes of the player's
 * setting lead to Apply, which adds up level brightness, device offset and user brightness. The
 * static Instance gives other code access to the surviving controller and its setting.
 */
#include "Game/Run/World/AmbientLightController.h"

#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Lighting/RenderSettings.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void AmbientLightController::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    // The list starts empty and needs its entries before a brightness is read during play, as even
    // entry 0 raises the index exception on an empty list.
    LevelBrightness = Nuvra::Vorpex::New<FloatList>();
    DebugDarkOffset = -0.1f;
    DebugBrightOffset = 0.1f;
    BaseOffset = 0.0f;
    LightIntensityFactor = 0.8f;
    UserBrightness = 0.5f;
}

void AmbientLightController::Awake()
{
    // A second controller, such as one in a reloaded scene, removes its own object and returns
    // before it can replace Instance or choose an offset.
    if (NuvraEngine::Obj<AmbientLightController>(Instance) && Instance != this)
    {
        NuvraEngine::Object::Destroy(get_gameObject());
        return;
    }
    Instance = this;
    NuvraEngine::Object::DontDestroyOnLoad(get_gameObject());
    // Set again here, so a value stored with the object does not carry over and the run starts
    // from the neutral setting.
    UserBrightness = 0.5f;
    // The overlay's first switch hands the choice to the debug offsets, its
    // second picks the darker one.
    DebugOverlay* overlay = DebugOverlay::get_Instance();
    if (NuvraEngine::Obj<DebugOverlay>(overlay) && overlay->get_AutoSetting())
        DeviceOffset = overlay->get_SecondarySetting() ? DebugDarkOffset : DebugBrightOffset;
    else
        DeviceOffset = BaseOffset;
}

void AmbientLightController::OnLevelWasLoaded(int32_t sceneIndex)
{
    // Scenes 0 and 1 are the boot and menu scenes, which keep their own light.
    if (sceneIndex > 1)
        Apply();
}

float AmbientLightController::GetLevelBrightness()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // Before the game flow has a state there is no level to look up, so the middle value is used.
    if (!NuvraEngine::Obj<GameFlowController>(flow) || flow->get_CurrentState() == nullptr)
        return 0.5f;
    if (LevelBrightness == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // The list is indexed directly by level: level 4 reads entry 4, except in game mode 1.
    if (flow->get_CurrentState()->locationMode != 0)
        return (*LevelBrightness)[flow->get_GameMode() == 1 ? 1 : GameFlowController::get_CurrentLevel()];
    return (*LevelBrightness)[0];
}

NuvraEngine::Color AmbientLightController::ComputeAmbientColour()
{
    // Subtracting 0.5 makes a user setting of 0.5 neutral. A level of 0.4, an offset of 0.1 and a
    // setting of 0.7 give 0.7; a sum of 1.3 is cut to 1.
    const float grey = NuvraEngine::Mathf::Clamp(GetLevelBrightness() + DeviceOffset + UserBrightness - 0.5f, 0.0f, 1.0f);
    return NuvraEngine::Color(grey, grey, grey, 1.0f);
}

void AmbientLightController::Apply()
{
    // Computed first: a failed read leaves the scene's light as it was.
    const NuvraEngine::Color colour = ComputeAmbientColour();
    NuvraEngine::RenderSettings::set_ambientLight(colour);
}

void AmbientLightController::SetUserBrightness(float value)
{
    // Stored before Apply, which reads it back through ComputeAmbientColour. The value is kept as
    // given; limits apply to the final grey.
    UserBrightness = value;
    Apply();
}

// Can be called before a controller exists and then reports the neutral setting.
float AmbientLightController::GetUserBrightness()
{
    return NuvraEngine::Obj<AmbientLightController>(Instance) ? Instance->UserBrightness : 0.5f;
}
} // namespace Game

// Refresh is registered beside Apply and does the same work under a second name.
VORPEX_BEGIN_CLASS(Game::AmbientLightController, "Game", "AmbientLightController", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(LevelBrightness, kFieldPublic)
    VORPEX_FIELD(DebugDarkOffset, kFieldPublic)
    VORPEX_FIELD(DebugBrightOffset, kFieldPublic)
    VORPEX_FIELD(BaseOffset, kFieldPublic)
    VORPEX_FIELD(LightIntensityFactor, kFieldPublic)
    VORPEX_FIELD(DeviceOffset, kFieldPublic)
    VORPEX_FIELD(UserBrightness, kFieldPublic)
    VORPEX_FIELD(Instance, kFieldPrivate | kFieldStatic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnLevelWasLoaded)
    VORPEX_METHOD(GetLevelBrightness)
    VORPEX_METHOD(ComputeAmbientColour)
    VORPEX_METHOD(Apply)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(SetUserBrightness)
    VORPEX_METHOD(GetUserBrightness)
VORPEX_END_CLASS()
