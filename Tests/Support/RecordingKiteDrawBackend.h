#pragma once
// A draw backend that draws nothing and remembers what it was told: every
// submit with a copy of its geometry, every state update and release, so a
// test can check that exactly the draw calls that changed were sent.
//
//   RecordingKiteDrawBackend backend;         // installed for its lifetime
//   ToolkitPanel::UpdateAll();
//   EXPECT_EQ(backend.Submits().size(), 1u);

#include "Kits/Kite/Render/KiteDrawBackend.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Nuvra
{
class RecordingKiteDrawBackend final : public KiteDrawBackend
{
public:
    struct Submitted
    {
        int32_t handle;
        std::vector<float> positions; // x, y, z per vertex
        std::vector<uint8_t> colors;  // r, g, b, a per vertex
        KiteDrawState state;
        int32_t VertexCount() const { return static_cast<int32_t>(positions.size() / 3); }
    };

    RecordingKiteDrawBackend();
    ~RecordingKiteDrawBackend() override;

    int32_t Submit(int32_t handle, const KiteDrawGeometry& geometry, const KiteDrawState& state) override;
    void UpdateState(int32_t handle, const KiteDrawState& state) override;
    void Release(int32_t handle) override;

    // Since the last Forget.
    const std::vector<Submitted>& Submits() const { return m_Submits; }
    const std::vector<int32_t>& StateUpdates() const { return m_StateUpdates; }
    const std::vector<int32_t>& Releases() const { return m_Releases; }
    void Forget();
    // Draw calls made and not released, by handle: their latest submit.
    const std::map<int32_t, Submitted>& Live() const { return m_Live; }

private:
    KiteDrawBackend* m_Previous;
    int32_t m_NextHandle = 1;
    std::vector<Submitted> m_Submits;
    std::vector<int32_t> m_StateUpdates;
    std::vector<int32_t> m_Releases;
    std::map<int32_t, Submitted> m_Live;
};
} // namespace Nuvra
