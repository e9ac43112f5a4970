/*
 * Picks the lights that matter to one camera and writes them out as ActiveLight records.
 * CullCameraLights drives it: the light list is filtered, directional lights are recorded at once,
 * and spot and point lights become bounding spheres that batched jobs test against the culling
 * planes. A join step gathers the batch results, and after the fence the main thread turns them
 * into records. LightCullingPass carries the state between these steps, and one index names the
 * same light in its light, sphere and rectangle arrays. Jobs just read light data; references are
 * taken while records are filled, outside the jobs.
 */
#include "Runtime/Lighting/LightCulling.h"

#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/PolygonClipping.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightManager.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Player/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra
{
namespace
{
// In units of the 0..1 screen rectangle. Both sides must exceed it, or SetupSpotAndPointLights
// writes no record for the light.
constexpr float kMinScreenRectSize = 1e-5f;
// Lets a shadowed light win the main-light choice over a brighter one without shadows: a white
// light of intensity 0.1 with shadows scores 1.6 and beats an unshadowed one of intensity 1.
constexpr int kShadowedImportanceFactor = 16;

// The five points of a spot light's pyramid: apex, then the four far corners.
void SpotPyramid(const SharedLightData& light, Vector3f points[5])
{
    const Matrix4x4f& m = light.m_LocalToWorld;
    const Vector3f position = m.GetPosition();
    const Vector3f right = m.GetAxisX();
    const Vector3f up = m.GetAxisY();
    const Vector3f forward = m.GetAxisZ();
    // Half the side of the far square, the range times the tangent of the half angle. With range
    // 10 and a cotangent of 1 (a 90 degree cone) the far corners lie 10 to each side, 10 ahead of
    // the apex. The division relies on a non-zero cotangent.
    const float t = light.m_Range / light.m_CotanHalfSpotAngle;
    const Vector3f farCentre = position + forward * light.m_Range;
    points[0] = position;
    points[1] = farCentre + right * t + up * t;
    points[2] = farCentre - right * t + up * t;
    points[3] = farCentre - right * t - up * t;
    points[4] = farCentre + right * t - up * t;
}

// The record fields every kept light copies from its data; the reference
// is taken here, on the main thread.
void FillCommon(const SharedLightData& light, ActiveLight& record)
{
    // The cast is needed because lights are gathered as const pointers while counting changes the
    // record. With this extra reference held, a later edit of the light goes to a private copy
    // (UnshareLightData), so the culled record keeps the values it was culled with.
    const_cast<SharedLightData&>(light).AddRef();
    record.lightData = const_cast<SharedLightData*>(&light);
    record.bakeType = LightBakeType(light);
    record.cullingMask = light.m_CullingMask;
    record.hasCookie = light.m_HasCookie;
    record.renderMode = light.m_RenderMode;
    record.lightType = light.m_Type;
    record.importance = LightImportance(light);
}

// Whether the box reaches the camera's shadow sphere.
bool BoundsReachShadowSphere(const CameraLightCullParams& camera, const float bounds[6])
{
    const Vector3f centre(bounds[0], bounds[1], bounds[2]);
    const float radiusSquared = camera.m_ShadowSphereRadius * camera.m_ShadowSphereRadius;
    if (SqrMagnitude(centre - camera.m_ShadowSphereCenter) < radiusSquared)
        return true;
    float distanceSquared = 0.0f;
    const float sphere[3] = {camera.m_ShadowSphereCenter.x, camera.m_ShadowSphereCenter.y,
                             camera.m_ShadowSphereCenter.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = bounds[axis] - bounds[axis + 3];
        const float high = bounds[axis] + bounds[axis + 3];
        // The gap along one axis, zero while the sphere's centre lies between the box faces. A box
        // around 0 with half size 2 and a sphere centre at 5 give 3, adding 9 to the sum; a radius
        // of 3 then just touches, which counts as reaching.
        const float outside = sphere[axis] < low ? low - sphere[axis] : (sphere[axis] > high ? sphere[axis] - high : 0.0f);
        distanceSquared += outside * outside;
    }
    return distanceSquared <= radiusSquared;
}

// Turns one culled spot or point light into a record: the common fields, world bounds, near and
// far plane crossings, and whether its shadows can matter to this view. The sphere must be the one
// gathered for the same light, and index is its place in the pass arrays. Off-screen lights go
// through the same steps with a zero rectangle.
void FillSpotPointRecord(const CameraLightCullParams& camera, const SharedLightData& light, const Vector4f& sphere,
                         bool onScreen, int32_t index, const float rect[4], float fade, ActiveLight& record)
{
    FillCommon(light, record);
    record.litOnScreen = onScreen ? 1 : 0;
    record.offScreen = onScreen ? 0 : 1;
    record.shadowEntry = nullptr;
    record.visibleIndex = index;
    record.fade = fade;
    for (int i = 0; i < 4; ++i)
        record.screenRect[i] = rect[i];
    const Vector3f position = light.GetWorldPosition();
    record.positionRange[0] = position.x;
    record.positionRange[1] = position.y;
    record.positionRange[2] = position.z;
    record.positionRange[3] = light.m_Range;

    const Vector3f centre(sphere.x, sphere.y, sphere.z);
    const float radius = sphere.w;
    // Adding this to a dot product with the view direction gives the depth measured from the eye,
    // so depths compare directly with the clip and shadow distances.
    const float planeOffset = -Dot(camera.m_ViewDirection, camera.m_EyePosition);
    const float depth = Dot(camera.m_ViewDirection, centre) + planeOffset;
    // Can be negative when the sphere reaches behind the eye.
    float nearest = depth - radius;
    if (light.m_Type == kLightPoint)
    {
        record.bounds[0] = centre.x;
        record.bounds[1] = centre.y;
        record.bounds[2] = centre.z;
        record.bounds[3] = record.bounds[4] = record.bounds[5] = radius;
        // The sphere is widened and the clip distance nudged, so that lights close to a plane are
        // counted as crossing it. With near clip 0.3, depth 10 and radius 8 the sphere itself
        // starts at 2, but 10 - 1.27 * 8 is below zero and the light counts as crossing.
        record.crossesNearPlane = camera.m_NearClip * 1.001f >= depth - 1.27f * radius;
        record.crossesFarPlane = camera.m_FarClip * 0.999f <= depth + 1.27f * radius;
    }
    else
    {
        Vector3f points[5];
        SpotPyramid(light, points);
        MinMaxAABB box;
        float nearDepth = std::numeric_limits<float>::infinity();
        float farDepth = -std::numeric_limits<float>::infinity();
        for (const Vector3f& point : points)
        {
            const float pointDepth = Dot(camera.m_ViewDirection, point) + planeOffset;
            nearDepth = std::min(nearDepth, pointDepth);
            farDepth = std::max(farDepth, pointDepth);
            box.Encapsulate(point);
        }
        record.crossesNearPlane = camera.m_NearClip * 1.001f >= nearDepth;
        record.crossesFarPlane = camera.m_FarClip * 0.999f <= farDepth;
        // The pyramid often starts deeper than the sphere, which is centred on the apex and also
        // reaches behind it. The larger value is the tighter bound, and both the far clip and
        // shadow distance tests below use it.
        nearest = std::max(nearest, nearDepth);
        // A spot light starting beyond the far plane stops lighting the screen, but its record
        // stays in the list and offScreen is left alone, so the group counts still match the
        // records.
        if (camera.m_FarClip < nearest)
        {
            record.litOnScreen = 0;
            std::fill(record.screenRect, record.screenRect + 4, 0.0f);
        }
        const Vector3f boxCentre = (box.m_Min + box.m_Max) * 0.5f;
        const Vector3f extents = (box.m_Max - box.m_Min) * 0.5f;
        record.bounds[0] = boxCentre.x;
        record.bounds[1] = boxCentre.y;
        record.bounds[2] = boxCentre.z;
        record.bounds[3] = extents.x;
        record.bounds[4] = extents.y;
        record.bounds[5] = extents.z;
    }

    // False when the shadow distance was set to 0 because the quality level has no shadows. A
    // light around the eye has a negative nearest depth and still passes the comparison below, so
    // this flag is what turns its shadows off.
    const bool shadowsPossible = camera.m_ShadowDistance > camera.m_NearClip;
    if (nearest < camera.m_ShadowDistance)
    {
        record.shadowsMayReachView = shadowsPossible ? 1 : 0;
        if (record.shadowsMayReachView)
        {
            // Without a shadow sphere the flag stays and the mixed-light
            // check below does not apply.
            if (!camera.m_HasShadowSphere)
                return;
            // The sphere test comes first as the cheaper one. The box test then tightens the
            // result for spot lights, whose pyramid box can be much smaller than their sphere; a
            // point light's box encloses its sphere and so adds nothing.
            const float reach = radius + camera.m_ShadowSphereRadius;
            if (SqrMagnitude(centre - camera.m_ShadowSphereCenter) > reach * reach)
                record.shadowsMayReachView = 0;
            else if (!BoundsReachShadowSphere(camera, record.bounds))
                record.shadowsMayReachView = 0;
        }
    }
    else
        record.shadowsMayReachView = 0;

    // Bake type 1 is a lightmapped light in mixed mode. Once its shadows cannot reach the view it
    // no longer counts as lighting the screen, though the record itself remains.
    if (record.bakeType == 1 && !record.shadowsMayReachView)
    {
        record.litOnScreen = 0;
        std::fill(record.screenRect, record.screenRect + 4, 0.0f);
    }
}

// Job body for one batch. It writes just to its own slice of the shared arrays, beginning at the
// batch's start index, and to its own count slots, so batches can run in parallel without locks.
void CullLightBatch(void* userData, unsigned batch)
{
    LightCullingPass& pass = *static_cast<LightCullingPass*>(userData);
    const BlockRange& range = pass.m_Batches[batch];
    int32_t* visible = pass.m_BatchVisible.data() + range.m_StartIndex;
    int32_t* offScreen = pass.m_BatchOffScreen.data() + range.m_StartIndex;
    float* fades = pass.m_BatchFade.data() + range.m_StartIndex;
    int32_t visibleCount = 0;
    int32_t offScreenCount = 0;
    for (int i = range.m_StartIndex; i < range.m_StartIndex + range.m_RangeSize; ++i)
    {
        LightScreenRect& rect = pass.m_Rects[static_cast<size_t>(i)];
        rect.m_Valid = false;
        const Vector4f& sphere = pass.m_Spheres[static_cast<size_t>(i)];
        const float radius = sphere.w;
        const float d = DistanceOutsidePlanes(pass.m_Planes, pass.m_PlaneCount, Vector3f(sphere.x, sphere.y, sphere.z));
        // The sphere pokes through the plane distance, so the light is visible. The screen
        // rectangle is worked out here too, which keeps the polygon clipping on the job threads.
        if (radius > d)
        {
            visible[visibleCount++] = i;
            const SharedLightData& light = *pass.m_SpotPoint[static_cast<size_t>(i)];
            if (light.m_Type == kLightSpot || light.m_Type == kLightPoint)
                rect.m_Valid = ComputeLightScreenRect(*pass.m_Camera, light, rect);
        }
        else if (d < 2.0f * radius)
        {
            offScreen[offScreenCount] = i;
            // Fades from 1 where the sphere just leaves the planes to 0 one radius further out.
            // With radius 4, a distance of 4 gives 1, 6 gives 0.5, and from 8 on the light is
            // dropped.
            fades[offScreenCount] = 1.0f - (d - radius) / radius;
            ++offScreenCount;
        }
    }
    pass.m_BatchVisibleCount[batch] = visibleCount;
    pass.m_BatchOffScreenCount[batch] = offScreenCount;
}

// Runs after the batches and walks them in index order, so the lists come out the same whichever
// batch finished first. An off-screen index and its fade are pushed together and must stay at
// equal positions.
void JoinLightBatches(void* userData)
{
    LightCullingPass& pass = *static_cast<LightCullingPass*>(userData);
    for (int batch = 0; batch < pass.m_BatchCount; ++batch)
    {
        const int start = pass.m_Batches[batch].m_StartIndex;
        for (int k = 0; k < pass.m_BatchVisibleCount[batch]; ++k)
            pass.m_Visible.push_back(pass.m_BatchVisible[static_cast<size_t>(start + k)]);
        for (int k = 0; k < pass.m_BatchOffScreenCount[batch]; ++k)
        {
            pass.m_OffScreen.push_back(pass.m_BatchOffScreen[static_cast<size_t>(start + k)]);
            pass.m_OffScreenFade.push_back(pass.m_BatchFade[static_cast<size_t>(start + k)]);
        }
    }
}

// Stateless adapter that lets the scene culling reach CullCameraLights through the LightCuller
// interface; one static instance serves as the installed culler.
class LightingCuller final : public LightCuller
{
public:
    void CullLights(const SceneCullingParameters& params, CullResults& results) override
    {
        CullCameraLights(params, results.m_ActiveLights);
    }
};
LightingCuller s_Culler;
} // namespace

LightCullingPass::LightCullingPass()
    : m_Directional(kMemTempJobAlloc), m_SpotPoint(kMemTempJobAlloc), m_Spheres(kMemTempJobAlloc),
      m_Rects(kMemTempJobAlloc), m_Visible(kMemTempJobAlloc), m_OffScreen(kMemTempJobAlloc),
      m_OffScreenFade(kMemTempJobAlloc), m_BatchVisible(kMemTempJobAlloc), m_BatchOffScreen(kMemTempJobAlloc),
      m_BatchFade(kMemTempJobAlloc)
{
}

// Undoes the untyped storage of FillCommon. The result stays valid as long as the record keeps the
// reference taken there.
const SharedLightData& GetActiveLightData(const ActiveLight& light)
{
    return *static_cast<const SharedLightData*>(light.lightData);
}

bool LightHasExtent(const SharedLightData& light)
{
    // Written as "not at least" so that a range or angle that is not a
    // number never passes.
    if (light.m_Type == kLightPoint)
        return light.m_Range >= kMinPointLightRange;
    if (light.m_Type == kLightSpot)
        return light.m_Range >= kMinSpotLightRange && light.m_SpotAngle >= kMinSpotLightAngle;
    // Directional lights have no range to check. Area lights would pass as well, but
    // IsLightActiveForMask turns them down before asking.
    return true;
}

// Decides whether a light takes part in realtime culling. Area lights and lightmapped lights that
// are not mixed drop out, so a light that passes gets bake type 0 or 1 from LightBakeType, not 2.
// A culling mask of 0 fails even against a mask with all bits set.
bool IsLightActiveForMask(const SharedLightData& light, uint32_t mask)
{
    if (light.m_Type == kLightArea)
        return false;
    if (light.m_ActuallyLightmapped && light.m_Lightmapping != kLightmappingMixed)
        return false;
    if ((light.m_CullingMask & mask) == 0)
        return false;
    // Negated so that an intensity that is not a number is rejected too.
    if (!(light.m_Intensity >= kMinLightIntensity))
        return false;
    return LightHasExtent(light);
}

float LightImportance(const SharedLightData& light)
{
    const ColorRGBA& c = light.m_Color;
    // The weights add up to 1, so a white light scores its plain intensity: intensity 2 gives 2 in
    // white and 0.6 in pure red.
    return light.m_Intensity * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
}

int32_t LightBakeType(const SharedLightData& light)
{
    if (light.m_Type == kLightArea)
        return 2;
    if (light.m_ActuallyLightmapped)
        return light.m_Lightmapping == kLightmappingMixed ? 1 : 2;
    return 0;
}

// Fills the pass from the manager's list. The pointers stored here carry no reference yet, so the
// lights must not be edited or destroyed until the records have been filled.
void GatherCameraLights(LightCullingPass& pass, uint32_t cameraCullingMask)
{
    const LightManager& manager = GetLightManager();
    for (Light* light = manager.GetFirst(); light != nullptr; light = manager.GetNext(*light))
    {
        const SharedLightData& data = light->GetLightData();
        if (!IsLightActiveForMask(data, cameraCullingMask))
            continue;
        switch (data.m_Type)
        {
        case kLightDirectional:
            pass.m_Directional.push_back(&data);
            break;
        case kLightSpot:
        case kLightPoint:
        {
            const Vector3f position = data.GetWorldPosition();
            // A cone's far rim lies further from the apex than its range, by one over the cosine
            // of the half angle. A range of 10 with a 120 degree cone gives a radius of 20. Light
            // and sphere are pushed together to keep their indices equal.
            const float radius = data.m_Type == kLightSpot ? data.m_Range * data.m_InvCosHalfSpotAngle : data.m_Range;
            pass.m_SpotPoint.push_back(&data);
            pass.m_Spheres.push_back(Vector4f(position.x, position.y, position.z, radius));
            break;
        }
        default:
            // Area lights were filtered out above, so this reports just type values outside the
            // known ones.
            ErrorStringObject("Unsupported light type", light->GetInstanceID());
            break;
        }
    }
}

// Returns the index of the most important light, or -1 when the list is empty or holds nothing but
// lights marked not important. On a tie the earlier light wins, because the comparison is strict.
int FindMainLight(const SharedLightData* const* lights, size_t count)
{
    int best = -1;
    // Below zero, so that a black light with importance 0 can still be chosen when nothing better
    // exists.
    float bestImportance = -1.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const SharedLightData& light = *lights[i];
        if (light.m_RenderMode == kLightRenderNotImportant)
            continue;
        float importance = LightImportance(light);
        if (light.m_Shadows.m_Type != kShadowsNone)
            importance *= kShadowedImportanceFactor;
        if (importance > bestImportance)
        {
            bestImportance = importance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

Light* FindMainDirectionalLight(bool onlyActive)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    dynamic_array<const SharedLightData*> data(kMemTempAlloc);
    lights.reserve(8);
    data.reserve(8);
    const LightManager& manager = GetLightManager();
    for (Light* light = manager.GetFirst(); light != nullptr; light = manager.GetNext(*light))
    {
        const SharedLightData& lightData = light->GetLightData();
        // Without onlyActive, lights too dim or fully lightmapped are candidates too. The full
        // mask stands in for a camera, as none is involved here.
        if (lightData.m_Type != kLightDirectional || (onlyActive && !IsLightActiveForMask(lightData, ~0u)))
            continue;
        lights.push_back(light);
        data.push_back(&lightData);
    }
    const int main = FindMainLight(data.data(), data.size());
    return main < 0 ? nullptr : lights[static_cast<size_t>(main)];
}

// Writes the main light first and the others in their given order. The list must be empty on
// entry, since directionalCount is read from its size; hasMainLight then also says that the first
// record is the main light.
void AddDirectionalLights(const SharedLightData* const* lights, size_t count, ActiveLights& out)
{
    out.anyDirectionalShadows = false;
    const int main = FindMainLight(lights, count);
    out.hasMainLight = main >= 0;
    auto append = [&out](const SharedLightData& light)
    {
        ActiveLight& record = out.lights.emplace_back();
        FillCommon(light, record);
        record.shadowsMayReachView = 1;
        record.litOnScreen = 1;
        const float infinity = std::numeric_limits<float>::infinity();
        record.bounds[0] = record.bounds[1] = record.bounds[2] = 0.0f;
        // A directional light reaches everywhere, hence infinite half sizes, a full-screen
        // rectangle and shadows that may always reach the view.
        record.bounds[3] = record.bounds[4] = record.bounds[5] = infinity;
        record.screenRect[0] = record.screenRect[1] = 0.0f;
        record.screenRect[2] = record.screenRect[3] = 1.0f;
        record.fade = 1.0f;
        record.offScreen = 0;
        if (light.m_Shadows.m_Type != kShadowsNone)
            out.anyDirectionalShadows = true;
    };
    if (main >= 0)
        append(*lights[main]);
    for (size_t i = 0; i < count; ++i)
        if (static_cast<int>(i) != main)
            append(*lights[i]);
    out.directionalCount = static_cast<int32_t>(out.lights.size());
}

// Returns the smallest distance by which the point lies behind one of the planes, or 0 when it is
// behind none. Plane distances of -3, -1 and 5 give 1.
float DistanceOutsidePlanes(const Plane* planes, int32_t planeCount, const Vector3f& centre)
{
    float closest = -std::numeric_limits<float>::infinity();
    bool outside = false;
    for (int32_t p = 0; p < planeCount; ++p)
    {
        const float distance = planes[p].GetDistanceToPoint(centre);
        if (distance < 0.0f && distance > closest)
        {
            closest = distance;
            outside = true;
        }
    }
    return outside ? -closest : 0.0f;
}

// Keeps the planes and the camera by pointer, so they and the pass must stay in place until the
// fence has been waited on.
void ScheduleLightCullingJob(JobFence& fence, LightCullingPass& pass, const Plane* planes, int32_t planeCount,
                             const CameraLightCullParams& camera)
{
    const int count = static_cast<int>(pass.m_Spheres.size());
    pass.m_Planes = planes;
    pass.m_PlaneCount = planeCount;
    pass.m_Camera = &camera;
    pass.m_Rects.resize(static_cast<size_t>(count));
    // The contents may stay uninitialized because the join step reads no further than each batch's
    // counts.
    pass.m_BatchVisible.resize_uninitialized(static_cast<size_t>(count));
    pass.m_BatchOffScreen.resize_uninitialized(static_cast<size_t>(count));
    pass.m_BatchFade.resize_uninitialized(static_cast<size_t>(count));
    pass.m_Visible.clear();
    pass.m_OffScreen.clear();
    pass.m_OffScreenFade.clear();
    // Room for each light up front, so the join step's appends do not reallocate.
    pass.m_Visible.reserve(static_cast<size_t>(count));
    // Lights that turn out visible but off screen join the off-screen list
    // afterwards, so it has room for every light.
    pass.m_OffScreen.reserve(static_cast<size_t>(count));
    pass.m_OffScreenFade.reserve(static_cast<size_t>(count));
    pass.m_BatchCount = ConfigureBlockRangesWithMinIndices(pass.m_Batches, count, kMinLightsPerCullingBatch);
    ScheduleJobForEach(fence, &CullLightBatch, &pass, static_cast<unsigned>(pass.m_BatchCount), &JoinLightBatches);
}

// Projects the light's hull, cut at the near plane, and returns its bounds as x, y, width and
// height in 0..1 screen units. The cube encloses the point light's sphere, so the rectangle errs
// on the large side. The vertex array fits the larger case: 6 faces of 4 for the cube, against 4 +
// 4 * 3 = 16 for the pyramid.
bool ComputeLightScreenRect(const CameraLightCullParams& camera, const SharedLightData& light, LightScreenRect& out)
{
    // The hull as polygons: a point light's cube, or a spot light's pyramid
    // (far quad and four side triangles).
    Vector3f vertices[24];
    uint8_t sizes[6];
    int polygonCount = 0;
    const Vector3f position = light.GetWorldPosition();
    const float range = light.m_Range;
    if (light.m_Type == kLightPoint)
    {
        const Vector3f c[8] = {
            position + Vector3f(-range, -range, -range), position + Vector3f(range, -range, -range),
            position + Vector3f(range, range, -range),   position + Vector3f(-range, range, -range),
            position + Vector3f(-range, -range, range),  position + Vector3f(range, -range, range),
            position + Vector3f(range, range, range),    position + Vector3f(-range, range, range),
        };
        static constexpr int kFaces[6][4] = {
            {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2},
        };
        int v = 0;
        for (const auto& face : kFaces)
        {
            for (int corner : face)
                vertices[v++] = c[corner];
            sizes[polygonCount++] = 4;
        }
    }
    else if (light.m_Type == kLightSpot)
    {
        Vector3f p[5];
        SpotPyramid(light, p);
        int v = 0;
        for (int i = 1; i <= 4; ++i)
            vertices[v++] = p[i];
        sizes[polygonCount++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            vertices[v++] = p[0];
            vertices[v++] = p[i];
            vertices[v++] = p[i == 4 ? 1 : i + 1];
            sizes[polygonCount++] = 3;
        }
    }
    else
        return false;

    // The near plane, pushed slightly forward.
    const Vector3f& view = camera.m_ViewDirection;
    const float b = Dot(camera.m_EyePosition + view * camera.m_NearClip, view);
    // The push grows with the range and the plane's offset, so it does not vanish in float
    // rounding far from the origin. With range 10 and b = 100 it is 0.011.
    const Plane clipPlane(view, -b - (range + std::fabs(b)) * 0.0001f);
    MinMaxAABB bounds;
    if (!ProjectClippedPolygonsBounds(vertices, sizes, polygonCount, clipPlane, camera.m_WorldToClip, bounds))
        return false;
    // Maps clip coordinates from -1..1 to 0..1. Bounds from -0.5 to 0.5 give a start of 0.25 and a
    // size of 0.5.
    out.m_Rect[0] = (bounds.m_Min.x + 1.0f) * 0.5f;
    out.m_Rect[1] = (bounds.m_Min.y + 1.0f) * 0.5f;
    out.m_Rect[2] = (bounds.m_Max.x - bounds.m_Min.x) * 0.5f;
    out.m_Rect[3] = (bounds.m_Max.y - bounds.m_Min.y) * 0.5f;
    return bounds.m_Min.x < bounds.m_Max.x || bounds.m_Min.y < bounds.m_Max.y;
}

// Call after the culling fence is done and the directional records are in. It appends on-screen
// spots, on-screen points, off-screen spots, then off-screen points, so a group's start is the sum
// of the counts before it: with 2 directional and 3 on-screen spot lights, on-screen points start
// at 5.
void SetupSpotAndPointLights(const CameraLightCullParams& camera, LightCullingPass& pass, ActiveLights& out)
{
    static constexpr float kZeroRect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr int32_t kTypes[2] = {kLightSpot, kLightPoint};
    int32_t* onScreenCounts[2] = {&out.spotOnScreenCount, &out.pointOnScreenCount};
    int32_t* offScreenCounts[2] = {&out.spotOffScreenCount, &out.pointOffScreenCount};
    out.spotOnScreenCount = out.pointOnScreenCount = out.spotOffScreenCount = out.pointOffScreenCount = 0;
    const size_t visibleCount = pass.m_Visible.size();
    for (int t = 0; t < 2; ++t)
    {
        for (size_t k = 0; k < visibleCount; ++k)
        {
            const int32_t index = pass.m_Visible[k];
            const SharedLightData& light = *pass.m_SpotPoint[static_cast<size_t>(index)];
            if (light.m_Type != kTypes[t])
                continue;
            const LightScreenRect& rect = pass.m_Rects[static_cast<size_t>(index)];
            if (rect.m_Valid)
            {
                // A valid but tiny rectangle drops the light altogether; it does not move to the
                // off-screen group.
                if (rect.m_Rect[2] > kMinScreenRectSize && rect.m_Rect[3] > kMinScreenRectSize)
                {
                    FillSpotPointRecord(camera, light, pass.m_Spheres[static_cast<size_t>(index)], true, index,
                                        rect.m_Rect, 1.0f, out.lights.emplace_back());
                    ++*onScreenCounts[t];
                }
            }
            else
            {
                // The sphere touches the view but the hull left no rectangle. Such a light joins
                // the off-screen list at full fade, which is why both types must finish this loop
                // before the next one starts.
                pass.m_OffScreen.push_back(index);
                pass.m_OffScreenFade.push_back(1.0f);
            }
        }
    }
    for (int t = 0; t < 2; ++t)
    {
        for (size_t k = 0; k < pass.m_OffScreen.size(); ++k)
        {
            const int32_t index = pass.m_OffScreen[k];
            const SharedLightData& light = *pass.m_SpotPoint[static_cast<size_t>(index)];
            if (light.m_Type != kTypes[t])
                continue;
            FillSpotPointRecord(camera, light, pass.m_Spheres[static_cast<size_t>(index)], false, index, kZeroRect,
                                pass.m_OffScreenFade[k], out.lights.emplace_back());
            ++*offScreenCounts[t];
        }
    }
}

void CullCameraLights(const SceneCullingParameters& params, ActiveLights& out)
{
    // Comes before the early return, so a camera without lights does not keep the records of its
    // last cull.
    out.Release();
    if (!params.m_ComputeLights || GetLightManager().IsEmpty())
        return;
    LightCullingPass pass;
    const size_t listed = GetLightManager().GetCount();
    pass.m_Directional.reserve(listed);
    pass.m_SpotPoint.reserve(listed);
    pass.m_Spheres.reserve(listed);
    GatherCameraLights(pass, params.m_CullingMask);
    // An upper bound, as a listed light produces at most one record.
    out.lights.reserve(listed);
    AddDirectionalLights(pass.m_Directional.data(), pass.m_Directional.size(), out);
    // Whether a local light's shadow can reach the view depends on the
    // camera's shadow distance: the smaller of its far plane and the quality
    // level's, none while the level has no shadows.
    CameraLightCullParams camera = params.m_LightCull;
    // Without loaded quality settings the player's default level ("Good") counts.
    QualitySettings* settings = GetQualitySettingsPtr();
    const QualitySetting quality = settings != nullptr ? settings->GetCurrent() : QualitySettings::GetBuiltinLevel(3);
    // With a far plane at 1000 and a quality distance of 150 the result is 150. The check after it
    // turns a negative value or one that is not a number into 0, meaning no local shadows.
    camera.m_ShadowDistance = quality.shadows != 0 ? std::min(camera.m_FarClip, quality.shadowDistance) : 0.0f;
    if (!(camera.m_ShadowDistance > 0.0f))
        camera.m_ShadowDistance = 0.0f;
    JobFence fence;
    ScheduleLightCullingJob(fence, pass, params.m_CullingPlanes, params.m_CullingPlaneCount, camera);
    // The jobs point at the local pass and camera, so the wait must come before this function
    // returns and before the records are built from their results.
    WaitForJobFence(fence);
    SetupSpotAndPointLights(camera, pass, out);
}

void InstallLightCuller()
{
    SetLightCuller(&s_Culler);
}

void RemoveLightCuller()
{
    // Clears the culler just when this one is still installed, so a different culler set in the
    // meantime stays in place.
    if (&GetLightCuller() == &s_Culler)
        SetLightCuller(nullptr);
}
} // namespace Nuvra
