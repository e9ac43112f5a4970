#include "Platform/Vorpex/InternalCallSlot.h"

#include "Platform/Vorpex/SystemExceptions.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/Mutex.h"

#include <map>
#include <string_view>

namespace Nuvra::Vorpex
{
namespace
{
struct InternalCallTable
{
    // Registration fills the table before the first managed call in the
    // player, but modules and tests may register later, while other threads
    // resolve; a lock costs nothing on a path each wrapper takes once.
    Mutex m_Mutex;
    // Keyed by the registered literal itself, ordered so that a look-up by a
    // prefix of a longer text needs no copy.
    std::map<std::string_view, InternalCallEntry, std::less<>> m_Entries;
};

InternalCallTable& GetTable()
{
    // Never destroyed: wrappers may resolve until the process ends.
    static InternalCallTable* table = NUVRA_NEW(InternalCallTable, kMemScriptRuntime)();
    return *table;
}

InternalCallEntry FindLocked(InternalCallTable& table, std::string_view name)
{
    auto found = table.m_Entries.find(name);
    return found != table.m_Entries.end() ? found->second : InternalCallEntry{};
}
} // namespace

void AddInternalCall(const char* name, InternalCallFunction function, const std::type_info* functionType)
{
    if (name == nullptr)
        return;
    InternalCallTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    table.m_Entries.insert_or_assign(std::string_view(name), InternalCallEntry{function, functionType});
}

InternalCallEntry ResolveInternalCall(const char* signature)
{
    if (signature == nullptr)
        return {};
    const std::string_view text(signature);
    InternalCallTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    InternalCallEntry entry = FindLocked(table, text);
    if (entry.m_Function != nullptr)
        return entry;
    const size_t open = text.find('(');
    if (open == std::string_view::npos)
        return {};
    return FindLocked(table, text.substr(0, open));
}

bool IsInternalCallRegistered(const char* name)
{
    if (name == nullptr)
        return false;
    InternalCallTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    return table.m_Entries.find(std::string_view(name)) != table.m_Entries.end();
}

InternalCallFunction ResolveInternalCallOrRaise(const char* signature, const std::type_info& expectedType)
{
    const InternalCallEntry entry = ResolveInternalCall(signature);
    if (entry.m_Function != nullptr && entry.m_FunctionType != nullptr && *entry.m_FunctionType != expectedType)
    {
        ErrorString(FormatString("Internal call '%s' is registered with a native function of another type", signature)
                        .c_str());
        RaiseException(System::MissingMethodException::VorpexClass(), signature);
    }
    if (entry.m_Function == nullptr)
        RaiseException(System::MissingMethodException::VorpexClass(), signature);
    return entry.m_Function;
}

size_t GetInternalCallCount()
{
    InternalCallTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    return table.m_Entries.size();
}
std::vector<std::string> GetInternalCallNames()
{
    InternalCallTable& table = GetTable();
    ScopedMutexLock lock(table.m_Mutex);
    std::vector<std::string> names;
    names.reserve(table.m_Entries.size());
    for (const auto& [name, entry] : table.m_Entries)
        names.emplace_back(name);
    return names;
}
} // namespace Nuvra::Vorpex
