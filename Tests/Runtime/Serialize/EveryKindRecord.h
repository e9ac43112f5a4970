/*
 * Provides a struct with many kinds of plain field, a repeatable sample maker and an equality
 * test, so that a round trip can be checked by making a sample, writing it, reading it into
 * another record and comparing the two. One Transfer template serves reading and writing alike, so
 * the order of its calls is the stored layout. EveryKindInner supplies the struct elements nested
 * in an array. A new field has to go into Transfer, MakeSample and operator== together: one that
 * the comparison leaves out could be lost without a test noticing.
 */
#pragma once
// A record holding every kind of field a field list can transfer without
// object references: each primitive, byte fields with alignment, strings,
// arrays of numbers, strings, bools and structs, a pair, a map, engine math
// structs, a typeless byte run and a streaming location. The tests run it
// through every backend; the serialize benchmark reads arrays of it.
//
//   EveryKindRecord record = EveryKindRecord::MakeSample(7);   // distinct bytes per field
//   record.Transfer(writer);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Serialize/TypelessData.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace Nuvra
{
// The string in the middle gives elements different stored sizes, so an array of these cannot be
// skipped or read as a count times a fixed size.
struct EveryKindInner
{
    static constexpr const char* kTypeName = "EveryKindInner";

    int16_t m_Short = 0;
    EngineString m_Label;
    bool m_Enabled = false;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Label, "m_Label");
        transfer.Transfer(m_Enabled, "m_Enabled");
        // The bool takes a single byte; without padding here the next array element's m_Short
        // would start at an odd place.
        transfer.Align();
    }

    friend bool operator==(const EveryKindInner& a, const EveryKindInner& b)
    {
        return a.m_Short == b.m_Short && a.m_Label == b.m_Label && a.m_Enabled == b.m_Enabled;
    }
};

struct EveryKindRecord
{
    static constexpr const char* kTypeName = "EveryKindRecord";

    bool m_Flag = false;
    int8_t m_SByte = 0;
    uint8_t m_Byte = 0;
    char m_Char = 0;
    int16_t m_Short = 0;
    uint16_t m_UShort = 0;
    int32_t m_Int = 0;
    uint32_t m_UInt = 0;
    int64_t m_Long = 0;
    uint64_t m_ULong = 0;
    float m_Float = 0.0f;
    double m_Double = 0.0;
    // MakeSample leaves this untouched, so that a zero-length string is stored directly ahead of a
    // filled one.
    EngineString m_EmptyText;
    EngineString m_Text;
    dynamic_array<int32_t> m_Ints{kMemSerialization};
    dynamic_array<uint8_t> m_Bytes{kMemSerialization};
    dynamic_array<bool> m_Bools{kMemSerialization};
    dynamic_array<EngineString> m_Strings{kMemSerialization};
    dynamic_array<EveryKindInner> m_Inners{kMemSerialization};
    std::pair<int32_t, float> m_Pair{0, 0.0f};
    std::map<int32_t, EngineString> m_Names;
    Vector3f m_Position;
    ColorRGBA32 m_Color;
    dynamic_array<uint8_t> m_Blob{kMemSerialization};
    StreamingInfo m_StreamData;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Flag, "m_Flag");
        // The flag alone is one byte long and is padded by itself; the three one-byte fields after
        // it share one group and one Align.
        transfer.Align();
        transfer.Transfer(m_SByte, "m_SByte");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Transfer(m_Char, "m_Char");
        transfer.Align();
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_UShort, "m_UShort");
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_UInt, "m_UInt");
        transfer.Transfer(m_Long, "m_Long");
        transfer.Transfer(m_ULong, "m_ULong");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_EmptyText, "m_EmptyText");
        transfer.Transfer(m_Text, "m_Text");
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Bytes, "m_Bytes");
        // One-byte elements can end off a boundary. MakeSample gives m_Bytes three elements and
        // m_Bools five, so the Align after each array has padding to add.
        transfer.Align();
        transfer.Transfer(m_Bools, "m_Bools");
        transfer.Align();
        transfer.Transfer(m_Strings, "m_Strings");
        transfer.Transfer(m_Inners, "m_Inners");
        transfer.Transfer(m_Pair, "m_Pair");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Position, "m_Position");
        transfer.Transfer(m_Color, "m_Color");
        // The free function stores the bytes as a typeless run. Calling transfer.Transfer on this
        // dynamic_array<uint8_t> would treat it as an ordinary byte array, like m_Bytes.
        TransferTypelessBytes(transfer, m_Blob, "m_Blob");
        transfer.Transfer(m_StreamData, "m_StreamData");
    }

    // A record whose multi-byte values all have distinct bytes, so that a
    // value read in the wrong byte order or at the wrong place shows.
    static EveryKindRecord MakeSample(int seed)
    {
        EveryKindRecord record;
        record.m_Flag = true;
        // The casts cut the sum to the field's width. Seed 7 gives -10 here and 207 in m_Byte;
        // from seed 56 on, m_Byte wraps, since 200 + 56 = 256 becomes 0.
        record.m_SByte = static_cast<int8_t>(-3 - seed);
        record.m_Byte = static_cast<uint8_t>(200 + seed);
        record.m_Char = 'q';
        record.m_Short = static_cast<int16_t>(-0x1234 - seed);
        record.m_UShort = static_cast<uint16_t>(0xABCD + seed);
        record.m_Int = -0x01020304 - seed;
        record.m_UInt = 0xA1B2C3D4u + static_cast<uint32_t>(seed);
        record.m_Long = -0x0102030405060708LL - seed;
        record.m_ULong = 0xF1E2D3C4B5A69788ULL + static_cast<uint64_t>(seed);
        record.m_Float = 1.5f + static_cast<float>(seed);
        // A small seed is far below the precision of a double this large, so the sum rounds back
        // to -2.25e100 and samples differ in their other fields instead.
        record.m_Double = -2.25e100 + seed;
        record.m_Text = "hello";
        for (int32_t value : {1, -2, 0x7F00FF01, seed})
            record.m_Ints.push_back(value);
        for (uint8_t byte : {uint8_t(9), uint8_t(8), uint8_t(7)})
            record.m_Bytes.push_back(byte);
        for (bool value : {true, false, true, true, false})
            record.m_Bools.push_back(value);
        record.m_Strings.push_back("a");
        // An empty string between two filled ones shows whether a zero length shifts the string
        // after it.
        record.m_Strings.push_back("");
        record.m_Strings.push_back("three");
        EveryKindInner inner;
        inner.m_Short = static_cast<int16_t>(0x0102 + seed);
        inner.m_Label = "inner";
        inner.m_Enabled = true;
        record.m_Inners.push_back(inner);
        inner.m_Label = "second inner";
        inner.m_Enabled = false;
        record.m_Inners.push_back(inner);
        record.m_Pair = {0x11223344 + seed, -0.125f};
        // The map orders its keys, so -70000 is visited before 3 although it is inserted later.
        record.m_Names[3] = "three";
        record.m_Names[-70000] = "negative";
        record.m_Position = Vector3f(1.0f, -2.5f, 1e-3f * static_cast<float>(seed));
        record.m_Color = ColorRGBA32(1, 2, 3, 4);
        // With seed 3 the run goes 3, 10, 17 and so on up to 36 * 7 + 3 = 255; with seed 4 the
        // last byte wraps to 0. Seven shares no factor with 256, so the 37 bytes are all different
        // and a shifted run cannot compare equal.
        for (int i = 0; i < 37; ++i)
            record.m_Blob.push_back(static_cast<uint8_t>(i * 7 + seed));
        record.m_StreamData.offset = 0x00010203u;
        record.m_StreamData.size = 0x04050607u;
        record.m_StreamData.path = "archive:/CAB-1/CAB-1.resS";
        return record;
    }

    friend bool operator==(const EveryKindRecord& a, const EveryKindRecord& b)
    {
        auto sameArrays = [](const auto& x, const auto& y)
        {
            // Sizes are compared first, because the loop indexes both arrays by the length of x.
            if (x.size() != y.size())
                return false;
            for (size_t i = 0; i < x.size(); ++i)
            {
                if (!(x[i] == y[i]))
                    return false;
            }
            return true;
        };
        // Floating-point fields compare bit for bit.
        auto sameBits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof(x)) == 0; };
        // The pair is compared half by half, because its float needs the bitwise test and its
        // integer does not.
        return a.m_Flag == b.m_Flag && a.m_SByte == b.m_SByte && a.m_Byte == b.m_Byte && a.m_Char == b.m_Char &&
               a.m_Short == b.m_Short && a.m_UShort == b.m_UShort && a.m_Int == b.m_Int && a.m_UInt == b.m_UInt &&
               a.m_Long == b.m_Long && a.m_ULong == b.m_ULong && sameBits(a.m_Float, b.m_Float) &&
               sameBits(a.m_Double, b.m_Double) && a.m_EmptyText == b.m_EmptyText && a.m_Text == b.m_Text &&
               sameArrays(a.m_Ints, b.m_Ints) && sameArrays(a.m_Bytes, b.m_Bytes) &&
               sameArrays(a.m_Bools, b.m_Bools) && sameArrays(a.m_Strings, b.m_Strings) &&
               sameArrays(a.m_Inners, b.m_Inners) && a.m_Pair.first == b.m_Pair.first &&
               sameBits(a.m_Pair.second, b.m_Pair.second) && a.m_Names == b.m_Names &&
               sameBits(a.m_Position, b.m_Position) && a.m_Color == b.m_Color && sameArrays(a.m_Blob, b.m_Blob) &&
               a.m_StreamData == b.m_StreamData;
    }
};
} // namespace Nuvra
