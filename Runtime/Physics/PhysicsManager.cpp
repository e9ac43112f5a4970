/*
 * Starts and shuts down the physics kit and holds the project-wide physics settings.
 * InitializeClass fills the shared s_Context with the foundation, kit, cooking, scene and default
 * material, and CleanupClass takes them down again; a null pointer there means that part is not
 * available. Loaded settings reach the scene through AwakeAfterLoad, which RecreateSceneIfEmpty
 * calls again after replacing the scene. During a step the kit calls FilterShader, which judges
 * pairs by the layer matrix and the colliders' ignore lists. Trigger pairs sit in two maps, where
 * forgetting a pair marks and queues it instead of erasing it.
 */
#include "Runtime/Physics/PhysicsManager.h"

#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/PhysicsStep.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsKitServices.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int kPhysicsManagerVersion = 2;
constexpr int kLastVersionWithRaycastsHitTriggers = 1;
constexpr uint32_t kMetaSettingsField = 0x800;
constexpr uint32_t kMetaGravity = 0x800 | 0x200000;
constexpr uint32_t kMetaLayerMatrix = 0x1;
constexpr int kMaxLayer = kPhysicsLayerCount - 1;
constexpr int kDeepestBucket = kDepthBucketCount - 1;
constexpr int kMinSolverIterations = 1;
constexpr int kMaxSolverIterations = 100;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// All kit reports but debug and performance warnings.
constexpr int32_t kKitErrorLevel = -131;
// One bit per actor type, as the kit's actor queries expect. The same mask is used for counting
// and for fetching, so a buffer sized by the count fits the fetch.
constexpr uint32_t kStaticAndDynamicActors = (1u << static_cast<int>(PhysicsKit::ActorType::RigidStatic)) |
                                             (1u << static_cast<int>(PhysicsKit::ActorType::RigidDynamic));
// Filter words written by the colliders.
constexpr uint32_t kLayerBits = 0xFF;
constexpr uint32_t kCollisionsDisabledBit = 0x10;
// Trigger pairs only report that a touch began or ended; solid pairs are solved and deliver
// contact points.
constexpr uint32_t kTriggerPairFlags = PhysicsKit::kPairNotifyTouchFound | PhysicsKit::kPairNotifyTouchLost;
constexpr uint32_t kSolidPairFlags = PhysicsKit::kPairSolveContact | PhysicsKit::kPairNotifyContactPoints;
constexpr uint32_t kCcdPairFlags = PhysicsKit::kPairSolveContact | PhysicsKit::kPairDetectCcdContact;
constexpr uint32_t kCcdWordMask = 0x3FF3;
const Vector3f kDefaultGravity(0.0f, -9.81f, 0.0f);

PhysicsKitContext s_Context;
CharacterControllerManagerHooks s_NullControllerHooks;
// constinit guarantees constant initialization, so the slot is ready before any dynamic
// initializer in the program runs.
constinit ServiceSlot<CharacterControllerManagerHooks> s_ControllerHooks(s_NullControllerHooks);

// Grows the matrix to 32 words, the new ones all ones, or cuts it to 32.
void ResizeLayerMatrix(dynamic_array<uint32_t>& matrix)
{
    // The old size is taken before the resize because only the added words are filled. With 8
    // stored words, words 8 to 31 become all ones and 0 to 7 keep their values; with 40 stored
    // words the last 8 are dropped and the loop does not run.
    const size_t stored = matrix.size();
    matrix.resize(kPhysicsLayerCount);
    for (size_t i = stored; i < static_cast<size_t>(kPhysicsLayerCount); ++i)
        matrix[i] = kAllLayers;
}

bool IsValidLayer(int layer)
{
    return layer >= 0 && layer <= kMaxLayer;
}

// Leaves the list of materials with the caller, so that RecreateSceneIfEmpty can wake the same
// objects once the new scene exists.
void ReleaseEveryKitMaterial(dynamic_array<Object*>& materials)
{
    FindAllObjectsOfClass(ClassIDs::PhysicMaterial, materials, true);
    for (Object* object : materials)
        static_cast<PhysicMaterial*>(object)->ReleaseKitMaterial();
}
} // namespace

PhysicsKitContext& GetPhysicsKitContext()
{
    return s_Context;
}

CharacterControllerManagerHooks& GetCharacterControllerManagerHooks()
{
    return s_ControllerHooks.Get();
}

CharacterControllerManagerHooks* SetCharacterControllerManagerHooks(CharacterControllerManagerHooks* hooks)
{
    return s_ControllerHooks.Install(hooks);
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerFromTable(kPhysicsManagerIndex));
}

// ---------------------------------------------------------------------------
// Kit start-up and shutdown

void PhysicsManager::InitializeClass()
{
    // Comes before the early return, so the rename is registered even when the kit is already
    // running.
    RegisterAllowedFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    if (s_Context.m_Physics != nullptr)
        return;

    s_Context.m_Foundation = PhysicsKit::Foundation::create(GetPhysicsKitAllocator(), GetPhysicsErrorStream());
    if (s_Context.m_Foundation == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    s_Context.m_Foundation->setErrorLevel(kKitErrorLevel);

    PhysicsKit::TolerancesScale scale;
    scale.length = 1.0f;
    scale.mass = 1000.0f;
    scale.speed = 10.0f;
    s_Context.m_Physics = PhysicsKit::createPhysics(*s_Context.m_Foundation, scale);
    // On failure the foundation stays in the context and CleanupClass releases it, since that
    // release does not depend on the kit pointer.
    if (s_Context.m_Physics == nullptr)
    {
        ErrorString("Couldn't load physics");
        return;
    }
    s_Context.m_Cooking = PhysicsKit::createCooking(*s_Context.m_Foundation, PhysicsKit::CookingParams());
    // Has to run before any other kit material is made: it creates the default material, which
    // GetDefaultKitMaterial later finds only by its position at the head of the kit's table.
    CreateScene(false);
    CreatePhysicsRaycast();
    GetCharacterControllerManagerHooks().Start(*s_Context.m_Physics);
    InstallPhysicsLoopHooks(GetPlayerLoopHooks());
    CallbackArray<void()>& unloaded = GetGlobalCallbacks().m_ScenesUnloadedForLoad;
    // The test keeps a repeated start from registering the callback twice.
    if (!unloaded.Contains(&PhysicsManager::RecreateSceneIfEmpty))
        unloaded.Register(&PhysicsManager::RecreateSceneIfEmpty);
}

// Takes things down from the outside in. The callback and loop hooks go first so that nothing
// steps or recreates the scene during shutdown; then controllers, materials and the scene, which
// depend on the kit; then the kit itself, and last the foundation it was created from.
void PhysicsManager::CleanupClass()
{
    GetGlobalCallbacks().m_ScenesUnloadedForLoad.Unregister(&PhysicsManager::RecreateSceneIfEmpty);
    RemovePhysicsLoopHooks(GetPlayerLoopHooks());
    DestroyPhysicsRaycast();
    GetPhysicsContactReporter().ReleaseStorage();
    if (s_Context.m_Physics != nullptr)
    {
        GetCharacterControllerManagerHooks().Shutdown();
        dynamic_array<Object*> materials(kMemTempAlloc);
        ReleaseEveryKitMaterial(materials);
        // Detached before the scene is released, so that the release cannot call into an event
        // receiver during shutdown.
        if (s_Context.m_Scene != nullptr)
            s_Context.m_Scene->setSimulationEventCallback(nullptr);
        ReleaseScene();
        if (s_Context.m_DefaultMaterial != nullptr)
            s_Context.m_DefaultMaterial->release();
        if (s_Context.m_Cooking != nullptr)
            s_Context.m_Cooking->release();
        s_Context.m_Physics->release();
    }
    if (s_Context.m_Foundation != nullptr)
        s_Context.m_Foundation->release();
    // Resets every pointer to null, which the null tests elsewhere read as no kit and which lets
    // InitializeClass start again.
    s_Context = PhysicsKitContext();
}

// Builds a scene with default settings, not those of the manager object; callers that have a
// manager must wake it afterwards to apply the stored gravity and bounce threshold. Does nothing
// without a kit.
void PhysicsManager::CreateScene(bool adaptiveForce)
{
    PhysicsKit::Physics* physics = s_Context.m_Physics;
    if (physics == nullptr)
        return;
    const PhysicsKit::TolerancesScale& scale = physics->getTolerancesScale();
    PhysicsKit::SceneDesc desc(scale);
    desc.gravity = ToKit(kDefaultGravity);
    desc.filterShader = &PhysicsManager::FilterShader;
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    // With the scale's speed of 10 this gives 0.2 * 10 = 2.0, the same as the manager's default
    // bounce threshold.
    desc.bounceThresholdVelocity = 0.2f * scale.speed;
    desc.flags = PhysicsKit::kSceneEnableCCD | (adaptiveForce ? PhysicsKit::kSceneAdaptiveForce : 0u);
    s_Context.m_Scene = physics->createScene(desc);
    GetCharacterControllerManagerHooks().SetScene(s_Context.m_Scene);
    if (s_Context.m_Scene != nullptr)
        s_Context.m_Scene->setGravity(ToKit(kDefaultGravity));

    // The first material the kit makes heads its table: the scene default.
    if (s_Context.m_DefaultMaterial == nullptr)
    {
        s_Context.m_DefaultMaterial = physics->createMaterial(1.0f, 1.0f, 0.01f);
    }
    else
    {
        // The default material outlives the scene and must keep its place at the head of the
        // table, so later scenes reset its values instead of making another. The values hold until
        // UpdateDefaultMaterial writes the project's own.
        s_Context.m_DefaultMaterial->setStaticFriction(1.0f);
        s_Context.m_DefaultMaterial->setDynamicFriction(1.0f);
        s_Context.m_DefaultMaterial->setRestitution(0.01f);
    }
}

void PhysicsManager::ReleaseScene()
{
    if (s_Context.m_Scene == nullptr)
        return;
    // The controller hooks let go of the scene while it still exists, before the release makes
    // their pointer stale.
    GetCharacterControllerManagerHooks().SetScene(nullptr);
    s_Context.m_Scene->release();
    s_Context.m_Scene = nullptr;
}

// Registered to run when scenes have been unloaded for a load. It swaps the kit scene for a new
// one only if no static or dynamic actor is left; otherwise the old scene stays in use. The
// trigger pairs are dropped in both cases.
void PhysicsManager::RecreateSceneIfEmpty()
{
    PhysicsKit::Scene* scene = s_Context.m_Scene;
    if (s_Context.m_Physics == nullptr || scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr)
        manager->ClearTriggerPairs();
    // Waits for a step that may still be running, so the actor count below is final and the scene
    // may be released.
    scene->fetchResults(true);
    if (scene->getNbActors(kStaticAndDynamicActors) != 0)
        return;

    dynamic_array<Object*> materials(kMemTempAlloc);
    ReleaseEveryKitMaterial(materials);
    // Read before the old scene goes, since the receiver lives outside the scene and is handed on
    // to its successor.
    PhysicsKit::SimulationEventCallback* callback = scene->getSimulationEventCallback();
    scene->setSimulationEventCallback(nullptr);
    ReleaseScene();
    CreateScene(manager != nullptr && manager->m_EnableAdaptiveForce);
    if (s_Context.m_Scene != nullptr)
        s_Context.m_Scene->setSimulationEventCallback(callback);
    // The release above cleared each material's kit pointer, so waking it creates a new kit
    // material from its stored values.
    for (Object* material : materials)
        material->AwakeAfterLoad(kAwakeDefault);
    // Must come after CreateScene, which left default gravity, default bounce threshold and plain
    // default material values; this puts the manager's own settings back.
    if (manager != nullptr)
        manager->AwakeAfterLoad(kAwakeDefault);
}

// ---------------------------------------------------------------------------
// The manager object

PhysicsManager::PhysicsManager(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Gravity(kDefaultGravity),
      m_BounceThreshold(2.0f),
      m_SleepThreshold(0.005f),
      m_DefaultContactOffset(0.01f),
      m_SolverIterationCount(6),
      m_QueriesHitTriggers(true),
      m_EnableAdaptiveForce(false),
      m_LayerCollisionMatrix(kMemPhysics),
      m_ColliderClassIDs(kMemPhysics),
      m_StayRemovals(kMemPhysics),
      m_EntryExitRemovals(kMemPhysics),
      m_DeferredColliderErrors(kMemPhysics)
{
    // The member starts empty, so all 32 words become all ones here. Later code indexes the matrix
    // by layer without checking its size, so it must hold 32 words from the start.
    ResizeLayerMatrix(m_LayerCollisionMatrix);
    if (s_Context.m_Physics != nullptr)
    {
        UpdateDefaultMaterial();
        GetClassRegistry().FindAllDerivedClasses(ClassIDs::Collider, m_ColliderClassIDs, true);
        m_HasRigidbodyClass = GetClassRegistry().IsClassRegistered(ClassIDs::Rigidbody);
    }
}

PhysicsManager::~PhysicsManager() = default;

void PhysicsManager::CleanupBeforeDestroy()
{
    // The list nodes belong to whoever linked them, so clearing only unlinks the rigidbodies and
    // destroys none of them.
    m_InterpolationList.Clear();
    for (IntrusiveList<Rigidbody>& bucket : m_DepthBuckets)
        bucket.Clear();
    m_DeferredColliderErrors.clear();
    Super::CleanupBeforeDestroy();
}

void PhysicsManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (PhysicsKit::Scene* scene = s_Context.m_Scene; s_Context.m_Physics != nullptr && scene != nullptr)
    {
        scene->setGravity(ToKit(m_Gravity));
        scene->setBounceThresholdVelocity(m_BounceThreshold);
    }
    // Only the manager in the table may write the kit's shared default material; another instance
    // being loaded leaves it alone.
    if (GetManagerFromTableRaw(kPhysicsManagerIndex) == this)
        UpdateDefaultMaterial();
}

void PhysicsManager::ResetToDefaults()
{
    Super::ResetToDefaults();
    if (s_Context.m_Physics == nullptr)
        return;
    m_Gravity = kDefaultGravity;
    m_BounceThreshold = 2.0f;
    // Emptied first because ResizeLayerMatrix fills only the words it adds. Without this a full
    // matrix would pass through unchanged and keep its ignored layers.
    m_LayerCollisionMatrix.clear();
    ResizeLayerMatrix(m_LayerCollisionMatrix);
    m_SolverIterationCount = 6;
    ClearTriggerPairs();
}

// A refused value leaves the old offset in place: 0.02 is stored, while 0 and -1 log an error.
// Without a kit the call is ignored silently. Transfer also uses this setter, so loaded data meets
// the same rule.
void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (s_Context.m_Physics == nullptr)
        return;
    // Written so that NaN is refused too.
    if (!(offset > 0.0f))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = offset;
}

void PhysicsManager::SetDefaultMaterial(PhysicMaterial* material)
{
    m_DefaultMaterial = material;
    UpdateDefaultMaterial();
}

PhysicsKit::Material* PhysicsManager::GetDefaultKitMaterial()
{
    PhysicsKit::Material* material = nullptr;
    if (s_Context.m_Physics != nullptr)
        s_Context.m_Physics->getMaterials(&material, 1, 0);
    return material;
}

// Resolves the reference and copies the asset's values onto the kit's default material. If the
// reference leads to no object, the kit gets 0.6 for both frictions and 0 restitution, the same
// values a new PhysicMaterial starts with.
void PhysicsManager::UpdateDefaultMaterial()
{
    m_ResolvedDefaultMaterial = m_DefaultMaterial.Dereference();
    if (m_ResolvedDefaultMaterial != nullptr)
    {
        m_ResolvedDefaultMaterial->ApplyToDefaultKitMaterial();
        return;
    }
    if (PhysicsKit::Material* material = GetDefaultKitMaterial())
    {
        material->setDynamicFriction(0.6f);
        material->setStaticFriction(0.6f);
        material->setRestitution(0.0f);
    }
}

// ---------------------------------------------------------------------------
// Layer matrix and filter shader

void PhysicsManager::NormalizeLayerMatrix()
{
    // Words missing from shorter stored matrices read as the default: all layers meet.
    ResizeLayerMatrix(m_LayerCollisionMatrix);
}

// Changes the matrix in both directions, so a lookup gives the same answer whichever layer comes
// first. IgnoreLayerCollision(3, 5, true) clears bit 5 in word 3 and bit 3 in word 5; with equal
// layers both lines touch the same bit.
void PhysicsManager::IgnoreLayerCollision(int layer1, int layer2, bool ignore)
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
    {
        ErrorString(FormatString("layer numbers must be between 0 and %d", kMaxLayer).c_str());
        return;
    }
    const bool collides = ((m_LayerCollisionMatrix[layer1] >> layer2) & 1u) != 0;
    // The setting already holds, so the walk over all actors below is spared. For example, with
    // ignore true and the bit already 0, collides is false and equals !ignore.
    if (collides == !ignore)
        return;
    if (ignore)
    {
        m_LayerCollisionMatrix[layer1] &= ~(1u << layer2);
        m_LayerCollisionMatrix[layer2] &= ~(1u << layer1);
    }
    else
    {
        m_LayerCollisionMatrix[layer1] |= 1u << layer2;
        m_LayerCollisionMatrix[layer2] |= 1u << layer1;
    }

    // Pairs the kit already knows keep their old verdict until asked again.
    PhysicsKit::Scene* scene = s_Context.m_Scene;
    if (s_Context.m_Physics == nullptr || scene == nullptr)
        return;
    const uint32_t actorCount = scene->getNbActors(kStaticAndDynamicActors);
    dynamic_array<PhysicsKit::RigidActor*> actors(kMemTempAlloc);
    actors.resize(actorCount);
    scene->getActors(kStaticAndDynamicActors, actors.data(), actorCount);
    dynamic_array<PhysicsKit::Shape*> shapes(kMemTempAlloc);
    for (PhysicsKit::RigidActor* actor : actors)
    {
        if (actor == nullptr)
            continue;
        const uint32_t shapeCount = actor->getNbShapes();
        shapes.resize(shapeCount);
        actor->getShapes(shapes.data(), shapeCount);
        for (PhysicsKit::Shape* shape : shapes)
        {
            const uint32_t layer = shape->getSimulationFilterData().word0 & kLayerBits;
            // One matching shape is enough, because the reset covers the whole actor. The break
            // keeps an actor with several shapes on these layers from being reset more than once.
            if (layer == static_cast<uint32_t>(layer1) || layer == static_cast<uint32_t>(layer2))
            {
                scene->resetFiltering(*actor);
                break;
            }
        }
    }
}

bool PhysicsManager::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    if (!IsValidLayer(layer1) || !IsValidLayer(layer2))
    {
        ErrorString(FormatString("layer numbers must be between 0 and %d", kMaxLayer).c_str());
        // An invalid layer is answered with false, meaning not ignored, after the error is logged.
        return false;
    }
    return ((m_LayerCollisionMatrix[layer1] >> layer2) & 1u) == 0;
}

namespace
{
// Written only on the main thread while no step runs; the step's workers
// start after the write and end before the clear (the kit's task hand-off
// orders both), so a plain pointer suffices.
const PhysicsManager* s_SteppingManager = nullptr;
} // namespace

void PhysicsManager::SetSteppingManager(const PhysicsManager* manager)
{
    s_SteppingManager = manager;
}

// Decides for each pair whether the kit drops it or handles it, and how. The tests run from cheap
// to costly: layer matrix, disabled bit, then the colliders' own ignore lists. pairFlags is
// written only once the pair has passed them all. Job threads may run this during a step, so it
// must only read shared state.
uint16_t PhysicsManager::FilterShader(uint32_t attributes0, PhysicsKit::FilterData filterData0, uint32_t attributes1,
                                      PhysicsKit::FilterData filterData1, uint32_t& pairFlags, const void*, uint32_t)
{
    const uint32_t layer0 = filterData0.word0 & kLayerBits;
    const uint32_t layer1 = filterData1.word0 & kLayerBits;
    // Runs inside the kit's step: the settings do not change while it runs
    // and nothing here logs (layers the colliders wrote are always 0..31).
    const PhysicsManager* manager = IsMainThread() ? GetPhysicsManagerPtr() : s_SteppingManager;
    // The range test keeps a layer byte above 31 from reading past the matrix or shifting by 32 or
    // more. Such a pair skips the matrix and goes on to the other tests, as it does when there is
    // no manager.
    if (manager != nullptr && layer0 <= kMaxLayer && layer1 <= kMaxLayer)
    {
        if (((manager->m_LayerCollisionMatrix[layer0] >> layer1) & 1u) == 0)
            return PhysicsKit::kFilterSuppress;
    }
    if (((filterData0.word2 | filterData1.word2) & kCollisionsDisabledBit) != 0)
        return PhysicsKit::kFilterSuppress;
    const Collider* collider0 = Collider::FromFilterData(filterData0);
    const Collider* collider1 = Collider::FromFilterData(filterData1);
    // Both directions are asked because either collider may be the one that holds the ignore
    // entry.
    if (collider0 != nullptr && collider1 != nullptr &&
        (collider0->IsIgnoring(*collider1) || collider1->IsIgnoring(*collider0)))
        return PhysicsKit::kFilterSuppress;

    // Above the layer byte, word0 carries pair flags of the collider. A word0 of 0x405 means layer
    // 5 and flags 0x4; a flag set on either side applies to the pair.
    pairFlags = (filterData0.word0 >> 8) | (filterData1.word0 >> 8);
    const bool trigger = ((attributes0 | attributes1) & PhysicsKit::kFilterObjectTrigger) != 0;
    pairFlags |= trigger ? kTriggerPairFlags : kSolidPairFlags;
    const uint32_t w2a = filterData0.word2;
    const uint32_t w2b = filterData1.word2;
    // Matches a bit in one word with the bit two places higher in the other, in both directions.
    // With w2a = 0x1 and w2b = 0x4, w2b >> 2 is 0x1, the AND is 0x1 and the mask keeps it, so the
    // pair gets the CCD flags. Two words of 0x1 give 0 and no CCD.
    if ((((w2a & (w2b >> 2)) | (w2b & (w2a >> 2))) & kCcdWordMask) != 0)
        pairFlags |= kCcdPairFlags;
    return PhysicsKit::kFilterDefault;
}

// ---------------------------------------------------------------------------
// Depth buckets

void PhysicsManager::AddToDepthBucket(IntrusiveListNode<Rigidbody>& link, int depth)
{
    // Depths from the last bucket on are logged and share that bucket, so the index stays inside
    // the array; the max below does the same for negative depths.
    if (depth >= kDeepestBucket)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDeepestBucket;
    }
    m_DepthBuckets[std::max(depth, 0)].PushBack(link);
}

// ---------------------------------------------------------------------------
// Trigger pairs

void PhysicsManager::ClearTriggerPairs()
{
    // The removal queues hold keys into these maps, so all four are cleared together; a key left
    // over could otherwise hit a later pair with the same key.
    m_StayPairs.clear();
    m_EntryExitPairs.clear();
    m_StayRemovals.clear();
    m_EntryExitRemovals.clear();
}

void PhysicsManager::MarkRemoved(TriggerPairMap&, dynamic_array<TriggerPairKey>& removals, TriggerPairMap::iterator it)
{
    // The entry stays in the map, which keeps the iterator of the calling loop valid. The queued
    // key names it for removal later.
    it->second.m_Removed = true;
    removals.push_back(it->first);
}

template <class Predicate>
void PhysicsManager::ForgetPairsWhere(Predicate involves)
{
    // Entries already marked are skipped, so marking does not queue the same key again.
    for (auto it = m_StayPairs.begin(); it != m_StayPairs.end(); ++it)
        if (!it->second.m_Removed && involves(it->second))
            MarkRemoved(m_StayPairs, m_StayRemovals, it);
    for (auto it = m_EntryExitPairs.begin(); it != m_EntryExitPairs.end(); ++it)
        if (!it->second.m_Removed && involves(it->second))
            MarkRemoved(m_EntryExitPairs, m_EntryExitRemovals, it);
}

template <class Predicate>
void PhysicsManager::PromotePairsWhere(Predicate involves)
{
    // Copies matching live entry/exit pairs into the stay map. Indexing by key inserts or
    // overwrites, so a pair that is already there still has one entry.
    for (const auto& [key, value] : m_EntryExitPairs)
        if (!value.m_Removed && involves(value))
            m_StayPairs[key] = TriggerPairValue{false, value.m_Trigger, value.m_Other};
}

namespace
{
bool IsAttachedTo(const Collider* collider, const Rigidbody& body)
{
    return collider != nullptr && collider->GetRigidbody() == &body;
}
} // namespace

void PhysicsManager::ForgetTriggerPairsOfCollider(const Collider& collider)
{
    ForgetPairsWhere([&](const TriggerPairValue& v) { return v.m_Trigger == &collider || v.m_Other == &collider; });
}

// Matches through the rigidbody each collider has at the time of the call. Colliders already
// detached from the body are not found, so call this before detaching them.
void PhysicsManager::ForgetTriggerPairsOfRigidbody(const Rigidbody& body)
{
    ForgetPairsWhere([&](const TriggerPairValue& v) { return IsAttachedTo(v.m_Trigger, body) || IsAttachedTo(v.m_Other, body); });
}

void PhysicsManager::PromoteTriggerPairsOfCollider(const Collider& collider)
{
    PromotePairsWhere([&](const TriggerPairValue& v) { return v.m_Trigger == &collider || v.m_Other == &collider; });
}

void PhysicsManager::PromoteTriggerPairsOfRigidbody(const Rigidbody& body)
{
    PromotePairsWhere([&](const TriggerPairValue& v) { return IsAttachedTo(v.m_Trigger, body) || IsAttachedTo(v.m_Other, body); });
}

void PhysicsManager::RemoveDeferredColliderError(const Collider& collider)
{
    // remove_if moves the kept entries to the front and returns their end; the resize then cuts
    // the rest. With 5 entries, 2 of them for this collider, 3 remain in their old order.
    DeferredColliderError* end = std::remove_if(m_DeferredColliderErrors.begin(), m_DeferredColliderErrors.end(),
                                                [&](const DeferredColliderError& error) { return error.m_Collider == &collider; });
    m_DeferredColliderErrors.resize(static_cast<size_t>(end - m_DeferredColliderErrors.begin()));
}

void PhysicsManager::AddDeferredColliderError(const char* message, Collider& collider)
{
    m_DeferredColliderErrors.push_back(DeferredColliderError{message, &collider});
}

// ---------------------------------------------------------------------------
// Stored settings

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kPhysicsManagerVersion);
    // A remapper only deals with object references, and the default material is the one reference
    // here, so the plain values are skipped.
    if constexpr (TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaSettingsField);
        return;
    }
    else
    {
        transfer.Transfer(m_Gravity, "m_Gravity", kMetaGravity);
        transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kMetaSettingsField);
        transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", kMetaSettingsField);

        // Settings with reading rules go through a copy; a guided read
        // applies only what the data held.
        float sleepThreshold = m_SleepThreshold;
        float contactOffset = m_DefaultContactOffset;
        int32_t iterations = m_SolverIterationCount;
        auto present = [&]() {
            if constexpr (TransferFunction::kIsGuidedReader)
                return transfer.LastFieldWasRead();
            return true;
        };
        transfer.Transfer(sleepThreshold, "m_SleepThreshold");
        // Asks about the last field transferred, so it has to come directly after that field; one
        // more transfer in between would change the answer.
        const bool sleepPresent = present();
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        const bool offsetPresent = present();
        transfer.Transfer(iterations, "m_SolverIterationCount");
        const bool iterationsPresent = present();

        bool raycastsHitTriggers = false;
        // Data of version 1 or older stores this setting as m_RaycastsHitTriggers. Writers and
        // other readers use the current name.
        if constexpr (TransferFunction::kIsGuidedReader)
            raycastsHitTriggers = transfer.IsStoredVersionAtMost(kLastVersionWithRaycastsHitTriggers);
        transfer.Transfer(m_QueriesHitTriggers, raycastsHitTriggers ? "m_RaycastsHitTriggers" : "m_QueriesHitTriggers");
        transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
        transfer.Align();
        transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMetaLayerMatrix);

        if constexpr (TransferFunction::kIsReading)
        {
            // The sleep threshold and iteration count are taken over only while the kit runs; the
            // offset setter makes that test itself. Iterations are held to 1..100, so a stored 0
            // becomes 1 and 250 becomes 100.
            const bool kitRunning = s_Context.m_Physics != nullptr;
            if (sleepPresent && kitRunning)
                m_SleepThreshold = sleepThreshold;
            if (offsetPresent)
                SetDefaultContactOffset(contactOffset);
            if (iterationsPresent && kitRunning)
                m_SolverIterationCount = std::clamp(iterations, kMinSolverIterations, kMaxSolverIterations);
            // The read may have left the matrix with any number of words, so it is brought back to
            // 32 before it is indexed by layer.
            NormalizeLayerMatrix();
        }
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(PhysicsManager)
} // namespace Nuvra
