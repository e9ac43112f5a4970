// The buffer operations of the API object: data, mapping, copies, clears and
// a delete that first takes the name out of every cached binding point.

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Runs last in an operation, since it drops the binding that the operation's GL call works
// through. CreateBuffer and CopyBufferSubData do not call it and leave their buffers bound.
void QuirkUnbind(GLInterfaceGLES& api, int32_t targetIndex)
{
    if (GetGraphicsCaps().unbindBuffersAfterUseQuirk)
        api.UnbindBuffer(targetIndex);
}
} // namespace

// BindBuffer returns the GL target that belongs to the table index. With null data GL reserves the
// size and leaves the contents undefined.
uint32_t GLInterfaceGLES::CreateBuffer(int32_t targetIndex, intptr_t size, const void* data, uint32_t usage)
{
    GLuint buffer = 0;
    GLES_CALL(*this, glGenBuffers)(1, &buffer);
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glBufferData)(target, size, data, usage);
    return buffer;
}

// Replaces the whole store, so the size may differ from before; BufferSubData instead writes
// inside the existing store, and its offset plus size must fit there.
void GLInterfaceGLES::BufferData(uint32_t buffer, int32_t targetIndex, intptr_t size, const void* data,
                                 uint32_t usage)
{
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glBufferData)(target, size, data, usage);
    QuirkUnbind(*this, targetIndex);
}

void GLInterfaceGLES::BufferSubData(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t size,
                                    const void* data)
{
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glBufferSubData)(target, offset, size, data);
    QuirkUnbind(*this, targetIndex);
}

void* GLInterfaceGLES::MapBufferRange(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t length,
                                      uint32_t access)
{
    const GLenum target = BindBuffer(buffer, targetIndex);
    // The mapping belongs to the buffer and not to the binding point, so the pointer outlives the
    // unbind below. It is null when GL refuses the range.
    void* pointer = GLES_CALL(*this, glMapBufferRange)(target, offset, length, access);
    QuirkUnbind(*this, targetIndex);
    return pointer;
}

void GLInterfaceGLES::UnmapBuffer(uint32_t buffer, int32_t targetIndex)
{
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glUnmapBuffer)(target);
    QuirkUnbind(*this, targetIndex);
}

// GL counts the offset from the start of the mapped range: for a range mapped at 256, byte 300 of
// the buffer is offset 44. The mapping needs GL_MAP_FLUSH_EXPLICIT_BIT.
void GLInterfaceGLES::FlushMappedBufferRange(uint32_t buffer, int32_t targetIndex, intptr_t offset,
                                             intptr_t length)
{
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glFlushMappedBufferRange)(target, offset, length);
    QuirkUnbind(*this, targetIndex);
}

void GLInterfaceGLES::CopyBufferSubData(uint32_t source, uint32_t destination, intptr_t sourceOffset,
                                        intptr_t destinationOffset, intptr_t size)
{
    BindBuffer(destination, kGLESCopyWriteBuffer);
    // The read binding is skipped if the cache is valid and already names the source; with an
    // invalid cache the stored name proves nothing, so GL is told again.
    if (!(m_CacheValid && m_Buffers[kGLESCopyReadBuffer] == source))
    {
        GLES_CALL(*this, glBindBuffer)(GL_COPY_READ_BUFFER, source);
        m_Buffers[kGLESCopyReadBuffer] = source;
    }
    GLES_CALL(*this, glCopyBufferSubData)
    (GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, sourceOffset, destinationOffset, size);
}

void GLInterfaceGLES::ClearBufferData(uint32_t buffer, int32_t targetIndex)
{
    static const uint32_t zero = 0;
    const GLenum target = BindBuffer(buffer, targetIndex);
    GLES_CALL(*this, glClearBufferData)(target, GL_R32UI, GL_RED, GL_UNSIGNED_INT, &zero);
    QuirkUnbind(*this, targetIndex);
}

void GLInterfaceGLES::ClearBufferSubData(uint32_t buffer, int32_t targetIndex, intptr_t offset, intptr_t size)
{
    static const uint32_t zero = 0;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasClearBuffer)
    {
        const GLenum target = BindBuffer(buffer, targetIndex);
        GLES_CALL(*this, glClearBufferSubData)
        (target, GL_R32UI, offset, size, GL_RED, GL_UNSIGNED_INT, &zero);
        QuirkUnbind(*this, targetIndex);
    }
    else if (caps.hasMapBufferRange)
    {
        // The memset overwrites the full range, so the driver may discard the old bytes instead of
        // waiting for draws that still read them.
        void* pointer =
            MapBufferRange(buffer, targetIndex, offset, size, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
        if (pointer != nullptr)
            std::memset(pointer, 0, static_cast<size_t>(size));
        UnmapBuffer(buffer, targetIndex);
    }
}

// Takes the name by reference and leaves kGLESStale in it, so a second delete returns at once. GL
// may hand a deleted name out again; a cache entry still holding it would make a later bind of the
// new buffer look done already, hence the clearing first.
void GLInterfaceGLES::DeleteBuffer(uint32_t& buffer)
{
    if (buffer == 0 || buffer == kGLESStale)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Buffers[kGLESArrayBuffer] == buffer)
    {
        m_Buffers[kGLESArrayBuffer] = 0;
        GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, 0);
    }
    if (m_Buffers[kGLESElementArrayBuffer] == buffer)
    {
        m_Buffers[kGLESElementArrayBuffer] = 0;
        GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
        // The device's vertex-input dirty bits join with the device.
    }
    // The capability is tested first, so a target enum the context does not know never reaches
    // glBindBuffer.
    auto clearTarget = [&](bool supported, int32_t index, GLenum target)
    {
        if (supported && m_Buffers[index] == buffer)
        {
            GLES_CALL(*this, glBindBuffer)(target, 0);
            m_Buffers[index] = 0;
        }
    };
    clearTarget(caps.hasQueryBuffer, kGLESQueryBuffer, GL_QUERY_BUFFER);
    clearTarget(caps.hasIndirectParameters, kGLESParameterBuffer, GL_PARAMETER_BUFFER_ARB);
    clearTarget(caps.hasCopyBuffer, kGLESCopyReadBuffer, GL_COPY_READ_BUFFER);
    clearTarget(caps.hasCopyBuffer, kGLESCopyWriteBuffer, GL_COPY_WRITE_BUFFER);
    clearTarget(caps.hasComputeShaders, kGLESDispatchIndirectBuffer, GL_DISPATCH_INDIRECT_BUFFER);
    clearTarget(caps.hasDrawIndirect, kGLESDrawIndirectBuffer, GL_DRAW_INDIRECT_BUFFER);

    // One buffer can sit in several slots, so the loop runs through to the end: a buffer in slots
    // 1 and 3 gets two glBindBufferBase calls.
    auto clearIndexed = [&](uint32_t* cache, int32_t count, GLenum target)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (cache[i] == buffer)
            {
                cache[i] = 0;
                GLES_CALL(*this, glBindBufferBase)(target, i, 0);
            }
        }
    };
    clearIndexed(m_UniformBuffers, kGLESMaxUniformBufferBindings, GL_UNIFORM_BUFFER);
    clearIndexed(m_TransformFeedbackBuffers, kGLESMaxTransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER);
    clearIndexed(m_ShaderStorageBuffers, kGLESMaxShaderStorageBindings, GL_SHADER_STORAGE_BUFFER);
    clearIndexed(m_AtomicCounterBuffers, kGLESMaxAtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER);

    GLES_CALL(*this, glDeleteBuffers)(1, &buffer);
    buffer = kGLESStale;
}
} // namespace Nuvra
