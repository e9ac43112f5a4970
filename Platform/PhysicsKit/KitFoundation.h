#pragma once
// The physics kit's base: small math records, the callbacks a host gives the
// kit (allocator, error sink, CPU dispatcher), the kit's task records and the
// foundation that holds the host's callbacks for every other kit object.
//
//   Foundation* foundation = Foundation::create(allocator, errors);
//   Physics* physics = createPhysics(*foundation);
//   ...
//   physics->release();
//   foundation->release();
//
// Only one foundation exists at a time: every kit allocation, the solver's
// included, goes through its allocator, and every kit error through its
// error callback with one of the codes below.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra::PhysicsKit
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

// A unit quaternion (x, y, z imaginary, w real).
struct Quat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};

// A rigid pose: rotation q, then translation p.
struct Transform
{
    Quat q;
    Vec3 p;
    constexpr Transform() = default;
    constexpr explicit Transform(const Vec3& position) : p(position) {}
    constexpr Transform(const Vec3& position, const Quat& rotation) : q(rotation), p(position) {}
};

struct Bounds3
{
    Vec3 minimum;
    Vec3 maximum;
};

bool isFinite(const Vec3& v);
bool isFinite(const Quat& q);
// Finite, with a rotation of unit length (within 1e-3).
bool isValid(const Transform& t);

// Error codes of the kit's reports (bit values).
enum ErrorCode : int32_t
{
    kErrorNone = 0,
    kErrorDebugInfo = 1,
    kErrorDebugWarning = 2,
    kErrorInvalidParameter = 4,
    kErrorInvalidOperation = 8,
    kErrorOutOfMemory = 16,
    kErrorInternal = 32,
    kErrorAbort = 64,
    kErrorPerfWarning = 128,
    kErrorMaskAll = -1,
};

class AllocatorCallback
{
public:
    virtual ~AllocatorCallback() = default;
    // A block of size bytes aligned to 16; null when there is no memory.
    virtual void* allocate(size_t size, const char* typeName, const char* fileName, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

class ErrorCallback
{
public:
    virtual ~ErrorCallback() = default;
    virtual void reportError(ErrorCode code, const char* message, const char* file, int line) = 0;
};

class TaskManager;

// A unit of kit work handed to the host's CPU dispatcher: the dispatcher
// calls run and then release.
class BaseTask
{
public:
    virtual ~BaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void addReference() = 0;
    virtual void removeReference() = 0;
    virtual int32_t getReference() const = 0;
    virtual void release() = 0;
};

// A task that becomes ready when its reference count drops to 0 and then
// goes to its task manager's dispatcher; releasing it drops one reference
// from its continuation.
class LightCpuTask : public BaseTask
{
public:
    // Reference count 1, this continuation (which gains a reference).
    void setContinuation(TaskManager& manager, BaseTask* continuation);
    BaseTask* getContinuation() const { return m_Continuation; }
    TaskManager* getTaskManager() const { return m_TaskManager; }

    void addReference() override;
    void removeReference() override;
    int32_t getReference() const override;
    void release() override;

protected:
    BaseTask* m_Continuation = nullptr;
    TaskManager* m_TaskManager = nullptr;
    std::atomic<int32_t> m_RefCount{0};
};

class CpuDispatcher
{
public:
    virtual ~CpuDispatcher() = default;
    // Runs task.run() and then task.release(), on any thread.
    virtual void submitTask(BaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
};

// Hands ready tasks to the dispatcher; without one they run at once on the
// calling thread.
class TaskManager
{
public:
    explicit TaskManager(CpuDispatcher* dispatcher) : m_Dispatcher(dispatcher) {}
    CpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }
    void submitTask(BaseTask& task);

private:
    CpuDispatcher* m_Dispatcher;
};

class Foundation
{
public:
    // Null, with nothing created, when a foundation already exists.
    static Foundation* create(AllocatorCallback& allocator, ErrorCallback& errors);
    void release();

    AllocatorCallback& getAllocatorCallback() const { return m_Allocator; }
    ErrorCallback& getErrorCallback() const { return m_Errors; }
    // Codes whose bit is clear in the mask are not reported.
    void setErrorLevel(int32_t mask) { m_ErrorLevel = mask; }
    int32_t getErrorLevel() const { return m_ErrorLevel; }

    // Formats and reports an error when the error level lets the code through.
    void error(ErrorCode code, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));

private:
    Foundation(AllocatorCallback& allocator, ErrorCallback& errors) : m_Allocator(allocator), m_Errors(errors) {}
    AllocatorCallback& m_Allocator;
    ErrorCallback& m_Errors;
    int32_t m_ErrorLevel = kErrorMaskAll;
};

// The live foundation, or null.
Foundation* getFoundation();

// A kit object's identity: unique for the life of the process, never given
// to a second object, so a released object's identity can never name a live
// one even when the new object takes the old one's address.
using ObjectId = uint64_t;
} // namespace Nuvra::PhysicsKit
