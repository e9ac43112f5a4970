// Presenting a 1334 x 750 frame headless through the shell's display
// surfaces and the OpenGL ES device, against a minimal EGL program that
// does the same GL work by hand on its own context and pbuffer: clear, then
// the MSAA resolve or the textured blit where the case has one, then swap.
// Both sides wait for the frame (glFinish) so the rasteriser's work is
// counted on each, and compare by wall-clock time: the work runs on the
// rasteriser's threads, not on the calling one.

#define EGL_NO_X11 1
#include "Classes/GLES/DisplayManager.h"
#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "bench/Support/RatioReporter.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace Nuvra
{
namespace
{
// The code times complete frames drawn in two ways that share no GL objects: through the display
// manager and GL device, and through a small EGL scene written by hand. Each side is set up once
// on first use and, when setup fails, its cases are skipped with an error. Three cases are run as
// pairs: a direct clear, a 4x MSAA resolve, and a half-size target drawn to the full surface. The
// pairs take turns on one thread, so each benchmark makes its own context current before its loop.
constexpr int32_t kWidth = 1334;
constexpr int32_t kHeight = 750;

// The answer 3 matches the version passed to DisplayManager::Initialize and InitRenderingGLES, so
// the three agree on OpenGL ES 3.
class API3 final : public RenderingAPISource
{
public:
    int32_t GetSelectedRenderingAPI() const override { return 3; }
};

// The shell side: the display manager's main display on the device.
struct ShellScene
{
    std::unique_ptr<EGLContextGlue> glue;
    API3 api;
    DisplayScreen screen{static_cast<float>(kWidth), static_cast<float>(kHeight), 1.0f};
    DisplayView view;
    GfxDeviceGLES* device = nullptr;
};

ShellScene& GetShell()
{
    static ShellScene scene = [] {
        ShellScene s;
        s.glue = std::make_unique<EGLContextGlue>(1, 1);
        SetGLESContextGlue(s.glue.get());
        // The registry and the screen manager are created only if they do not exist yet, so this
        // also works when runtime start-up has made them.
        if (!IsShaderPropertyRegistryCreated())
            CreateShaderPropertyRegistry();
        BuildBuiltinParamTables();
        if (GetScreenManagerPtr() == nullptr)
            CreateScreenManager();
        DisplayManager& displays = DisplayManager::Initialize({&s.screen}, *s.glue, 3);
        s.view.width = s.screen.width;
        s.view.height = s.screen.height;
        // The main display gets its window and becomes the glue's host before the graphics device
        // is created.
        displays.GetMainDisplay()->createWithWindow(&s.view);
        s.glue->SetDisplayHost(&displays);
        SetRenderingAPISource(&s.api);
        RegisterGfxDeviceGLES();
        s.device = static_cast<GfxDeviceGLES*>(CreateGraphicsDevice(0));
        // Creation can fail and leave a null device; the rendering setup is then left out and
        // PresentThroughShell skips its cases. The static is not built again, so one failure holds
        // for all the shell cases.
        if (s.device != nullptr)
            InitRenderingGLES(3);
        return s;
    }();
    return scene;
}

void PresentThroughShell(benchmark::State& state, const RenderingSurfaceParams& params)
{
    ShellScene& s = GetShell();
    if (s.device == nullptr)
    {
        state.SkipWithError("no OpenGL ES device on EGL");
        return;
    }
    DisplayConnection& main = *DisplayManager::Instance()->GetMainDisplay();
    // The surface is rebuilt from params before the loop. This is where the three shell cases
    // differ, as the frame loop is the same for each.
    main.recreateSurface(params);
    // The layer exists now: the main context draws into it.
    s.glue->ActivateMainContextGLES();
    // The reference is taken after the surface has been rebuilt, so the loop reads the buffers
    // that belong to this case.
    const NuvraDisplaySurfaceGLES& surface = *main.surface();
    for (auto _ : state)
    {
        EngineSetMainRenderSurface(surface.engineColorBuffer, surface.engineDepthBuffer);
        // The clear colour is the one the reference uses, so both sides fill the frame with the
        // same value.
        s.device->Clear(7u, ColorRGBA{0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0);
        s.device->PresentFrame();
        glFinish();
    }
}

// The reference: its own EGL display, context and pbuffer, GL by hand.
struct MinimalEGL
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    GLuint msaaFramebuffer = 0, msaaColor = 0, msaaDepth = 0;
    GLuint targetFramebuffer = 0, targetTexture = 0, targetDepth = 0;
    GLuint program = 0, vertexArray = 0;
    bool valid = false;
};

// Compile errors are not reported here. A shader that failed to compile makes the program link
// fail, which GetReference does check.
GLuint Compile(GLenum type, const char* text)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

MinimalEGL& GetReference()
{
    static MinimalEGL scene = [] {
        MinimalEGL m;
        // The platform display call is an EGL extension, so its address has to be looked up at run
        // time; without it the reference is left invalid.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr)
            return m;
        // The surfaceless platform needs no window system, which lets the reference run headless
        // on a display of its own.
        m.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m.display == EGL_NO_DISPLAY || !eglInitialize(m.display, nullptr, nullptr))
            return m;
        // The list holds name and value pairs and must end with EGL_NONE. The colour, depth and
        // stencil sizes are minimums, so the chosen config may have more bits.
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // Both tests are needed: eglChooseConfig can succeed and still report zero matching
        // configs.
        if (!eglChooseConfig(m.display, configAttributes, &config, 1, &count) || count < 1)
            return m;
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
        m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, contextAttributes);
        const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
        m.surface = eglCreatePbufferSurface(m.display, config, surfaceAttributes);
        // The conditions are tested left to right, so the context is made current only when both
        // it and the pbuffer exist. The GL calls below need a current context.
        if (m.context == EGL_NO_CONTEXT || m.surface == EGL_NO_SURFACE ||
            !eglMakeCurrent(m.display, m.surface, m.surface, m.context))
            return m;
        // 4x MSAA colour and depth.
        glGenFramebuffers(1, &m.msaaFramebuffer);
        glGenRenderbuffers(1, &m.msaaColor);
        glGenRenderbuffers(1, &m.msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m.msaaColor);
        // Colour and depth use the same size and the same four samples, since attachments with
        // differing sample counts would make the framebuffer incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kWidth, kHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, m.msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, m.msaaFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.msaaColor);
        // The packed format holds depth and stencil together, so one renderbuffer serves both
        // attachments.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.msaaDepth);
        // A half-size target texture with depth.
        glGenTextures(1, &m.targetTexture);
        glBindTexture(GL_TEXTURE_2D, m.targetTexture);
        // The texture has a single level. The default minification filter expects mipmaps and
        // would leave it incomplete, so a filter without them is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Half of 1334 x 750 is 667 x 375, with no remainder in either direction. The depth buffer
        // below has to follow the same size.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth / 2, kHeight / 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &m.targetDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, m.targetDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth / 2, kHeight / 2);
        glGenFramebuffers(1, &m.targetFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m.targetFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.targetTexture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m.targetDepth);
        // One triangle over the screen sampling the target.
        m.program = glCreateProgram();
        // The vertex shader makes its points from the vertex number alone. Vertices 0, 1 and 2
        // give p as (0,0), (2,0) and (0,2), which become positions (-1,-1), (3,-1) and (-1,3).
        // That one triangle covers the whole screen, and uv runs from 0 to 1 over the visible
        // part.
        glAttachShader(m.program, Compile(GL_VERTEX_SHADER,
                                          "#version 300 es\n"
                                          "out highp vec2 uv;\n"
                                          "void main() { vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);\n"
                                          "  uv = p; gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0); }\n"));
        // The sampler is never assigned, so it keeps its default of texture unit 0, the unit the
        // draw binds the target to.
        glAttachShader(m.program, Compile(GL_FRAGMENT_SHADER,
                                          "#version 300 es\n"
                                          "uniform lowp sampler2D tex;\n"
                                          "in highp vec2 uv;\n"
                                          "out lowp vec4 color;\n"
                                          "void main() { color = texture(tex, uv); }\n"));
        glLinkProgram(m.program);
        // The vertex array stays empty, because the shader reads no attributes.
        glGenVertexArrays(1, &m.vertexArray);
        GLint linked = 0;
        glGetProgramiv(m.program, GL_LINK_STATUS, &linked);
        // GL keeps an error until it is asked for, so this single query also catches a failure in
        // the buffer and texture setup above.
        m.valid = linked != 0 && glGetError() == GL_NO_ERROR;
        return m;
    }();
    return scene;
}

enum class ReferenceCase
{
    kDirect,
    kMSAA,
    kLowerResolution,
};

void PresentMinimalEGL(benchmark::State& state, ReferenceCase which)
{
    MinimalEGL& m = GetReference();
    // A shell case may have run in between and made its own context current, so the reference's
    // context is bound again for each benchmark.
    if (!m.valid || !eglMakeCurrent(m.display, m.surface, m.surface, m.context))
    {
        state.SkipWithError("no minimal EGL context");
        return;
    }
    const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    for (auto _ : state)
    {
        // The colour is set in every frame because the half-size case changes it to zero before
        // its second clear, and the context would keep that value.
        glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        if (which == ReferenceCase::kDirect)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, kWidth, kHeight);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        else if (which == ReferenceCase::kMSAA)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, m.msaaFramebuffer);
            glViewport(0, 0, kWidth, kHeight);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            // The read side stays on the multisampled buffer while the draw side moves to the
            // pbuffer. The order matters, since binding GL_FRAMEBUFFER above set both sides at
            // once.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msaaFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            // Depth and stencil are dropped before the blit because just the colour is resolved;
            // the driver then need not keep their contents.
            glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, depthStencil);
            // Resolving from a multisampled buffer requires the source and destination rectangles
            // to be the same, so both are the full 1334 x 750.
            glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        else
        {
            glBindFramebuffer(GL_FRAMEBUFFER, m.targetFramebuffer);
            glViewport(0, 0, kWidth / 2, kHeight / 2);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // The viewport is not part of the framebuffer binding, so it has to go back to full
            // size here; otherwise the triangle would cover just the 667 x 375 corner.
            glViewport(0, 0, kWidth, kHeight);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glUseProgram(m.program);
            glBindVertexArray(m.vertexArray);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, m.targetTexture);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // Swapping has no effect on a pbuffer and does not wait for the drawing, so it is the
        // glFinish after it that holds the loop until the frame is done.
        eglSwapBuffers(m.display, m.surface);
        glFinish();
    }
}

void DirectShell(benchmark::State& state)
{
    PresentThroughShell(state, RenderingSurfaceParams{0, -1, -1, 0, 0, 0});
}
void DirectReference(benchmark::State& state)
{
    PresentMinimalEGL(state, ReferenceCase::kDirect);
}
void MSAAShell(benchmark::State& state)
{
    // The first value is 4 where the direct case passes 0, matching the four samples of the
    // reference's renderbuffers.
    PresentThroughShell(state, RenderingSurfaceParams{4, -1, -1, 0, 0, 0});
}
void MSAAReference(benchmark::State& state)
{
    PresentMinimalEGL(state, ReferenceCase::kMSAA);
}
void LowerResolutionShell(benchmark::State& state)
{
    // The second and third values are 667 and 375, the size of the reference's target texture; the
    // other two shell cases pass -1 for both.
    PresentThroughShell(state, RenderingSurfaceParams{0, kWidth / 2, kHeight / 2, 0, 0, 0});
}
void LowerResolutionReference(benchmark::State& state)
{
    PresentMinimalEGL(state, ReferenceCase::kLowerResolution);
}

// Each pair shares the name before the slash, and the MinimalEGL half is the baseline that main
// names for the ratios.
BENCHMARK(DirectShell)->Name("Present1334x750Direct/Shell")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DirectReference)->Name("Present1334x750Direct/MinimalEGL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MSAAShell)->Name("Present1334x750MSAA4/Shell")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MSAAReference)->Name("Present1334x750MSAA4/MinimalEGL")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LowerResolutionShell)->Name("Present1334x750TargetBlit/Shell")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LowerResolutionReference)->Name("Present1334x750TargetBlit/MinimalEGL")->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
} // namespace Nuvra

int main(int argc, char** argv)
{
    // As in the other GL benchmarks: the software rasteriser's per-frame
    // memory stays mapped on both sides.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The environment is set before the runtime starts and before the first EGL call, since the GL
    // library reads it when it loads its driver. The last argument replaces a value the caller's
    // environment may already hold, so both sides run on the software rasteriser with two threads.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("LP_NUM_THREADS", "2", 1);
    Nuvra::RuntimeInitialize(argc, argv);
    const int result = Nuvra::RunBenchmarksWithRatios(argc, argv, {"MinimalEGL"});
    Nuvra::RuntimeCleanup();
    return result;
}
