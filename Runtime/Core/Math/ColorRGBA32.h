#pragma once
// Packed 8-bit colour. The four bytes are r, g, b, a in memory; as one
// 32-bit word red is in bits 0-7 and alpha in bits 24-31. It is stored under
// the type name "ColorRGBA" as that single word whose four bytes stay r, g,
// b, a in files of either byte order: a reader of byte-swapped data reads
// the word swapped and swaps it back.
//
//   ColorRGBA32 white(255, 255, 255, 255);
//   uint32_t word = white.GetUInt32();           // 0xFFFFFFFF
//   ColorRGBA32 red = ColorRGBA32::FromUInt32(0xFF0000FF);

#include <cstdint>

namespace Nuvra
{
struct ColorRGBA32
{
    static constexpr const char* kTypeName = "ColorRGBA";
    // Version of the stored form: one packed word rather than four floats.
    static constexpr int kTransferVersion = 2;

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ColorRGBA32() = default;
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA)
    {
    }

    static constexpr ColorRGBA32 FromUInt32(uint32_t word)
    {
        return ColorRGBA32(static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                           static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24));
    }
    // Each channel clamped to 0..1, times 255, plus 0.5, truncated.
    static constexpr ColorRGBA32 FromFloats(float inR, float inG, float inB, float inA)
    {
        return ColorRGBA32(ToByte(inR), ToByte(inG), ToByte(inB), ToByte(inA));
    }
    constexpr uint32_t GetUInt32() const
    {
        return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
               static_cast<uint32_t>(a) << 24;
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kTransferVersion);
        uint32_t rgba = GetUInt32();
        transfer.Transfer(rgba, "rgba");
        if (ReaderSwapsBytes(transfer))
            rgba = (rgba >> 24) | ((rgba >> 8) & 0xFF00u) | ((rgba << 8) & 0xFF0000u) | (rgba << 24);
        *this = FromUInt32(rgba);
    }

    constexpr bool operator==(const ColorRGBA32& c) const { return GetUInt32() == c.GetUInt32(); }

private:
    static constexpr uint8_t ToByte(float c)
    {
        const float clamped = c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
        return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
    }
    // Only the readers of data of the other byte order answer true.
    template <class Reader> static bool ReaderSwapsBytes(const Reader& reader)
    {
        if constexpr (requires { reader.SwapsBytes(); })
            return reader.SwapsBytes();
        else if constexpr (requires { Reader::kSwapsBytes; })
            return Reader::kSwapsBytes;
        else
            return false;
    }
};
} // namespace Nuvra
