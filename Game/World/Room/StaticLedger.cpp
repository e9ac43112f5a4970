/*
 * Keeps two static tables of counters and moves amounts between them by key. Operations start the
 * statics on first use through StaticInit, which does nothing once they are ready. Reads go
 * through Read, which raises for an unknown key, while the setters create the key; a key must
 * therefore be set in both tables before Spend or Transfer can use it.
 */
#include "Game/World/Room/StaticLedger.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

namespace Game
{
namespace
{
constexpr size_t kTableCapacity = 10;

std::string KeyText(System::String* key)
{
    if (key == nullptr)
        Nuvra::Vorpex::RaiseException(System::ArgumentNullException::VorpexClass(), "Value cannot be null.");
    // Keys are stored as UTF-8 text, so two string objects with the same text reach the same
    // counter.
    return Nuvra::Vorpex::StringToUtf8(key).c_str();
}

// Lifted arithmetic: missing on either side gives missing.
StaticLedger::Count Add(StaticLedger::Count a, StaticLedger::Count b)
{
    if (!a || !b)
        return std::nullopt;
    return *a + *b;
}
} // namespace

void StaticLedger::StaticInit()
{
    if (s_Ready)
        return;
    s_Ready = true;
    s_Limit = 100;
    s_Step = 2;
    s_Tuning = {10.0f, 1.5f, 20.0f, 0.5f, 1.0f};
    s_Label = "Ledger";
    s_Enabled = false;
    // Fresh tables make Reset drop every key, not just zero the counters.
    s_First = Table();
    s_Second = Table();
    s_First.reserve(kTableCapacity);
    s_Second.reserve(kTableCapacity);
}

void StaticLedger::Reset()
{
    // Without clearing the flag, StaticInit would return at once.
    s_Ready = false;
    StaticInit();
}

StaticLedger::Count& StaticLedger::Read(Table& table, System::String* key)
{
    StaticInit();
    // A lookup with find leaves the table unchanged when the key is unknown; the index operator
    // would insert it.
    auto found = table.find(KeyText(key));
    if (found == table.end())
        Nuvra::Vorpex::RaiseException(System::Collections::Generic::KeyNotFoundException::VorpexClass(),
                                      kMissingKey);
    return found->second;
}

void StaticLedger::Spend(System::String* key)
{
    Transfer(key, 1);
}

void StaticLedger::Transfer(System::String* key, Count amount)
{
    // Both reads come first, so a missing key changes neither table.
    Count& first = Read(s_First, key);
    Count& second = Read(s_Second, key);
    // With first 3 and second 0, an amount of 2 leaves 1 and 2. A counter missing on one side
    // stays missing, while the other side still changes.
    first = Add(first, amount ? Count(-*amount) : std::nullopt);
    second = Add(second, amount);
}

void StaticLedger::ResetSecond(System::String* key)
{
    SetSecond(key, 0);
}

StaticLedger::Count StaticLedger::GetFirst(System::String* key)
{
    return Read(s_First, key);
}

StaticLedger::Count StaticLedger::GetSecond(System::String* key)
{
    return Read(s_Second, key);
}

void StaticLedger::SetFirst(System::String* key, Count value)
{
    StaticInit();
    s_First[KeyText(key)] = value;
}

void StaticLedger::SetSecond(System::String* key, Count value)
{
    StaticInit();
    s_Second[KeyText(key)] = value;
}
} // namespace Game
