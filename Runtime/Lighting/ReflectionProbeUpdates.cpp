// Realtime reflection probe updates: a probe's update is a short list of
// steps (render its faces, two convolution steps over the mip chain, the
// copy into the probe's own cube) that the manager runs at once or one per
// frame. Render targets are pooled by their settings' hash and shared in
// turn by probes that render alike.

#include "Runtime/Lighting/ReflectionProbes.h"

#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CubemapFiltering.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorSpace.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Core/Utilities/SpookyHash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
constexpr uint32_t kProbeHideFlags = 61;
// One bit per cube face, matching the 1 << face masks queued by ScheduleProbe; the six together
// give 0x3F.
constexpr int32_t kAllFaces = 0x3F;
constexpr int32_t kTrilinear = 2;

// A count rather than a flag, so a scope closing inside another does not end the outer one.
int32_t s_ProbeRenderingCount = 0;

// Raised for the duration of a box probe's face render.
struct ProbeRenderingScope
{
    ProbeRenderingScope() { ++s_ProbeRenderingCount; }
    ~ProbeRenderingScope() { --s_ProbeRenderingCount; }
};

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// The result is at least 1, so a setting of 0 still gives a complete update one pass and counts as
// a single bounce in RenderFaces.
int32_t ReflectionBounces()
{
    const RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? std::max(settings->GetReflectionBounces(), 1) : 1;
}

bool LinearSpace()
{
    return GetActiveColorSpace() == kLinearColorSpace;
}

// Probes with equal keys may be handed each other's targets. Whatever setting shapes a texture in
// MakeProbeTexture must therefore be among these inputs, or a probe could receive a target of the
// wrong size or format.
Hash128 RecordKey(const ReflectionProbe& probe)
{
    struct Inputs
    {
        uint64_t m_Device;
        int32_t m_Type;
        int32_t m_Resolution;
        int32_t m_HDR;
        int32_t m_ColorSpace;
        int32_t m_SRGB;
    } inputs;
    // The hash reads raw bytes, padding included. The fields take 8 + 5 * 4 = 28 bytes, which
    // 8-byte alignment rounds up to 32, so without this clear four stray bytes could give equal
    // probes different keys.
    std::memset(&inputs, 0, sizeof(inputs));
    // The device kind stands for what the device would report about its
    // surfaces: targets made on one device kind are not reused on another.
    inputs.m_Device = HasGfxDevice() ? static_cast<uint64_t>(GetGfxDevice().GetRenderer()) : 0;
    inputs.m_Type = probe.m_Type;
    inputs.m_Resolution = probe.m_Resolution;
    inputs.m_HDR = probe.m_HDR ? 1 : 0;
    inputs.m_ColorSpace = GetActiveColorSpace();
    // Must stay the same condition as the one passed to SetSRGBReadWrite in MakeProbeTexture.
    inputs.m_SRGB = LinearSpace() && !probe.m_HDR ? 1 : 0;
    Hash128 key;
    SpookyHash::Hash128(&inputs, sizeof(inputs), key.m_Low, key.m_High);
    return key;
}

// Builds the pooled targets as well as a probe's own texture, which is why they agree in size,
// format and mips. The caller takes charge of the result: a record destroys its pair when it is
// released, and a probe's own texture is tracked by ID in m_RealtimeTextures. Returns null if the
// object cannot be produced.
RenderTexture* MakeProbeTexture(const ReflectionProbe& probe, int32_t dimension, const char* name)
{
    RenderTexture* texture = static_cast<RenderTexture*>(RenderTexture::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    texture->SetHideFlags(kProbeHideFlags);
    texture->SetName(name);
    GfxDevice& device = GetGfxDevice();
    texture->SetColorFormat(probe.m_HDR ? device.GetDefaultHDRRenderTextureFormat()
                                        : device.GetDefaultRenderTextureFormat());
    texture->SetWidth(probe.m_Resolution);
    texture->SetHeight(probe.m_Resolution);
    texture->SetDepthFormat(0);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(LinearSpace() && !probe.m_HDR);
    // Automatic mip generation stays off because Convolve and the cube blend write the levels
    // themselves, and generated ones would replace the filtered results.
    const bool mips = GetGraphicsCaps().hasMipMappedRenderTextures;
    texture->SetMipMap(mips);
    texture->SetGenerateMips(false);
    if (mips)
        texture->SetFilterMode(kTrilinear);
    texture->SetAnisoLevel(0);
    texture->AwakeAfterLoad(kAwakeDefault);
    texture->Create();
    return texture;
}

const char* ProbeName(const ReflectionProbe& probe)
{
    const GameObject* object = PPtr<GameObject>::FromInstanceID(probe.m_GameObject);
    return object != nullptr ? object->GetName() : "Reflection Probe";
}

// 8 bits per channel and opaque, as the probe's background is stored.
ColorRGBA QuantisedBackground(const ColorRGBA& colour)
{
    // Clamps, then rounds to the nearest of 255 steps: 0.5 becomes floor(127.5 + 0.5) = 128, which
    // is stored as 128 / 255, about 0.502, and 1.2 becomes 1.
    auto channel = [](float value) {
        return std::floor(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f) / 255.0f;
    };
    return ColorRGBA(channel(colour.r), channel(colour.g), channel(colour.b), 1.0f);
}

// The quality level's shadow distance replaced by the probe's for a render.
class ShadowDistanceScope
{
public:
    // Saves the old distance before writing the new one, with negative distances raised to 0.
    // Without quality settings nothing is saved, and the destructor then restores nothing.
    explicit ShadowDistanceScope(float distance)
    {
        m_Quality = GetQualitySettingsPtr();
        if (m_Quality == nullptr)
            return;
        m_Saved = m_Quality->GetShadowDistance();
        m_Quality->SetShadowDistance(std::max(distance, 0.0f));
    }
    ~ShadowDistanceScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_Saved);
    }

private:
    QualitySettings* m_Quality = nullptr;
    float m_Saved = 0.0f;
};
} // namespace

// Above zero only inside the RenderToCubemap branch of RenderFaces; a card probe's render does not
// raise it.
int32_t GetReflectionProbeRenderingCount()
{
    return s_ProbeRenderingCount;
}

void UpdateReflectionProbeManager()
{
    if (ReflectionProbeManager* manager = GetReflectionProbeManager())
        manager->Update();
}

ReflectionProbeManager::~ReflectionProbeManager()
{
    // Probes may already be gone (their owners remove them first when they
    // can): only what the manager made is touched.
    m_Immediate.clear();
    m_Sliced.clear();
    // Textures are looked up by ID, not by a stored pointer, so one that was destroyed elsewhere
    // is skipped.
    for (int32_t id : m_RealtimeTextures)
        if (Object* texture = ResolveInstanceId(id))
            DestroySingleObject(texture);
    // Records still held by a probe are marked free too, so the release below drops the whole
    // pool. The probes' own record pointers are not reset here; AddProbe clears them when a probe
    // joins another manager.
    for (ReflectionProbeRenderRecord* record : m_RenderRecords)
        record->m_Free = true;
    ReleaseFreeRenderRecords(true);
    DestroyProbeCamera();
}

// Swapping leaves this manager's former textures, records and camera with the other one, whose
// destructor releases them, so nothing is freed twice.
ReflectionProbeManager& ReflectionProbeManager::operator=(ReflectionProbeManager&& other) noexcept
{
    std::swap(m_DefaultReflection, other.m_DefaultReflection);
    std::swap(m_DefaultIntensity, other.m_DefaultIntensity);
    std::swap(m_Probes, other.m_Probes);
    std::swap(m_Bounds, other.m_Bounds);
    std::swap(m_Shading, other.m_Shading);
    std::swap(m_DefaultBlend, other.m_DefaultBlend);
    std::swap(m_Immediate, other.m_Immediate);
    std::swap(m_Sliced, other.m_Sliced);
    std::swap(m_RenderRecords, other.m_RenderRecords);
    std::swap(m_RealtimeTextures, other.m_RealtimeTextures);
    std::swap(m_ProbeCamera, other.m_ProbeCamera);
    std::swap(m_RealtimeEnabled, other.m_RealtimeEnabled);
    return *this;
}

// Compares addresses and reads none of the probe's fields.
bool ReflectionProbeManager::IsRegistered(const ReflectionProbe& probe) const
{
    return std::find(m_Probes.begin(), m_Probes.end(), &probe) != m_Probes.end();
}

// A probe with refresh mode 1 is offered on each call, but ScheduleProbe turns it away while its
// last update is still in progress. The arrays are rebuilt before the queue runs, so steps render
// with current bounds and positions and RefreshProbeEntry finds valid indices.
void ReflectionProbeManager::Update()
{
    for (ReflectionProbe* probe : m_Probes)
        if (probe->m_Mode == kReflectionProbeRealtime && probe->m_RefreshMode == 1)
            ScheduleProbe(*probe, probe->m_TimeSlicing);
    RebuildArrays();
    ProcessQueue();
}

// Returns the frame in which the probe's update was scheduled. For an unregistered probe, or one
// already scheduled, that is the earlier stamp and nothing is queued.
int32_t ReflectionProbeManager::ScheduleProbe(ReflectionProbe& probe, int32_t timeSlicing)
{
    if (!IsRegistered(probe))
        return probe.m_FrameScheduled;
    if (probe.m_Scheduled)
        return probe.m_FrameScheduled;
    // A record it still held goes back to the pool before the new update.
    ReturnRenderRecord(probe);
    // Slicing 2 queues one complete update, run whole by the next ProcessQueue that is allowed to
    // work. A probe of another mode is marked pending and stamped, but gets no step and stays
    // unscheduled.
    if (timeSlicing == 2)
    {
        probe.m_Pending = true;
        if (probe.m_Mode == kReflectionProbeRealtime)
        {
            // Keeps at most one complete update per probe in the list.
            const bool queued = std::any_of(m_Immediate.begin(), m_Immediate.end(), [&](const auto& step) {
                return step.m_Probe == &probe && step.m_Kind == ReflectionProbeUpdateStep::kCompleteUpdate;
            });
            if (!queued)
                m_Immediate.push_back({&probe, kAllFaces, ReflectionProbeUpdateStep::kCompleteUpdate});
            probe.m_Scheduled = true;
        }
    }
    else
    {
        // Slicing 1 makes 6 face steps plus the 2 below, so 8 calls of ProcessQueue; other values
        // make 1 + 2 = 3. The list is shared, so with two probes at slicing 1 the second is served
        // by calls 9 to 16.
        if (timeSlicing == 1)
            for (int32_t face = 0; face < 6; ++face)
                m_Sliced.push_back({&probe, 1 << face, ReflectionProbeUpdateStep::kRenderFaces});
        else
            m_Sliced.push_back({&probe, kAllFaces, ReflectionProbeUpdateStep::kRenderFaces});
        // Order matters: the first convolution needs all faces rendered, and the second step also
        // finishes the probe and gives its record back.
        m_Sliced.push_back({&probe, kAllFaces, ReflectionProbeUpdateStep::kConvolveFirst});
        m_Sliced.push_back({&probe, kAllFaces, ReflectionProbeUpdateStep::kConvolveRestAndFinish});
        probe.m_Scheduled = true;
    }
    probe.m_FrameScheduled = CurrentFrame();
    return probe.m_FrameScheduled;
}

// Runs all waiting complete updates but just one sliced step per call. While realtime probes are
// switched off, or there are no quality settings, the steps stay queued and resume later.
void ReflectionProbeManager::ProcessQueue()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    m_RealtimeEnabled = quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
    if (!m_RealtimeEnabled)
        return;
    // Steps may queue more work (or a removal may drop some): run a copy.
    std::vector<ReflectionProbeUpdateStep> immediate;
    immediate.swap(m_Immediate);
    // RemoveProbe purges the member lists but cannot reach this local copy, so registration is
    // checked again before each step.
    for (const ReflectionProbeUpdateStep& step : immediate)
        if (IsRegistered(*step.m_Probe))
            RunStep(step);
    if (!m_Sliced.empty())
    {
        // Copied and taken off the list before it runs, since the step may change m_Sliced and
        // invalidate a reference into it.
        const ReflectionProbeUpdateStep step = m_Sliced.front();
        m_Sliced.erase(m_Sliced.begin());
        if (IsRegistered(*step.m_Probe))
            RunStep(step);
    }
}

void ReflectionProbeManager::RunStep(const ReflectionProbeUpdateStep& step)
{
    ReflectionProbe& probe = *step.m_Probe;
    switch (step.m_Kind)
    {
    case ReflectionProbeUpdateStep::kRenderFaces:
        RenderFaces(probe, step.m_FaceMask);
        break;
    case ReflectionProbeUpdateStep::kConvolveFirst:
        Convolve(probe, false);
        break;
    case ReflectionProbeUpdateStep::kConvolveRestAndFinish:
        Convolve(probe, true);
        FinishProbe(probe);
        break;
    case ReflectionProbeUpdateStep::kCompleteUpdate:
        // Each pass ends by publishing its result through FinishProbe, so with 2 bounces the
        // second render can reflect what the first produced. FinishProbe also returns the record,
        // and the next pass acquires one again.
        for (int32_t bounce = 0, bounces = ReflectionBounces(); bounce < bounces; ++bounce)
        {
            RenderFaces(probe, kAllFaces);
            Convolve(probe, false);
            Convolve(probe, true);
            FinishProbe(probe);
        }
        break;
    default:
        break;
    }
}

// Draws the requested faces into the target of the probe's record. The camera is shared by all
// probes, so the settings a render depends on are written again each time.
void ReflectionProbeManager::RenderFaces(ReflectionProbe& probe, int32_t faceMask)
{
    const bool oneBounce = ReflectionBounces() == 1;
    if (oneBounce)
    {
        // No probe reflects another in a single-bounce render.
        const TextureID black = GetBlackCubeTextureID();
        const Vector4f decode = DecodeHDRIntensity(0, false, 1.0f);
        // Just the texture and its decode are replaced; bounds and importance stay, so probe
        // selection works as usual but yields black.
        for (Shading& shading : m_Shading)
        {
            shading.m_Texture = black;
            shading.m_HDR = decode;
        }
    }
    // The probe keeps this record until FinishProbe returns it, which is how faces from separate
    // steps collect in one target.
    ReflectionProbeRenderRecord& record = AcquireRenderRecord(probe);
    Camera* camera = GetProbeCamera();
    const GameObject* object = PPtr<GameObject>::FromInstanceID(probe.m_GameObject);
    if (camera != nullptr && record.m_Target != nullptr)
    {
        // Must outlive the render calls below; the old distance returns when this block ends.
        ShadowDistanceScope shadows(probe.m_ShadowDistance);
        camera->SetNear(probe.m_NearClip);
        camera->SetFar(probe.m_FarClip);
        camera->SetClearFlags(static_cast<uint32_t>(probe.m_ClearFlags));
        camera->SetCullingMask(probe.m_CullingMask);
        camera->SetBackgroundColor(QuantisedBackground(probe.m_BackgroundColor));
        camera->SetOcclusionCulling(probe.m_OcclusionCulling);
        Transform& transform = camera->GetGameObject().GetTransform();
        const Transform* placed = object != nullptr ? object->QueryTransform() : nullptr;
        if (probe.m_Type == kReflectionProbeCube)
        {
            // The rotation is identity, so cube faces stay aligned to the world axes however the
            // probe's object is turned.
            transform.SetPositionAndRotation(probe.GetPosition(), Quaternionf::Identity());
            camera->SetOrthographic(false);
            camera->SetAspect(1.0f);
            camera->SetTargetTexture(nullptr);
            ProbeRenderingScope rendering;
            // Discarding is right only when all six faces are redrawn. In a sliced update it would
            // throw away the faces drawn by earlier steps.
            if (faceMask == kAllFaces)
                record.m_Target->DiscardContents(true, true);
            camera->RenderToCubemap(record.m_Target, faceMask);
        }
        else
        {
            // Without a transform the card falls back to the world axes and unit scale. The face
            // mask plays no part in this branch.
            const Vector3f forward = placed != nullptr ? placed->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
            const Vector3f up = placed != nullptr ? placed->TransformDirection(Vector3f(0, 1, 0)) : Vector3f(0, 1, 0);
            const Vector3f scale = placed != nullptr ? placed->GetWorldScaleLossy() : Vector3f(1, 1, 1);
            Quaternionf rotation = Quaternionf::Identity();
            LookRotationToQuaternion(-forward, -up, rotation);
            // The camera sits in front of the card and looks back along its forward axis, offset
            // by the near distance so that the near plane falls on the probe's position. With a
            // near clip of 0.3 it stands 0.3 units out.
            transform.SetPositionAndRotation(probe.GetPosition() + forward * probe.m_NearClip, rotation);
            camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
            camera->SetOrthographic(true);
            // The 0.01 floor keeps a flattened object from giving a zero view size or a division
            // by zero. A scale of 4 by 2 gives an aspect of 2.
            const float height = std::max(scale.y, 0.01f);
            camera->SetOrthographicSize(height);
            camera->SetAspect(std::max(scale.x, 0.01f) / height);
            camera->SetTargetTexture(record.m_Target);
            camera->StandaloneRender(0, nullptr, "");
            // Detached again so the shared camera does not keep pointing at a pooled target.
            camera->SetTargetTexture(nullptr);
        }
    }
    // Puts back the textures blacked out above. It stands outside the camera check because the
    // blackout happens whether or not a render follows.
    if (oneBounce)
        RebuildArrays();
}

// Filters the mips below the rendered level 0 in two parts, so a sliced update can spread the
// cost. Cards and targets with a single mip are left as they are.
void ReflectionProbeManager::Convolve(ReflectionProbe& probe, bool rest)
{
    ReflectionProbeRenderRecord& record = AcquireRenderRecord(probe);
    RenderTexture* target = record.m_Target;
    if (target == nullptr || target->GetDimension() != kTexDimCube || target->GetMipmapCount() <= 1)
        return;
    // With 8 mips, last is 7: the first call filters mip 1 and the second mips 2 to 7. With 2
    // mips, last is 1, so the first call is also the final one and the second does nothing.
    const int32_t last = target->GetMipmapCount() - 1;
    if (!rest)
        ConvolveCubemap(target, record.m_Work, false, kAllFaces, 1, 1, last == 1);
    else if (last >= 2)
        ConvolveCubemap(target, record.m_Work, true, kAllFaces, 2, last, true);
}

// Copies the finished target into the probe's own texture, which is made on the first finish and
// reused afterwards. The pooled target cannot serve as the result, since another probe may draw
// into it next.
void ReflectionProbeManager::FinishProbe(ReflectionProbe& probe)
{
    ReflectionProbeRenderRecord& record = AcquireRenderRecord(probe);
    if (probe.m_RealtimeRenderTexture == nullptr)
    {
        probe.m_RealtimeRenderTexture =
            MakeProbeTexture(probe, probe.m_Type == kReflectionProbeCube ? kTexDimCube : kTexDim2D, ProbeName(probe));
        // The ID is listed so that the manager can destroy the texture later; ID 0 means none was
        // made, and lookups then give the black cube.
        probe.m_RealtimeTexture = probe.m_RealtimeRenderTexture != nullptr ? probe.m_RealtimeRenderTexture->GetInstanceID() : 0;
        if (probe.m_RealtimeTexture != 0)
            m_RealtimeTextures.push_back(probe.m_RealtimeTexture);
    }
    if (probe.m_RealtimeRenderTexture != nullptr && record.m_Target != nullptr)
    {
        // A card's flat render is copied as it is; a cube goes through the
        // cube blend, which fills every mip and face.
        if (probe.m_RealtimeRenderTexture->GetDimension() == kTexDimCube)
            BlendCubemaps(record.m_Target, record.m_Target, probe.m_RealtimeRenderTexture, 1.0f);
        else
        {
            // The active target is remembered so the copy does not change it for the caller.
            RenderTexture* active = RenderTexture::GetActive();
            Blit(record.m_Target, probe.m_RealtimeRenderTexture);
            RenderTexture::SetActive(active);
        }
    }
    // Has to be set before RefreshProbeEntry, because a realtime probe reports no texture until it
    // counts as rendered and the entry would be filled with black.
    probe.m_Rendered = true;
    probe.m_Scheduled = false;
    probe.m_FrameRendered = CurrentFrame();
    RefreshProbeEntry(probe);
    probe.m_Pending = false;
    // Comes last, as the copy above still reads the record's target.
    ReturnRenderRecord(probe);
}

// Updates one entry in place, without a full rebuild, so that later renders in the same
// ProcessQueue call see the new texture.
void ReflectionProbeManager::RefreshProbeEntry(const ReflectionProbe& probe)
{
    // Card probes carry index -1 and have no entry to refresh.
    if (probe.m_ArrayIndex < 0 || static_cast<size_t>(probe.m_ArrayIndex) >= m_Shading.size())
        return;
    Shading& shading = m_Shading[probe.m_ArrayIndex];
    shading.m_Texture = probe.GetTexture();
    shading.m_HDR = probe.GetHDRDecode();
}

// Looks for a record in three steps: the one the probe already holds, then a free one with the
// same key, then a new one. The result may have null textures if their creation failed, so callers
// check m_Target.
ReflectionProbeRenderRecord& ReflectionProbeManager::AcquireRenderRecord(ReflectionProbe& probe)
{
    if (probe.m_RenderRecord != nullptr)
        return *probe.m_RenderRecord;
    const Hash128 key = RecordKey(probe);
    for (ReflectionProbeRenderRecord* record : m_RenderRecords)
        if (record->m_Free && record->m_Key == key)
        {
            record->m_Free = false;
            probe.m_RenderRecord = record;
            return *record;
        }
    auto* record = new ReflectionProbeRenderRecord();
    record->m_Key = key;
    record->m_Free = false;
    record->m_OwnsTextures = true;
    const int32_t dimension = probe.m_Type == kReflectionProbeCube ? kTexDimCube : kTexDim2D;
    record->m_Target = MakeProbeTexture(probe, dimension, ProbeName(probe));
    // Scratch space for ConvolveCubemap, made with the same settings as the target.
    record->m_Work = MakeProbeTexture(probe, dimension, ProbeName(probe));
    m_RenderRecords.push_back(record);
    probe.m_RenderRecord = record;
    return *record;
}

// The textures stay alive in the pool for the next probe with the same key. Calling this without a
// held record is harmless.
void ReflectionProbeManager::ReturnRenderRecord(ReflectionProbe& probe)
{
    if (probe.m_RenderRecord != nullptr)
        probe.m_RenderRecord->m_Free = true;
    probe.m_RenderRecord = nullptr;
}

// Compacts the list in place: kept records move to the front and the tail is erased, so held,
// free, held becomes the two held ones. Held records must survive because probes point at them.
void ReflectionProbeManager::ReleaseFreeRenderRecords(bool destroyTextures)
{
    auto kept = m_RenderRecords.begin();
    for (ReflectionProbeRenderRecord* record : m_RenderRecords)
    {
        if (!record->m_Free)
        {
            *kept++ = record;
            continue;
        }
        if (destroyTextures && record->m_OwnsTextures)
        {
            if (record->m_Target != nullptr)
                DestroySingleObject(record->m_Target);
            if (record->m_Work != nullptr)
                DestroySingleObject(record->m_Work);
        }
        delete record;
    }
    m_RenderRecords.erase(kept, m_RenderRecords.end());
}

// Clears the probe's pointer in all cases, but destroys the texture only if this manager made it.
// Otherwise the probe's ID and rendered state are left alone.
void ReflectionProbeManager::ReleaseRealtimeTexture(ReflectionProbe& probe)
{
    if (probe.m_RealtimeRenderTexture == nullptr)
        return;
    // The pointer is only trusted while this manager's list holds its ID.
    probe.m_RealtimeRenderTexture = nullptr;
    const int32_t id = probe.m_RealtimeTexture;
    const auto made = std::find(m_RealtimeTextures.begin(), m_RealtimeTextures.end(), id);
    if (id == 0 || made == m_RealtimeTextures.end())
        return;
    m_RealtimeTextures.erase(made);
    probe.m_RealtimeTexture = 0;
    probe.m_Rendered = false;
    // The texture may already be gone, in which case only the bookkeeping above was needed.
    if (Object* texture = ResolveInstanceId(id))
        DestroySingleObject(texture);
}

// Creates the shared camera on first use and finds it by ID afterwards, so a camera destroyed from
// outside is simply made again. Callers must handle null.
Camera* ReflectionProbeManager::GetProbeCamera()
{
    if (Camera* camera = PPtr<Camera>::FromInstanceID(m_ProbeCamera))
        return camera;
    GameObject* object =
        CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeHideFlags, "Transform", "Camera", nullptr);
    if (object == nullptr)
        return nullptr;
    Camera* camera = object->QueryComponent<Camera>();
    if (camera == nullptr)
        return nullptr;
    // Rendered by the probes only, never by the camera loop.
    camera->SetEnabled(false);
    m_ProbeCamera = camera->GetInstanceID();
    return camera;
}

// Destroys the whole game object, not just the camera component, and forgets the ID first so that
// a later GetProbeCamera starts afresh.
void ReflectionProbeManager::DestroyProbeCamera()
{
    Camera* camera = PPtr<Camera>::FromInstanceID(m_ProbeCamera);
    m_ProbeCamera = 0;
    if (camera != nullptr)
        DestroyObjectChecked(camera->GetGameObjectPtr(), false);
}
} // namespace Nuvra
