#pragma once
// ScreenManager: the engine's one view of the screen: its size, the
// resolution scripts asked for, the orientation and the orientations
// auto-rotation may use, the sleep timeout, the cursor state and whether
// rendering is stereoscopic. Requests are stored and applied by the player
// loop once per frame (ApplyStoredResolution). The class is abstract; the
// one instance is the mobile variant (ScreenManagerIPhone.h), made by
// CreateScreenManager at engine initialisation.
//
//   CreateScreenManager();
//   GetScreenManager().StoreResolution(1280, 720, 1, 60);   // a script's request
//   GetScreenManager().ApplyStoredResolution();              // the next frame
//   ReleaseScreenManager();                                  // engine clean-up
//
// The virtual operations keep one fixed order, reserved places included, so
// every variant answers the same slots. Main thread only.

#include <cstdint>
#include <vector>

namespace Nuvra
{
class LowerResBlitTexture;
class PlayerSettings;

// A resolution as scripts read it.
struct Resolution
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RefreshRate = 0;
};

// Engine orientation values (1 portrait, 2 upside down, 3 landscape left,
// 4 landscape right, 5 auto-rotation) and the allowed-orientation bit of
// value v, 1 << (v - 1).
constexpr int32_t kScreenAutoRotationRequest = 5;
constexpr uint32_t OrientationBit(int32_t orientation)
{
    return orientation >= 1 && orientation <= 32 ? 1u << (orientation - 1) : 0u;
}

class ScreenManager
{
public:
    static constexpr int32_t kNoRequest = -1;
    static constexpr int32_t kCursorLocked = 1;

    ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;
    virtual ~ScreenManager() = default;

    // Records a request (-1: that part not requested; full screen 1 means
    // full screen, other values windowed).
    virtual void StoreResolution(int32_t width, int32_t height, int32_t fullScreen, int32_t refreshRate);
    // Applies a pending request with SetResolutionNow, fills what was not
    // requested from the current values and clears it; false when none.
    virtual bool ApplyStoredResolution();
    virtual bool SetResolutionNow(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    virtual void SelectRenderDisplay(int32_t displayIndex);
    virtual std::vector<Resolution> GetResolutions() const;
    virtual Resolution QueryResolution() const;
    virtual Resolution GetCurrentResolution() const;
    virtual bool GetCursorShown() const;
    virtual void SetCursorVisible(bool visible);
    // 0 none, 1 locked.
    virtual int32_t GetCursorLockMode() const;
    virtual void SetCursorLockMode(int32_t mode);
    virtual bool ReservedTrueQueryA() const;
    virtual void ReservedHookA();
    virtual int32_t GetSleepTimeout() const;
    virtual void SetSleepTimeout(int32_t value);
    virtual bool ReservedTrueQueryB() const;
    virtual void ReservedHookB();
    virtual bool IsCursorInsideScreen() const;
    // Stores the flag; the cursor shows when it may and is not locked.
    virtual void SetCursorInsideScreen(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Requests the pending or, where none, the current values again, so
    // that the surfaces are rebuilt (a quality change).
    virtual void ReapplyResolution();
    virtual float GetDPI() const;
    virtual bool IsFullScreen() const;
    virtual bool IsStereoscopic() const;
    virtual bool ReservedFalseQuery() const;
    virtual void RequestOrientation(int32_t orientation);
    virtual int32_t GetScreenOrientation() const;
    virtual void SetScreenOrientation(int32_t orientation);
    // Adds (allowed) or removes the bits, then lets the shell look at the
    // device orientation again, also when nothing changed.
    virtual void SetAllowedOrientation(uint32_t bits, bool allowed);
    virtual void ReservedHookC();

    uint32_t GetAllowedOrientations() const { return m_AllowedOrientations; }
    int32_t GetRequestedOrientation() const { return m_RequestedOrientation; }
    bool IsCursorLockAllowed() const { return m_CursorLockAllowed; }
    void SetCursorLockAllowedFlag(bool allowed) { m_CursorLockAllowed = allowed; }
    // The pending request, -1 where nothing is pending.
    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }
    int32_t GetRequestedFullScreen() const { return m_RequestedFullScreen; }
    int32_t GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

protected:
    // The four values a request stands for: pending ones where present,
    // current ones otherwise.
    void ResolveRequest(int32_t& width, int32_t& height, bool& fullScreen, int32_t& refreshRate) const;

private:
    int32_t m_RequestedWidth = kNoRequest;
    int32_t m_RequestedHeight = kNoRequest;
    int32_t m_RequestedFullScreen = kNoRequest;
    int32_t m_RequestedRefreshRate = kNoRequest;
    bool m_CursorLockAllowed = true;
    bool m_CursorInsideScreen = false;
    bool m_FullScreen = false;
    uint32_t m_AllowedOrientations = 0;
    int32_t m_ScreenOrientation = 1;
    int32_t m_RequestedOrientation = 0;
    // Made on first use by GetLowerResBlitTexture; never freed by the manager.
    LowerResBlitTexture* m_LowerResBlitTexture = nullptr;
    friend LowerResBlitTexture& GetLowerResBlitTexture(ScreenManager& manager);
};

// The texture the present blit draws an off-screen frame with: made on
// first use (a run-time object, hide flags 61, awake mode 4), the same one
// on every later call.
LowerResBlitTexture& GetLowerResBlitTexture(ScreenManager& manager);

// Makes the process's manager (the mobile variant); once, at engine
// initialisation, before any other use. A second call keeps the first.
void CreateScreenManager();
// The manager; CreateScreenManager has run.
ScreenManager& GetScreenManager();
// The manager, or null before it is made and after it is released.
ScreenManager* GetScreenManagerPtr();
// Destroys the manager and clears the pointer; nothing when there is none.
void ReleaseScreenManager();

// Start-up: the four autorotation flags of the player settings become the
// allowed orientations, in the order portrait, upside down, landscape right,
// landscape left.
void ApplyPlayerOrientationSettings(ScreenManager& manager, const PlayerSettings& settings);
// Start-up: the orientation the defaultScreenOrientation value requests
// (none for values outside 0..4).
void ApplyDefaultOrientation(ScreenManager& manager, int32_t defaultScreenOrientation);
// Stores the flag; when lock is no longer allowed the lock is released.
void SetCursorLockAllowed(ScreenManager& manager, bool allowed);
} // namespace Nuvra
