/*
 * Paints the tree of shell views with GLES2 into the framebuffer the engine draws to, then has the
 * displays present it. RenderShellViews finds the surface, has EnsureProgram build or reuse the GL
 * objects, sets the state and sends each root subview through DrawView, which recurses into its
 * subviews. A background is a scissored clear; a picture is uploaded and drawn as one quad. One
 * program and one texture, kept in s_Drawing with the context they belong to, serve all pictures.
 * View geometry stays in root-view points until Target's factors turn it into pixels.
 */
#include "Classes/Video/ShellViewRendering.h"

#include "Classes/GLES/DisplayManager.h"
#include "Classes/GLES/GlesHelper.h"
#include "Classes/Video/ShellViews.h"
#include "Classes/GLES/EngineSurfaceBridge.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"

#include <GLES2/gl2.h>

#include <algorithm>

namespace Nuvra
{
namespace
{
// The corners arrive already in clip space; the conversion from points is done in DrawPicture.
const char* const kVertexShader = R"(#version 100
attribute vec2 a_Position;
attribute vec2 a_UV;
varying vec2 v_UV;
void main()
{
    v_UV = a_UV;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(#version 100
precision mediump float;
uniform sampler2D u_Picture;
varying vec2 v_UV;
void main()
{
    gl_FragColor = texture2D(u_Picture, v_UV);
}
)";

// The GL names mean something only in m_Context. A zero m_Program stands for "nothing built",
// which is what EnsureProgram tests before reusing them.
struct Drawing
{
    void* m_Context = nullptr;
    GLuint m_Program = 0;
    GLuint m_Texture = 0;
    GLint m_Position = -1;
    GLint m_UV = -1;
    GLint m_Sampler = -1;
};
Drawing s_Drawing;

// Returns 0 when the source does not compile, with the shader object already deleted.
GLuint Compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == 0)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds once per context and returns at once on later frames. After a failure s_Drawing stays
// empty, so the next call tries the whole build again.
bool EnsureProgram(void* context)
{
    if (s_Drawing.m_Program != 0 && s_Drawing.m_Context == context)
        return true;
    // A new context (the surface was rebuilt on another) starts over; the
    // old objects went with their context.
    s_Drawing = Drawing{};
    const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0)
        return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked here and goes when the program does, so its
    // name need not be kept.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == 0)
    {
        glDeleteProgram(program);
        return false;
    }
    // Stored only after a successful link, so a non-zero m_Program also means that the locations
    // and the texture were set up.
    s_Drawing.m_Context = context;
    s_Drawing.m_Program = program;
    s_Drawing.m_Position = glGetAttribLocation(program, "a_Position");
    s_Drawing.m_UV = glGetAttribLocation(program, "a_UV");
    s_Drawing.m_Sampler = glGetUniformLocation(program, "u_Picture");
    glGenTextures(1, &s_Drawing.m_Texture);
    glBindTexture(GL_TEXTURE_2D, s_Drawing.m_Texture);
    // The default minifying filter wants mipmaps, but only level 0 is ever uploaded; without this
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES2 samples sizes that are not powers of two only with clamping on both axes, and a
    // picture may have such a size.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CheckGLError(__FILE__, __LINE__);
    return true;
}

// The framebuffer's size in pixels and the pixels per root point, kept per axis because the two
// ratios are computed separately.
struct Target
{
    float m_PixelsPerPointX;
    float m_PixelsPerPointY;
    int32_t m_Width;
    int32_t m_Height;
};

// A rectangle in root points as a scissor box in pixels (GL's origin is
// the bottom left).
void ScissorTo(const PictureRect& rect, const Target& target)
{
    const GLint x = static_cast<GLint>(rect.x * target.m_PixelsPerPointX);
    const GLint width = static_cast<GLint>(rect.width * target.m_PixelsPerPointX);
    const GLint height = static_cast<GLint>(rect.height * target.m_PixelsPerPointY);
    // Flips the y axis. With a target 2000 pixels high and 2 pixels per point, a rect at y 100 and
    // 300 high gives height 600 and y = 2000 - 200 - 600 = 1200.
    const GLint y = target.m_Height - static_cast<GLint>(rect.y * target.m_PixelsPerPointY) - height;
    // A negative size would be a GL error and leave the previous box in force; 0 gives an empty
    // box instead.
    glScissor(x, y, std::max(width, 0), std::max(height, 0));
}

// Uploads the picture and draws it at place, cut to clip. An aspect-filled place is larger than
// the frame, and the scissor box does the cropping.
void DrawPicture(const uint8_t* rgba, uint32_t width, uint32_t height, const PictureRect& place,
                 const PictureRect& clip, const Target& target)
{
    glBindTexture(GL_TEXTURE_2D, s_Drawing.m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    // Points to clip space; the picture's rows run top-down, so its first
    // row goes at the top edge.
    const float rootWidth = target.m_Width / target.m_PixelsPerPointX;
    const float rootHeight = target.m_Height / target.m_PixelsPerPointY;
    // In a root 400 points wide, a place at x 100 and 200 wide runs from 100 / 400 * 2 - 1 = -0.5
    // to 300 / 400 * 2 - 1 = 0.5.
    const float left = place.x / rootWidth * 2.0f - 1.0f;
    const float right = (place.x + place.width) / rootWidth * 2.0f - 1.0f;
    const float top = 1.0f - place.y / rootHeight * 2.0f;
    const float bottom = 1.0f - (place.y + place.height) / rootHeight * 2.0f;
    // Each corner is x, y, u, v, in strip order: bottom left, bottom right, top left, top right.
    const float vertices[] = {left, bottom, 0.0f, 1.0f, right, bottom, 1.0f, 1.0f,
                              left, top,    0.0f, 0.0f, right, top,    1.0f, 0.0f};
    ScissorTo(clip, target);
    glUseProgram(s_Drawing.m_Program);
    glUniform1i(s_Drawing.m_Sampler, 0);
    // With a buffer bound, the pointers below would be read as offsets into it. Unbound, GL reads
    // the local array, which must live until the draw call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(s_Drawing.m_Position));
    glEnableVertexAttribArray(static_cast<GLuint>(s_Drawing.m_UV));
    glVertexAttribPointer(static_cast<GLuint>(s_Drawing.m_Position), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          vertices);
    glVertexAttribPointer(static_cast<GLuint>(s_Drawing.m_UV), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(s_Drawing.m_Position));
    glDisableVertexAttribArray(static_cast<GLuint>(s_Drawing.m_UV));
    CheckGLError(__FILE__, __LINE__);
}

// Subviews come after their view and so cover it. Frames are used as they stand, not offset by the
// superview's, so a nested view's frame is in root points too.
void DrawView(ShellView& view, const Target& target)
{
    const PictureRect frame{view.m_X, view.m_Y, view.m_Width, view.m_Height};
    // glClear obeys the scissor box, so no quad is needed. It does not blend: a half-transparent
    // colour replaces what was there.
    if (view.m_BackgroundColor.a > 0.0f)
    {
        ScissorTo(frame, target);
        glClearColor(view.m_BackgroundColor.r, view.m_BackgroundColor.g, view.m_BackgroundColor.b,
                     view.m_BackgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    uint32_t width = 0, height = 0;
    if (const uint8_t* picture = view.CurrentPicture(width, height); picture != nullptr && width != 0 && height != 0)
        DrawPicture(picture, width, height,
                    PlacePicture(frame, static_cast<float>(width), static_cast<float>(height), view.GetPictureScaling()),
                    frame, target);
    // Walking a copy keeps the loop valid if a view's CurrentPicture changes the list.
    const std::vector<ShellView*> subviews = view.GetSubviews();
    for (ShellView* each : subviews)
        DrawView(*each, target);
}
} // namespace

// For a 1920x1080 picture in a 400x800 frame, fitting takes min(0.208, 0.741), giving 400x225 at y
// offset 287.5; filling takes the larger, giving about 1422x800 at x offset -511.
PictureRect PlacePicture(const PictureRect& frame, float pictureWidth, float pictureHeight, int scaling)
{
    if (scaling == kPictureScaleFill || pictureWidth <= 0.0f || pictureHeight <= 0.0f)
        return frame;
    // Stays 1 for kPictureScaleNone: one picture pixel per point, centred.
    float scale = 1.0f;
    if (scaling == kPictureScaleAspectFit)
        scale = std::min(frame.width / pictureWidth, frame.height / pictureHeight);
    else if (scaling == kPictureScaleAspectFill)
        scale = std::max(frame.width / pictureWidth, frame.height / pictureHeight);
    const float width = pictureWidth * scale;
    const float height = pictureHeight * scale;
    return PictureRect{frame.x + (frame.width - width) * 0.5f, frame.y + (frame.height - height) * 0.5f, width, height};
}

bool RenderShellViews()
{
    DisplayManager* displays = DisplayManager::Instance();
    NuvraDisplaySurfaceGLES* surface =
        displays != nullptr && displays->GetMainDisplay() != nullptr ? displays->GetMainDisplay()->surface() : nullptr;
    if (surface == nullptr || surface->context == nullptr)
        return false;
    float rootWidth = 0.0f, rootHeight = 0.0f;
    GetRootViewBounds(rootWidth, rootHeight);
    {
        ContextScope scope(surface);
        if (!EnsureProgram(surface->context))
            return false;
        // Into what the engine renders into: the present step resolves and
        // blits it to the screen as it does the engine's frames.
        const GLuint framebuffer = surface->msaaFramebuffer != 0      ? surface->msaaFramebuffer
                                   : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                     : surface->systemFramebuffer;
        // The size must come from the same choice as the framebuffer, since the target and system
        // sizes are separate values.
        const bool offscreen = surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0;
        Target target;
        target.m_Width = static_cast<int32_t>(offscreen ? surface->targetWidth : surface->systemWidth);
        target.m_Height = static_cast<int32_t>(offscreen ? surface->targetHeight : surface->systemHeight);
        // An 800-pixel target over a 400-point root gives 2. An empty root falls back to 1 rather
        // than dividing by zero.
        target.m_PixelsPerPointX = rootWidth > 0.0f ? target.m_Width / rootWidth : 1.0f;
        target.m_PixelsPerPointY = rootHeight > 0.0f ? target.m_Height / rootHeight : 1.0f;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, target.m_Width, target.m_Height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // Clears obey the scissor box, so it is off for the full black clear and on again before
        // the views.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE0);
        const std::vector<ShellView*> roots = GetRootSubviews();
        for (ShellView* each : roots)
            DrawView(*each, target);
        glDisable(GL_SCISSOR_TEST);
        CheckGLError(__FILE__, __LINE__);
        // The device's cache of GL state no longer holds.
        if (GfxDeviceGLES* device = GetShellGfxDeviceGLES())
            device->InvalidateState();
    }
    displays->PresentDisplays();
    return true;
}

void ReleaseShellViewRendering()
{
    if (s_Drawing.m_Program != 0)
        glDeleteProgram(s_Drawing.m_Program);
    if (s_Drawing.m_Texture != 0)
        glDeleteTextures(1, &s_Drawing.m_Texture);
    s_Drawing = Drawing{};
}
} // namespace Nuvra
