#pragma once
// EGLContextGlue: the shell's OpenGL ES glue over EGL: a display on Mesa's
// surfaceless platform, the master OpenGL ES context with a pbuffer of a
// given size, contexts sharing the master's objects, and layers (one EGL
// pbuffer each) whose default framebuffer is a display's system framebuffer.
//
// Alone, the master's pbuffer is the back buffer and PresentFrameGLES hands
// the frame to a frame sink (none by default). With a display host (the
// display manager) the main display's context and layer are the main ones
// and presenting presents every display. A missing platform or
// configuration makes CreateMasterContextGLES answer false with an error in
// the log; nothing here stops the process. The master context's creation
// and end (destroyed, or lost as a swap reports it) raise the global
// graphics-context callbacks with the renderer kind.
//
//   EGLContextGlue glue(64, 64);
//   SetGLESContextGlue(&glue);
//   if (glue.CreateMasterContextGLES(3)) { ...draw...; glue.PresentFrameGLES(); }

#include "Runtime/GfxDevice/GLES/ContextGLES.h"

#include <cstdint>

namespace Nuvra
{
// Receives each presented frame while the context is still current; it may
// read the back buffer.
class GLESFrameSink
{
public:
    virtual ~GLESFrameSink() = default;
    virtual void OnFramePresented(int32_t width, int32_t height) = 0;
};

// A display's layer: the EGL pbuffer it shows. Its size is the display's
// size in pixels; presenting swaps it.
struct GLESLayer
{
    int32_t width = 0;
    int32_t height = 0;
    void* surface = nullptr; // EGLSurface, null while the layer has no storage
};

// The displays as the glue sees them (the display manager answers).
class GLESDisplayHost
{
public:
    virtual ~GLESDisplayHost() = default;
    // The main display gets its record and context (sharing the master's).
    virtual void InitMainDisplay() = 0;
    virtual void* GetMainDisplayContext() = 0;
    virtual GLESLayer* GetMainDisplayLayer() = 0;
    // Prepares and presents every display.
    virtual void PresentDisplays() = 0;
};

// The current context and surfaces, to restore later.
struct EGLCurrentState
{
    void* context = nullptr;
    void* draw = nullptr;
    void* read = nullptr;
};

class EGLContextGlue final : public GLESContextGlue
{
public:
    EGLContextGlue(int32_t width, int32_t height);
    ~EGLContextGlue() override;
    EGLContextGlue(const EGLContextGlue&) = delete;
    EGLContextGlue& operator=(const EGLContextGlue&) = delete;

    bool CreateMasterContextGLES(int32_t renderingAPI) override;
    int32_t ActivateMainContextGLES() override;
    void ClearCurrentContextGLES() override;
    void* GetCurrentContextGLES() override;
    void* GetMasterContextGLES() override;
    void* GetMainContextGLES() override;
    void PresentFrameGLES() override;
    void* GetProcAddressGLES(const char* name) override;

    // The glue installed as the process's (null when another one is).
    static EGLContextGlue* Installed();

    // Releases the context, the surface and the display connection.
    void DestroyContext();

    // --- What the display surfaces use ------------------------------------------
    void SetDisplayHost(GLESDisplayHost* host) { m_Host = host; }
    // 2 or 3: the API version of the master context (0 without one).
    int32_t GetContextAPIVersion() const { return m_APIVersion; }
    // A new context with the master's API version and share group; null on failure.
    void* NewSharedContext();
    void DestroySharedContext(void* context);
    // Gives the layer a pbuffer of its size (replacing one it had); false
    // when EGL refuses the size.
    bool AttachLayerStorage(GLESLayer& layer);
    void DetachLayerStorage(GLESLayer& layer);
    // Makes the context current with the layer's pbuffer (no surface when
    // the layer has none).
    bool MakeCurrent(void* context, const GLESLayer* layer);
    EGLCurrentState GetCurrentState() const;
    void RestoreCurrentState(const EGLCurrentState& state);
    void SwapLayer(const GLESLayer& layer);

    void SetFrameSink(GLESFrameSink* sink) { m_FrameSink = sink; }
    GLESFrameSink* GetFrameSink() const { return m_FrameSink; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetPresentedFrameCount() const { return m_PresentedFrames; }

private:
    bool CreateContextAndSurface(int32_t renderingAPI);
    // After a failed swap: a lost context is reported once and its end raised.
    void CheckContextLost();

    int32_t m_Width;
    int32_t m_Height;
    void* m_Display = nullptr;
    void* m_Config = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
    GLESFrameSink* m_FrameSink = nullptr;
    GLESDisplayHost* m_Host = nullptr;
    int32_t m_PresentedFrames = 0;
    int32_t m_APIVersion = 0;
    bool m_ContextLost = false;
};
} // namespace Nuvra
