#pragma once
// ScriptClassCache: what the engine knows about one script class, built
// once and shared by every script component and script asset of the class:
// its script type (usable or why not) and the table of methods the engine
// calls on it, resolved by name and checked against their signatures, so
// that calls into scripts index the table and never search by name.
//
//   ScriptClassCache* cache = FindOrBuildScriptClassCache(klass, scriptAsset);
//   cache->Retain();                          // one per holder
//   if (ScriptingMethodPtr update = cache->GetMethod(kScriptMethodUpdate)) ...
//   cache->GetMethod(kScriptMethodCount + kOnCollisionEnter.m_MessageID);  // messages follow the named entries
//   cache->Release();
//
// Caches are listed in the script assembly manager's table under their key
// text ("assembly:namespace:Outer+Name"), one per class. Main thread only,
// except the atomic reference count.

#include "Platform/Vorpex/ScriptingServices.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Nuvra
{
class Object;

// Script types: 0-2 usable, the rest say why no instance can be made.
enum ScriptType : int32_t
{
    kScriptTypeScriptBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeScriptableObjectAlike = 2,
    kScriptTypeNotInitialized = -1,
    kScriptTypeNotDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeAbstract = -4,
    kScriptTypeInterface = -5,
    kScriptTypeGeneric = -6,
    kScriptTypeNoClass = -7,
};

// The named entries of the method table.
enum ScriptMethodIndex : int32_t
{
    kScriptMethodUpdate = 0,
    kScriptMethodLateUpdate = 1,
    kScriptMethodFixedUpdate = 2,
    kScriptMethodAwake = 3,
    kScriptMethodStart = 4,
    kScriptMethodMain = 5,
    kScriptMethodOnRenderObject = 6,
    kScriptMethodOnEnable = 7,
    kScriptMethodOnDisable = 8,
    kScriptMethodOnDisableInternal = 9,
    kScriptMethodCoroutineStart = 10,
    kScriptMethodCoroutineMain = 11,
    kScriptMethodOnRenderImage = 12,
    kScriptMethodOnDrawGizmos = 13,
    kScriptMethodOnGUI = 14,
    kScriptMethodOnValidate = 15,
    kScriptMethodOnSerializeNetworkView = 16,
    kScriptMethodOnNetworkInstantiate = 17,
    kScriptMethodOnDestroy = 18,
    kScriptMethodOnAudioFilterRead = 19,
    kScriptMethodOnDidApplyAnimationProperties = 20,
    kScriptMethodOnStateEnter = 21, // 21-27: registered by the animator module
    kScriptMethodOnStateMachineExit = 27,
    kScriptMethodCount = 28,    // message k sits at kScriptMethodCount + k
    kScriptMethodNameSlots = 29, // the name table's room; the last slot stays unused
};

// A check of one table entry: the method when accepted, else null (having logged why).
using ScriptMethodCheck = ScriptingMethodPtr (*)(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* context);
// Told about every method carrying the engine's RPC attribute.
using RPCRegistrationCallback = void (*)(const char* methodName, ScriptingMethodPtr method);
// Frees a transfer-command cache (installed by script data serialization).
using TransferCommandCacheFree = void (*)(void* commandCache);

class ScriptClassCache
{
public:
    // The count's first unit belongs to the manager's table entry.
    void Retain();
    // Frees the cache when the last holder leaves; the table's own unit is
    // given up when only the table still holds it.
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    ScriptingClassPtr GetClass() const { return m_Class; }
    int32_t GetScriptType() const { return m_ScriptType; }
    uint32_t GetNameHash() const { return m_NameHash; }
    const EngineString& GetKey() const { return m_Key; }
    // Null past the end of the table and for an empty entry.
    // Inline: the behaviour managers ask it for every component every frame.
    ScriptingMethodPtr GetMethod(int32_t index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_Methods.size() ? m_Methods[static_cast<size_t>(index)]
                                                                          : nullptr;
    }
    size_t GetMethodCount() const { return m_Methods.size(); }
    bool IsStateMachineBehaviour() const { return m_IsStateMachineBehaviour; }
    bool IsSharedBetweenAnimators() const { return m_SharedBetweenAnimators; }

    // Script data serialization's compiled lists; null until it installs them.
    void* GetTransferCommandCache() const { return m_TransferCommandCache; }
    void SetTransferCommandCache(void* commandCache) { m_TransferCommandCache = commandCache; }
    // The field itself, for the compare-and-swap that installs the lists.
    void*& TransferCommandCacheSlot() { return m_TransferCommandCache; }

private:
    friend ScriptClassCache* FindOrBuildScriptClassCache(ScriptingClassPtr klass, Object* context);

public:
    // Made by FindOrBuildScriptClassCache, freed by the last Release.
    ScriptClassCache() = default;
    ~ScriptClassCache() = default;

private:

    // Atomic: holders on other threads may drop their units while the main
    // thread changes the table; the table itself is main-thread only.
    std::atomic<int32_t> m_ReferenceCount{1};
    // Set once the manager's table holds this cache (main thread only).
    std::atomic<bool> m_Listed{false};
    ScriptingClassPtr m_Class = nullptr;
    std::vector<ScriptingMethodPtr> m_Methods;
    int32_t m_ScriptType = kScriptTypeNotInitialized;
    uint32_t m_NameHash = 0;
    bool m_IsStateMachineBehaviour = false;
    bool m_SharedBetweenAnimators = false;
    void* m_TransferCommandCache = nullptr;
    // The cache's identity in the manager's table: the full key text, so
    // that two classes whose keys hash alike never share a cache.
    EngineString m_Key;
};

// The cache key text of a class: "ClassNotFound" for null, else
// "image:namespace:Outer+Inner+Name".
EngineString GetScriptClassCacheKey(ScriptingClassPtr klass);
// MurmurHash2A of the key text with the cache seed.
uint32_t HashScriptClassCacheKey(const EngineString& key);

// The listed cache of the class, else a new one (count 1, not yet listed:
// the first Retain lists it). context: the object the build's messages name.
ScriptClassCache* FindOrBuildScriptClassCache(ScriptingClassPtr klass, Object* context);

// The name and check of a table entry (indices 0-28); the animator module
// registers 21-27.
void RegisterScriptMethod(int32_t index, ScriptMethodCheck check, const char* name);
void SetRPCRegistrationCallback(RPCRegistrationCallback callback);
void SetTransferCommandCacheFreeFunction(TransferCommandCacheFree function);

// The message for a script type; empty for usable types. An empty class name reads "Unknown".
EngineString GetScriptTypeMessage(int32_t scriptType, const char* classFullName);
bool IsUsableScriptType(int32_t scriptType);

// Whether the method takes exactly count parameters, each of the core object
// class or a base of the expected class at its place; logs why not.
bool CheckMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                           int count, Object* context);
} // namespace Nuvra
