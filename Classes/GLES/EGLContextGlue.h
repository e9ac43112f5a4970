#pragma once
// EGLContextGlue: the shell's OpenGL ES glue over EGL. Headless for now: a
// display on Mesa's surfaceless platform, one OpenGL ES context and a
// pbuffer of a given size whose default framebuffer is the back buffer.
// PresentFrameGLES hands the finished frame to a frame sink (none by
// default). A missing platform or configuration makes CreateMasterContextGLES
// answer false with an error in the log; nothing here stops the process.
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

    // Releases the context, the surface and the display connection.
    void DestroyContext();

    void SetFrameSink(GLESFrameSink* sink) { m_FrameSink = sink; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetPresentedFrameCount() const { return m_PresentedFrames; }

private:
    int32_t m_Width;
    int32_t m_Height;
    void* m_Display = nullptr;
    void* m_Config = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
    GLESFrameSink* m_FrameSink = nullptr;
    int32_t m_PresentedFrames = 0;
};
} // namespace Nuvra
