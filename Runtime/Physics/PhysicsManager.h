#pragma once
// PhysicsManager: the project's 3D physics settings (gravity, default
// material, thresholds, solver iterations, query behaviour, layer collision
// matrix), the physics kit's start and stop, the one simulation scene, the
// filter shader that decides which pairs of shapes meet, the depth buckets
// that order rigid bodies parents first, and the trigger-pair bookkeeping
// the step works on.
//
//   PhysicsManager::InitializeClass();           // kit start-up, once
//   PhysicsManager* manager = GetPhysicsManagerPtr();
//   manager->IgnoreLayerCollision(8, 9, true);   // layers 8 and 9 stop meeting
//   PhysicsManager::CleanupClass();              // kit shutdown
//
// The kit objects live in one context for the life of the kit; every
// operation that needs them asks GetPhysicsKit() first and does nothing
// without it. Main thread only; the filter shader also runs on the kit's
// step, while nothing may change the settings.

#include "Platform/PhysicsKit/KitMeshes.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Runtime/Core/Containers/IntrusiveList.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/RaycastHit.h"

#include <map>
#include <utility>

namespace Nuvra
{
class Collider;
class PhysicMaterial;
class Rigidbody;

// The kit objects: null while the kit is not running.
struct PhysicsKitContext
{
    PhysicsKit::Foundation* m_Foundation = nullptr;
    PhysicsKit::Physics* m_Physics = nullptr;
    PhysicsKit::Scene* m_Scene = nullptr;
    // The first material the kit makes: the scene default.
    PhysicsKit::Material* m_DefaultMaterial = nullptr;
    // The one cooker of collision meshes.
    PhysicsKit::Cooking* m_Cooking = nullptr;
};
PhysicsKitContext& GetPhysicsKitContext();
inline PhysicsKit::Physics* GetPhysicsKit()
{
    return GetPhysicsKitContext().m_Physics;
}
inline PhysicsKit::Scene* GetPhysicsScene()
{
    return GetPhysicsKitContext().m_Scene;
}

// What the kit start-up asks of the character-controller manager, which
// its own module installs; until then nothing happens.
class CharacterControllerManagerHooks
{
public:
    virtual ~CharacterControllerManagerHooks() = default;
    virtual void Start(PhysicsKit::Physics& physics) {}
    virtual void SetScene(PhysicsKit::Scene* scene) {}
    virtual void Shutdown() {}
};
CharacterControllerManagerHooks& GetCharacterControllerManagerHooks();
CharacterControllerManagerHooks* SetCharacterControllerManagerHooks(CharacterControllerManagerHooks* hooks);

constexpr int kPhysicsLayerCount = 32;
constexpr int kDepthBucketCount = 64;

// A trigger pair: the kit identities of the trigger shape and the other shape.
using TriggerPairKey = std::pair<PhysicsKit::ObjectId, PhysicsKit::ObjectId>;
struct TriggerPairValue
{
    bool m_Removed = false;
    Collider* m_Trigger = nullptr;
    Collider* m_Other = nullptr;
};
using TriggerPairMap = std::map<TriggerPairKey, TriggerPairValue>;

// A rigid body that interpolates or extrapolates between fixed steps.
struct InterpolationNode
{
    Vector3f m_Position;
    Quaternionf m_Rotation = Quaternionf::Identity();
    Rigidbody* m_Body = nullptr;
    int32_t m_Teleport = 1; // 1: not interpolated until the next fixed step
    IntrusiveListNode<InterpolationNode> m_Link;
};

struct DeferredColliderError
{
    const char* m_Message;
    Collider* m_Collider;
};

class PhysicsManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(PhysicsManager, GlobalGameManager)
public:
    PhysicsManager(MemLabel label, ObjectCreationMode mode);

    // Kit start-up and shutdown: the class's initialise and clean-up steps.
    static void InitializeClass();
    static void CleanupClass();
    // Builds the scene (adaptive force when asked) and configures the kit's
    // default material; ReleaseScene drops it.
    static void CreateScene(bool adaptiveForce);
    static void ReleaseScene();
    // After a scene unload: rebuilds the kit scene when it holds no actor.
    static void RecreateSceneIfEmpty();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    void CleanupBeforeDestroy() override;

    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Refused with an error for 0 or less; only while the kit runs.
    void SetDefaultContactOffset(float offset);
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    void SetEnableAdaptiveForce(bool value) { m_EnableAdaptiveForce = value; }
    PPtr<PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    // The resolved default material (none when the setting names none).
    PhysicMaterial* GetDefaultMaterial() const { return m_ResolvedDefaultMaterial; }
    void SetDefaultMaterial(PhysicMaterial* material);
    // The kit's default material onto the settings' material, or its own values.
    void UpdateDefaultMaterial();
    static PhysicsKit::Material* GetDefaultKitMaterial();

    // Layer matrix (layers 0..31).
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    uint32_t GetLayerCollisionMask(int layer) const { return m_LayerCollisionMatrix[layer & 31]; }

    // The scene's filter shader.
    // The manager the filter reads while the kit steps on worker threads,
    // which may not reach the main thread's manager table; set by the step
    // on the main thread before the workers start and cleared after they end.
    static void SetSteppingManager(const PhysicsManager* manager);
    static uint16_t FilterShader(uint32_t attributes0, PhysicsKit::FilterData filterData0, uint32_t attributes1,
                                 PhysicsKit::FilterData filterData1, uint32_t& pairFlags, const void* constantBlock,
                                 uint32_t constantBlockSize);

    // Rigid bodies by hierarchy depth: the link leaves its bucket and joins
    // the end of bucket depth (63 for deeper ones, with an error).
    void AddToDepthBucket(IntrusiveListNode<Rigidbody>& link, int depth);
    IntrusiveList<Rigidbody>& GetDepthBucket(int index) { return m_DepthBuckets[index]; }

    // Trigger-pair bookkeeping.
    void ForgetTriggerPairsOfCollider(const Collider& collider);
    void ForgetTriggerPairsOfRigidbody(const Rigidbody& body);
    void PromoteTriggerPairsOfCollider(const Collider& collider);
    void PromoteTriggerPairsOfRigidbody(const Rigidbody& body);
    void AddDeferredColliderError(const char* message, Collider& collider);
    // Drops the collider's pending errors (it was remade or goes away).
    void RemoveDeferredColliderError(const Collider& collider);
    TriggerPairMap& GetStayTriggerPairs() { return m_StayPairs; }
    TriggerPairMap& GetEntryExitTriggerPairs() { return m_EntryExitPairs; }
    dynamic_array<TriggerPairKey>& GetStayRemovals() { return m_StayRemovals; }
    dynamic_array<TriggerPairKey>& GetEntryExitRemovals() { return m_EntryExitRemovals; }
    dynamic_array<DeferredColliderError>& GetDeferredColliderErrors() { return m_DeferredColliderErrors; }
    void ClearTriggerPairs();

    // Interpolation list (membership kept by the rigid bodies).
    IntrusiveList<InterpolationNode>& GetInterpolationList() { return m_InterpolationList; }
    double GetSimulatedTime() const { return m_SimulatedTime; }
    void SetSimulatedTime(double time) { m_SimulatedTime = time; }
    bool GetTransformNotification() const { return m_TransformNotification; }
    void SetTransformNotification(bool value) { m_TransformNotification = value; }
    // Every concrete class derived from Collider.
    const dynamic_array<int32_t>& GetColliderClassIDs() const { return m_ColliderClassIDs; }
    bool HasRigidbodyClass() const { return m_HasRigidbodyClass; }

    // Scene queries (PhysicsQueries.cpp). Directions are unit length;
    // trigger interaction 0 follows the setting, 1 ignores triggers, 2
    // reports them (other values count as 0). The all-hit lists are shared
    // scratch: valid until the next query of the same kind.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                 int32_t triggerInteraction, RaycastHit& hit) const;
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float maxDistance, uint32_t layerMask,
                     int32_t triggerInteraction) const;
    const dynamic_array<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                                uint32_t layerMask, int32_t triggerInteraction);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float maxDistance, uint32_t layerMask, int32_t triggerInteraction, RaycastHit& hit) const;
    const dynamic_array<RaycastHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                                    const Vector3f& direction, float maxDistance, uint32_t layerMask,
                                                    int32_t triggerInteraction);
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& centre, float radius, uint32_t layerMask,
                                                  int32_t triggerInteraction);
    bool CheckSphere(const Vector3f& centre, float radius, uint32_t layerMask, int32_t triggerInteraction) const;
    bool CheckCapsule(const Vector3f& point1, const Vector3f& point2, float radius, uint32_t layerMask,
                      int32_t triggerInteraction) const;

protected:
    ~PhysicsManager() override;

private:
    // The matrix holds 32 words whatever the data stored.
    void NormalizeLayerMatrix();
    void MarkRemoved(TriggerPairMap& map, dynamic_array<TriggerPairKey>& removals, TriggerPairMap::iterator it);
    template <class Predicate> void ForgetPairsWhere(Predicate involves);
    template <class Predicate> void PromotePairsWhere(Predicate involves);

    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    float m_BounceThreshold;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    int32_t m_SolverIterationCount;
    bool m_QueriesHitTriggers;
    bool m_EnableAdaptiveForce;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;

    PhysicMaterial* m_ResolvedDefaultMaterial = nullptr;
    dynamic_array<int32_t> m_ColliderClassIDs;
    bool m_HasRigidbodyClass = false;
    IntrusiveList<Rigidbody> m_DepthBuckets[kDepthBucketCount];

    TriggerPairMap m_StayPairs;
    TriggerPairMap m_EntryExitPairs;
    dynamic_array<TriggerPairKey> m_StayRemovals;
    dynamic_array<TriggerPairKey> m_EntryExitRemovals;
    IntrusiveList<InterpolationNode> m_InterpolationList;
    dynamic_array<DeferredColliderError> m_DeferredColliderErrors;
    double m_SimulatedTime = 0.0;
    dynamic_array<RaycastHit> m_QueryHits;
    dynamic_array<Collider*> m_QueryColliders;
    bool m_TransformNotification = true;
};

// The manager of table index 9, or null.
PhysicsManager* GetPhysicsManagerPtr();
} // namespace Nuvra
