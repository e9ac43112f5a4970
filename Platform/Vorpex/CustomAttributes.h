#pragma once
// Custom attribute objects of a class or a field. A class lists its
// attributes with their constructor arguments (VORPEX_CLASS_ATTRIBUTE), a
// field likewise (VORPEX_FIELD_ATTRIBUTE); the objects are made
// anew each time they are asked for, as reflection does, so a caller may
// keep or change what it gets.
//
//   System::Array* found = Vorpex::GetDeclaredCustomAttributes(klass, RequiredComponentsAttribute::VorpexClass());
//   System::Type* type = Vorpex::TypeOf<NuvraEngine::ScriptBehaviour>();   // an attribute argument

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingClass.h"

namespace Nuvra::Vorpex
{
// The attributes declared on the class itself (not on its bases) whose class
// derives from attributeClass, in declaration order, as an array whose
// element class is attributeClass. An attribute that cannot be made is left
// out. Null for a null class or attribute class.
System::Array* GetDeclaredCustomAttributes(ScriptingClass* klass, ScriptingClass* attributeClass);
// The same for the attributes declared with arguments on one field
// (VORPEX_FIELD_ATTRIBUTE).
System::Array* GetDeclaredCustomAttributes(ScriptingField* field, ScriptingClass* attributeClass);

// Element index of such an array, as the attribute's own C++ class.
template <class A>
A* DeclaredAttributeAt(System::Array* attributes, int32_t index)
{
    return static_cast<A*>(*static_cast<System::Object**>(attributes->GetElementAddress(index, kReferenceSize)));
}

// The reflection object of T's class, for attribute arguments of type System.Type.
template <class T>
System::Type* TypeOf()
{
    return System::TypeObjectOf(T::VorpexClass());
}
} // namespace Nuvra::Vorpex
