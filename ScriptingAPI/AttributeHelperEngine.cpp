/*
 * Answers attribute questions about script classes by climbing the m_Parent links and reading, at
 * each step, the attributes that one class declares. Two queries share WalkStart and WalkBase;
 * GetRequiredComponents runs its own loop because it must tell arriving at ScriptBehaviour from
 * arriving at the root, which WalkBase both reports as null. No state is kept between calls.
 */
#include "ScriptingAPI/AttributeHelperEngine.h"

#include "Platform/Vorpex/CustomAttributes.h"
#include "Platform/Vorpex/GCVector.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <vector>

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::ScriptingClass;

// The next class of a walk: null at the root and at ScriptBehaviour.
ScriptingClass* WalkBase(ScriptingClass* klass)
{
    ScriptingClass* base = klass != nullptr ? klass->m_Parent : nullptr;
    return base == ScriptBehaviour::VorpexClass() ? nullptr : base;
}

// A null type and ScriptBehaviour itself both give an empty walk, so callers need no null check of
// their own.
ScriptingClass* WalkStart(System::Type* type)
{
    ScriptingClass* klass = type != nullptr ? type->GetRepresentedClass() : nullptr;
    return klass == ScriptBehaviour::VorpexClass() ? nullptr : klass;
}

System::Array* DeclaredAttributes(ScriptingClass* klass, ScriptingClass* attributeClass)
{
    // Bases are not searched here; inheritance comes from the callers' loops, which treat null and
    // an empty array alike.
    return Nuvra::Vorpex::GetDeclaredCustomAttributes(klass, attributeClass);
}
} // namespace

System::Type* AttributeHelperEngine::GetParentTypeDisallowingMultipleInclusion(System::Type* type)
{
    // Class records are plain memory, so the stack of the walk may be a
    // standard container.
    std::vector<ScriptingClass*> stack;
    for (ScriptingClass* klass = WalkStart(type); klass != nullptr; klass = WalkBase(klass))
        stack.push_back(klass);
    // The stack was filled from derived to base, so reading it backwards tests the base end first.
    // If B derives from A and both are marked, A is returned.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    {
        System::Array* found = DeclaredAttributes(*it, OnePerGameObjectAttribute::VorpexClass());
        if (found != nullptr && found->GetLength() > 0)
            return System::TypeObjectOf(*it);
    }
    return nullptr;
}

System::ArrayOf<System::Type*>* AttributeHelperEngine::GetRequiredComponents(System::Type* klass)
{
    if (klass == nullptr)
        return nullptr;
    bool haveList = false;
    Nuvra::Vorpex::GCVector<System::Type*> list;
    ScriptingClass* current = klass->GetRepresentedClass();
    while (current != nullptr && current != ScriptBehaviour::VorpexClass())
    {
        System::Array* attributes = DeclaredAttributes(current, RequiredComponentsAttribute::VorpexClass());
        // Advanced before the attributes are read, so in the loop below current is already the
        // parent of the class that declared them.
        current = current->m_Parent;
        int32_t count = attributes != nullptr ? attributes->GetLength() : 0;
        for (int32_t i = 0; i < count; ++i)
        {
            auto* attribute = Nuvra::Vorpex::DeclaredAttributeAt<RequiredComponentsAttribute>(attributes, i);
            // Holds when the sole attribute met so far sits on the class directly below
            // ScriptBehaviour; classes derived from it may have been passed if they declare none.
            if (!haveList && count == 1 && current == ScriptBehaviour::VorpexClass())
            {
                System::ArrayOf<System::Type*>* three = Nuvra::Vorpex::NewArray<System::Type*>(3);
                (*three)[0] = attribute->m_FirstType;
                (*three)[1] = attribute->m_SecondType;
                (*three)[2] = attribute->m_ThirdType;
                return three;
            }
            haveList = true;
            // Nulls are dropped and duplicates kept: (A, null, B) on a class and (A, null, null)
            // on its base give A, B, A.
            for (System::Type* type : {attribute->m_FirstType, attribute->m_SecondType, attribute->m_ThirdType})
                if (type != nullptr)
                    list.push_back(type);
        }
    }
    // An attribute whose slots are all null still sets haveList, so the list path can return an
    // empty array instead of null.
    if (!haveList)
        return nullptr;
    System::ArrayOf<System::Type*>* result = Nuvra::Vorpex::NewArray<System::Type*>(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        (*result)[static_cast<int32_t>(i)] = list[i];
    return result;
}

bool AttributeHelperEngine::CheckIsEditorScript(System::Type* klass)
{
    // The answer does not depend on which class matches, so the walk needs no stack and ends at
    // the first hit.
    for (ScriptingClass* current = WalkStart(klass); current != nullptr; current = WalkBase(current))
    {
        System::Array* found = DeclaredAttributes(current, RunInEditModeAttribute::VorpexClass());
        if (found != nullptr && found->GetLength() > 0)
            return true;
    }
    return false;
}

VORPEX_BEGIN_CLASS(AttributeHelperEngine, "NuvraEngine", "AttributeHelperEngine", kEngineImageName,
                   kTypeAttributeSealed | kTypeAttributeAbstract)
    VORPEX_METHOD_EX("GetParentTypeDisallowingMultipleInclusion", &Self::GetParentTypeDisallowingMultipleInclusion,
                     kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("GetRequiredComponents", &Self::GetRequiredComponents, kMethodPrivate | kMethodStatic)
    VORPEX_METHOD_EX("CheckIsEditorScript", &Self::CheckIsEditorScript, kMethodPrivate | kMethodStatic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
