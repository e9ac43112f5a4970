#include "Platform/Vorpex/CustomAttributes.h"

#include "Platform/Vorpex/GCVector.h"

namespace Nuvra::Vorpex
{
namespace
{
System::Array* MakeAttributes(const std::vector<CustomAttributeRecord>& records, ScriptingClass* attributeClass)
{
    // The objects are made before the array is sized; the collector sees
    // them in the traceable vector meanwhile.
    GCVector<System::Object*> made;
    for (const CustomAttributeRecord& record : records)
    {
        if (record.m_Class == nullptr || !record.m_Class->DerivesFrom(attributeClass) || record.m_Create == nullptr)
            continue;
        if (System::Object* attribute = record.m_Create())
            made.push_back(attribute);
    }
    System::Array* array = NewArray(attributeClass, static_cast<int32_t>(made.size()));
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < made.size(); ++i)
        *static_cast<System::Object**>(array->GetElementAddress(static_cast<int32_t>(i), kReferenceSize)) = made[i];
    return array;
}
} // namespace

System::Array* GetDeclaredCustomAttributes(ScriptingClass* klass, ScriptingClass* attributeClass)
{
    if (klass == nullptr || attributeClass == nullptr)
        return nullptr;
    return MakeAttributes(klass->m_AttributeRecords, attributeClass);
}

System::Array* GetDeclaredCustomAttributes(ScriptingField* field, ScriptingClass* attributeClass)
{
    if (field == nullptr || attributeClass == nullptr)
        return nullptr;
    return MakeAttributes(field->m_AttributeRecords, attributeClass);
}
} // namespace Nuvra::Vorpex
