#include "Platform/Vorpex/ClassRegistry.h"

#include "Platform/Vorpex/ScriptingImage.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>

namespace Nuvra::Vorpex
{
namespace
{
struct RegistryState
{
    Mutex m_Lock;
    std::vector<ScriptingClass*> m_Classes;
    // Records being described, by their slot; only the thread holding the
    // lock reads or writes this list.
    std::vector<std::pair<ClassSlot*, ScriptingClass*>> m_UnderConstruction;
};

RegistryState& GetState()
{
    // Never destroyed: records are asked for until the process ends.
    static RegistryState* state = NUVRA_NEW(RegistryState, kMemScriptRuntime)();
    return *state;
}

ScriptingClass* NewRecord(const ClassDescription& description)
{
    ScriptingClass* klass = NUVRA_NEW(ScriptingClass, kMemScriptRuntime)();
    klass->m_Kind = description.m_Kind;
    klass->m_Namespace = description.m_Namespace != nullptr ? description.m_Namespace : "";
    klass->m_Name = description.m_Name != nullptr ? description.m_Name : "";
    klass->m_Image = GetOrCreateImage(description.m_Image != nullptr ? description.m_Image : "");
    klass->m_Flags = description.m_Flags;
    klass->m_Type.m_Class = klass;
    klass->m_ElementClass = klass;
    return klass;
}

// Instance fields must be listed in declaration order, which is the order of
// their offsets: the listed order is what script data is stored in.
void CheckFieldOrder(const ScriptingClass* klass)
{
    int previousOffset = -1;
    for (const ScriptingField* field : klass->m_Fields)
    {
        if (field->IsStatic())
            continue;
        if (field->m_Offset <= previousOffset)
        {
            ErrorString(FormatString("Fields of managed class '%s' are not listed in declaration order (at '%s')",
                                     klass->FullName().c_str(), field->m_Name.c_str())
                            .c_str());
            return;
        }
        previousOffset = field->m_Offset;
    }
}
} // namespace

Mutex& ClassRegistry::GetLock()
{
    return GetState().m_Lock;
}

ScriptingClass* ClassRegistry::BeginClass(ClassSlot& slot, const ClassDescription& description, bool& isNew)
{
    RegistryState& state = GetState();
    isNew = false;
    if (ScriptingClass* published = slot.load(std::memory_order_relaxed))
        return published;
    for (const auto& [underConstructionSlot, klass] : state.m_UnderConstruction)
    {
        if (underConstructionSlot == &slot)
            return klass;
    }
    ScriptingClass* klass = NewRecord(description);
    state.m_UnderConstruction.emplace_back(&slot, klass);
    isNew = true;
    return klass;
}

void ClassRegistry::FinishClass(ClassSlot& slot, ScriptingClass* klass)
{
    RegistryState& state = GetState();
    CheckFieldOrder(klass);
    AddInternalClass(klass);
    std::erase_if(state.m_UnderConstruction, [&](const auto& entry) { return entry.first == &slot; });
    // Release: a thread that sees the pointer in the slot sees the whole record.
    slot.store(klass, std::memory_order_release);
}

ScriptingClass* ClassRegistry::NewInternalClass(const ClassDescription& description)
{
    return NewRecord(description);
}

void ClassRegistry::AddInternalClass(ScriptingClass* klass)
{
    GetState().m_Classes.push_back(klass);
    // Generic instances and array classes are reached through their
    // definition or element class, never by name.
    if (klass->m_IsGenericInstance || klass->IsArray())
        return;
    // A second class of a name its image already holds would be shadowed
    // silently (look-ups answer the first), so content naming it would get
    // the other class: it is refused, loudly. Its record still serves the
    // C++ code that made it.
    const ScriptingClass* existing = klass->m_Image->FindClass(klass->m_Namespace.c_str(), klass->m_Name.c_str());
    if (existing != nullptr && existing->FullName() == klass->FullName())
    {
        ErrorString(FormatString("Managed class '%s' is registered twice in '%s': the second registration is refused",
                                 klass->FullName().c_str(), klass->m_Image->GetName())
                        .c_str());
        return;
    }
    klass->m_Image->AddClass(klass);
}

const std::vector<ScriptingClass*>& ClassRegistry::GetClasses()
{
    return GetState().m_Classes;
}

ScriptingClass* ClassRegistry::GetGenericDefinition(ScriptingClass* instance, int parameterCount)
{
    ScopedMutexLock lock(GetLock());
    if (ScriptingClass* existing = instance->m_Image->FindClass(instance->m_Namespace.c_str(), instance->m_Name.c_str()))
        return existing;
    ScriptingClass* definition = NewRecord(ClassDescription{ClassKind::kGenericDefinition, instance->m_Namespace.c_str(),
                                                            instance->m_Name.c_str(), instance->m_Image->GetName(),
                                                            instance->m_Flags});
    definition->m_Parent = instance->m_Parent;
    definition->m_Type.m_Code = kTypeCodeClass;
    definition->m_ValueSize = kReferenceSize;
    definition->m_InstanceSize = instance->m_InstanceSize;
    // The definition's parameters, as classes of their own (reflection lists
    // them as generic parameters).
    for (int i = 0; i < parameterCount; ++i)
    {
        const std::string parameterName = i == 0 ? std::string("T") : "T" + std::to_string(i);
        ScriptingClass* parameter = NewRecord(
            ClassDescription{ClassKind::kReference, "", parameterName.c_str(), instance->m_Image->GetName(), 0});
        parameter->m_IsGenericParameter = true;
        parameter->m_Type.m_Code = kTypeCodeGenericParameter;
        parameter->m_ValueSize = kReferenceSize;
        definition->m_GenericArguments.push_back(parameter);
    }
    AddInternalClass(definition);
    return definition;
}
} // namespace Nuvra::Vorpex
