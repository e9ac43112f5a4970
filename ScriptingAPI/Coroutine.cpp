/*
 * Builds the timed wait a coroutine yields, gives a coroutine's record back when its handle is
 * finalised, and compares native-handle wrappers by the handle they hold. Equals and op_Inequality
 * both go through op_Equality, so the null rules live in one place. The tables at the end describe
 * the classes, and RegisterCoroutineClasses asks for each of them.
 */
#include "ScriptingAPI/Coroutine.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

WaitForSeconds* WaitForSeconds::New(float seconds)
{
    // Allocation and construction are separate steps: Construct must run before the pointer is
    // handed out, since it sets m_DelaySeconds.
    auto* wait = static_cast<WaitForSeconds*>(Nuvra::Vorpex::AllocateObjectOrRaise(WaitForSeconds::VorpexClass()));
    wait->Construct(seconds);
    return wait;
}

void WaitForSeconds::Construct(float seconds)
{
    System::Object::ManagedConstructor();
    m_DelaySeconds = seconds;
}

void Coroutine::Finalize()
{
    ReleaseCoroutine();
}

void Coroutine::ReleaseCoroutine()
{
    InternalCall<"NuvraEngine.Coroutine::ReleaseCoroutine", void(Coroutine*)>::Invoke(this);
}

// A reference whose handle is null equals a null pointer. Each null pointer is ruled out before
// the other side's handle is read, so the order of the tests matters.
bool HandleReference::op_Equality(HandleReference* x, HandleReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    if (x == nullptr)
        return y->m_NativeHandle == nullptr;
    if (y == nullptr)
        return x->m_NativeHandle == nullptr;
    return x->m_NativeHandle == y->m_NativeHandle;
}

bool HandleReference::Equals(System::Object* other)
{
    // Null and objects that fail the class test both become null here, and so equal this reference
    // exactly when its own handle is null.
    HandleReference* reference = other != nullptr && other->GetScriptingClass()->IsSubclassOf(VorpexClass())
                                     ? static_cast<HandleReference*>(other)
                                     : nullptr;
    return op_Equality(reference, this);
}

int32_t HandleReference::GetHashCode()
{
    // Equal handles hash alike, but different ones may collide: 0x100000010 and 0x10 both give 16.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(m_NativeHandle) & 0xFFFFFFFFu);
}

VORPEX_BEGIN_CLASS(CoroutineWait, "NuvraEngine", "CoroutineWait", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WaitForEndOfFrame, "NuvraEngine", "WaitForEndOfFrame", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WaitForFixedUpdate, "NuvraEngine", "WaitForFixedUpdate", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(WaitForSeconds, "NuvraEngine", "WaitForSeconds", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_DelaySeconds, kFieldPrivate)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(Coroutine, "NuvraEngine", "Coroutine", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(HandleReference, "NuvraEngine", "HandleReference", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(op_Equality)
    VORPEX_METHOD(op_Inequality)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(GetHashCode)
VORPEX_END_CLASS()

void RegisterCoroutineClasses()
{
    // The results are dropped, so the calls matter for their effect alone; the base CoroutineWait
    // goes before the four classes derived from it.
    CoroutineWait::VorpexClass();
    WaitForEndOfFrame::VorpexClass();
    WaitForFixedUpdate::VorpexClass();
    WaitForSeconds::VorpexClass();
    Coroutine::VorpexClass();
    HandleReference::VorpexClass();
}
} // namespace NuvraEngine
