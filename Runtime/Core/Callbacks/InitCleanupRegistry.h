#pragma once
// InitCleanupRegistry: the table of start-up and clean-up functions that
// units register during static initialisation and that the runtime runs when
// it starts and stops. Static initialisation does nothing else: process-wide
// objects are made here (or on first use), never by static constructors with
// side effects.
//
//   void CreateThing(void*);  void DestroyThing(void*);
//   static InitCleanupRegistration s_Thing(&CreateThing, &DestroyThing, 0, nullptr);
//   ...
//   InitCleanupRegistry::RunInitialization();   // RuntimeInitialize: by order, ascending
//   InitCleanupRegistry::RunCleanup();          // RuntimeCleanup: the reverse
//
// The table is used during static initialisation and on the main thread
// during start-up and shut-down only; it has no lock.

#include <cstdint>

namespace Nuvra
{
using InitCleanupFunction = void (*)(void* userData);

// One table of records. The process has one (InitCleanupRegistry); tests
// make their own.
class InitCleanupTable
{
public:
    static constexpr uint32_t kMaxRecords = 350;

    constexpr InitCleanupTable() = default;
    InitCleanupTable(const InitCleanupTable&) = delete;
    InitCleanupTable& operator=(const InitCleanupTable&) = delete;

    // Appends a record; either function may be null. A 351st record stops
    // the process at once: only the program itself can register that many.
    void Add(InitCleanupFunction initFunction, InitCleanupFunction cleanupFunction, int32_t order, void* userData);

    // Sorts the records by order, ascending (records of equal order keep the
    // order in which they were added), then calls every initialisation
    // function not yet called. Records added by an initialisation function
    // run in the same pass; a second call runs only records added since.
    void RunInitialization();
    // Calls every clean-up function, from the last record to the first.
    void RunCleanup();

    uint32_t GetCount() const { return m_Count; }

private:
    struct Record
    {
        int32_t m_Order;
        void* m_UserData;
        InitCleanupFunction m_Init;
        InitCleanupFunction m_Cleanup;
        bool m_Done;
    };

    void SortByOrder();

    Record m_Records[kMaxRecords] = {};
    uint32_t m_Count = 0;
    bool m_IsInitializing = false;
};

// The process's table, constant-initialised so that any static initialiser
// may register, whatever the order of units.
struct InitCleanupRegistry
{
    static void Add(InitCleanupFunction initFunction, InitCleanupFunction cleanupFunction, int32_t order,
                    void* userData);
    static void RunInitialization();
    static void RunCleanup();
    static InitCleanupTable& GetTable();
};

// A static object whose construction adds one record to the process table.
class InitCleanupRegistration
{
public:
    InitCleanupRegistration(InitCleanupFunction initFunction, InitCleanupFunction cleanupFunction, int32_t order,
                            void* userData)
    {
        InitCleanupRegistry::Add(initFunction, cleanupFunction, order, userData);
    }
};
} // namespace Nuvra
