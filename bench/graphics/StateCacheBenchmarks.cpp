// One draw's worth of unchanged state (a program, four textures with
// samplers, blend, depth, raster and stencil, two buffers, eight vertex
// attributes) set through the GLES state cache, against the same GL calls
// issued unconditionally into Mesa, in one run on one context.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace Nuvra
{
namespace
{
// One lazily built scene owns the context, the GL interface and the GL objects that both
// benchmarks use. SetThroughCache and SetUnconditionally describe the same state in two ways, so a
// change to one belongs in the other or the times stop being comparable. The unconditional run
// goes past the cache through the raw function table and therefore has to reset the cache when it
// ends. If the context or the program fails, the scene stays invalid and both runs skip with an
// error.
constexpr int kTextureCount = 4;
constexpr int kAttributeCount = 8;
// Eight attributes of four floats make 128 bytes per vertex; attribute 7 starts at byte 112.
constexpr int kAttributeStride = kAttributeCount * 4 * sizeof(float);

struct DrawStateScene
{
    // Declared before api, so it is destroyed after it.
    std::unique_ptr<EGLContextGlue> glue;
    std::unique_ptr<GLInterfaceGLES> api;
    GLuint program = 0;
    GLuint textures[kTextureCount] = {};
    GLuint samplers[kTextureCount] = {};
    GLuint buffers[2] = {};
    GLESStencilDesc stencil = {1, 0xFF, 0xFF, 8, 0, 0, 0, 8, 0, 0, 0, 0};
    // Turns true only at the very end of the setup, so each early return leaves it false.
    bool valid = false;
};

DrawStateScene& GetScene()
{
    // The initialiser runs once, and a failure is not retried on later calls.
    static DrawStateScene scene = [] {
        DrawStateScene s;
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("LP_NUM_THREADS", "2", 1);
        s.glue = std::make_unique<EGLContextGlue>(16, 16);
        // The registered pointer stays valid when the scene is returned, because moving a
        // unique_ptr leaves the object it owns in place.
        SetGLESContextGlue(s.glue.get());
        if (!s.glue->CreateMasterContextGLES(3))
            return s;
        s.api = std::make_unique<GLInterfaceGLES>();
        GLInterfaceGLES& api = *s.api;
        api.Init(2);
        GetGraphicsCaps().hasSeparateStencil = true;
        api.ResetState(s.glue->GetCurrentContextGLES());
        const char* vertex = "#version 300 es\nlayout(location = 0) in vec4 p;\nvoid main() { gl_Position = p; }\n";
        const char* fragment =
            "#version 300 es\nprecision mediump float;\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
        uint32_t vs = api.CreateShader(kGLESVertexShader, vertex);
        uint32_t fs = api.CreateShader(kGLESFragmentShader, fragment);
        if (!api.CheckShader(vs) || !api.CheckShader(fs))
            return s;
        s.program = api.CreateProgram(vs, 0, 0, 0, fs);
        api.LinkProgram(s.program);
        if (!api.CheckProgram(s.program))
            return s;
        // Only names are generated, with no images or buffer data behind them. That is enough
        // because neither benchmark draws.
        GLES_CALL(api, glGenTextures)(kTextureCount, s.textures);
        GLES_CALL(api, glGenSamplers)(kTextureCount, s.samplers);
        GLES_CALL(api, glGenBuffers)(2, s.buffers);
        s.valid = true;
        return s;
    }();
    return scene;
}

void SetThroughCache(GLInterfaceGLES& api, const DrawStateScene& s)
{
    api.BindProgram(s.program, 0);
    for (int unit = 0; unit < kTextureCount; ++unit)
    {
        api.BindTextureAtUnit(unit, s.textures[unit], kTexDim2D);
        api.BindSampler(unit, s.samplers[unit]);
    }
    api.Enable(kGLESBlend);
    api.Enable(kGLESDepthTest);
    api.SetCullMode(2);
    api.SetStencilState(&s.stencil, 1);
    api.BindElementArrayBuffer(s.buffers[1]);
    // All eight attributes read from the first buffer, 16 bytes apart, so index 3 starts at byte
    // 48.
    for (int index = 0; index < kAttributeCount; ++index)
        api.SetVertexAttrib(index, s.buffers[0], kGLESAttribFloat, 4, 0, kAttributeStride,
                            static_cast<uintptr_t>(index) * 16);
}

void SetUnconditionally(GLInterfaceGLES& api, const DrawStateScene& s)
{
    const GLESFunctions& gl = api.m_Functions;
    gl.glUseProgram(s.program);
    for (int unit = 0; unit < kTextureCount; ++unit)
    {
        // The active unit decides where glBindTexture acts, so it is selected first; glBindSampler
        // takes the unit as an argument.
        gl.glActiveTexture(GL_TEXTURE0 + unit);
        gl.glBindTexture(GL_TEXTURE_2D, s.textures[unit]);
        gl.glBindSampler(unit, s.samplers[unit]);
    }
    gl.glEnable(GL_BLEND);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glCullFace(GL_BACK);
    gl.glEnable(GL_CULL_FACE);
    gl.glEnable(GL_STENCIL_TEST);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 1, 0xFF);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(0xFF);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.buffers[1]);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so this binding must come before the loop.
    gl.glBindBuffer(GL_ARRAY_BUFFER, s.buffers[0]);
    for (int index = 0; index < kAttributeCount; ++index)
    {
        gl.glEnableVertexAttribArray(index);
        gl.glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, kAttributeStride,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(index) * 16));
    }
}

void DrawStateThroughCache(benchmark::State& state)
{
    DrawStateScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    SetThroughCache(*scene.api, scene); // the state is in place before timing
    for (auto _ : state)
    {
        SetThroughCache(*scene.api, scene);
        benchmark::ClobberMemory(); // the cache is read anew every iteration
    }
}

void DrawStateUnconditional(benchmark::State& state)
{
    DrawStateScene& scene = GetScene();
    if (!scene.valid)
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    for (auto _ : state)
    {
        // From the second pass on these calls repeat what GL already holds, yet each one still
        // enters the driver.
        SetUnconditionally(*scene.api, scene);
        benchmark::ClobberMemory();
    }
    // The cache no longer knows what GL holds.
    scene.api->ResetState(scene.glue->GetCurrentContextGLES());
}

BENCHMARK(DrawStateThroughCache)->Name("UnchangedDrawState/StateCache");
BENCHMARK(DrawStateUnconditional)->Name("UnchangedDrawState/UnconditionalGL");
} // namespace
} // namespace Nuvra
