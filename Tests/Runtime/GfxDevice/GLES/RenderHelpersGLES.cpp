/*
 * Sets up a GL interface, builds a constant-colour program and draws with it, so that pixels read
 * back can be compared. InitAndReset comes first, because the draw relies on the winding that
 * ResetState sets. The program name from BuildGreenProgram goes into DrawLeftHalfGreen, and
 * ShowsLeftHalfGreen then reads the context's buffer. The draw and the comparison meet at the
 * middle column: pixel 16 of 32.
 */
#include "Tests/Runtime/GfxDevice/GLES/RenderHelpersGLES.h"

namespace Nuvra
{
namespace
{
const char* kVertexES2 = "attribute vec2 position;\n"
                         "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* kFragmentES2 = "precision mediump float;\n"
                           "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";
const char* kVertexES3 = "#version 300 es\n"
                         "layout(location = 0) in vec2 position;\n"
                         "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* kFragmentES3 = "#version 300 es\n"
                           "precision mediump float;\n"
                           "out vec4 color;\n"
                           "void main() { color = vec4(0.0, 1.0, 0.0, 1.0); }\n";
} // namespace

void InitAndReset(GLInterfaceGLES& api, int32_t level)
{
    api.Init(level);
    api.SetDefaultFramebuffer(0);
    api.ResetState(GetGLESContextGlue().GetCurrentContextGLES());
}

uint32_t BuildGreenProgram(GLInterfaceGLES& api, int32_t level)
{
    uint32_t vertex = api.CreateShader(kGLESVertexShader, level == 1 ? kVertexES2 : kVertexES3);
    uint32_t fragment = api.CreateShader(kGLESFragmentShader, level == 1 ? kFragmentES2 : kFragmentES3);
    if (!api.CheckShader(vertex) || !api.CheckShader(fragment))
        return 0;
    uint32_t program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    // A binding takes effect only at link time, so it must come before LinkProgram. The ES 2 text
    // has no layout qualifier and needs it to get location 0, which the draw feeds.
    GLES_CALL(api, glBindAttribLocation)(program, 0, "position");
    api.LinkProgram(program);
    // GL keeps a deleted shader alive while it is attached to a program, so the linked program is
    // unaffected.
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    return api.CheckProgram(program) ? program : 0;
}

void DrawLeftHalfGreen(GLInterfaceGLES& api, uint32_t program)
{
    api.Clear(GL_COLOR_BUFFER_BIT, 1.0f, 0.0f, 0.0f, 1.0f, 0, 1.0f);
    // The left half in NDC covers pixel centres 0.5 .. 15.5 exactly; wound
    // clockwise, the front face after ResetState.
    const float quad[8] = {-1.0f, -1.0f, -1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 1.0f};
    GLuint buffer = 0;
    GLES_CALL(api, glGenBuffers)(1, &buffer);
    const uint32_t target = api.BindBuffer(buffer, kGLESArrayBuffer);
    GLES_CALL(api, glBufferData)(target, sizeof(quad), quad, GL_STATIC_DRAW);
    api.BindProgram(program, 0);
    // Two tightly packed floats per vertex give a stride of 8 bytes; the shader fills in z and w.
    api.SetVertexAttrib(0, buffer, kGLESAttribFloat, 2, 0, 2 * sizeof(float), 0);
    GLES_CALL(api, glViewport)(0, 0, kRenderTestSize, kRenderTestSize);
    api.DrawArrays(1, 0, 4, 1);
    api.DisableVertexAttrib(0);
    GLES_CALL(api, glDeleteBuffers)(1, &buffer);
}

testing::AssertionResult ShowsLeftHalfGreen(const GLESRenderContext& context)
{
    return ComparePixels(context.ReadBackBuffer(), context.Width(), context.Height(),
                         [&](int32_t x, int32_t) { return x < context.Width() / 2 ? kRenderGreen : kRenderRed; }, 2,
                         0.0);
}
} // namespace Nuvra
