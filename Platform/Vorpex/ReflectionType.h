#pragma once
// System.Type: the reflection object of a class. One per class, made on
// first request and never collected.

#include "Platform/Vorpex/ManagedObject.h"

namespace System
{
class Type : public Object
{
public:
    using VorpexBase = Object;
    static Nuvra::Vorpex::ScriptingClass* VorpexClass();
    Nuvra::Vorpex::ScriptingClass* GetRepresentedClass() const { return m_RepresentedClass; }

private:
    friend Type* TypeObjectOf(Nuvra::Vorpex::ScriptingClass*);
    Nuvra::Vorpex::ScriptingClass* m_RepresentedClass;
};

// The class's reflection object; null for a null class.
Type* TypeObjectOf(Nuvra::Vorpex::ScriptingClass* klass);
} // namespace System
