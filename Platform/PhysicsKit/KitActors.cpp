// The physics object, materials, shapes and rigid actors.

#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::PhysicsKit
{
namespace
{
// Actors and shapes draw from the same counter, so their ids never collide with each other.
// Counting starts at 1, which leaves 0 out until the counter wraps. Relaxed order is enough
// because uniqueness comes from the atomic add itself, and no other data is published through it.
std::atomic<ObjectId> g_NextObjectId{1};
ObjectId newObjectId() { return g_NextObjectId.fetch_add(1, std::memory_order_relaxed); }

// The finite test comes first because a NaN or an infinity must not reach the solver; zero is a
// valid coefficient.
bool validCoefficient(float value) { return std::isfinite(value) && value >= 0.0f; }

// The enumerator's numeric value is the priority, so reordering CombineMode changes which material
// wins in combineMaterialValues and which values the setters' range checks accept.
int combinePriority(CombineMode mode) { return static_cast<int>(mode); }
} // namespace

// ---- physics -------------------------------------------------------------------
Physics* createPhysics(Foundation& foundation, const TolerancesScale& scale)
{
    // Allocation and construction are separate: the object is built in place in kit memory, which
    // is why release() calls the destructor by hand before giving the memory back. Null is
    // returned when the allocation fails.
    void* memory = kitAllocate(sizeof(Physics), "Physics");
    return memory ? new (memory) Physics(foundation, scale) : nullptr;
}

void Physics::release()
{
    // Material::release() calls back into removeMaterial(), which lowers m_MaterialCount, and that
    // is what ends this loop. Taking the last entry first means no remaining entries have to be
    // shifted.
    while (m_MaterialCount > 0)
        m_Materials[m_MaterialCount - 1]->release();
    // The table can go only after the loop, since removeMaterial() searches it for every material
    // released.
    kitDeallocate(m_Materials);
    this->~Physics();
    kitDeallocate(this);
}

Material* Physics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // All three values are checked before anything is allocated, so a refusal leaves no trace.
    // Restitution has an upper bound of 1 because a larger value would add energy at a bounce.
    if (!validCoefficient(staticFriction) || !validCoefficient(dynamicFriction) || !validCoefficient(restitution) ||
        restitution > 1.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "createMaterial: invalid friction or restitution");
        return nullptr;
    }
    if (m_MaterialCount >= kMaxMaterials)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "createMaterial: at most %u materials", kMaxMaterials);
        return nullptr;
    }
    if (m_MaterialCount == m_MaterialCapacity)
    {
        // Capacity runs 8, 16, 32 and so on, which keeps the number of copies small as the table
        // grows.
        const uint32_t capacity = m_MaterialCapacity ? m_MaterialCapacity * 2 : 8;
        auto* grown = static_cast<Material**>(kitAllocate(capacity * sizeof(Material*), "material table"));
        // The old table is still in place at this point, so a failed growth returns null and
        // leaves the existing materials untouched.
        if (!grown)
            return nullptr;
        // The entries must be copied before the old table is freed. On the first growth the count
        // is 0 and nothing is copied.
        std::copy(m_Materials, m_Materials + m_MaterialCount, grown);
        kitDeallocate(m_Materials);
        m_Materials = grown;
        m_MaterialCapacity = capacity;
    }
    // If this allocation fails the larger table is kept, but the count has not moved, so the table
    // still describes exactly the live materials.
    void* memory = kitAllocate(sizeof(Material), "Material");
    if (!memory)
        return nullptr;
    Material* material = new (memory) Material(*this);
    material->m_StaticFriction = staticFriction;
    material->m_DynamicFriction = dynamicFriction;
    material->m_Restitution = restitution;
    // The material is entered in the table last, after its coefficients are set. The table is what
    // lets release() free materials that are still alive.
    m_Materials[m_MaterialCount++] = material;
    return material;
}

// Copies a window of the table and returns how many entries were written. With 5 materials,
// startIndex 4 and bufferSize 2, one entry is written; a startIndex at or past the count gives 0.
uint32_t Physics::getMaterials(Material** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    for (uint32_t index = startIndex; index < m_MaterialCount && written < bufferSize; ++index)
        buffer[written++] = m_Materials[index];
    return written;
}

// Takes the pointer out of the table without destroying the material. A pointer that is not in the
// table is ignored.
void Physics::removeMaterial(Material* material)
{
    Material** end = m_Materials + m_MaterialCount;
    Material** found = std::find(m_Materials, end, material);
    if (found != end)
    {
        // Closing the gap by copying towards the front keeps the remaining order. The ranges
        // overlap, which std::copy permits when the destination begins before the source.
        std::copy(found + 1, end, found);
        --m_MaterialCount;
    }
}

namespace
{
// Shared first step of both actor factories. The pose is checked before memory is taken, so a
// refusal leaves nothing to free, and the caller passes the size of the concrete type it will
// construct there.
void* allocateActor(const Transform& pose, size_t size)
{
    if (!isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "createRigidActor: invalid pose");
        return nullptr;
    }
    return kitAllocate(size, "RigidActor");
}
} // namespace

RigidStatic* Physics::createRigidStatic(const Transform& pose)
{
    void* memory = allocateActor(pose, sizeof(RigidStatic));
    if (!memory)
        return nullptr;
    RigidStatic* actor = new (memory) RigidStatic();
    actor->m_Id = newObjectId();
    actor->m_State = kitNew<ActorState>();
    ActorState& state = *actor->m_State;
    state.actor = actor;
    state.physics = this;
    state.pose = pose;
    // The first argument turns off the compound's internal bounding tree. The compound starts
    // empty and receives solid shapes later through placeShape().
    state.compound = new btCompoundShape(false, 0);
    // Mass 0 makes the Bullet body immovable from the start.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, state.compound);
    state.body = new btRigidBody(info);
    // The user index tells an actor's body from a trigger ghost, and the user pointer must be read
    // accordingly: it leads to an ActorState here but to a Shape on a ghost.
    state.body->setUserIndex(kObjectActorBody);
    state.body->setUserPointer(&state);
    // For a static actor this call also writes state.pose into the body, so no separate placement
    // is needed.
    state.applyBodyProperties();
    return actor;
}

RigidDynamic* Physics::createRigidDynamic(const Transform& pose)
{
    void* memory = allocateActor(pose, sizeof(RigidDynamic));
    if (!memory)
        return nullptr;
    RigidDynamic* actor = new (memory) RigidDynamic();
    actor->m_Id = newObjectId();
    actor->m_State = kitNew<ActorState>();
    ActorState& state = *actor->m_State;
    state.actor = actor;
    state.physics = this;
    state.pose = pose;
    state.compound = new btCompoundShape(false, 0);
    // The mass and inertia of 1 merely make the body movable at construction;
    // applyBodyProperties() below replaces them with the values held in the state.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, state.compound, btVector3(1, 1, 1));
    state.body = new btRigidBody(info);
    state.body->setUserIndex(kObjectActorBody);
    state.body->setUserPointer(&state);
    state.applyBodyProperties();
    // applyBodyProperties() writes a transform only for static actors, so a dynamic body must be
    // placed explicitly.
    state.placeBody(pose);
    return actor;
}

// ---- materials ---------------------------------------------------------------------
void Material::release()
{
    // The table entry goes first, while the object is still alive; otherwise the physics object
    // would keep a pointer to freed memory and release it again later.
    m_Physics.removeMaterial(this);
    this->~Material();
    kitDeallocate(this);
}

// Expands to several statements, including a return out of the calling setter, so it must stand
// alone in a void function and not under an if without braces. The last line has no semicolon; the
// caller supplies it.
#define NUVRA_KIT_SET_COEFFICIENT(field, value, name)                                                          \
    if (!validCoefficient(value))                                                                              \
    {                                                                                                          \
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Material::" name ": invalid value");                          \
        return;                                                                                                \
    }                                                                                                          \
    field = value

void Material::setStaticFriction(float value) { NUVRA_KIT_SET_COEFFICIENT(m_StaticFriction, value, "setStaticFriction"); }
void Material::setDynamicFriction(float value) { NUVRA_KIT_SET_COEFFICIENT(m_DynamicFriction, value, "setDynamicFriction"); }
void Material::setRestitution(float value)
{
    // This test catches values above 1, including positive infinity. NaN compares false here and
    // passes on to the finite test inside the macro, which refuses it.
    if (value > 1.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Material::setRestitution: above 1");
        return;
    }
    NUVRA_KIT_SET_COEFFICIENT(m_Restitution, value, "setRestitution");
}
#undef NUVRA_KIT_SET_COEFFICIENT

void Material::setFrictionCombineMode(CombineMode mode)
{
    // The value is checked as a range because a caller may have cast an integer to the enum. A
    // refused mode leaves the old one in force.
    if (mode < kCombineAverage || mode > kCombineMax)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Material::setFrictionCombineMode: invalid mode %d", mode);
        return;
    }
    m_FrictionCombine = mode;
}
void Material::setRestitutionCombineMode(CombineMode mode)
{
    if (mode < kCombineAverage || mode > kCombineMax)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Material::setRestitutionCombineMode: invalid mode %d", mode);
        return;
    }
    m_RestitutionCombine = mode;
}

// Combines one coefficient of two touching materials. Each material names its own mode and the one
// with the higher enum value decides, so the result does not depend on the order of the pair. With
// 0.2 under average and 0.8 under max, max wins and gives 0.8; with both under average the result
// is 0.5.
float combineMaterialValues(float a, CombineMode modeA, float b, CombineMode modeB)
{
    const CombineMode mode = combinePriority(modeA) >= combinePriority(modeB) ? modeA : modeB;
    switch (mode)
    {
    case kCombineMin: return std::min(a, b);
    case kCombineMultiply: return a * b;
    case kCombineMax: return std::max(a, b);
    default: return 0.5f * (a + b);
    }
}

// ---- writes while a step runs --------------------------------------------------------
// The step task owns the library's world until the results are fetched.
bool ActorState::refuseWhileSimulating(const char* operation) const
{
    // An actor outside a scene is never refused, since no step can be using its body. A true
    // result means the error has been reported and the caller must return without changing
    // anything.
    if (!scene || !scene->state()->simulating)
        return false;
    NUVRA_KIT_ERROR(kErrorInvalidOperation, "%s: not allowed while the scene simulates", operation);
    return true;
}

// ---- shapes ----------------------------------------------------------------------
bool Shape::getBoxGeometry(BoxGeometry& out) const
{
    // Here and in the four getters below, the type is tested before the matching member of the
    // holder is read. On a mismatch the result is false and out keeps its former contents.
    if (m_Geometry.getType() != GeometryType::Box)
        return false;
    out = m_Geometry.box();
    return true;
}
bool Shape::getSphereGeometry(SphereGeometry& out) const
{
    if (m_Geometry.getType() != GeometryType::Sphere)
        return false;
    out = m_Geometry.sphere();
    return true;
}
bool Shape::getConvexMeshGeometry(ConvexMeshGeometry& out) const
{
    if (m_Geometry.getType() != GeometryType::ConvexMesh)
        return false;
    out = m_Geometry.convexMesh();
    return true;
}
bool Shape::getTriangleMeshGeometry(TriangleMeshGeometry& out) const
{
    if (m_Geometry.getType() != GeometryType::TriangleMesh)
        return false;
    out = m_Geometry.triangleMesh();
    return true;
}
bool Shape::getCapsuleGeometry(CapsuleGeometry& out) const
{
    if (m_Geometry.getType() != GeometryType::Capsule)
        return false;
    out = m_Geometry.capsule();
    return true;
}

void Shape::setGeometry(const GeometryHolder& geometry)
{
    if (m_Actor->state()->refuseWhileSimulating("Shape::setGeometry"))
        return;
    // A shape keeps the geometry type it was created with; only the dimensions or the mesh may
    // change.
    if (geometry.getType() != m_Geometry.getType() || !geometry.isValid())
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setGeometry: invalid geometry");
        return;
    }
    // The replacement is built before any state changes, so when it cannot be made the shape stays
    // exactly as it was.
    btCollisionShape* replacement = createBulletShape(geometry);
    if (!replacement)
        return;
    m_Geometry = geometry;
    ActorState& actor = *m_Actor->state();
    SceneState* scene = actor.scene ? actor.scene->state() : nullptr;
    // applyChildPoses() gets from a Bullet child back to its Shape through this pointer, so it
    // must be set before the replacement enters the compound.
    replacement->setUserPointer(this);
    if (m_State->inCompound)
    {
        if (scene && actor.bodyInWorld)
        {
            // The body leaves the world while its compound is changed. Clearing bodyInWorld is
            // what makes updateWorldMembership() add it again further down.
            scene->world->removeRigidBody(actor.body);
            actor.bodyInWorld = false;
        }
        // Child shapes are found by identity, not by index: indices move.
        for (int index = 0; index < actor.compound->getNumChildShapes(); ++index)
        {
            if (actor.compound->getChildShape(index) == m_State->bulletShape)
            {
                // The pose is read before the removal, because the library then moves the last
                // child into this slot. The replacement goes to the end of the list, and the break
                // matters since the indices are no longer those the loop began with.
                const btTransform childPose = actor.compound->getChildTransform(index);
                actor.compound->removeChildShapeByIndex(index);
                actor.compound->addChildShape(childPose, replacement);
                break;
            }
        }
    }
    if (m_State->ghost)
    {
        // The world keeps bounds for the ghost taken from its shape, so the ghost is taken out,
        // given the new shape and added again.
        if (scene)
            scene->world->removeCollisionObject(m_State->ghost);
        m_State->ghost->setCollisionShape(replacement);
        if (scene)
            scene->world->addCollisionObject(m_State->ghost);
    }
    btCollisionShape* old = m_State->bulletShape;
    m_State->bulletShape = replacement;
    // When the body uses its single child directly as its collision shape, it still points at the
    // old shape here. applyChildPoses() ends in chooseCollisionShape(), which moves the body to
    // the replacement; the old shape must not be deleted before that.
    actor.applyChildPoses();
    actor.updateWorldMembership();
    actor.updateGhostPoses();
    delete old;
    if (scene)
        scene->forgetFilters(m_Id);
}

void Shape::setLocalPose(const Transform& pose)
{
    if (m_Actor->state()->refuseWhileSimulating("Shape::setLocalPose"))
        return;
    if (!isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setLocalPose: invalid pose");
        return;
    }
    // The pose is relative to the actor. Both refreshes are called because the shape may sit in
    // the compound or have a ghost; the one that does not concern it leaves the shape where it is.
    m_LocalPose = pose;
    m_Actor->state()->applyChildPoses();
    m_Actor->state()->updateGhostPoses();
}

void Shape::setFlags(uint8_t flags)
{
    if (m_Actor->state()->refuseWhileSimulating("Shape::setFlags"))
        return;
    if ((flags & kShapeTrigger) && (flags & kShapeSimulation))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setFlags: a trigger shape cannot be a simulation shape");
        return;
    }
    // Setting the flags already held costs nothing: no filtering is reset and no body leaves the
    // world.
    if (flags == m_Flags)
        return;
    ActorState& actor = *m_Actor->state();
    SceneState* scene = actor.scene ? actor.scene->state() : nullptr;
    const bool wasTrigger = (m_Flags & kShapeTrigger) != 0;
    const bool isTrigger = (flags & kShapeTrigger) != 0;
    // The scene is told while m_Flags still holds the old role of the shape.
    if (wasTrigger != isTrigger && scene)
        scene->markShapeRemoved(*this, false);
    m_Flags = flags;
    // When the trigger role stays the same, the Bullet objects can stay where they are and just
    // the filtering of the actor's pairs is reset.
    if (wasTrigger == isTrigger)
    {
        if (scene)
            actor.scene->resetFiltering(*m_Actor);
        return;
    }
    if (scene)
        scene->forgetFilters(m_Id);
    // The shape moves between the actor's compound and a ghost of its own.
    actor.unplaceShape(*this);
    // unplaceShape() goes by what the shape currently has, a compound slot or a ghost, and so
    // works although m_Flags has already changed. placeShape() reads the new flags, so it must run
    // after the assignment.
    actor.placeShape(*this);
}

// Changes one bit through setFlags(), so its rules hold for every call. Turning a simulation shape
// into a trigger therefore takes two calls in order: clear kShapeSimulation, then set
// kShapeTrigger. The other order is refused at the first call, as both bits would be set.
void Shape::setFlag(ShapeFlag flag, bool value)
{
    setFlags(value ? static_cast<uint8_t>(m_Flags | flag) : static_cast<uint8_t>(m_Flags & ~flag));
}

void Shape::setSimulationFilterData(const FilterData& data)
{
    if (m_Actor->state()->refuseWhileSimulating("Shape::setSimulationFilterData"))
        return;
    m_SimulationFilter = data;
    // Pairs already found are filtered again with the new words.
    if (m_Actor && m_Actor->state()->scene)
        m_Actor->state()->scene->resetFiltering(*m_Actor);
}

void Shape::setMaterials(Material* const* materials, uint16_t count)
{
    // The shape holds one material: the first entry is used and later ones are not read. The
    // pointer is stored without taking ownership.
    if (count < 1 || !materials || !materials[0])
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setMaterials: no material");
        return;
    }
    m_Material = materials[0];
}

void Shape::setContactOffset(float offset)
{
    // The contact offset must stay strictly above the rest offset, and each setter checks against
    // the other's current value. To raise both, raise the contact offset first; to lower both,
    // lower the rest offset first. From contact 0.02 and rest 0, going to 0.5 and 0.3 fails if the
    // rest offset is set first, since 0.3 is not below 0.02.
    if (!std::isfinite(offset) || offset <= m_RestOffset)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setContactOffset: invalid offset");
        return;
    }
    m_ContactOffset = offset;
}

void Shape::setRestOffset(float offset)
{
    if (!std::isfinite(offset) || offset >= m_ContactOffset)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "Shape::setRestOffset: invalid offset");
        return;
    }
    m_RestOffset = offset;
}

// ---- actors ----------------------------------------------------------------------
namespace
{
// Most bodies (a shot, a pickup, a crate with its centre of mass at its
// origin) sit exactly at their actor's frame; their pose then needs no
// product of transforms, each of which costs two matrix-quaternion turns.
bool isIdentity(const Transform& t)
{
    // The comparison is exact because it merely picks a shortcut. A nearly identical transform, or
    // the same rotation written with w = -1, takes the general path and gives the equivalent pose.
    return t.p.x == 0.0f && t.p.y == 0.0f && t.p.z == 0.0f && t.q.x == 0.0f && t.q.y == 0.0f && t.q.z == 0.0f &&
           t.q.w == 1.0f;
}
} // namespace

Transform ActorState::currentPose() const
{
    // A static actor's pose is held in the state. A dynamic body is moved by the solver, so its
    // pose must be read from the body each time.
    if (!isDynamic())
        return pose;
    if (isIdentity(cmassLocal))
        return fromBt(body->getWorldTransform());
    // The body sits at actor * cmassLocal, so multiplying by the inverse on the right recovers the
    // actor. With the actor at x = 5 and the centre of mass at x = 1, the body is at 6, and 6 - 1
    // gives 5 again.
    return multiply(fromBt(body->getWorldTransform()), cmassInverse);
}

Vec3 ActorState::currentPosition() const
{
    if (!isDynamic())
        return pose.p;
    const btTransform& world = body->getWorldTransform();
    if (isIdentity(cmassLocal))
        return fromBt(world.getOrigin());
    // The origin of currentPose()'s product alone, by the same operations:
    // the body's basis still goes through its quaternion, but the product's
    // basis and its turning back into a quaternion are not made.
    const btTransform actorFrame = toBt(fromBt(world));
    // The actor's origin, seen from the body frame, is cmassInverse.p; carrying that point through
    // the body's frame gives its world position.
    return fromBt(actorFrame(toBt(cmassInverse.p)));
}

void ActorState::applyChildPoses()
{
    // Children are matched to shapes through the shape's user pointer: the
    // library moves the last child into a removed child's slot.
    const Transform& toCompound = cmassInverse;
    for (int child = 0; child < compound->getNumChildShapes(); ++child)
    {
        const Shape* shape = static_cast<const Shape*>(compound->getChildShape(child)->getUserPointer());
        // Bullet wants a compound's origin at the centre of mass, so a shape's pose is
        // re-expressed from there: a shape at x = 2 with the centre of mass at x = 0.5 becomes a
        // child at 1.5. The false argument puts off the bounds, which are recalculated once after
        // the loop.
        compound->updateChildTransform(child, toBt(multiply(toCompound, shape->getLocalPose())), false);
    }
    compound->recalculateLocalAabb();
    // Must follow the loop, because the choice depends on the transform just given to the first
    // child.
    chooseCollisionShape();
    if (scene && bodyInWorld)
        scene->state()->world->updateSingleAabb(body);
}

namespace
{
// What a dynamic body without solid shapes collides with: nothing
// (it is added with an empty collision mask), but the world needs bounds.
btCollisionShape* jointOnlyShape()
{
    // One sphere is shared by all bodies that have no solid shape, so no actor may delete it or
    // change it.
    static btSphereShape s_Shape(0.01f);
    return &s_Shape;
}

void addToWorld(btDiscreteDynamicsWorld& world, btRigidBody& body, bool solid)
{
    if (solid)
        world.addRigidBody(&body);
    else
        world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, 0);
}
} // namespace

void ActorState::chooseCollisionShape()
{
    btCollisionShape* wanted = compound->getNumChildShapes() == 0 ? jointOnlyShape() : compound;
    if (compound->getNumChildShapes() == 1)
    {
        const btTransform& child = compound->getChildTransform(0);
        // The squared length is compared, so 1e-12 stands for a distance of 1e-6, in line with the
        // tolerance on the basis below.
        bool identity = child.getOrigin().length2() < 1e-12f;
        const btMatrix3x3& basis = child.getBasis();
        for (int row = 0; row < 3 && identity; ++row)
            for (int column = 0; column < 3 && identity; ++column)
                identity = std::fabs(basis[row][column] - (row == column ? 1.0f : 0.0f)) < 1e-6f;
        if (identity)
            wanted = compound->getChildShape(0);
    }
    // Usually the choice has not changed, and returning here avoids a needless trip out of the
    // world and back.
    if (body->getCollisionShape() == wanted)
        return;
    // The broad phase keeps the shape's bounds: swap it outside the world.
    const bool inWorld = scene && bodyInWorld;
    // bodyInWorld stays true through the swap because the body is back in the world before the
    // function returns.
    if (inWorld)
        scene->state()->world->removeRigidBody(body);
    body->setCollisionShape(wanted);
    if (inWorld)
    {
        addToWorld(*scene->state()->world, *body, compound->getNumChildShapes() > 0);
        // Adding a body lets the world write its own gravity into it, so the actor's settings are
        // applied again afterwards.
        applyBodyProperties();
    }
}

// Gives a shape its place in Bullet: a trigger gets a collision object of its own, and any other
// shape becomes a child of the actor's compound. The shape must already have its Bullet shape,
// with the user pointer set, and must not be placed yet.
void ActorState::placeShape(Shape& shape)
{
    ShapeState& shapeState = *shape.state();
    if (shape.getFlags() & kShapeTrigger)
    {
        shapeState.ghost = new btCollisionObject();
        ++ghostCount;
        shapeState.ghost->setCollisionShape(shapeState.bulletShape);
        // Overlaps with the ghost are still found, but nothing is pushed away by it.
        shapeState.ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        shapeState.ghost->setUserIndex(kObjectTriggerGhost);
        shapeState.ghost->setUserPointer(&shape);
        // Bullet skips a pair in which neither object is active. Keeping the ghost active lets it
        // go on noticing bodies that have fallen asleep inside it.
        shapeState.ghost->setActivationState(DISABLE_DEACTIVATION);
        if (scene)
            scene->state()->world->addCollisionObject(shapeState.ghost);
        // The ghost was added at its default transform, so this call moves it to the shape's pose
        // and refreshes its bounds.
        updateGhostPoses();
        return;
    }
    if (scene && bodyInWorld)
    {
        // The body stays out while the compound changes, and updateWorldMembership() at the end
        // brings it back with a solid filter.
        scene->state()->world->removeRigidBody(body);
        bodyInWorld = false;
    }
    // The identity pose is a placeholder. applyChildPoses() overwrites it with the shape's pose
    // relative to the centre of mass.
    compound->addChildShape(btTransform::getIdentity(), shapeState.bulletShape);
    shapeState.inCompound = true;
    applyChildPoses();
    updateWorldMembership();
}

// Undoes placeShape() but leaves the Bullet shape alive, since setFlags() places it again at once
// and detachShape() deletes it itself.
void ActorState::unplaceShape(Shape& shape)
{
    ShapeState& shapeState = *shape.state();
    SceneState* sceneState = scene ? scene->state() : nullptr;
    if (shapeState.inCompound)
    {
        if (sceneState && bodyInWorld)
        {
            sceneState->world->removeRigidBody(body);
            bodyInWorld = false;
        }
        compound->removeChildShape(shapeState.bulletShape);
        shapeState.inCompound = false;
        // Besides refreshing the remaining children, this moves the body off the removed shape if
        // it was using it directly. Without it the body would point at a shape the caller may be
        // about to delete.
        applyChildPoses();
        updateWorldMembership();
    }
    if (shapeState.ghost)
    {
        // The world holds a plain pointer to the ghost, so the removal must come before the
        // delete.
        if (sceneState)
            sceneState->world->removeCollisionObject(shapeState.ghost);
        delete shapeState.ghost;
        shapeState.ghost = nullptr;
        --ghostCount;
    }
}

void ActorState::updateGhostPoses()
{
    // The test avoids working out the actor's pose when there is no ghost to move.
    if (hasGhosts())
        updateGhostPoses(currentPose());
}

// Takes the actor's pose as an argument so that a caller who already has it, such as
// setGlobalPose(), need not rebuild it from the body.
void ActorState::updateGhostPoses(const Transform& actorPose)
{
    for (Shape* shape : shapes)
    {
        if (btCollisionObject* ghost = shape->state()->ghost)
        {
            const Transform& local = shape->getLocalPose();
            ghost->setWorldTransform(toBt(isIdentity(local) ? actorPose : multiply(actorPose, local)));
            if (scene)
                scene->state()->world->updateSingleAabb(ghost);
        }
    }
}

// Writes the actor's settings from the state into the Bullet body: motion type, mass, damping,
// sleeping, gravity and swept contacts. It is called again after every change of these and after
// the body is added to a world. For a static or kinematic actor it also zeroes the velocities, so
// a caller that wants them kept must save and restore them.
void ActorState::applyBodyProperties()
{
    const bool dynamic = isDynamic() && !isKinematic();
    int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Both type bits are cleared before one is set, so a body that turns from kinematic to dynamic
    // does not keep its old bit.
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!isDynamic())
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (isKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (dynamic)
    {
        body->setMassProps(mass, toBt(inertia));
        // A body that was kinematic still carries the never-sleep state. The forced call is needed
        // because Bullet's plain setter does not replace that state.
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
    }
    else
    {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // The game moves a kinematic body, not the solver, so it must not fall asleep between two
        // targets.
        if (isKinematic())
            body->forceActivationState(DISABLE_DEACTIVATION);
    }
    body->updateInertiaTensor();
    if (isDynamic())
    {
        body->setDamping(linearDamping, angularDamping);
        // Mass-normalised kinetic energy e = v^2 / 2 gives the speed limits.
        const float speed = std::sqrt(2.0f * sleepThreshold);
        // A threshold of 0.02 gives sqrt(0.04) = 0.2 as the limit for both linear and angular
        // speed. setSleepThreshold() uses the same formula, and the two must agree.
        body->setSleepingThresholds(speed, speed);
        const bool noGravity = (actor->getActorFlags() & kActorDisableGravity) != 0;
        // The flag stops the world from writing its gravity into the body when it is added; the
        // zero gravity set below removes what is already there.
        body->setFlags(noGravity ? (body->getFlags() | BT_DISABLE_WORLD_GRAVITY)
                                 : (body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
        // Outside a scene there is no world to ask, so gravity stays zero until the properties are
        // applied with a scene. setGravity() turns the acceleration into a force using the body's
        // mass, so it has to come after setMassProps().
        if (noGravity || !scene)
            body->setGravity(btVector3(0, 0, 0));
        else
            body->setGravity(scene->state()->world->getGravity());
        // Swept contacts need the scene's consent as well as the body's.
        const bool sceneCcd = scene && (scene->getFlags() & kSceneEnableCCD);
        if ((bodyFlags & kRigidBodyCCD) && sceneCcd && compound->getNumChildShapes() > 0)
        {
            btVector3 centre;
            btScalar radius;
            // The sphere comes from the compound's bounds, which applyChildPoses() keeps current.
            // With a radius of 0.2, sweeping starts once the body moves more than 0.1 in a step,
            // and the swept sphere has radius 0.1.
            compound->getBoundingSphere(centre, radius);
            body->setCcdMotionThreshold(radius * 0.5f);
            body->setCcdSweptSphereRadius(radius * 0.5f);
        }
        else
        {
            // A threshold of zero turns sweeping off in Bullet, which also clears values left from
            // a time when it was on.
            body->setCcdMotionThreshold(0.0f);
            body->setCcdSweptSphereRadius(0.0f);
        }
    }
    // A moving actor's pose lives in its body; a static one's here.
    if (!isDynamic())
    {
        body->setWorldTransform(toBt(pose));
        body->setInterpolationWorldTransform(body->getWorldTransform());
    }
}

void ActorState::placeBody(const Transform& actorPose)
{
    pose = actorPose;
    // The inverse of currentPose(): the body's frame lies at the centre of mass, with its axes
    // along the principal axes of inertia. The interpolation transform is set too, so that the
    // jump is not smoothed as if it were motion.
    body->setWorldTransform(toBt(multiply(actorPose, cmassLocal)));
    body->setInterpolationWorldTransform(body->getWorldTransform());
}

void ActorState::updateWorldMembership()
{
    // Without a scene there is no world to join.
    if (!scene)
        return;
    btDiscreteDynamicsWorld* world = scene->state()->world;
    // A static actor with no solid shape stays out of the library's world
    // (an empty compound has no bounds). A dynamic one with only triggers
    // (a shot, a pickup's sensor) or with joints still moves, so its body is
    // there with a stand-in shape that touches nothing; its triggers follow
    // its pose.
    const bool solid = compound->getNumChildShapes() > 0;
    const bool wanted = solid || isDynamic();
    if (wanted && !bodyInWorld)
    {
        if (!solid)
            body->setCollisionShape(jointOnlyShape());
        addToWorld(*world, *body, solid);
        // Run after the add because the world may have written its own gravity into the body.
        applyBodyProperties();
        bodyInWorld = true;
    }
    else if (!wanted && bodyInWorld)
    {
        world->removeRigidBody(body);
        bodyInWorld = false;
    }
    else if (bodyInWorld)
    {
        world->updateSingleAabb(body);
    }
}

Scene* RigidActor::getScene() const { return m_State->scene; }

Transform RigidActor::getGlobalPose() const { return m_State->currentPose(); }

void RigidActor::setGlobalPose(const Transform& pose, bool autowake)
{
    if (m_State->refuseWhileSimulating("RigidActor::setGlobalPose"))
        return;
    if (!isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidActor::setGlobalPose: invalid pose");
        return;
    }
    ActorState& state = *m_State;
    state.pose = pose;
    btTransform bodyPose = toBt(isIdentity(state.cmassLocal) ? pose : multiply(pose, state.cmassLocal));
    state.body->setWorldTransform(bodyPose);
    // Moving both transforms makes this a teleport; with the old interpolation transform left
    // behind, the body could appear to slide from its former place.
    state.body->setInterpolationWorldTransform(bodyPose);
    // Kinematic bodies are left out because they are kept awake all the time.
    if (autowake && state.isDynamic() && !state.isKinematic())
        state.body->activate(true);
    if (state.scene && state.bodyInWorld)
        state.scene->state()->world->updateSingleAabb(state.body);
    // The triggers follow the pose just given: reading it back from the
    // body would only turn its matrix into a quaternion again.
    if (state.hasGhosts())
        state.updateGhostPoses(pose);
}

Vec3 RigidActor::getGlobalPosition() const { return m_State->currentPosition(); }

Shape* RigidActor::createShape(const GeometryHolder& geometry, Material& material, uint8_t flags)
{
    if (!geometry.isValid())
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidActor::createShape: invalid geometry");
        return nullptr;
    }
    if ((flags & kShapeTrigger) && (flags & kShapeSimulation))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidActor::createShape: a trigger shape cannot be a simulation shape");
        return nullptr;
    }
    ActorState& state = *m_State;
    if (state.scene && state.scene->state()->simulating)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidActor::createShape: not allowed while the scene simulates");
        return nullptr;
    }
    void* memory = kitAllocate(sizeof(Shape), "Shape");
    if (!memory)
        return nullptr;
    Shape* shape = new (memory) Shape();
    shape->m_Id = newObjectId();
    shape->m_Actor = this;
    shape->m_Geometry = geometry;
    shape->m_Flags = flags;
    // The shape refers to the material but does not own it; release() of the actor leaves
    // materials alone.
    shape->m_Material = &material;
    shape->m_State = kitNew<ShapeState>();
    shape->m_State->shape = shape;
    shape->m_State->bulletShape = createBulletShape(geometry);
    shape->m_State->bulletShape->setUserPointer(shape);
    // The shape must be in the list before it is placed, because updateGhostPoses() walks this
    // list and would otherwise leave a new trigger's ghost at the origin.
    state.shapes.push_back(shape);
    state.placeShape(*shape);
    return shape;
}

void RigidActor::detachShape(Shape& shape)
{
    ActorState& state = *m_State;
    // The lookup refuses a shape that belongs to another actor before anything is changed.
    auto found = std::find(state.shapes.begin(), state.shapes.end(), &shape);
    if (found == state.shapes.end())
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidActor::detachShape: the shape is not attached to this actor");
        return;
    }
    SceneState* scene = state.scene ? state.scene->state() : nullptr;
    if (scene && scene->simulating)
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidActor::detachShape: not allowed while the scene simulates");
        return;
    }
    if (scene)
    {
        // The scene is told while the shape is still listed and intact, so it can still read the
        // shape's id and flags.
        scene->markShapeRemoved(shape, false);
        scene->forgetFilters(shape.getId());
    }
    state.shapes.erase(found);
    // The compound, the ghost and possibly the body point at the Bullet shape, so all of them must
    // let go of it before it is deleted below.
    state.unplaceShape(shape);
    ShapeState* shapeState = shape.state();
    delete shapeState->bulletShape;
    kitDelete(shapeState);
    // The shape was built in place, so it is destroyed by hand and its memory handed back. The
    // caller's reference is invalid from here on.
    shape.~Shape();
    kitDeallocate(&shape);
}

uint32_t RigidActor::getNbShapes() const { return static_cast<uint32_t>(m_State->shapes.size()); }

// Works as Physics::getMaterials() does: it copies from startIndex until the list or the buffer
// ends, and returns the number written.
uint32_t RigidActor::getShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    uint32_t written = 0;
    for (size_t index = startIndex; index < m_State->shapes.size() && written < bufferSize; ++index)
        buffer[written++] = m_State->shapes[index];
    return written;
}

void RigidActor::setActorFlag(ActorFlag flag, bool value)
{
    if (m_State->refuseWhileSimulating("RigidActor::setActorFlag"))
        return;
    m_ActorFlags = value ? static_cast<uint8_t>(m_ActorFlags | flag) : static_cast<uint8_t>(m_ActorFlags & ~flag);
    if (m_Type == ActorType::RigidDynamic)
    {
        ActorState& state = *m_State;
        // applyBodyProperties() zeroes the velocities of a kinematic body, so they are saved and
        // written back. A static actor needs none of this, because the flag affects only how a
        // dynamic body is set up.
        const Transform pose = state.currentPose();
        const btVector3 linear = state.body->getLinearVelocity();
        const btVector3 angular = state.body->getAngularVelocity();
        state.pose = pose;
        state.applyBodyProperties();
        state.body->setLinearVelocity(linear);
        state.body->setAngularVelocity(angular);
    }
}

void RigidActor::release()
{
    ActorState* state = m_State;
    if (state->scene)
    {
        if (state->scene->state()->simulating)
        {
            NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidActor::release: not allowed while the scene simulates");
            return;
        }
        // The actor leaves the scene before its body is destroyed, so that the world is not left
        // with a pointer to it.
        state->scene->removeActor(*this);
    }
    // Joints refer to the body and must be cut loose while it still exists.
    detachJointsFromActor(*state);
    // detachShape() erases from the same list, which is what ends the loop; taking the back entry
    // avoids shifting the others.
    while (!state->shapes.empty())
        detachShape(*state->shapes.back());
    // The body goes before the compound because it may still be using it as its shape.
    delete state->body;
    delete state->compound;
    kitDelete(state);
    // The memory was filled by placement new with a concrete type, so the destructor of that same
    // type is chosen by hand before the memory is returned.
    if (m_Type == ActorType::RigidStatic)
    {
        static_cast<RigidStatic*>(this)->~RigidStatic();
    }
    else
    {
        static_cast<RigidDynamic*>(this)->~RigidDynamic();
    }
    kitDeallocate(this);
}

// ---- dynamic actors --------------------------------------------------------------------
namespace
{
// Refits the body after a change of mass properties, keeping the actor's
// pose (taken before the change) and its motion.
void refit(ActorState& state, const Transform& pose)
{
    const btVector3 linear = state.body->getLinearVelocity();
    const btVector3 angular = state.body->getAngularVelocity();
    // The order matters: the body is placed by the new cmassLocal, then the children are shifted
    // the opposite way in the compound, so the shapes stay where they were in the world. The
    // properties follow, since the world inertia depends on the body's new orientation.
    state.placeBody(pose);
    state.applyChildPoses();
    state.applyBodyProperties();
    // A kinematic body's velocities were just zeroed and stay that way.
    if (!state.isKinematic())
    {
        state.body->setLinearVelocity(linear);
        state.body->setAngularVelocity(angular);
    }
}
} // namespace

float RigidDynamic::getMass() const { return m_State->mass; }

void RigidDynamic::setMass(float mass)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setMass"))
        return;
    // Zero passes here, whereas setMassAndUpdateInertia() requires a mass above zero. The inertia
    // is left as it is and has to be set separately if it should follow the mass.
    if (!std::isfinite(mass) || mass < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setMass: invalid mass");
        return;
    }
    const Transform pose = m_State->currentPose();
    m_State->mass = mass;
    refit(*m_State, pose);
}

Vec3 RigidDynamic::getMassSpaceInertiaTensor() const { return m_State->inertia; }

void RigidDynamic::setMassSpaceInertiaTensor(const Vec3& inertia)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setMassSpaceInertiaTensor"))
        return;
    // A zero component is accepted; Bullet takes it as infinite inertia, so torque does not turn
    // the body about that axis.
    if (!isFinite(inertia) || inertia.x < 0.0f || inertia.y < 0.0f || inertia.z < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setMassSpaceInertiaTensor: invalid inertia");
        return;
    }
    const Transform pose = m_State->currentPose();
    m_State->inertia = inertia;
    refit(*m_State, pose);
}

Transform RigidDynamic::getCMassLocalPose() const { return m_State->cmassLocal; }

void RigidDynamic::setCMassLocalPose(const Transform& pose)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setCMassLocalPose"))
        return;
    if (!isValid(pose))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setCMassLocalPose: invalid pose");
        return;
    }
    // The actor's pose must be read before the centre of mass changes, because currentPose() uses
    // cmassInverse. With the body at x = 5 and the centre moving from 0 to 1, reading it
    // afterwards would give 4 and shift the actor.
    const Transform actorPose = m_State->currentPose();
    m_State->setCMassLocal(pose);
    refit(*m_State, actorPose);
}

Vec3 RigidDynamic::getLinearVelocity() const { return fromBt(m_State->body->getLinearVelocity()); }

void RigidDynamic::setLinearVelocity(const Vec3& velocity, bool autowake)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setLinearVelocity"))
        return;
    if (!isFinite(velocity))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setLinearVelocity: invalid velocity");
        return;
    }
    // This is the velocity of the centre of mass in world space. Without autowake a sleeping body
    // takes the value but stays asleep.
    m_State->body->setLinearVelocity(toBt(velocity));
    if (autowake && !m_State->isKinematic())
        m_State->body->activate(true);
}

Vec3 RigidDynamic::getAngularVelocity() const { return fromBt(m_State->body->getAngularVelocity()); }

void RigidDynamic::setAngularVelocity(const Vec3& velocity, bool autowake)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setAngularVelocity"))
        return;
    if (!isFinite(velocity))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setAngularVelocity: invalid velocity");
        return;
    }
    m_State->body->setAngularVelocity(toBt(velocity));
    if (autowake && !m_State->isKinematic())
        m_State->body->activate(true);
}

void RigidDynamic::setLinearDamping(float damping)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setLinearDamping"))
        return;
    if (!std::isfinite(damping) || damping < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setLinearDamping: invalid damping");
        return;
    }
    m_State->linearDamping = damping;
    // Bullet sets both dampings in one call, so the other one is passed again from the state.
    m_State->body->setDamping(m_State->linearDamping, m_State->angularDamping);
}
float RigidDynamic::getLinearDamping() const { return m_State->linearDamping; }

void RigidDynamic::setAngularDamping(float damping)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setAngularDamping"))
        return;
    if (!std::isfinite(damping) || damping < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setAngularDamping: invalid damping");
        return;
    }
    m_State->angularDamping = damping;
    m_State->body->setDamping(m_State->linearDamping, m_State->angularDamping);
}
float RigidDynamic::getAngularDamping() const { return m_State->angularDamping; }

void RigidDynamic::addForce(const Vec3& force, ForceMode mode, bool autowake)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::addForce"))
        return;
    if (!isFinite(force))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::addForce: invalid force");
        return;
    }
    ActorState& state = *m_State;
    if (state.isKinematic())
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidDynamic::addForce: not allowed on a kinematic actor");
        return;
    }
    btRigidBody& body = *state.body;
    const btVector3 value = toBt(force);
    // For a mass of 2 and a value of 10: kForce accelerates by 5, kImpulse changes the velocity by
    // 5 at once, kVelocityChange by 10 whatever the mass, and kAcceleration applies a force of 20
    // and so accelerates by 10.
    switch (mode)
    {
    case kForce: body.applyCentralForce(value); break;
    case kImpulse: body.applyCentralImpulse(value); break;
    case kVelocityChange: body.setLinearVelocity(body.getLinearVelocity() + value); break;
    case kAcceleration: body.applyCentralForce(value * state.mass); break;
    }
    if (autowake)
        body.activate(true);
}

void RigidDynamic::addTorque(const Vec3& torque, ForceMode mode, bool autowake)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::addTorque"))
        return;
    if (!isFinite(torque))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::addTorque: invalid torque");
        return;
    }
    ActorState& state = *m_State;
    if (state.isKinematic())
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidDynamic::addTorque: not allowed on a kinematic actor");
        return;
    }
    btRigidBody& body = *state.body;
    const btVector3 value = toBt(torque);
    const btMatrix3x3& rotation = body.getWorldTransform().getBasis();
    switch (mode)
    {
    case kForce: body.applyTorque(value); break;
    case kImpulse: body.applyTorqueImpulse(value); break;
    case kVelocityChange: body.setAngularVelocity(body.getAngularVelocity() + value); break;
    case kAcceleration:
    {
        // Torque for a wanted angular acceleration is inertia times acceleration, and the inertia
        // is a plain diagonal only in the body's own frame. A vector times the matrix applies the
        // transposed rotation, world to body; then comes the scaling and the turn back. With
        // inertia (2, 3, 4), an acceleration of 1 about the body's y axis needs a torque of 3.
        const btVector3 local = value * rotation;
        const btVector3 scaled(local.x() * state.inertia.x, local.y() * state.inertia.y, local.z() * state.inertia.z);
        body.applyTorque(rotation * scaled);
        break;
    }
    }
    if (autowake)
        body.activate(true);
}

void RigidDynamic::setKinematicTarget(const Transform& target)
{
    if (!isValid(target))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setKinematicTarget: invalid pose");
        return;
    }
    if (!m_State->isKinematic())
    {
        NUVRA_KIT_ERROR(kErrorInvalidOperation, "RigidDynamic::setKinematicTarget: the actor is not kinematic");
        return;
    }
    // The target is just recorded in the state and the body is not touched here. A second call
    // replaces the first target.
    m_State->hasTarget = true;
    m_State->target = target;
}

bool RigidDynamic::getKinematicTarget(Transform& target) const
{
    // When no target is pending, the caller's transform is left unchanged.
    if (!m_State->hasTarget)
        return false;
    target = m_State->target;
    return true;
}

void RigidDynamic::setRigidBodyFlag(RigidBodyFlag flag, bool value)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setRigidBodyFlag"))
        return;
    ActorState& state = *m_State;
    const uint8_t flags = value ? static_cast<uint8_t>(state.bodyFlags | flag)
                                : static_cast<uint8_t>(state.bodyFlags & ~flag);
    if (flags == state.bodyFlags)
        return;
    // The pose is taken from the body before its type changes and kept in the state as well.
    const Transform pose = state.currentPose();
    state.bodyFlags = flags;
    state.pose = pose;
    // A target belongs to kinematic motion, so leaving that mode drops it, and
    // getKinematicTarget() then reports none.
    if (!state.isKinematic())
        state.hasTarget = false;
    // This first call sets the static or kinematic bits that the add below sorts by. The second
    // call, after the add, restores the actor's own gravity setting.
    state.applyBodyProperties();
    if (state.scene && state.bodyInWorld)
    {
        // The library sorts bodies into static and dynamic groups when added.
        state.scene->state()->world->removeRigidBody(state.body);
        state.scene->state()->world->addRigidBody(state.body);
        state.applyBodyProperties();
    }
}

uint8_t RigidDynamic::getRigidBodyFlags() const { return m_State->bodyFlags; }

void RigidDynamic::wakeUp()
{
    if (m_State->refuseWhileSimulating("RigidDynamic::wakeUp"))
        return;
    if (!m_State->isKinematic())
        m_State->body->activate(true);
}

void RigidDynamic::putToSleep()
{
    if (m_State->refuseWhileSimulating("RigidDynamic::putToSleep"))
        return;
    if (m_State->isKinematic())
        return;
    // The velocities are cleared so that the body does not resume its old motion when something
    // wakes it.
    m_State->body->setLinearVelocity(btVector3(0, 0, 0));
    m_State->body->setAngularVelocity(btVector3(0, 0, 0));
    m_State->body->forceActivationState(ISLAND_SLEEPING);
}

bool RigidDynamic::isSleeping() const
{
    const int activation = m_State->body->getActivationState();
    // A body that merely wants to deactivate is still being simulated and therefore counts as
    // awake.
    return activation == ISLAND_SLEEPING || activation == DISABLE_SIMULATION;
}

void RigidDynamic::setSleepThreshold(float threshold)
{
    if (m_State->refuseWhileSimulating("RigidDynamic::setSleepThreshold"))
        return;
    if (!std::isfinite(threshold) || threshold < 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setSleepThreshold: invalid threshold");
        return;
    }
    m_State->sleepThreshold = threshold;
    // Applied to the body directly, with the same conversion as in applyBodyProperties(), so the
    // new limit holds without a full refresh.
    const float speed = std::sqrt(2.0f * threshold);
    m_State->body->setSleepingThresholds(speed, speed);
}

float RigidDynamic::getSleepThreshold() const { return m_State->sleepThreshold; }

void RigidDynamic::getSolverIterationCounts(uint32_t& position, uint32_t& velocity) const
{
    position = m_State->positionIterations;
    velocity = m_State->velocityIterations;
}

void RigidDynamic::setSolverIterationCounts(uint32_t position, uint32_t velocity)
{
    // The limit applies to the position count; a velocity count of 0 is accepted. Both are stored
    // in the state and nothing is passed to the body here.
    if (position < 1 || position > 255)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "RigidDynamic::setSolverIterationCounts: invalid count");
        return;
    }
    m_State->positionIterations = position;
    m_State->velocityIterations = velocity;
}

// ---- helpers -----------------------------------------------------------------------
bool RigidBodyExt::setMassAndUpdateInertia(RigidDynamic& body, float mass)
{
    if (body.state()->refuseWhileSimulating("setMassAndUpdateInertia"))
        return false;
    if (!std::isfinite(mass) || mass <= 0.0f)
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "setMassAndUpdateInertia: invalid mass");
        return false;
    }
    ActorState& state = *body.state();
    // Uniform density: each simulation shape's share of the mass is its
    // share of the volume; then the principal frame of the whole.
    KitVector<Shape*> solid;
    KitVector<float> volumes;
    float totalVolume = 0.0f;
    for (Shape* shape : state.shapes)
    {
        // Shapes used only for queries or as triggers add no mass.
        if (!(shape->getFlags() & kShapeSimulation) || (shape->getFlags() & kShapeTrigger))
            continue;
        const GeometryHolder& geometry = shape->getGeometry();
        // A triangle mesh encloses no volume.
        if (geometry.getType() == GeometryType::TriangleMesh)
            continue;
        float volume = 0.0f;
        switch (geometry.getType())
        {
        case GeometryType::Sphere:
            volume = 4.0f / 3.0f * SIMD_PI * std::pow(geometry.sphere().radius, 3.0f);
            break;
        case GeometryType::Capsule:
        {
            const float r = geometry.capsule().radius;
            // A cylinder of length 2 * halfHeight plus one full sphere from the two caps. For
            // radius 0.5 and half height 1 that is about 1.571 + 0.524 = 2.094.
            volume = SIMD_PI * r * r * (2.0f * geometry.capsule().halfHeight + 4.0f / 3.0f * r);
            break;
        }
        case GeometryType::Box:
        {
            const Vec3& h = geometry.box().halfExtents;
            // Half extents are doubled on three axes, hence the 8: half extents of 0.5 give a
            // volume of 1.
            volume = 8.0f * h.x * h.y * h.z;
            break;
        }
        case GeometryType::ConvexMesh:
        {
            // A hull weighs as the box around it.
            Vec3 centre;
            const Vec3 h = convexMeshHalfExtents(geometry.convexMesh(), centre);
            volume = 8.0f * h.x * h.y * h.z;
            break;
        }
        default: break;
        }
        solid.push_back(shape);
        // The two lists run in parallel: entry n of volumes belongs to entry n of solid.
        volumes.push_back(volume);
        totalVolume += volume;
    }
    // Written as a negated comparison so that a NaN total is refused too. The body has not been
    // changed at this point, and false is returned without an error report.
    if (solid.empty() || !(totalVolume > 0.0f))
        return false;

    // Centre of mass in the actor frame.
    btVector3 centre(0, 0, 0);
    for (size_t index = 0; index < solid.size(); ++index)
    {
        Vec3 at = solid[index]->getLocalPose().p;
        if (solid[index]->getGeometryType() == GeometryType::ConvexMesh)
        {
            Vec3 hullCentre;
            convexMeshHalfExtents(solid[index]->getGeometry().convexMesh(), hullCentre);
            // A hull's points need not be centred on the shape's origin, so the centre of its box
            // is turned into the actor frame and added to the shape's position.
            const Vec3 offset = rotate(solid[index]->getLocalPose().q, hullCentre);
            at = Vec3(at.x + offset.x, at.y + offset.y, at.z + offset.z);
        }
        // A weighted mean by volume: boxes of volume 1 at x = 0 and volume 3 at x = 4 give a
        // centre at x = 3.
        centre += toBt(at) * (volumes[index] / totalVolume);
    }
    // Inertia tensor about the centre, summed from each shape's own tensor.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t index = 0; index < solid.size(); ++index)
    {
        // With volumes 1 and 3 and a total mass of 8, the shapes weigh 2 and 6.
        const float m = mass * volumes[index] / totalVolume;
        const GeometryHolder& geometry = solid[index]->getGeometry();
        btVector3 diagonal;
        switch (geometry.getType())
        {
        case GeometryType::Sphere:
        {
            const float r = geometry.sphere().radius;
            // A solid sphere has 2/5 * m * r^2 about every axis.
            diagonal.setValue(0.4f * m * r * r, 0.4f * m * r * r, 0.4f * m * r * r);
            break;
        }
        case GeometryType::Capsule:
        {
            // Cylinder along x plus two half spheres.
            const float r = geometry.capsule().radius;
            const float h = geometry.capsule().halfHeight;
            const float cylinderVolume = SIMD_PI * r * r * 2.0f * h;
            const float sphereVolume = 4.0f / 3.0f * SIMD_PI * r * r * r;
            // The capsule's mass is split by volume. With radius 0.5 and half height 1, the
            // cylinder takes three quarters and the caps one quarter.
            const float mc = m * cylinderVolume / (cylinderVolume + sphereVolume);
            const float ms = m - mc;
            const float axial = 0.5f * mc * r * r + 0.4f * ms * r * r;
            const float across = mc * (r * r / 4.0f + h * h / 3.0f) +
                                 ms * (0.4f * r * r + h * h + 0.375f * r * h);
            diagonal.setValue(axial, across, across);
            break;
        }
        default:
        {
            Vec3 centre;
            const Vec3 e = geometry.getType() == GeometryType::ConvexMesh
                               ? convexMeshHalfExtents(geometry.convexMesh(), centre)
                               : geometry.box().halfExtents;
            // The usual box formula has m / 12 with full sizes; with half extents it becomes m /
            // 3. For m = 3 and half extents (1, 2, 3) the diagonal is (13, 10, 5).
            const float k = m / 3.0f;
            diagonal.setValue(k * (e.y * e.y + e.z * e.z), k * (e.x * e.x + e.z * e.z), k * (e.x * e.x + e.y * e.y));
            break;
        }
        }
        const btMatrix3x3 rotation(toBt(solid[index]->getLocalPose().q));
        // Scaling the columns gives R * D, so this is R * D * R^T, the shape's diagonal tensor
        // turned into the actor's axes.
        btMatrix3x3 local = rotation.scaled(diagonal) * rotation.transpose();
        const btVector3 d = toBt(solid[index]->getLocalPose().p) - centre;
        const float dd = d.dot(d);
        // The parallel axis theorem moves the tensor to the common centre. For m = 2 and d = (3,
        // 0, 0) the x entry gains nothing, while y and z gain 18 each.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                local[row][column] += m * ((row == column ? dd : 0.0f) - d[row] * d[column]);
        tensor = btMatrix3x3(tensor[0] + local[0], tensor[1] + local[1], tensor[2] + local[2]);
    }
    // After diagonalisation tensor = principal * diagonal * principal^T:
    // principal turns the inertia frame into the actor frame.
    btMatrix3x3 principal;
    tensor.diagonalize(principal, 1e-5f, 20);
    btQuaternion axes;
    principal.getRotation(axes);
    // Read before setCMassLocal(), for the same reason as in setCMassLocalPose(): the pose depends
    // on the centre of mass in force.
    const Transform actorPose = state.currentPose();
    state.mass = mass;
    state.inertia = Vec3(tensor[0][0], tensor[1][1], tensor[2][2]);
    // The body frame now has its origin at the centre of mass and its axes along the principal
    // axes, so the diagonal inertia stored above is valid in it. refit() then hands mass, inertia
    // and placement to Bullet together.
    state.setCMassLocal(Transform(fromBt(centre), fromBt(axes.normalized())));
    refit(state, actorPose);
    return true;
}

void RigidBodyExt::addForceAtPos(RigidDynamic& body, const Vec3& force, const Vec3& position, ForceMode mode,
                                 bool autowake)
{
    if (!isFinite(force) || !isFinite(position))
    {
        NUVRA_KIT_ERROR(kErrorInvalidParameter, "addForceAtPos: invalid force or position");
        return;
    }
    const btVector3 centre = body.state()->body->getCenterOfMassPosition();
    // A force off the centre equals the same force through the centre plus the torque arm x force.
    // With an arm of (1, 0, 0) and a force of (0, 10, 0) the torque is (0, 0, 10). The position is
    // in world space, as is the body's centre.
    const btVector3 torque = (toBt(position) - centre).cross(toBt(force));
    // There is no check here for a running step or a kinematic actor: both calls make it
    // themselves, so a refused request changes nothing but is reported twice.
    body.addForce(force, mode, autowake);
    body.addTorque(fromBt(torque), mode, autowake);
}
} // namespace Nuvra::PhysicsKit
