// The scene: the library's world, the step as a dispatcher task, the
// simulation filter and the contact and trigger reports.

#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <thread>

namespace Nuvra::PhysicsKit
{
namespace
{
const Shape* shapeOfBulletShape(const btCollisionShape* shape)
{
    return shape ? static_cast<const Shape*>(shape->getUserPointer()) : nullptr;
}

// A triangle of a triangle mesh comes in its own wrapper, whose parent
// carries the mesh's shape.
const Shape* shapeOfWrapper(const btCollisionObjectWrapper* wrapper)
{
    // The walk starts at the innermost wrapper, so a compound's child is found by its own pointer
    // before the compound around it is looked at. A triangle has no kit shape of its own and takes
    // the first parent that has one.
    for (; wrapper != nullptr; wrapper = wrapper->m_parent)
        if (const Shape* shape = shapeOfBulletShape(wrapper->getCollisionShape()))
            return shape;
    return nullptr;
}

// Builds the attribute bits the host's filter shader sees for one side of a pair. The shape must
// be attached to an actor, since the actor is dereferenced without a test.
uint32_t filterAttributes(const Shape& shape)
{
    const ActorState& actor = *shape.getActor()->state();
    uint32_t attributes = actor.isDynamic() ? kFilterObjectRigidDynamic : kFilterObjectRigidStatic;
    // Kinematic adds to the dynamic bit and does not replace it: a trigger on a kinematic actor
    // yields RigidDynamic, Kinematic and Trigger together.
    if (actor.isKinematic())
        attributes |= kFilterObjectKinematic;
    if (shape.getFlags() & kShapeTrigger)
        attributes |= kFilterObjectTrigger;
    return attributes;
}

// Whether two shapes of the kit may interact at all, asked of the host's
// filter shader once per pair and kept.
bool allowShapePair(const Shape* shape0, const Shape* shape1)
{
    // Without a kit shape on both sides there is nothing to ask the filter about, so the library's
    // own decision to collide them stands.
    if (!shape0 || !shape1)
        return true;
    // Verdicts are kept per scene, so both actors must be in the same one. This is why an actor's
    // scene pointer has to be set before its objects enter the world.
    Scene* scene = shape0->getActor()->getScene();
    if (!scene || scene != shape1->getActor()->getScene())
        return false;
    // One trigger is enough to make the pair a trigger pair. Such a pair skips the simulation flag
    // test, so a trigger shape can take part without kShapeSimulation.
    const bool trigger = ((shape0->getFlags() | shape1->getFlags()) & kShapeTrigger) != 0;
    if (!trigger && (!(shape0->getFlags() & kShapeSimulation) || !(shape1->getFlags() & kShapeSimulation)))
        return false;
    // For compound children this runs during the narrow phase, so the host's shader may be called
    // on the worker thread that runs the step. The cast is needed because filterPair takes mutable
    // shapes.
    const PairFilter filter = scene->state()->filterPair(*const_cast<Shape*>(shape0), *const_cast<Shape*>(shape1));
    // Kill and suppress have the same effect here: the pair is turned away, and the kept verdict
    // gives the same answer until the filters of one of its shapes are forgotten.
    if (filter.filterFlags & (kFilterKill | kFilterSuppress))
        return false;
    // A solid pair must ask for kPairSolveContact to get contacts at all. With notification flags
    // alone it is rejected here, makes no manifold and so yields no contact report; a trigger pair
    // passes whatever its pair flags are.
    return trigger || (filter.pairFlags & kPairSolveContact);
}

// Adapter for the library's compound hooks, which hand over two child shapes without their
// collision objects. The kit shapes are recovered from the user pointers, and the answer comes
// from the same kept verdicts as in the broad phase.
bool compoundChildPair(const btCollisionShape* shape0, const btCollisionShape* shape1)
{
    return allowShapePair(shapeOfBulletShape(shape0), shapeOfBulletShape(shape1));
}

// Called by the library as it adds a contact point, for objects flagged for custom material
// callbacks. It overwrites the friction and restitution the library has already combined; on the
// early return those library values stay in the point.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                      const btCollisionObjectWrapper* wrapper1, int, int)
{
    const Shape* shape0 = shapeOfWrapper(wrapper0);
    const Shape* shape1 = shapeOfWrapper(wrapper1);
    if (!shape0 || !shape1 || !shape0->getMaterial() || !shape1->getMaterial())
        return false;
    const Material& a = *shape0->getMaterial();
    const Material& b = *shape1->getMaterial();
    // One friction coefficient per contact: the dynamic one.
    point.m_combinedFriction = combineMaterialValues(a.getDynamicFriction(), a.getFrictionCombineMode(),
                                                     b.getDynamicFriction(), b.getFrictionCombineMode());
    // Friction and restitution each have their own combine mode, so a material may, for example,
    // average one and take the maximum of the other.
    point.m_combinedRestitution = combineMaterialValues(a.getRestitution(), a.getRestitutionCombineMode(),
                                                        b.getRestitution(), b.getRestitutionCombineMode());
    return true;
}

// The one shape an object collides with when it is not a compound.
const Shape* directShape(const btCollisionObject* object)
{
    // The user index tells what the user pointer holds: a Shape for a trigger ghost, an ActorState
    // for an actor's body. It has to be checked before each cast.
    if (object->getUserIndex() == kObjectTriggerGhost)
        return static_cast<const Shape*>(object->getUserPointer());
    const btCollisionShape* shape = object->getCollisionShape();
    // Null for a compound means "no single shape", which makes the broad-phase filter let the pair
    // through and leave the decision to the child pairs.
    return shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE ? nullptr : shapeOfBulletShape(shape);
}

bool isStandInBody(const btCollisionObject* object)
{
    if (object->getUserIndex() != kObjectActorBody)
        return false;
    const btCollisionShape* shape = object->getCollisionShape();
    return shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE && shape->getUserPointer() == nullptr;
}

// Finds the owning actor for both kinds of object the kit puts in the world. Any other object
// gives null, and the broad-phase filter then rejects its pairs.
ActorState* actorOfObject(const btCollisionObject* object)
{
    if (object->getUserIndex() == kObjectActorBody)
        return static_cast<ActorState*>(object->getUserPointer());
    if (object->getUserIndex() == kObjectTriggerGhost)
        return static_cast<Shape*>(object->getUserPointer())->getActor()->state();
    return nullptr;
}
} // namespace

// Broad-phase pairs: never within one actor, never between two actors that
// cannot move, never between two triggers.
class FilterCallback : public btOverlapFilterCallback
{
public:
    // Once a filter callback is installed the library asks it instead of testing collision groups
    // and masks, so every rule on which objects may pair has to be here. The cheap tests on the
    // objects come first and the host's shader last.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        ActorState* actor0 = actorOfObject(object0);
        ActorState* actor1 = actorOfObject(object1);
        if (!actor0 || !actor1)
            return false;
        // A body without solid shapes (only triggers, or only joints) moves
        // through everything: its stand-in shape pairs with nothing.
        if (isStandInBody(object0) || isStandInBody(object1))
            return false;
        // An actor's body and its trigger ghosts are separate objects in the world, often
        // overlapping, and would otherwise pair with each other.
        if (actor0 == actor1)
            return false;
        if (object0->getUserIndex() == kObjectTriggerGhost && object1->getUserIndex() == kObjectTriggerGhost)
            return false;
        // Kinematic actors count as not moving, because contacts do not push them. Two of them, or
        // one and a static actor, would give the solver nothing to do.
        const bool moving0 = actor0->isDynamic() && !actor0->isKinematic();
        const bool moving1 = actor1->isDynamic() && !actor1->isKinematic();
        if (!moving0 && !moving1)
        {
            // A trigger still sees a kinematic actor move through it.
            const bool triggerPair = object0->getUserIndex() == kObjectTriggerGhost ||
                                     object1->getUserIndex() == kObjectTriggerGhost;
            // Example: a trigger on a static actor and a box on a kinematic one are both not
            // moving, yet the pair goes on to the filter. The same trigger against a static wall
            // stops here.
            if (!triggerPair || (!actor0->isKinematic() && !actor1->isKinematic()))
                return false;
        }
        // Two single shapes: the filter shader decides here; compounds ask
        // it per child pair during the narrow phase.
        const Shape* shape0 = directShape(object0);
        // The trigger ghost counts as a single shape too, so a trigger against a one-shape body is
        // settled here, while a trigger against a compound body is settled per child.
        const Shape* shape1 = directShape(object1);
        if (shape0 && shape1)
            return allowShapePair(shape0, shape1);
        return true;
    }
};

// These hooks are globals of the library and so serve all worlds in the process, not one scene.
// Two compound hooks are needed, since the library uses one algorithm for a compound against a
// single shape and another for two compounds.
void installBulletHooks()
{
    gContactAddedCallback = combineMaterials;
    gCompoundChildShapePairCallback = compoundChildPair;
    gCompoundCompoundChildShapePairCallback = compoundChildPair;
}

// With the hooks empty, the library lets all child pairs collide and combines materials by its own
// rule, so no scene may step after this call and still expect the kit's filtering.
void removeBulletHooks()
{
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

// ---- filter ------------------------------------------------------------------------
PairFilter SceneState::filterPair(Shape& shape0, Shape& shape1)
{
    // The verdict is looked up by shape ids, not pointers. Compound child pairs ask again during
    // later steps, and this lookup keeps the host's shader from being called each time.
    const PairKey key = makePairKey(shape0.getId(), shape1.getId());
    auto found = filters.find(key);
    if (found != filters.end())
        return found->second;
    PairFilter filter;
    if (desc.filterShader)
    {
        // The shader returns its filter flags and writes the pair flags through its argument. Side
        // 0 is whichever shape came first in the call that filled the entry, so the shader should
        // not depend on the order.
        filter.filterFlags = desc.filterShader(filterAttributes(shape0), shape0.getSimulationFilterData(),
                                               filterAttributes(shape1), shape1.getSimulationFilterData(),
                                               filter.pairFlags, desc.filterShaderData, desc.filterShaderDataSize);
    }
    else
    {
        // Without a shader, solid pairs are solved but ask for no notification, so they produce no
        // contact reports. Trigger pairs report both entering and leaving.
        const bool trigger = ((shape0.getFlags() | shape1.getFlags()) & kShapeTrigger) != 0;
        filter.pairFlags = trigger ? (kPairNotifyTouchFound | kPairNotifyTouchLost) : kPairSolveContact;
    }
    filters.emplace(key, filter);
    return filter;
}

// Drops the verdicts of all shapes marked stale in one pass over the map, rather than one pass per
// shape. It runs before each step and in resetFiltering.
void SceneState::purgeStaleFilters()
{
    if (staleFilters.empty())
        return;
    // Sorting is what makes the binary search valid. With stale ids 9 and 3 the list becomes 3, 9;
    // the pair (3, 5) is erased and (5, 7) stays.
    std::sort(staleFilters.begin(), staleFilters.end());
    auto stale = [&](ObjectId id) { return std::binary_search(staleFilters.begin(), staleFilters.end(), id); };
    for (auto it = filters.begin(); it != filters.end();)
    {
        if (stale(it->first.low) || stale(it->first.high))
            it = filters.erase(it);
        else
            ++it;
    }
    staleFilters.clear();
}

// Returns true when the call must be refused, so callers leave at once on true. The operation name
// goes into the error message.
bool SceneState::refuseWhileSimulating(const char* operation) const
{
    if (!simulating)
        return false;
    NUVRA_KIT_ERROR(kErrorInvalidOperation, "%s: not allowed while the scene simulates", operation);
    return true;
}

// ---- scene -------------------------------------------------------------------------
Scene* Physics::createScene(const SceneDesc& desc)
{
    // The finite tests also catch NaN, which the comparison with zero would let through. At least
    // one solver iteration is required; a threshold of zero is accepted.
    if (!isFinite(desc.gravity) || !std::isfinite(desc.bounceThresholdVelocity) ||
        desc.bounceThresholdVelocity < 0.0f || desc.solverIterationCount < 1)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "createScene: invalid scene description");
        return nullptr;
    }
    void* memory = kitAllocate(sizeof(Scene), "Scene");
    if (!memory)
        return nullptr;
    // The scene is built in kit memory by placement new, so release() has to run the destructor by
    // hand and give the memory back with kitDeallocate.
    Scene* scene = new (memory) Scene(*this);
    SceneState* state = kitNew<SceneState>(desc);
    scene->m_State = state;
    state->scene = scene;
    // The library's objects are made with plain new and deleted the same way in Scene::release,
    // while the kit's own go through kitNew and kitDelete. The world is built last because it
    // keeps pointers to the other four.
    state->configuration = new btDefaultCollisionConfiguration();
    state->dispatcher = new btCollisionDispatcher(state->configuration);
    state->broadphase = new btDbvtBroadphase();
    state->solver = new btSequentialImpulseConstraintSolver();
    state->world = new btDiscreteDynamicsWorld(state->dispatcher, state->broadphase, state->solver,
                                               state->configuration);
    state->overlapFilter = kitNew<FilterCallback>();
    // Installed while the world is still empty: the pair cache consults the filter as pairs are
    // made, so a pair formed earlier would have escaped it.
    state->broadphase->getOverlappingPairCache()->setOverlapFilterCallback(state->overlapFilter);
    state->world->setGravity(toBt(desc.gravity));
    btContactSolverInfo& solverInfo = state->world->getSolverInfo();
    // Contacts whose approach speed is below this threshold get no restitution, which lets resting
    // bodies settle.
    solverInfo.m_restitutionVelocityThreshold = desc.bounceThresholdVelocity;
    solverInfo.m_numIterations = static_cast<int>(desc.solverIterationCount);
    state->taskManager = kitNew<TaskManager>(desc.cpuDispatcher);
    state->stepTask.m_State = state;
    return scene;
}

void Scene::release()
{
    SceneState* state = m_State;
    // A running step must be finished first: the worker still uses the world, and removeActor
    // refuses while the scene simulates, so the loop below would not end. This last fetch still
    // delivers its reports to the host.
    if (state->simulating)
        fetchResults(true);
    // Actors are detached, not destroyed. Taking the last one means each erase shifts no other
    // element.
    while (!state->actors.empty())
        removeActor(*state->actors.back());
    // The world goes first, because its destructor still works with the broad phase and dispatcher
    // it was given. The overlap filter outlives the broad phase that points to it.
    delete state->world;
    delete state->solver;
    delete state->broadphase;
    delete state->dispatcher;
    delete state->configuration;
    kitDelete(state->overlapFilter);
    kitDelete(state->taskManager);
    kitDelete(state);
    this->~Scene();
    kitDeallocate(this);
}

void Scene::addActor(RigidActor& actor)
{
    ActorState& actorState = *actor.state();
    if (m_State->simulating)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "Scene::addActor: not allowed while the scene simulates");
        return;
    }
    if (actorState.scene)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "Scene::addActor: the actor is already in a scene");
        return;
    }
    // The scene pointer comes before any object is added. Adding an object can make pairs at once,
    // and the filter rejects shapes whose actor has no scene; the broad phase would not ask about
    // them again.
    actorState.scene = this;
    m_State->actors.push_back(&actor);
    actorState.pose = actorState.currentPose();
    actorState.updateWorldMembership();
    actorState.applyBodyProperties();
    for (Shape* shape : actorState.shapes)
    {
        // Trigger shapes live in the world as ghost objects beside the body, so each is added on
        // its own and then placed by updateGhostPoses.
        if (shape->state()->ghost)
            m_State->world->addCollisionObject(shape->state()->ghost);
    }
    actorState.updateGhostPoses();
}

void Scene::removeActor(RigidActor& actor)
{
    ActorState& actorState = *actor.state();
    if (actorState.scene != this)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::removeActor: the actor is not in this scene");
        return;
    }
    if (m_State->simulating)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "Scene::removeActor: not allowed while the scene simulates");
        return;
    }
    // The pose is saved while the body is still in the world, so the actor keeps the place the
    // simulation left it in.
    actorState.pose = actorState.currentPose();
    removeJointsFromWorld(actorState);
    for (Shape* shape : actorState.shapes)
    {
        // The mark, with true for "the whole actor went", lets the next deliverReports send the
        // lost-touch report with null pointers in place of this shape and actor.
        m_State->markShapeRemoved(*shape, true);
        m_State->forgetFilters(shape->getId());
        if (shape->state()->ghost)
            m_State->world->removeCollisionObject(shape->state()->ghost);
    }
    if (actorState.bodyInWorld)
    {
        // Leaving the world also drops the body's overlapping pairs and their manifolds. Its touch
        // records then miss the next step's stamp and are reported as ended.
        m_State->world->removeRigidBody(actorState.body);
        actorState.bodyInWorld = false;
    }
    actorState.scene = nullptr;
    auto& actors = m_State->actors;
    actors.erase(std::find(actors.begin(), actors.end(), &actor));
}

uint32_t Scene::getNbActors(uint32_t typeMask) const
{
    uint32_t count = 0;
    // Each actor type is a bit position in the mask: a type with value 1 is counted when the mask
    // has bit 1 (value 2) set. The shift and mask add 1 or 0.
    for (RigidActor* actor : m_State->actors)
        count += (typeMask >> static_cast<int>(actor->getType())) & 1u;
    return count;
}

uint32_t Scene::getActors(uint32_t typeMask, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t seen = 0, written = 0;
    for (RigidActor* actor : m_State->actors)
    {
        if (!((typeMask >> static_cast<int>(actor->getType())) & 1u))
            continue;
        // startIndex counts matching actors, not positions in the scene's list. With five matches,
        // startIndex 2 and bufferSize 2, the third and fourth are written and 2 is returned. An
        // empty buffer writes nothing.
        if (seen++ >= startIndex && written < bufferSize)
            buffer[written++] = actor;
    }
    return written;
}

void Scene::setGravity(const Vec3& gravity)
{
    if (m_State->refuseWhileSimulating("Scene::setGravity"))
        return;
    if (!isFinite(gravity))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::setGravity: invalid gravity");
        return;
    }
    m_State->desc.gravity = gravity;
    m_State->world->setGravity(toBt(gravity));
    // The library hands a new world gravity to bodies that are awake, so sleeping ones would keep
    // the old value. This loop sets it on each dynamic actor that has not switched gravity off.
    for (RigidActor* actor : m_State->actors)
    {
        if (actor->getType() == ActorType::RigidDynamic && !(actor->getActorFlags() & kActorDisableGravity))
            actor->state()->body->setGravity(toBt(gravity));
    }
}

Vec3 Scene::getGravity() const { return m_State->desc.gravity; }

void Scene::setBounceThresholdVelocity(float velocity)
{
    if (m_State->refuseWhileSimulating("Scene::setBounceThresholdVelocity"))
        return;
    if (!std::isfinite(velocity) || velocity < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::setBounceThresholdVelocity: invalid velocity");
        return;
    }
    // The value is kept twice: the description answers the getter, and the solver info is what the
    // step reads.
    m_State->desc.bounceThresholdVelocity = velocity;
    m_State->world->getSolverInfo().m_restitutionVelocityThreshold = velocity;
}

float Scene::getBounceThresholdVelocity() const { return m_State->desc.bounceThresholdVelocity; }

void Scene::setSimulationEventCallback(SimulationEventCallback* callback)
{
    // Allowed during a step, since the callback is read on the fetching side, once at the start of
    // the event delivery in deliverReports.
    m_State->desc.simulationEventCallback = callback;
}
SimulationEventCallback* Scene::getSimulationEventCallback() const { return m_State->desc.simulationEventCallback; }
uint32_t Scene::getFlags() const { return m_State->desc.flags; }

void Scene::resetFiltering(RigidActor& actor)
{
    if (m_State->refuseWhileSimulating("Scene::resetFiltering"))
        return;
    ActorState& actorState = *actor.state();
    // An actor from another scene or from none is ignored without an error.
    if (actorState.scene != this)
        return;
    for (Shape* shape : actorState.shapes)
        m_State->forgetFilters(shape->getId());
    // The old verdicts go now, not at the next step: re-adding the actor
    // below asks the filter again and must not be answered from them.
    m_State->purgeStaleFilters();
    // The broad phase asks its filter only for new pairs: the actor's
    // objects leave the world and come back.
    if (actorState.bodyInWorld)
    {
        // Adding a body makes the library give it the world's gravity again, so the actor's own
        // properties have to be applied afterwards.
        m_State->world->removeRigidBody(actorState.body);
        m_State->world->addRigidBody(actorState.body);
        actorState.applyBodyProperties();
    }
    for (Shape* shape : actorState.shapes)
    {
        if (btCollisionObject* ghost = shape->state()->ghost)
        {
            m_State->world->removeCollisionObject(ghost);
            m_State->world->addCollisionObject(ghost);
        }
    }
}

TaskManager* Scene::getTaskManager() const { return m_State->taskManager; }

// ---- step --------------------------------------------------------------------------
void StepTask::run()
{
    // One step of exactly dt, no sub-stepping.
    m_State->world->stepSimulation(m_Dt, 0, m_Dt);
}

void StepTask::release()
{
    // The continuation is copied to a local first, because this task is a member of the scene's
    // state and may be gone once stepDone is set. The release store pairs with the acquire load in
    // checkResults, so the fetching thread sees all the step wrote.
    BaseTask* continuation = m_Continuation;
    m_Continuation = nullptr;
    // The last touch of the scene by the worker: after this the fetching
    // thread may go on and even release the scene.
    m_State->stepDone.store(true, std::memory_order_release);
    if (continuation)
        continuation->removeReference();
}

// Starts one step and returns without waiting for it. All work on shared state is done here before
// the task is let go; afterwards the host has to call fetchResults before it can edit the scene or
// simulate again.
bool Scene::simulate(float dt, BaseTask* completionTask)
{
    SceneState& state = *m_State;
    if (!std::isfinite(dt) || dt <= 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Scene::simulate: the time step must be positive and finite");
        return false;
    }
    if (state.simulating)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "Scene::simulate: a step is already running");
        return false;
    }
    // Kinematic actors move to their targets; the library derives their
    // velocities from the move.
    for (RigidActor* actor : state.actors)
    {
        ActorState& actorState = *actor->state();
        if (actorState.hasTarget)
        {
            // The target is used for one step and then cleared. The library's body sits at the
            // centre of mass, so the local offset is applied to the target: with no rotation,
            // target (0, 1, 0) and offset (0, 0.5, 0) put the body at (0, 1.5, 0).
            actorState.pose = actorState.target;
            actorState.hasTarget = false;
            actorState.body->setWorldTransform(toBt(multiply(actorState.target, actorState.cmassLocal)));
        }
    }
    // Before the task starts, because the step reads the same filter map from the worker during
    // the narrow phase.
    state.purgeStaleFilters();
    prepareJoints(state, dt);
    state.simulating = true;
    // Both flags are set before the task's reference is dropped. The step may finish at once on
    // another thread, and clearing stepDone after that would leave the fetching thread waiting
    // forever.
    state.stepDone.store(false, std::memory_order_relaxed);
    state.stepTask.m_Dt = dt;
    state.stepTask.setContinuation(*state.taskManager, completionTask);
    state.stepTask.removeReference();
    return true;
}

bool Scene::checkResults(bool block) const
{
    // With no step running there is nothing to wait for, so the answer is true. fetchResults tests
    // this case itself and returns false for it.
    if (!m_State->simulating)
        return true;
    while (!m_State->stepDone.load(std::memory_order_acquire))
    {
        if (!block)
            return false;
        // Waiting is a spin that yields the processor; the worker signals through the flag alone.
        std::this_thread::yield();
    }
    return true;
}

// Ends the step on the calling thread. False means either that no step was started or that it is
// not done yet and block was false; in both cases nothing is changed or reported.
bool Scene::fetchResults(bool block)
{
    SceneState& state = *m_State;
    if (!state.simulating)
        return false;
    if (!checkResults(block))
        return false;
    // Cleared after checkResults, which reads it, and before the reports, so calls made from the
    // host's callbacks are no longer refused as being during a step.
    state.simulating = false;
    // The step moves bodies, not the ghosts tied to them, so the ghosts are brought to the new
    // poses for the next step.
    for (RigidActor* actor : state.actors)
        actor->state()->updateGhostPoses();
    state.deliverReports();
    reportBrokenJoints(state);
    return true;
}

// ---- reports ------------------------------------------------------------------------
uint32_t ContactPair::extractContacts(ContactPairPoint* buffer, uint32_t bufferSize) const
{
    // Copies what fits and returns that number: six contacts into a buffer of four gives four. A
    // pair without points copies nothing.
    const uint32_t count = std::min(contactCount, bufferSize);
    std::copy(contactPoints, contactPoints + count, buffer);
    return count;
}

namespace
{
// Names the kit shape behind one side of a contact point. For a compound body the child index
// stored in the point selects the shape.
Shape* shapeAtPoint(const btCollisionObject* object, int childIndex)
{
    if (object->getUserIndex() == kObjectTriggerGhost)
        return static_cast<Shape*>(object->getUserPointer());
    if (object->getUserIndex() != kObjectActorBody)
        return nullptr;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return const_cast<Shape*>(shapeOfBulletShape(shape));
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    // An index out of range, such as -1, is still clear when the compound has one child. With
    // several children the shape cannot be told, and the null makes deliverReports skip the point.
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
        return compound->getNumChildShapes() == 1
                   ? const_cast<Shape*>(shapeOfBulletShape(compound->getChildShape(0)))
                   : nullptr;
    return const_cast<Shape*>(shapeOfBulletShape(compound->getChildShape(childIndex)));
}
} // namespace

// Turns the library's manifolds into begin, persist and end events. Pairs touching now are stamped
// with the step number in the lasting touching map; records left with an older stamp have ended.
// The working arrays are members, so their storage can be reused.
void SceneState::deliverReports()
{
    const uint64_t step = ++stepCount;
    current.clear();
    points.clear();
    triggerReports.clear();
    bool merged = false;

    // Pairs that touch after this step, in the order the library keeps them.
    const int manifoldCount = dispatcher->getNumManifolds();
    for (int manifoldIndex = 0; manifoldIndex < manifoldCount; ++manifoldIndex)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(manifoldIndex);
        const int pointCount = manifold->getNumContacts();
        if (pointCount == 0)
            continue;
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const bool ghostPair = object0->getUserIndex() == kObjectTriggerGhost ||
                               object1->getUserIndex() == kObjectTriggerGhost;
        CurrentTouch* touch = nullptr;
        for (int pointIndex = 0; pointIndex < pointCount; ++pointIndex)
        {
            const btManifoldPoint& point = manifold->getContactPoint(pointIndex);
            // A trigger counts only what really overlaps it.
            if (ghostPair && point.getDistance() > 0.0f)
                continue;
            Shape* shape0 = shapeAtPoint(object0, point.m_index0);
            Shape* shape1 = shapeAtPoint(object1, point.m_index1);
            if (!shape0 || !shape1)
                continue;
            const PairKey key = makePairKey(shape0->getId(), shape1->getId());
            // One manifold between compounds can hold points of several shape pairs, so the pair
            // is checked per point. Consecutive points of the same pair skip the map lookup.
            if (!touch || !(touch->key == key))
            {
                auto [entry, inserted] = touching.try_emplace(key);
                TouchRecord& record = entry->second;
                const bool found = inserted;
                if (record.lastStep == step)
                    merged = true; // the pair came in two manifolds
                if (found)
                {
                    const bool trigger0 = (shape0->getFlags() & kShapeTrigger) != 0;
                    const bool trigger1 = (shape1->getFlags() & kShapeTrigger) != 0;
                    // A trigger report names the trigger first.
                    if (trigger1 && !trigger0)
                        std::swap(shape0, shape1);
                    // Ids, actors and flags are copied at first touch, so an end report can be
                    // made later without reading shapes that may no longer exist.
                    record = TouchRecord();
                    record.shapes[0] = shape0;
                    record.shapes[1] = shape1;
                    record.shapeIds[0] = shape0->getId();
                    record.shapeIds[1] = shape1->getId();
                    record.actors[0] = shape0->getActor();
                    record.actors[1] = shape1->getActor();
                    record.trigger = trigger0 || trigger1;
                    record.pairFlags = filterPair(*shape0, *shape1).pairFlags;
                }
                // A pair met a second time in this step must not count as new again. The first
                // entry carries the found mark, and the merge below joins the two.
                const bool seenThisStep = record.lastStep == step;
                record.lastStep = step;
                // firstPoint is the current length of the points array. Points are appended for
                // the latest entry alone, so each entry's points form one unbroken run.
                current.push_back(CurrentTouch{key, &record, found && !seenThisStep,
                                               static_cast<uint32_t>(points.size()), 0});
                touch = &current.back();
            }
            if (touch->record->trigger)
                continue;
            // The library's normal points from body 1 to body 0; keep the
            // report's shape 0 at the normal's head.
            const bool flipped = touch->record->shapeIds[0] != shape0->getId();
            ContactPairPoint out;
            out.position = fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            out.normal = fromBt(flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            out.separation = point.getDistance();
            out.impulse = fromBt(point.m_normalWorldOnB * (flipped ? -point.getAppliedImpulse()
                                                                    : point.getAppliedImpulse()));
            points.push_back(out);
            ++touch->pointCount;
        }
    }
    if (merged)
    {
        // Rare: gather each pair's points in one run.
        std::stable_sort(current.begin(), current.end(), [](const CurrentTouch& a, const CurrentTouch& b) {
            return a.key.low != b.key.low ? a.key.low < b.key.low : a.key.high < b.key.high;
        });
        KitVector<ContactPairPoint> gathered;
        KitVector<CurrentTouch> unique;
        // Example: entries A (first 0, count 2), B (first 2, count 1) and A (first 3, count 2)
        // become A with first 0, count 4 and B with first 4, count 1. The points are copied in the
        // order 0, 1, 3, 4, 2.
        for (const CurrentTouch& touch : current)
        {
            if (unique.empty() || !(unique.back().key == touch.key))
            {
                unique.push_back(touch);
                unique.back().firstPoint = static_cast<uint32_t>(gathered.size());
                unique.back().pointCount = 0;
            }
            unique.back().found = unique.back().found || touch.found;
            gathered.insert(gathered.end(), points.begin() + touch.firstPoint,
                            points.begin() + touch.firstPoint + touch.pointCount);
            unique.back().pointCount += touch.pointCount;
        }
        current.swap(unique);
        points.swap(gathered);
    }

    SimulationEventCallback* callback = desc.simulationEventCallback;
    // Sends one pair per call, and only if its pair flags ask for this event. The point pointer
    // leads into the scene's own array, which the next delivery overwrites, so a host that needs
    // the points longer has to copy them.
    auto reportContact = [&](const TouchRecord& record, uint32_t event, const ContactPairPoint* first,
                             uint32_t count) {
        if (!(record.pairFlags & event) || !callback)
            return;
        ContactPairHeader header;
        header.actors[0] = record.actors[0];
        header.actors[1] = record.actors[1];
        header.flags = record.removedActors;
        ContactPair pair;
        pair.shapes[0] = record.shapes[0];
        pair.shapes[1] = record.shapes[1];
        pair.shapeIds[0] = record.shapeIds[0];
        pair.shapeIds[1] = record.shapeIds[1];
        pair.flags = record.removedShapes;
        pair.events = event;
        if (first && (record.pairFlags & kPairNotifyContactPoints))
        {
            pair.contactCount = count;
            pair.contactPoints = first;
            pair.flags |= kContactPairHasImpulses;
        }
        callback->onContact(header, &pair, 1);
    };
    // Trigger events are gathered, not sent, so the host gets them in one call after all contact
    // reports. The record already has the trigger on side 0.
    auto reportTrigger = [&](const TouchRecord& record, uint32_t status) {
        if (!(record.pairFlags & status))
            return;
        TriggerPair pair;
        pair.triggerShape = record.shapes[0];
        pair.otherShape = record.shapes[1];
        pair.triggerActor = record.actors[0];
        pair.otherActor = record.actors[1];
        pair.triggerShapeId = record.shapeIds[0];
        pair.otherShapeId = record.shapeIds[1];
        pair.status = status;
        if (record.removedShapes & kContactPairRemovedShape0)
            pair.flags |= kTriggerRemovedTriggerShape;
        if (record.removedShapes & kContactPairRemovedShape1)
            pair.flags |= kTriggerRemovedOtherShape;
        triggerReports.push_back(pair);
    };

    // Ended pairs first (a removed shape's pairs among them), then the
    // pairs that began or go on.
    std::sort(removedShapes.begin(), removedShapes.end());
    auto markRemoved = [&](TouchRecord& record) {
        for (int side = 0; side < 2; ++side)
        {
            // Entries are (shape id, actor removed) and sort false before true, so searching for
            // (id, false) finds the first entry of that id. With (4, false), (7, false), (7,
            // true), the search for 7 lands on the second, and the scan then finds that its actor
            // went too.
            auto found = std::lower_bound(removedShapes.begin(), removedShapes.end(),
                                          std::make_pair(record.shapeIds[side], false));
            if (found == removedShapes.end() || found->first != record.shapeIds[side])
                continue;
            const bool actorRemoved = std::any_of(found, removedShapes.end(), [&](const auto& entry) {
                return entry.first == record.shapeIds[side] && entry.second;
            });
            // The pointers are cleared because the objects may already be destroyed; the ids stay,
            // so the host can still tell which shape it was.
            record.shapes[side] = nullptr;
            record.removedShapes |= side == 0 ? kContactPairRemovedShape0 : kContactPairRemovedShape1;
            if (actorRemoved)
            {
                record.actors[side] = nullptr;
                record.removedActors |= side == 0 ? kContactHeaderRemovedActor0 : kContactHeaderRemovedActor1;
            }
        }
    };
    for (auto it = touching.begin(); it != touching.end();)
    {
        TouchRecord& record = it->second;
        // Records of this step are left in place, which also keeps the record pointers held in
        // current from being erased under them.
        if (record.lastStep == step)
        {
            ++it;
            continue;
        }
        if (!removedShapes.empty())
            markRemoved(record);
        if (record.trigger)
            reportTrigger(record, kPairNotifyTouchLost);
        else
            reportContact(record, kPairNotifyTouchLost, nullptr, 0);
        it = touching.erase(it);
    }
    for (const CurrentTouch& touch : current)
    {
        if (touch.record->trigger)
        {
            if (touch.found)
                reportTrigger(*touch.record, kPairNotifyTouchFound);
        }
        else
        {
            // A continuing pair is reported as persisting, which reaches the host only if its
            // flags ask for it. A continuing trigger overlap sends nothing.
            reportContact(*touch.record, touch.found ? kPairNotifyTouchFound : kPairNotifyTouchPersists,
                          points.data() + touch.firstPoint, touch.pointCount);
        }
    }
    // The marks serve a single delivery, as the ended pairs that needed them have been reported
    // and erased.
    removedShapes.clear();
    if (callback && !triggerReports.empty())
        callback->onTrigger(triggerReports.data(), static_cast<uint32_t>(triggerReports.size()));
}
} // namespace Nuvra::PhysicsKit
