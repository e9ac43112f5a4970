#pragma once
// PlayerSettings: the project-wide settings of the built player, stored in
// the global managers file: identity texts, the start-up orientation and
// the orientations allowed for automatic rotation, rendering choices, the
// default cursor, audio-session switches, background behaviour, and a long
// tail of settings of other targets that are only stored and reproduced.
//
//   const PlayerSettings& settings = GetPlayerSettings();
//   if (settings.GetAutoRotationAllowed(kPortrait)) ...
//   int colorSpace = settings.GetDesiredColorSpace();
//
// Readers read the public fields directly; nothing changes them after
// loading. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
// The texture class lives with the graphics code; the settings only keep
// references to it, checked by class ID when they are followed.
struct Texture2DReferenceTarget
{
    static constexpr int32_t kClassID = ClassIDs::Texture2D;
};
using Texture2DReference = PPtr<Texture2DReferenceTarget>;

// The aspect ratios a desktop build offers. Held in this order; stored as
// "4:3", "5:4", "16:10", "16:9", "Others".
struct AspectRatios
{
    static constexpr const char* kTypeName = "AspectRatios";

    bool m_Others = true;
    bool m_4by3 = true;
    bool m_5by4 = true;
    bool m_16by10 = true;
    bool m_16by9 = true;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_4by3, "4:3");
        transfer.Transfer(m_5by4, "5:4");
        transfer.Transfer(m_16by10, "16:10");
        transfer.Transfer(m_16by9, "16:9");
        transfer.Transfer(m_Others, "Others");
        transfer.Align();
    }
};

// defaultScreenOrientation values.
enum DefaultScreenOrientation : int32_t
{
    kPortrait = 0,
    kPortraitUpsideDown = 1,
    kLandscapeRight = 2,
    kLandscapeLeft = 3,
    kAutoRotation = 4,
};

class PlayerSettings : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 8;

    PlayerSettings(MemLabel label, ObjectCreationMode mode);

    // Registers the field renames of older data; before any file is read.
    static void InitializeClass();
    // At graphics initialisation: the default cursor, when the settings are loaded.
    static void PostInitializeClass();

    // The flag of orientation 0..3; any other value is an error and false.
    bool GetAutoRotationAllowed(int orientation) const;
    // m_ActiveColorSpace when the device supports sRGB, else 0 (gamma).
    int GetDesiredColorSpace() const;
    int GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetToDefaults() override;
    void ResetWithCallbacks() override {}

    // Stored fields, in stored order.
    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = kAutoRotation;
    int32_t targetDevice = 2;
    bool useOnDemandResources = false;
    int32_t accelerometerFrequency = 60;
    EngineString companyName;
    EngineString productName;
    Texture2DReference defaultCursor;
    Vector2f cursorHotspot{0.0f, 0.0f};
    bool m_ReservedFlagA = true; // stored and written back, never used
    Texture2DReference m_VirtualRealitySplashScreen;
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t iosAppInBackgroundBehavior = 0;
    int32_t displayResolutionDialog = 1;
    bool iosAllowHTTPDownload = true;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool disableDepthAndStencilBuffers = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool muteOtherAudioSources = false;
    bool prepareIOSForRecording = false;
    bool submitAnalytics = true;
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool m_ReservedFlagB = false; // stored and written back, never used
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    bool allowFullscreenSwitch = true;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    bool xboxEnablePIXSampling = false;
    bool xboxEnableEnableRenderThreadRunsJobs = false;
    bool n3dsDisableStereoscopicView = false;
    bool n3dsEnableSharedListOpt = true;
    bool n3dsEnableVSync = false;
    bool uiUse16BitDepthBuffer = false;
    bool ignoreAlphaClear = false;
    int32_t xboxOneResolution = 0;
    int32_t xboxOneScriptLoggingLevel = 0;
    int32_t xboxOneLoggingLevel = 1;
    Texture2DReference ps3SplashScreen;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    int32_t wiiUTVResolution = 0;
    int32_t wiiUGamePadMSAA = 1;
    bool wiiUSupportsNunchuk = false;
    bool wiiUSupportsClassicController = false;
    bool wiiUSupportsBalanceBoard = false;
    bool wiiUSupportsMotionPlus = false;
    bool wiiUSupportsProController = false;
    bool wiiUAllowScreenCapture = true;
    int32_t wiiUControllerCount = 0;
    AspectRatios m_SupportedAspectRatios;
    EngineString bundleIdentifier;
    EngineString bundleVersion;
    dynamic_array<PPtr<Object>> preloadedAssets;
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    bool xboxOneDisableKinectGpuReservation = false;
    bool virtualRealitySupported = false;
    EngineString cloudProjectId;
    EngineString projectName;
    EngineString organizationId;
    bool cloudEnabled = false;

    // Not stored: the base address text; nothing in the player assigns it.
    EngineString absoluteURL;

protected:
    ~PlayerSettings() override;

private:
    void InstallDefaultCursor() const;
};

// The loaded settings; callers run only after the global managers loaded.
PlayerSettings& GetPlayerSettings();
// The settings, or null when the global managers are not loaded.
PlayerSettings* GetPlayerSettingsPtr();

// The screen-manager orientation a defaultScreenOrientation value requests
// at start-up (0: none).
int32_t StartupScreenOrientation(int32_t defaultScreenOrientation);
// The screen manager's allowed-orientation bits from the four flags.
uint32_t AllowedAutorotationMask(const PlayerSettings& settings);
} // namespace Nuvra
