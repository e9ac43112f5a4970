#pragma once
// RuntimeInitializeOnLoadManager: the static script methods that run once
// around the first scene load, as the build listed them: the engine's own
// assemblies' methods first, then the game's; one set before the loaded
// objects awake and one after they all have.
//
//   // class initialisation registers the two scene-load callbacks; the
//   // first scene load (mode 2) then runs both phases.
//
// Only loaded from the global managers file; nothing else reads it. Main thread.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"

#include <cstdint>

namespace Nuvra
{
class LoadedObjectQueue;

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager)
public:
    struct ClassInfo
    {
        static constexpr const char* kTypeName = "ClassInfo";
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        EngineString m_ClassName;
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsNuvraClass = false;
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    struct ClassMethodInfo
    {
        static constexpr const char* kTypeName = "ClassMethodInfo";
        int32_t m_ClassIndex = 0;
        EngineString m_MethodName;
        int32_t m_OrderNumber = 0;
        template <class TransferFunction> void Transfer(TransferFunction& transfer);
    };
    enum Phase
    {
        kBeforeSceneAwake,
        kAfterSceneAwake,
    };

    RuntimeInitializeOnLoadManager(MemLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();
    static void BeforeSceneAwakeCallback(int32_t sceneHandle, LoadedObjectQueue& objects, int loadMode);
    static void AfterSceneAwakeCallback(int32_t sceneHandle, LoadedObjectQueue& objects, int loadMode);

    void ExecuteInitializeOnLoad(Phase phase);
    // Runs each listed method; unknown indices, classes and methods are skipped.
    void ExecuteMethods(const dynamic_array<int32_t>& methodIndices);

    dynamic_array<EngineString> m_AssemblyNames;
    dynamic_array<EngineString> m_NamespaceNames;
    dynamic_array<ClassInfo> m_ClassInfos;
    dynamic_array<ClassMethodInfo> m_ClassMethodInfos;
    dynamic_array<int32_t> m_BeforeNuvraMethodExecutionOrders;
    dynamic_array<int32_t> m_AfterNuvraMethodExecutionOrders;
    dynamic_array<int32_t> m_BeforeMethodExecutionOrders;
    dynamic_array<int32_t> m_AfterMethodExecutionOrders;

protected:
    ~RuntimeInitializeOnLoadManager() override;
};

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr();
} // namespace Nuvra
