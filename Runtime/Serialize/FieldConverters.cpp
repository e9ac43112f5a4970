/*
 * Builds and searches a table that maps a pair of type names, stored and current, to a function
 * converting one primitive field. Each function is an instance of ConvertNumber, which pulls the
 * stored value out of the guided reader and writes the converted one through an untyped pointer.
 * Registration fills the table from empty, and lookups scan only the filled part. The table is
 * shared file-level state without a lock, so filling and clearing must not overlap a lookup.
 */
#include "Runtime/Serialize/FieldConverters.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace Nuvra
{
namespace
{
// The destination must really point to a Current, since nothing here checks it; the name pair the
// converter was registered under is what vouches for the type.
template <class Stored, class Current> bool ConvertNumber(void* destination, TypeTreeGuidedReader& reader)
{
    Stored stored{};
    reader.ReadStoredValue(stored);
    Current& current = *static_cast<Current*>(destination);
    // A stored int8_t -1 widens to 64 one-bits and becomes 65535 in a uint16_t; a stored uint8_t
    // 255 widens to 255 and stays 255 there.
    if constexpr (std::is_integral_v<Stored> && std::is_integral_v<Current>)
    {
        // Widen by the stored type's signedness, then keep the low bytes.
        const uint64_t widened = std::is_signed_v<Stored> ? static_cast<uint64_t>(static_cast<int64_t>(stored))
                                                          : static_cast<uint64_t>(stored);
        if constexpr (std::is_same_v<Current, bool>)
            current = widened != 0;
        else
            current = static_cast<Current>(widened);
    }
    else
    {
        current = static_cast<Current>(stored);
    }
    return true;
}

struct ConverterEntry
{
    const char* m_StoredType;
    const char* m_CurrentType;
    FieldConverter m_Converter;
};

// A stored "bool" is one byte holding 0 or 1; reading it as a byte keeps a
// damaged value from becoming an invalid bool.
template <class T> struct StoredInteger
{
    using Type = T;
};
template <> struct StoredInteger<bool>
{
    using Type = uint8_t;
};

// Three single entries plus eight integer rows of nine: 3 + 8 * 9 = 75. A new row or entry needs
// this raised, because Add drops what does not fit without a word.
constexpr size_t kConverterCapacity = 75;
std::array<ConverterEntry, kConverterCapacity> s_Converters{};
size_t s_ConverterCount = 0;

void Add(const char* storedType, const char* currentType, FieldConverter converter)
{
    if (s_ConverterCount < kConverterCapacity)
        s_Converters[s_ConverterCount++] = ConverterEntry{storedType, currentType, converter};
}

// The comma fold runs left to right, so the column counter pairs the nth name with the nth type.
// Both lists must keep the same order, or a name would lead to a converter that writes another
// width.
template <class Stored, class... Currents> void AddIntegerRow(const char* storedType, const char* const (&names)[9])
{
    size_t column = 0;
    (Add(storedType, names[column++], &ConvertNumber<typename StoredInteger<Stored>::Type, Currents>), ...);
}

template <class Stored> void AddIntegerRow(const char* storedType)
{
    static constexpr const char* kCurrentNames[9] = {"UInt64", "SInt64", "int",    "unsigned int", "UInt16",
                                                     "SInt16", "UInt8",  "SInt8", "bool"};
    AddIntegerRow<Stored, uint64_t, int64_t, int32_t, uint32_t, uint16_t, int16_t, uint8_t, int8_t, bool>(
        storedType, kCurrentNames);
}
} // namespace

void RegisterFieldConverters()
{
    // Starting from empty lets a repeated call refill the table instead of running into its
    // capacity.
    ClearFieldConverters();
    Add("float", "double", &ConvertNumber<float, double>);
    Add("double", "float", &ConvertNumber<double, float>);
    Add("int", "float", &ConvertNumber<int32_t, float>);
    AddIntegerRow<uint64_t>("UInt64");
    AddIntegerRow<int32_t>("int");
    AddIntegerRow<uint32_t>("unsigned int");
    AddIntegerRow<uint16_t>("UInt16");
    AddIntegerRow<int16_t>("SInt16");
    AddIntegerRow<uint8_t>("UInt8");
    AddIntegerRow<int8_t>("SInt8");
    AddIntegerRow<bool>("bool");
}

void ClearFieldConverters()
{
    s_ConverterCount = 0;
}

FieldConverter FindFieldConverter(const char* storedType, const char* currentType)
{
    // Looked up only for fields whose type changed: a scan of the table is
    // cheap beside the rest of such a read.
    for (size_t i = 0; i < s_ConverterCount; ++i)
    {
        const ConverterEntry& entry = s_Converters[i];
        if (std::strcmp(entry.m_StoredType, storedType) == 0 && std::strcmp(entry.m_CurrentType, currentType) == 0)
            return entry.m_Converter;
    }
    return nullptr;
}

size_t GetFieldConverterCount()
{
    return s_ConverterCount;
}
} // namespace Nuvra
