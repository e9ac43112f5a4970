#pragma once
// The arguments of one managed call: at most ten, each a value slot, the
// pointer the runtime reads it through (at the value; for a reference, at
// the reference) and a kind code.
//
//   ScriptingArgumentList arguments;
//   arguments.AddInt(3);
//   arguments.AddString("Fire");
//   ScriptingMethodInvoke(method, instance, arguments.GetArguments(), &exception);
//
// The list holds managed references in its slots, so it lives on the stack
// of a thread attached to the runtime (never in heap memory), and it is not
// copied: its pointers point into itself.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdint>

namespace Nuvra
{
class ScriptingArgumentList
{
public:
    static constexpr int kMaxArguments = 10;

    enum ArgumentKind : uint8_t
    {
        kArgumentInt,
        kArgumentFloat,
        kArgumentString,
        kArgumentObject,
    };

    ScriptingArgumentList() { Init(); }
    ScriptingArgumentList(const ScriptingArgumentList&) = delete;
    ScriptingArgumentList& operator=(const ScriptingArgumentList&) = delete;

    // Empties the list.
    void Init() { m_Count = 0; }
    // An eleventh argument is refused with an error and leaves the list as it is.
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new managed string of the UTF-8 text (null: a null string).
    void AddString(const char* utf8);
    void AddObject(ScriptingObjectPtr object);

    int GetCount() const { return m_Count; }
    // Lowers the count (AdjustArgumentsToMethod); a count above the current one is ignored.
    void Truncate(int count);
    void** GetArguments() { return m_Pointers; }
    ArgumentKind GetKind(int index) const { return m_Kinds[index]; }

private:
    union Value
    {
        int32_t m_Int;
        float m_Float;
        ScriptingObjectPtr m_Object;
    };

    Value* Append(ArgumentKind kind);

    Value m_Values[kMaxArguments];
    void* m_Pointers[kMaxArguments];
    ArgumentKind m_Kinds[kMaxArguments];
    int m_Count;
};
} // namespace Nuvra
