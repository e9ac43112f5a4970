/*
 * Turns ASTC blocks into rows of 8-bit RGBA pixels through the astcenc library. A decode checks
 * its sizes, looks up the slot for its square block side, and runs the codec either straight into
 * the output or into a temporary image that is then cropped. The slots are shared by the whole
 * process: one lock covers making the contexts and a lock per slot covers using them, so images
 * with different block sides can decode at the same time.
 */
#include "Runtime/Textures/ASTCDecoder.h"

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <astcenc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace Nuvra
{
namespace
{
// A side's position here is also its index in g_Slots; a side that is not listed has no slot and
// its decode fails.
constexpr int32_t kBlockSides[] = {4, 5, 6, 8, 10, 12};
constexpr size_t kBlockBytes = 16;

struct CodecSlot
{
    // Set once the context exists (or failed to); read without the lock on
    // the fast path, so it is published with release after the context is
    // fully made and tested with acquire.
    std::atomic<bool> m_Ready{false};
    astcenc_context* m_Context = nullptr;
    // A context keeps per-thread scratch for its one thread index, so two
    // decodes through the same context take turns.
    std::mutex m_DecodeLock;
};

CodecSlot g_Slots[std::size(kBlockSides)];
// Guards the one-time making of every slot's context.
std::mutex g_SetupLock;

void ReportCodecError(const char* file, int line)
{
    PrintConsole("ASTCenc: Internal error: File=%s Line=%d\n", file, line);
}

CodecSlot* GetSlot(int32_t blockSide)
{
    const auto it = std::find(std::begin(kBlockSides), std::end(kBlockSides), blockSide);
    if (it == std::end(kBlockSides))
        return nullptr;
    CodecSlot& slot = g_Slots[it - std::begin(kBlockSides)];
    if (slot.m_Ready.load(std::memory_order_acquire))
        return slot.m_Context != nullptr ? &slot : nullptr;
    std::lock_guard<std::mutex> lock(g_SetupLock);
    // Tested again under the lock, since another thread may have made the context after the first
    // test. Relaxed is enough because the lock orders the two threads.
    if (!slot.m_Ready.load(std::memory_order_relaxed))
    {
        astcenc_config config;
        if (astcenc_config_init(ASTCENC_PRF_LDR, unsigned(blockSide), unsigned(blockSide), 1, ASTCENC_PRE_FASTEST,
                                ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS)
            ReportCodecError(__FILE__, __LINE__);
        else if (astcenc_context_alloc(&config, 1, &slot.m_Context) != ASTCENC_SUCCESS)
        {
            slot.m_Context = nullptr;
            ReportCodecError(__FILE__, __LINE__);
        }
        // Set after a failure too: the null context then makes later calls fail at once, without
        // another attempt or message.
        slot.m_Ready.store(true, std::memory_order_release);
    }
    return slot.m_Context != nullptr ? &slot : nullptr;
}
} // namespace

bool DecodeASTC(uint8_t* output, const uint8_t* data, size_t dataSize, int32_t blockSide, int32_t width,
                int32_t height, int32_t destinationWidth, int32_t destinationHeight)
{
    if (width <= 0 || height <= 0)
        return true;
    if (blockSide <= 0 || data == nullptr)
        return false;
    // Partial blocks at the right and bottom edges count as whole ones: 100 × 100 pixels with side
    // 6 need 17 × 17 = 289 blocks, or 4,624 bytes.
    const size_t blocks = size_t((width + blockSide - 1) / blockSide) * size_t((height + blockSide - 1) / blockSide);
    if (dataSize < blocks * kBlockBytes)
        return false;
    CodecSlot* slot = GetSlot(blockSide);
    if (slot == nullptr)
        return false;

    const size_t rowBytes = size_t(width) * 4;
    // The codec writes tightly packed rows, so it can fill the output itself only when the widths
    // match and all rows fit. Otherwise a failed decode leaves the output untouched, because only
    // a good image is copied.
    const bool direct = destinationWidth == width && destinationHeight >= height;
    uint8_t* pixels = direct ? output
                             : static_cast<uint8_t*>(NUVRA_MALLOC(kMemTexture, rowBytes * size_t(height)));
    void* slices[1] = {pixels};
    astcenc_image image = {unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity = {ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    bool ok = true;
    {
        std::lock_guard<std::mutex> lock(slot->m_DecodeLock);
        if (astcenc_decompress_image(slot->m_Context, data, blocks * kBlockBytes, &image, &identity, 0) !=
            ASTCENC_SUCCESS)
        {
            ReportCodecError(__FILE__, __LINE__);
            ok = false;
        }
        // The context needs this reset before it takes another image, so it happens after a
        // failure as well, and before the lock is let go.
        astcenc_decompress_reset(slot->m_Context);
    }
    if (!direct)
    {
        if (ok)
        {
            const int32_t rows = std::min(height, destinationHeight);
            const size_t copy = size_t(std::min(width, destinationWidth)) * 4;
            for (int32_t y = 0; y < rows; ++y)
                std::memcpy(output + size_t(y) * size_t(destinationWidth) * 4, pixels + size_t(y) * rowBytes, copy);
        }
        NUVRA_FREE(kMemTexture, pixels);
    }
    return ok;
}
} // namespace Nuvra
