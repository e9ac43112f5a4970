#pragma once
// The scripting services: the one set of free functions through which the
// engine reaches the managed runtime. Engine code names runtime records only
// through the handle types below and never reads them directly.
//
//   ScriptingClassPtr klass = ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "String");
//   ScriptingObjectPtr text = ScriptingStringNew("hello");
//   EngineString back = ScriptingStringToUtf8(text);
//
// Handles passed in are trusted: apart from the null tests each function
// names, arguments are not checked. Functions documented as raising throw
// Vorpex::ManagedException.

#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/Liveness.h"
#include "Platform/Vorpex/ManagedObject.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingImage.h"
#include "Platform/Vorpex/ScriptingThread.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra
{
using ScriptingObjectPtr = System::Object*;
using ScriptingClassPtr = Vorpex::ScriptingClass*;
using ScriptingMethodPtr = Vorpex::ScriptingMethod*;
using ScriptingFieldPtr = Vorpex::ScriptingField*;
using ScriptingTypePtr = Vorpex::ScriptingType*;
using ScriptingImagePtr = Vorpex::ScriptingImage*;
using ScriptingDomainPtr = Vorpex::ScriptingDomain*;
using ScriptingThreadPtr = Vorpex::ScriptingThread*;
using ScriptingGCHandle = uint32_t;

// Strings
ScriptingObjectPtr ScriptingStringNew(const char* utf8);
ScriptingObjectPtr ScriptingStringNewWithLength(const char* utf8, size_t byteCount);
// The empty engine string for null and for text that cannot be converted.
EngineString ScriptingStringToUtf8(ScriptingObjectPtr text);
// The type's full name in memory the caller frees with ScriptingFree.
char* ScriptingTypeName(ScriptingTypePtr type);
void ScriptingFree(void* memory);

// Arrays
// elementSize is not used (the class knows it); a negative length raises
// "Arithmetic operation resulted in an overflow.".
ScriptingObjectPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int elementSize, int32_t length);
ScriptingClassPtr ScriptingArrayClass(ScriptingClassPtr elementClass, int rank);
uint32_t ScriptingArrayLength(ScriptingObjectPtr array); // 0 for null
uint32_t ScriptingArrayLengthUnchecked(ScriptingObjectPtr array);
void* ScriptingArrayElementAddress(ScriptingObjectPtr array, int index, int elementSize); // no bounds check
ScriptingObjectPtr ScriptingArrayGetReference(ScriptingObjectPtr array, int index);
void ScriptingArraySetReference(ScriptingObjectPtr array, int index, ScriptingObjectPtr value);
ScriptingObjectPtr* ScriptingArrayReferenceAddress(ScriptingObjectPtr array, int index);
int ScriptingClassArrayElementSize(ScriptingClassPtr arrayClass);

// Classes
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* namespaceName, const char* name);
const char* ScriptingClassName(ScriptingClassPtr klass);
const char* ScriptingClassNamespace(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassParent(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassDeclaringClass(ScriptingClassPtr klass);
ScriptingImagePtr ScriptingClassImage(ScriptingClassPtr klass);
const char* ScriptingClassImageName(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassType(ScriptingClassPtr klass);
ScriptingObjectPtr ScriptingClassTypeObject(ScriptingClassPtr klass); // null for null
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr typeObject); // null for null
int ScriptingClassInstanceSize(ScriptingClassPtr klass);
int ScriptingClassValueSize(ScriptingClassPtr klass);
uint32_t ScriptingClassFlags(ScriptingClassPtr klass);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass); // also true for generic parameters
bool ScriptingClassIsGenericDefinition(ScriptingClassPtr klass);
bool ScriptingClassIsGenericInstance(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassEnumBaseType(ScriptingClassPtr klass); // null for a non-enum
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr candidate);
bool ScriptingClassDerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr candidate);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& methods);
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields);
ScriptingFieldPtr ScriptingClassFieldByName(ScriptingClassPtr klass, const char* name);
ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int parameterCount);
// flags: Vorpex::FindMethodFlags (1 instance, 2 static, 4 no parameters, 8 this class only).
ScriptingMethodPtr FindMethodInClass(ScriptingClassPtr klass, const char* name, int parameterCount, uint32_t flags);
bool ScriptingClassIsGenericList(ScriptingClassPtr klass);
ScriptingFieldPtr ScriptingGenericListItemsField(ScriptingClassPtr klass);

// Methods and fields
const char* ScriptingMethodName(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodClass(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodReturnType(ScriptingMethodPtr method);
int ScriptingMethodParameterCount(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodParameterType(ScriptingMethodPtr method, int index); // null past the end
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
ScriptingMethodPtr ScriptingObjectVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);
const char* ScriptingFieldName(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldType(ScriptingFieldPtr field);
ScriptingClassPtr ScriptingFieldParentClass(ScriptingFieldPtr field);
int ScriptingFieldOffset(ScriptingFieldPtr field);
uint32_t ScriptingFieldAttributes(ScriptingFieldPtr field);
bool ScriptingFieldIsPublic(uint32_t attributes);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
EngineString FormatUnsupportedEnumFieldError(ScriptingFieldPtr field);

// Types
int ScriptingTypeCode(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeClass(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeRecordClass(ScriptingTypePtr type);

// Objects, values and handles
// Null when the class has no instances or the heap is exhausted.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingObjectClass(ScriptingObjectPtr object);
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object); // raises what the constructor raises
void ScriptingObjectRunDefaultConstructorChecked(ScriptingObjectPtr object, ScriptingObjectPtr* exception);
ScriptingObjectPtr ScriptingValueBox(ScriptingClassPtr klass, void* value);
void* ScriptingObjectUnbox(ScriptingObjectPtr object);
ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object);
ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingGCHandleTarget(ScriptingGCHandle handle);
void ScriptingGCHandleFree(ScriptingGCHandle handle);
inline ScriptingObjectPtr ScriptingNull() { return nullptr; }
inline bool ScriptingIsNull(ScriptingObjectPtr object) { return object == nullptr; }
inline void ScriptingAssign(ScriptingObjectPtr& target, ScriptingObjectPtr value) { target = value; }

// Calls, domain, threads and collection
// arguments: one pointer per parameter, at the argument's value (for a
// reference, at the reference). A raised exception comes back through
// exception and the result is null.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, void* object, void** arguments,
                                         ScriptingObjectPtr* exception);
ScriptingObjectPtr ScriptingMethodInvokeNoArgs(ScriptingMethodPtr method, void* object, ScriptingObjectPtr* exception);
// The primitive results a caller can take as plain values.
enum class ScriptingUnboxedResult : uint8_t
{
    kBoolean, // written as a bool
    kInt32,   // written as an int32_t
};
// ScriptingMethodInvoke for a caller that wants the result only as a value:
// when the method returns exactly that type and argumentCount covers its
// parameters, runs it with the same frame, stress point and exception
// handling, writes the result to result (left as it was when the method
// raises) and answers true. Otherwise it runs nothing and answers false, and
// the caller takes the boxed path, which reports what does not fit.
bool ScriptingMethodInvokeUnboxed(ScriptingMethodPtr method, ScriptingUnboxedResult kind, void* object,
                                  void** arguments, int argumentCount, void* result, ScriptingObjectPtr* exception);
ScriptingImagePtr ScriptingCoreLibraryImage();
ScriptingDomainPtr ScriptingCurrentDomain();
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain);
ScriptingThreadPtr ScriptingThreadCurrent();
void ScriptingThreadDetach(ScriptingThreadPtr thread);
// Reference-counted attachment for threads the platform owns, at most
// kForeignThreadSlotCount at a time: null (nothing attached) when every
// slot is held by another thread.
constexpr int kForeignThreadSlotCount = 4;
ScriptingThreadPtr AttachCurrentThreadToScripting(ScriptingDomainPtr domain);
// False when the calling thread holds no slot.
bool DetachCurrentThreadFromScripting();
void ScriptingCollectGarbage();
Vorpex::LivenessWalk* ScriptingLivenessBegin(ScriptingClassPtr filter, int maxObjectCount,
                                             Vorpex::LivenessCallback callback, void* userData,
                                             Vorpex::LivenessWorldCallback stopWorld,
                                             Vorpex::LivenessWorldCallback startWorld);
void ScriptingLivenessFromRoot(Vorpex::LivenessWalk* walk, ScriptingObjectPtr root);
void ScriptingLivenessFromStatics(Vorpex::LivenessWalk* walk);
void ScriptingLivenessEnd(Vorpex::LivenessWalk* walk);
} // namespace Nuvra
