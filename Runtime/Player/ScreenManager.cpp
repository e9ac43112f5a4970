/*
 * Holds the platform-neutral half of the screen state and the process's single manager. A
 * resolution request is stored, later resolved against the current values, handed to the virtual
 * SetResolutionNow and then cleared; a variant changes the outcome by overriding the virtuals
 * these steps call. The free functions create and release the instance and apply start-up settings
 * to it. SetAllowedOrientation also needs the shell services in place.
 */
#include "Runtime/Player/ScreenManager.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/ScreenManagerIPhone.h"
#include "Runtime/Player/ScreenSeams.h"

#include <cassert>

namespace Nuvra
{
namespace
{
ScreenManager* s_ScreenManager = nullptr;
} // namespace

// Replaces the whole request, not just the parts given: storing (-1, -1, 1, -1) after (1280, 720,
// -1, -1) forgets the size.
void ScreenManager::StoreResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedFullScreen = fullScreen;
    m_RequestedRefreshRate = refreshRate;
}

// Each part is resolved on its own: with only width 1280 requested on a 1920 by 1080 screen the
// result is 1280 by 1080. Only -1 counts as absent, so a 0 is passed on as a value.
void ScreenManager::ResolveRequest(int32_t& width, int32_t& height, bool& fullScreen, int32_t& refreshRate) const
{
    width = m_RequestedWidth != kNoRequest ? m_RequestedWidth : GetWidth();
    height = m_RequestedHeight != kNoRequest ? m_RequestedHeight : GetHeight();
    fullScreen = m_RequestedFullScreen != kNoRequest ? m_RequestedFullScreen == 1 : IsFullScreen();
    refreshRate = m_RequestedRefreshRate != kNoRequest ? m_RequestedRefreshRate : GetCurrentResolution().m_RefreshRate;
}

bool ScreenManager::ApplyStoredResolution()
{
    if (m_RequestedWidth == kNoRequest && m_RequestedHeight == kNoRequest && m_RequestedFullScreen == kNoRequest &&
        m_RequestedRefreshRate == kNoRequest)
        return false;
    int32_t width, height, refreshRate;
    bool fullScreen;
    ResolveRequest(width, height, fullScreen, refreshRate);
    // Whether the platform could switch is its own affair: the request is
    // consumed either way.
    SetResolutionNow(width, height, fullScreen, refreshRate);
    // Cleared after the switch, so a request stored from inside SetResolutionNow would be dropped
    // too.
    m_RequestedWidth = kNoRequest;
    m_RequestedHeight = kNoRequest;
    m_RequestedFullScreen = kNoRequest;
    m_RequestedRefreshRate = kNoRequest;
    return true;
}

bool ScreenManager::SetResolutionNow(int32_t, int32_t, bool, int32_t) { return false; }
void ScreenManager::SelectRenderDisplay(int32_t) {}
std::vector<Resolution> ScreenManager::GetResolutions() const { return {}; }
// Goes through the virtual GetCurrentResolution, so a variant that overrides that one answers
// both.
Resolution ScreenManager::QueryResolution() const { return GetCurrentResolution(); }
Resolution ScreenManager::GetCurrentResolution() const { return Resolution{GetWidth(), GetHeight(), 0}; }
bool ScreenManager::GetCursorShown() const { return true; }
void ScreenManager::SetCursorVisible(bool) {}
int32_t ScreenManager::GetCursorLockMode() const { return 0; }
void ScreenManager::SetCursorLockMode(int32_t) {}
bool ScreenManager::ReservedTrueQueryA() const { return true; }
void ScreenManager::ReservedHookA() {}
int32_t ScreenManager::GetSleepTimeout() const { return -1; }
void ScreenManager::SetSleepTimeout(int32_t) {}
bool ScreenManager::ReservedTrueQueryB() const { return true; }
void ScreenManager::ReservedHookB() {}
bool ScreenManager::IsCursorInsideScreen() const { return m_CursorInsideScreen; }

void ScreenManager::SetCursorInsideScreen(bool inside)
{
    m_CursorInsideScreen = inside;
    SetCursorVisible(GetCursorShown() && GetCursorLockMode() != kCursorLocked);
}

void ScreenManager::ReapplyResolution()
{
    int32_t width, height, refreshRate;
    bool fullScreen;
    ResolveRequest(width, height, fullScreen, refreshRate);
    // Storing through the virtual call lets a variant update its own copy too. With nothing
    // pending on a windowed 1136 by 640 screen at 60 Hz this stores (1136, 640, 0, 60), so the
    // next ApplyStoredResolution does not return early.
    StoreResolution(width, height, fullScreen ? 1 : 0, refreshRate);
}

float ScreenManager::GetDPI() const { return 0.0f; }
bool ScreenManager::IsFullScreen() const { return m_FullScreen; }
bool ScreenManager::IsStereoscopic() const { return false; }
bool ScreenManager::ReservedFalseQuery() const { return false; }
void ScreenManager::RequestOrientation(int32_t orientation) { m_RequestedOrientation = orientation; }
int32_t ScreenManager::GetScreenOrientation() const { return m_ScreenOrientation; }
void ScreenManager::SetScreenOrientation(int32_t orientation) { m_ScreenOrientation = orientation; }

void ScreenManager::SetAllowedOrientation(uint32_t bits, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= bits;
    else
        m_AllowedOrientations &= ~bits;
    GetScreenShellServices().ReevaluateDeviceOrientation();
}

void ScreenManager::ReservedHookC() {}

void CreateScreenManager()
{
    if (s_ScreenManager != nullptr)
        return;
    s_ScreenManager = new ScreenManagerIPhone();
}

ScreenManager& GetScreenManager()
{
    // Checked only in builds with assertions; code that may run before creation uses
    // GetScreenManagerPtr and tests for null.
    assert(s_ScreenManager != nullptr && "the screen manager is made at engine initialisation");
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void ReleaseScreenManager()
{
    delete s_ScreenManager;
    s_ScreenManager = nullptr;
}

void ApplyPlayerOrientationSettings(ScreenManager& manager, const PlayerSettings& settings)
{
    // The bits match OrientationBit: portrait 1 gives 1, landscape left 3 gives 4, landscape right
    // 4 gives 8. Each call also makes the shell re-evaluate the device orientation, so it sees the
    // set change step by step.
    manager.SetAllowedOrientation(1, settings.allowedAutorotateToPortrait);
    manager.SetAllowedOrientation(2, settings.allowedAutorotateToPortraitUpsideDown);
    manager.SetAllowedOrientation(8, settings.allowedAutorotateToLandscapeRight);
    manager.SetAllowedOrientation(4, settings.allowedAutorotateToLandscapeLeft);
}

void ApplyDefaultOrientation(ScreenManager& manager, int32_t defaultScreenOrientation)
{
    const int32_t orientation = StartupScreenOrientation(defaultScreenOrientation);
    // A 0 is not passed on, as it would overwrite an earlier request.
    if (orientation != 0)
        manager.RequestOrientation(orientation);
}

LowerResBlitTexture& GetLowerResBlitTexture(ScreenManager& manager)
{
    if (manager.m_LowerResBlitTexture == nullptr)
    {
        constexpr uint32_t kBlitTextureHideFlags = 61;
        void* memory = LabelledNew(sizeof(LowerResBlitTexture), kMemBaseObject, 16, __FILE__, __LINE__);
        auto* texture = new (memory) LowerResBlitTexture(kMemBaseObject, kCreateObjectDefault);
        // The object is registered, given its defaults and awakened before the pointer is stored,
        // so later callers find it complete.
        RegisterRuntimeObject(texture);
        texture->ResetToDefaults();
        texture->AwakeAfterLoad(kAwakeInstantiated);
        texture->SetHideFlags(kBlitTextureHideFlags);
        manager.m_LowerResBlitTexture = texture;
    }
    return *manager.m_LowerResBlitTexture;
}

void SetCursorLockAllowed(ScreenManager& manager, bool allowed)
{
    manager.SetCursorLockAllowedFlag(allowed);
    // Allowing the lock again does not bring back a lock released here.
    if (!allowed)
        manager.SetCursorLockMode(0);
}
} // namespace Nuvra
