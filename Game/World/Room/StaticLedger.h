#pragma once
// StaticLedger: counters per key in two tables, moved from the first to the
// second, with a few fixed tuning values beside them. A counter may be
// missing (no number at all), and arithmetic on a missing counter leaves it
// missing; reading a key that was never written raises
// KeyNotFoundException, as a dictionary's indexer does.
//
//   StaticLedger::SetFirst(key, 3);
//   StaticLedger::ResetSecond(key);     // second[key] = 0
//   StaticLedger::Spend(key);           // first 2, second 1
//   StaticLedger::Transfer(key, {});    // both missing now

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace System
{
class String;
}

namespace Game
{
class StaticLedger
{
public:
    using Count = std::optional<int32_t>;
    struct Tuning
    {
        float first;
        float second;
        float third;
        float fourth;
        float fifth;
    };

    // Sets the statics to their start values; called once before first use
    // (every operation calls it) and by tests to start over.
    static void StaticInit();
    static void Reset();

    // first[key] -= 1 and second[key] += 1.
    static void Spend(System::String* key);
    // first[key] -= amount and second[key] += amount; a missing amount
    // leaves both missing.
    static void Transfer(System::String* key, Count amount);
    // second[key] = 0, written even when the key is new.
    static void ResetSecond(System::String* key);

    static Count GetFirst(System::String* key);
    static Count GetSecond(System::String* key);
    static void SetFirst(System::String* key, Count value);
    static void SetSecond(System::String* key, Count value);

    static int32_t get_Limit() { return s_Limit; }
    static int32_t get_Step() { return s_Step; }
    static const Tuning& get_Tuning() { return s_Tuning; }
    static const char* get_Label() { return s_Label; }
    static bool get_Enabled() { return s_Enabled; }

    static constexpr const char* kMissingKey = "The given key was not present in the dictionary.";

private:
    using Table = std::unordered_map<std::string, Count>;
    static Count& Read(Table& table, System::String* key);

    static inline bool s_Ready = false;
    static inline int32_t s_Limit = 0;
    static inline int32_t s_Step = 0;
    static inline Tuning s_Tuning{};
    static inline const char* s_Label = "";
    static inline bool s_Enabled = false;
    static inline Table s_First;
    static inline Table s_Second;
};
} // namespace Game
