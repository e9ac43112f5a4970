/*
 * Builds the record of a script class's type and callable methods, and counts its holders. A
 * lookup asks the manager's table by key text first; on a miss it classifies the class and fills
 * the method table by matching slot names and registered message names against the class's
 * methods, leaving out those whose signature is refused. The module-wide slot table and the two
 * installed callbacks are shared by all builds and releases. Retain lists a cache in the manager's
 * table on the main thread, and Release gives units back until the cache is freed.
 */
#include "Runtime/Scripting/ScriptClassCache.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedEnumerator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"
#include "Runtime/Scripting/ScriptAssemblyManager.h"
#include "Runtime/Scripting/ScriptingClassTables.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace Nuvra
{
namespace
{
constexpr uint32_t kScriptCacheKeySeed = 0xD00DD00D;
constexpr uint32_t kScriptCacheErrorMode = 0x804;
constexpr const char* kScriptCacheSourcePath = "Runtime/Scripting/ScriptClassCache";

// One row of the name table below. A row's position is its ScriptMethodIndex, so rows can't be
// reordered or removed on their own. The name is kept as a bare pointer and has to outlive the
// table.
struct ScriptMethodSlot
{
    const char* m_Name;
    ScriptMethodCheck m_Check; // null: the default check
};

// Declared ahead because the table takes their addresses, while their bodies need helpers defined
// after it.
ScriptingMethodPtr CheckOnRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
ScriptingMethodPtr CheckOnSerializeNetworkView(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
ScriptingMethodPtr CheckOnNetworkInstantiate(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
ScriptingMethodPtr CheckOnAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);

// Main thread only: filled at start-up (the animator module adds 21-27).
ScriptMethodSlot s_MethodSlots[kScriptMethodNameSlots] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &CheckOnRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnSerializeNetworkView", &CheckOnSerializeNetworkView},
    {"OnNetworkInstantiate", &CheckOnNetworkInstantiate},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &CheckOnAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
};

// While this is null, ReportRPCMethods returns before it walks a class.
RPCRegistrationCallback s_RPCRegistrationCallback = nullptr;
TransferCommandCacheFree s_FreeTransferCommandCache = nullptr;

// Zero without a manager, so that a script error can still be logged then.
int32_t ManagerInstanceID()
{
    ScriptAssemblyManager* manager = GetScriptAssemblyManager();
    return manager != nullptr ? manager->GetInstanceID() : 0;
}

void LogScriptCacheError(const std::string& message, Object* context)
{
    LogMessage(message.c_str(), 0, kScriptCacheSourcePath, 0, kScriptCacheErrorMode,
               context != nullptr ? context->GetInstanceID() : 0, ManagerInstanceID(), 0);
}

ScriptingClassPtr ParameterClass(ScriptingMethodPtr method, int index)
{
    return ScriptingTypeClass(ScriptingMethodParameterType(method, index));
}

// A parameter typed as the core object class can receive whatever the engine passes, so both kinds
// of signature check accept it.
bool IsCoreObjectClass(ScriptingClassPtr klass)
{
    return klass != nullptr && klass == System::Object::VorpexClass();
}

ScriptingMethodPtr CheckOnRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const ScriptingClassPtr renderTexture = GetCommonScriptingClasses()->m_RenderTexture;
    const ScriptingClassPtr expected[] = {renderTexture, renderTexture};
    return CheckMethodParameters(method, klass, expected, 2, context) ? method : nullptr;
}

ScriptingMethodPtr CheckOnSerializeNetworkView(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    const ScriptingClassPtr expected[] = {classes->m_BitStream, classes->m_NetworkMessageInfo};
    // One parameter or two; the count decides which form is checked.
    const int count = ScriptingMethodParameterCount(method) == 1 ? 1 : 2;
    // With a count of 1 only the bit stream class is compared. A method with none or with three
    // parameters is checked against 2 and refused with the parameter-count error.
    return CheckMethodParameters(method, klass, expected, count, context) ? method : nullptr;
}

ScriptingMethodPtr CheckOnNetworkInstantiate(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const ScriptingClassPtr expected[] = {GetCommonScriptingClasses()->m_NetworkMessageInfo};
    return CheckMethodParameters(method, klass, expected, 1, context) ? method : nullptr;
}

ScriptingMethodPtr CheckOnAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context)
{
    const ScriptingClassPtr expected[] = {ScriptingArrayClass(Vorpex::ClassOf<float>(), 1), Vorpex::ClassOf<int32_t>()};
    return CheckMethodParameters(method, klass, expected, 2, context) ? method : nullptr;
}

// The default check of a named entry.
ScriptingMethodPtr CheckDefault(ScriptingMethodPtr method, ScriptingClassPtr klass, int32_t index, Object* context)
{
    const char* className = ScriptingClassName(klass);
    const char* methodName = ScriptingMethodName(method);
    // Parameters rule a method out before its return type is looked at.
    if (ScriptingMethodParameterCount(method) > 0)
    {
        LogScriptCacheError(std::string("Script error (") + className + "): " + methodName + "() can not take parameters.",
                            context);
        return nullptr;
    }
    // Compares the declared return type itself: a method declared to return some class that
    // implements IEnumerator counts as a plain method.
    const bool isCoroutine = ScriptingTypeClass(ScriptingMethodReturnType(method)) ==
                             System::Collections::IEnumerator::VorpexClass();
    if (!isCoroutine)
        return method;
    // Start and Main each own two slots so that the caller can tell the forms apart. A plain Start
    // fills slots 4 and 10; one returning IEnumerator fills only slot 10 and leaves slot 4 null.
    if (index == kScriptMethodCoroutineStart || index == kScriptMethodCoroutineMain)
        return method;
    // Refused without an error, because the matching coroutine slot takes the method.
    if (index == kScriptMethodStart || index == kScriptMethodMain)
        return nullptr;
    LogScriptCacheError(std::string("Script error (") + className + "): " + methodName + "() can not be a coroutine.",
                        context);
    return nullptr;
}

void LogMessageParameterError(const char* name, const char* problem, Object* context)
{
    LogScriptCacheError(std::string("Script error: ") + name + "\n" + problem + "\nThe message will be ignored.", context);
}

// Whether a script's handler for a registered message has an acceptable signature.
bool CheckMessageMethod(ScriptingMethodPtr method, const MessageIdentifier& message, Object* context)
{
    const int parameterCount = ScriptingMethodParameterCount(method);
    // A handler may leave out the parameter even when the message carries data.
    if (parameterCount == 0)
        return true;
    if (parameterCount >= 2)
    {
        LogMessageParameterError(message.m_Name, "The message must have 0 or 1 parameters.", context);
        return false;
    }
    const int32_t kind = message.m_ParameterType;
    if (kind == kMessageParameterNone)
    {
        LogMessageParameterError(message.m_Name, "The message may not have any parameters.", context);
        return false;
    }
    const ScriptingClassPtr parameter = ParameterClass(method, 0);
    const bool namesClass = message.m_ScriptParameterClass != nullptr && *message.m_ScriptParameterClass != '\0';
    if (namesClass)
    {
        // The named class is compared for identity, so a base class of it does not match here and
        // goes on to the tests below.
        ScriptingImagePtr engineImage = GetScriptAssemblyImage(0);
        if (engineImage != nullptr && parameter != nullptr &&
            ScriptingClassFromName(engineImage, "NuvraEngine", message.m_ScriptParameterClass) == parameter)
            return true;
    }
    if (IsCoreObjectClass(parameter))
        return true;
    // The kind is read in two ways. From kMessageParameterInt upwards it has to equal the
    // parameter's exact class ID; below that it is an engine class ID that the parameter's class
    // is tested against by derivation. A null parameter class matches neither.
    if (kind >= kMessageParameterInt)
    {
        if (parameter != nullptr && GetClassIDForScriptingClassExact(parameter) == kind)
            return true;
    }
    else
    {
        const int32_t parameterClassID = parameter != nullptr ? GetClassIDForScriptingClass(parameter) : -1;
        if (parameterClassID >= 0 && IsDerivedFrom(parameterClassID, kind))
            return true;
    }
    // A message that carries a managed object accepts its handler whatever the single parameter's
    // type, so the error below is for the other kinds.
    if (kind == kMessageParameterManagedObject)
        return true;
    // Picks the type to name in the error: the registry's name for an engine class, else the
    // message's own parameter class, else nothing.
    const char* typeName = kind < kMessageParameterInt ? GetClassName(kind)
                           : namesClass                ? message.m_ScriptParameterClass
                                                       : "";
    LogMessageParameterError(message.m_Name,
                             (std::string("This message parameter has to be of type: ") + (typeName ? typeName : ""))
                                 .c_str(),
                             context);
    return false;
}

// The instance methods of the class and its bases up to the engine's Object
// class, by name: the most derived class's first declared method wins.
std::map<std::string, ScriptingMethodPtr> CollectMethodsByName(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    std::map<std::string, ScriptingMethodPtr> byName;
    std::vector<ScriptingMethodPtr> methods;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassParent(current))
    {
        methods.clear();
        ScriptingClassGetMethods(current, methods);
        // The walk starts at the most derived class and emplace keeps an existing entry, so an
        // Update in the script hides one in its base. Static methods and generic definitions are
        // passed over and hide nothing.
        for (ScriptingMethodPtr method : methods)
            if (ScriptingMethodIsInstance(method) && !method->m_IsGenericDefinition)
                byName.emplace(ScriptingMethodName(method), method);
        // Tested after the methods were collected, so the stop class's own methods are included.
        // With a null stop class the walk runs to the root.
        if (current == stopClass)
            break;
    }
    return byName;
}

// The order decides which reason is reported: an abstract class that derives from ScriptBehaviour
// gives kScriptTypeAbstract, not a usable type. Ancestry is tested only once the class is known to
// be neither abstract nor generic.
int32_t DecideScriptType(ScriptingClassPtr klass, const CommonScriptingClasses& classes)
{
    if (klass == nullptr)
        return kScriptTypeNoClass;
    if (ScriptingClassIsAbstract(klass))
        return kScriptTypeAbstract;
    if (ScriptingClassIsGenericDefinition(klass) || ScriptingClassIsGenericInstance(klass))
        return kScriptTypeGeneric;
    if (classes.m_ScriptBehaviour != nullptr && ScriptingClassDerivesFrom(klass, classes.m_ScriptBehaviour))
        return kScriptTypeScriptBehaviour;
    if (classes.m_ScriptableObject != nullptr && ScriptingClassDerivesFrom(klass, classes.m_ScriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeNotDerived;
}

void FillMethodTable(ScriptClassCache& cache, std::vector<ScriptingMethodPtr>& table, ScriptingClassPtr klass,
                     const CommonScriptingClasses& classes, Object* context)
{
    // Registered messages carry the IDs 0, 1, ... that their entries follow.
    int32_t messageCount = 0;
    // Sized by the highest ID, not by the number of messages, since an entry's place follows its
    // ID. If the highest ID is 40, messageCount is 41, the table has 28 + 41 = 69 entries and
    // message 40 sits at 68.
    for (size_t i = 0; i < GetMessageIdentifierCount(); ++i)
        messageCount = std::max(messageCount, GetMessageIdentifierAt(i).m_MessageID + 1);
    // Starts all null, so a method that is absent or refused reads as null later.
    table.assign(static_cast<size_t>(kScriptMethodCount + messageCount), nullptr);
    const std::map<std::string, ScriptingMethodPtr> byName = CollectMethodsByName(klass, classes.m_Object);

    // Stops before kScriptMethodCount, because that index already belongs to message 0.
    for (int32_t index = 0; index < kScriptMethodCount; ++index)
    {
        const ScriptMethodSlot& slot = s_MethodSlots[index];
        // Rows without a name have not been registered yet and keep a null entry.
        if (slot.m_Name == nullptr)
            continue;
        auto found = byName.find(slot.m_Name);
        if (found == byName.end())
            continue;
        table[static_cast<size_t>(index)] = slot.m_Check != nullptr ? slot.m_Check(found->second, klass, context)
                                                                    : CheckDefault(found->second, klass, index, context);
    }

    for (size_t i = 0; i < GetMessageIdentifierCount(); ++i)
    {
        const MessageIdentifier& message = GetMessageIdentifierAt(i);
        // A negative ID must not get through: -1 would land on index 27, one of the named entries.
        if (message.m_MessageID < 0 || (message.m_Options & kMessageSendToScripts) == 0 || message.m_Name == nullptr)
            continue;
        auto found = byName.find(message.m_Name);
        if (found != byName.end() && CheckMessageMethod(found->second, message, context))
            table[static_cast<size_t>(kScriptMethodCount + message.m_MessageID)] = found->second;
    }
}

// Walks the classes again instead of using the by-name map, which keeps one method per name. Here
// overloads and hidden base methods that carry the attribute are reported too, so the callback can
// get the same name more than once.
void ReportRPCMethods(ScriptingClassPtr klass, const CommonScriptingClasses& classes)
{
    if (s_RPCRegistrationCallback == nullptr || classes.m_RPC == nullptr)
        return;
    std::vector<ScriptingMethodPtr> methods;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassParent(current))
    {
        methods.clear();
        ScriptingClassGetMethods(current, methods);
        for (ScriptingMethodPtr method : methods)
            if (ScriptingMethodIsInstance(method) && ScriptingMethodHasAttribute(method, classes.m_RPC))
                s_RPCRegistrationCallback(ScriptingMethodName(method), method);
        if (current == classes.m_Object)
            break;
    }
}

// Recurses to the outermost class before adding its own name, so Inner declared in Outer gives
// "Outer+Inner".
void AppendNestedName(std::string& text, ScriptingClassPtr klass)
{
    if (ScriptingClassPtr outer = ScriptingClassDeclaringClass(klass))
    {
        AppendNestedName(text, outer);
        text += '+';
    }
    text += ScriptingClassName(klass);
}
} // namespace

EngineString GetScriptClassCacheKey(ScriptingClassPtr klass)
{
    // All unresolved classes share this key. It has no colon, so it can't equal the key of a real
    // class.
    if (klass == nullptr)
        return EngineString("ClassNotFound");
    const char* image = ScriptingClassImageName(klass);
    // For example, class Inner nested in Outer, in namespace Vehicles of image Game, gives
    // "Game:Vehicles:Outer+Inner". An empty namespace still leaves both colons in place.
    std::string key = image != nullptr ? image : "";
    key += ':';
    key += ScriptingClassNamespace(klass);
    key += ':';
    AppendNestedName(key, klass);
    return EngineString(key.c_str(), key.size());
}

namespace
{
// The manager's table of caches is the main thread's: a cache built or
// dropped on the loading thread (a script asset read there) stays out of
// it, and the asset lists its cache again when it wakes on the main thread.
ScriptAssemblyManager* TableManagerOnThisThread()
{
    return IsMainThread() ? GetScriptAssemblyManager() : nullptr;
}
} // namespace

uint32_t HashScriptClassCacheKey(const EngineString& key)
{
    return MurmurHash2A(key.data(), key.size(), kScriptCacheKeySeed);
}

// The context matters only when a cache is built: a listed one is returned as it is, and its
// signature errors are not logged again. Until the caller retains a new cache nothing lists it, so
// a second lookup before that builds another.
ScriptClassCache* FindOrBuildScriptClassCache(ScriptingClassPtr klass, Object* context)
{
    EngineString key = GetScriptClassCacheKey(klass);
    ScriptAssemblyManager* manager = TableManagerOnThisThread();
    if (manager != nullptr)
        if (ScriptClassCache* listed = manager->FindScriptCache(key))
            return listed;

    ScriptClassCache* cache = NUVRA_NEW(ScriptClassCache, kMemScriptManager)();
    cache->m_Class = klass;
    // The hash has to be taken before the next line moves the key away.
    cache->m_NameHash = HashScriptClassCacheKey(key);
    cache->m_Key = std::move(key);

    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    // Without the common classes ancestry can't be tested, so a real class is marked as not
    // derived and gets no methods; only the null class keeps its own reason.
    if (classes == nullptr)
    {
        cache->m_ScriptType = klass == nullptr ? kScriptTypeNoClass : kScriptTypeNotDerived;
        return cache;
    }
    cache->m_ScriptType = DecideScriptType(klass, *classes);
    // An unusable class keeps an empty table, so GetMethod returns null for every index.
    if (!IsUsableScriptType(cache->m_ScriptType))
        return cache;

    FillMethodTable(*cache, cache->m_Methods, klass, *classes, context);
    // Remote-procedure-call names go to the network layer on the main thread.
    if (IsMainThread())
        ReportRPCMethods(klass, *classes);
    cache->m_IsStateMachineBehaviour =
        classes->m_StateMachineBehaviour != nullptr && ScriptingClassDerivesFrom(klass, classes->m_StateMachineBehaviour);
    cache->m_SharedBetweenAnimators = classes->m_SharedBetweenAnimatorsAttribute != nullptr &&
                                      ScriptingClassHasAttribute(klass, classes->m_SharedBetweenAnimatorsAttribute);
    return cache;
}

void ScriptClassCache::Retain()
{
    // Relaxed: a holder that retains already holds a reference to the cache
    // (or is the main thread that found it), so nothing is published here.
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
    // Off the main thread only the count changes, and listing waits for a later Retain on the main
    // thread.
    if (ScriptAssemblyManager* manager = TableManagerOnThisThread())
    {
        manager->RegisterScriptCache(this);
        // The table may already hold another cache under the same key, for instance when this one
        // was built on the loading thread. Only the cache the table really returns is marked as
        // listed.
        if (manager->FindScriptCache(m_Key) == this)
            m_Listed.store(true, std::memory_order_release);
    }
}

// For an unlisted cache the count runs like this: built at 1, one Retain makes 2, the matching
// Release leaves 1, and the nested call takes it to 0 and frees it. The object may be gone on
// return, so a caller must not touch it after giving up its unit.
void ScriptClassCache::Release()
{
    // acq_rel: the holder that frees the cache sees every other holder's
    // last use of it.
    const int32_t remaining = m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    // Just one thread can see the count reach zero, so the cache is deleted once. Its compiled
    // lists go first, while the pointer to them can still be read.
    if (remaining == 0)
    {
        if (m_TransferCommandCache != nullptr && s_FreeTransferCommandCache != nullptr)
            s_FreeTransferCommandCache(m_TransferCommandCache);
        NUVRA_DELETE(this, kMemScriptManager);
        return;
    }
    if (m_Listed.load(std::memory_order_acquire))
    {
        // The key is copied: releasing the table's unit may free this cache.
        ScriptAssemblyManager* manager = TableManagerOnThisThread();
        // Comparing the found cache with this one keeps the call from releasing another cache's
        // entry under the same key.
        if (manager != nullptr && manager->FindScriptCache(m_Key) == this)
            manager->ReleaseScriptCacheEntry(EngineString(m_Key));
        return;
    }
    // No table took this cache (built on the loading thread, or with no
    // manager): the unit it was made with for the table is the last one
    // once every holder has gone.
    if (remaining == 1)
        Release();
}

// Sets the name and check that later builds use; tables already filled are not changed, so
// registration has to come before the first cache of a class that needs the slot. A null check
// selects the default one. The name is not copied.
void RegisterScriptMethod(int32_t index, ScriptMethodCheck check, const char* name)
{
    if (index < 0 || index >= kScriptMethodNameSlots)
    {
        ErrorString(FormatString("Script method index %d is outside the method table", index).c_str());
        return;
    }
    s_MethodSlots[index] = {name, check};
}

// Replaces the previous callback, and null turns reporting off. Classes whose caches are already
// built are not reported to a new callback.
void SetRPCRegistrationCallback(RPCRegistrationCallback callback)
{
    s_RPCRegistrationCallback = callback;
}

// Release uses whichever function is installed at that moment, so it has to be able to free lists
// made earlier and stay callable while caches that hold them remain.
void SetTransferCommandCacheFreeFunction(TransferCommandCacheFree function)
{
    s_FreeTransferCommandCache = function;
}

EngineString GetScriptTypeMessage(int32_t scriptType, const char* classFullName)
{
    const char* name = classFullName != nullptr && *classFullName != '\0' ? classFullName : "Unknown";
    const char* format = nullptr;
    switch (scriptType)
    {
    case kScriptTypeNotInitialized: format = "The class named '%s' is not yet initialized!"; break;
    case kScriptTypeNotDerived: format = "The class named '%s' is not derived from ScriptBehaviour or ScriptableObject!"; break;
    case kScriptTypeClassNotFound: format = "The class named '%s' does not exist!"; break;
    case kScriptTypeAbstract: format = "The class named '%s' is abstract. The script class can't be abstract!"; break;
    case kScriptTypeInterface: format = "The class named '%s' is an interface. The script can't be an interface!"; break;
    case kScriptTypeGeneric: format = "The class named '%s' is generic. Generic ScriptBehaviours are not supported!"; break;
    // Has no class name to fill in, so it returns before the formatting below.
    case kScriptTypeNoClass: return EngineString("The referenced script on this Behaviour is missing!");
    // Usable types and unknown values give an empty text, which a caller can read as nothing to
    // report.
    default: return EngineString();
    }
    return FormatString(format, name);
}

// Also decides whether FindOrBuildScriptClassCache fills the method table, so a type added here
// gets its methods resolved.
bool IsUsableScriptType(int32_t scriptType)
{
    return scriptType == kScriptTypeScriptBehaviour || scriptType == kScriptTypeScriptableObject ||
           scriptType == kScriptTypeScriptableObjectAlike;
}

bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, Object* context)
{
    const EngineString prefix = FormatString("Script error (%s): %s.\n", ScriptingClassName(klass), ScriptingMethodName(method));
    // Settled before the loop, which then asks only for parameters the method has.
    if (ScriptingMethodParameterCount(method) != count)
    {
        LogScriptCacheError(FormatString("%sThe function must have exactly %i parameters.\n%s", prefix.c_str(), count,
                                         "The function will be ignored.")
                                .c_str(),
                            context);
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const ScriptingClassPtr parameter = ParameterClass(method, i);
        // The derivation runs from the expected class to the declared one: the engine passes an
        // object of the expected class, so a handler may ask for that class's base but not for a
        // class derived from it.
        if (IsCoreObjectClass(parameter) ||
            (expected[i] != nullptr && parameter != nullptr && ScriptingClassDerivesFrom(expected[i], parameter)))
            continue;
        std::string message = FormatString("Script error(%s): %s.\n", ScriptingClassName(klass), ScriptingMethodName(method)).c_str();
        message += "The function parameters have to be of type: ";
        // Lists the whole expected signature, not just the parameter that failed: classes A and B
        // read "A and B." The return below ends the check at the first mismatch, so one call logs
        // one error.
        for (int k = 0; k < count; ++k)
        {
            message += expected[k] != nullptr ? ScriptingClassName(expected[k]) : "";
            message += k + 1 < count ? " and " : ".";
        }
        message += "\nThe function will be ignored.";
        LogScriptCacheError(message, context);
        return false;
    }
    return true;
}
} // namespace Nuvra
