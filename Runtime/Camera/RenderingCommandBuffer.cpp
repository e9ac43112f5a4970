// Replays rendering command buffers. Records are read with bounds checks: a
// record whose fixed part or property block runs past the bytes in use, a
// negative block length other than -1 (0 and -1 mean "no block"), or a
// multi-target count outside 1..8 stops the buffer like an unknown kind, so
// a damaged stream never reads past its end.

#include "Runtime/Camera/RenderingCommandBuffer.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureTempPool.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace Nuvra
{
namespace
{
// Colour format a render texture must report before a shadow map sampling record may change it;
// with another value the record has no effect.
constexpr int32_t kShadowMapFormat = 3;
// Slots each multi-target record carries. The 8 is built into the record layout: three arrays of
// eight 4-byte fields start at offsets 8, 40 and 72 and end at 104, where the depth reference
// begins. Changing it means moving the offsets on the writing and the reading side together.
constexpr int32_t kMaxMultiTargets = 8;

// The attribute makes the compiler check the arguments against the format string: parameter 2 is
// the format, and its values start at parameter 3.
void LogOnce(uint32_t mode, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogOnce(uint32_t mode, const char* format, ...)
{
    // vsnprintf never writes more than the buffer holds and always terminates it, so a message
    // that embeds a long buffer name is cut at 511 characters.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    LogMessageOnce(EngineString(text), mode, 0);
}

// A bounds-checked view of one record.
class RecordReader
{
public:
    // start is the record's offset in the stream and size is the end of the whole stream, not of
    // the record. The offsets given to the readers below count from start.
    RecordReader(const uint8_t* data, uint64_t size, uint64_t start) : m_Data(data), m_Size(size), m_Start(start) {}
    // True when the record's first bytes lie inside the stream. The Read functions do no checking
    // of their own, so Execute asks this for the whole fixed part, and again with the property
    // block added, before it reads a field past the kind.
    bool Has(uint64_t bytes) const { return m_Start + bytes <= m_Size; }
    // Copies the field out with memcpy rather than through a cast pointer, because records are
    // only 4-byte aligned and an 8-byte value could otherwise be read misaligned. T has to be
    // trivially copyable and must match the width the builder wrote, such as int16_t for a mesh
    // record's pass.
    template <class T> T Read(uint64_t offset) const
    {
        T value;
        std::memcpy(&value, m_Data + m_Start + offset, sizeof(T));
        return value;
    }
    // Reads the 12-byte layout PutRef writes: instance ID, built-in type, then name ID.
    RenderTargetRef ReadRef(uint64_t offset) const
    {
        return RenderTargetRef{Read<int32_t>(offset), Read<int32_t>(offset + 4), Read<int32_t>(offset + 8)};
    }
    Matrix4x4f ReadMatrix(uint64_t offset) const
    {
        Matrix4x4f matrix;
        std::memcpy(matrix.m_Data, m_Data + m_Start + offset, sizeof(matrix.m_Data));
        return matrix;
    }
    const uint8_t* At(uint64_t offset) const { return m_Data + m_Start + offset; }
    uint64_t Start() const { return m_Start; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Start;
};

// Rounds up to a multiple of alignment, which must be a power of two for the mask to work. With
// alignment 4, 13 becomes 16 and 16 stays 16.
uint64_t AlignUp(uint64_t value, uint64_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

// Records hold instance IDs instead of pointers, so the object is looked up at replay time. ID 0
// skips the lookup, and an object of another type gives null through dynamic_cast; the draw cases
// treat null as a reason to skip the record.
template <class T> T* ResolveAs(int32_t instanceID)
{
    return instanceID != 0 ? dynamic_cast<T*>(ResolveInstanceId(instanceID)) : nullptr;
}

// The passes a record selects: false (with the error) for an index the material does not have.
bool SelectPasses(const Material& material, int32_t pass, const char* command, int32_t& first, int32_t& last)
{
    const int32_t count = material.GetPassCount();
    // -1 selects every pass. The range is half open, so a material with 3 passes gives first 0 and
    // last 3, and one with no passes gives an empty loop rather than an error.
    if (pass == -1)
    {
        first = 0;
        last = count;
        return true;
    }
    // A single pass becomes a range of one: pass 1 of 3 gives first 1 and last 2, while pass 3 of
    // 3 falls through to the error.
    if (pass >= 0 && pass < count)
    {
        first = pass;
        last = pass + 1;
        return true;
    }
    LogOnce(kLogModeError, "RenderingCommandBuffer: invalid pass index %i in %s", pass, command);
    return false;
}

// The render targets in use when a replay starts. The surfaces and the textures are kept side by
// side by slot, because RestoreTargets prefers to reactivate a texture and falls back on the raw
// surfaces.
struct SavedTargets
{
    RenderTargetSetup m_Setup;
    RenderTexture* m_Textures[kMaxColorRenderTargets] = {};
};

// Takes the snapshot before the first record runs, since any record may switch targets. Execute
// hands it to RestoreTargets only if a record did.
SavedTargets SaveTargets(GfxDevice& device)
{
    SavedTargets saved;
    // The count is held within 1 to kMaxColorRenderTargets, so slot 0 is always filled for
    // RestoreTargets to test and the loop stays inside both arrays.
    int32_t count = device.GetActiveRenderTargetCount();
    if (count < 1)
        count = 1;
    if (count > kMaxColorRenderTargets)
        count = kMaxColorRenderTargets;
    saved.m_Setup.m_ColorCount = count;
    for (int32_t i = 0; i < count; ++i)
    {
        saved.m_Setup.m_Color[i] = device.GetActiveRenderColorSurface(i);
        saved.m_Textures[i] = RenderTexture::GetActive(i);
    }
    saved.m_Setup.m_Depth = device.GetActiveRenderDepthSurface();
    saved.m_Setup.m_MipLevel = 0;
    saved.m_Setup.m_CubemapFace = -1;
    return saved;
}

// Chooses the simplest SetActive form that reproduces the snapshot: no texture at all, one
// texture, or the complete surface setup.
void RestoreTargets(GfxDevice& device, const SavedTargets& saved)
{
    // Neither a surface nor a texture was active in slot 0, so activating null brings that state
    // back.
    if (saved.m_Setup.m_Color[0] == nullptr && saved.m_Textures[0] == nullptr)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    // With one colour target the texture form is enough, provided the texture's colour surface is
    // still the one that was bound. If the two differ, for example because the texture now has
    // another surface, the saved surfaces are activated below instead.
    if (saved.m_Setup.m_ColorCount == 1 && (saved.m_Textures[0] == nullptr ||
                                            saved.m_Textures[0]->GetColorSurface() == saved.m_Setup.m_Color[0]))
    {
        RenderTexture::SetActive(saved.m_Textures[0], 0, -1, 0);
        return;
    }
    (void)device;
    RenderTexture::SetActive(saved.m_Setup, 0);
}

// The colour or depth surface a multi-target record takes for a resolved texture.
RenderSurfaceHandle SurfaceOf(GfxDevice& device, RenderTexture* texture, bool depth)
{
    // A render texture may exist without its surfaces, so they are created on demand; a handle
    // taken earlier would not refer to a usable surface.
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    // Tested again because Create can fail. A null texture and a failed creation both fall back to
    // the back buffer, with the depth flag choosing which of its surfaces is returned.
    if (texture == nullptr || !texture->IsCreated())
        return depth ? device.GetBackBufferDepthSurface() : device.GetBackBufferColorSurface();
    return depth ? texture->GetDepthSurface() : texture->GetColorSurface();
}
} // namespace

// A null name is stored as an empty string, because the messages below print m_Name with %s.
RenderingCommandBuffer::RenderingCommandBuffer(const char* name) : m_Name(name != nullptr ? name : "") {}

// The base is default constructed instead of copied, so the new buffer starts with base state of
// its own and does not inherit the reference count of the buffer it was made from.
RenderingCommandBuffer::RenderingCommandBuffer(const RenderingCommandBuffer& other)
    : ThreadSharedObject(), m_Stream(other.m_Stream), m_Temporaries(other.m_Temporaries), m_Name(other.m_Name)
{
}

// Gives the buffer's temporary textures back to the pool and forgets them. Execute does not do
// this when it ends, so temporaries outlive a replay until a release record, this call or
// ClearCommands drops them. Calling it twice is harmless because the list is empty the second
// time.
void RenderingCommandBuffer::ReleaseTemporaries(RenderingCommandBuffer& buffer)
{
    for (const TemporaryTextureEntry& entry : buffer.m_Temporaries)
        RenderTextureTempPool::ReleaseTempBuffer(entry.m_Texture);
    // Assigning a new array empties the list so no entry keeps pointing at a texture the pool may
    // hand out again.
    buffer.m_Temporaries = dynamic_array<TemporaryTextureEntry>(kMemRenderer);
}

// Refines a texture the caller has already looked up by instance ID. A built-in type overrides it,
// then a name ID other than -1 does, and with neither the caller's texture stands. True with a
// null texture is a valid answer, as when the camera has no target texture; false means the record
// should be skipped, and texture is then null.
bool RenderingCommandBuffer::ResolveTarget(RenderingCommandBuffer& buffer, int32_t type, int32_t nameID,
                                           const char* label, Texture*& texture)
{
    if (type >= kBuiltinTargetCurrentActive && type <= kBuiltinTargetLast)
    {
        // Built-in targets depend on the camera being rendered. Outside camera rendering there is
        // none, so the current active and camera target types return false and the record is
        // skipped without a warning.
        Camera* camera = GetCameraRenderManager().GetCurrentCamera();
        RenderTexture* result = nullptr;
        if (camera != nullptr)
        {
            if (type == kBuiltinTargetCurrentActive)
                result = RenderTexture::GetActive(0);
            else if (type == kBuiltinTargetCameraTarget)
                result = camera->GetCurrentTargetTexture();
            // The render loop's built-in slots 3..14 are filled by the
            // deferred loops only, which this device does not run.
        }
        texture = result;
        if (type <= kBuiltinTargetCameraTarget)
            return camera != nullptr || result != nullptr;
        LogOnce(kLogModeWarning, "CommandBuffer: built-in render texture type %i not found while executing %s (%s)",
                type, buffer.m_Name.c_str(), label);
        return false;
    }
    // No name was given, so the texture found by instance ID is kept, even when it is null.
    if (nameID == -1)
        return true;
    // Only this buffer's own list is searched. A temporary made by another buffer is not found by
    // name here, although GetTemporaryRT also published it as a global texture property for
    // shaders.
    for (const TemporaryTextureEntry& entry : buffer.m_Temporaries)
    {
        if (entry.m_NameID == nameID && entry.m_Texture != nullptr)
        {
            texture = entry.m_Texture;
            return true;
        }
    }
    texture = nullptr;
    // The name is looked up just for the message; an ID without a name, or with an empty one,
    // prints as <noninit>.
    const char* name = GetShaderPropertyName(nameID);
    LogOnce(kLogModeWarning, "CommandBuffer: temporary render texture %s not found while executing %s (%s)",
            name != nullptr && name[0] != '\0' ? name : "<noninit>", buffer.m_Name.c_str(), label);
    return false;
}

// Walks the stream from the start, decoding one record at a time: align, read the kind, validate
// sizes, run, advance. A record whose objects are missing is skipped and the replay goes on,
// whereas a malformed one ends it. Both ways reach the restoring code after the loop. Offsets and
// sizes here must match what the builder methods write.
void RenderingCommandBuffer::Execute(RenderingCommandBuffer& buffer, GlobalShaderState& passContext)
{
    const uint64_t used = buffer.m_Stream.GetSize();
    // An empty buffer returns before any device or pass state is saved or changed.
    if (used == 0)
        return;
    const uint8_t* data = buffer.m_Stream.GetData();
    GfxDevice& device = GetGfxDevice();
    DeviceMatricesScope matrices(device);
    const SavedTargets savedTargets = SaveTargets(device);
    bool targetChanged = false;
    RenderTexture* shadowmapToRestore = nullptr;
    int32_t shadowmapFilterMode = 0;
    const int32_t savedStencil = passContext.m_StencilEnable;
    // Every record runs with stencil enabled in the pass context; the caller's value is put back
    // at the end of the function.
    passContext.m_StencilEnable = 1;

    // Shared first step of each record that names a texture: the instance ID gives a starting
    // texture, then ResolveTarget applies the built-in type or the temporary's name over it.
    auto resolveTexture = [&](const RenderTargetRef& ref, const char* label, Texture*& texture) {
        texture = ResolveAs<Texture>(ref.m_InstanceID);
        return ResolveTarget(buffer, ref.m_BuiltinType, ref.m_NameID, label, texture);
    };

    uint64_t offset = 0;
    // The kind count is not a real kind, so an error message showing it as the previous command
    // tells that the very first record was the bad one.
    int32_t previous = kRenderCommandKindCount;
    while (offset < used)
    {
        // Mirrors the padding End writes before a record. Fewer than 4 bytes left cannot hold a
        // kind, so such a tail ends the loop without an error.
        offset = AlignUp(offset, 4);
        if (offset + 4 > used)
            break;
        RecordReader record(data, used, offset);
        const int32_t kind = record.Read<int32_t>(0);
        // Size of the record without its property block, the same number the matching builder
        // method gives to Begin. Zero marks an unknown kind and makes the record invalid below.
        uint64_t fixedSize = 0;
        switch (kind)
        {
            case kRenderCommandDrawRenderer: fixedSize = 16; break;
            case kRenderCommandDrawMesh: fixedSize = 84; break;
            case kRenderCommandDrawProcedural:
            case kRenderCommandDrawProceduralIndirect: fixedSize = 92; break;
            case kRenderCommandSetRenderTarget: fixedSize = 24; break;
            case kRenderCommandSetRenderTargetMulti: fixedSize = 124; break;
            case kRenderCommandBlit: fixedSize = 36; break;
            case kRenderCommandClear: fixedSize = 32; break;
            case kRenderCommandGetTemporaryRT: fixedSize = 36; break;
            case kRenderCommandReleaseTemporaryRT: fixedSize = 8; break;
            case kRenderCommandSetGlobalFloat: fixedSize = 12; break;
            case kRenderCommandSetGlobalVector: fixedSize = 24; break;
            case kRenderCommandSetGlobalMatrix: fixedSize = 72; break;
            case kRenderCommandSetGlobalTexture: fixedSize = 20; break;
            case kRenderCommandSetShadowmapSampling: fixedSize = 20; break;
            // The one size that depends on position. The callback pointer goes to a multiple of 8
            // in the stream, followed by 16 bytes for the pointer, the event ID and padding. At
            // offset 24 the pointer is 8 bytes in and the record takes 24 bytes; at offset 20 it
            // is 4 bytes in and the record takes 20.
            case kRenderCommandCallPluginEvent: fixedSize = AlignUp(offset + 4, 8) - offset + 16; break;
            default: fixedSize = 0; break;
        }
        // The property block of a draw record, when it has one.
        uint64_t blockLength = 0;
        // The order matters: the block length is itself a field of the fixed part, so it may be
        // read only once the fixed part is known to fit.
        bool valid = fixedSize != 0 && record.Has(fixedSize);
        if (valid && (kind == kRenderCommandDrawMesh || kind == kRenderCommandDrawProcedural ||
                      kind == kRenderCommandDrawProceduralIndirect))
        {
            // Draw records with a block field keep its length in their last 4 bytes, at 80 in an
            // 84-byte mesh record and at 88 in a 92-byte procedural one.
            const int32_t length = record.Read<int32_t>(fixedSize - 4);
            // 0 and -1 both mean no block; anything more negative is damage.
            if (length < -1)
                valid = false;
            else if (length > 0)
            {
                blockLength = static_cast<uint64_t>(length);
                valid = record.Has(AlignUp(fixedSize, 4) + blockLength);
            }
        }
        if (valid && kind == kRenderCommandSetRenderTargetMulti)
        {
            // The count drives the loop that fills the target slots, so it is limited here before
            // the record runs.
            const int32_t count = record.Read<int32_t>(4);
            valid = count >= 1 && count <= kMaxMultiTargets;
        }
        if (!valid)
        {
            LogOnce(kLogModeError, "Unknown RenderingCommandBuffer command: %d (previous command: %d) in %s", kind,
                    previous, buffer.m_Name.c_str());
            // Without a known size the next record cannot be located, so this break leaves the
            // while loop. The breaks inside the switch below leave only the switch, and the replay
            // then moves to the next record.
            break;
        }
        // Made anew for each record, so one draw's properties cannot carry over into the next.
        ShaderPropertySheet properties(kMemTempAlloc);
        const bool hasBlock = blockLength > 0;
        if (hasBlock)
            properties.ReadFlatInPlace(record.At(AlignUp(fixedSize, 4)), blockLength);

        switch (kind)
        {
            case kRenderCommandDrawRenderer:
            {
                Material* material = ResolveAs<Material>(record.Read<int32_t>(8));
                BaseRenderer* renderer = ResolveAs<BaseRenderer>(record.Read<int32_t>(4));
                if (material == nullptr || renderer == nullptr)
                    break;
                int32_t first = 0, last = 0;
                // The sub-mesh and pass of this record are 16-bit fields sharing one 4-byte word,
                // at 12 and 14.
                if (!SelectPasses(*material, record.Read<int16_t>(14), "DrawRenderer", first, last))
                    break;
                AABB bounds;
                renderer->GetUpdatedBounds(bounds);
                device.SetWorldMatrixAndType(renderer->GetWorldMatrix(), renderer->GetTransformType());
                const int32_t subMesh = renderer->GetSubsetIndex(record.Read<int16_t>(12));
                // A pass whose SetPass returns null is left out and the remaining ones are still
                // drawn. The returned program also supplies the vertex channels the draw needs, so
                // the pass has to be set first.
                for (int32_t pass = first; pass < last; ++pass)
                    if (const Vornish::SubProgram* program = material->SetPass(pass, passContext, 0))
                        renderer->Render(subMesh, ChannelsOf(*program));
                break;
            }
            case kRenderCommandDrawMesh:
            {
                Material* material = ResolveAs<Material>(record.Read<int32_t>(72));
                Mesh* mesh = ResolveAs<Mesh>(record.Read<int32_t>(68));
                if (material == nullptr || mesh == nullptr)
                    break;
                int32_t first = 0, last = 0;
                if (!SelectPasses(*material, record.Read<int16_t>(78), "DrawMesh", first, last))
                    break;
                device.SetWorldMatrixAndType(record.ReadMatrix(4), 1);
                for (int32_t pass = first; pass < last; ++pass)
                {
                    const Vornish::SubProgram* program = material->SetPass(pass, passContext, 0);
                    if (program == nullptr)
                        continue;
                    // Applied inside the loop, after SetPass has succeeded, so a skipped pass
                    // sends no properties and each drawn pass gets them.
                    if (hasBlock)
                        device.SetShaderPropertiesCopied(properties);
                    DrawMesh(ChannelsOf(*program), *mesh, record.Read<int16_t>(76));
                }
                break;
            }
            case kRenderCommandDrawProcedural:
            case kRenderCommandDrawProceduralIndirect:
            {
                Material* material = ResolveAs<Material>(record.Read<int32_t>(68));
                if (material == nullptr)
                    break;
                // Both procedural kinds share one layout. Only the words at 80 and 84 differ in
                // meaning: vertex and instance counts for the direct kind, a compute buffer and an
                // offset into it for the indirect one.
                const bool indirect = kind == kRenderCommandDrawProceduralIndirect;
                int32_t first = 0, last = 0;
                if (!SelectPasses(*material, record.Read<int32_t>(72),
                                  indirect ? "DrawProceduralIndirect" : "DrawProcedural", first, last))
                    break;
                device.SetWorldMatrixAndType(record.ReadMatrix(4), 1);
                const GfxPrimitiveType topology = static_cast<GfxPrimitiveType>(record.Read<int32_t>(76));
                for (int32_t pass = first; pass < last; ++pass)
                {
                    if (material->SetPass(pass, passContext, 0) == nullptr)
                        continue;
                    if (hasBlock)
                        device.SetShaderPropertiesCopied(properties);
                    if (indirect)
                        DrawProceduralIndirect(topology, record.Read<uint32_t>(80), record.Read<uint32_t>(84));
                    else
                        DrawProcedural(topology, record.Read<int32_t>(80), record.Read<int32_t>(84));
                }
                break;
            }
            case kRenderCommandSetRenderTarget:
            {
                Texture* texture = nullptr;
                if (!resolveTexture(record.ReadRef(4), "SetRenderTarget", texture))
                    break;
                // Null is accepted and activates no texture, but a texture that exists and is not
                // a render texture cannot be a target, so the current target is kept.
                if (texture != nullptr && dynamic_cast<RenderTexture*>(texture) == nullptr)
                    break;
                RenderTexture::SetActive(dynamic_cast<RenderTexture*>(texture), record.Read<int32_t>(16),
                                         record.Read<int32_t>(20), 0);
                // Set only after the switch has happened, so a buffer that never changes targets
                // costs no restore.
                targetChanged = true;
                break;
            }
            case kRenderCommandSetRenderTargetMulti:
            {
                const int32_t count = record.Read<int32_t>(4);
                RenderTargetSetup setup;
                setup.m_ColorCount = count;
                bool resolved = true;
                // Stops at the first reference that cannot be resolved. Nothing has been activated
                // yet, so the record is then dropped as a whole and the earlier targets stay
                // bound.
                for (int32_t i = 0; i < count && resolved; ++i)
                {
                    Texture* texture = nullptr;
                    // The three fields of a reference lie in separate arrays of eight, not next to
                    // each other: for slot 2 they are at 16, 48 and 80.
                    const RenderTargetRef ref{record.Read<int32_t>(8 + 4 * i), record.Read<int32_t>(40 + 4 * i),
                                              record.Read<int32_t>(72 + 4 * i)};
                    resolved = resolveTexture(ref, "SetRenderTarget color buffer", texture);
                    setup.m_Color[i] = SurfaceOf(device, dynamic_cast<RenderTexture*>(texture), false);
                }
                Texture* depth = nullptr;
                if (resolved)
                    resolved = resolveTexture(record.ReadRef(104), "SetRenderTarget depth buffer", depth);
                if (!resolved)
                    break;
                setup.m_Depth = SurfaceOf(device, dynamic_cast<RenderTexture*>(depth), true);
                setup.m_MipLevel = record.Read<int32_t>(116);
                setup.m_CubemapFace = record.Read<int32_t>(120);
                RenderTexture::SetActive(setup, 0);
                targetChanged = true;
                break;
            }
            case kRenderCommandBlit:
            {
                Texture* source = nullptr;
                if (!resolveTexture(record.ReadRef(4), "Blit source", source))
                    break;
                Texture* destination = nullptr;
                if (!resolveTexture(record.ReadRef(16), "Blit destination", destination))
                    break;
                // The source may be any texture, but the destination has to be a render texture;
                // another type becomes null here, the same value an unset destination gives.
                RenderTexture* target = dynamic_cast<RenderTexture*>(destination);
                // Without a material the plain copy is used, and the pass stored in the record
                // then plays no part.
                if (Material* material = ResolveAs<Material>(record.Read<int32_t>(28)))
                    Nuvra::Blit(source, target, material, record.Read<int16_t>(32), true, -1, Vector2f(1.0f, 1.0f),
                                Vector2f(0.0f, 0.0f));
                else
                    Nuvra::Blit(source, target);
                targetChanged = true;
                break;
            }
            case kRenderCommandClear:
            {
                const ColorRGBA color(record.Read<float>(4), record.Read<float>(8), record.Read<float>(12),
                                      record.Read<float>(16));
                device.Clear(record.Read<uint32_t>(20), color, record.Read<float>(24), record.Read<int32_t>(28));
                break;
            }
            case kRenderCommandGetTemporaryRT:
            {
                const int32_t nameID = record.Read<int32_t>(4);
                // The arguments do not follow the record's field order: the depth buffer bits at
                // 20 go in before the format at 16.
                RenderTexture* texture = RenderTextureTempPool::GetTempBuffer(
                    record.Read<int32_t>(8), record.Read<int32_t>(12), record.Read<int32_t>(20),
                    record.Read<int32_t>(16), 0, record.Read<int32_t>(28), record.Read<int32_t>(32));
                // When the pool gives nothing, no entry is added, so later records using this name
                // find no temporary, log the warning and are skipped.
                if (texture == nullptr)
                    break;
                texture->SetFilterMode(record.Read<int32_t>(24));
                // The texture is reachable in two ways: shaders read it as a global property, and
                // later records of this buffer find it by name in m_Temporaries. That list is also
                // what returns it to the pool.
                passContext.GetProperties().SetTexture(nameID, texture);
                buffer.m_Temporaries.push_back(TemporaryTextureEntry{nameID, texture});
                break;
            }
            case kRenderCommandReleaseTemporaryRT:
            {
                const int32_t nameID = record.Read<int32_t>(4);
                // Drops one entry for each release record. The last entry is moved into the gap,
                // which avoids shifting the rest but changes the list's order; a name that is not
                // present is ignored.
                for (size_t i = 0; i < buffer.m_Temporaries.size(); ++i)
                {
                    if (buffer.m_Temporaries[i].m_NameID != nameID)
                        continue;
                    RenderTextureTempPool::ReleaseTempBuffer(buffer.m_Temporaries[i].m_Texture);
                    buffer.m_Temporaries[i] = buffer.m_Temporaries.back();
                    buffer.m_Temporaries.pop_back();
                    break;
                }
                break;
            }
            case kRenderCommandSetGlobalFloat:
                passContext.GetProperties().SetFloat(record.Read<int32_t>(4), 0, record.Read<float>(8));
                break;
            case kRenderCommandSetGlobalVector:
                passContext.GetProperties().SetVector(record.Read<int32_t>(4),
                                                      Vector4f(record.Read<float>(8), record.Read<float>(12),
                                                               record.Read<float>(16), record.Read<float>(20)),
                                                      0);
                break;
            case kRenderCommandSetGlobalMatrix:
                passContext.GetProperties().SetMatrix(record.Read<int32_t>(4), record.ReadMatrix(8));
                break;
            case kRenderCommandSetGlobalTexture:
            {
                Texture* texture = nullptr;
                // A reference that resolves to null still sets the property, to null. Only a
                // failed resolve leaves the earlier value in place.
                if (resolveTexture(record.ReadRef(8), "SetGlobalTexture", texture))
                    passContext.GetProperties().SetTexture(record.Read<int32_t>(4), texture);
                break;
            }
            case kRenderCommandSetShadowmapSampling:
            {
                Texture* texture = nullptr;
                if (!resolveTexture(record.ReadRef(4), "Shadowmap", texture))
                    break;
                RenderTexture* shadowmap = dynamic_cast<RenderTexture*>(texture);
                // The null test comes first, so a missing texture or one that is not a render
                // texture never has its format asked for.
                if (shadowmap == nullptr || shadowmap->GetColorFormat() != kShadowMapFormat)
                    break;
                const int32_t mode = record.Read<int32_t>(16);
                shadowmap->SetShadowSamplingMode(mode);
                shadowmapFilterMode = shadowmap->GetSettings().m_FilterMode;
                if (mode == 1)
                    shadowmap->SetFilterMode(0);
                shadowmapToRestore = shadowmap;
                break;
            }
            case kRenderCommandCallPluginEvent:
            {
                // Recomputed from the record's offset in the stream, just as the size was above,
                // because the gap between the kind and the pointer is either 4 or 8 bytes.
                const uint64_t pointerOffset = AlignUp(offset + 4, 8) - offset;
                RenderPluginEventCallback callback = record.Read<RenderPluginEventCallback>(pointerOffset);
                const int32_t eventID = record.Read<int32_t>(pointerOffset + 8);
                // The begin and end calls bracket foreign code that uses the graphics API
                // directly. They run as a pair even when the callback is null.
                device.BeginExternalRendering();
                if (callback != nullptr)
                    callback(eventID);
                device.EndExternalRendering();
                break;
            }
            default: break;
        }
        // Moves past the record as the builder laid it out. A mesh record with a 10-byte block
        // covers 84 + 10 = 94 bytes, rounded up to 96; without a block just the fixed 84 are
        // skipped.
        offset += hasBlock ? AlignUp(AlignUp(fixedSize, 4) + blockLength, 4) : fixedSize;
        previous = kind;
    }

    if (shadowmapToRestore != nullptr)
    {
        shadowmapToRestore->SetShadowSamplingMode(0);
        shadowmapToRestore->SetFilterMode(shadowmapFilterMode);
    }
    if (targetChanged)
        RestoreTargets(device, savedTargets);
    passContext.m_StencilEnable = savedStencil;
}

// Creates one empty list per event up front, so an event number can index m_Lists directly and the
// number of lists never changes afterwards.
CommandBufferEventLists::CommandBufferEventLists(int32_t eventCount) : m_EventCount(eventCount)
{
    m_Lists.reserve(static_cast<size_t>(eventCount));
    for (int32_t i = 0; i < eventCount; ++i)
        m_Lists.emplace_back(kMemDynamicArray);
}

// Copies the buffers themselves rather than sharing them, so commands added to one camera's buffer
// do not show up in the other set. Null entries and failed allocations are left out.
CommandBufferEventLists::CommandBufferEventLists(const CommandBufferEventLists& other)
    : CommandBufferEventLists(other.m_EventCount)
{
    for (int32_t event = 0; event < m_EventCount; ++event)
        for (RenderingCommandBuffer* buffer : other.m_Lists[static_cast<size_t>(event)])
            if (buffer != nullptr)
                if (RenderingCommandBuffer* copy = NUVRA_NEW(RenderingCommandBuffer, kMemNewDelete)(*buffer))
                    m_Lists[static_cast<size_t>(event)].push_back(copy);
}

CommandBufferEventLists::~CommandBufferEventLists()
{
    ReleaseAllBuffers();
}

// Runs one event's buffers in the order they were added. The event must be within 0 to the event
// count minus 1, as it indexes the lists directly.
void CommandBufferEventLists::ExecuteEventBuffers(int32_t event, GlobalShaderState& passContext)
{
    // A callback inside a buffer may change the list: run over a copy that
    // holds its own references.
    dynamic_array<RenderingCommandBuffer*> buffers(m_Lists[static_cast<size_t>(event)]);
    // References are taken on all the buffers before the first one runs, because a callback in the
    // first may remove a later one from the list and drop its last reference there.
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->AddRef();
    for (RenderingCommandBuffer* buffer : buffers)
        RenderingCommandBuffer::Execute(*buffer, passContext);
    // Released only after every buffer has run; a buffer removed meanwhile may be destroyed here.
    for (RenderingCommandBuffer* buffer : buffers)
        buffer->Release(kMemNewDelete);
}

void CommandBufferEventLists::ReleaseAllTemporaries()
{
    for (dynamic_array<RenderingCommandBuffer*>& list : m_Lists)
        for (RenderingCommandBuffer* buffer : list)
            RenderingCommandBuffer::ReleaseTemporaries(*buffer);
}

void CommandBufferEventLists::ReleaseAllBuffers()
{
    for (int32_t event = 0; event < m_EventCount; ++event)
        RemoveCommandBuffers(event);
}

// The list takes its own reference, so the caller keeps and must still release the one it holds.
// The same buffer may be added more than once; it then runs once per entry and holds one reference
// for each.
bool CommandBufferEventLists::AddCommandBuffer(int32_t event, RenderingCommandBuffer* buffer)
{
    if (buffer == nullptr || event < 0 || event >= m_EventCount)
        return false;
    buffer->AddRef();
    m_Lists[static_cast<size_t>(event)].push_back(buffer);
    return true;
}

// Removes every entry for this buffer, not just the first, and releases one reference per entry to
// match AddCommandBuffer. The other buffers keep their order, which is their execution order.
void CommandBufferEventLists::RemoveCommandBuffer(int32_t event, RenderingCommandBuffer* buffer)
{
    if (event < 0 || event >= m_EventCount)
        return;
    dynamic_array<RenderingCommandBuffer*>& list = m_Lists[static_cast<size_t>(event)];
    dynamic_array<RenderingCommandBuffer*> kept(kMemDynamicArray);
    for (RenderingCommandBuffer* entry : list)
    {
        if (entry == buffer)
            entry->Release(kMemNewDelete);
        else
            kept.push_back(entry);
    }
    list = std::move(kept);
}

void CommandBufferEventLists::RemoveCommandBuffers(int32_t event)
{
    if (event < 0 || event >= m_EventCount)
        return;
    // The list is emptied before any buffer is released, so whatever a buffer's destruction sets
    // off finds no entry pointing at it.
    dynamic_array<RenderingCommandBuffer*> dropped(std::move(m_Lists[static_cast<size_t>(event)]));
    m_Lists[static_cast<size_t>(event)] = dynamic_array<RenderingCommandBuffer*>(kMemDynamicArray);
    for (RenderingCommandBuffer* buffer : dropped)
        buffer->Release(kMemNewDelete);
}

// Builder ---------------------------------------------------------------

void RenderingCommandBufferBuilder::Begin(int32_t kind, uint32_t fixedSize)
{
    // Clearing the record keeps unused bytes at a defined zero, such as the last two of a blit
    // record, whose fields end at 34 of 36. fixedSize must fit m_Record; the largest used here is
    // 124 bytes.
    std::memset(m_Record, 0, sizeof(m_Record));
    m_RecordSize = fixedSize;
    m_Block = nullptr;
    m_BlockSize = 0;
    Put(0, &kind, 4);
}

// Copies a field to its offset within the record being built. Neither offset nor size is checked,
// so callers must stay inside the size they gave to Begin.
void RenderingCommandBufferBuilder::Put(uint32_t offset, const void* bytes, uint32_t size)
{
    std::memcpy(m_Record + offset, bytes, size);
}

void RenderingCommandBufferBuilder::PutRef(uint32_t offset, const RenderTargetRef& ref)
{
    Put(offset, &ref.m_InstanceID, 4);
    Put(offset + 4, &ref.m_BuiltinType, 4);
    Put(offset + 8, &ref.m_NameID, 4);
}

// Flattens the properties into temporary memory that End appends after the fixed part and then
// frees, so each call must be followed by End. Null or empty properties store length 0, which
// Execute reads as no block.
void RenderingCommandBufferBuilder::PutBlock(uint32_t lengthOffset, const ShaderPropertySheet* properties)
{
    int32_t length = 0;
    if (properties != nullptr && properties->GetEntryCount() > 0)
    {
        m_BlockSize = static_cast<uint32_t>(properties->GetFlatSize());
        m_Block = static_cast<uint8_t*>(NUVRA_MALLOC(kMemTempAlloc, m_BlockSize));
        // If the allocation fails the length stays 0 and the draw is recorded without its
        // properties, keeping the stream readable.
        if (m_Block == nullptr)
            m_BlockSize = 0;
        else
            properties->WriteFlat(m_Block);
        length = static_cast<int32_t>(m_BlockSize);
    }
    Put(lengthOffset, &length, 4);
}

// Appends the finished record to the stream. Until this call nothing of the record is visible to
// Execute, so every builder method ends with it.
void RenderingCommandBufferBuilder::End()
{
    CommandDataStream& stream = m_Buffer.GetStream();
    static const uint8_t kZeros[8] = {};
    // Records start at multiples of 4, where Execute looks for them. The padding is at most 3
    // bytes, well within kZeros.
    const uint64_t padding = AlignUp(stream.GetSize(), 4) - stream.GetSize();
    if (padding != 0)
        stream.Append(kZeros, padding);
    stream.Append(m_Record, m_RecordSize);
    if (m_Block != nullptr)
    {
        stream.Append(m_Block, m_BlockSize);
        // Pads after the block but leaves the stored length unpadded: a 10-byte block is followed
        // by 2 zeros, and Execute adds the same rounding when it advances.
        const uint64_t tail = AlignUp(m_BlockSize, 4) - m_BlockSize;
        if (tail != 0)
            stream.Append(kZeros, tail);
        NUVRA_FREE(kMemTempAlloc, m_Block);
        m_Block = nullptr;
    }
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::DrawRenderer(int32_t rendererID, int32_t materialID,
                                                                           int16_t subMesh, int16_t pass)
{
    Begin(kRenderCommandDrawRenderer, 16);
    Put(4, &rendererID, 4);
    Put(8, &materialID, 4);
    Put(12, &subMesh, 2);
    Put(14, &pass, 2);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::DrawMesh(const Matrix4x4f& matrix, int32_t meshID,
                                                                       int32_t materialID, int16_t subMesh,
                                                                       int16_t pass,
                                                                       const ShaderPropertySheet* properties)
{
    Begin(kRenderCommandDrawMesh, 84);
    Put(4, matrix.m_Data, 64);
    Put(68, &meshID, 4);
    Put(72, &materialID, 4);
    Put(76, &subMesh, 2);
    Put(78, &pass, 2);
    PutBlock(80, properties);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::DrawProcedural(const Matrix4x4f& matrix,
                                                                             int32_t materialID, int32_t pass,
                                                                             int32_t topology, int32_t vertexCount,
                                                                             int32_t instanceCount,
                                                                             const ShaderPropertySheet* properties)
{
    Begin(kRenderCommandDrawProcedural, 92);
    Put(4, matrix.m_Data, 64);
    Put(68, &materialID, 4);
    Put(72, &pass, 4);
    Put(76, &topology, 4);
    Put(80, &vertexCount, 4);
    Put(84, &instanceCount, 4);
    PutBlock(88, properties);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::DrawProceduralIndirect(
    const Matrix4x4f& matrix, int32_t materialID, int32_t pass, int32_t topology, uint32_t computeBuffer,
    int32_t argumentsOffset, const ShaderPropertySheet* properties)
{
    Begin(kRenderCommandDrawProceduralIndirect, 92);
    Put(4, matrix.m_Data, 64);
    Put(68, &materialID, 4);
    Put(72, &pass, 4);
    Put(76, &topology, 4);
    Put(80, &computeBuffer, 4);
    Put(84, &argumentsOffset, 4);
    PutBlock(88, properties);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetRenderTarget(const RenderTargetRef& target,
                                                                              int32_t mip, int32_t face)
{
    Begin(kRenderCommandSetRenderTarget, 24);
    PutRef(4, target);
    Put(16, &mip, 4);
    Put(20, &face, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetRenderTargetMulti(const RenderTargetRef* colors,
                                                                                   int32_t colorCount,
                                                                                   const RenderTargetRef& depth,
                                                                                   int32_t mip, int32_t face)
{
    // Forced into the 1 to 8 range that Execute accepts, since a count outside it would stop the
    // whole replay at this record.
    if (colorCount < 1)
        colorCount = 1;
    if (colorCount > kMaxMultiTargets)
        colorCount = kMaxMultiTargets;
    Begin(kRenderCommandSetRenderTargetMulti, 124);
    Put(4, &colorCount, 4);
    for (int32_t i = 0; i < kMaxMultiTargets; ++i)
    {
        // All eight slots are written whatever the count, which keeps the record at a fixed size.
        // Slots past the count, or every slot when colors is null, get a default reference.
        const RenderTargetRef ref = colors != nullptr && i < colorCount ? colors[i] : RenderTargetRef{};
        Put(8 + 4 * i, &ref.m_InstanceID, 4);
        Put(40 + 4 * i, &ref.m_BuiltinType, 4);
        Put(72 + 4 * i, &ref.m_NameID, 4);
    }
    PutRef(104, depth);
    Put(116, &mip, 4);
    Put(120, &face, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::Blit(const RenderTargetRef& source,
                                                                   const RenderTargetRef& destination,
                                                                   int32_t materialID, int16_t pass)
{
    Begin(kRenderCommandBlit, 36);
    PutRef(4, source);
    PutRef(16, destination);
    Put(28, &materialID, 4);
    Put(32, &pass, 2);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::Clear(uint32_t flags, const Vector4f& color,
                                                                    float depth, int32_t stencil)
{
    Begin(kRenderCommandClear, 32);
    const float rgba[4] = {color.x, color.y, color.z, color.w};
    Put(4, rgba, 16);
    Put(20, &flags, 4);
    Put(24, &depth, 4);
    Put(28, &stencil, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::GetTemporaryRT(int32_t nameID, int32_t width,
                                                                             int32_t height, int32_t format,
                                                                             int32_t depthBuffer, int32_t filterMode,
                                                                             int32_t readWrite, int32_t antiAliasing)
{
    Begin(kRenderCommandGetTemporaryRT, 36);
    // The array order is the record layout: entry 0 lands at offset 4 and entry 7 at 32, so
    // reordering it would change what Execute reads.
    const int32_t fields[8] = {nameID, width, height, format, depthBuffer, filterMode, readWrite, antiAliasing};
    Put(4, fields, sizeof(fields));
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::ReleaseTemporaryRT(int32_t nameID)
{
    Begin(kRenderCommandReleaseTemporaryRT, 8);
    Put(4, &nameID, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetGlobalFloat(int32_t nameID, float value)
{
    Begin(kRenderCommandSetGlobalFloat, 12);
    Put(4, &nameID, 4);
    Put(8, &value, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetGlobalVector(int32_t nameID, const Vector4f& value)
{
    Begin(kRenderCommandSetGlobalVector, 24);
    Put(4, &nameID, 4);
    const float xyzw[4] = {value.x, value.y, value.z, value.w};
    Put(8, xyzw, 16);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetGlobalMatrix(int32_t nameID,
                                                                              const Matrix4x4f& value)
{
    Begin(kRenderCommandSetGlobalMatrix, 72);
    Put(4, &nameID, 4);
    Put(8, value.m_Data, 64);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetGlobalTexture(int32_t nameID,
                                                                               const RenderTargetRef& texture)
{
    Begin(kRenderCommandSetGlobalTexture, 20);
    Put(4, &nameID, 4);
    PutRef(8, texture);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::SetShadowmapSampling(const RenderTargetRef& shadowmap,
                                                                                   int32_t mode)
{
    Begin(kRenderCommandSetShadowmapSampling, 20);
    PutRef(4, shadowmap);
    Put(16, &mode, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::CallPluginEvent(RenderPluginEventCallback callback,
                                                                              int32_t eventID)
{
    // The pointer sits at the first multiple of 8 after the kind, counted
    // from the stream's start.
    const uint64_t start = AlignUp(m_Buffer.GetStream().GetSize(), 4);
    const uint32_t pointerOffset = static_cast<uint32_t>(AlignUp(start + 4, 8) - start);
    Begin(kRenderCommandCallPluginEvent, pointerOffset + 16);
    Put(pointerOffset, &callback, sizeof(callback));
    Put(pointerOffset + 8, &eventID, 4);
    End();
    return *this;
}

RenderingCommandBufferBuilder& RenderingCommandBufferBuilder::ClearCommands()
{
    // Temporaries go back to the pool first, because clearing the stream also removes the release
    // records that would have returned them.
    RenderingCommandBuffer::ReleaseTemporaries(m_Buffer);
    // Destroys the stream and builds an empty one in the same storage, so m_Buffer stays the same
    // object and references to it remain valid. Pointers into the old stream data do not.
    m_Buffer.GetStream().~CommandDataStream();
    new (&m_Buffer.GetStream()) CommandDataStream();
    return *this;
}
} // namespace Nuvra
