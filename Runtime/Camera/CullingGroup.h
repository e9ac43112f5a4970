#pragma once
// CullingGroup: a script-owned set of bounding spheres that the engine tests
// against a target camera each time that camera culls. Every sphere keeps
// a state byte (bit 7 visible, bits 0-6 the distance band from a reference
// point) and every change is reported to the group's managed object in two
// batches per cull: first the spheres that became or stayed visible with a
// change, then every other change.
//
//   CullingGroup* group = CreateCullingGroup();
//   group->SetTargetCamera(camera.GetInstanceID());
//   group->SetBoundingSpheres(spheres, 100, 100);      // the caller keeps the array
//   const float bands[] = {4.0f, 16.0f};
//   group->SetBoundingDistances(bands, 2, 2);
//   ... the camera's cull calls EvaluateCullingGroups ...
//   DestroyCullingGroup(group);
//
// The managed side reaches its group through the event slot below, which
// the scripting bindings install; the graphics library never links the
// bridge. Groups are created, changed and destroyed on the main thread; the
// cull's jobs write disjoint ranges of the state bytes and the main thread
// reads them only after the jobs' fence.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Sphere.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
struct SceneCullingParameters;

constexpr uint8_t kCullingGroupVisibleBit = 0x80;
constexpr uint8_t kCullingGroupBandMask = 0x7F;

// One change, in the layout the managed "SendEvents" reads.
struct CullingGroupEvent
{
    int32_t m_Index = 0;
    uint8_t m_PreviousState = 0;
    uint8_t m_CurrentState = 0;
    uint8_t m_Padding[2] = {};
};
static_assert(sizeof(CullingGroupEvent) == 8);

class CullingGroup
{
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The managed object's handle, opaque here (0 for none).
    uintptr_t GetManagedObject() const { return m_ManagedObject; }
    void SetManagedObject(uintptr_t handle) { m_ManagedObject = handle; }

    int32_t GetTargetCamera() const { return m_TargetCamera; }
    void SetTargetCamera(int32_t cameraInstanceID) { m_TargetCamera = cameraInstanceID; }

    // The first count spheres of an array of arrayLength, which the caller
    // keeps alive and in place while the group uses it. A count outside
    // [0, arrayLength] is refused with an error and nothing changes.
    bool SetBoundingSpheres(const Sphere* spheres, int32_t arrayLength, int32_t count);
    // A new count within the array last given; refused like the above.
    bool SetBoundingSphereCount(int32_t count);
    int32_t GetSphereCount() const { return m_SphereCount; }
    const Sphere* GetSpheres() const { return m_Spheres; }

    // Band thresholds, compared with the squared distance to a sphere's
    // centre less its squared radius: the first count of arrayLength values,
    // copied. Refused like the spheres (and above 127, the band bits).
    bool SetBoundingDistances(const float* thresholds, int32_t arrayLength, int32_t count);
    int32_t GetBandCount() const { return static_cast<int32_t>(m_Thresholds.size()); }
    const float* GetThresholds() const { return m_Thresholds.data(); }

    void SetDistanceReferencePoint(const Vector3f& point) { m_ReferencePoint = point; }
    // A transform whose world position, while it lives, replaces the point (0: none).
    void SetDistanceReferenceTransform(int32_t transformInstanceID) { m_ReferenceTransform = transformInstanceID; }
    Vector3f GetReferencePosition() const;

    // When false, spheres in or beyond the last band are reported invisible.
    void SetVisibleBeyondLastBand(bool visible) { m_VisibleBeyondLastBand = visible ? 1 : 0; }
    bool GetVisibleBeyondLastBand() const { return m_VisibleBeyondLastBand != 0; }

    uint8_t GetState(int32_t index) const { return m_States[static_cast<size_t>(index)]; }
    uint8_t* GetStates() { return m_States.data(); }
    uint8_t* GetPreviousStates() { return m_PreviousStates.data(); }

    // Its place in the global group list (-1 when not listed).
    int32_t m_ListIndex = -1;

private:
    void ResizeStates(int32_t count);

    uintptr_t m_ManagedObject = 0;
    int32_t m_TargetCamera = 0;
    const Sphere* m_Spheres = nullptr;
    int32_t m_SphereArrayLength = 0;
    int32_t m_SphereCount = 0;
    dynamic_array<uint8_t> m_States;
    dynamic_array<uint8_t> m_PreviousStates;
    Vector3f m_ReferencePoint;
    int32_t m_ReferenceTransform = 0;
    dynamic_array<float> m_Thresholds;
    uint8_t m_VisibleBeyondLastBand = 1;
};

// Where a group's changes reach its managed object: the scripting bindings
// install the delivery to "SendEvents"; until then nothing hears them.
class CullingGroupEventSink
{
public:
    virtual ~CullingGroupEventSink() = default;
    virtual void SendEvents(CullingGroup& group, const CullingGroupEvent* events, int32_t count) = 0;
};
CullingGroupEventSink& GetCullingGroupEventSink();
// Installs a sink (null: none) and answers the one it replaces.
CullingGroupEventSink* SetCullingGroupEventSink(CullingGroupEventSink* sink);

// A new group, listed.
CullingGroup* CreateCullingGroup();
// Unlists the group (the last one moves into its place) and frees it.
void DestroyCullingGroup(CullingGroup* group);
const dynamic_array<CullingGroup*>& GetCullingGroups();

// What a camera's cull does first: every group's states as jobs, then, for
// the groups targeting this camera, their two batches of changes. Answers
// the number of jobs scheduled.
int32_t EvaluateCullingGroups(const dynamic_array<CullingGroup*>& groups, const SceneCullingParameters& params,
                              int32_t cameraInstanceID);

// The managed object's release of its group: destroys the group when there
// is one and clears the handle. The finaliser's form first logs that the
// group was never disposed.
void DisposeCullingGroupHandle(CullingGroup*& handle);
void CullingGroupFinalizerFailure(CullingGroup*& handle);
} // namespace Nuvra
