/*
 * Answers questions about class, field and method records: kind, ancestry, attributes, members by
 * name, and the printed name. The look-ups start at the class itself and follow m_Parent upwards,
 * so what a derived class declares is found before a base's member of the same name. Nothing here
 * changes a record or takes a lock.
 */
#include "Platform/Vorpex/ScriptingClass.h"

#include "Platform/Vorpex/ManagedObject.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Vorpex
{
namespace
{
bool Contains(const std::vector<ScriptingClass*>& classes, const ScriptingClass* candidate)
{
    // Compares record addresses, so an attribute class matches itself alone and not a class
    // derived from it.
    return std::find(classes.begin(), classes.end(), candidate) != classes.end();
}
} // namespace

bool ScriptingField::IsStatic() const
{
    return (m_Attributes & kFieldStatic) != 0;
}

bool ScriptingField::HasAttribute(const ScriptingClass* attributeClass) const
{
    return Contains(m_CustomAttributes, attributeClass);
}

bool ScriptingMethod::IsStatic() const
{
    return (m_Attributes & kMethodStatic) != 0;
}

bool ScriptingMethod::HasAttribute(const ScriptingClass* attributeClass) const
{
    return Contains(m_CustomAttributes, attributeClass);
}

bool ScriptingClass::IsValueType() const
{
    return m_Kind == ClassKind::kValueType || m_Kind == ClassKind::kEnum || m_Kind == ClassKind::kPrimitive;
}

bool ScriptingClass::DerivesFrom(const ScriptingClass* candidate) const
{
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        if (klass == candidate)
            return true;
    }
    return false;
}

bool ScriptingClass::IsSubclassOf(const ScriptingClass* candidate) const
{
    // DerivesFrom would answer false for null by itself, but the IsInterface call further down
    // dereferences the candidate.
    if (candidate == nullptr)
        return false;
    // The own chain first: most casts name the object's class or a base,
    // and the root class's record is a call of its own.
    if (DerivesFrom(candidate) || candidate == System::Object::VorpexClass())
        return true;
    // The base chain is already ruled out, so only an interface can still match; failed casts to
    // ordinary classes end here without touching the interface lists.
    if (!candidate->IsInterface())
        return false;
    // Interfaces of this class and its bases, and the interfaces those extend.
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        for (const ScriptingClass* implemented : klass->m_Interfaces)
        {
            // The recursion covers both the listed interface and those it extends. If C lists IB
            // and IB lists IA, asking C for IA fails on IB's own chain, then finds IA in IB's
            // list.
            if (implemented->IsSubclassOf(candidate))
                return true;
        }
    }
    return false;
}

bool ScriptingClass::HasAttribute(const ScriptingClass* attributeClass) const
{
    return Contains(m_CustomAttributes, attributeClass);
}

ScriptingField* ScriptingClass::FieldByName(const char* name) const
{
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        for (ScriptingField* field : klass->m_Fields)
        {
            // Compares text, not addresses; the name must not be null.
            if (field->m_Name == name)
                return field;
        }
    }
    return nullptr;
}

ScriptingMethod* ScriptingClass::FindMethod(const char* name, int parameterCount, uint32_t flags) const
{
    for (const ScriptingClass* klass = this; klass != nullptr; klass = klass->m_Parent)
    {
        for (ScriptingMethod* method : klass->m_Methods)
        {
            if (method->m_IsGenericDefinition || method->m_Name != name)
                continue;
            if (parameterCount != -1 && method->ParameterCount() != parameterCount)
                continue;
            if ((flags & kFindMethodInstanceOnly) && method->IsStatic())
                continue;
            if ((flags & kFindMethodStaticOnly) && !method->IsStatic())
                continue;
            // Applies on top of parameterCount: with -1 it narrows the search to methods without
            // parameters, while with a count of 2 nothing can match.
            if ((flags & kFindMethodNoParameters) && method->ParameterCount() != 0)
                continue;
            return method;
        }
        if (flags & kFindMethodThisClassOnly)
            break;
    }
    return nullptr;
}

std::string ScriptingClass::FullName() const
{
    if (IsArray())
    {
        // The element's name comes first and the loop adds rank minus one commas: rank 3 over N.A
        // gives "N.A[,,]".
        std::string name = m_ElementClass->FullName() + "[";
        for (int i = 1; i < m_Rank; ++i)
            name += ',';
        return name + "]";
    }
    std::string name;
    // A nested class takes its prefix from the declaring class, which brings the namespace along;
    // its own m_Namespace is not read.
    if (m_DeclaringClass != nullptr)
        name = m_DeclaringClass->FullName() + "/";
    else if (!m_Namespace.empty())
        name = m_Namespace + ".";
    name += m_Name;
    if (m_IsGenericInstance)
    {
        name += '<';
        for (size_t i = 0; i < m_GenericArguments.size(); ++i)
        {
            if (i > 0)
                name += ',';
            // Arguments are written with their full names, so nesting works out by recursion:
            // "N.Pair`2<N.A,N.Box`1<N.B>>".
            name += m_GenericArguments[i]->FullName();
        }
        name += '>';
    }
    return name;
}
} // namespace Nuvra::Vorpex
