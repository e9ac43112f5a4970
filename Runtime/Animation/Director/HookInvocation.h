#pragma once
// A call of a script hook whose arguments the argument list type cannot
// carry (a frame record, a state info passed by reference): the caller
// hands one pointer per argument. The invocation still catches what the
// hook raises.
//
//   void* arguments[] = {&frameData};
//   HookInvocation invocation(method, receiver, arguments, 1);
//   invocation.Invoke(exception);

#include "Runtime/Scripting/ScriptingInvocation.h"

namespace Nuvra
{
class HookInvocation : public ScriptingInvocationNoArgs
{
public:
    HookInvocation(ScriptingMethodPtr method, ScriptingObjectPtr receiver, void** arguments, int count)
        : ScriptingInvocationNoArgs(method), m_HookArguments(arguments), m_HookArgumentCount(count)
    {
        m_Object = receiver;
    }
    ScriptingObjectPtr Invoke(ScriptingObjectPtr& exception) override
    {
        return Run(m_HookArguments, m_HookArgumentCount, exception);
    }

protected:
    void** CallArguments(int& count) override
    {
        count = m_HookArgumentCount;
        return m_HookArguments;
    }

private:
    void** m_HookArguments;
    int m_HookArgumentCount;
};
} // namespace Nuvra
