/*
 * Runs static script methods around a scene load, driven by index tables that Transfer fills.
 * InitializeClass registers two static callbacks; each checks the load mode, finds the manager in
 * the manager table and starts one phase. A phase runs its engine list and then its game list
 * through ExecuteMethods. Position in those lists alone decides the order, and no flag records
 * that a phase has run, so callbacks and tables must be in place before the load.
 */
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
// The first scene of a run loads with mode 2; mode 4 is accepted alike.
bool RunsInitializeOnLoad(int loadMode)
{
    return loadMode == 2 || loadMode == 4;
}

// Turns a bad index from the data into null: with three entries, 0 to 2 give a pointer, -1 and 3
// give null. The pointer goes into the array itself, so it holds only until the list is resized.
template <class T> const T* EntryAt(const dynamic_array<T>& list, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[index] : nullptr;
}
} // namespace

// The fields and Align calls follow one another in the order of the serialized record, so a change
// here changes the format of stored data.
template <class TransferFunction> void RuntimeInitializeOnLoadManager::ClassInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
    transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
    transfer.Align();
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Align();
    transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
    transfer.Transfer(m_MethodIndex, "m_MethodIndex");
    transfer.Align();
    transfer.Transfer(m_IsNuvraClass, "m_IsNuvraClass");
    transfer.Align();
}

template <class TransferFunction>
void RuntimeInitializeOnLoadManager::ClassMethodInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ClassIndex, "m_ClassIndex");
    transfer.Transfer(m_MethodName, "m_MethodName");
    transfer.Align();
    transfer.Transfer(m_OrderNumber, "m_OrderNumber");
    transfer.Align();
}

RuntimeInitializeOnLoadManager::RuntimeInitializeOnLoadManager(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_AssemblyNames(label),
      m_NamespaceNames(label),
      m_ClassInfos(label),
      m_ClassMethodInfos(label),
      m_BeforeNuvraMethodExecutionOrders(label),
      m_AfterNuvraMethodExecutionOrders(label),
      m_BeforeMethodExecutionOrders(label),
      m_AfterMethodExecutionOrders(label)
{
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

// The four lists hold indices into m_ClassMethodInfos, whose entries index m_ClassInfos, whose
// entries index the two name tables. Nothing is validated here; ExecuteMethods checks each index
// when it uses it.
template <class TransferFunction> void RuntimeInitializeOnLoadManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
    transfer.Align();
    transfer.Transfer(m_ClassInfos, "m_ClassInfos");
    transfer.Align();
    transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
    transfer.Align();
    transfer.Transfer(m_BeforeNuvraMethodExecutionOrders, "m_BeforeNuvraMethodExecutionOrders");
    transfer.Transfer(m_AfterNuvraMethodExecutionOrders, "m_AfterNuvraMethodExecutionOrders");
    transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
    transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    transfer.Align();
    transfer.Align();
}

// The callbacks are static functions, so registration needs no manager instance; CleanupClass must
// pass the same two functions to take them out again.
void RuntimeInitializeOnLoadManager::InitializeClass()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneIntegratingBeforeAwake.Register(&BeforeSceneAwakeCallback);
    callbacks.m_SceneIntegratingAfterAwake.Register(&AfterSceneAwakeCallback);
}

void RuntimeInitializeOnLoadManager::CleanupClass()
{
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    callbacks.m_SceneIntegratingBeforeAwake.Unregister(&BeforeSceneAwakeCallback);
    callbacks.m_SceneIntegratingAfterAwake.Unregister(&AfterSceneAwakeCallback);
}

void RuntimeInitializeOnLoadManager::BeforeSceneAwakeCallback(int32_t, LoadedObjectQueue&, int loadMode)
{
    // Looked up at each call because a static callback carries no instance; with a null manager
    // nothing runs.
    RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManagerPtr();
    if (RunsInitializeOnLoad(loadMode) && manager != nullptr)
        manager->ExecuteInitializeOnLoad(kBeforeSceneAwake);
}

void RuntimeInitializeOnLoadManager::AfterSceneAwakeCallback(int32_t, LoadedObjectQueue&, int loadMode)
{
    RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManagerPtr();
    if (RunsInitializeOnLoad(loadMode) && manager != nullptr)
        manager->ExecuteInitializeOnLoad(kAfterSceneAwake);
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(Phase phase)
{
    // Each list is copied just before it runs, so a method that edits the
    // lists cannot disturb the walk in progress.
    dynamic_array<int32_t> engineList(phase == kBeforeSceneAwake ? m_BeforeNuvraMethodExecutionOrders
                                                                 : m_AfterNuvraMethodExecutionOrders);
    ExecuteMethods(engineList);
    // Copied only after the engine methods have returned, so a change they make to the game list
    // takes effect in this same phase.
    dynamic_array<int32_t> gameList(phase == kBeforeSceneAwake ? m_BeforeMethodExecutionOrders
                                                               : m_AfterMethodExecutionOrders);
    ExecuteMethods(gameList);
}

void RuntimeInitializeOnLoadManager::ExecuteMethods(const dynamic_array<int32_t>& methodIndices)
{
    for (int32_t index : methodIndices)
    {
        // For example, index 4 picks m_ClassMethodInfos[4]; if its m_ClassIndex is 2,
        // m_ClassInfos[2] supplies the class name and the indices of the assembly and namespace
        // names. A miss at one step passes null down the chain, and the test below skips that
        // entry alone.
        const ClassMethodInfo* method = EntryAt(m_ClassMethodInfos, index);
        const ClassInfo* klass = method != nullptr ? EntryAt(m_ClassInfos, method->m_ClassIndex) : nullptr;
        const EngineString* assembly = klass != nullptr ? EntryAt(m_AssemblyNames, klass->m_AssemblyNameIndex) : nullptr;
        const EngineString* nameSpace = klass != nullptr ? EntryAt(m_NamespaceNames, klass->m_NamespaceIndex) : nullptr;
        if (assembly == nullptr || nameSpace == nullptr)
            continue;
        // The look-up goes by namespace and class name; the stored assembly
        // name does not narrow it. A missing class or method runs nothing.
        ScriptingInvocation invocation(assembly->c_str(), nameSpace->c_str(), klass->m_ClassName.c_str(),
                                       method->m_MethodName.c_str());
        ScriptingObjectPtr exception = nullptr;
        if (invocation.HasMethod())
            invocation.Invoke(exception);
    }
}

// The cast is unchecked: it relies on this table slot holding a RuntimeInitializeOnLoadManager or
// null.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr()
{
    return static_cast<RuntimeInitializeOnLoadManager*>(GetManagerFromTable(kRuntimeInitializeOnLoadManagerIndex));
}

// The Transfer templates have their bodies in this source file, so the instantiations other code
// links against have to be made here.
NUVRA_IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(RuntimeInitializeOnLoadManager::ClassInfo)
NUVRA_INSTANTIATE_STRUCT_TRANSFER(RuntimeInitializeOnLoadManager::ClassMethodInfo)
} // namespace Nuvra
