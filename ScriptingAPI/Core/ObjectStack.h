#pragma once
// NuvraEngine.ObjectStack: a last-in, first-out stack of objects of any
// class, the stack the GUI keeps its open scroll views and layout groups on.
//
//   ObjectStack* open = Vorpex::New<ObjectStack>();
//   open->Push(group);
//   GUILayoutGroup* top = static_cast<GUILayoutGroup*>(open->Peek());
//   open->Pop();   // InvalidOperationException when empty
//
// Main thread only.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class ObjectStack : public System::Object
{
    VORPEX_CLASS(ObjectStack, System::Object)

    void ManagedConstructor() override;

    void Push(System::Object* item);
    // Both raise System.InvalidOperationException on an empty stack.
    System::Object* Pop();
    System::Object* Peek();
    int32_t get_Count() { return m_Items->GetCount(); }
    void Clear() { m_Items->Clear(); }

    // Bottom first.
    System::Collections::Generic::List<System::Object*>* m_Items;
};
VORPEX_MANAGED_NAME(ObjectStack, "NuvraEngine.ObjectStack")

void RegisterObjectStackApiClasses();
} // namespace NuvraEngine
