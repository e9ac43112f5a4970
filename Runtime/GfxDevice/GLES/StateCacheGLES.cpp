// The state cache of GLInterfaceGLES: every bind and enable of the GLES
// layer compares with what the current context already has and calls GL
// only on a change, or while the cache is not valid (right after a context
// switch or before the first ResetState).

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// Level 5 lies outside both this range and that of IsES3Level, as do the levels below 2, so a test
// for either family is false there.
bool IsDesktopLevel(int32_t level) { return level >= 6 && level <= 13; }
bool IsES3Level(int32_t level) { return level >= 2 && level <= 4; }
} // namespace

// Compares nothing itself: every call reaches glUseProgram. The tessellation value is not passed
// to GL, only remembered beside the program it came with.
void GLInterfaceGLES::BindProgramCall(uint32_t program, uint32_t tessellation)
{
    GLES_CALL(*this, glUseProgram)(program);
    m_Program = program;
    m_ProgramTessellation = tessellation;
}

void GLInterfaceGLES::BindFramebuffer(int32_t targetIndex, uint32_t framebuffer)
{
    // Compared even while the cache is not valid: ResetState marks both
    // entries stale before it binds.
    if (m_Framebuffers[targetIndex] == framebuffer)
        return;
    // One translated target may cover both binding points. GL_FRAMEBUFFER binds for drawing and
    // reading at once, so both entries take the new name; a separate target changes only its own
    // entry.
    const GLenum target = m_TranslationView->GetFramebufferTarget(targetIndex);
    GLES_CALL(*this, glBindFramebuffer)(target, framebuffer);
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = framebuffer;
    else
        m_Framebuffers[targetIndex] = framebuffer;
}

// The capability is a bit position, not a GL enum: the translation supplies the enum, and index 3,
// for instance, sets 0x8 in the mask. The shift is done on a 64-bit value, so an index has to stay
// within 0 to 63.
void GLInterfaceGLES::EnableCall(int32_t capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    GLES_CALL(*this, glEnable)(GLTranslationGLES::GetCapability(capability));
    m_EnabledCapabilities |= bit;
}

void GLInterfaceGLES::DisableCall(int32_t capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    GLES_CALL(*this, glDisable)(GLTranslationGLES::GetCapability(capability));
    m_EnabledCapabilities &= ~bit;
}

// BindTextureCall files its texture under m_ActiveTexture, so this entry has to follow every
// change of unit; otherwise textures would be recorded for the wrong one.
void GLInterfaceGLES::ActiveTextureCall(int32_t unit)
{
    GLES_CALL(*this, glActiveTexture)(GL_TEXTURE0 + unit);
    m_ActiveTexture = unit;
}

// Works on the active unit, which must be selected beforehand. The dimension is kept with the name
// because code that later puts a binding back needs the target as well.
void GLInterfaceGLES::BindTextureCall(uint32_t texture, int32_t dimension)
{
    TextureUnit& unit = m_Textures[m_ActiveTexture];
    GLES_CALL(*this, glBindTexture)(m_TranslationView->GetTextureTarget(dimension), texture);
    unit.texture = texture;
    unit.dimension = dimension;
}

// Takes the plain unit number, not GL_TEXTURE0 plus the unit, and neither depends on the active
// unit nor changes it.
void GLInterfaceGLES::BindSamplerCall(int32_t unit, uint32_t sampler)
{
    GLES_CALL(*this, glBindSampler)(unit, sampler);
    m_Textures[unit].sampler = sampler;
}

// On Mali GPUs each index keeps its own target. Elsewhere all of them collapse into the default:
// if that is 2, requests for 5 and 7 both become 2 and share one binding point and one cache
// entry.
uint32_t GLInterfaceGLES::ApplyBufferTargetRule(int32_t targetIndex) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.isMaliGpu ? targetIndex : caps.defaultBufferTarget;
}

// Returns the target really bound, which can differ from the one asked for once the target rule
// has run. Later calls on this buffer, such as uploads, must use the returned value. The cache is
// indexed after the rule too, so it describes the real GL binding point.
uint32_t GLInterfaceGLES::BindBuffer(uint32_t buffer, int32_t targetIndex)
{
    const int32_t index = static_cast<int32_t>(ApplyBufferTargetRule(targetIndex));
    const GLenum target = m_TranslationView->GetBufferTarget(index);
    if (m_CacheValid && m_Buffers[index] == buffer)
        return target;
    GLES_CALL(*this, glBindBuffer)(target, buffer);
    m_Buffers[index] = buffer;
    return target;
}

// Applies the same rule as BindBuffer and so clears the point that BindBuffer fills. Where the
// rule merges the targets, this drops whichever buffer was last bound through any of them.
void GLInterfaceGLES::UnbindBuffer(int32_t targetIndex)
{
    const int32_t index = static_cast<int32_t>(ApplyBufferTargetRule(targetIndex));
    GLES_CALL(*this, glBindBuffer)(m_TranslationView->GetBufferTarget(index), 0);
    m_Buffers[index] = 0;
}

// Bypasses ApplyBufferTargetRule, because indexed draws read their indices from
// GL_ELEMENT_ARRAY_BUFFER itself and a redirected binding would not be seen.
void GLInterfaceGLES::BindElementArrayBufferCall(uint32_t buffer)
{
    GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, buffer);
    m_Buffers[kGLESElementArrayBuffer] = buffer;
    // The device's vertex-input dirty bits join with the device.
}

void GLInterfaceGLES::BindDrawIndirectBuffer(uint32_t buffer)
{
    if (m_CacheValid && m_Buffers[kGLESDrawIndirectBuffer] == buffer)
        return;
    GLES_CALL(*this, glBindBuffer)(GL_DRAW_INDIRECT_BUFFER, buffer);
    m_Buffers[kGLESDrawIndirectBuffer] = buffer;
}

// The count must be the length of the cache array, since the index is checked against it before
// the array is read. Each target brings its own array, so index 0 of two targets never shares an
// entry.
void GLInterfaceGLES::BindBufferBase(uint32_t* cache, int32_t count, uint32_t target, int32_t index, uint32_t buffer)
{
    CheckGLESTranslationIndex(index, count, "indexed buffer binding");
    if (m_CacheValid && cache[index] == buffer)
        return;
    GLES_CALL(*this, glBindBufferBase)(target, index, buffer);
    cache[index] = buffer;
}

void GLInterfaceGLES::BindUniformBufferBase(int32_t index, uint32_t buffer)
{
    BindBufferBase(m_UniformBuffers, kGLESMaxUniformBufferBindings, GL_UNIFORM_BUFFER, index, buffer);
}

void GLInterfaceGLES::BindTransformFeedbackBufferBase(int32_t index, uint32_t buffer)
{
    BindBufferBase(m_TransformFeedbackBuffers, kGLESMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER, index,
                   buffer);
}

void GLInterfaceGLES::BindShaderStorageBufferBase(int32_t index, uint32_t buffer)
{
    BindBufferBase(m_ShaderStorageBuffers, kGLESMaxShaderStorageBindings, GL_SHADER_STORAGE_BUFFER, index, buffer);
}

void GLInterfaceGLES::BindAtomicCounterBufferBase(int32_t index, uint32_t buffer)
{
    BindBufferBase(m_AtomicCounterBuffers, kGLESMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER, index, buffer);
}

void GLInterfaceGLES::BindVertexArray(uint32_t vertexArray)
{
    if (m_CacheValid && m_VertexArray == vertexArray)
        return;
    GLES_CALL(*this, glBindVertexArray)(vertexArray);
    m_VertexArray = vertexArray;
}

// The patch size is context state and survives program changes. ResetState stores -1, which equals
// no valid count, so the first call after it goes through.
void GLInterfaceGLES::SetPatchVertices(int32_t count)
{
    if (m_CacheValid && m_PatchVertices == count)
        return;
    GLES_CALL(*this, glPatchParameteri)(GL_PATCH_VERTICES, count);
    m_PatchVertices = count;
}

// Mode 0 turns culling off, 1 culls front faces and 2 culls back faces. Any other value is
// remembered but leaves the GL state as it was.
void GLInterfaceGLES::SetCullModeCall(int32_t mode)
{
    m_CullMode = mode;
    if (mode == 0)
        Disable(kGLESCullFace);
    else if (mode == 1 || mode == 2)
    {
        GLES_CALL(*this, glCullFace)(mode == 1 ? GL_FRONT : GL_BACK);
        Enable(kGLESCullFace);
    }
}

void GLInterfaceGLES::SetWireframe(bool on)
{
    // Without polygon mode support the request is dropped before m_Wireframe changes, so the cache
    // never claims a mode that GL was not given.
    if (!GetGraphicsCaps().hasPolygonMode)
        return;
    if (m_CacheValid && m_Wireframe == on)
        return;
    m_Wireframe = on;
    if (on)
    {
        // GL has a separate polygon offset switch for each polygon mode, and the line switch is
        // the one that counts while triangles are drawn as lines. It is therefore turned on and
        // off together with the mode.
        Enable(kGLESPolygonOffsetLine);
        GLES_CALL(*this, glPolygonMode)(GL_FRONT_AND_BACK, GL_LINE);
    }
    else
    {
        Disable(kGLESPolygonOffsetLine);
        GLES_CALL(*this, glPolygonMode)(GL_FRONT_AND_BACK, GL_FILL);
    }
}

void GLInterfaceGLES::SetStencilStateCall(const GLESStencilDesc* record, int32_t reference)
{
    // Only the pointer is stored, not a copy of the record, so the record must stay alive for as
    // long as the cache may refer to it.
    m_StencilRecord = record;
    m_StencilReference = reference;
    if (record->enabled)
        Enable(kGLESStencilTest);
    else
        Disable(kGLESStencilTest);
    const auto func = GLTranslationGLES::GetCompareFunction;
    const auto op = GLTranslationGLES::GetStencilOperation;
    if (GetGraphicsCaps().hasSeparateStencil)
    {
        GLES_CALL(*this, glStencilFuncSeparate)(GL_FRONT, func(record->frontFunc), reference, record->readMask);
        GLES_CALL(*this, glStencilOpSeparate)(GL_FRONT, op(record->frontFail), op(record->frontDepthFail),
                                              op(record->frontPass));
        GLES_CALL(*this, glStencilFuncSeparate)(GL_BACK, func(record->backFunc), reference, record->readMask);
        GLES_CALL(*this, glStencilOpSeparate)(GL_BACK, op(record->backFail), op(record->backDepthFail),
                                              op(record->backPass));
    }
    else
    {
        // A single setting serves both faces here, so the front values apply to back faces too and
        // the record's back values have no effect.
        GLES_CALL(*this, glStencilFunc)(func(record->frontFunc), reference, record->readMask);
        GLES_CALL(*this, glStencilOp)(op(record->frontFail), op(record->frontDepthFail), op(record->frontPass));
    }
    GLES_CALL(*this, glStencilMask)(record->writeMask);
}

void GLInterfaceGLES::SetVertexAttribCall(int32_t index, uint32_t buffer, int32_t kind, int32_t components,
                                          int32_t format, int32_t stride, uintptr_t offset)
{
    CheckGLESTranslationIndex(index, kGLESMaxVertexAttributes, "vertex attribute");
    if (kind == kGLESAttribDouble)
    {
        // No entry of this layer takes 64-bit attributes: leave the
        // attribute unset rather than call through an entry never loaded.
        if (!m_LoggedDoubleAttrib)
        {
            m_LoggedDoubleAttrib = true;
            ErrorString("Vertex attributes of 64-bit floats are not supported; the attribute is left unset");
        }
        return;
    }
    const uint32_t bit = 1u << index;
    // Enabling is decided apart from the layout comparison below. DisableVertexAttrib clears the
    // bit but keeps the record, so an attribute switched on again with the same layout needs this
    // call but no new pointer.
    if (!m_CacheValid || (m_EnabledAttributes & bit) == 0)
        GLES_CALL(*this, glEnableVertexAttribArray)(index);
    m_EnabledAttributes |= bit;

    AttribRecord record{};
    record.offset = offset;
    record.stride = stride;
    record.buffer = buffer;
    record.key = static_cast<uint8_t>(GLTranslationGLES::GetAttribKindCode(kind) |
                                      GLTranslationGLES::GetAttribComponentsCode(components) |
                                      GLTranslationGLES::GetAttribFormatCode(format));
    if (m_CacheValid && m_Attributes[index] == record)
        return;
    m_Attributes[index] = record;

    // The pointer calls below take no buffer argument: GL captures whatever is bound to
    // GL_ARRAY_BUFFER at that moment, so the bind must come first. It avoids BindBuffer, whose
    // target rule could send the buffer to another binding point.
    if (!m_CacheValid || m_Buffers[kGLESArrayBuffer] != buffer)
    {
        GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, buffer);
        m_Buffers[kGLESArrayBuffer] = buffer;
    }
    const GLenum type = m_TranslationView->GetVertexFormat(format);
    const void* pointer = reinterpret_cast<const void*>(offset);
    // The kind decides what the shader receives. An unsigned byte of 255 arrives as 255.0 for the
    // float kind, as 1.0 for the normalized kind, and as the integer 255 through
    // glVertexAttribIPointer.
    if (kind == kGLESAttribFloat || kind == kGLESAttribNormalized)
        GLES_CALL(*this, glVertexAttribPointer)(index, components, type, kind == kGLESAttribNormalized ? GL_TRUE
                                                                                                       : GL_FALSE,
                                                stride, pointer);
    else if (kind == kGLESAttribInteger)
        GLES_CALL(*this, glVertexAttribIPointer)(index, components, type, stride, pointer);
}

void GLInterfaceGLES::DisableVertexAttrib(int32_t index)
{
    const uint32_t bit = 1u << index;
    if (m_CacheValid && (m_EnabledAttributes & bit) == 0)
        return;
    m_EnabledAttributes &= ~bit;
    GLES_CALL(*this, glDisableVertexAttribArray)(index);
}

// The context must already be current on the calling thread, since every step issues GL calls and
// that thread is recorded as the owner. Steps that use the cached methods rely on the cache
// staying invalid until the end.
void GLInterfaceGLES::ResetState(void* context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int32_t level = apiLevel;

    // 1
    m_CacheContext = context;
    m_CacheThread = std::this_thread::get_id();
    m_CacheValid = false;
    // Starting from an empty mask keeps a capability that is skipped below, for lack of support,
    // from still being recorded as enabled by an earlier context.
    m_EnabledCapabilities = 0;

    // 2: with the cache not valid each of these reaches GL.
    Disable(kGLESDepthTest);
    Disable(kGLESBlend);
    Disable(kGLESStencilTest);
    Disable(kGLESPolygonOffsetFill);
    Disable(kGLESScissorTest);
    if (caps.hasSRGBWriteControl)
        Disable(kGLESFramebufferSRGB);
    Enable(kGLESDither);
    if (IsDesktopLevel(level) && caps.hasMultisampleRenderbuffers)
        Enable(kGLESMultisample);
    if (caps.hasSeamlessCubemap)
        Enable(kGLESTextureCubeMapSeamless);

    // 3
    GLES_CALL(*this, glDepthFunc)(GL_NEVER);
    GLES_CALL(*this, glDepthMask)(GL_FALSE);
    GLES_CALL(*this, glColorMask)(1, 1, 1, 1);
    GLES_CALL(*this, glBlendFuncSeparate)(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    GLES_CALL(*this, glBlendEquationSeparate)(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        GLES_CALL(*this, glStencilFuncSeparate)(face, GL_ALWAYS, 0, 0xFF);
        GLES_CALL(*this, glStencilOpSeparate)(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    GLES_CALL(*this, glStencilMask)(0xFF);
    // Null stands for no record: SetStencilStateCall dereferences its argument, so no record that
    // it has applied can equal it.
    m_StencilRecord = nullptr;
    m_StencilReference = 0;

    // 4
    SetCullMode(2);
    // Clockwise triangles count as front faces, the reverse of GL's default, so cull mode 2 set
    // above removes the counter-clockwise ones.
    GLES_CALL(*this, glFrontFace)(GL_CW);
    if (caps.hasPolygonMode)
        SetWireframe(false);

    // 5
    const int32_t textureUnits = std::min<int32_t>(caps.maxTextureUnits, kGLESMaxTextureUnits);
    // All entries go stale first, and only units the device has become 0 below. With 16 device
    // units any entry from 16 up stays stale; without sampler objects all of them do.
    for (TextureUnit& unit : m_Textures)
        unit.sampler = kGLESStale;
    if (caps.hasSamplerObjects)
    {
        for (int32_t unit = 0; unit < textureUnits; ++unit)
        {
            m_Textures[unit].sampler = 0;
            GLES_CALL(*this, glBindSampler)(unit, 0);
        }
    }

    // 6
    if (m_Functions.glBindBuffer == BindBufferRebindWrapper)
        BindBufferRebindWrapper(GL_ARRAY_BUFFER, 0);

    // 7
    for (uint32_t& buffer : m_Buffers)
        buffer = kGLESStale;
    // These binds go straight to GL and leave the entries stale instead of 0, so the next
    // BindBuffer on any target reaches GL, even for buffer 0.
    GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, 0);
    GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (caps.hasQueryBuffer)
        GLES_CALL(*this, glBindBuffer)(GL_QUERY_BUFFER, 0);
    if (caps.hasIndirectParameters)
        GLES_CALL(*this, glBindBuffer)(GL_PARAMETER_BUFFER_ARB, 0);
    if (caps.hasDrawIndirect)
        GLES_CALL(*this, glBindBuffer)(GL_DRAW_INDIRECT_BUFFER, 0);
    if (caps.hasCopyBuffer)
    {
        GLES_CALL(*this, glBindBuffer)(GL_COPY_READ_BUFFER, 0);
        GLES_CALL(*this, glBindBuffer)(GL_COPY_WRITE_BUFFER, 0);
    }

    // 8
    auto resetIndexed = [&](uint32_t* cache, int32_t cached, int32_t limit, GLenum target) {
        // Takes the smaller of device limit and array length, so neither is overrun: limits of 72
        // and 16 give 16 resets.
        const int32_t count = std::min(limit, cached);
        for (int32_t i = 0; i < count; ++i)
        {
            cache[i] = kGLESStale;
            GLES_CALL(*this, glBindBufferBase)(target, i, 0);
        }
    };
    if (caps.hasUniformBuffers)
        resetIndexed(m_UniformBuffers, kGLESMaxUniformBufferBindings, caps.maxUniformBufferBindings,
                     GL_UNIFORM_BUFFER);
    m_PatchVertices = -1;
    if (caps.hasTransformFeedback)
        resetIndexed(m_TransformFeedbackBuffers, kGLESMaxTransformFeedbackBindings, caps.maxTransformFeedbackBuffers,
                     GL_TRANSFORM_FEEDBACK_BUFFER);
    if (caps.hasComputeShaders)
    {
        resetIndexed(m_ShaderStorageBuffers, kGLESMaxShaderStorageBindings, caps.maxShaderStorageBindings,
                     GL_SHADER_STORAGE_BUFFER);
        resetIndexed(m_AtomicCounterBuffers, kGLESMaxAtomicCounterBindings, caps.maxAtomicCounterBindings,
                     GL_ATOMIC_COUNTER_BUFFER);
        GLES_CALL(*this, glBindBuffer)(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    // 9
    m_Program = 0;
    m_ProgramTessellation = 0;
    GLES_CALL(*this, glUseProgram)(0);

    // 10: unit 0 is active at the end.
    m_ActiveTexture = -1;
    for (int32_t unit = textureUnits - 1; unit >= 0; --unit)
    {
        // The entry already says 0 before the bind. The bind still reaches GL only because the
        // cache is not valid yet.
        m_Textures[unit].texture = 0;
        BindTextureAtUnit(unit, 0, kTexDim2D);
    }

    // 11
    if (IsDesktopLevel(level) || IsES3Level(level))
        GLES_CALL(*this, glPixelStorei)(GL_UNPACK_ROW_LENGTH, 0);
    // An alignment of 1 means rows are tightly packed. A row of 5 RGB pixels at one byte per
    // channel takes 15 bytes, where GL's default alignment of 4 would expect 16.
    GLES_CALL(*this, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    GLES_CALL(*this, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);

    // 12
    m_Framebuffers[0] = kGLESStale;
    BindFramebuffer(0, m_DefaultFramebuffer);
    m_Framebuffers[1] = kGLESStale;
    BindFramebuffer(1, 0);

    // 13
    if (caps.hasVertexArrayObjects)
    {
        // Vertex array names are not shared between contexts, so a name made in an earlier context
        // may mean nothing in this one. It is asked about first and replaced if unknown.
        if (m_DefaultVertexArray == 0 || !IsVertexArray(m_DefaultVertexArray))
            m_DefaultVertexArray = CreateVertexArray();
        m_VertexArray = kGLESStale;
        BindVertexArray(m_DefaultVertexArray);
    }

    // 14
    const int32_t attributes = std::min<int32_t>(caps.maxVertexAttributes, kGLESMaxVertexAttributes);
    // Attribute enables belong to the bound vertex array, so this loop has to run after the
    // default one is bound; earlier it would clear the enables of some other array.
    for (int32_t index = 0; index < attributes; ++index)
    {
        m_EnabledAttributes &= ~(1u << index);
        GLES_CALL(*this, glDisableVertexAttribArray)(index);
    }
    m_EnabledAttributes = 0;
    for (AttribRecord& record : m_Attributes)
        record = {};

    // 15
    m_CacheValid = true;
}
} // namespace Nuvra
