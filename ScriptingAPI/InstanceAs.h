#pragma once
// The class test of managed code's `is` and `as` for a reference whose
// class is not known: ManagedAs converts a reference known to be a T (a
// plain cast for classes, true for any object), CheckedCast raises on a
// mismatch; these answer no instead.
//
//   if (EnemyCharacter* enemy = InstanceAs<EnemyCharacter>(receiver)) ...

namespace System
{
class Object;
}
namespace Nuvra::Vorpex
{
class ScriptingClass;
}

namespace NuvraEngine
{
// Whether the object's class is the target's or derives from it (false for
// null).
bool IsInstanceOf(System::Object* object, Nuvra::Vorpex::ScriptingClass* target);
// The object as T when it is one, else null.
template <class T>
T* InstanceAs(System::Object* object)
{
    return IsInstanceOf(object, T::VorpexClass()) ? static_cast<T*>(object) : nullptr;
}
} // namespace NuvraEngine
