#include "Runtime/Core/Math/ColorSpace.h"

#include <atomic>

namespace Nuvra
{
namespace
{
// Stands in until the player installs the real source: no settings loaded.
class NullColorSpaceSource final : public ColorSpaceSource
{
public:
    bool HasPlayerSettings() const override { return false; }
    int32_t GetPlayerActiveColorSpace() const override { return kGammaColorSpace; }
    bool HasSRGBSupport() const override { return false; }
};

const NullColorSpaceSource gNullSource;
// Both words may be read from any thread. Relaxed order is enough: each is
// one value on its own, and no other data is published through them.
std::atomic<const ColorSpaceSource*> gSource{&gNullSource};
std::atomic<int32_t> gCachedColorSpace{kGammaColorSpace};
} // namespace

const ColorSpaceSource* SetColorSpaceSource(const ColorSpaceSource* source)
{
    const ColorSpaceSource* previous =
        gSource.exchange(source != nullptr ? source : &gNullSource, std::memory_order_relaxed);
    return previous != &gNullSource ? previous : nullptr;
}

int32_t GetActiveColorSpace()
{
    const ColorSpaceSource* source = gSource.load(std::memory_order_relaxed);
    if (!source->HasPlayerSettings())
        return kUninitializedColorSpace;
    const int32_t space = source->HasSRGBSupport() ? source->GetPlayerActiveColorSpace() : kGammaColorSpace;
    gCachedColorSpace.store(space, std::memory_order_relaxed);
    return space;
}

int32_t GetActiveColorSpaceCached()
{
    return gCachedColorSpace.load(std::memory_order_relaxed);
}
} // namespace Nuvra
