// The foundation, the task records and the math helpers of the kit.

#include "Platform/PhysicsKit/Private/KitInternal.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <thread>

namespace Nuvra::PhysicsKit
{
namespace
{
// Keeps the one live foundation in a file-wide pointer and routes the kit's allocations and the
// rigid-body library's through it to the host's callbacks. Creating the foundation sets the
// pointer and then installs the library's allocator and hooks; releasing it undoes these in
// reverse. Tasks count references: a count that reaches zero submits the task, and its release
// drops one reference on its continuation. The rest checks poses and geometries and turns a
// geometry into a library collision shape.
Foundation* g_Foundation = nullptr;

void* bulletAllocate(size_t size, int alignment)
{
    // The host hands out 16-byte-aligned blocks, all the library asks for.
    if (alignment > 16)
    {
        NUVRA_KIT_ERROR(kErrorInternal, "alignment %d is not supported", alignment);
        return nullptr;
    }
    return kitAllocate(size, "rigid-body library");
}
void bulletDeallocate(void* pointer) { kitDeallocate(pointer); }
} // namespace

bool isFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool isFinite(const Quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool isValid(const Transform& t)
{
    if (!isFinite(t.p) || !isFinite(t.q))
        return false;
    // This is the squared length, so the tolerance on the length itself is about half of 1e-3:
    // 1.0004 gives 1.0008 and passes, 1.0006 gives 1.0012 and fails.
    const float length = t.q.x * t.q.x + t.q.y * t.q.y + t.q.z * t.q.z + t.q.w * t.q.w;
    return std::fabs(length - 1.0f) < 1e-3f;
}

Vec3 rotate(const Quat& q, const Vec3& v) { return fromBt(quatRotate(toBt(q), toBt(v))); }
// Applies b first, then a.
Transform multiply(const Transform& a, const Transform& b) { return fromBt(toBt(a) * toBt(b)); }
Transform inverse(const Transform& t) { return fromBt(toBt(t).inverse()); }

void* kitAllocate(size_t size, const char* typeName)
{
    if (!g_Foundation)
        return nullptr;
    void* memory = g_Foundation->getAllocatorCallback().allocate(size, typeName, __FILE__, __LINE__);
    if (!memory)
        g_Foundation->error(kErrorOutOfMemory, __FILE__, __LINE__, "out of memory for %zu bytes", size);
    return memory;
}
// Does nothing once the foundation is gone, so blocks must be freed before Foundation::release.
void kitDeallocate(void* pointer)
{
    if (pointer && g_Foundation)
        g_Foundation->getAllocatorCallback().deallocate(pointer);
}

Foundation* Foundation::create(AllocatorCallback& allocator, ErrorCallback& errors)
{
    if (g_Foundation)
    {
        g_Foundation->error(kErrorInvalidOperation, __FILE__, __LINE__, "a foundation already exists");
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(Foundation), "Foundation", __FILE__, __LINE__);
    if (!memory)
    {
        errors.reportError(kErrorOutOfMemory, "out of memory for the foundation", __FILE__, __LINE__);
        return nullptr;
    }
    // The pointer must be set before the library's allocator is installed, because bulletAllocate
    // returns null without a foundation.
    g_Foundation = new (memory) Foundation(allocator, errors);
    btAlignedAllocSetCustomAligned(bulletAllocate, bulletDeallocate);
    installBulletHooks();
    return g_Foundation;
}

void Foundation::release()
{
    removeBulletHooks();
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    // Copied out first because the member can't be read after the destructor, yet the allocator
    // must still free this block.
    AllocatorCallback& allocator = m_Allocator;
    g_Foundation = nullptr;
    this->~Foundation();
    allocator.deallocate(this);
}

void Foundation::error(ErrorCode code, const char* file, int line, const char* format, ...)
{
    // A mask of 8 drops kErrorOutOfMemory, since 16 & 8 is 0. Messages that pass are cut to 511
    // characters.
    if ((static_cast<int32_t>(code) & m_ErrorLevel) == 0)
        return;
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    m_Errors.reportError(code, message, file, line);
}

Foundation* getFoundation() { return g_Foundation; }

// ---- tasks -----------------------------------------------------------------
void LightCpuTask::setContinuation(TaskManager& manager, BaseTask* continuation)
{
    m_TaskManager = &manager;
    m_Continuation = continuation;
    // The caller holds this first reference and drops it to start the task. If two tasks name this
    // one as continuation, the count is 3, and it runs only after both release and the caller lets
    // go.
    m_RefCount.store(1, std::memory_order_relaxed);
    if (continuation)
        continuation->addReference();
}

void LightCpuTask::addReference() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }

void LightCpuTask::removeReference()
{
    // fetch_sub returns the old value, so 1 means this call reached zero; only one thread sees
    // that, and the task is submitted once.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_TaskManager)
        m_TaskManager->submitTask(*this);
}

int32_t LightCpuTask::getReference() const { return m_RefCount.load(std::memory_order_acquire); }

void LightCpuTask::release()
{
    // Only read: the owner may set the task up again as soon as the
    // continuation has run.
    if (m_Continuation)
        m_Continuation->removeReference();
}

void TaskManager::submitTask(BaseTask& task)
{
    if (m_Dispatcher)
    {
        m_Dispatcher->submitTask(task);
        return;
    }
    // Releasing may submit the continuation, which then runs nested inside this call.
    task.run();
    task.release();
}

// ---- geometry validity -------------------------------------------------------
namespace
{
bool positiveFinite(float value) { return std::isfinite(value) && value > 0.0f; }
} // namespace

bool SphereGeometry::isValid() const { return positiveFinite(radius); }
bool CapsuleGeometry::isValid() const { return positiveFinite(radius) && positiveFinite(halfHeight); }
bool BoxGeometry::isValid() const
{
    return positiveFinite(halfExtents.x) && positiveFinite(halfExtents.y) && positiveFinite(halfExtents.z);
}
bool GeometryHolder::isValid() const
{
    switch (m_Type)
    {
    case GeometryType::Sphere: return m_Sphere.isValid();
    case GeometryType::Capsule: return m_Capsule.isValid();
    case GeometryType::Box: return m_Box.isValid();
    case GeometryType::ConvexMesh: return m_Convex.isValid();
    case GeometryType::TriangleMesh: return m_Triangles.isValid();
    default: return false;
    }
}

btCollisionShape* createBulletShape(const GeometryHolder& geometry)
{
    switch (geometry.getType())
    {
    case GeometryType::Sphere: return new btSphereShape(geometry.sphere().radius);
    case GeometryType::Capsule:
        // The library wants the full segment length without the caps: halfHeight 0.5 passes 1.0,
        // and with radius 0.25 the capsule is 1.5 long.
        return new btCapsuleShapeX(geometry.capsule().radius, 2.0f * geometry.capsule().halfHeight);
    case GeometryType::Box: return new btBoxShape(toBt(geometry.box().halfExtents));
    case GeometryType::ConvexMesh:
    case GeometryType::TriangleMesh: return createMeshBulletShape(geometry);
    default: return nullptr;
    }
}
} // namespace Nuvra::PhysicsKit
