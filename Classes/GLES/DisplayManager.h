#pragma once
// The display manager: one connection per connected screen (the screen, its
// window and view, and the display surface record the engine renders into).
// It follows screens being connected and disconnected, hands the display
// list to scripts, decides which of the four build steps a surface rebuild
// runs, and drives every display's present. It also answers the engine's
// questions: how many displays, which is active, how large a display's
// rendering surface is. Main thread (or the thread that renders).
//
//   DisplayManager::Initialize(screens, glue);    // the system's screen list
//   manager.GetMainDisplay()->createWithWindow(view);
//   glue.SetDisplayHost(&manager);                // the main context is the main display's
//   RenderingSurfaceParams params{0, -1, -1, 0, 0, 0};
//   manager.GetMainDisplay()->recreateSurface(params);

#include "Classes/GLES/GlesHelper.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Nuvra
{
// A screen as the shell sees it: its size in points and pixels per point.
struct DisplayScreen
{
    float width = 0.0f;
    float height = 0.0f;
    float scale = 1.0f;
};

// A rendering view: its bounds in points, its content scale and its layer.
struct DisplayView
{
    float width = 0.0f;
    float height = 0.0f;
    float contentScaleFactor = 1.0f;
    bool forRendering = true;
    GLESLayer layer;
};

class DisplayManager;

class DisplayConnection
{
public:
    DisplayConnection(DisplayManager& manager, DisplayScreen* screen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Adopts an existing view (the main screen's).
    void createWithWindow(DisplayView* view);
    // A window and view for a secondary screen.
    void createView(bool forRendering, bool showRightAway = true);
    void shouldShowWindow(bool show);
    void initRendering();
    void recreateSurface(const RenderingSurfaceParams& params);
    void requestRenderingResolution(float width, float height);
    void present();

    DisplayScreen* screen() const { return m_Screen; }
    DisplayView* view() const { return m_View; }
    bool hasWindow() const { return m_HasWindow; }
    bool windowVisible() const { return m_WindowVisible; }
    float screenWidth() const { return m_ScreenWidth; }
    float screenHeight() const { return m_ScreenHeight; }
    NuvraDisplaySurfaceGLES* surface() const { return m_Surface.get(); }

    // Which steps the last recreateSurface ran, bit per step: 1 system,
    // 2 target, 4 depth, 8 engine buffers.
    uint32_t GetLastRebuildSteps() const { return m_LastRebuildSteps; }

private:
    DisplayManager& m_Manager;
    DisplayScreen* m_Screen;
    DisplayView* m_View = nullptr;
    std::unique_ptr<DisplayView> m_OwnedView;
    bool m_HasWindow = false;
    bool m_WindowVisible = false;
    float m_ScreenWidth = 0.0f;
    float m_ScreenHeight = 0.0f;
    std::unique_ptr<NuvraDisplaySurfaceGLES> m_Surface;
    bool m_NeedRecreateSurface = false;
    float m_RequestedWidth = -1.0f;
    float m_RequestedHeight = -1.0f;
    uint32_t m_LastRebuildSteps = 0;
};

// The display's engine record; the rendering size is all this shell fills.
struct DisplayRenderingInfo
{
    int32_t renderingWidth = 0;
    int32_t renderingHeight = 0;
};

inline constexpr int32_t kMaxDisplays = 8;

class DisplayManager final : public GLESDisplayHost
{
public:
    // Creates the process's manager over the system's screen list (the
    // first is the main screen); a second call fails the assertion and
    // keeps the first.
    static DisplayManager& Initialize(std::vector<DisplayScreen*> screens, EGLContextGlue& glue, int32_t api);
    static DisplayManager* Instance();
    // Ends the process's manager (tests and the end of a run).
    static void Destroy();

    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    uint32_t displayCount() const { return static_cast<uint32_t>(m_Connections.size()); }
    bool displayAvailable(const DisplayScreen* screen) const;
    DisplayConnection* display(const DisplayScreen* screen) const;
    void registerScreen(DisplayScreen* screen);
    // Every display with a surface record, in connection order.
    void enumerateDisplays(const std::function<void(DisplayConnection&)>& block) const;
    void startFrameRendering();
    void endFrameRendering();
    void present();
    void updateDisplayListInEngine();
    void screenDidConnect(DisplayScreen* screen);
    void screenDidDisconnect(DisplayScreen* screen);

    EGLContextGlue& GetGlue() { return m_Glue; }
    int32_t GetAPI() const { return m_API; }
    const std::vector<DisplayScreen*>& GetSystemScreens() const { return m_SystemScreens; }

    // Receives each display list handed to scripts (tests, and the managed
    // Display class when it is loaded).
    void SetDisplayListObserver(std::function<void(const std::vector<void*>&)> observer)
    {
        m_DisplayListObserver = std::move(observer);
    }

    // --- GLESDisplayHost ---------------------------------------------------------
    void InitMainDisplay() override;
    void* GetMainDisplayContext() override;
    GLESLayer* GetMainDisplayLayer() override;
    void PresentDisplays() override;

private:
    DisplayManager(std::vector<DisplayScreen*> screens, EGLContextGlue& glue, int32_t api);

    EGLContextGlue& m_Glue;
    int32_t m_API;
    std::vector<DisplayScreen*> m_SystemScreens;
    // In connection order; looked up by screen identity.
    std::vector<std::pair<DisplayScreen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
    std::function<void(const std::vector<void*>&)> m_DisplayListObserver;
};

// The engine's questions.
uint32_t GetDisplayCount();
bool IsDisplayAvailable(const DisplayScreen* screen);
void EnsureDisplaySurface(DisplayConnection* connection);
void GetDisplayRenderingSize(const DisplayScreen* screen, int32_t* width, int32_t* height);
DisplayRenderingInfo* GetDisplayRenderingInfo(int32_t index);
bool IsDisplayActive(int32_t index);
void BeginFrameOnAllDisplays();
float GetScreenScale(const DisplayScreen* screen);
// Marks the display list changed (FireDisplaysUpdated next frame).
void MarkDisplaysChanged();
// The player setting the first build of a secondary surface uses.
void SetDisableDepthAndStencilSetting(bool disable);
} // namespace Nuvra
