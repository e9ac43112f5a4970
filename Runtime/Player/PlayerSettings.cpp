/*
 * Loads the player's project settings, keeps two of them in range and answers questions about
 * them. One Transfer lists the stored fields for reading and writing alike, and a read ends with
 * CheckConsistency. The default cursor can be installed on two paths, after loading when a
 * graphics device already exists, or from PostInitializeClass when the settings were loaded first.
 * The functions at the end find the settings in the manager table and translate stored
 * orientations into the screen manager's own values and bits.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Player/CursorState.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cassert>

namespace Nuvra
{
namespace
{
// Added to the flags cursorHotspot inherits.
constexpr uint32_t kMetaHotspotField = 0x200000;
// Both maxima are inclusive and used by CheckConsistency, so rendering paths run from 0 to 3 and
// colour spaces from 0 to 1.
constexpr int kMaximumRenderingPath = 3;
constexpr int kMaximumColorSpace = 1;
// The line the orientation error names (fixed by the message's callers).
constexpr int kOrientationErrorLine = 308;

// The awake modes that install the default cursor.
constexpr int32_t kCursorAwakeModeFirst = 1;
// The range is inclusive: modes 1 and 2 install the cursor, and other modes leave it alone.
constexpr int32_t kCursorAwakeModeLast = 2;

// Screen-manager orientation values and allowed-orientation bits.
constexpr int32_t kScreenPortrait = 1;
// These values start at 1, which leaves 0 free for StartupScreenOrientation to mean that no
// orientation is requested.
constexpr int32_t kScreenPortraitUpsideDown = 2;
constexpr int32_t kScreenLandscapeLeft = 3;
// Left comes before right here, while DefaultScreenOrientation has right (2) before left (3). The
// two numberings must be converted by name and not by adding one.
constexpr int32_t kScreenLandscapeRight = 4;
constexpr int32_t kScreenAutoRotation = 5;
// One bit for each orientation, so they combine with a bitwise or; all four together give 1 + 2 +
// 4 + 8 = 15.
constexpr uint32_t kAllowPortrait = 1;
constexpr uint32_t kAllowPortraitUpsideDown = 2;
constexpr uint32_t kAllowLandscapeLeft = 4;
constexpr uint32_t kAllowLandscapeRight = 8;

// Limits a value to 0..maximum, both ends included. With a maximum of 3, -1 becomes 0, 7 becomes 3
// and 2 stays 2.
int Clamp(int value, int maximum)
{
    return value < 0 ? 0 : value > maximum ? maximum : value;
}
} // namespace

// The plain fields take their defaults from the initialisers in the class; only the preloaded
// assets are set up here, because their array needs a memory label.
PlayerSettings::PlayerSettings(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), preloadedAssets(kMemDynamicArray)
{
}

PlayerSettings::~PlayerSettings() = default;

// The second argument is the older stored name and the third the current one, which must match the
// text used in Transfer. If a field is renamed there, its entry here has to follow, or data under
// the older name no longer reaches it. CleanupAllowedFieldRenames drops the table when the player
// shuts down.
void PlayerSettings::InitializeClass()
{
    RegisterAllowedFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    RegisterAllowedFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
    RegisterAllowedFieldRename("PlayerSettings", "iPhoneBundleIdentifier", "bundleIdentifier");
    RegisterAllowedFieldRename("PlayerSettings", "iPhoneBundleVersion", "bundleVersion");
    RegisterAllowedFieldRename("PlayerSettings", "enableHWStatistics", "submitAnalytics");
}

void PlayerSettings::PostInitializeClass()
{
    // Without loaded settings nothing happens here; AwakeAfterLoad then installs the cursor when
    // they arrive, since the device exists by that time.
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->InstallDefaultCursor();
}

// Follows the stored reference and hands the texture to the cursor code together with the hotspot.
// A reference that resolves to nothing still leads to the call, with a null texture.
void PlayerSettings::InstallDefaultCursor() const
{
    Object* texture = ResolveInstanceId(defaultCursor.GetInstanceID());
    // The reference type carries only a class ID, so the object found may be of another class. It
    // is checked here, and anything that is not a Texture2D or derived from it counts as no
    // texture.
    if (texture != nullptr && !IsDerivedFrom(texture->GetClassID(), ClassIDs::Texture2D))
        texture = nullptr;
    SetDefaultCursor(texture, cursorHotspot);
}

void PlayerSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Without a device the cursor is left for PostInitializeClass, which runs when graphics
    // starts.
    if (mode < kCursorAwakeModeFirst || mode > kCursorAwakeModeLast || !HasGfxDevice())
        return;
    InstallDefaultCursor();
}

// Brings the two values into range after a read, so that later code can rely on 0..3 and 0..1. A
// stored colour space of 5 becomes 1, and a rendering path of -2 becomes 0.
void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = Clamp(m_RenderingPath, kMaximumRenderingPath);
    m_ActiveColorSpace = Clamp(m_ActiveColorSpace, kMaximumColorSpace);
}

// Puts the fields back to their defaults while keeping the project's own texts, the PS3 splash
// screen, the aspect ratios and the preloaded assets. The literals repeat the initialisers in the
// class, so a changed default must be changed in both places, or a new object and a reset one will
// differ.
void PlayerSettings::ResetToDefaults()
{
    Super::ResetToDefaults();
    // Every field but those only the constructor sets: the texts other than
    // the bundle's, the cursor-free references, the aspect ratios and the
    // preloaded assets.
    const EngineString company = companyName, product = productName, cloud = cloudProjectId, project = projectName,
                       organization = organizationId;
    const Texture2DReference ps3Splash = ps3SplashScreen;
    const AspectRatios ratios = m_SupportedAspectRatios;
    // Moved out and not copied, so the member must not be relied on until the last statement of
    // this method moves the list back.
    dynamic_array<PPtr<Object>> preloaded(std::move(preloadedAssets));

    AndroidProfiler = false;
    defaultScreenOrientation = kAutoRotation;
    targetDevice = 2;
    useOnDemandResources = false;
    accelerometerFrequency = 60;
    // The cursor reference and hotspot are only cleared as data; the cursor already installed is
    // not touched until InstallDefaultCursor runs again.
    defaultCursor = Texture2DReference();
    cursorHotspot = Vector2f(0.0f, 0.0f);
    m_ReservedFlagA = true;
    m_VirtualRealitySplashScreen = Texture2DReference();
    defaultScreenWidth = 1024;
    defaultScreenHeight = 768;
    defaultScreenWidthWeb = 960;
    defaultScreenHeightWeb = 600;
    m_RenderingPath = 1;
    m_MobileRenderingPath = 1;
    m_ActiveColorSpace = 0;
    m_MTRendering = true;
    m_MobileMTRendering = false;
    m_Stereoscopic3D = false;
    iosShowActivityIndicatorOnLoading = -1;
    androidShowActivityIndicatorOnLoading = -1;
    iosAppInBackgroundBehavior = 0;
    displayResolutionDialog = 1;
    iosAllowHTTPDownload = true;
    // With automatic rotation as the default orientation and all four flags set, a reset object
    // yields the full mask of 15 from AllowedAutorotationMask.
    allowedAutorotateToPortrait = true;
    allowedAutorotateToPortraitUpsideDown = true;
    allowedAutorotateToLandscapeRight = true;
    allowedAutorotateToLandscapeLeft = true;
    useOSAutorotation = true;
    use32BitDisplayBuffer = true;
    disableDepthAndStencilBuffers = false;
    defaultIsFullScreen = true;
    defaultIsNativeResolution = true;
    runInBackground = false;
    captureSingleScreen = false;
    overrideIPodMusic = false;
    muteOtherAudioSources = false;
    prepareIOSForRecording = false;
    submitAnalytics = true;
    usePlayerLog = true;
    bakeCollisionMeshes = false;
    forceSingleInstance = false;
    resizableWindow = false;
    m_ReservedFlagB = false;
    gpuSkinning = false;
    xboxPIXTextureCapture = false;
    xboxEnableAvatar = false;
    xboxEnableKinect = false;
    xboxEnableKinectAutoTracking = false;
    xboxEnableFitness = false;
    visibleInBackground = false;
    allowFullscreenSwitch = true;
    macFullscreenMode = 2;
    d3d9FullscreenMode = 1;
    d3d11FullscreenMode = 1;
    xboxSpeechDB = 0;
    xboxEnableHeadOrientation = false;
    xboxEnableGuest = false;
    xboxEnablePIXSampling = false;
    xboxEnableEnableRenderThreadRunsJobs = false;
    n3dsDisableStereoscopicView = false;
    n3dsEnableSharedListOpt = true;
    n3dsEnableVSync = false;
    uiUse16BitDepthBuffer = false;
    ignoreAlphaClear = false;
    xboxOneResolution = 0;
    xboxOneScriptLoggingLevel = 0;
    xboxOneLoggingLevel = 1;
    videoMemoryForVertexBuffers = 0;
    psp2PowerMode = 0;
    psp2AcquireBGM = true;
    wiiUTVResolution = 0;
    wiiUGamePadMSAA = 1;
    wiiUSupportsNunchuk = false;
    wiiUSupportsClassicController = false;
    wiiUSupportsBalanceBoard = false;
    wiiUSupportsMotionPlus = false;
    wiiUSupportsProController = false;
    wiiUAllowScreenCapture = true;
    wiiUControllerCount = 0;
    // The two bundle texts have no initialiser in the class, so these defaults come from the reset
    // alone.
    bundleIdentifier = "com.Company.ProductName";
    bundleVersion = "1.0";
    metroEnableIndependentInputSource = false;
    metroEnableLowLatencyPresentationAPI = false;
    xboxOneDisableKinectGpuReservation = false;
    virtualRealitySupported = false;
    cloudEnabled = false;

    // The kept values return last, after everything that could have overwritten them.
    companyName = company;
    productName = product;
    cloudProjectId = cloud;
    projectName = project;
    organizationId = organization;
    ps3SplashScreen = ps3Splash;
    m_SupportedAspectRatios = ratios;
    preloadedAssets = std::move(preloaded);
}

// Takes the stored numbering, 0 to 3, and not the screen manager's. kAutoRotation (4) is no single
// orientation, so it falls into the default case, which logs an error and refuses.
bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case kPortrait:
        return allowedAutorotateToPortrait;
    case kPortraitUpsideDown:
        return allowedAutorotateToPortraitUpsideDown;
    case kLandscapeRight:
        return allowedAutorotateToLandscapeRight;
    case kLandscapeLeft:
        return allowedAutorotateToLandscapeLeft;
    default:
        LogMessage("orientation out of range", 0, "", kOrientationErrorLine, kLogModeError, 0, 0, 0);
        return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const
{
    // The project's choice counts only on a device with sRGB support. With a stored 1 the answer
    // is 1 on such a device and 0 on others, so callers should ask here and not read the field.
    return GetGraphicsCaps().hasSRGB ? m_ActiveColorSpace : 0;
}

// The same list serves every transfer direction, so the order, the name texts and the Align calls
// together are the stored format. A new field must go to the same place for reading and writing,
// which one line here ensures. Moving a line, or dropping an Align, shifts whatever follows it for
// a reader that goes by position.
template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The version is announced before any of this class's own fields; it belongs with kVersion in
    // the header.
    transfer.SetVersion(kVersion);
    transfer.Transfer(AndroidProfiler, "AndroidProfiler");
    transfer.Align();
    transfer.Transfer(defaultScreenOrientation, "defaultScreenOrientation");
    transfer.Transfer(targetDevice, "targetDevice");
    transfer.Transfer(useOnDemandResources, "useOnDemandResources");
    // A run of bools is closed with Align before a field of another type follows, here and further
    // down. A bool added to a run belongs before its Align.
    transfer.Align();
    transfer.Transfer(accelerometerFrequency, "accelerometerFrequency");
    transfer.Align();
    transfer.Transfer(companyName, "companyName");
    transfer.Transfer(productName, "productName");
    transfer.Transfer(defaultCursor, "defaultCursor");
    // The flag is added for this one field, on top of what it inherits.
    transfer.Transfer(cursorHotspot, "cursorHotspot", kMetaHotspotField);
    transfer.Transfer(m_ReservedFlagA, "m_ReservedFlagA");
    transfer.Align();
    transfer.Transfer(m_VirtualRealitySplashScreen, "m_VirtualRealitySplashScreen");
    transfer.Transfer(defaultScreenWidth, "defaultScreenWidth");
    transfer.Transfer(defaultScreenHeight, "defaultScreenHeight");
    transfer.Transfer(defaultScreenWidthWeb, "defaultScreenWidthWeb");
    transfer.Transfer(defaultScreenHeightWeb, "defaultScreenHeightWeb");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_MobileRenderingPath, "m_MobileRenderingPath");
    transfer.Transfer(m_ActiveColorSpace, "m_ActiveColorSpace");
    transfer.Transfer(m_MTRendering, "m_MTRendering");
    transfer.Transfer(m_MobileMTRendering, "m_MobileMTRendering");
    transfer.Transfer(m_Stereoscopic3D, "m_Stereoscopic3D");
    transfer.Align();
    transfer.Transfer(iosShowActivityIndicatorOnLoading, "iosShowActivityIndicatorOnLoading");
    transfer.Transfer(androidShowActivityIndicatorOnLoading, "androidShowActivityIndicatorOnLoading");
    transfer.Transfer(iosAppInBackgroundBehavior, "iosAppInBackgroundBehavior");
    transfer.Transfer(displayResolutionDialog, "displayResolutionDialog");
    transfer.Transfer(iosAllowHTTPDownload, "iosAllowHTTPDownload");
    transfer.Transfer(allowedAutorotateToPortrait, "allowedAutorotateToPortrait");
    transfer.Transfer(allowedAutorotateToPortraitUpsideDown, "allowedAutorotateToPortraitUpsideDown");
    transfer.Transfer(allowedAutorotateToLandscapeRight, "allowedAutorotateToLandscapeRight");
    transfer.Transfer(allowedAutorotateToLandscapeLeft, "allowedAutorotateToLandscapeLeft");
    transfer.Transfer(useOSAutorotation, "useOSAutorotation");
    transfer.Transfer(use32BitDisplayBuffer, "use32BitDisplayBuffer");
    transfer.Transfer(disableDepthAndStencilBuffers, "disableDepthAndStencilBuffers");
    transfer.Align();
    transfer.Transfer(defaultIsFullScreen, "defaultIsFullScreen");
    transfer.Transfer(defaultIsNativeResolution, "defaultIsNativeResolution");
    transfer.Transfer(runInBackground, "runInBackground");
    transfer.Transfer(captureSingleScreen, "captureSingleScreen");
    // The stored name has spaces and differs from the member's name, as it does for
    // prepareIOSForRecording below. Data that is matched by name needs exactly this spelling.
    transfer.Transfer(overrideIPodMusic, "Override IPod Music");
    transfer.Transfer(muteOtherAudioSources, "muteOtherAudioSources");
    transfer.Transfer(prepareIOSForRecording, "Prepare IOS For Recording");
    transfer.Transfer(submitAnalytics, "submitAnalytics");
    transfer.Transfer(usePlayerLog, "usePlayerLog");
    transfer.Transfer(bakeCollisionMeshes, "bakeCollisionMeshes");
    transfer.Transfer(forceSingleInstance, "forceSingleInstance");
    transfer.Transfer(resizableWindow, "resizableWindow");
    transfer.Transfer(m_ReservedFlagB, "m_ReservedFlagB");
    transfer.Transfer(gpuSkinning, "gpuSkinning");
    transfer.Transfer(xboxPIXTextureCapture, "xboxPIXTextureCapture");
    transfer.Transfer(xboxEnableAvatar, "xboxEnableAvatar");
    transfer.Transfer(xboxEnableKinect, "xboxEnableKinect");
    transfer.Transfer(xboxEnableKinectAutoTracking, "xboxEnableKinectAutoTracking");
    transfer.Transfer(xboxEnableFitness, "xboxEnableFitness");
    transfer.Transfer(visibleInBackground, "visibleInBackground");
    transfer.Transfer(allowFullscreenSwitch, "allowFullscreenSwitch");
    transfer.Align();
    transfer.Transfer(macFullscreenMode, "macFullscreenMode");
    transfer.Transfer(d3d9FullscreenMode, "d3d9FullscreenMode");
    transfer.Transfer(d3d11FullscreenMode, "d3d11FullscreenMode");
    transfer.Align();
    transfer.Transfer(xboxSpeechDB, "xboxSpeechDB");
    transfer.Transfer(xboxEnableHeadOrientation, "xboxEnableHeadOrientation");
    transfer.Align();
    transfer.Transfer(xboxEnableGuest, "xboxEnableGuest");
    transfer.Align();
    transfer.Transfer(xboxEnablePIXSampling, "xboxEnablePIXSampling");
    transfer.Align();
    transfer.Transfer(xboxEnableEnableRenderThreadRunsJobs, "xboxEnableEnableRenderThreadRunsJobs");
    transfer.Align();
    transfer.Transfer(n3dsDisableStereoscopicView, "n3dsDisableStereoscopicView");
    transfer.Transfer(n3dsEnableSharedListOpt, "n3dsEnableSharedListOpt");
    transfer.Transfer(n3dsEnableVSync, "n3dsEnableVSync");
    transfer.Transfer(uiUse16BitDepthBuffer, "uiUse16BitDepthBuffer");
    transfer.Transfer(ignoreAlphaClear, "ignoreAlphaClear");
    transfer.Align();
    transfer.Transfer(xboxOneResolution, "xboxOneResolution");
    transfer.Transfer(xboxOneScriptLoggingLevel, "xboxOneScriptLoggingLevel");
    transfer.Transfer(xboxOneLoggingLevel, "xboxOneLoggingLevel");
    transfer.Transfer(ps3SplashScreen, "ps3SplashScreen");
    transfer.Transfer(videoMemoryForVertexBuffers, "videoMemoryForVertexBuffers");
    transfer.Transfer(psp2PowerMode, "psp2PowerMode");
    transfer.Transfer(psp2AcquireBGM, "psp2AcquireBGM");
    transfer.Align();
    transfer.Transfer(wiiUTVResolution, "wiiUTVResolution");
    transfer.Transfer(wiiUGamePadMSAA, "wiiUGamePadMSAA");
    transfer.Transfer(wiiUSupportsNunchuk, "wiiUSupportsNunchuk");
    transfer.Transfer(wiiUSupportsClassicController, "wiiUSupportsClassicController");
    transfer.Transfer(wiiUSupportsBalanceBoard, "wiiUSupportsBalanceBoard");
    transfer.Transfer(wiiUSupportsMotionPlus, "wiiUSupportsMotionPlus");
    transfer.Transfer(wiiUSupportsProController, "wiiUSupportsProController");
    transfer.Transfer(wiiUAllowScreenCapture, "wiiUAllowScreenCapture");
    transfer.Align();
    transfer.Transfer(wiiUControllerCount, "wiiUControllerCount");
    // AspectRatios writes its own five flags and its own Align, so none is needed after this line.
    transfer.Transfer(m_SupportedAspectRatios, "m_SupportedAspectRatios");
    transfer.Transfer(bundleIdentifier, "bundleIdentifier");
    transfer.Transfer(bundleVersion, "bundleVersion");
    transfer.Transfer(preloadedAssets, "preloadedAssets");
    transfer.Transfer(metroEnableIndependentInputSource, "metroEnableIndependentInputSource");
    transfer.Transfer(metroEnableLowLatencyPresentationAPI, "metroEnableLowLatencyPresentationAPI");
    transfer.Transfer(xboxOneDisableKinectGpuReservation, "xboxOneDisableKinectGpuReservation");
    transfer.Align();
    transfer.Transfer(virtualRealitySupported, "virtualRealitySupported");
    transfer.Align();
    transfer.Transfer(cloudProjectId, "cloudProjectId");
    transfer.Transfer(projectName, "projectName");
    transfer.Transfer(organizationId, "organizationId");
    transfer.Transfer(cloudEnabled, "cloudEnabled");
    // The loader does not run the consistency step: every read ends with it.
    if constexpr (TransferFunction::kIsReading)
        CheckConsistency();
}

// Null means that the table entry is empty, before the managers are loaded or after shutdown has
// removed the settings. The cast relies on this index holding nothing but a PlayerSettings.
PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromTable(kPlayerSettingsIndex));
}

// For callers that know the settings are loaded. The assert checks this only in builds without
// NDEBUG, so code that may run earlier or later should use GetPlayerSettingsPtr and test for null.
PlayerSettings& GetPlayerSettings()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    assert(settings != nullptr);
    return *settings;
}

// Portrait, upside down and automatic rotation each map to the stored value plus one (0 to 1, 1 to
// 2, 4 to 5), but the landscape pair is crossed: a stored 2 gives 4 and a stored 3 gives 3. Values
// outside 0..4 request nothing and give 0.
int32_t StartupScreenOrientation(int32_t defaultScreenOrientation)
{
    switch (defaultScreenOrientation)
    {
    case kPortrait:
        return kScreenPortrait;
    case kPortraitUpsideDown:
        return kScreenPortraitUpsideDown;
    case kLandscapeRight:
        return kScreenLandscapeRight;
    case kLandscapeLeft:
        return kScreenLandscapeLeft;
    case kAutoRotation:
        return kScreenAutoRotation;
    default:
        return 0;
    }
}

// Asks for each of the four orientations by its stored value, so the error branch of
// GetAutoRotationAllowed is not reached from here. With only portrait and landscape left allowed,
// the result is 1 + 4 = 5; with none allowed it is 0.
uint32_t AllowedAutorotationMask(const PlayerSettings& settings)
{
    uint32_t mask = 0;
    if (settings.GetAutoRotationAllowed(kPortrait))
        mask |= kAllowPortrait;
    if (settings.GetAutoRotationAllowed(kPortraitUpsideDown))
        mask |= kAllowPortraitUpsideDown;
    // Landscape right is stored as 2 but owns bit 8, so the bit cannot be had by shifting 1 by the
    // stored value.
    if (settings.GetAutoRotationAllowed(kLandscapeRight))
        mask |= kAllowLandscapeRight;
    if (settings.GetAutoRotationAllowed(kLandscapeLeft))
        mask |= kAllowLandscapeLeft;
    return mask;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(PlayerSettings)
} // namespace Nuvra
