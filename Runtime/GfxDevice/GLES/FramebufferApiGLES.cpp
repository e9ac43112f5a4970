// The framebuffer operations of the API object: creation, the completeness
// check with its report, deletion, draw buffers and blits.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <string>

namespace Nuvra
{
namespace
{
// A status without a case here reads as unknown error, including the zero that
// glCheckFramebufferStatus returns when the call itself fails.
const char* FramebufferStatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case 0x8CDA: // GL_FRAMEBUFFER_INCOMPLETE_FORMATS
        return "INCOMPLETE_FORMATS";
    case 0x8CDB: // GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER
        return "INCOMPLETE_DRAW_BUFFER";
    case 0x8CDC: // GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER
        return "INCOMPLETE_READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
        return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    default:
        return "unknown error";
    }
}

const char* AttachmentTypeName(GLint type)
{
    if (type == GL_RENDERBUFFER)
        return "GL_RENDERBUFFER";
    if (type == GL_TEXTURE)
        return "GL_TEXTURE";
    return "GL_NONE";
}
} // namespace

uint32_t GLInterfaceGLES::CreateFramebuffer()
{
    // glGenFramebuffers only reserves a name; the framebuffer object comes into being at its first
    // bind.
    GLuint framebuffer = 0;
    GLES_CALL(*this, glGenFramebuffers)(1, &framebuffer);
    return framebuffer;
}

// Tests the framebuffer by binding it to the draw slot, then puts the former binding back. Only
// bit 0 of report asks for the error text: 1 and 3 log it, 0 and 2 just return the result.
bool GLInterfaceGLES::CheckFramebuffer(uint32_t framebuffer, int32_t report)
{
    const uint32_t previous = m_Framebuffers[0];
    BindFramebuffer(0, framebuffer);
    // For this call GL_FRAMEBUFFER means the draw binding, which is slot 0.
    const GLenum status = GLES_CALL(*this, glCheckFramebufferStatus)(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && (report & 1) != 0)
    {
        std::string text = FormatString("OPENGL ERROR, framebuffer fail: %s\nDetailed description:\n",
                                        FramebufferStatusName(status))
                               .c_str();
        auto describe = [&](GLenum attachment, const std::string& name)
        {
            GLint type = GL_NONE;
            GLES_CALL(*this, glGetFramebufferAttachmentParameteriv)
            (GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            // An empty attachment point adds no line to the report.
            if (type == GL_NONE)
                return;
            GLint value = 0;
            GLES_CALL(*this, glGetFramebufferAttachmentParameteriv)
            (GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &value);
            text +=
                FormatString("%s Type:%s Value:%d\n", name.c_str(), AttachmentTypeName(type), value).c_str();
        };
        for (int32_t i = 0; i < GetGraphicsCaps().maxMRTs; ++i)
            describe(GL_COLOR_ATTACHMENT0 + i, FormatString("GL_COLOR_ATTACHMENT%d", i).c_str());
        describe(GL_DEPTH_ATTACHMENT, "GL_DEPTH_ATTACHMENT");
        describe(GL_STENCIL_ATTACHMENT, "GL_STENCIL_ATTACHMENT");
        ErrorString(text.c_str());
    }
    BindFramebuffer(0, previous);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void GLInterfaceGLES::DeleteFramebuffer(uint32_t& framebuffer, uint32_t replacement)
{
    // kGLESStale is the mark this method leaves in the caller's variable, so a second call on the
    // same variable does nothing.
    if (framebuffer == 0 || framebuffer == kGLESStale)
        return;
    // Binding the doomed name as its own successor would leave it in use, so framebuffer 0 takes
    // over.
    if (replacement == framebuffer)
        replacement = 0;
    // GL falls back to framebuffer 0 by itself when a bound one is deleted. Binding the
    // replacement first lets the caller choose the successor and keeps m_Framebuffers in step with
    // GL.
    if (m_Framebuffers[0] == framebuffer)
        BindFramebuffer(0, replacement);
    if (m_Framebuffers[1] == framebuffer)
        BindFramebuffer(1, replacement);
    GLES_CALL(*this, glDeleteFramebuffers)(1, &framebuffer);
    framebuffer = kGLESStale;
}

void GLInterfaceGLES::SetDrawBuffers(int32_t count, const uint32_t* buffers)
{
    // A count of 1 takes the list call at apiLevel 3 and the single-buffer call at apiLevel 5. The
    // single-buffer call reads buffers[0], so the array needs an entry there.
    if (count > 1 || (apiLevel >= 1 && apiLevel <= 4))
        GLES_CALL(*this, glDrawBuffers)(count, buffers);
    else
        GLES_CALL(*this, glDrawBuffer)(buffers[0]);
}

// Copies the rectangle s to d in one blit where possible, otherwise in two by way of temporary.
// That framebuffer is used only when the source is multisampled, the sizes differ and
// hasScaledBlit is missing. Both framebuffer bindings are put back at the end.
void GLInterfaceGLES::BlitFramebuffer(uint32_t source, int32_t readBuffer, uint32_t destination,
                                      uint32_t temporary, const RectInt& s, const RectInt& d,
                                      int32_t maskKind)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // 1
    const uint32_t previousDraw = m_Framebuffers[0];
    const uint32_t previousRead = m_Framebuffers[1];
    // GL_SAMPLE_BUFFERS describes the draw framebuffer, so the source is bound for drawing just to
    // be asked.
    BindFramebuffer(0, source);
    GLint sampleBuffers = 0;
    GLES_CALL(*this, glGetIntegerv)(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (caps.blitSampleQueryQuirk)
    {
        BindFramebuffer(0, previousDraw);
        BindFramebuffer(1, previousRead);
    }
    const bool multisampled = sampleBuffers != 0;

    // 2
    const bool sameSize = s.width == d.width && s.height == d.height;
    GLenum filter = sameSize ? GL_NEAREST : GL_LINEAR;
    if (multisampled && !sameSize)
        filter = GL_SCALED_RESOLVE_NICEST_EXT;
    const GLbitfield mask = GLTranslationGLES::GetBlitMask(maskKind);

    // 3
    GLint previousReadBuffer = GL_NONE;
    // The read buffer is part of the framebuffer's state, so it is saved before the source takes
    // the read slot.
    GLES_CALL(*this, glGetIntegerv)(GL_READ_BUFFER, &previousReadBuffer);
    BindFramebuffer(1, source);
    // A readBuffer of 1 leaves the selection alone. For any other value, framebuffer 0 is read as
    // kind 2, whatever was asked for.
    if (readBuffer != 1)
        GLES_CALL(*this, glReadBuffer)(GLTranslationGLES::GetReadBuffer(source == 0 ? 2 : readBuffer));

    if (sameSize || !multisampled || caps.hasScaledBlit)
    {
        // 4
        BindFramebuffer(0, destination);
        // GL takes corners, not sizes: x 10 with width 100 becomes 10 and 110.
        GLES_CALL(*this, glBlitFramebuffer)
        (s.x, s.y, s.x + s.width, s.y + s.height, d.x, d.y, d.x + d.width, d.y + d.height, mask, filter);
    }
    else
    {
        // 5: resolve at the source size, then scale.
        BindFramebuffer(0, temporary);
        // This resolve keeps the rectangle unscaled, so temporary must reach at least s.x +
        // s.width by s.y + s.height. The second blit then scales single-sampled pixels.
        GLES_CALL(*this, glBlitFramebuffer)
        (s.x, s.y, s.x + s.width, s.y + s.height, s.x, s.y, s.x + s.width, s.y + s.height, mask, GL_NEAREST);
        BindFramebuffer(1, temporary);
        BindFramebuffer(0, destination);
        GLES_CALL(*this, glBlitFramebuffer)
        (s.x, s.y, s.x + s.width, s.y + s.height, d.x, d.y, d.x + d.width, d.y + d.height, mask, GL_LINEAR);
    }

    // 6
    BindFramebuffer(1, previousRead);
    // The former read framebuffer has to be bound again by now, or the saved selection would land
    // on the wrong one.
    if (readBuffer != 1)
        GLES_CALL(*this, glReadBuffer)(static_cast<GLenum>(previousReadBuffer));
    BindFramebuffer(0, previousDraw);
}

void GLInterfaceGLES::BlitWholeFramebuffer(uint32_t source, int32_t readBuffer, uint32_t destination,
                                           int32_t width, int32_t height, int32_t maskKind)
{
    // Without blit support the destination simply keeps its contents.
    if (!GetGraphicsCaps().hasBlitFramebuffer)
        return;
    // Equal rectangles keep BlitFramebuffer out of its two-step branch, so the 0 passed as
    // temporary is never used.
    const RectInt rect{0, 0, width, height};
    BlitFramebuffer(source, readBuffer, destination, 0, rect, rect, maskKind);
}
} // namespace Nuvra
