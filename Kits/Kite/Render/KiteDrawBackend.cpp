#include "Kits/Kite/Render/KiteDrawBackend.h"

#include "Runtime/Core/Utilities/ServiceSlot.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Draws nothing; hands out handle 0 so every submit looks like a new call
// and no release has anything to free.
class NullKiteDrawBackend final : public KiteDrawBackend
{
public:
    int32_t Submit(int32_t, const KiteDrawGeometry&, const KiteDrawState&) override { return 0; }
    void UpdateState(int32_t, const KiteDrawState&) override {}
    void Release(int32_t) override {}
};

NullKiteDrawBackend s_NullBackend;
constinit ServiceSlot<KiteDrawBackend> s_Backend(s_NullBackend);
} // namespace

bool KiteDrawState::operator==(const KiteDrawState& other) const
{
    // Every member is a plain number; compare them one by one so padding
    // never takes part.
    return materialInstanceID == other.materialInstanceID && textureInstanceID == other.textureInstanceID &&
           renderQueue == other.renderQueue && layer == other.layer && clipMode == other.clipMode &&
           std::memcmp(clipRange, other.clipRange, sizeof(clipRange)) == 0 &&
           std::memcmp(clipSoftness, other.clipSoftness, sizeof(clipSoftness)) == 0 &&
           std::memcmp(position, other.position, sizeof(position)) == 0 &&
           std::memcmp(rotation, other.rotation, sizeof(rotation)) == 0 &&
           std::memcmp(scale, other.scale, sizeof(scale)) == 0;
}

KiteDrawBackend& GetKiteDrawBackend()
{
    return s_Backend.Get();
}

KiteDrawBackend* SetKiteDrawBackend(KiteDrawBackend* backend)
{
    return s_Backend.Install(backend);
}
} // namespace Nuvra
