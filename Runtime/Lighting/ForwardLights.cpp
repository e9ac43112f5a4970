/*
 * Splits the lights that reach an object into a main light, pixel lights, vertex lights and
 * spherical harmonics, and writes the shader values for each kind. AssignForwardLights makes one
 * split and appends it to a byte buffer as a block, followed by pointers to its pixel lights and
 * then its vertex lights; ScheduleForwardLightsBlocks does this for all visible nodes on jobs.
 * SetupForwardBaseLights later reads such a block, SetupLightForPass sets up a single light, and
 * SetupVertexLights serves objects lit per vertex. The lights are taken in list order, and the
 * fades compare neighbours in that list, so it has to run from most to least important.
 */
#include "Runtime/Lighting/ForwardLights.h"

#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Math/SphericalHarmonicsL2.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/RendererLighting.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <string>

namespace Nuvra
{
namespace
{
constexpr int32_t kActiveLightRealtime = 0;
constexpr int32_t kActiveLightBaked = 2;
// Four, because the base pass packs its vertex lights into the four lanes of one vector per value.
constexpr int kMaxForwardVertexLights = 4;
constexpr int kMaxVertexLitLights = 8;
// Two importances this far apart never blend (one of them is an important
// or a not-important light).
constexpr float kNoBlendGap = 1000.0f;
// Ranges are raised to at least this before they divide, so a range of 0 gives a huge but finite
// number; its square still fits a float.
constexpr float kSmallestRange = 1e-8f;

// A name the built-in table does not know is passed over silently, so callers need not check.
void SetBuiltinVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    const int index = FindBuiltinVector(name);
    if (index >= 0)
        values.m_Vectors[index] = value;
}

int Keyword(const char* name)
{
    return ShaderKeywordMap::Create(name);
}



// Decides whether an object's ambient comes from light probes. It also keeps baked main lights off
// such objects.
bool UsesProbes(const BaseRenderer& renderer, uint8_t flags)
{
    const bool positions = (flags & kForwardProbePositions) != 0;
    const bool tetrahedra = (flags & kForwardProbeTetrahedra) != 0;
    // Indices from 0xFFFE up stand for no lightmap. An object with a real index in either set gets
    // no probe light.
    if (renderer.GetLightmapIndex() < 0xFFFE || renderer.GetRealtimeLightmapIndex() < 0xFFFE)
        return false;
    switch (renderer.GetLightProbeUsage())
    {
    case 1:
        return positions && tetrahedra;
    case 2:
        return positions;
    default:
        return false;
    }
}
} // namespace

// At most one of these variants may be on at a time, so each function that picks one calls this
// first.
void ClearLightKeywords(ShaderKeywordSet& keywords)
{
    static const char* const kNames[5] = {"SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE"};
    for (const char* name : kNames)
        keywords.Disable(Keyword(name));
}

// Adds one light to the object's harmonics as if it came from a single direction. For a local
// light that direction and its strength are taken at the centre of the object's bounds.
void AddLightToSH(const VisibleNode& node, const SharedLightData& light, float sh[27], float weight)
{
    Vector3f direction;
    float scale = weight;
    if (light.m_Type == kLightDirectional)
        direction = -light.GetForward();
    else
    {
        const Vector3f v = light.GetWorldPosition() - node.m_WorldAABB.m_Center;
        const float length = Magnitude(v);
        // A light almost at the centre has no usable direction; the zero vector avoids dividing by
        // a length near 0.
        direction = length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
        // The squared half diagonal of the bounds. It acts as the smallest squared distance, so a
        // light inside a big object does not light all of it at full strength.
        const float e = SqrMagnitude(node.m_WorldAABB.m_Extent);
        const float range = std::max(light.m_Range, kSmallestRange);
        const float rangeSquared = range * range;
        // The falloff is 1 / (1 + 25 d² / r²). For a small object and a range of 10, distance 2
        // gives 0.5 and distance 10 gives 1/26, about 0.04.
        float a = 1.0f / (25.0f / rangeSquared * std::max(length * length, e) + 1.0f);
        // A light smaller than the object reaches just a part of it, so it is weakened again: a
        // squared half diagonal of 400 against a squared range of 100 leaves a quarter.
        if (e > rangeSquared)
            a *= rangeSquared / e;
        scale *= a;
    }
    SphericalHarmonicsL2 probe;
    std::memcpy(probe.m_Coefficients, sh, sizeof(probe.m_Coefficients));
    const ColorRGBA colour(light.m_FinalColor[0] * scale, light.m_FinalColor[1] * scale,
                           light.m_FinalColor[2] * scale, 1.0f);
    probe.AddDirectionalLight(direction, colour);
    std::memcpy(sh, probe.m_Coefficients, sizeof(probe.m_Coefficients));
}

namespace
{
// Most objects are reached by a handful of lights.
constexpr size_t kInlineLights = 32;

// An empty list over the storage; it moves to the heap only when it outgrows it.
template <class T> void StartOnStack(dynamic_array<T>& list, T (&storage)[kInlineLights])
{
    // The whole array is taken over as the list's storage, then the size goes back to 0 so that
    // pushes fill it from the start. The storage must outlive the list.
    list.assign_external(storage, storage + kInlineLights);
    list.resize_uninitialized(0);
}
} // namespace

// Returns the byte offset of the new block in the buffer. An offset is given because later appends
// can move the buffer. The node must have a renderer, and active must stay unmoved while the block
// is in use, since the block points into it.
size_t AssignForwardLights(dynamic_array<uint8_t>& buffer, const LightIndexImportance* lights, int32_t count,
                           const ActiveLights& active, const VisibleNode& node, bool hasOffScreenLights,
                           const ForwardLightsSettings& settings)
{
    const BaseRenderer& renderer = *node.m_Renderer;
    const uint8_t flags = settings.m_Flags;
    const bool lightmapped = (flags & kForwardLightmapped) != 0;
    const bool vertexLitOnly = (flags & kForwardVertexLitOnly) != 0;
    const bool noAddPass = (flags & kForwardNoAddPass) != 0;
    // The mask keeps the shift below 32, where shifting a 32-bit value is defined.
    const uint32_t layerBit = 1u << (renderer.GetLayer() & 31);
    const bool usesProbes = UsesProbes(renderer, flags);
    // Quality data may hold 0 or a negative count: both mean no automatic pixel lights.
    const int32_t pixelLimit = std::max(settings.m_PixelLightCount, 0);

    // Off-screen lights only light objects drawn per vertex: drop them here.
    // The lists start in storage on the stack: splitting thousands of
    // objects on several jobs at once must not queue them on the allocator.
    LightIndexImportance candidateStorage[kInlineLights];
    // These arrays are declared before the lists that use them, so they are destroyed after them.
    const ActiveLight* pixelStorage[kInlineLights];
    const ActiveLight* vertexStorage[kInlineLights];
    dynamic_array<LightIndexImportance> candidates(kMemTempJobAlloc);
    dynamic_array<const ActiveLight*> pixel(kMemTempJobAlloc);
    dynamic_array<const ActiveLight*> vertex(kMemTempJobAlloc);
    StartOnStack(candidates, candidateStorage);
    StartOnStack(pixel, pixelStorage);
    StartOnStack(vertex, vertexStorage);
    // The kept lights are copied in order, and both pointer and count switch to the copy. Every
    // index below, including the neighbours used for fading, then refers to the filtered list.
    if (!vertexLitOnly && hasOffScreenLights)
    {
        for (int32_t j = 0; j < count; ++j)
            if (!active.lights[lights[j].m_Index].offScreen)
                candidates.push_back(lights[j]);
        lights = candidates.data();
        count = static_cast<int32_t>(candidates.size());
    }

    ForwardLightsBlock block;
    // Captured by reference, so both helpers follow the switch to the filtered list made above.
    auto light = [&](int32_t j) -> const ActiveLight& { return active.lights[lights[j].m_Index]; };
    auto importance = [&](int32_t j) { return lights[j].m_Importance; };

    if (vertexLitOnly)
    {
        // The first eight lights are taken as they come. This path sets no main light, pixel
        // lights or fades.
        for (int32_t j = 0; j < std::min(count, int32_t(kMaxVertexLitLights)); ++j)
            vertex.push_back(&light(j));
    }
    else
    {
        // When the camera has a main light, it is the first active light.
        const ActiveLight* cameraMain = active.hasMainLight && !active.lights.empty() ? &active.lights[0] : nullptr;
        // The camera's main light serves this object only if it lights the object's layer and has
        // no cookie. A baked one is left out for objects with probes, whose probes already hold
        // its light.
        if (cameraMain != nullptr && (cameraMain->cullingMask & layerBit) != 0 && !cameraMain->hasCookie &&
            !(usesProbes && cameraMain->bakeType == kActiveLightBaked))
            block.m_MainLight = cameraMain;
        if (!usesProbes)
            std::memcpy(block.m_SH, settings.m_AmbientSH, sizeof(block.m_SH));

        // List index of the automatic light that took the last pixel slot, or -1 if the slots
        // never filled up that way.
        int32_t fadeIndex = -1;
        for (int32_t j = 0; j < count; ++j)
        {
            const ActiveLight& L = light(j);
            const int32_t mode = L.renderMode;
            const bool realtimeOnLightmapped = lightmapped && L.bakeType == kActiveLightRealtime;
            if (!realtimeOnLightmapped && &L == cameraMain && block.m_MainLight != nullptr)
                continue;
            // Without a main light so far, the first suitable directional light takes the role.
            // Mode 2 and cookies rule a light out.
            if (block.m_MainLight == nullptr && mode != 2 && L.lightType == kLightDirectional && !L.hasCookie &&
                !realtimeOnLightmapped)
            {
                block.m_MainLight = &L;
                continue;
            }
            // Mode 1 is per pixel whatever the limit, yet it uses up slots. With a limit of 2 and
            // modes 0, 1, 0, the first two lights go per pixel and the third does not.
            const bool perPixel = !noAddPass && (mode == 1 || (mode == 0 && int32_t(pixel.size()) < pixelLimit));
            // What is not per pixel is dropped for lightmapped objects. Otherwise the first four
            // local lights become vertex lights, and directional or further ones go into the
            // harmonics.
            if (perPixel)
            {
                pixel.push_back(&L);
                // Only an automatic light is faded; when a mode 1 light fills the last slot, no
                // fade is set.
                if (mode == 0 && int32_t(pixel.size()) == pixelLimit)
                    fadeIndex = j;
            }
            else if (lightmapped)
                continue;
            else if (L.lightType == kLightDirectional || vertex.size() > 3)
                AddLightToSH(node, GetActiveLightData(L), block.m_SH, 1.0f);
            else
                vertex.push_back(&L);
        }

        // Counted before the blending below changes the vertex list, since the second fade needs
        // the original split.
        const int32_t pixelBefore = static_cast<int32_t>(pixel.size());
        const int32_t vertexBefore = static_cast<int32_t>(vertex.size());
        bool capped = false;
        // The fade needs a neighbour on each side, so the first and last lights of the list never
        // fade.
        if (fadeIndex >= 1 && fadeIndex < count - 1)
        {
            // The fade tells where the light stands between its neighbours. Importances 5, 3 and 1
            // give 2 / 4.001, about 0.5; as the light nears the one behind it the fade falls to 0,
            // so swapping places causes no jump.
            const float d = importance(fadeIndex - 1) - importance(fadeIndex + 1);
            if (d < kNoBlendGap)
            {
                // The +0.001 keeps equal importances (d = 0) from dividing by zero.
                const float t = std::clamp((importance(fadeIndex) - importance(fadeIndex + 1)) / (d + 0.001f), 0.0f,
                                           1.0f);
                block.m_LastPixelLightFade = t;
                // The share the pixel pass gives up goes to the vertex lights or the harmonics.
                // Lightmapped objects take no such lights, so there the light just fades.
                if (!lightmapped)
                {
                    const ActiveLight& faded = light(fadeIndex);
                    if (faded.lightType == kLightDirectional)
                        AddLightToSH(node, GetActiveLightData(faded), block.m_SH, 1.0f - t);
                    else
                    {
                        // With all four lanes taken, the last vertex light gives way to the
                        // blended one.
                        if (vertex.size() >= size_t(kMaxForwardVertexLights))
                        {
                            vertex.resize(kMaxForwardVertexLights - 1);
                            capped = true;
                        }
                        vertex.push_back(&faded);
                        // The blended light must come first, because SetupForwardBaseLights gives
                        // lane 0 the rest of the pixel fade. A, B, C, F becomes F, A, B, C.
                        std::rotate(vertex.begin(), vertex.end() - 1, vertex.end());
                    }
                }
            }
        }
        if (!vertex.empty())
        {
            // The blended light already counts among the pixel lights, so the counts from before
            // it was added are used. Two pixel and four vertex lights with one pushed out give 2 +
            // 4 - 1 - 1 = 4.
            const int32_t i = pixelBefore + vertexBefore - 1 - (capped ? 1 : 0);
            if (i >= 1 && i < count - 1 && importance(i - 1) - importance(i + 1) < kNoBlendGap)
                block.m_LastVertexLightFade =
                    std::clamp((importance(i) - importance(i + 1)) /
                                   (importance(i - 1) - importance(i + 1) + 0.001f),
                               0.0f, 1.0f);
        }

        SphericalHarmonicsL2 probe;
        // Added rather than copied, because lights may already have gone into the harmonics above.
        // When no probe is found, those stay as they are.
        if (usesProbes && ComputeRendererProbe(*node.m_Renderer, node.m_WorldAABB.m_Center, probe))
            for (int k = 0; k < 27; ++k)
                block.m_SH[k] += probe.m_Coefficients[k];
    }

    block.m_PixelLightCount = static_cast<int32_t>(pixel.size());
    block.m_VertexLightCount = static_cast<int32_t>(vertex.size());
    // The block begins where the buffer ended; this is the value returned.
    const size_t offset = buffer.size();
    const size_t bytes = sizeof(ForwardLightsBlock) + sizeof(const ActiveLight*) * (pixel.size() + vertex.size());
    // This can move the whole buffer, which ends the life of every pointer to an earlier block in
    // it.
    buffer.resize(offset + bytes);
    std::memcpy(buffer.data() + offset, &block, sizeof(block));
    auto* out = reinterpret_cast<const ActiveLight**>(buffer.data() + offset + sizeof(ForwardLightsBlock));
    // Pixel lights first, then vertex lights. Readers find the vertex lights by skipping the pixel
    // count, so this order must not change.
    for (const ActiveLight* p : pixel)
        *out++ = p;
    for (const ActiveLight* v : vertex)
        *out++ = v;
    return offset;
}

namespace
{
// Splitting one node costs about as much as listing its lights: a job takes
// a few hundred nodes at least.
constexpr int kNodesPerBlockJob = 256;

// Shared by all jobs of one split. It owns only its settings and ranges; the results, lists and
// output are borrowed and must live until the fence has been waited for.
struct BlockJobs
{
    const CullResults* m_Results = nullptr;
    const PerObjectLightLists* m_Lists = nullptr;
    ForwardLightsSettings m_Settings;
    ForwardLightsBlocks* m_Out = nullptr;
    BlockRange m_Ranges[kMaxBlockRangeJobCount];
};

// Splits the nodes of one range. Jobs need no lock, because each writes only its own buffer and
// the entries of its own nodes.
void BlockJob(void* userData, unsigned job)
{
    BlockJobs& jobs = *static_cast<BlockJobs*>(userData);
    const BlockRange& range = jobs.m_Ranges[job];
    ForwardLightsBlocks& out = *jobs.m_Out;
    // The jobs' buffers sit side by side, several to a cache line: the job
    // fills its own copy (keeping the storage from the last frame) and hands
    // it back once, so appends do not pull the line between workers.
    dynamic_array<uint8_t> buffer = std::move(out.m_Buffers[job]);
    // The offsets stored below count from 0 in this job's buffer, so the blocks of the last frame
    // have to go first.
    buffer.clear();
    // Room for a block and a few lights per node: the buffer rarely grows.
    buffer.reserve(size_t(range.m_RangeSize) * (sizeof(ForwardLightsBlock) + 8 * sizeof(const ActiveLight*)));
    const PerObjectLightLists& lists = *jobs.m_Lists;
    for (int i = range.m_StartIndex; i < range.m_StartIndex + range.m_RangeSize; ++i)
    {
        const VisibleNode& node = jobs.m_Results->m_VisibleNodes[i];
        const int32_t first = lists.m_Offsets[i];
        // Buffer number and offset together locate a node's block. The number is kept in one byte,
        // so job numbers must stay below 256.
        out.m_Buffer[i] = static_cast<uint8_t>(job);
        out.m_Offset[i] = AssignForwardLights(buffer, lists.m_Pairs.data() + first, lists.m_Offsets[i + 1] - first,
                                              jobs.m_Results->m_ActiveLights, node, node.m_LitByOffscreenLight,
                                              jobs.m_Settings);
    }
    out.m_Buffers[job] = std::move(buffer);
}

void FreeBlockJobs(void* userData)
{
    delete static_cast<BlockJobs*>(userData);
}
} // namespace

// Starts after listsDone and returns at once. The caller must wait for the fence before reading
// out, and keep results and lists unchanged until then.
JobFence ScheduleForwardLightsBlocks(const CullResults& results, const PerObjectLightLists& lists,
                                     const ForwardLightsSettings& settings, ForwardLightsBlocks& out,
                                     const JobFence& listsDone)
{
    JobFence fence;
    const int n = static_cast<int>(results.m_VisibleNodes.size());
    // Sized here, before any job runs, because the jobs write by index and must not see the arrays
    // move.
    out.m_Buffer.resize(size_t(n));
    out.m_Offset.resize(size_t(n));
    // The empty fence does not include listsDone, so the caller has to wait for that one itself.
    if (n == 0)
        return fence;
    auto jobs = std::make_unique<BlockJobs>();
    jobs->m_Results = &results;
    jobs->m_Lists = &lists;
    jobs->m_Settings = settings;
    jobs->m_Out = &out;
    const int count = ConfigureBlockRangesWithMinIndices(jobs->m_Ranges, n, kNodesPerBlockJob);
    // Ownership goes with release() to the scheduled jobs; FreeBlockJobs is passed along to delete
    // the data.
    ScheduleJobForEach(fence, BlockJob, jobs.release(), static_cast<unsigned>(count), listsDone, FreeBlockJobs);
    return fence;
}

// Writes the vertex lights and the main light of a block for the base pass. It expects a block
// made without the vertex-lit flag, since that kind can hold eight lights and only four fit here.
void SetupForwardBaseLights(const ForwardLightsBlock& block, LightPassState& state)
{
    const int32_t vertexCount = std::min(block.m_VertexLightCount, int32_t(kMaxForwardVertexLights));
    const int vertexLightOn = Keyword("VERTEXLIGHT_ON");
    if (vertexCount > 0)
    {
        // Values are stored per axis, one vector for the x of all four lights and so on. Unused
        // lanes keep a black colour, so they add nothing.
        float posX[4] = {}, posY[4] = {}, posZ[4] = {}, atten[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        Vector4f colours[4] = {};
        const ActiveLight* const* vertex = block.GetLights() + block.m_PixelLightCount;
        for (int32_t i = 0; i < vertexCount; ++i)
        {
            float weight = 1.0f;
            // Lane 0 holds the light shared with the last pixel pass and gets what that pass left:
            // a fade of 0.7 leaves 0.3. This goes before the fade of the last lane when there is
            // just one light.
            if (i == 0 && block.m_LastPixelLightFade != 1.0f)
                weight = 1.0f - block.m_LastPixelLightFade;
            else if (i == vertexCount - 1)
                weight = block.m_LastVertexLightFade;
            const SharedLightData& data = GetActiveLightData(*vertex[i]);
            const Vector3f position = data.GetWorldPosition();
            posX[i] = position.x;
            posY[i] = position.y;
            posZ[i] = position.z;
            const float range = std::max(data.m_Range, kSmallestRange);
            // The same 25 over squared range as in AddLightToSH, so a light keeps its falloff when
            // it moves between the two. A range of 5 gives 1.
            atten[i] = 25.0f / (range * range);
            const Vector4f& c = data.m_VertexLight.m_Color;
            colours[i] = Vector4f(c.x * weight, c.y * weight, c.z * weight, c.w * weight);
        }
        SetBuiltinVector(state.m_Values, "nuvra_4LightPosX0", Vector4f(posX[0], posX[1], posX[2], posX[3]));
        SetBuiltinVector(state.m_Values, "nuvra_4LightPosY0", Vector4f(posY[0], posY[1], posY[2], posY[3]));
        SetBuiltinVector(state.m_Values, "nuvra_4LightPosZ0", Vector4f(posZ[0], posZ[1], posZ[2], posZ[3]));
        SetBuiltinVector(state.m_Values, "nuvra_4LightAtten0", Vector4f(atten[0], atten[1], atten[2], atten[3]));
        static const char* const kColours[4] = {"nuvra_LightColor0", "nuvra_LightColor1", "nuvra_LightColor2",
                                                "nuvra_LightColor3"};
        // All four colours are written even for fewer lights, which clears those of the object
        // drawn before.
        for (int i = 0; i < 4; ++i)
            SetBuiltinVector(state.m_Values, kColours[i], colours[i]);
        state.m_Keywords.Enable(vertexLightOn);
    }
    else
        state.m_Keywords.Disable(vertexLightOn);

    // With no main light just the colour is set, to black; position, matrix and keywords keep
    // their last values.
    if (block.m_MainLight != nullptr)
    {
        const SharedLightData& data = GetActiveLightData(*block.m_MainLight);
        const Vector3f towards = -data.GetForward();
        SetBuiltinVector(state.m_Values, "_WorldSpaceLightPos0", Vector4f(towards.x, towards.y, towards.z, 0.0f));
        const int matrix = FindBuiltinMatrix("_LightMatrix0");
        if (matrix >= 0)
            SetLightMatrix(data, state.m_Values.m_Matrices[matrix]);
        SetLightKeywords(data, state.m_Keywords);
        SetLightColorAndCookie(data, state, 1.0f);
    }
    else
        SetBuiltinVector(state.m_Values, "_LightColor0", Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

// Sets up one light by itself, for an additive pass or a deferred screen pass. The multiplier
// scales only the colour.
void SetupLightForPass(const SharedLightData& light, LightPassState& state, float multiplier)
{
    if (light.m_Type == kLightDirectional)
    {
        // The fourth component tells the kinds apart: 0 with the direction towards the light, 1
        // below with a real position.
        const Vector3f towards = -light.GetForward();
        SetBuiltinVector(state.m_Values, "_WorldSpaceLightPos0", Vector4f(towards.x, towards.y, towards.z, 0.0f));
    }
    else
    {
        const Vector3f p = light.GetWorldPosition();
        SetBuiltinVector(state.m_Values, "_WorldSpaceLightPos0", Vector4f(p.x, p.y, p.z, 1.0f));
    }
    const int matrix = FindBuiltinMatrix("_LightMatrix0");
    if (matrix >= 0)
        SetLightMatrix(light, state.m_Values.m_Matrices[matrix]);
    SetLightKeywords(light, state.m_Keywords);
    SetLightColorAndCookie(light, state, multiplier);
}

// Builds the matrix from world space to the light's lookup space. Where no case assigns it, as for
// a directional light without a cookie, out keeps its old content.
void SetLightMatrix(const SharedLightData& light, Matrix4x4f& out)
{
    const float range = std::max(light.m_Range, kSmallestRange);
    Matrix4x4f scale;
    switch (light.m_Type)
    {
    case kLightPoint:
        scale.SetScale(Vector3f(1.0f / range, 1.0f / range, 1.0f / range));
        // Into the light's space first, then divided by the range, so the edge of the range lies
        // at length 1. With a range of 10, a point 5 away ends at length 0.5.
        out = scale * light.m_WorldToLocal;
        break;
    case kLightDirectional:
        if (light.m_HasCookie)
        {
            // A cookie size of 0 counts as 1 to keep the division finite.
            const float size = light.m_CookieSize != 0.0f ? light.m_CookieSize : 1.0f;
            Matrix4x4f translate;
            translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
            scale.SetScale(Vector3f(1.0f / size, 1.0f / size, 0.0f));
            // The cookie is centred on the light's axis and depth is flattened to 0. With a size
            // of 10, a local x of -5 maps to 0, 0 to 0.5 and 5 to 1.
            out = translate * scale * light.m_WorldToLocal;
        }
        break;
    case kLightSpot:
    {
        Matrix4x4f spot;
        spot.SetIdentity();
        const float cotangent = light.m_CotanHalfSpotAngle != 0.0f ? light.m_CotanHalfSpotAngle : 1.0f;
        // This row makes w grow with depth, so dividing by w narrows the cone to a square. With a
        // cotangent of 1, a point on the edge has x = z and w = 2z, giving 0.5 at every depth.
        spot.Get(3, 2) = 2.0f / cotangent;
        spot.Get(3, 3) = 0.0f;
        scale.SetScale(Vector3f(1.0f / range, 1.0f / range, 1.0f / range));
        out = spot * scale * light.m_WorldToLocal;
        break;
    }
    default:
        break;
    }
}

// Turns on the one variant that fits the light; a type without a case leaves all five off. A spot
// light uses the same keyword with or without a cookie.
void SetLightKeywords(const SharedLightData& light, ShaderKeywordSet& keywords)
{
    ClearLightKeywords(keywords);
    switch (light.m_Type)
    {
    case kLightPoint:
        keywords.Enable(Keyword(light.m_HasCookie ? "POINT_COOKIE" : "POINT"));
        break;
    case kLightDirectional:
        keywords.Enable(Keyword(light.m_HasCookie ? "DIRECTIONAL_COOKIE" : "DIRECTIONAL"));
        break;
    case kLightSpot:
        keywords.Enable(Keyword("SPOT"));
        break;
    default:
        break;
    }
}

void SetLightColorAndCookie(const SharedLightData& light, LightPassState& state, float multiplier)
{
    const Vector4f& c = light.m_VertexLight.m_Color;
    SetBuiltinVector(state.m_Values, "_LightColor0",
                     Vector4f(c.x * multiplier, c.y * multiplier, c.z * multiplier, c.w * multiplier));
    // A state without a property sheet gets the colour but no texture.
    if (state.m_Sheet == nullptr)
        return;
    const Texture* texture = nullptr;
    const Texture* cookie = light.m_HasCookie ? static_cast<Texture*>(light.m_Cookie) : nullptr;
    // A point light without a cookie uses the attenuation texture and a spot light the one from
    // the render settings. A directional light has no fallback.
    switch (light.m_Type)
    {
    case kLightPoint:
        texture = cookie != nullptr ? cookie : static_cast<const Texture*>(GetAttenuationTexture());
        break;
    case kLightSpot:
        if (cookie != nullptr)
            texture = cookie;
        else if (const RenderSettings* settings = GetRenderSettings())
            texture = settings->GetSpotCookie();
        break;
    case kLightDirectional:
        texture = cookie;
        break;
    default:
        break;
    }
    // When nothing was chosen, the texture set by an earlier light stays bound.
    if (texture != nullptr)
        state.m_Sheet->SetTexture(GetShaderPropertyId("_LightTexture0"), texture);
}

// Writes up to eight lights in view space for objects lit per vertex, then picks one keyword for
// the whole set.
void SetupVertexLights(int32_t count, const ActiveLight* const* lights, const Matrix4x4f& view, LightPassState& state)
{
    count = std::clamp(count, int32_t(0), int32_t(kMaxVertexLitLights));
    bool anySpot = false, anyLocal = false;
    // Runs over all eight slots, not just count, so that lights of the last object are blacked out
    // in the slots this one leaves free.
    for (int32_t i = 0; i < kMaxVertexLitLights; ++i)
    {
        const std::string index = std::to_string(i);
        Vector4f colour(0.0f, 0.0f, 0.0f, 0.0f), position(0.0f, 0.0f, 1.0f, 0.0f);
        Vector4f spotDirection(0.0f, 0.0f, 1.0f, 0.0f), atten(-1.0f, 1.0f, 0.0f, 0.0f);
        if (i < count)
        {
            const VertexLightParams& record = GetActiveLightData(*lights[i]).m_VertexLight;
            const float fade = lights[i]->fade;
            colour = Vector4f(record.m_Color.x * fade, record.m_Color.y * fade, record.m_Color.z * fade, 1.0f);
            const Vector3f p(record.m_Position.x, record.m_Position.y, record.m_Position.z);
            // For a directional light the record's position holds its direction. It is turned
            // without translation and negated to point towards the light, with w = 0.
            if (record.m_Type == kLightDirectional)
            {
                const Vector3f d = view.MultiplyVector3(p);
                position = Vector4f(-d.x, -d.y, -d.z, 0.0f);
            }
            else
            {
                const Vector3f v = view.MultiplyPoint3(p);
                position = Vector4f(v.x, v.y, v.z, 1.0f);
                anyLocal = true;
            }
            const float rangeSquared = record.m_Range * record.m_Range;
            if (record.m_SpotAngle > 0.0f)
            {
                anySpot = true;
                const Vector3f s = view.MultiplyVector3(Vector3f(record.m_SpotDirection.x, record.m_SpotDirection.y,
                                                                 record.m_SpotDirection.z));
                spotDirection = Vector4f(-s.x, -s.y, -s.z, 0.0f);
                const float r = record.m_SpotAngle * 3.14159265f / 180.0f;
                // The spot falls off between a quarter and a half of its full angle. At 60 degrees
                // that is cos 15° - cos 30° = 0.0999, so atten starts with 0.866 and about 10.
                // Equal cosines would divide by zero, hence the test.
                const float difference = std::cos(r / 4.0f) - std::cos(r / 2.0f);
                atten = Vector4f(std::cos(r / 2.0f), difference != 0.0f ? 1.0f / difference : 1.0f,
                                 record.m_QuadAtten, rangeSquared);
            }
            else
                atten = Vector4f(-1.0f, 1.0f, record.m_QuadAtten, rangeSquared);
        }
        SetBuiltinVector(state.m_Values, ("nuvra_LightColor" + index).c_str(), colour);
        SetBuiltinVector(state.m_Values, ("nuvra_LightPosition" + index).c_str(), position);
        // Free slots skip direction and attenuation, as their colour is already black.
        if (i < count)
        {
            SetBuiltinVector(state.m_Values, ("nuvra_SpotDirection" + index).c_str(), spotDirection);
            SetBuiltinVector(state.m_Values, ("nuvra_LightAtten" + index).c_str(), atten);
        }
    }
    SetBuiltinVector(state.m_Values, "nuvra_VertexLightParams", Vector4f(float(count), 0.0f, 1.0f, 0.0f));
    ClearLightKeywords(state.m_Keywords);
    // One spot light is enough to choose SPOT for all of them, then a local light chooses POINT.
    // With directional lights alone every light keyword stays off.
    if (anySpot)
        state.m_Keywords.Enable(Keyword("SPOT"));
    else if (anyLocal)
        state.m_Keywords.Enable(Keyword("POINT"));
}

// Turns a rectangle given in fractions of the viewport into device pixels. In an 800 x 600
// viewport at 100, 50, the rectangle 0.25, 0.5, 0.5, 0.25 becomes x 300, y 350, width 400, height
// 150.
void SetLightScissorRect(const float screenRect[4], const RectInt& viewport, bool useWholeViewport,
                         GfxDevice& device)
{
    const float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
    Rectf pixels(screenRect[0] * width, screenRect[1] * height, screenRect[2] * width, screenRect[3] * height);
    // With useWholeViewport set, the viewport's own offset is left out and the rectangle counts
    // from 0, 0.
    if (!useWholeViewport)
    {
        pixels.x += static_cast<float>(viewport.x);
        pixels.y += static_cast<float>(viewport.y);
    }
    device.SetScissorRect(RoundRectToPixels(pixels));
}

// Needs the state read before SetLightScissorRect was called. The saved rectangle matters only if
// the scissor was on; otherwise the test is switched off again.
void RestoreScissor(bool hadScissor, const RectInt& savedRect, GfxDevice& device)
{
    if (hadScissor)
        device.SetScissorRect(savedRect);
    else
        device.DisableScissor();
}
} // namespace Nuvra
