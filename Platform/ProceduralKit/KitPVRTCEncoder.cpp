/*
 * Compresses RGBA8 pixels into 8-byte blocks of 4 x 4 pixels, each holding two colours and sixteen
 * 2-bit weights. EncodePVRTC4 works in two passes, because a pixel blends the colours of four
 * blocks and so needs them all settled before its weight can be chosen. The colours are packed and
 * unpacked again between the passes, so the weights are fitted to what a decoder rebuilds and not
 * to the exact source extremes. Neighbours wrap around the block grid, and the finished blocks are
 * stored in twiddled order.
 */
#include "Platform/ProceduralKit/KitPVRTCEncoder.h"

#include "Runtime/Core/Utilities/TwiddledIndex.h"

#include <algorithm>
#include <vector>

namespace Nuvra::ProceduralKit
{
namespace
{
constexpr int32_t kBlockSide = 4;
constexpr int32_t kMinGrid = 2;
constexpr int32_t kBlockBytes = 8;
constexpr int32_t kWeightScale = 8;
// Share of colour B in eighths, indexed by the 2-bit value stored per pixel; colour A gets the
// rest.
constexpr int32_t kWeights[4] = {0, 3, 5, 8};
// The colour window of a block reaches this far past its edges, so that
// pixels between two blocks find both extremes in the blended colours.
constexpr int32_t kWindowMargin = 2;

// Rounds down for negative v, where plain division would round towards zero: -2 by 4 gives -1 and
// not 0. The first two pixel columns and rows depend on it.
int32_t FloorDiv(int32_t v, int32_t d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

int32_t Wrap(int32_t v, int32_t n)
{
    return ((v % n) + n) % n;
}

// Scales 0..255 to 0..maxValue, rounding to nearest: 128 becomes 16 of 31, and 255 becomes 31.
int32_t Quantize(int32_t v, int32_t maxValue)
{
    return (v * maxValue + 127) / 255;
}

// 16 bits of a block colour: opaque (bit 15) with 5-5-5 (B) or 5-5-4 (A,
// whose bit 0 is the modulation mode, kept 0) or translucent 3-4-4-4 / 3-4-4-3.
uint32_t PackColour(const int32_t c[4], bool isColourB)
{
    // Only full alpha takes the opaque form. A single translucent pixel in the window lowers
    // colour A's alpha and costs that colour a bit in red and green.
    if (c[3] == 255)
    {
        const uint32_t r = Quantize(c[0], 31), g = Quantize(c[1], 31);
        const uint32_t b = isColourB ? uint32_t(Quantize(c[2], 31)) : uint32_t(Quantize(c[2], 15)) << 1;
        return 0x8000u | (r << 10) | (g << 5) | b;
    }
    const uint32_t a = Quantize(c[3], 7), r = Quantize(c[0], 15), g = Quantize(c[1], 15);
    const uint32_t b = isColourB ? uint32_t(Quantize(c[2], 15)) : uint32_t(Quantize(c[2], 7)) << 1;
    return (a << 12) | (r << 8) | (g << 4) | b;
}

// Back to the widths a decoder blends in: 5 bits per colour, 4 of alpha.
void UnpackColour(uint32_t bits, bool isColourB, int32_t out[4])
{
    if (bits & 0x8000)
    {
        out[0] = (bits >> 10) & 0x1F;
        out[1] = (bits >> 5) & 0x1F;
        // Repeating the top bits in the freed low ones lets the widest value reach full range: 15
        // becomes 31, and 8 becomes 17.
        const int32_t b4 = (bits >> 1) & 0xF;
        out[2] = isColourB ? int32_t(bits & 0x1F) : (b4 << 1) | (b4 >> 3);
        out[3] = 0xF;
        return;
    }
    const int32_t r4 = (bits >> 8) & 0xF, g4 = (bits >> 4) & 0xF;
    out[0] = (r4 << 1) | (r4 >> 3);
    out[1] = (g4 << 1) | (g4 >> 3);
    if (isColourB)
    {
        const int32_t b4 = bits & 0xF;
        out[2] = (b4 << 1) | (b4 >> 3);
    }
    else
    {
        const int32_t b3 = (bits >> 1) & 0x7;
        out[2] = (b3 << 2) | (b3 >> 1);
    }
    // Three alpha bits reach at most 14 of 15, so a translucent colour does not return to full
    // alpha: 254 packs to 7 and decodes to 238.
    out[3] = ((bits >> 12) & 0x7) << 1;
}
} // namespace

// The buffer size EncodePVRTC4 fills. At least 2 x 2 blocks are stored, so 8 x 8, 4 x 4 and 1 x 1
// all take 32 bytes, while 16 x 8 takes 64.
size_t PVRTC4DataSize(int32_t width, int32_t height)
{
    const int32_t across = std::max(width / kBlockSide, kMinGrid);
    const int32_t down = std::max(height / kBlockSide, kMinGrid);
    return size_t(across) * size_t(down) * kBlockBytes;
}

void EncodePVRTC4(const uint8_t* rgba, int32_t width, int32_t height, uint8_t* out)
{
    const int32_t across = std::max(width / kBlockSide, kMinGrid);
    const int32_t down = std::max(height / kBlockSide, kMinGrid);
    const int32_t gridWidth = across * kBlockSide;
    const int32_t gridHeight = down * kBlockSide;
    // The grid may be larger than the image: edge pixels repeat into it.
    auto pixel = [&](int32_t x, int32_t y) {
        // Wrapping comes before the edge limit: in an image 4 wide on a grid 8 wide, x = -1
        // becomes 7 and then 3.
        x = std::min(Wrap(x, gridWidth), width - 1);
        y = std::min(Wrap(y, gridHeight), height - 1);
        return rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
    };

    // Pass 1: the two colours of every block.
    std::vector<uint32_t> colours(size_t(across) * down);
    for (int32_t by = 0; by < down; ++by)
        for (int32_t bx = 0; bx < across; ++bx)
        {
            int32_t low[4] = {255, 255, 255, 255};
            int32_t high[4] = {0, 0, 0, 0};
            for (int32_t y = by * kBlockSide - kWindowMargin; y < (by + 1) * kBlockSide + kWindowMargin; ++y)
                for (int32_t x = bx * kBlockSide - kWindowMargin; x < (bx + 1) * kBlockSide + kWindowMargin; ++x)
                {
                    const uint8_t* p = pixel(x, y);
                    for (int c = 0; c < 4; ++c)
                    {
                        low[c] = std::min<int32_t>(low[c], p[c]);
                        high[c] = std::max<int32_t>(high[c], p[c]);
                    }
                }
            // A, in the low half, takes the minimum of each channel and B the maximum. The
            // channels are independent, so neither colour has to occur in the image.
            colours[size_t(by) * across + bx] = PackColour(low, false) | (PackColour(high, true) << 16);
        }

    // Eight values per block: A at 0 to 3, B at 4 to 7, as the blend below indexes them.
    std::vector<int32_t> unpacked(colours.size() * 8);
    for (size_t i = 0; i < colours.size(); ++i)
    {
        UnpackColour(colours[i] & 0xFFFF, false, &unpacked[i * 8]);
        UnpackColour(colours[i] >> 16, true, &unpacked[i * 8 + 4]);
    }

    // Pass 2: each pixel's weight against the colours blended between the
    // four blocks whose centres surround it.
    std::vector<uint32_t> modulation(colours.size(), 0);
    const int32_t total = kBlockSide * kBlockSide;
    for (int32_t y = 0; y < gridHeight; ++y)
        for (int32_t x = 0; x < gridWidth; ++x)
        {
            // Colours sit at block centres, so the position is shifted by half a block to find the
            // centre at or before the pixel. x = 0 gives px = -2, block -1 and fx = 2, halfway
            // between the last block, reached by wrapping, and the first.
            const int32_t px = x - kBlockSide / 2, py = y - kBlockSide / 2;
            const int32_t bx0 = FloorDiv(px, kBlockSide), by0 = FloorDiv(py, kBlockSide);
            const int32_t fx = px - bx0 * kBlockSide, fy = py - by0 * kBlockSide;
            const int32_t* corners[4] = {
                &unpacked[(size_t(Wrap(by0, down)) * across + Wrap(bx0, across)) * 8],
                &unpacked[(size_t(Wrap(by0, down)) * across + Wrap(bx0 + 1, across)) * 8],
                &unpacked[(size_t(Wrap(by0 + 1, down)) * across + Wrap(bx0, across)) * 8],
                &unpacked[(size_t(Wrap(by0 + 1, down)) * across + Wrap(bx0 + 1, across)) * 8]};
            // The four weights sum to 16: fx = 2 and fy = 0 give 8, 8, 0, 0.
            const int32_t w[4] = {(kBlockSide - fx) * (kBlockSide - fy), fx * (kBlockSide - fy),
                                  (kBlockSide - fx) * fy, fx * fy};
            int32_t blended[2][4];
            for (int colour = 0; colour < 2; ++colour)
                for (int c = 0; c < 4; ++c)
                {
                    int32_t sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += corners[k][colour * 4 + c] * w[k];
                    // Brings the sum, 16 times a 5-bit colour or 4-bit alpha, to 8 bits and adds
                    // the top bits again so that full stays full: 31 gives 248 + 7 = 255, and
                    // alpha 15 gives 240 + 15 = 255.
                    const int32_t v = c < 3 ? sum * 8 / total : sum * 16 / total;
                    blended[colour][c] = c < 3 ? v + (v >> 5) : v + (v >> 4);
                }
            const uint8_t* target = pixel(x, y);
            int32_t best = 0;
            // -1 marks that no weight has been tried. Ties keep the lower index, so equal colours
            // store 0.
            int64_t bestError = -1;
            for (int32_t m = 0; m < 4; ++m)
            {
                int64_t error = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // Between 0 and 255 the four choices are 0, 95, 159 and 255. Alpha counts in
                    // the error as much as a colour channel.
                    const int32_t v = std::clamp(
                        (blended[0][c] * (kWeightScale - kWeights[m]) + blended[1][c] * kWeights[m]) / kWeightScale, 0, 255);
                    const int32_t d = v - target[c];
                    error += d * d;
                }
                if (bestError < 0 || error < bestError)
                {
                    bestError = error;
                    best = m;
                }
            }
            const size_t block = size_t(y / kBlockSide) * across + size_t(x / kBlockSide);
            // Two bits per pixel, row by row from the lowest bit: column 1 of row 2 lands at bit
            // 18.
            modulation[block] |= uint32_t(best) << (2 * ((y % kBlockSide) * kBlockSide + (x % kBlockSide)));
        }

    for (int32_t by = 0; by < down; ++by)
        for (int32_t bx = 0; bx < across; ++bx)
        {
            // Blocks are gathered in row order and moved to their twiddled place only here.
            uint8_t* p = out + size_t(TwiddledIndex(bx, by, across, down)) * kBlockBytes;
            const size_t block = size_t(by) * across + bx;
            for (int i = 0; i < 4; ++i)
            {
                // Written byte by byte, lowest first, so the layout does not depend on the
                // machine's byte order: weights in bytes 0 to 3, colour A in 4 and 5, colour B in
                // 6 and 7.
                p[i] = uint8_t(modulation[block] >> (8 * i));
                p[4 + i] = uint8_t(colours[block] >> (8 * i));
            }
        }
}
} // namespace Nuvra::ProceduralKit
