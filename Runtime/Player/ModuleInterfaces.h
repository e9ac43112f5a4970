#pragma once
// The module-interface registry and the player's small shared utilities.
//
// Modules that others use without linking to them (animation, physics, 2D
// physics, audio, particles, text, immediate-mode GUI, realtime global
// illumination, VR) publish one interface object here when they start and
// take it out when they clean up; every user asks the registry and treats a
// null answer as "module not present".
//
//   SetPhysicsModule(&s_PhysicsModule);          // the module's start-up
//   if (IPhysics* physics = GetPhysicsModule())  // any user
//       ...
//   SetPhysicsModule(nullptr);                   // the module's clean-up
//
// The immediate-mode GUI publishes its interface in its own slot
// (Runtime/IMGUI/IMGUIModule.h), which lower libraries reach too.
//
// Main thread only, except RunInBackground and the pure functions.

#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/AnimationModuleInterface.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// The interfaces: each module adds its own operations when it lands.
class Component;
// One legacy animation state as the network state synchronisation sends it.
struct NetworkAnimationStateRecord
{
    bool m_Enabled = false;
    float m_Weight = 0.0f;
    float m_Time = 0.0f;
};
// A legacy Animation component's states by their index in its sorted state
// list; count is the caller's, so both peers must hold the same clips.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    virtual int32_t GetStateCount(Component& animation) = 0;
    virtual void WriteStates(Component& animation, NetworkAnimationStateRecord* records, int32_t count) = 0;
    virtual void ReadStates(Component& animation, const NetworkAnimationStateRecord* records, int32_t count) = 0;
};
// The realtime GI runtime: it loads a scene's GI data when the scene loads
// and brings its systems in line with the combined scene mapping (an empty
// data folder: only drop what the mapping no longer names).
struct ColorRGBA;
class IEnlighten
{
public:
    virtual ~IEnlighten() = default;
    // A renderer's animated emissive colour reaches the solver without
    // rendering; false when the renderer has no GI system.
    virtual bool UpdateEmissiveColor(int32_t rendererInstanceID, const ColorRGBA& color) { return false; }
    // The renderer's system renders its albedo and emission again.
    virtual bool MarkRendererForAlbedoUpdate(int32_t rendererInstanceID) { return false; }
    virtual void OnSceneLoaded(int32_t sceneHandle) {}
    virtual void UpdateSceneGIData(const char* dataFolder) {}
    virtual void MarkAllSystemsForAlbedoUpdate() {}
};
template <class T> class dynamic_array;
// The particle system's 2D collision test: one circle cast per request.
struct CircleCastRequest2D
{
    int32_t m_Index = 0;
    Vector3f m_Start;
    Vector3f m_End;
    float m_Radius = 0.0f;
};
struct CircleCastResult2D
{
    int32_t m_Index = 0;
    Vector3f m_Position; // hit centre pushed out by the polygon skin, at the request's end z
    Vector3f m_Normal;
    int32_t m_ColliderID = 0;
    int32_t m_BodyID = 0; // the attached Rigidbody2D's, else the collider's again
};
class GameObject;
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    // One world step (the fixed-step hook) and the per-frame interpolation.
    virtual void FixedUpdate() {}
    virtual void DynamicUpdate() {}
    // One circle cast per request against the 2D world; results one per
    // hit in request order, the result of index limit ending the batch.
    // Answers the number written (none without a world).
    virtual int CircleCastBatch(const dynamic_array<CircleCastRequest2D>& requests,
                                dynamic_array<CircleCastResult2D>& results, uint32_t layerMask, int limit) const
    {
        return 0;
    }
    // The game object of the nearest hit of a ray with a unit direction
    // (the camera's pointer pick); null for none or without a world.
    virtual GameObject* RaycastPick(const Vector3f& origin, const Vector3f& direction, float distance,
                                    uint32_t layerMask) const
    {
        return nullptr;
    }
};
class Component;
class Mesh;
struct Matrix4x4f;
template <class T> class dynamic_array;
namespace PhysicsKit
{
class ConvexMesh;
class TriangleMesh;
} // namespace PhysicsKit
// A rigid body's motion state as the network state synchronisation sends it.
struct RigidbodyState
{
    Vector3f m_Position;
    float m_Rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f}; // x, y, z, w
    Vector3f m_Velocity;
    Vector3f m_AngularVelocity;
};
// The physics module's operations, in their fixed order (the module
// implements them; the defaults answer as if there were no physics).
// Components are passed as the engine's base class so that callers need not
// link physics: each operation expects the kind its name gives.
class IPhysics
{
public:
    virtual ~IPhysics() = default;
    virtual void SetRigidbodyState(Component& rigidbody, const RigidbodyState& state) {}
    virtual void GetRigidbodyState(Component& rigidbody, RigidbodyState& state) {}
    // The linear velocity of a Rigidbody component (audio sources use it
    // for their Doppler velocity); the default answers as if the body rested.
    virtual Vector3f GetRigidbodyVelocity(Component& rigidbody) { return Vector3f(); }
    virtual Vector3f GetGravity() { return Vector3f(); }
    virtual void SetCapsuleHeight(Component& capsuleCollider, float height) {}
    // The managed Collision object for a native collision record, or null.
    virtual void* CreateCollisionScriptObject(const void* collision) { return nullptr; }
    virtual int32_t GetColliderMaterial(Component& collider) { return 0; }
    // The instance ID of a MeshCollider's mesh.
    virtual int32_t GetMeshColliderMesh(Component& meshCollider) { return 0; }
    // A PhysicsKit::ConvexMesh* (convex) or PhysicsKit::TriangleMesh*, or
    // null; non-zero transform bits bake the matrix into the points.
    virtual void* CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformBits)
    {
        return nullptr;
    }
    // The cooked bytes, or an emptied array when cooking fails.
    virtual void CookMeshToBytes(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes) {}
    virtual void UpdateClothFromSkinnedMesh(void* cloth, const void* vertices, const void* normals,
                                            const void* tangents, uint32_t vertexCount, bool flag)
    {
    }
    virtual void ReleaseTriangleMesh(PhysicsKit::TriangleMesh* mesh) {}
    virtual void ReleaseConvexMesh(PhysicsKit::ConvexMesh* mesh) {}
    // A PhysicsKit::ConvexMesh* (convex) or PhysicsKit::TriangleMesh* read
    // from cooked bytes, or null.
    virtual void* CreateMeshFromBakedData(bool convex, const void* bytes, uint32_t size) { return nullptr; }
    virtual void FreeBuffer(void* buffer) {}
};
namespace TextRendering
{
class ITextRendering
{
public:
    virtual ~ITextRendering() = default;
    // Shutdown, before the objects go: the cached generators and the fonts'
    // open faces are let go while every font they point into still exists.
    virtual void ReleaseFontData() {}
};
} // namespace TextRendering
class Collider;
class GameObject;
struct RaycastHit;
struct RaycastSegment;
struct SegmentHit;
template <class T> class dynamic_array;
// The physics module's ray casts, for modules that do not link physics
// (camera mouse events, flare occlusion, particle collisions); the defaults
// answer as if nothing were hit.
class IRaycast
{
public:
    virtual ~IRaycast() = default;
    // One coarse candidate query for the whole batch, then exact raycasts
    // per segment; a record per hit segment goes into hits, never more than
    // capacity. Triggers never give a segment hit. Returns the records written.
    virtual size_t IntersectSegmentBatch(const dynamic_array<RaycastSegment>& segments, SegmentHit* hits,
                                         size_t capacity, uint32_t layerMask, bool includeDynamic,
                                         int32_t maximumCandidates, int32_t triggerInteraction,
                                         bool acceptStartingInside) const
    {
        return 0;
    }
    // The closest hit of a ray with a unit direction.
    virtual bool Raycast(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                         int32_t triggerInteraction, RaycastHit& hit, float maxDistance) const
    {
        return false;
    }
    // Every hit, appended after what the array already holds.
    virtual void RaycastAll(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask,
                            int32_t triggerInteraction, dynamic_array<RaycastHit>& hits, float maxDistance) const
    {
    }
    // The attached body's game object, else the collider's; null without a collider.
    virtual GameObject* GetHitGameObject(const RaycastHit& hit) const { return nullptr; }
};
class AudioClip;
class AudioCustomFilter;
class ScriptBehaviour;
namespace AudioKit
{
class DSP;
struct Guid;
} // namespace AudioKit
// The audio engine's operations, in their fixed order (the audio module
// implements them; the defaults answer as if there were no audio).
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetListenerPause(bool pause) {}
    virtual void SetApplicationPause(bool pause) {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void CleanupMediaRegistry() {}
    virtual void UpdateMediaRegistry() {}
    virtual void SceneChangeMediaRegistry() {}
    virtual void MediaRegistryNotifyFirst() {}
    virtual void MediaRegistryNotifySecond() {}
    virtual AudioClip* CreateStreamedClip(void* download, bool stream, bool compressed, int type) { return nullptr; }
    virtual bool IsStreamableFormat(const char* extension) { return false; }
    virtual AudioKit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) { return nullptr; }
    virtual AudioCustomFilter* CreateCustomFilter(ScriptBehaviour* behaviour) { return nullptr; }
    virtual void DestroyCustomFilter(AudioCustomFilter* filter) {}
    virtual AudioKit::DSP* GetFilterDSP(AudioCustomFilter* filter) { return nullptr; }
    virtual int SetFilterBypass(AudioKit::DSP* dsp, bool bypass) { return 0; }
    virtual void ApplySettings(int mode) {}
    virtual bool SetOutputDevice(const AudioKit::Guid* guid) { return false; }
    virtual void SetPreferredOutputDevice(const AudioKit::Guid* guid) {}
    virtual int GetNumOutputDrivers() { return 0; }
    virtual bool IsAudioDisabled() { return true; }
    // The application quits: sound stops before the engine is taken down.
    virtual void Quit() {}
};
class IParticleSystem
{
public:
    virtual ~IParticleSystem() = default;
    // Joins the frame's particle updates and runs their post-updates, so
    // that the particle renderers' bounds are current.
    virtual void CompleteUpdates() {}
};
class IVRDevice
{
public:
    virtual ~IVRDevice() = default;
    // The quality level changed its sample count or vertical sync.
    virtual void OnQualityChanged() {}
};

IAnimationStateNetworkProvider* GetAnimationStateNetworkProvider();
void SetAnimationStateNetworkProvider(IAnimationStateNetworkProvider* provider);
IEnlighten* GetEnlightenRuntime();
void SetEnlightenRuntime(IEnlighten* runtime);
IPhysics2D* GetPhysics2DModule();
void SetPhysics2DModule(IPhysics2D* module);
IPhysics* GetPhysicsModule();
void SetPhysicsModule(IPhysics* module);
TextRendering::ITextRendering* GetTextRenderingModule();
void SetTextRenderingModule(TextRendering::ITextRendering* module);
IRaycast* GetPhysXRaycast();
void SetPhysXRaycast(IRaycast* raycast);
IAudio* GetAudioModule();
void SetAudioModule(IAudio* module);
IParticleSystem* GetParticlesModule();
void SetParticlesModule(IParticleSystem* module);
IVRDevice* GetVRDevice();
void SetVRDevice(IVRDevice* device);

// The engine's platform code of this player (the mobile player's code,
// which the game's platform branches read).
constexpr int32_t kRuntimePlatform = 8;
int32_t GetRuntimePlatform();

// The two-letter code of an engine system-language value; "" for values
// outside the table.
const char* SystemLanguageToCode(int32_t language);

// Graphics-device events: event 0 (device initialised) records the device
// type; then every registered function receives the event, in order.
constexpr int32_t kGfxDeviceEventInitialize = 0;
void DispatchGfxDeviceEvent(int32_t deviceType, int32_t event);
CallbackArray<void(int32_t event)>& GetGfxDeviceEventCallbacks();
// The type of the device that reported its initialisation; -1 before.
int32_t GetCurrentGfxDeviceType();

// True when the player settings are loaded and let the player run unfocused.
bool RunInBackground();
// The loader thread's idle wait.
void SleepTenMilliseconds();

// 1 / x when x is greater than 0.00001, else 1 (also for NaN): a safe
// factor for turning a displacement over a tiny or broken step into a speed.
float SafeReciprocal(float x);

// A segment of the raycast interface's batch query: 32 bytes.
struct RaycastSegment
{
    uint32_t m_Header = 0;
    Vector3f m_Start;
    Vector3f m_End;
    uint32_t m_Trailer = 0;
};
static_assert(sizeof(RaycastSegment) == 32, "the batch query's segment record is 32 bytes");

// One hit segment of a batch: 36 bytes.
struct SegmentHit
{
    int32_t m_SegmentIndex = 0;
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_ColliderInstanceID = 0;
    // The attached body's instance ID, or the collider's own without one.
    int32_t m_BodyInstanceID = 0;
};
static_assert(sizeof(SegmentHit) == 36, "a segment hit record is 36 bytes");

// One hit of a ray or a sweep as scripts see it (same field order as the
// managed record).
struct RaycastHit
{
    Vector3f m_Point;
    Vector3f m_Normal;
    int32_t m_FaceID = -1; // -1 for shapes that are not triangle meshes
    float m_Distance = 0.0f;
    Vector2f m_UV;
    Collider* m_Collider = nullptr;
};

// Whether the segment's bounding box overlaps any of the boxes.
bool SegmentBoundsOverlapAny(const RaycastSegment& segment, const AABB* boxes, size_t count);
// The bounds of the segments' end points; the empty box for none.
MinMaxAABB BoundsOfSegments(const RaycastSegment* segments, size_t count);
} // namespace Nuvra
