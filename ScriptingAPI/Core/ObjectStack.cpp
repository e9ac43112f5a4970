/*
 * Keeps a last-in, first-out stack in a managed list whose last element is the top. Pop reads
 * through Peek, so one emptiness test serves both, and then shrinks the list by hand.
 * ManagedConstructor has to run first, because it creates the list that the other methods use
 * without a null test.
 */
#include "ScriptingAPI/Core/ObjectStack.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace NuvraEngine
{
namespace
{
[[noreturn]] void RaiseEmptyStack()
{
    Nuvra::Vorpex::RaiseException(System::InvalidOperationException::VorpexClass(), "Stack empty.");
}
} // namespace

void ObjectStack::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    m_Items = Nuvra::Vorpex::New<System::Collections::Generic::List<System::Object*>>();
}

void ObjectStack::Push(System::Object* item)
{
    m_Items->Add(item);
}

System::Object* ObjectStack::Pop()
{
    // Raises on an empty stack before anything is changed.
    System::Object* top = Peek();
    // The slot is cleared so the stack keeps nothing it no longer holds.
    (*m_Items)[m_Items->m_Size - 1] = nullptr;
    // With three items, slot 2 was cleared above and the size now becomes 2.
    --m_Items->m_Size;
    ++m_Items->m_Version;
    return top;
}

System::Object* ObjectStack::Peek()
{
    if (m_Items->GetCount() == 0)
        RaiseEmptyStack();
    return (*m_Items)[m_Items->GetCount() - 1];
}

VORPEX_BEGIN_CLASS(ObjectStack, "NuvraEngine", "ObjectStack", kEngineImageName, kTypeAttributeSealed)
    VORPEX_FIELD(m_Items, kFieldPrivate)
    VORPEX_METHOD(Push)
    VORPEX_METHOD(Pop)
    VORPEX_METHOD(Peek)
    VORPEX_METHOD(get_Count)
    VORPEX_METHOD(Clear)
VORPEX_END_CLASS()

void RegisterObjectStackApiClasses()
{
    ObjectStack::VorpexClass();
}
} // namespace NuvraEngine
