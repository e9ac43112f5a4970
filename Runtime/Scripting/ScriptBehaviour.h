#pragma once
// ScriptBehaviour (class 114): the component that carries one script
// instance, a managed object of a script class that the engine creates,
// binds to the component and drives: Awake, OnEnable, the delayed Start,
// the per-frame methods through the behaviour managers, engine messages
// through the class's general message handler, OnDisable and OnDestroy,
// and the coroutines the script runs (Coroutine.h).
//
//   ScriptBehaviour* script = static_cast<ScriptBehaviour*>(gameObject->AddComponent(
//       ClassIDs::ScriptBehaviour, Turret::VorpexClass(), &error));   // SetClass, Awake, OnEnable
//   GetBehaviourManager().Update();                                      // Start once, then Update
//
// Any script callback may destroy its own component: the code keeps the
// managed instance in a local before each call and tests liveness through
// it afterwards. Main thread only.

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourListNode.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
class ScriptAsset;
class ScriptClassCache;

class ScriptBehaviour : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(ScriptBehaviour, Behaviour)
public:
    ScriptBehaviour(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // --- The script ------------------------------------------------------
    void SetScript(const PPtr<ScriptAsset>& script, ScriptingObjectPtr instance = nullptr);
    void SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    void SetScriptFromSource(const ScriptBehaviour& source);
    // While the component is produced from a file: the script's ID and an
    // instance of the class of script (none when null), without loading it.
    void SetScriptWhileLoading(int32_t scriptInstanceID, ScriptAsset* script);
    void RebuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance);
    void CreateScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, ScriptAsset* script);
    int32_t GetScriptInstanceID() const { return m_Script.GetInstanceID(); }

    ScriptingObjectPtr GetInstance() const { return GetCachedScriptingObject(); }
    ScriptingClassPtr GetScriptClass() const;
    int32_t GetScriptType() const;
    bool IsScriptableObjectKind() const;
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullClassName() const;
    ScriptClassCache* GetScriptCache() const { return m_ScriptCache; }
    // The table entry, null without an instance.
    ScriptingMethodPtr GetMethod(int32_t index) const;

    bool CallMethod(ScriptingMethodPtr method);
    bool CallMethodByName(const char* name);
    ScriptingMethodPtr FindMethod(const char* name) const;
    void CallAwake();
    bool WillUnloadScriptableObject();
    bool IsInDestruction() const { return m_IsDestroying != 0; }
    bool DidAwake() const { return m_DidAwake != 0; }
    bool DidStart() const { return m_DidStart != 0; }
    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool value) { m_UseGUILayout = value ? 1 : 0; }

    // The managed "GetRequiredComponents" of AttributeHelperEngine for the class; null on exception.
    static ScriptingObjectPtr GetRequiredComponentTypes(ScriptingClassPtr klass);

    // --- Messages --------------------------------------------------------
    bool CanHandleNotifyMessage(int32_t messageID) const;
    void HandleNotifyMessage(int32_t messageID, const MessageData& data);

    // --- Coroutines ------------------------------------------------------
    Coroutine* StartCoroutine(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineManaged(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutine_Auto(ScriptingObjectPtr enumerator);
    void StopCoroutine(const char* name);
    void StopCoroutineViaEnumerator_Auto(ScriptingObjectPtr enumerator);
    void StopCoroutine_Auto(Coroutine* coroutine);
    void StopAllCoroutines();
    CoroutineListNode& GetActiveCoroutines() { return m_ActiveCoroutines; }
    const CoroutineListNode& GetActiveCoroutines() const { return m_ActiveCoroutines; }

    // --- Object and component operations -----------------------------------
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void ResetWithCallbacks() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptObject() const override { return true; }
    uint32_t GetSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    void SetCachedScriptingObject(ScriptingObjectPtr wrapper) override;
    void Update() override { CallUpdateMethod(0); }
    void LateUpdate() override { CallUpdateMethod(1); }
    void FixedUpdate() override { CallUpdateMethod(2); }

    // The first Start, at the delayed-call point or before the first per-frame call.
    static void DelayedStartCall(Object* object, void* userData);

    // --- Cameras, GUI and audio ----------------------------------------------
    // From the camera render manager's list.
    void CallOnRenderObject();
    // From a camera, with its source and destination render textures.
    void RenderImageFilter(Object* source, Object* destination);
    // From the GUI module; its result.
    bool DoGUI(int32_t layout, int32_t first, int32_t second);
    void* GetOrCreateGUIState();
    // The audio module's DSP unit of the script-driven filter, made when
    // needed (OnAudioFilterRead and an active game object); null without.
    void* GetAudioFilterDSP();
    void* GetExistingAudioFilterDSP();
    int32_t GetGUITargetDisplays() const { return m_GUITargetDisplays; }

protected:
    ~ScriptBehaviour() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    friend struct Coroutine;
    void CallUpdateMethod(int32_t index);
    // The per-frame call a walk makes once CallUpdateMethod has resolved it
    // into the member's slot: the instance and method as resolved then, the
    // component's instance ID for the log of what it raises.
    static void CallReadyUpdateMethod(void* instance, void* method, int32_t context);
    BehaviourListNode& UpdateNodeFor(int32_t index);
    // Drops the resolved calls; every change to the instance, the script or
    // the method table passes through here.
    void DropReadyCalls();
    void EnsureStarted();
    void CallStart();
    bool IsInertTemplate() const;
    bool IsScriptableObjectLike() const;
    bool HasCoroutineStart() const;
    void CheckMissingScript();
    void ReleaseScriptCache();
    void StopCoroutineRecord(Coroutine* coroutine);
    void UnlinkListNodes();
    Component* FindCamera() const;

    PPtr<ScriptAsset> m_Script;
    EngineString m_Name;
    ScriptClassCache* m_ScriptCache = nullptr;
    const ScriptClassCache* m_Methods = nullptr; // the method table's owner while an instance exists
    // Beside the method table: the per-frame call reads them together.
    uint8_t m_DidAwake = 0;
    uint8_t m_DidStart = 0;
    uint8_t m_UseGUILayout = 1;
    uint8_t m_IsDestroying = 0;
    CoroutineListNode m_ActiveCoroutines;
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    BehaviourListNode m_GUINode{this};
    BehaviourListNode m_OnRenderObjectNode{this};
    void* m_GUIState = nullptr; // the GUI module's
    int32_t m_GUITargetDisplays = 1;
    void* m_AudioCustomFilter = nullptr; // the audio module's
};

// Freshly created script objects: reset, reset callbacks and, when awake
// is set, AwakeAfterLoad with mode 4.
void FinishObjectCreation(Object& object, bool awake);

// How deeply the current thread is inside a script constructor the engine runs.
int32_t GetScriptConstructorDepth();

// Whether the managed instance still points back to a native object.
bool IsScriptInstanceAlive(ScriptingObjectPtr instance);
} // namespace Nuvra
