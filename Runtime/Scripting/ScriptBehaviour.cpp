/*
 * Couples a native component to an instance of its script class and turns engine events into calls
 * on that instance. Assigning a script or class ends in CreateScriptInstance, which retains the
 * class cache, takes the method table from it and binds the instance; GetMethod then decides which
 * lists the component joins and which callbacks it gets. AddToManager and RemoveFromManager drive
 * Awake, OnEnable and OnDisable, while Start runs at the first delayed call, update, render or GUI
 * event to arrive. Script code can destroy the component during a call, so methods keep the
 * instance in a local and test IsScriptInstanceAlive before touching members again. Update calls
 * have a shortcut, the ready call, which must be dropped whenever the instance or the class cache
 * changes.
 */
#include "Runtime/Scripting/ScriptBehaviour.h"

#include "Platform/Vorpex/InlineInvoke.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptAsset.h"
#include "Runtime/Scripting/ScriptBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptClassCache.h"
#include "Runtime/Scripting/ScriptComponentModules.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Serialize/ScriptFieldTransfer.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
// Raised around the default constructor in CreateScriptInstance. It is a count and not a flag
// because a constructor can lead to the creation of another script instance, and it is per thread
// so that a constructor on one thread does not show on another.
thread_local int32_t t_ConstructorDepth = 0;

// Delayed-call mode of the first Start: fixed-step, after-update and frame-start points.
constexpr int32_t kDelayedStartMode = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;
constexpr float kDelayedStartDelay = -10.0f;

void HandleAnyMessage(Object& receiver, int32_t messageID, const MessageData& data)
{
    // The cast is unchecked; it relies on InitializeClass registering this handler under this
    // class's own kClassID.
    static_cast<ScriptBehaviour&>(receiver).HandleNotifyMessage(messageID, data);
}

bool CanHandleAnyMessage(Object& receiver, int32_t messageID, const MessageData&)
{
    return static_cast<ScriptBehaviour&>(receiver).CanHandleNotifyMessage(messageID);
}

// The method table index of an engine message.
int32_t MessageIndex(int32_t messageID)
{
    // The table holds the life-cycle methods first and the engine messages after them, so message
    // 0 sits at index kScriptMethodCount and message 5 at kScriptMethodCount + 5. A negative ID
    // would land among the life-cycle methods.
    return kScriptMethodCount + messageID;
}
} // namespace

int32_t GetScriptConstructorDepth()
{
    return t_ConstructorDepth;
}

// Works from the managed object alone, which can outlast its component, so it may be asked after a
// script call that might have destroyed the component. Callers must fetch the instance before the
// call; once this returns false, no member of the component may be read.
bool IsScriptInstanceAlive(ScriptingObjectPtr instance)
{
    return instance != nullptr && GetCachedNativePointer(instance) != nullptr;
}

ScriptBehaviour::ScriptBehaviour(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_ActiveCoroutines.MakeEmptyHead();
}

ScriptBehaviour::~ScriptBehaviour()
{
    // The GUI state belongs to this component but is freed by the module that made it. Without a
    // module there is nobody to hand it to, and just the pointer is cleared.
    if (m_GUIState != nullptr)
    {
        if (IMGUIModule* gui = GetIMGUIModule())
            gui->DestroyGUIState(m_GUIState);
        m_GUIState = nullptr;
    }
    // Records still listed belong to continuations that outlive the
    // component; they find it gone through their cleared link.
    while (!m_ActiveCoroutines.IsEmptyHead())
    {
        // Taking the record off the list moves the head's m_Next on, which is what ends the loop.
        // The record itself is not deleted here, because its continuation may still refer to it.
        Coroutine* coroutine = Coroutine::FromNode(m_ActiveCoroutines.m_Next);
        coroutine->RemoveFromList();
        coroutine->m_Behaviour = nullptr;
    }
    m_ActiveCoroutines.m_Previous = m_ActiveCoroutines.m_Next = nullptr;
}

// The component's own fields, then its script's fields whenever it has an
// instance. Readers set the script from the read reference before the
// script's fields are read, so that they land in an instance of its class.
template <class TransferFunction> void ScriptBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapper)
    {
        // Read into a local and not into m_Script: SetScript compares the new reference with
        // m_Script, so a value written there directly would look unchanged and the instance would
        // not be rebuilt.
        PPtr<ScriptAsset> script = m_Script;
        transfer.Transfer(script, "m_Script");
        if (transfer.StoresResults())
            SetScript(script);
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        // The guided reader leaves what the stored data lacks as it is.
        PPtr<ScriptAsset> script = m_Script;
        // As in the remapping branch, the local keeps SetScript able to see a change. The order of
        // script, name and alignment must match the writing branch below, or the fields after them
        // are read from the wrong place.
        transfer.Transfer(script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", kMetaReferenceField);
        transfer.Align();
        SetScript(script);
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Old field names of the script are looked up under its class.
            if (ScriptingClassPtr klass = GetInstance() != nullptr ? GetScriptClass() : nullptr)
                transfer.SetCurrentTypeName(ScriptingClassName(klass));
        }
    }
    else
    {
        transfer.Transfer(m_Script, "m_Script");
        transfer.Transfer(m_Name, "m_Name", kMetaReferenceField);
        transfer.Align();
    }
    // Fetched only now because SetScript above may have replaced or removed the instance. A
    // component whose script yields no instance transfers just its own fields.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptFields(transfer, instance, GetScriptClass(), m_ScriptCache);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ScriptBehaviour)

void ScriptBehaviour::InitializeClass()
{
    // A single pair of functions serves all messages of this class; which ones a given component
    // takes is decided per script class through its method table.
    RegisterGeneralMessageHandler(kClassID, &HandleAnyMessage, &CanHandleAnyMessage);
    RegisterAllowedFieldRename("GUISkin", "customStyles", "m_CustomStyles");
    RegisterAllowedFieldRename("ScriptBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterScriptBehaviourPropertyBinding();
}

void ScriptBehaviour::CleanupClass()
{
    UnregisterScriptBehaviourPropertyBinding();
}

// --- The script -----------------------------------------------------------

ScriptingClassPtr ScriptBehaviour::GetScriptClass() const
{
    // Can be non-null while there is no instance: a class of an unusable type keeps its cache so
    // that it can still be named in messages, although m_Methods stays null.
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int32_t ScriptBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptTypeNotInitialized;
}

bool ScriptBehaviour::IsScriptableObjectKind() const
{
    const int32_t type = GetScriptType();
    return m_ScriptCache != nullptr && (type == kScriptTypeScriptableObject || type == kScriptTypeScriptableObjectAlike);
}

EngineString ScriptBehaviour::GetScriptClassName() const
{
    // The asset comes first, as it can name its class even when no cache was built. The cached
    // class covers scripts set by class without an asset.
    if (ScriptAsset* script = m_Script.Dereference())
        return script->GetScriptClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
        return ScriptingClassName(klass);
    return EngineString();
}

EngineString ScriptBehaviour::GetScriptFullClassName() const
{
    if (ScriptAsset* script = m_Script.Dereference())
        return script->GetScriptFullClassName();
    if (ScriptingClassPtr klass = GetScriptClass())
    {
        // A class Door in namespace Game gives "Game.Door"; with an empty namespace the dot is
        // left out and the result is "Door".
        EngineString name = ScriptingClassNamespace(klass);
        if (!name.empty())
            name += ".";
        name += ScriptingClassName(klass);
        return name;
    }
    return EngineString();
}

ScriptingMethodPtr ScriptBehaviour::GetMethod(int32_t index) const
{
    // With no usable script every lookup gives null, so callers can treat "no script" and "script
    // lacks this method" alike.
    return m_Methods != nullptr ? m_Methods->GetMethod(index) : nullptr;
}

void ScriptBehaviour::CheckMissingScript()
{
    // Silent outside play mode. Reached when a script is assigned that changes nothing, which is
    // how a reference that still has no class gets reported again.
    if (GetScriptClass() != nullptr || !IsPlayModeActive())
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const char* name = gameObject != nullptr && gameObject->GetName()[0] != '\0' ? gameObject->GetName() : "<null>";
    NUVRA_LOG_AT(FormatString("The referenced script on this Behaviour (Game Object '%s') is missing!", name).c_str(),
                 kLogModeWarning, GetInstanceID());
}

void ScriptBehaviour::SetScript(const PPtr<ScriptAsset>& script, ScriptingObjectPtr instance)
{
    // An equal reference keeps the present instance with its field values, and an instance passed
    // along with it is not used. Re-reading a component whose script is unchanged therefore does
    // not run the constructor again.
    if (script.GetInstanceID() == m_Script.GetInstanceID())
    {
        CheckMissingScript();
        return;
    }
    m_Script = script;
    ScriptAsset* asset = m_Script.Dereference();
    // An asset that does not resolve passes a null class, which drops the old instance and leaves
    // the component without one.
    RebuildInstance(asset != nullptr ? asset->GetClass() : nullptr, instance);
}

void ScriptBehaviour::SetScriptWhileLoading(int32_t scriptInstanceID, ScriptAsset* script)
{
    // The caller supplies the asset, so the reference is stored by ID without being resolved.
    // Unlike SetScript, this neither compares with the old script nor takes the component out of
    // its managers and back, so it suits a component that has not been added yet.
    m_Script = PPtr<ScriptAsset>::FromInstanceID(scriptInstanceID);
    CreateScriptInstance(script != nullptr ? script->GetClass() : nullptr, nullptr, script);
}

void ScriptBehaviour::SetClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    // A null class does not clear the component; the present instance stays.
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    // Going through the asset stores the reference in m_Script, which Transfer writes out. A class
    // that has no asset goes straight to the rebuild below and leaves m_Script as it was.
    if (ScriptAsset* script = FindScriptAssetByClass(klass))
    {
        const int32_t type = script->GetScriptType();
        if (!IsUsableScriptType(type))
        {
            ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                     "ScriptableObject.",
                                     ScriptingClassName(klass))
                            .c_str());
        }
        else if (script->GetClass() != nullptr)
        {
            SetScript(PPtr<ScriptAsset>(script), instance);
            return;
        }
        else
        {
            ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile "
                                     "first!",
                                     ScriptingClassName(klass))
                            .c_str());
        }
    }
    RebuildInstance(klass, instance);
}

void ScriptBehaviour::SetScriptFromSource(const ScriptBehaviour& source)
{
    // The reference is preferred because it survives serialization; the class is the fallback for
    // a source that was set up by class alone.
    if (source.m_Script.Dereference() != nullptr)
        SetScript(source.m_Script);
    else
        SetClass(source.GetScriptClass());
}

void ScriptBehaviour::RebuildInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    // Removal has to come before the swap, since OnDisable and the unlinking work on the old
    // instance and its method table. Adding afterwards lets the new class's methods decide which
    // lists to join.
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        RemoveFromManager();
    CreateScriptInstance(klass, instance, m_Script.Dereference());
    // Asked again and not taken from wasAdded alone, because OnDisable and the constructor run
    // script code that may have changed the state.
    if (wasAdded && IsAddedToManager())
        AddToManager();
}

void ScriptBehaviour::ReleaseScriptCache()
{
    // Ready calls hold method pointers taken from the cache, so they go before the reference is
    // given up. m_Methods points to the same cache and must already be null here; both callers see
    // to that.
    DropReadyCalls();
    ScriptClassCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    if (cache != nullptr)
        cache->Release();
}

void ScriptBehaviour::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    // Ready calls hold the raw instance pointer, so a change of wrapper must drop them or the next
    // update would run on the old object.
    DropReadyCalls();
    Behaviour::SetCachedScriptingObject(wrapper);
}

void ScriptBehaviour::DropReadyCalls()
{
    m_UpdateNode.ClearReadyCall();
    m_LateUpdateNode.ClearReadyCall();
    m_FixedUpdateNode.ClearReadyCall();
}

void ScriptBehaviour::CreateScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, ScriptAsset* script)
{
    // The teardown order matters: ready calls, then the wrapper, then the method table, and last
    // the cache that owns the methods. From here until m_Methods is set again, lookups find
    // nothing.
    DropReadyCalls();
    if (GetInstance() != nullptr)
        SetCachedScriptingObject(nullptr);
    m_Methods = nullptr;
    ReleaseScriptCache();

    // A given asset overrules klass even when the asset has no class; in that case the component
    // ends up with neither cache nor instance.
    ScriptingClassPtr scriptClass = script != nullptr ? script->GetClass() : klass;
    if (scriptClass == nullptr)
        return;
    m_ScriptCache = FindOrBuildScriptClassCache(scriptClass, this);
    // This reference is the one ReleaseScriptCache gives back.
    m_ScriptCache->Retain();

    const int32_t type = m_ScriptCache->GetScriptType();
    if (!IsUsableScriptType(type))
    {
        if (IsPlayModeActive())
        {
            const EngineString name = GetScriptFullClassName();
            NUVRA_LOG_AT(GetScriptTypeMessage(type, name.c_str()).c_str(), kLogModeWarning, GetInstanceID());
        }
        // Returning before m_Methods is set is what keeps a class of the wrong type from getting
        // callbacks, while the cache still supplies its name.
        return;
    }
    m_Methods = m_ScriptCache;

    if (instance != nullptr)
    {
        // An instance supplied by the caller is bound as it stands; its constructor is not run
        // here.
        BindScriptingWrapper(instance, this);
        return;
    }
    ScriptingObjectPtr created = ScriptingObjectNew(scriptClass);
    if (created == nullptr)
    {
        if (IsPlayModeActive())
        {
            NUVRA_LOG_AT(FormatString("The script behaviour '%s' could not be instantiated!",
                                      GetScriptFullClassName().c_str())
                             .c_str(),
                         kLogModeWarning, GetInstanceID());
        }
        return;
    }
    // Bound before the constructor runs, so that script code in the constructor already finds the
    // object linked to its component.
    BindScriptingWrapper(created, this);
    ScriptingObjectPtr exception = nullptr;
    ++t_ConstructorDepth;
    ScriptingObjectRunDefaultConstructorChecked(created, &exception);
    // Reached even when the constructor throws, since the exception comes back through the
    // pointer. The depth is thus balanced, and a failed constructor is logged but leaves the
    // instance bound.
    --t_ConstructorDepth;
    if (exception != nullptr)
        LogManagedException(exception, GetInstanceID(), "");
}

// Returns false when the script threw. The ID is read before the call because the script may
// destroy this component; after the call only locals are used, and callers must likewise check
// that the instance is alive before using members.
bool ScriptBehaviour::CallMethod(ScriptingMethodPtr method)
{
    // The per-frame path: a parameterless call needs no argument list.
    const int32_t context = GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    ScriptingMethodInvoke(method, GetInstance(), nullptr, &exception);
    if (exception != nullptr)
        LogManagedException(exception, context, "");
    return exception == nullptr;
}

// Looks the method up in the class by name, for callbacks that have no slot in the method table.
// False means either that there is no such parameterless method or that it threw.
bool ScriptBehaviour::CallMethodByName(const char* name)
{
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr || GetInstance() == nullptr)
        return false;
    ScriptingMethodPtr method = FindMethodInClass(klass, name, 0, Vorpex::kFindMethodInstanceOnly);
    return method != nullptr && CallMethod(method);
}

ScriptingMethodPtr ScriptBehaviour::FindMethod(const char* name) const
{
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr || GetInstance() == nullptr)
        return nullptr;
    return FindMethodInClass(klass, name, -1, Vorpex::kFindMethodInstanceOnly);
}

ScriptingObjectPtr ScriptBehaviour::GetRequiredComponentTypes(ScriptingClassPtr klass)
{
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    if (classes == nullptr || klass == nullptr || classes->m_AttributeHelperEngineGetRequiredComponents.m_Method == nullptr)
        return nullptr;
    ScriptingInvocation invocation(classes->m_AttributeHelperEngineGetRequiredComponents.m_Method);
    invocation.m_Arguments.AddObject(ScriptingClassTypeObject(klass));
    ScriptingObjectPtr result = invocation.InvokeChecked();
    // A helper that threw gives null, the same answer as a missing helper or class, so callers see
    // one kind of "no result".
    return invocation.m_Exception == nullptr ? result : nullptr;
}

// --- Life cycle ------------------------------------------------------------

bool ScriptBehaviour::IsInertTemplate() const
{
    // A state machine behaviour that is persistent and not shared between animators acts as a
    // template and gets no life-cycle calls or messages. Persistence can change during its
    // lifetime, so the answer is worked out each time and should not be stored.
    return m_ScriptCache != nullptr && m_ScriptCache->IsStateMachineBehaviour() &&
           !m_ScriptCache->IsSharedBetweenAnimators() && IsPersistent();
}

bool ScriptBehaviour::IsScriptableObjectLike() const
{
    if (m_ScriptCache == nullptr)
        return false;
    // Wider than IsScriptableObjectKind: it also counts state machine behaviours that are not
    // inert templates, which get Awake and OnEnable without depending on an active game object.
    if (m_ScriptCache->IsStateMachineBehaviour() && !IsInertTemplate())
        return true;
    const int32_t type = m_ScriptCache->GetScriptType();
    return type == kScriptTypeScriptableObject || type == kScriptTypeScriptableObjectAlike;
}

bool ScriptBehaviour::HasCoroutineStart() const
{
    return GetMethod(kScriptMethodCoroutineStart) != nullptr || GetMethod(kScriptMethodCoroutineMain) != nullptr;
}

void ScriptBehaviour::CallAwake()
{
    // Set before the call, so that script code that leads back here does not run Awake twice, and
    // set even when the script has no Awake, because OnDisable and OnDestroy depend on it.
    m_DidAwake = 1;
    if (ScriptingMethodPtr awake = GetMethod(kScriptMethodAwake))
    {
        ScriptingObjectPtr instance = GetInstance();
        // An Awake that throws switches the component off, but only if the component still exists
        // after the call.
        if (!CallMethod(awake) && IsScriptInstanceAlive(instance))
            SetEnabled(false);
    }
}

void ScriptBehaviour::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The supported messages depend on the script's methods, so the game object must gather them
    // again once a script is loaded.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
    {
        Behaviour::AwakeAfterLoad(mode);
        return;
    }
    const bool inert = IsInertTemplate();
    if ((mode & 0x10) != 0 && IsActive() && !inert)
    {
        if (ScriptingMethodPtr method = GetMethod(kScriptMethodOnDidApplyAnimationProperties))
            CallMethod(method);
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    // Awake is not run on this path; AddToManager runs it, just ahead of OnEnable, if m_DidAwake
    // is still 0.
    if (!inert && GetEnabled() && IsActive())
    {
        Behaviour::AwakeAfterLoad(mode);
        return;
    }
    const bool scriptableLike = IsScriptableObjectLike();
    // A disabled component on an active object gets Awake here but no OnEnable; one that is like a
    // scriptable object gets both, active or not. An ordinary component on an inactive object gets
    // neither, and its m_DidAwake stays 0 for a later load or AddToManager.
    const bool awakeDue = m_DidAwake == 0 && ((!inert && IsActive()) || scriptableLike);
    if (awakeDue)
    {
        CallAwake();
        if (!IsScriptInstanceAlive(instance))
            return;
        if (scriptableLike)
        {
            if (ScriptingMethodPtr onEnable = GetMethod(kScriptMethodOnEnable))
                CallMethod(onEnable);
            if (!IsScriptInstanceAlive(instance))
                return;
        }
    }
    Behaviour::AwakeAfterLoad(mode);
}

void ScriptBehaviour::AddToManager()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsInertTemplate())
        return;
    // Scheduled by instance ID and function; RemoveFromManager cancels with the same pair, so the
    // two must be changed together.
    if (HasCoroutineStart())
    {
        GetDelayedCallManager().CallDelayed(&DelayedStartCall, GetInstanceID(), nullptr, nullptr, kDelayedStartMode,
                                            kDelayedStartDelay, 0.0f);
    }
    ScriptAsset* script = m_Script.Dereference();
    // Without an asset the order is 0. A node joins a list only if the script has the matching
    // method, so the managers do not walk components that have nothing to run.
    const int32_t order = script != nullptr ? script->GetExecutionOrder() : 0;
    if (GetMethod(kScriptMethodUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kScriptMethodFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kScriptMethodLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kScriptMethodOnRenderObject) != nullptr)
        GetScriptComponentModules().AddRenderObjectCallback(m_OnRenderObjectNode);
    if (GetMethod(kScriptMethodOnGUI) != nullptr)
    {
        if (IMGUIModule* gui = GetIMGUIModule())
        {
            m_GUITargetDisplays = gui->GetGUITargetDisplays(ScriptingClassTypeObject(GetScriptClass()));
            gui->AddGUIBehaviour(m_GUINode);
        }
        else
            PrintConsole("%s", "OnGUI function detected on ScriptBehaviour, but not called, because IMGUI module is stripped.\n");
    }

    if (m_DidAwake == 0)
    {
        CallAwake();
        // Two separate tests: the first keeps members from being read after Awake destroyed the
        // component, the second stops before OnEnable and the filters if Awake disabled it.
        if (!IsScriptInstanceAlive(instance) || !GetEnabled())
            return;
    }
    // IsActive is asked in addition to the enabled flag tested above, since Awake may have
    // deactivated the game object while leaving the component enabled.
    if (ScriptingMethodPtr onEnable = GetMethod(kScriptMethodOnEnable); onEnable != nullptr && IsActive())
    {
        CallMethod(onEnable);
        if (!IsScriptInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethodPtr onRenderImage = GetMethod(kScriptMethodOnRenderImage))
    {
        // Image filters belong to a camera on the same game object; without one, OnRenderImage is
        // not hooked up.
        if (Component* camera = FindCamera())
        {
            const CommonScriptingClasses* classes = GetCommonScriptingClasses();
            const bool toLDR = classes != nullptr && classes->m_ImageEffectTransformsToLDR != nullptr &&
                               ScriptingMethodHasAttribute(onRenderImage, classes->m_ImageEffectTransformsToLDR);
            const bool opaque = classes != nullptr && classes->m_ImageEffectOpaque != nullptr &&
                                ScriptingMethodHasAttribute(onRenderImage, classes->m_ImageEffectOpaque);
            GetScriptComponentModules().AddImageFilter(*camera, *this, toLDR, opaque);
        }
    }
    // The filter is created at the first need and kept across disabling: it is bypassed in
    // RemoveFromManager, resumed here and deleted in CleanupBeforeDestroy.
    if (void* dsp = GetAudioFilterDSP())
        GetScriptComponentModules().SetDSPBypass(dsp, false);
}

Component* ScriptBehaviour::FindCamera() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(ClassIDs::Camera) : nullptr;
}

void ScriptBehaviour::UnlinkListNodes()
{
    // Nodes are removed whether or not they ever joined a list, so this depends on RemoveFromList
    // accepting an unlinked node. A new list node must be added here too.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_OnRenderObjectNode.RemoveFromList();
}

void ScriptBehaviour::RemoveFromManager()
{
    // The lists are left before OnDisable runs, so nothing that the callback sets off can reach
    // this component through them.
    UnlinkListNodes();
    ScriptingObjectPtr instance = GetInstance();
    if (instance != nullptr && GetMethod(kScriptMethodOnRenderImage) != nullptr)
    {
        if (Component* camera = FindCamera())
            GetScriptComponentModules().RemoveImageFilter(*camera, *this);
    }
    if (instance == nullptr || IsInertTemplate())
        return;
    // OnDisable is the counterpart of an OnEnable that follows Awake; a component that never awoke
    // is not told about being disabled.
    if (m_DidAwake != 0)
    {
        if (ScriptingMethodPtr onDisable = GetMethod(kScriptMethodOnDisable))
            CallMethod(onDisable);
        if (!IsScriptInstanceAlive(instance))
            return;
        if (ScriptingMethodPtr onDisableInternal = GetMethod(kScriptMethodOnDisableInternal))
            CallMethod(onDisableInternal);
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    if (HasCoroutineStart())
        GetDelayedCallManager().CancelCallDelayed(GetInstanceID(), &DelayedStartCall, nullptr, nullptr);
    if (void* dsp = GetAudioFilterDSP())
        GetScriptComponentModules().SetDSPBypass(dsp, true);
}

void ScriptBehaviour::CallStart()
{
    // Set first, so that a script which triggers another event from within Start does not start
    // itself a second time through EnsureStarted.
    m_DidStart = 1;
    ScriptingObjectPtr instance = GetInstance();
    if (ScriptingMethodPtr main = GetMethod(kScriptMethodCoroutineMain))
    {
        // Either method may turn out to be a coroutine, hence the invocation helper and not
        // CallMethod. The first may destroy the component, which the check below catches before
        // the second is looked up.
        InvokeMethodOrCoroutine(*this, main, nullptr);
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    if (ScriptingMethodPtr start = GetMethod(kScriptMethodCoroutineStart))
        InvokeMethodOrCoroutine(*this, start, nullptr);
}

void ScriptBehaviour::EnsureStarted()
{
    // Shared by the delayed call, rendering and GUI paths. Whichever comes first runs Start, and
    // the later ones find the flag set and do nothing.
    if (m_DidStart == 0)
        CallStart();
}

void ScriptBehaviour::DelayedStartCall(Object* object, void*)
{
    static_cast<ScriptBehaviour*>(object)->EnsureStarted();
}

void ScriptBehaviour::CallUpdateMethod(int32_t index)
{
    // Taken before anything below can run a script that changes the state.
    const uint64_t epoch = GetBehaviourReadyCallEpoch();
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsInertTemplate())
        return;
    if (m_DidStart == 0)
    {
        // The method is looked up only after this, because Start may change the script and with it
        // the method table.
        CallStart();
        if (!IsScriptInstanceAlive(instance))
            return;
    }
    // The game object's state is read on every call, not assumed from list
    // membership: a script can run while its object's activation is
    // changing, before the change has reached this component.
    ScriptingMethodPtr method = GetMethod(index);
    const GameObject* gameObject = GetGameObjectPtr();
    if (method != nullptr && gameObject != nullptr && gameObject->IsActiveInHierarchy())
    {
        // Everything checked above stays as it is until DropReadyCalls or
        // the next ready-call epoch, so later walks may go straight to the
        // call. A state machine behaviour is left out: whether it is an
        // inert template follows its own persistence, which can change
        // without this component being told.
        if (m_ScriptCache != nullptr && !m_ScriptCache->IsStateMachineBehaviour())
            UpdateNodeFor(index).SetReadyCall(&CallReadyUpdateMethod, GetInstance(), method, GetInstanceID(),
                                              epoch);
        // The ready call is installed before the method runs. If the script replaces its instance
        // or class during the call, DropReadyCalls clears the record; installing it afterwards
        // could bring back stale pointers or touch a destroyed component.
        CallMethod(method);
    }
}

BehaviourListNode& ScriptBehaviour::UpdateNodeFor(int32_t index)
{
    // The same index selects the method in GetMethod and the node here: 0 is Update, 1 is
    // LateUpdate and anything else falls to FixedUpdate. Reordering the method table would break
    // this pairing.
    return index == 0 ? m_UpdateNode : index == 1 ? m_LateUpdateNode : m_FixedUpdateNode;
}

// Static and given only what SetReadyCall stored, so the component itself is not touched. The
// checks for a started, active component were made when the record was set; the record must be
// dropped when they may no longer hold.
void ScriptBehaviour::CallReadyUpdateMethod(void* instance, void* method, int32_t context)
{
    if (ScriptingObjectPtr exception =
            ScriptingMethodInvokeNoResultInline(static_cast<ScriptingMethodPtr>(method), instance))
        LogManagedException(exception, context, "");
}

void ScriptBehaviour::Deactivate(DeactivateOperation operation)
{
    // Coroutines are stopped before the base class takes its steps, so they do not carry on past
    // deactivation.
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void ScriptBehaviour::CleanupBeforeDestroy()
{
    Behaviour::CleanupBeforeDestroy();
    UnlinkListNodes();
    ScriptComponentModules& modules = GetScriptComponentModules();
    // Deletion needs the audio module, but the pointer is cleared either way. m_Methods is cleared
    // below before the cache is released, as ReleaseScriptCache expects.
    if (m_AudioCustomFilter != nullptr && modules.HasAudioModule())
        modules.DeleteAudioFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
    m_Methods = nullptr;
    ReleaseScriptCache();
}

void ScriptBehaviour::ResetWithCallbacks()
{
    // The script's Reset is for use outside play mode only. A script without one is normal, so the
    // result is ignored.
    if (IsPlayModeActive())
        return;
    CallMethodByName("Reset");
}

const char* ScriptBehaviour::GetName() const
{
    // The game object's name takes precedence; m_Name serves objects that have no game object,
    // such as scriptable objects.
    if (GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void ScriptBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void ScriptBehaviour::WillDestroyComponent()
{
    // Catches a destroy request made from inside OnDisable or OnDestroy below: the second entry
    // reports an error and leaves, so the callbacks are not repeated.
    if (m_IsDestroying != 0)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "ScriptBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = 1;
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || m_DidAwake == 0)
        return;
    // Objects of the scriptable kind get OnDisable here, while ordinary components get theirs from
    // RemoveFromManager. OnDestroy follows for both, provided that Awake has run and the instance
    // is still alive.
    if (IsScriptableObjectKind())
    {
        if (ScriptingMethodPtr onDisable = GetMethod(kScriptMethodOnDisable))
            CallMethod(onDisable);
        if (!IsScriptInstanceAlive(instance))
            return;
        if (ScriptingMethodPtr onDisableInternal = GetMethod(kScriptMethodOnDisableInternal))
            CallMethod(onDisableInternal);
    }
    if (!IsScriptInstanceAlive(instance))
        return;
    if (ScriptingMethodPtr onDestroy = GetMethod(kScriptMethodOnDestroy))
        CallMethod(onDestroy);
}

// Sends the disable callbacks without OnDestroy. The result is false only if the object did not
// survive them; with no script asset or no instance there is nothing to call and the answer is
// true.
bool ScriptBehaviour::WillUnloadScriptableObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (m_Script.Dereference() == nullptr || instance == nullptr)
        return true;
    if (IsScriptableObjectLike())
    {
        if (ScriptingMethodPtr onDisable = GetMethod(kScriptMethodOnDisable))
            CallMethod(onDisable);
        if (IsScriptInstanceAlive(instance))
        {
            if (ScriptingMethodPtr onDisableInternal = GetMethod(kScriptMethodOnDisableInternal))
                CallMethod(onDisableInternal);
        }
    }
    return IsScriptInstanceAlive(instance);
}

// --- Messages --------------------------------------------------------------

uint32_t ScriptBehaviour::GetSupportedMessages()
{
    if (GetInstance() == nullptr)
        return 0;
    // The test for a negative ID is needed because -1 would give index kScriptMethodCount - 1, a
    // life-cycle method, and so report a message the script does not handle.
    const auto has = [this](const MessageIdentifier& message) {
        return message.m_MessageID >= 0 && GetMethod(MessageIndex(message.m_MessageID)) != nullptr;
    };
    // Related messages share a bit. A script with OnCollisionEnter and OnTriggerStay yields 2 |
    // 512 = 514; any one of the three 2D collision messages sets 256.
    uint32_t mask = 0;
    if (has(kOnCollisionStay))
        mask |= 1;
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= 2;
    if (has(kOnWillRenderObject))
        mask |= 16;
    if (has(kOnAnimatorMove))
        mask |= 64;
    if (has(kOnAnimatorIK))
        mask |= 128;
    if (has(kOnCollisionEnter2D) || has(kOnCollisionExit2D) || has(kOnCollisionStay2D))
        mask |= 256;
    if (has(kOnTriggerStay))
        mask |= 512;
    return mask;
}

bool ScriptBehaviour::CanHandleNotifyMessage(int32_t messageID) const
{
    // Says only that a method exists. Whether the component is an inert template or is disabled is
    // tested in HandleNotifyMessage, so a yes here does not mean the call will happen.
    return GetInstance() != nullptr && GetMethod(MessageIndex(messageID)) != nullptr;
}

void ScriptBehaviour::HandleNotifyMessage(int32_t messageID, const MessageData& data)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr method = GetMethod(MessageIndex(messageID));
    if (instance == nullptr || method == nullptr || IsInertTemplate())
        return;
    // Whether a disabled component still gets a message depends on the message, so the enabled
    // flag is passed along and not tested on its own.
    if (!ShouldScriptComponentReceiveMessage(messageID, GetEnabled()))
        return;

    ScriptingInvocation invocation(method);
    invocation.m_Object = instance;
    invocation.m_ContextInstanceId = GetInstanceID();
    switch (data.m_Type)
    {
    case kMessageParameterNone:
        break;
    case kMessageParameterInt:
        invocation.m_Arguments.AddInt(data.GetInt());
        break;
    case kMessageParameterBool:
        invocation.m_Arguments.AddInt(data.GetBool() ? 1 : 0);
        break;
    case kMessageParameterFloat:
        invocation.m_Arguments.AddFloat(data.GetFloat());
        break;
    case kMessageParameterManagedObject:
    {
        // A record whose managed class is missing reaches the handler as null.
        ScriptingObjectPtr object = data.m_ScriptingObject;
        ScriptingTypePtr parameterType = ScriptingMethodParameterType(method, 0);
        ScriptingClassPtr expected = parameterType != nullptr ? ScriptingTypeClass(parameterType) : nullptr;
        // Checked only when the handler declares a class parameter. A handler taking a Door that
        // is sent a Key is reported and not called, whereas a null object passes and reaches the
        // handler.
        if (object != nullptr && expected != nullptr && ScriptingTypeCode(parameterType) == Vorpex::kTypeCodeClass &&
            !ScriptingClassIsSubclassOf(ScriptingObjectClass(object), expected))
        {
            ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                           ScriptingMethodName(method), ScriptingClassName(expected),
                                           ScriptingClassName(ScriptingObjectClass(object)))
                                  .c_str(),
                              GetInstanceID());
            return;
        }
        invocation.m_Arguments.AddObject(object);
        break;
    }
    case kMessageParameterCollision:
        invocation.m_Arguments.AddObject(GetScriptComponentModules().ConvertCollision(data));
        break;
    case kMessageParameterCollision2D:
        invocation.m_Arguments.AddObject(GetScriptComponentModules().ConvertCollision2D(data));
        break;
    default:
        // The remaining kinds carry a native object, which the script receives as its managed
        // wrapper.
        invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(data.GetObject()));
        break;
    }
    invocation.AdjustArgumentsToMethod();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(exception);
    // A handler may return an enumerator, which is then run as a coroutine on this component; that
    // needs a call without an exception and a component that still exists.
    if (result != nullptr && exception == nullptr && IsScriptInstanceAlive(instance))
        StartCoroutineIfEnumerator(*this, method, result);
}

// --- Cameras, GUI and audio ---------------------------------------------------

void ScriptBehaviour::CallOnRenderObject()
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    EnsureStarted();
    if (!IsScriptInstanceAlive(instance))
        return;
    // Start may have switched the component off, so activity is tested after it and not before.
    if (ScriptingMethodPtr method = GetMethod(kScriptMethodOnRenderObject); method != nullptr && IsActive())
        CallMethod(method);
}

void ScriptBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || IsInertTemplate())
        return;
    EnsureStarted();
    if (!IsScriptInstanceAlive(instance))
        return;
    ScriptingMethodPtr method = GetMethod(kScriptMethodOnRenderImage);
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.m_Object = instance;
    invocation.m_ContextInstanceId = GetInstanceID();
    // The argument order, source and then destination, is the one the script's OnRenderImage
    // receives.
    invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(source));
    invocation.m_Arguments.AddObject(GetOrCreateScriptingWrapper(destination));
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}

void* ScriptBehaviour::GetOrCreateGUIState()
{
    // Made on first use and then kept until the destructor. Without the module it stays null, and
    // the next call tries again.
    if (m_GUIState == nullptr)
    {
        if (IMGUIModule* gui = GetIMGUIModule())
            m_GUIState = gui->CreateGUIState();
    }
    return m_GUIState;
}

bool ScriptBehaviour::DoGUI(int32_t layout, int32_t first, int32_t second)
{
    ScriptingObjectPtr instance = GetInstance();
    ScriptingMethodPtr onGUI = GetMethod(kScriptMethodOnGUI);
    if (instance == nullptr || onGUI == nullptr)
        return false;
    // Start may destroy the component, so the instance is tested before the GUI state is created.
    // False tells the caller that OnGUI was not called.
    EnsureStarted();
    IMGUIModule* gui = GetIMGUIModule();
    if (!IsScriptInstanceAlive(instance) || gui == nullptr)
        return false;
    return gui->CallOnGUI(layout, GetOrCreateGUIState(), first, second, onGUI, GetInstanceID());
}

void* ScriptBehaviour::GetAudioFilterDSP()
{
    ScriptComponentModules& modules = GetScriptComponentModules();
    if (!modules.HasAudioModule())
        return nullptr;
    // Creation needs both the script's audio method and an active component, but a filter that
    // already exists is returned even when the component is inactive, which is how
    // RemoveFromManager can still bypass it.
    if (m_AudioCustomFilter == nullptr && GetMethod(kScriptMethodOnAudioFilterRead) != nullptr && IsActive())
        m_AudioCustomFilter = modules.CreateAudioFilter(*this);
    return m_AudioCustomFilter != nullptr ? modules.GetAudioFilterDSP(m_AudioCustomFilter) : nullptr;
}

void* ScriptBehaviour::GetExistingAudioFilterDSP()
{
    ScriptComponentModules& modules = GetScriptComponentModules();
    // Never creates a filter, so it suits callers that only want to know about one that exists.
    if (!modules.HasAudioModule() || m_AudioCustomFilter == nullptr)
        return nullptr;
    return modules.GetAudioFilterDSP(m_AudioCustomFilter);
}

void FinishObjectCreation(Object& object, bool awake)
{
    // Defaults go in first so that the script's Reset can override them, and awakening comes last
    // so that it sees the final values. With awake false, that last step is left to the caller.
    object.ResetToDefaults();
    object.ResetWithCallbacks();
    if (awake)
        object.AwakeAfterLoad(kAwakeInstantiated);
}
} // namespace Nuvra
