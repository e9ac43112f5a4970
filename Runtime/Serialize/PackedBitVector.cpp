#include "Runtime/Serialize/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace Nuvra
{
namespace
{
constexpr uint64_t BytesFor(uint64_t items, uint32_t bitSize)
{
    return (items * bitSize + 7) / 8;
}

uint32_t MaxValue(uint32_t bitSize)
{
    return bitSize >= 32 ? 0xFFFFFFFFu : (1u << bitSize) - 1u;
}

// Writes items least significant bit first into a zeroed byte array.
class BitWriter
{
public:
    explicit BitWriter(uint8_t* data) : m_Data(data) {}
    void Write(uint32_t value, uint32_t bitSize)
    {
        for (uint32_t bit = 0; bit < bitSize; ++bit, ++m_Bit)
        {
            if ((value >> bit) & 1u)
                m_Data[m_Bit >> 3] |= uint8_t(1u << (m_Bit & 7));
        }
    }

private:
    uint8_t* m_Data;
    uint64_t m_Bit = 0;
};

// Reads items back; the callers have checked the array holds them all.
class BitReader
{
public:
    BitReader(const uint8_t* data, uint64_t startBit) : m_Data(data), m_Bit(startBit) {}
    uint32_t Read(uint32_t bitSize)
    {
        uint32_t value = 0;
        for (uint32_t bit = 0; bit < bitSize; ++bit, ++m_Bit)
            value |= uint32_t((m_Data[m_Bit >> 3] >> (m_Bit & 7)) & 1u) << bit;
        return value;
    }

private:
    const uint8_t* m_Data;
    uint64_t m_Bit;
};

// x within [0, 1]; NaN (from a NaN or infinite input) counts as 0, so the
// conversion to an integer below stays defined.
float UnitClamp(float x)
{
    return x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
}

uint32_t BitLength(uint32_t value)
{
    uint32_t bits = 0;
    while (value != 0)
    {
        ++bits;
        value >>= 1;
    }
    return bits;
}

template <class T> void PackIntsOf(PackedIntVector& vector, const T* values, size_t count)
{
    uint32_t largest = 0;
    for (size_t i = 0; i < count; ++i)
        largest = std::max<uint32_t>(largest, values[i]);
    vector.m_NumItems = uint32_t(count);
    vector.m_BitSize = uint8_t(BitLength(largest));
    vector.m_Data.clear();
    vector.m_Data.resize(size_t(BytesFor(count, vector.m_BitSize)));
    if (vector.m_Data.empty())
        return;
    std::memset(vector.m_Data.data(), 0, vector.m_Data.size());
    BitWriter writer(vector.m_Data.data());
    for (size_t i = 0; i < count; ++i)
        writer.Write(values[i], vector.m_BitSize);
}

template <class T> bool UnpackIntsTo(const PackedIntVector& vector, T* out)
{
    if (!vector.IsConsistent())
        return false;
    BitReader reader(vector.m_Data.data(), 0);
    const uint32_t mask = MaxValue(vector.m_BitSize);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        out[i] = T(reader.Read(vector.m_BitSize) & mask);
    return true;
}

constexpr uint32_t kQuatCodeBits = 3;
constexpr uint32_t kQuatNegativeBit = 4;

uint32_t QuatComponentBits(int component, int largest)
{
    return component == (largest + 1) % 4 ? 9u : 10u;
}
} // namespace

// ---------------------------------------------------------------------------
// Integers

void PackedIntVector::PackInts(const uint32_t* values, size_t count)
{
    PackIntsOf(*this, values, count);
}

void PackedIntVector::PackInts(const uint16_t* values, size_t count)
{
    PackIntsOf(*this, values, count);
}

bool PackedIntVector::UnpackInts(uint32_t* out) const
{
    return UnpackIntsTo(*this, out);
}

bool PackedIntVector::UnpackInts(uint16_t* out) const
{
    return UnpackIntsTo(*this, out);
}

bool PackedIntVector::IsConsistent() const
{
    return m_BitSize <= 32 && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// ---------------------------------------------------------------------------
// Floats

void PackedFloatVector::PackFloats(const float* data, int itemsPerChunk, size_t chunkStride, int chunkCount,
                                   int bitSize, bool adjustBitSize)
{
    const auto item = [&](int chunk, int index) {
        const uint8_t* base = reinterpret_cast<const uint8_t*>(data) + size_t(chunk) * chunkStride;
        float value;
        std::memcpy(&value, base + size_t(index) * sizeof(float), sizeof(float));
        return value;
    };
    itemsPerChunk = std::max(itemsPerChunk, 0);
    chunkCount = std::max(chunkCount, 0);

    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            lowest = std::min(lowest, item(chunk, i));
            highest = std::max(highest, item(chunk, i));
        }
    }
    m_Range = highest - lowest;
    if (adjustBitSize && m_Range > 0.0f)
    {
        // An infinite range asks for more bits than any item has.
        const float extra = std::ceil(std::log2(m_Range));
        bitSize += int(std::clamp(extra, -float(kMaxBitSize), float(kMaxBitSize)));
    }
    // Shrinking may go below nothing: no bits then, every item decodes to
    // the start.
    bitSize = std::clamp(bitSize, 0, kMaxBitSize);
    if (highest == lowest)
        bitSize = 0;
    m_BitSize = uint8_t(bitSize);
    m_Start = lowest;
    m_NumItems = uint32_t(chunkCount) * uint32_t(itemsPerChunk);
    m_Data.clear();
    m_Data.resize(size_t(BytesFor(m_NumItems, m_BitSize)));
    if (m_Data.empty())
        return;
    std::memset(m_Data.data(), 0, m_Data.size());

    const float scale = m_Range > 0.0f ? 1.0f / m_Range : 0.0f;
    const uint32_t maxValue = MaxValue(m_BitSize);
    const float maxScaled = float(maxValue);
    BitWriter writer(m_Data.data());
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const float x = UnitClamp((item(chunk, i) - m_Start) * scale);
            const float scaled = maxScaled * x + 0.5f;
            // float(maxValue) may round above it (32 bits): keep in range.
            const uint32_t q = scaled >= maxScaled ? maxValue : uint32_t(scaled);
            writer.Write(q, m_BitSize);
        }
    }
}

bool PackedFloatVector::UnpackFloats(float* out, int itemsPerChunk, size_t chunkStride, int startItem,
                                     int chunkCount) const
{
    if (!IsConsistent() || itemsPerChunk <= 0 || startItem < 0)
        return false;
    if (chunkCount < 0)
        chunkCount = int(m_NumItems / uint32_t(itemsPerChunk));
    if (uint64_t(startItem) + uint64_t(chunkCount) * uint64_t(itemsPerChunk) > m_NumItems)
        return false;
    const double step = m_BitSize == 0 ? double(m_Range) : double(m_Range) / double(MaxValue(m_BitSize));
    const uint32_t mask = MaxValue(m_BitSize);
    BitReader reader(m_Data.data(), uint64_t(startItem) * m_BitSize);
    for (int chunk = 0; chunk < chunkCount; ++chunk)
    {
        uint8_t* base = reinterpret_cast<uint8_t*>(out) + size_t(chunk) * chunkStride;
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = reader.Read(m_BitSize) & mask;
            const float value = float(step * double(q) + double(m_Start));
            std::memcpy(base + size_t(i) * sizeof(float), &value, sizeof(float));
        }
    }
    return true;
}

bool PackedFloatVector::IsConsistent() const
{
    return m_BitSize <= kMaxBitSize && m_Data.size() >= BytesFor(m_NumItems, m_BitSize);
}

// ---------------------------------------------------------------------------
// Quaternions

void PackedQuatVector::PackQuats(const float* quaternions, size_t count)
{
    m_NumItems = uint32_t(count);
    m_Data.clear();
    m_Data.resize(size_t(BytesFor(count, kBitsPerItem)));
    if (m_Data.empty())
        return;
    std::memset(m_Data.data(), 0, m_Data.size());
    BitWriter writer(m_Data.data());
    for (size_t i = 0; i < count; ++i)
    {
        const float* q = quaternions + 4 * i;
        // Ties keep the earlier component.
        int largest = 0;
        for (int c = 1; c < 4; ++c)
        {
            if (std::fabs(q[c]) > std::fabs(q[largest]))
                largest = c;
        }
        writer.Write(uint32_t(largest) | (q[largest] < 0.0f ? kQuatNegativeBit : 0u), kQuatCodeBits);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const uint32_t bits = QuatComponentBits(c, largest);
            const float t = UnitClamp((q[c] + 1.0f) * 0.5f);
            writer.Write(uint32_t(float(MaxValue(bits)) * t), bits);
        }
    }
}

bool PackedQuatVector::UnpackQuats(float* out) const
{
    if (!IsConsistent())
        return false;
    BitReader reader(m_Data.data(), 0);
    for (uint32_t i = 0; i < m_NumItems; ++i)
    {
        const uint32_t code = reader.Read(kQuatCodeBits);
        const int largest = int(code & 3u);
        float* q = out + 4 * size_t(i);
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const uint32_t bits = QuatComponentBits(c, largest);
            const uint32_t stored = reader.Read(bits);
            q[c] = float(double(stored) / (double(MaxValue(bits)) * 0.5) - 1.0);
            sum += q[c] * q[c];
        }
        // Quantisation may leave the three slightly over unit length.
        const float rest = std::sqrt(std::max(1.0f - sum, 0.0f));
        q[largest] = (code & kQuatNegativeBit) != 0 ? -rest : rest;
    }
    return true;
}

bool PackedQuatVector::IsConsistent() const
{
    return m_Data.size() >= BytesFor(m_NumItems, kBitsPerItem);
}
} // namespace Nuvra
