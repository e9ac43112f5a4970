// The OpenGL ES device's compute side: compute buffers as storage buffers
// (with a 4-byte counter buffer for append and counter buffers), compute
// programs and their dispatch, the random-write slots bound before draws,
// and draws without geometry. Every GPU write is tracked with the device's
// barrier bookkeeping so that later reads and uploads wait for it.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/GLES/ApiTranslateGLES.h"
#include "Runtime/GfxDevice/GLES/ContextGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/IncludesGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GpuProgramParameters.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// Number of random-write slots. SetRandomWriteSlot rejects indices outside 0 to 7, and that check
// is what keeps the loops that run up to m_RandomWriteHighest inside the two slot arrays.
constexpr int32_t kRandomWriteSlots = 8;
// The kBarrier values are indices, not masks. Each one picks an entry of m_LastBarrier, which is
// compared with a resource's last write, and also a bit of m_PendingBarriers through a shift, so
// kBarrierCommand sets 1 << 5 = 32.
constexpr int32_t kBarrierShaderImageAccess = 4;
constexpr int32_t kBarrierCommand = 5;
constexpr int32_t kBarrierBufferUpdate = 8;
constexpr int32_t kBarrierAtomicCounter = 11;
constexpr int32_t kBarrierShaderStorage = 12;
// The two issue masks are stored in m_BarrierIssueMask just before BeforeDrawCall, one for
// dispatches and one for indirect draws.
constexpr uint32_t kDispatchIssueMask = 0x382C;
constexpr uint32_t kIndirectDrawIssueMask = 0x3C6F;
// Index of the compute stage in the translation's stage table.
constexpr int32_t kComputeStage = 5;
// Four 32-bit words: vertex count, instance count, first vertex, reserved.
constexpr uint64_t kIndirectArgumentsSize = 16;

bool HasCompute()
{
    return GetGraphicsCaps().hasComputeShaders;
}

// Either flag is enough to give a buffer a counter. The structured data and the counter live in
// two separate GL buffers of one record.
bool HasCounter(uint32_t flags)
{
    return (flags & (kComputeBufferAppend | kComputeBufferCounter)) != 0;
}
} // namespace

// Returns a pointer into the device's table, or null for an unknown id. The record belongs to the
// table, so the pointer must not be kept past DestroyComputeBuffer for that id.
const ComputeBufferRecordGLES* GfxDeviceGLES::FindComputeBuffer(ComputeBufferID id) const
{
    const auto found = m_ComputeBuffers.find(id);
    return found != m_ComputeBuffers.end() ? &found->second : nullptr;
}

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    // Id 0 is refused because the random-write slots use 0 to mean empty.
    if (!HasCompute() || id == 0)
        return;
    // Reusing an id releases the old GL buffers first, as overwriting the record would lose their
    // names. It also empties any random-write slot that held the id, so the new buffer has to be
    // set there again.
    if (m_ComputeBuffers.count(id) != 0)
        DestroyComputeBuffer(id);
    const uint64_t size = static_cast<uint64_t>(count) * stride;
    // Dividing back detects a product that wrapped in 64 bits. With count 2^61 and stride 16 the
    // product wraps to 0, and 0 / 16 differs from count, so the request is refused. A stride of 0
    // skips the division and gives a size of 0.
    if (stride != 0 && size / stride != count)
    {
        ErrorString("ComputeBuffer: the buffer's size does not fit in memory");
        return;
    }
    ComputeBufferRecordGLES record;
    record.count = count;
    record.stride = stride;
    record.flags = flags;
    record.buffer = m_Api.CreateBuffer(kGLESCopyWriteBuffer, static_cast<intptr_t>(size), nullptr, GL_DYNAMIC_DRAW);
    if (size != 0)
    {
        // New storage reads as zeroes, as a fresh buffer does on every device.
        if (void* mapped = m_Api.MapBufferRange(record.buffer, kGLESCopyWriteBuffer, 0, static_cast<intptr_t>(size),
                                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT))
        {
            std::memset(mapped, 0, static_cast<size_t>(size));
            m_Api.UnmapBuffer(record.buffer, kGLESCopyWriteBuffer);
        }
    }
    if (HasCounter(flags))
    {
        // The counter buffer is one 32-bit word that starts at zero, uploaded with its creation
        // instead of through a mapping.
        const uint32_t zero = 0;
        record.counterBuffer = m_Api.CreateBuffer(kGLESCopyWriteBuffer, sizeof(zero), &zero, GL_DYNAMIC_DRAW);
    }
    m_ComputeBuffers[id] = record;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    if (found->second.buffer != 0)
        m_Api.DeleteBuffer(found->second.buffer);
    if (found->second.counterBuffer != 0)
        m_Api.DeleteBuffer(found->second.counterBuffer);
    // Slots naming this id are emptied so that later draws do not look up a buffer that is gone.
    // m_RandomWriteHighest is left alone, since BindRandomWriteTargets skips empty slots below it.
    for (ComputeBufferID& slot : m_RandomWriteBuffers)
        if (slot == id)
            slot = 0;
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    // An unknown id, null data or a zero size is ignored without an error. An upload starts at
    // byte 0 of the buffer.
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end() || data == nullptr || size == 0)
        return;
    ComputeBufferRecordGLES& record = found->second;
    if (size > record.Size())
    {
        // A larger upload takes new storage of its size.
        m_Api.DeleteBuffer(record.buffer);
        record.buffer =
            m_Api.CreateBuffer(kGLESCopyWriteBuffer, static_cast<intptr_t>(size), nullptr, GL_DYNAMIC_DRAW);
        record.count = record.stride != 0 ? (size + record.stride - 1) / record.stride : size;
    }
    else
    {
        // Storage that is kept may still have a shader write outstanding, and the upload must land
        // after it. The branch above needs no such wait because its storage is new.
        ForceBarrier(kBarrierBufferUpdate, record.lastWrite);
    }
    m_Api.BufferSubData(record.buffer, kGLESCopyWriteBuffer, 0, static_cast<intptr_t>(size), data);
    // An upload is stamped with the current barrier count, while shader writes take the count plus
    // one. The pending bit is raised only if the last buffer-update barrier is older than this
    // stamp.
    record.lastWrite = m_BarrierCounter;
    if (m_LastBarrier[kBarrierBufferUpdate] < record.lastWrite)
        m_PendingBarriers |= 1u << kBarrierBufferUpdate;
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    const auto found = m_ComputeBuffers.find(id);
    // An empty request returns silently before the buffer is examined, so asking for zero bytes of
    // an unknown buffer reports no error.
    if (destination == nullptr || size == 0)
        return;
    if (found == m_ComputeBuffers.end() || found->second.buffer == 0)
    {
        ErrorString(FormatString("ComputeBuffer.GetData: buffer %u has no storage", id).c_str());
        return;
    }
    const ComputeBufferRecordGLES& record = found->second;
    if (size > record.Size())
    {
        ErrorString(FormatString("ComputeBuffer.GetData: %zu bytes asked from a buffer of %llu", size,
                                 static_cast<unsigned long long>(record.Size()))
                        .c_str());
        return;
    }
    // Shader writes become visible to a mapping only after a buffer-update barrier, so it has to
    // come before MapBufferRange. Without it the copy could read data from before the last
    // dispatch.
    ForceBarrier(kBarrierBufferUpdate, record.lastWrite);
    const void* mapped =
        m_Api.MapBufferRange(record.buffer, kGLESCopyReadBuffer, 0, static_cast<intptr_t>(size), GL_MAP_READ_BIT);
    // On failure the destination keeps its former contents, as in the earlier error paths. Callers
    // get no return value, only the logged message.
    if (mapped == nullptr)
    {
        ErrorString("ComputeBuffer.GetData: the buffer could not be mapped");
        return;
    }
    std::memcpy(destination, mapped, size);
    m_Api.UnmapBuffer(record.buffer, kGLESCopyReadBuffer);
}

void GfxDeviceGLES::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                           uint32_t destinationOffset)
{
    const auto from = m_ComputeBuffers.find(source);
    const auto to = m_ComputeBuffers.find(destination);
    if (from == m_ComputeBuffers.end() || to == m_ComputeBuffers.end() || from->second.counterBuffer == 0 ||
        to->second.buffer == 0)
    {
        ErrorString("ComputeBuffer.CopyCount: a buffer has no storage or no counter");
        return;
    }
    ComputeBufferRecordGLES& target = to->second;
    // The sum is taken in 64 bits because offset 0xFFFFFFFC plus 4 would wrap to 0 in 32. In a
    // 16-byte destination, offset 12 passes (12 + 4 = 16), 16 is too far, and 13 fails the 4-byte
    // alignment test.
    if (static_cast<uint64_t>(destinationOffset) + sizeof(uint32_t) > target.Size() || (destinationOffset & 3u) != 0)
    {
        ErrorString(FormatString("ComputeBuffer.CopyCount: offset %u is outside the destination's %llu bytes",
                                 destinationOffset, static_cast<unsigned long long>(target.Size()))
                        .c_str());
        return;
    }
    // A record has one lastWrite for both its data and its counter, so the source's stamp also
    // covers counter changes made by shaders. The source needs both barrier kinds: atomic-counter
    // writes must finish, and the copy must see them. The destination waits for its own earlier
    // writes.
    ForceBarrier(kBarrierBufferUpdate, from->second.lastWrite);
    ForceBarrier(kBarrierAtomicCounter, from->second.lastWrite);
    ForceBarrier(kBarrierBufferUpdate, target.lastWrite);
    m_Api.CopyBufferSubData(from->second.counterBuffer, target.buffer, 0, destinationOffset, sizeof(uint32_t));
    target.lastWrite = m_BarrierCounter;
}

void GfxDeviceGLES::SetComputeBufferCounterValue(ComputeBufferID id, uint32_t value)
{
    const auto found = m_ComputeBuffers.find(id);
    // A buffer without a counter is passed over silently, so callers may ask for a reset without
    // checking the buffer's flags.
    if (found == m_ComputeBuffers.end() || found->second.counterBuffer == 0)
        return;
    ForceBarrier(kBarrierAtomicCounter, found->second.lastWrite);
    m_Api.BufferSubData(found->second.counterBuffer, kGLESCopyWriteBuffer, 0, sizeof(value), &value);
}

void GfxDeviceGLES::BindStorageBuffer(ComputeBufferID id, int32_t binding, int32_t counterBinding, bool used,
                                      bool written)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    ComputeBufferRecordGLES& record = found->second;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A binding that is negative or beyond the lower of the two limits skips only the bind call.
    // The barrier tracking and the counter part below still run.
    if (binding >= 0 && binding < std::min(caps.maxShaderStorageBindings, kGLESMaxShaderStorageBindings))
        m_Api.BindShaderStorageBufferBase(binding, record.buffer);
    if (used)
    {
        // The earlier write is tested before the record is stamped below. In the other order, a
        // buffer bound for writing would be compared with the write about to happen instead of the
        // one to wait for.
        if (record.lastWrite > m_LastBarrier[kBarrierShaderStorage])
            m_PendingBarriers |= 1u << kBarrierShaderStorage;
        // Only buffers that have once served DrawNullGeometryIndirect carry this flag, and they
        // also need their writes visible to the command reader.
        if (record.indirectArguments && record.lastWrite > m_LastBarrier[kBarrierCommand])
            m_PendingBarriers |= 1u << kBarrierCommand;
    }
    // The write has not run yet: it belongs to the coming draw or dispatch. The count plus one
    // places it after barriers recorded up to the current count, so a later use will ask for a new
    // one.
    if (written)
        record.lastWrite = m_BarrierCounter + 1;
    if (counterBinding >= 0 && record.counterBuffer != 0 &&
        counterBinding < std::min(caps.maxAtomicCounterBindings, kGLESMaxAtomicCounterBindings))
    {
        record.counterBinding = counterBinding;
        record.counterOffset = 0;
        if (record.lastWrite > m_LastBarrier[kBarrierAtomicCounter])
            m_PendingBarriers |= 1u << kBarrierAtomicCounter;
        m_Api.BindAtomicCounterBufferBase(counterBinding, record.counterBuffer);
    }
}

// --- Random-write targets -------------------------------------------------------------

// A slot holds an image or a buffer: setting one clears the other.
void GfxDeviceGLES::SetRandomWriteSlot(int32_t index, TextureID texture, ComputeBufferID buffer)
{
    if (index < 0 || index >= kRandomWriteSlots)
    {
        ErrorString("Random write target index out of bounds");
        return;
    }
    m_RandomWriteTextures[index] = texture;
    m_RandomWriteBuffers[index] = buffer;
    // The mark only rises here. Setting a slot to 0 does not lower it; ClearRandomWriteTargets is
    // what resets it to -1.
    m_RandomWriteHighest = std::max(m_RandomWriteHighest, index);
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int32_t index, TextureID texture)
{
    SetRandomWriteSlot(index, texture, 0);
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int32_t index, ComputeBufferID buffer)
{
    SetRandomWriteSlot(index, 0, buffer);
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    // Slots above the mark were not set since the last clear, so they are already 0. With a mark
    // of 2, slots 0 to 2 are cleared.
    for (int32_t i = 0; i <= m_RandomWriteHighest && i < kRandomWriteSlots; ++i)
    {
        m_RandomWriteTextures[i] = 0;
        m_RandomWriteBuffers[i] = 0;
    }
    m_RandomWriteHighest = -1;
}

bool GfxDeviceGLES::HasRandomWriteTargets()
{
    // This tells whether a slot was set since the last clear, not whether one still holds
    // something. Setting slot 3 to 0 makes it true.
    return m_RandomWriteHighest != -1;
}

void GfxDeviceGLES::BindImage(int32_t unit, TextureID texture)
{
    const auto found = m_Textures.find(texture);
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A missing texture gets format -1, which fails the range test below before the format can
    // index the capability array. Unknown textures and unsupported formats thus share one error
    // path.
    const int32_t format = found != m_Textures.end() ? found->second.renderTextureFormat : -1;
    const GLESFormatDesc* desc =
        format >= 0 && format < kRenderTextureFormatCount && caps.randomWriteFormatSupported[format]
            ? m_Api.Translation().GetRenderTextureFormatDesc(format, found->second.sRGB)
            : nullptr;
    // The order of the tests matters: a non-null desc implies the texture was found, so
    // found->second is read only when the iterator is valid.
    if (desc == nullptr || found->second.name == 0)
    {
        ErrorString("Bad render texture format for random writes: Not supported as GL image unit format.");
        return;
    }
    TextureRecordGLES& record = found->second;
    // As with storage buffers, the previous random write is tested first and only then replaced by
    // the stamp of the coming one.
    if (record.lastRandomWrite > m_LastBarrier[kBarrierShaderImageAccess])
        m_PendingBarriers |= 1u << kBarrierShaderImageAccess;
    record.lastRandomWrite = m_BarrierCounter + 1;
    // Binds mip level 0 with all its layers, for writing only. The unit is the slot index, so the
    // shader's image binding must match the slot.
    GLES_CALL(m_Api, glBindImageTexture)(static_cast<GLuint>(unit), record.name, 0, GL_TRUE, 0, GL_WRITE_ONLY,
                                         desc->internalFormat);
}

void GfxDeviceGLES::BindRandomWriteTargets()
{
    if (m_RandomWriteHighest < 0 || !HasCompute())
        return;
    for (int32_t i = 0; i <= m_RandomWriteHighest; ++i)
    {
        // The slot index serves as the image unit for a texture and as the storage binding for a
        // buffer. Buffers are bound as both used and written, and the counter binding of -1 leaves
        // their counter unbound.
        if (m_RandomWriteTextures[i] != 0)
            BindImage(i, m_RandomWriteTextures[i]);
        else if (m_RandomWriteBuffers[i] != 0)
            BindStorageBuffer(m_RandomWriteBuffers[i], i, -1, true, true);
    }
}

// --- Compute programs ---------------------------------------------------------------------

void* GfxDeviceGLES::CreateComputeProgram(const uint8_t* code, size_t size)
{
    if (!HasCompute() || code == nullptr || size == 0)
        return nullptr;
    // The code arrives as bytes with a length, and the copy supplies the terminating zero that
    // CreateShader's C string needs.
    const std::string text(reinterpret_cast<const char*>(code), size);
    uint32_t shader = m_Api.CreateShader(kComputeStage, text.c_str());
    if (!m_Api.CheckShader(shader))
        return nullptr; // the check deleted it
    uint32_t program = m_Api.CreateComputeProgram(shader);
    m_Api.DeleteShader(shader);
    // Starting from GL_FALSE makes a query that writes nothing count as a failed link.
    GLint linked = GL_FALSE;
    GLES_CALL(m_Api, glGetProgramiv)(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        ErrorString("ERROR: Unable to link compute shader!");
        m_Api.DeleteProgram(program);
        return nullptr;
    }
    // The caller owns this handle and gives it back through DestroyComputeProgram, which deletes
    // both the GL program and the handle.
    auto* handle = new ComputeProgramGLES;
    handle->program = program;
    return handle;
}

void GfxDeviceGLES::DestroyComputeProgram(void*& program)
{
    auto* handle = static_cast<ComputeProgramGLES*>(program);
    if (handle == nullptr)
        return;
    // GL keeps a deleted program alive while it is current, so it is unbound first. This also
    // stops the API layer from holding a name that may be reused.
    if (m_Api.GetBoundProgram() == handle->program)
        m_Api.BindProgram(0, 0);
    m_Api.DeleteProgram(handle->program);
    delete handle;
    // The caller's pointer is cleared through the reference, so destroying the same variable twice
    // does nothing the second time.
    program = nullptr;
}

void GfxDeviceGLES::SetComputeUniform(void* program, const void* parameter, const void* data, size_t size)
{
    const auto* handle = static_cast<const ComputeProgramGLES*>(program);
    const auto* value = static_cast<const GpuProgramParameters::ValueParameter*>(parameter);
    if (handle == nullptr || value == nullptr || data == nullptr)
        return;
    // Zero dimensions count as 1, so a scalar that is not an array expects one element.
    const int32_t columns = std::max<int32_t>(value->m_ColCount, 1);
    const int32_t rows = std::max<int32_t>(value->m_RowCount, 1);
    const int32_t arraySize = std::max<int32_t>(value->m_ArraySize, 1);
    // Sizes are compared in 4-byte elements. A 4 x 4 matrix array of length 2 expects 32, which is
    // 128 bytes of data.
    int32_t expected = columns * rows * arraySize;
    const auto given = static_cast<int32_t>(size / 4);
    // Too much data is only a warning, since the calls below take their count from arraySize and
    // never read the excess. Too little is refused, because those same calls would read past the
    // end of the caller's data.
    if (given > expected)
    {
        WarningString(FormatString("ComputeShader: Trying to set uniform with %i elements whereas only %i were "
                                   "expected. The excess data is being discarded.",
                                   given, expected)
                          .c_str());
    }
    else if (given < expected)
    {
        ErrorString(FormatString("ComputeShader: Trying to set uniform with %i elements whereas %i were expected. "
                                 "Could not set uniform.",
                                 given, expected)
                        .c_str());
        return;
    }
    // The glUniform calls act on the current program, so this one must be bound before the upload.
    m_Api.BindProgram(handle->program, 0);
    const GLint location = value->m_Index;
    const auto* floats = static_cast<const GLfloat*>(data);
    const auto* ints = static_cast<const GLint*>(data);
    // Booleans are uploaded through the integer calls, so their data must be 32-bit words.
    const bool integer = value->m_Type == kShaderParamInt || value->m_Type == kShaderParamBool;
    if (value->m_IsMatrix != 0)
    {
        if (columns == 3)
            GLES_CALL(m_Api, glUniformMatrix3fv)(location, arraySize, GL_FALSE, floats);
        else
            GLES_CALL(m_Api, glUniformMatrix4fv)(location, arraySize, GL_FALSE, floats);
        return;
    }
    // The column count picks the vector width and arraySize the number of vectors: an array of
    // three 2-column float values is a single glUniform2fv with count 3.
    switch (columns)
    {
    case 1:
        integer ? GLES_CALL(m_Api, glUniform1iv)(location, arraySize, ints)
                : GLES_CALL(m_Api, glUniform1fv)(location, arraySize, floats);
        break;
    case 2:
        integer ? GLES_CALL(m_Api, glUniform2iv)(location, arraySize, ints)
                : GLES_CALL(m_Api, glUniform2fv)(location, arraySize, floats);
        break;
    case 3:
        integer ? GLES_CALL(m_Api, glUniform3iv)(location, arraySize, ints)
                : GLES_CALL(m_Api, glUniform3fv)(location, arraySize, floats);
        break;
    default:
        integer ? GLES_CALL(m_Api, glUniform4iv)(location, arraySize, ints)
                : GLES_CALL(m_Api, glUniform4fv)(location, arraySize, floats);
        break;
    }
}

void GfxDeviceGLES::UpdateComputeResources(int32_t, const void*, int32_t, const void*, int32_t bufferCount,
                                           const void* buffers)
{
    // Only the buffer list is used; the first four arguments are unnamed and ignored.
    if (!HasCompute() || buffers == nullptr)
        return;
    const auto* bindings = static_cast<const ComputeBufferBinding*>(buffers);
    for (int32_t i = 0; i < bufferCount; ++i)
    {
        const ComputeBufferBinding& binding = bindings[i];
        // The reset comes before the bind because binding a written buffer stamps it with a write
        // still to come. The reset's barrier should wait only for writes already issued.
        if (binding.m_ResetCounter)
            SetComputeBufferCounterValue(binding.m_Buffer, 0);
        BindStorageBuffer(binding.m_Buffer, binding.m_Binding, binding.m_CounterBinding, true, binding.m_Written);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(void* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    const auto* handle = static_cast<const ComputeProgramGLES*>(program);
    if (handle == nullptr || !HasCompute())
        return;
    m_Api.BindProgram(handle->program, 0);
    // The program bound here is not the draw program the device tracks.
    m_CurrentProgram = nullptr;
    m_CurrentParameters = nullptr;
    // The mask has to be in place before BeforeDrawCall. Buffers for the dispatch should already
    // have passed through UpdateComputeResources, which raises the pending barrier bits they need.
    m_BarrierIssueMask = kDispatchIssueMask;
    BeforeDrawCall();
    GLES_CALL(m_Api, glDispatchCompute)(groupsX, groupsY, groupsZ);
}

// --- Draws without geometry ---------------------------------------------------------------

void GfxDeviceGLES::DrawNullGeometry(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    if (vertexCount <= 0)
        return;
    BeforeDrawCall();
    // No streams: the vertex shader makes its vertices from gl_VertexID.
    for (int32_t index = 0; index < kGLESMaxVertexAttributes; ++index)
        m_Api.DisableVertexAttrib(index);
    // OpenGL ES (levels 1-4) always takes gl_PointSize; only desktop levels
    // have the switch.
    const bool points = topology == kPrimitivePoints && (m_Level < 1 || m_Level > 4);
    if (points)
        m_Api.Enable(kGLESProgramPointSize);
    // An instance count of 0 or less draws one instance, so callers without instancing may pass 0.
    m_Api.DrawArrays(topology, 0, vertexCount, std::max(instanceCount, 1));
    if (points)
        m_Api.Disable(kGLESProgramPointSize);
}

bool GfxDeviceGLES::DrawNullGeometryIndirect(GfxPrimitiveType topology, ComputeBufferID argumentBuffer,
                                             uint32_t argumentOffset)
{
    const auto found = m_ComputeBuffers.find(argumentBuffer);
    // Every failed condition here gives the same message, including a device without compute
    // shaders or indirect draws.
    if (!HasCompute() || !GetGraphicsCaps().hasDrawIndirect || found == m_ComputeBuffers.end() ||
        found->second.buffer == 0)
    {
        ErrorString("Graphics.DrawProceduralIndirect: the argument buffer has no storage");
        return false;
    }
    ComputeBufferRecordGLES& record = found->second;
    // The whole 16-byte argument block must lie inside the buffer at a multiple of 4. In a 20-byte
    // buffer, offset 4 fits exactly (4 + 16 = 20) and offset 8 is refused.
    if ((argumentOffset & 3u) != 0 || static_cast<uint64_t>(argumentOffset) + kIndirectArgumentsSize > record.Size())
    {
        ErrorString(FormatString("Graphics.DrawProceduralIndirect: arguments at offset %u do not fit in the "
                                 "buffer's %llu bytes",
                                 argumentOffset, static_cast<unsigned long long>(record.Size()))
                        .c_str());
        return false;
    }
    // The flag stays set for the record's life, so later calls to BindStorageBuffer also check for
    // a command barrier on this buffer.
    record.indirectArguments = true;
    // If a shader filled the arguments, its write must be visible before the GPU fetches them as a
    // draw command.
    if (record.lastWrite > m_LastBarrier[kBarrierCommand])
        m_PendingBarriers |= 1u << kBarrierCommand;
    m_BarrierIssueMask = kIndirectDrawIssueMask;
    BeforeDrawCall();
    // OpenGL ES refuses indirect draws on the default vertex array: the
    // draw runs on an empty one of this context, and the default comes back.
    void* context = GetGLESContextGlue().GetCurrentContextGLES();
    // Vertex arrays are not shared between GL contexts, so each context gets its own. The lookup
    // inserts 0 for a context seen for the first time, and the reference lets the new name be
    // stored straight into the table.
    uint32_t& vertexArray = m_IndirectVertexArrays[context];
    if (vertexArray == 0)
        vertexArray = m_Api.CreateVertexArray();
    // The current binding is read from the driver so that the same array can be restored after the
    // draw, whichever it was.
    GLint previous = 0;
    GLES_CALL(m_Api, glGetIntegerv)(GL_VERTEX_ARRAY_BINDING, &previous);
    GLES_CALL(m_Api, glBindVertexArray)(vertexArray);
    m_Api.BindDrawIndirectBuffer(record.buffer);
    // OpenGL ES (levels 1-4) always takes gl_PointSize; only desktop levels
    // have the switch.
    const bool points = topology == kPrimitivePoints && (m_Level < 1 || m_Level > 4);
    if (points)
        m_Api.Enable(kGLESProgramPointSize);
    // The offset is counted in bytes from the start of the buffer bound as the draw-indirect
    // buffer, so that binding must stay in place until this call.
    m_Api.DrawArraysIndirect(topology, argumentOffset);
    if (points)
        m_Api.Disable(kGLESProgramPointSize);
    m_Api.BindDrawIndirectBuffer(0);
    GLES_CALL(m_Api, glBindVertexArray)(static_cast<GLuint>(previous));
    return true;
}
} // namespace Nuvra
