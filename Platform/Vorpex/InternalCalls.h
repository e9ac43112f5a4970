#pragma once
// The internal-call table: the native functions the managed API reaches by
// name. The engine registers each function under its registration name
// ("NuvraEngine.Time::get_time": managed class, "::", method, no parameter
// list) before the runtime starts; a managed wrapper resolves its lookup
// signature ("NuvraEngine.Time::get_time()") on first use, by the full text
// and then by the text before "(" (InternalCallSlot.h).
//
//   AddInternalCall("NuvraEngine.Time::get_time", AsInternalCallFunction(&Time_get_time), &typeid(float()));
//   InternalCallEntry entry = ResolveInternalCall("NuvraEngine.Time::get_time()");
//
// There is no removal; a name registered again takes the new function.

#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace Nuvra::Vorpex
{
// Functions are kept as one generic pointer type and converted back to their
// real type by the wrapper that calls them.
using InternalCallFunction = void (*)();

template <class R, class... A>
InternalCallFunction AsInternalCallFunction(R (*function)(A...))
{
    return reinterpret_cast<InternalCallFunction>(function);
}

struct InternalCallEntry
{
    InternalCallFunction m_Function = nullptr;
    // The C++ type of the native function, when the registration said it:
    // the wrapper refuses a function of another type instead of calling it.
    const std::type_info* m_FunctionType = nullptr;
};

// name lives for the whole process (a literal); it is not copied.
void AddInternalCall(const char* name, InternalCallFunction function, const std::type_info* functionType);
// The entry of the full signature, else of the text before its first "(";
// an empty entry when neither is registered.
InternalCallEntry ResolveInternalCall(const char* signature);
bool IsInternalCallRegistered(const char* name);
size_t GetInternalCallCount();
// Every registered name, in order.
std::vector<std::string> GetInternalCallNames();
} // namespace Nuvra::Vorpex
