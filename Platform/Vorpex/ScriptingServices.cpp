/*
 * Offers the engine a flat set of functions over the managed runtime: strings, arrays, class and
 * member records, boxing, handles, calls, threads and liveness walks. Most forward straight to a
 * record or a runtime function, and most expect non-null arguments. The code with logic of its own
 * resolves virtual methods, turns managed exceptions into out values when calling, and counts how
 * often a platform-owned thread has attached. That count lives in a fixed table of slots behind
 * its own mutex.
 */
#include "Platform/Vorpex/ScriptingServices.h"

#include "Platform/Vorpex/CoreLibrary.h"
#include "Platform/Vorpex/GCStress.h"
#include "Platform/Vorpex/GarbageCollector.h"
#include "Platform/Vorpex/InlineInvoke.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/StackTrace.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <cstring>
#include <exception>

namespace Nuvra
{
using namespace Vorpex;

namespace
{
// Steps by the size of a reference, so it suits arrays of reference classes; elements of a value
// class have their own size and go through ScriptingArrayElementAddress.
System::Object** ReferenceSlot(ScriptingObjectPtr array, int index)
{
    return static_cast<System::Object**>(
        static_cast<System::Array*>(array)->GetElementAddress(index, kReferenceSize));
}

bool SameParameters(const ScriptingMethod* a, const ScriptingMethod* b)
{
    // Vector equality compares the count and then the record addresses, so two parameters agree
    // when they share the same ScriptingType record, not merely an equal name.
    return a->m_ParameterTypes == b->m_ParameterTypes;
}

// Threads the platform owns attach through these slots, reference-counted.
struct ForeignThreadSlot
{
    // Meaningful while m_Count is above zero; freeing a slot leaves the old thread id in place.
    ThreadId m_Thread;
    ScriptingThread* m_RuntimeThread = nullptr;
    int m_Count = 0; // 0: the slot is free
};

struct ForeignThreadTable
{
    Mutex m_Mutex; // guards every slot
    ForeignThreadSlot m_Slots[kForeignThreadSlotCount];
};

ForeignThreadTable& GetForeignThreads()
{
    // Not destroyed at exit, so a platform thread that detaches late still finds the mutex and its
    // slot.
    static ForeignThreadTable* table = NUVRA_NEW(ForeignThreadTable, kMemScriptRuntime)();
    return *table;
}

// The caller must hold the table's mutex, and for as long as it uses the slot returned.
ForeignThreadSlot* FindForeignSlot(ForeignThreadTable& table, ThreadId thread)
{
    for (ForeignThreadSlot& slot : table.m_Slots)
    {
        // The count is tested first because a free slot may hold no id yet or a stale one, and the
        // system may give an ended thread's id to a new thread.
        if (slot.m_Count > 0 && pthread_equal(slot.m_Thread, thread))
            return &slot;
    }
    return nullptr;
}
} // namespace

// Strings

ScriptingObjectPtr ScriptingStringNew(const char* utf8)
{
    return NewString(utf8);
}

ScriptingObjectPtr ScriptingStringNewWithLength(const char* utf8, size_t byteCount)
{
    return NewString(utf8, byteCount);
}

EngineString ScriptingStringToUtf8(ScriptingObjectPtr text)
{
    return StringToUtf8(static_cast<const System::String*>(text));
}

// The caller owns the copy and gives it back through ScriptingFree. Null means memory ran out, so
// test the result before printing it.
char* ScriptingTypeName(ScriptingTypePtr type)
{
    const std::string name = type->m_Class->FullName();
    char* copy = static_cast<char*>(NUVRA_MALLOC(kMemScriptRuntime, name.size() + 1));
    if (copy != nullptr) // else out of memory, reported: null
        std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void ScriptingFree(void* memory)
{
    // The label must be the one the memory was allocated under, as in ScriptingTypeName; memory
    // from another allocator or label does not belong here.
    NUVRA_FREE(kMemScriptRuntime, memory);
}

// Arrays

ScriptingObjectPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int elementSize, int32_t length)
{
    return NewArray(elementClass, length);
}

ScriptingClassPtr ScriptingArrayClass(ScriptingClassPtr elementClass, int rank)
{
    return ArrayClassOf(elementClass, rank);
}

uint32_t ScriptingArrayLength(ScriptingObjectPtr array)
{
    // A null array counts as empty; the unchecked variant dereferences it and is for callers that
    // have already tested.
    return array == nullptr ? 0 : ScriptingArrayLengthUnchecked(array);
}

uint32_t ScriptingArrayLengthUnchecked(ScriptingObjectPtr array)
{
    return static_cast<uint32_t>(static_cast<System::Array*>(array)->GetLength());
}

void* ScriptingArrayElementAddress(ScriptingObjectPtr array, int index, int elementSize)
{
    // The caller supplies the element size, and it must be the array's real one;
    // ScriptingClassArrayElementSize answers it from the array's class.
    return static_cast<System::Array*>(array)->GetElementAddress(index, elementSize);
}

ScriptingObjectPtr ScriptingArrayGetReference(ScriptingObjectPtr array, int index)
{
    return *ReferenceSlot(array, index);
}

void ScriptingArraySetReference(ScriptingObjectPtr array, int index, ScriptingObjectPtr value)
{
    // No write barrier: the collector is non-generational and scans conservatively.
    *ReferenceSlot(array, index) = value;
}

ScriptingObjectPtr* ScriptingArrayReferenceAddress(ScriptingObjectPtr array, int index)
{
    return ReferenceSlot(array, index);
}

int ScriptingClassArrayElementSize(ScriptingClassPtr arrayClass)
{
    // The stored size, without the object header: a struct of two 32-bit integers takes 8 bytes
    // per element, though its boxed instance takes 24. Pass the array's class, not the element's,
    // since an ordinary class is its own m_ElementClass.
    return arrayClass->m_ElementClass->m_ValueSize;
}

// Classes

ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* namespaceName, const char* name)
{
    return image != nullptr ? image->FindClass(namespaceName, name) : nullptr;
}

// These accessors read the record without testing it, so the class must not be null. The texts
// they return belong to the record or its image and must not be freed.
const char* ScriptingClassName(ScriptingClassPtr klass) { return klass->m_Name.c_str(); }
const char* ScriptingClassNamespace(ScriptingClassPtr klass) { return klass->m_Namespace.c_str(); }
ScriptingClassPtr ScriptingClassParent(ScriptingClassPtr klass) { return klass->m_Parent; }
ScriptingClassPtr ScriptingClassDeclaringClass(ScriptingClassPtr klass) { return klass->m_DeclaringClass; }
ScriptingImagePtr ScriptingClassImage(ScriptingClassPtr klass) { return klass->m_Image; }
const char* ScriptingClassImageName(ScriptingClassPtr klass) { return klass->m_Image->GetName(); }
ScriptingTypePtr ScriptingClassType(ScriptingClassPtr klass) { return &klass->m_Type; }

ScriptingObjectPtr ScriptingClassTypeObject(ScriptingClassPtr klass)
{
    // Null for a null class, and also when there is no memory for a type object that has not been
    // made yet.
    return System::TypeObjectOf(klass);
}

ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject)
{
    // The cast below is unchecked, so this test is what keeps an object of some other class from
    // being read as a System::Type.
    if (typeObject == nullptr || !typeObject->GetScriptingClass()->DerivesFrom(System::Type::VorpexClass()))
        return nullptr;
    return static_cast<System::Type*>(typeObject)->GetRepresentedClass();
}

int ScriptingClassInstanceSize(ScriptingClassPtr klass) { return klass->m_InstanceSize; }
int ScriptingClassValueSize(ScriptingClassPtr klass) { return klass->m_ValueSize; }
uint32_t ScriptingClassFlags(ScriptingClassPtr klass) { return klass->m_Flags; }
bool ScriptingClassIsValueType(ScriptingClassPtr klass) { return klass->IsValueType(); }
bool ScriptingClassIsEnum(ScriptingClassPtr klass) { return klass->IsEnum(); }
bool ScriptingClassIsAbstract(ScriptingClassPtr klass) { return klass->IsAbstract(); }
// A type parameter answers true as well, so this can differ from ScriptingClass::IsInterface for
// the same record.
bool ScriptingClassIsInterface(ScriptingClassPtr klass) { return klass->IsInterface() || klass->m_IsGenericParameter; }
bool ScriptingClassIsGenericDefinition(ScriptingClassPtr klass) { return klass->IsGenericDefinition(); }
bool ScriptingClassIsGenericInstance(ScriptingClassPtr klass) { return klass->m_IsGenericInstance; }

ScriptingTypePtr ScriptingClassEnumBaseType(ScriptingClassPtr klass)
{
    // For an enum m_ElementClass is the underlying class. Other classes get null, which callers
    // can use as the test for "not an enum".
    return klass->IsEnum() ? &klass->m_ElementClass->m_Type : nullptr;
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr candidate)
{
    return klass->IsSubclassOf(candidate);
}

bool ScriptingClassDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr candidate)
{
    return klass->DerivesFrom(candidate);
}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return klass->HasAttribute(attributeClass);
}

void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods)
{
    // Appends without clearing, so one vector can collect several classes. Inherited methods are
    // left out; walk ScriptingClassParent to gather them. Open generic methods are included,
    // although FindMethod skips them.
    methods.insert(methods.end(), klass->m_Methods.begin(), klass->m_Methods.end());
}

void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    // As with methods, this appends the fields the class itself declares, static ones included,
    // and leaves out those of its bases.
    fields.insert(fields.end(), klass->m_Fields.begin(), klass->m_Fields.end());
}

ScriptingFieldPtr ScriptingClassFieldByName(ScriptingClassPtr klass, const char* name)
{
    return klass->FieldByName(name);
}

ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    // No flags: static and instance methods both qualify, and the bases are searched too.
    return FindMethodInClass(klass, name, parameterCount, 0);
}

ScriptingMethodPtr FindMethodInClass(ScriptingClassPtr klass, const char* name, int parameterCount, uint32_t flags)
{
    return klass->FindMethod(name, parameterCount, flags);
}

bool ScriptingClassIsGenericList(ScriptingClassPtr klass)
{
    // Generic arguments are kept apart from m_Name, so one comparison covers the definition and
    // its instances. The image test keeps out a class of the same name from another library.
    return klass->m_Name == "List`1" && klass->m_Image == ScriptingCoreLibraryImage();
}

ScriptingFieldPtr ScriptingGenericListItemsField(ScriptingClassPtr klass)
{
    // The field is picked by position, not by name: index 1 in declaration order. Changing the
    // order in which the list class declares its fields changes what is returned here.
    if (!ScriptingClassIsGenericList(klass) || klass->m_Fields.size() < 2)
        return nullptr;
    return klass->m_Fields[1];
}

// Methods and fields

const char* ScriptingMethodName(ScriptingMethodPtr method) { return method->m_Name.c_str(); }
ScriptingClassPtr ScriptingMethodClass(ScriptingMethodPtr method) { return method->m_Class; }
ScriptingTypePtr ScriptingMethodReturnType(ScriptingMethodPtr method) { return method->m_ReturnType; }
int ScriptingMethodParameterCount(ScriptingMethodPtr method) { return method->ParameterCount(); }

ScriptingTypePtr ScriptingMethodParameterType(ScriptingMethodPtr method, int index)
{
    // Negative indices are turned away before the cast to size_t would make them huge.
    if (index < 0 || index >= method->ParameterCount())
        return nullptr;
    return method->m_ParameterTypes[static_cast<size_t>(index)];
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method) { return !method->IsStatic(); }

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return method->HasAttribute(attributeClass);
}

// Finds the method a virtual call on this object would reach. If A declares a virtual Update, B
// overrides it and C derives from B without its own, then A's Update on a C object finds nothing
// in C, matches in B and answers B's record.
ScriptingMethodPtr ScriptingObjectVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    if (object == nullptr || method == nullptr)
        return method;
    // Interface methods are searched for whatever their attribute bits say, because the
    // interface's own record is not on the object's base chain.
    const bool isInterfaceMethod = method->m_Class->IsInterface();
    const bool isOverridable = (method->m_Attributes & kMethodVirtual) && !(method->m_Attributes & kMethodFinal);
    // A method that is not virtual, or is final, cannot have an override, so the search is
    // skipped.
    if (!isInterfaceMethod && !isOverridable)
        return method;
    // The most derived method of the same name and parameters reached from
    // the object's own class.
    for (ScriptingClass* klass = object->GetScriptingClass(); klass != nullptr; klass = klass->m_Parent)
    {
        for (ScriptingMethod* candidate : klass->m_Methods)
        {
            // Arriving at the method itself means no class nearer to the object overrides it.
            if (candidate == method)
                return method;
            // Name and parameters alone decide a match, so static methods and open generic ones
            // are kept out: neither can stand in for an instance call.
            if (!candidate->IsStatic() && !candidate->m_IsGenericDefinition && candidate->m_Name == method->m_Name &&
                SameParameters(candidate, method))
                return candidate;
        }
    }
    // Nothing on the chain matched, so the caller gets back the method it passed and not null.
    return method;
}

const char* ScriptingFieldName(ScriptingFieldPtr field) { return field->m_Name.c_str(); }
ScriptingTypePtr ScriptingFieldType(ScriptingFieldPtr field) { return field->m_Type; }
ScriptingClassPtr ScriptingFieldParentClass(ScriptingFieldPtr field) { return field->m_Parent; }
int ScriptingFieldOffset(ScriptingFieldPtr field) { return field->m_Offset; }
uint32_t ScriptingFieldAttributes(ScriptingFieldPtr field) { return field->m_Attributes; }
bool ScriptingFieldIsPublic(uint32_t attributes)
{
    // The low four bits, not only the three access bits: that is the test the engine has always made.
    constexpr uint32_t kPublicTestMask = 0xF;
    // A field whose access bits say public still fails the test when bit 0x8 is set as well.
    return (attributes & kPublicTestMask) == kFieldPublic;
}

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    return field->HasAttribute(attributeClass);
}

EngineString FormatUnsupportedEnumFieldError(ScriptingFieldPtr field)
{
    // For an enum the message names the underlying type, the part that is unsupported; a field of
    // another type falls back to its own type's name.
    ScriptingTypePtr underlying = ScriptingClassEnumBaseType(field->m_Type->m_Class);
    char* typeName = ScriptingTypeName(underlying != nullptr ? underlying : field->m_Type);
    EngineString message = FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'",
                                        typeName != nullptr ? typeName : "",
                                             field->m_Name.c_str(), field->m_Parent->m_Name.c_str());
    // Released after the message is built, since FormatString reads the text through this pointer.
    ScriptingFree(typeName);
    return message;
}

// Types

int ScriptingTypeCode(ScriptingTypePtr type) { return type->m_Code; }
ScriptingClassPtr ScriptingTypeClass(ScriptingTypePtr type) { return type->m_Class; }

ScriptingClassPtr ScriptingTypeRecordClass(ScriptingTypePtr type)
{
    // One level is taken off: an array of N.A answers N.A, whatever its rank, and an array of such
    // arrays answers the inner array class.
    if (type->m_Code == kTypeCodeSZArray || type->m_Code == kTypeCodeArray)
        return type->m_Class->m_ElementClass;
    return type->m_Class;
}

// Objects, values and handles

ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    // The managed constructor has not run on the result; callers that need it follow with one of
    // the default-constructor functions below, after testing for null.
    return AllocateObject(klass);
}

ScriptingClassPtr ScriptingObjectClass(ScriptingObjectPtr object)
{
    return object->GetScriptingClass();
}

void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object)
{
    // A managed exception leaves here as a C++ ManagedException; use the checked variant where the
    // caller cannot let it through.
    object->ManagedConstructor();
}

void ScriptingObjectRunDefaultConstructorChecked(ScriptingObjectPtr object, ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    // Catches managed exceptions alone; any other C++ exception passes on to the caller. The out
    // value was cleared first, so null afterwards means the constructor finished.
    try
    {
        object->ManagedConstructor();
    }
    catch (const ManagedException& raised)
    {
        *exception = raised.GetException();
    }
}

ScriptingObjectPtr ScriptingValueBox(ScriptingClassPtr klass, void* value)
{
    // For a reference class the value is the address of a reference, and that reference comes back
    // without a new box.
    return BoxValue(klass, value);
}

void* ScriptingObjectUnbox(ScriptingObjectPtr object)
{
    // Points into the box itself, just past its header, so writing through it changes the boxed
    // value.
    return UnboxValue(object);
}

ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object)
{
    // The handle is a strong one: it keeps the object alive until ScriptingGCHandleFree is called
    // on it.
    return GCHandleNew(object, GCHandleKind::kStrong);
}

ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObjectPtr object)
{
    // Does not keep the object alive, so the target has to be tested for null each time it is
    // read.
    return GCHandleNew(object, GCHandleKind::kWeak);
}

ScriptingObjectPtr ScriptingGCHandleTarget(ScriptingGCHandle handle)
{
    return GCHandleTarget(handle);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    GCHandleFree(handle);
}

// Calls, domain, threads and collection

namespace
{
ScriptingClass* UnboxedResultClass(ScriptingUnboxedResult kind)
{
    // Each class is looked up once and kept, as this runs on every unboxed call that gets that
    // far.
    static ScriptingClass* const s_Boolean = ClassOf<bool>();
    static ScriptingClass* const s_Int32 = ClassOf<int32_t>();
    // Anything but kBoolean is taken as a 32-bit integer, so a new kind needs its own case here.
    return kind == ScriptingUnboxedResult::kBoolean ? s_Boolean : s_Int32;
}
} // namespace

ScriptingObjectPtr ScriptingExceptionForFailure(const std::exception& failure)
{
    // Gives a native C++ failure a managed form: a plain System.Exception carrying the failure's
    // text.
    return NewException(System::Exception::VorpexClass(), failure.what());
}

ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, void* object, void** arguments,
                                         ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    // Logged and answered with null while the exception stays null too, the same answer a void
    // method gives; callers cannot tell the two apart from the results.
    if (method->m_Invoker == nullptr)
    {
        ErrorString(FormatString("Managed method '%s' of '%s' cannot be invoked", method->m_Name.c_str(),
                                 method->m_Class->FullName().c_str())
                        .c_str());
        return nullptr;
    }
    // Stays null when the call raises, because the assignment inside the lambda is then not
    // reached.
    ScriptingObjectPtr result = nullptr;
    // The method's frame on the shadow stack, for the stack traces of
    // whatever it logs or raises.
    ScriptingRunCatching([&] { result = InvokeInFrame(method, method->m_Invoker, object, arguments); },
                         exception);
    return result;
}

bool ScriptingMethodInvokeUnboxed(ScriptingMethodPtr method, ScriptingUnboxedResult kind, void* object,
                                  void** arguments, int argumentCount, void* result, ScriptingObjectPtr* exception)
{
    // False means that nothing was called and the exception slot was not touched, so the caller
    // can fall back to ScriptingMethodInvoke. The return class must match exactly because the
    // invoker writes its own C++ type: a 64-bit result would put 8 bytes into a 4-byte integer.
    // Surplus arguments are accepted; too few would have the invoker read past the array.
    if (method == nullptr || method->m_ValueInvoker == nullptr || method->m_ReturnType == nullptr ||
        method->m_ReturnType->m_Class != UnboxedResultClass(kind) || argumentCount < method->ParameterCount())
        return false;
    *exception = nullptr;
    ScriptingRunCatching([&] { InvokeInFrame(method, method->m_ValueInvoker, object, arguments, result); },
                         exception);
    // True says the call was made, not that it succeeded: look at the exception before reading the
    // result, which may not have been written.
    return true;
}

ScriptingObjectPtr ScriptingMethodInvokeNoArgs(ScriptingMethodPtr method, void* object, ScriptingObjectPtr* exception)
{
    // The argument array is null, so the method must take no parameters.
    return ScriptingMethodInvoke(method, object, nullptr, exception);
}

ScriptingImagePtr ScriptingCoreLibraryImage()
{
    return GetCoreLibraryImage();
}

ScriptingDomainPtr ScriptingCurrentDomain()
{
    return GetRootDomain();
}

ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain)
{
    return ThreadAttach(domain);
}

ScriptingThreadPtr ScriptingThreadCurrent()
{
    return ThreadCurrent();
}

void ScriptingThreadDetach(ScriptingThreadPtr thread)
{
    ThreadDetach(thread);
}

// Attaches may nest: each successful call needs one DetachCurrentThreadFromScripting on the same
// thread, and the runtime itself is attached once, on the first. Null means that the runtime
// refused or that all slots are taken.
ScriptingThreadPtr AttachCurrentThreadToScripting(ScriptingDomainPtr domain)
{
    ForeignThreadTable& table = GetForeignThreads();
    ScopedMutexLock lock(table.m_Mutex);
    const ThreadId self = GetCurrentThreadId();
    if (ForeignThreadSlot* slot = FindForeignSlot(table, self))
    {
        // Already attached: two attaches make the count 2, and the runtime thread stays until the
        // second detach.
        ++slot->m_Count;
        return slot->m_RuntimeThread;
    }
    for (ForeignThreadSlot& slot : table.m_Slots)
    {
        if (slot.m_Count != 0)
            continue;
        // Attaches once a free slot is in hand, so a full table cannot leave a runtime thread
        // behind with no slot to detach it from.
        ScriptingThread* runtimeThread = ScriptingThreadAttach(domain);
        // The slot has not been written yet, so a failed attach leaves it free.
        if (runtimeThread == nullptr)
            return nullptr;
        slot.m_Thread = self;
        slot.m_RuntimeThread = runtimeThread;
        slot.m_Count = 1;
        return runtimeThread;
    }
    return nullptr;
}

bool DetachCurrentThreadFromScripting()
{
    ForeignThreadTable& table = GetForeignThreads();
    ScopedMutexLock lock(table.m_Mutex);
    // Looked up by the calling thread's id, so a thread can undo its own attach but not another's.
    ForeignThreadSlot* slot = FindForeignSlot(table, GetCurrentThreadId());
    if (slot == nullptr)
        return false;
    // From 2 to 1 the thread stays attached; from 1 to 0 it is detached and the slot becomes free
    // for any thread.
    if (--slot->m_Count == 0)
    {
        ScriptingThreadDetach(slot->m_RuntimeThread);
        slot->m_RuntimeThread = nullptr;
    }
    return true;
}

void ScriptingCollectGarbage()
{
    CollectGarbage();
}

LivenessWalk* ScriptingLivenessBegin(ScriptingClassPtr filter, int maxObjectCount, LivenessCallback callback,
                                     void* userData, LivenessWorldCallback stopWorld, LivenessWorldCallback startWorld)
{
    // The walk returned is passed to the root and statics functions below and given up at last
    // through ScriptingLivenessEnd.
    return LivenessBegin(filter, maxObjectCount, callback, userData, stopWorld, startWorld);
}

void ScriptingLivenessFromRoot(LivenessWalk* walk, ScriptingObjectPtr root)
{
    LivenessFromRoot(walk, root);
}

void ScriptingLivenessFromStatics(LivenessWalk* walk)
{
    LivenessFromStatics(walk);
}

void ScriptingLivenessEnd(LivenessWalk* walk)
{
    LivenessEnd(walk);
}
} // namespace Nuvra
