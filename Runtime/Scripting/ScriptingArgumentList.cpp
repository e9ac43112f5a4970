/*
 * Fills the slots a managed call reads its arguments from: each Add method claims the next slot
 * through Append, which records its address and kind, and then writes the value. The address is
 * that of the slot, so it can be stored before the value is known.
 */
#include "Runtime/Scripting/ScriptingArgumentList.h"

#include "Runtime/Core/Logging/LogAssert.h"

namespace Nuvra
{
ScriptingArgumentList::Value* ScriptingArgumentList::Append(ArgumentKind kind)
{
    if (m_Count >= kMaxArguments)
    {
        ErrorString("A managed call takes at most 10 arguments; the argument is dropped");
        return nullptr;
    }
    Value* value = &m_Values[m_Count];
    m_Pointers[m_Count] = value;
    m_Kinds[m_Count] = kind;
    ++m_Count;
    return value;
}

void ScriptingArgumentList::AddInt(int32_t value)
{
    if (Value* slot = Append(kArgumentInt))
        slot->m_Int = value;
}

void ScriptingArgumentList::AddFloat(float value)
{
    if (Value* slot = Append(kArgumentFloat))
        slot->m_Float = value;
}

void ScriptingArgumentList::AddString(const char* utf8)
{
    // Tested before the string is created, so a full list makes no managed string only to drop it.
    // Past this test Append cannot return null, which is why its result is used unchecked below.
    if (m_Count >= kMaxArguments)
    {
        Append(kArgumentString); // reports the refusal
        return;
    }
    ScriptingObjectPtr text = utf8 != nullptr ? ScriptingStringNew(utf8) : nullptr;
    Append(kArgumentString)->m_Object = text;
}

void ScriptingArgumentList::AddObject(ScriptingObjectPtr object)
{
    if (Value* slot = Append(kArgumentObject))
        slot->m_Object = object;
}

void ScriptingArgumentList::Truncate(int count)
{
    // With five arguments, 3 leaves three, while 7 or -1 changes nothing.
    if (count >= 0 && count < m_Count)
        m_Count = count;
}
} // namespace Nuvra
