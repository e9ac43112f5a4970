/*
 * Prepares the lights of one camera and feeds them to the shaders, object by object and pass by
 * pass. BeginLoop lists the lights of each visible node and splits them into blocks on jobs;
 * SetupBasePass picks or makes the node's block and writes its values, and SetupAdditivePass then
 * draws on that same block, with EndAdditivePass after it to put the scissor back. The deferred
 * methods take one light for the whole screen, but share the same light setup and shadows. The
 * cull results are borrowed from BeginLoop to EndLoop, and the values go into global keywords,
 * properties and device state, so each setup overwrites the one before.
 */
#include "Runtime/Lighting/ForwardLightingSetup.h"

#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderingCommandBuffer.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Lighting/CameraSkyOverride.h"
#include "Runtime/Lighting/ForwardLights.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/ObjectLightLists.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Lighting/RendererLighting.h"
#include "Runtime/Lighting/Shadows/CameraShadows.h"
#include "Runtime/Lighting/Shadows/ShadowReceivers.h"
#include "Runtime/Lighting/Skybox.h"
#include "Runtime/Meshes/BaseRenderer.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/BuiltinTextures.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
// The level a player without quality settings starts at ("Good").
constexpr int32_t kGoodQualityLevel = 3;

// One instance serves every camera in turn. Its lists and buffers stay as members between loops,
// and BeginLoop resets what belongs to the last camera.
class LitForwardLighting final : public ForwardLighting
{
public:
    bool IsActive() const override { return true; }

    void RenderShadowMaps(Camera& camera, CullResults& results) override { m_Shadows.Render(camera, results); }
    void ReleaseLightCommandBufferTemporaries(CullResults& results) override
    {
        // A light may have no shared data, and the data may have no command buffers, so both are
        // tested before the lists are touched.
        for (const ActiveLight& light : results.m_ActiveLights.lights)
            if (light.lightData != nullptr)
                if (CommandBufferEventLists* lists = GetActiveLightData(light).m_CommandBuffers)
                    lists->ReleaseAllTemporaries();
    }
    bool NeedsCameraDepthTexture(const Camera& camera, const CullResults& results) override
    {
        // Depth is asked for only when the shadows of these results go through a screen-space
        // mask; the camera itself plays no part.
        return CameraShadows::WantsScreenSpaceMask(results);
    }

    // Must run before any base or additive pass of the camera. It returns only when the jobs are
    // done, so the passes can read the lists and blocks without further waiting.
    void BeginLoop(CullResults& results, int32_t renderPath) override
    {
        // The pointer is kept until EndLoop, so the results must live that long and their light
        // and node arrays must not move.
        m_Results = &results;
        m_Buffer.clear();
        m_Blocks.clear();
        m_Blocks.resize(results.m_VisibleNodes.size());
        // The block buffer was just emptied, so an offset left from the last camera would point at
        // nothing. Each entry goes back to -1, meaning no block yet.
        for (BlockAt& at : m_Blocks)
            at = BlockAt();

        // Starting from defaults each time keeps probe flags of an earlier camera from staying
        // set, since the flags below are only added.
        m_Settings = ForwardLightsSettings();
        // Without loaded quality settings the player's default level counts.
        QualitySettings* quality = GetQualitySettingsPtr();
        m_Settings.m_PixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount
                                                          : QualitySettings::GetBuiltinLevel(kGoodQualityLevel).pixelLightCount;
        if (const RenderSettings* render = GetRenderSettings())
        {
            // This ambient is the starting value for objects that use no light probes; the others
            // get theirs from the probes instead.
            std::memcpy(m_Settings.m_AmbientSH, render->GetAmbientProbeInUse().m_Coefficients,
                        sizeof(m_Settings.m_AmbientSH));
            // The flat ambient colours of the camera's colour space, once per camera.
            render->SetupAmbient();
        }
        if (const LightmapSettings* lightmaps = GetLightmapSettings())
        {
            // The two flags are kept apart because one kind of probe usage needs positions and
            // tetrahedra, while another needs positions alone.
            if (lightmaps->HasLightProbePositions())
                m_Settings.m_Flags |= kForwardProbePositions;
            if (lightmaps->HasLightProbeTetrahedra())
                m_Settings.m_Flags |= kForwardProbeTetrahedra;
        }
        // Computed once here and handed to every renderer's own blend later. Without a manager the
        // old value stays, but then no renderer blend is computed either.
        if (const ReflectionProbeManager* probes = GetReflectionProbeManager())
            m_DefaultBlend = probes->GetDefaultBlendData();

        // The lists, then every node's split for the plain object flags, on
        // jobs; objects drawn otherwise are split again when drawn.
        JobFence lists = ScheduleObjectLightLists(results, renderPath, m_Lists);
        // The list fence is passed on as a dependency, because the block jobs read the offsets and
        // pairs that the list jobs write.
        JobFence blocks = ScheduleForwardLightsBlocks(results, m_Lists, m_Settings, m_Precomputed, lists);
        // With no visible nodes this fence is empty and does not cover the list jobs, which is why
        // both fences are waited for.
        WaitForJobFence(blocks);
        WaitForJobFence(lists);
    }

    // Returns how many additive passes the object needs: one for each pixel light of its block. An
    // unknown node or a vertex-lit object gives 0.
    int32_t SetupBasePass(int32_t nodeIndex, uint8_t flags) override
    {
        // Black reflections do not change how the lights are split. Taking the bit out first lets
        // such an object still use the block made on jobs, which is chosen only for flags of 0.
        const bool blackReflections = (flags & kForwardObjectBlackReflections) != 0;
        const uint8_t objectFlags = static_cast<uint8_t>(flags & ~kForwardObjectBlackReflections);
        const ForwardLightsBlock* block = Block(nodeIndex, objectFlags);
        if (block == nullptr)
            return 0;
        SetupObjectLightmapsAndReflections(m_Results->m_VisibleNodes[nodeIndex], blackReflections);
        BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        LightPassState state{values, GlobalShaderState::Get().m_Keywords, &GlobalShaderState::Get().GetProperties()};
        SetSHConstants(values, nullptr, block->m_SH);
        // The built-in lit shaders read the vertex lanes without keyword
        // variants: an object without vertex lights must not see the last one's.
        if (block->m_VertexLightCount == 0)
            for (const char* name : {"nuvra_LightColor0", "nuvra_LightColor1", "nuvra_LightColor2", "nuvra_LightColor3"})
                if (const int index = FindBuiltinVector(name); index >= 0)
                    values.m_Vectors[index] = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        if ((objectFlags & kForwardObjectVertexLit) != 0)
        {
            // The vertex lights stand behind the pixel lights in the block's array, hence the
            // offset. The view matrix is needed because these lights are stored in view space.
            SetupVertexLights(block->m_VertexLightCount, block->GetLights() + block->m_PixelLightCount,
                              values.m_Matrices[kShaderMatView], state);
            return 0;
        }
        SetupForwardBaseLights(*block, state);
        const BaseRenderer* renderer = m_Results->m_VisibleNodes[nodeIndex].m_Renderer;
        // The main light may be null here. A node without a renderer counts as receiving no
        // shadows.
        m_Shadows.SetupReceiver(block->m_MainLight, renderer != nullptr && renderer->GetReceiveShadows());
        return block->m_PixelLightCount;
    }

    // Works on the block that the node's last base pass chose, so that pass must come first. An
    // index outside 0 to the pixel light count minus 1 changes nothing.
    void SetupAdditivePass(int32_t nodeIndex, int32_t pixelLight) override
    {
        const ForwardLightsBlock* current = Current(nodeIndex);
        if (current == nullptr)
            return;
        const ForwardLightsBlock& block = *current;
        if (pixelLight < 0 || pixelLight >= block.m_PixelLightCount)
            return;
        LightPassState state{GetGfxDevice().GetBuiltinParamValues(), GlobalShaderState::Get().m_Keywords,
                             &GlobalShaderState::Get().GetProperties()};
        // Only the last pixel light is dimmed. With three pixel lights and a fade of 0.4, lights 0
        // and 1 keep 1.0 and light 2 gets 0.4.
        const float multiplier = pixelLight == block.m_PixelLightCount - 1 ? block.m_LastPixelLightFade : 1.0f;
        const ActiveLight& light = *block.GetLights()[pixelLight];
        SetupLightForPass(GetActiveLightData(light), state, multiplier);
        const BaseRenderer* renderer = m_Results->m_VisibleNodes[nodeIndex].m_Renderer;
        m_Shadows.SetupReceiver(&light, renderer != nullptr && renderer->GetReceiveShadows());
        // A local light draws only inside its screen rectangle.
        if (light.lightType != kLightDirectional)
        {
            // The current scissor is saved before it is replaced. EndAdditivePass must run before
            // the next local light, or that light would save this light's rectangle as the one to
            // restore.
            GfxDevice& device = GetGfxDevice();
            m_HadScissor = device.IsScissorEnabled();
            m_SavedScissor = device.GetScissorRect();
            m_ScissorSet = true;
            SetLightScissorRect(light.screenRect, device.GetViewport(), false, device);
        }
    }

    // Does nothing when the pass set no scissor, as after a directional light or an early return,
    // so it can follow every additive pass.
    void EndAdditivePass() override
    {
        if (!m_ScissorSet)
            return;
        m_ScissorSet = false;
        RestoreScissor(m_HadScissor, m_SavedScissor, GetGfxDevice());
    }

    // Gives null outside a loop or for an index out of range. The pointer aims into the results'
    // own array and lasts only as long as that array stays put.
    const ActiveLight* ActiveLightAt(int32_t activeLightIndex) const
    {
        if (m_Results == nullptr || activeLightIndex < 0 ||
            size_t(activeLightIndex) >= m_Results->m_ActiveLights.lights.size())
            return nullptr;
        return &m_Results->m_ActiveLights.lights[activeLightIndex];
    }

    // Fills the light's shape and its shader values for a screen pass. False means there is no
    // such light or it has no data; shape is then left untouched.
    bool SetupDeferredLight(int32_t activeLightIndex, int32_t qualityShadows, DeferredLightShape& shape) override
    {
        const ActiveLight* found = ActiveLightAt(activeLightIndex);
        if (found == nullptr || found->lightData == nullptr)
            return false;
        const ActiveLight& light = *found;
        const SharedLightData& data = GetActiveLightData(light);
        shape.m_LocalToWorld = data.m_LocalToWorld;
        shape.m_SpotAngle = data.m_SpotAngle;
        GlobalShaderState& global = GlobalShaderState::Get();
        LightPassState state{GetGfxDevice().GetBuiltinParamValues(), global.m_Keywords, &global.GetProperties()};
        // The screen pass shares the additive pass's values, so both paths
        // light a surface alike.
        SetupLightForPass(data, state, 1.0f);
        const Vector3f position = data.GetWorldPosition();
        const Vector3f direction = data.GetForward();
        // A range of zero or less counts as 1, so the inverse square stored in _LightPos stays
        // finite. A range of 4 is stored as 0.0625.
        const float range = data.m_Range > 0.0f ? data.m_Range : 1.0f;
        ShaderPropertySheet& sheet = global.GetProperties();
        sheet.SetVector(GetShaderPropertyId("_LightPos"),
                        Vector4f(position.x, position.y, position.z, 1.0f / (range * range)), 0);
        sheet.SetVector(GetShaderPropertyId("_LightDir"), Vector4f(direction.x, direction.y, direction.z, 0.0f), 0);
        const Vector4f& colour = data.m_VertexLight.m_Color;
        sheet.SetVector(GetShaderPropertyId("_LightColor"), colour, 0);
        // A screen pass has no single renderer to ask, so the quality level's shadow setting
        // decides whether shadows are received.
        m_Shadows.SetupReceiver(&light, qualityShadows != 0);
        return true;
    }

    bool PrepareDeferredShadows(Camera& camera, CullResults& results, bool anyReceiver) override
    {
        return m_Shadows.PrepareDeferred(camera, results, anyReceiver);
    }

    bool RenderDeferredLightShadow(Camera& camera, int32_t activeLightIndex, bool keepForForward) override
    {
        const ActiveLight* light = ActiveLightAt(activeLightIndex);
        // An index without a light stops here and counts as nothing drawn.
        return light != nullptr && m_Shadows.DrawDeferredLight(camera, light, keepForForward);
    }

    void EndDeferredLightShadow(int32_t activeLightIndex) override
    {
        m_Shadows.EndDeferredLight(ActiveLightAt(activeLightIndex));
    }

    int32_t GetShadowMapsDrawn() override { return m_Shadows.GetMapsDrawn(); }

    // Call it after the last deferred light: the keywords are global, and those of the last light
    // would otherwise carry over into later draws.
    void EndDeferredLights() override
    {
        ShaderKeywordSet& keywords = GlobalShaderState::Get().m_Keywords;
        ClearLightKeywords(keywords);
        ApplyShadowsOffKeyword(keywords);
    }

    // The probe list is emptied first, so an old list never survives. Without a manager the
    // default cube and its decode values stay as the caller left them.
    void GetDeferredReflections(DeferredReflections& out) override
    {
        out.m_Probes.clear();
        const ReflectionProbeManager* manager = GetReflectionProbeManager();
        if (manager == nullptr)
            return;
        out.m_DefaultCube = manager->GetDefaultReflectionTexture();
        out.m_DefaultHDR = manager->GetDefaultReflectionHDRDecode();
        for (const ReflectionProbe* probe : manager->GetProbes())
        {
            // Probes of other types are left out, so the list can be shorter than the manager's.
            if (probe == nullptr || probe->m_Type != kReflectionProbeCube)
                continue;
            const AABB bounds = probe->GetBounds();
            DeferredReflectionProbe entry;
            entry.m_Center = bounds.m_Center;
            entry.m_HalfExtents = bounds.m_Extent;
            // A negative blend distance counts as 0, a hard edge.
            entry.m_BlendDistance = std::max(probe->m_BlendDistance, 0.0f);
            entry.m_Importance = probe->m_Importance;
            entry.m_Texture = probe->GetTexture();
            entry.m_HDR = probe->GetHDRDecode();
            entry.m_Position = probe->GetPosition();
            entry.m_BoxProjection = probe->m_BoxProjection;
            out.m_Probes.push_back(entry);
        }
    }

    int32_t GetQualityShadows() override
    {
        QualitySettings* quality = GetQualitySettingsPtr();
        return quality != nullptr ? quality->GetCurrent().shadows
                                  : QualitySettings::GetBuiltinLevel(kGoodQualityLevel).shadows;
    }

    // The smaller of the far plane and the quality distance, or 0 with shadows off: a far plane of
    // 1000 and a distance of 150 give 150. A negative result becomes 0 too.
    float GetShadowDistance(float farClip) override
    {
        QualitySettings* settings = GetQualitySettingsPtr();
        const QualitySetting quality =
            settings != nullptr ? settings->GetCurrent() : QualitySettings::GetBuiltinLevel(kGoodQualityLevel);
        const float distance = quality.shadows != 0 ? std::min(farClip, quality.shadowDistance) : 0.0f;
        return distance > 0.0f ? distance : 0.0f;
    }

    Material* GetSkyboxMaterial(const Camera& camera) override { return FindCameraSkyboxMaterial(camera); }

    void DrawSkybox(Material& material, Camera& camera) override { DrawSky(&material, camera); }

    // Lets go of everything borrowed for the camera. The next BeginLoop is needed before any pass
    // can find a block again.
    void EndLoop() override
    {
        // Lights drop their shadow entries before the shadows are released, so none keeps a
        // pointer across the release.
        if (m_Results != nullptr)
            for (ActiveLight& light : m_Results->m_ActiveLights.lights)
                light.shadowEntry = nullptr;
        m_Shadows.Release();
        // From here on the block lookups return null, even though the entries in m_Blocks are
        // still filled.
        m_Results = nullptr;
        m_Buffer.clear();
    }

private:
    // Tells where a node's current block lies. The offset and flags describe the block made while
    // drawing and stay valid while m_Precomputed points to the other one.
    struct BlockAt
    {
        // Byte offset into m_Buffer, or -1 for none. An offset is kept rather than a pointer
        // because appending can move the buffer.
        int64_t m_Offset = -1;
        uint8_t m_Flags = 0;
        // The block made on jobs (plain flags) is the one in use.
        bool m_Precomputed = false;
    };

    // The block the node's last base pass was set up with.
    const ForwardLightsBlock* Current(int32_t nodeIndex) const
    {
        if (m_Results == nullptr || nodeIndex < 0 || size_t(nodeIndex) >= m_Blocks.size())
            return nullptr;
        const BlockAt& at = m_Blocks[nodeIndex];
        if (at.m_Precomputed)
            return &m_Precomputed.Get(nodeIndex);
        return at.m_Offset >= 0 ? &GetForwardLightsBlock(m_Buffer, size_t(at.m_Offset)) : nullptr;
    }

    // Finds the block for these flags and makes it on first need. The pointer holds only until the
    // next block is appended, so use it before asking for another node.
    const ForwardLightsBlock* Block(int32_t nodeIndex, uint8_t objectFlags)
    {
        if (m_Results == nullptr || nodeIndex < 0 || size_t(nodeIndex) >= m_Blocks.size())
            return nullptr;
        BlockAt& at = m_Blocks[nodeIndex];
        at.m_Precomputed = objectFlags == 0;
        if (at.m_Precomputed)
            return &m_Precomputed.Get(nodeIndex);
        // One drawn block is remembered per node. Flags A, 0, A reuse the first block, while A, B,
        // A split three times; the replaced blocks stay in the buffer until the loop ends.
        if (at.m_Offset < 0 || at.m_Flags != objectFlags)
        {
            ForwardLightsSettings settings = m_Settings;
            // Only these three bits may change the split. They are added to the camera's probe
            // flags in a copy, so the next node starts from the camera's settings again.
            settings.m_Flags |= objectFlags & (kForwardLightmapped | kForwardVertexLitOnly | kForwardNoAddPass);
            // A node's lights run from its own offset up to the next node's, so the list has one
            // more offset than nodes. Offsets 0, 3, 5 give node 1 two lights, starting at pair 3.
            const int32_t first = m_Lists.m_Offsets[nodeIndex];
            const int32_t count = m_Lists.m_Offsets[nodeIndex + 1] - first;
            const VisibleNode& node = m_Results->m_VisibleNodes[nodeIndex];
            at.m_Offset = static_cast<int64_t>(AssignForwardLights(m_Buffer, m_Lists.m_Pairs.data() + first, count,
                                                                   m_Results->m_ActiveLights, node,
                                                                   node.m_LitByOffscreenLight, settings));
            at.m_Flags = objectFlags;
        }
        return &GetForwardLightsBlock(m_Buffer, size_t(at.m_Offset));
    }

    // The renderer's lightmap keywords and textures, and its reflection probes.
    void SetupObjectLightmapsAndReflections(const VisibleNode& node, bool blackReflections)
    {
        if (node.m_Renderer == nullptr)
            return;
        const BaseRenderer& renderer = *node.m_Renderer;
        if (const LightmapSettings* lightmaps = GetLightmapSettings())
            SetupLightmapKeywordsAndTextures(*lightmaps, static_cast<uint16_t>(renderer.GetLightmapIndex()),
                                             static_cast<uint16_t>(renderer.GetRealtimeLightmapIndex()),
                                             GlobalShaderState::Get().m_Keywords);
        if (blackReflections)
        {
            // Every slot gets the black cube, so no texture of the object drawn before shows
            // through.
            ReflectionProbeBlendData black;
            for (ReflectionProbeBlendSlot& slot : black.m_Probes)
                slot.m_Texture = GetBlackCubeTextureID();
            BindReflectionProbeBlendData(black, GlobalShaderState::Get().GetProperties());
        }
        else if (const ReflectionProbeManager* probes = GetReflectionProbeManager())
        {
            ReflectionProbeBlendData blend;
            probes->ComputeRendererBlendData(renderer, node.m_WorldAABB, m_DefaultBlend, blend);
            BindReflectionProbeBlendData(blend, GlobalShaderState::Get().GetProperties());
        }
    }

    // Null outside a loop; the lookups use that to refuse work.
    CullResults* m_Results = nullptr;
    ReflectionProbeBlendData m_DefaultBlend;
    bool m_ScissorSet = false;
    bool m_HadScissor = false;
    // Holds the earlier rectangle, and has meaning only while m_ScissorSet is true.
    RectInt m_SavedScissor;
    PerObjectLightLists m_Lists;
    // Blocks made on jobs for flags of 0, one per visible node.
    ForwardLightsBlocks m_Precomputed;
    // Blocks made while drawing, for objects with other flags, appended one after the other.
    dynamic_array<uint8_t> m_Buffer{kMemRenderer};
    dynamic_array<BlockAt> m_Blocks{kMemRenderer};
    ForwardLightsSettings m_Settings;
    CameraShadows m_Shadows;
};

// Owned here; the registration only borrows the pointer.
LitForwardLighting* s_Lighting = nullptr;
} // namespace

void InstallForwardLighting()
{
    // A second call keeps the existing instance and just registers it again.
    if (s_Lighting == nullptr)
        s_Lighting = new LitForwardLighting();
    SetForwardLighting(s_Lighting);
}

void RemoveForwardLighting()
{
    if (s_Lighting == nullptr)
        return;
    // Unregistered before it is deleted, so the registered pointer never refers to a destroyed
    // object.
    SetForwardLighting(nullptr);
    delete s_Lighting;
    s_Lighting = nullptr;
}
} // namespace Nuvra
