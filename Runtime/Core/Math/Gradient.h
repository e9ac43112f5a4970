#pragma once
// Colour gradient of up to eight colour keys and eight alpha keys, as
// particle systems and line renderers use it. Key times are 16-bit fractions
// of the gradient (0 the start, 65535 the end). Colour key i and alpha key i
// share slot i of m_Keys: the colour key uses its r, g, b bytes and the
// alpha key its a byte.
//
//   Gradient gradient;                          // white, opaque, two keys of each
//   gradient.m_Keys[1] = ColorRGBA32(255, 0, 0, 0);
//   OptimizedGradient table;
//   Gradient::InitializeOptimized(gradient, table);  // integer form for per-particle use
//
// Stored under the type name "GradientNEW". Field lists run reading
// backends through the same Transfer; a reading backend answers IsReading()
// with true, and the counts are then repaired (at least 2, at most 8).

#include "Runtime/Core/Math/ColorRGBA32.h"

#include <cstdint>

namespace Nuvra
{
// The gradient's colours at every key time, in integer form.
struct OptimizedGradient
{
    static constexpr int kMaxKeys = 16;

    uint32_t m_Colors[kMaxKeys];      // packed ColorRGBA32 words
    uint32_t m_Times[kMaxKeys];       // ascending, 16-bit scale
    uint32_t m_Reciprocals[kMaxKeys]; // entry k (k >= 1): 2^24 / (time k − time k−1) + 1
    uint32_t m_Count;
};

struct Gradient
{
    static constexpr const char* kTypeName = "GradientNEW";
    static constexpr int kMaxKeys = 8;
    static constexpr int kMinKeys = 2;
    static constexpr uint16_t kEndTime = 65535;

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // Two white, opaque keys of each kind at the start and the end.
    Gradient();

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kKeyNames[kMaxKeys] = {"key0", "key1", "key2", "key3",
                                                            "key4", "key5", "key6", "key7"};
        static constexpr const char* kColorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                                  "ctime4", "ctime5", "ctime6", "ctime7"};
        static constexpr const char* kAlphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                                  "atime4", "atime5", "atime6", "atime7"};
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_Keys[i], kKeyNames[i]);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_ColorTimes[i], kColorTimeNames[i]);
        for (int i = 0; i < kMaxKeys; ++i)
            transfer.Transfer(m_AlphaTimes[i], kAlphaTimeNames[i]);
        transfer.Transfer(m_NumColorKeys, "m_NumColorKeys");
        transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys");
        transfer.Align();
        if (transfer.IsReading())
            FixupAfterRead();
    }

    // Repairs counts read from a file: more than 8 keys become 8; fewer
    // than 2 colour (or alpha) keys become two keys of slot 0's colour (or
    // alpha) at the start and the end.
    void FixupAfterRead();

    // Fills the integer table: one entry per distinct key time, colour and
    // alpha blended at each.
    static void InitializeOptimized(const Gradient& gradient, OptimizedGradient& optimized);
};
} // namespace Nuvra
