#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

#include <cstdlib>

namespace Nuvra
{
void InitCleanupTable::Add(InitCleanupFunction initFunction, InitCleanupFunction cleanupFunction, int32_t order,
                           void* userData)
{
    if (m_Count >= kMaxRecords)
        std::abort();
    m_Records[m_Count++] = Record{order, userData, initFunction, cleanupFunction, false};
}

void InitCleanupTable::SortByOrder()
{
    // Insertion sort: stable, so records of equal order run in the order in
    // which they were added, and it needs no memory (this runs before most
    // of the engine exists).
    for (uint32_t i = 1; i < m_Count; ++i)
    {
        const Record record = m_Records[i];
        uint32_t j = i;
        for (; j > 0 && m_Records[j - 1].m_Order > record.m_Order; --j)
            m_Records[j] = m_Records[j - 1];
        m_Records[j] = record;
    }
}

void InitCleanupTable::RunInitialization()
{
    // An initialisation function that starts a pass of its own would sort
    // the table under the running pass; the running pass already picks up
    // whatever it adds.
    if (m_IsInitializing)
        return;
    m_IsInitializing = true;
    SortByOrder();
    for (uint32_t i = 0; i < m_Count; ++i) // m_Count is read again: additions run in this pass
    {
        Record& record = m_Records[i];
        if (record.m_Init == nullptr || record.m_Done)
            continue;
        record.m_Done = true;
        record.m_Init(record.m_UserData);
    }
    m_IsInitializing = false;
}

void InitCleanupTable::RunCleanup()
{
    for (uint32_t i = m_Count; i > 0; --i)
    {
        const Record& record = m_Records[i - 1];
        if (record.m_Cleanup != nullptr)
            record.m_Cleanup(record.m_UserData);
    }
}

namespace
{
constinit InitCleanupTable s_ProcessTable;
} // namespace

InitCleanupTable& InitCleanupRegistry::GetTable() { return s_ProcessTable; }

void InitCleanupRegistry::Add(InitCleanupFunction initFunction, InitCleanupFunction cleanupFunction, int32_t order,
                              void* userData)
{
    s_ProcessTable.Add(initFunction, cleanupFunction, order, userData);
}

void InitCleanupRegistry::RunInitialization() { s_ProcessTable.RunInitialization(); }

void InitCleanupRegistry::RunCleanup() { s_ProcessTable.RunCleanup(); }
} // namespace Nuvra
