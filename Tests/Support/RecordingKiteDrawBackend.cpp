/*
 * Records each call twice over: in logs that grow until Forget, and in a map of live draw calls
 * that Forget leaves alone. The constructor installs the object as the current backend and keeps
 * the one it displaced; the destructor puts that one back, so nested recorders must end in reverse
 * order.
 */
#include "Tests/Support/RecordingKiteDrawBackend.h"

namespace Nuvra
{
RecordingKiteDrawBackend::RecordingKiteDrawBackend() : m_Previous(SetKiteDrawBackend(this))
{
}

RecordingKiteDrawBackend::~RecordingKiteDrawBackend()
{
    SetKiteDrawBackend(m_Previous);
}

int32_t RecordingKiteDrawBackend::Submit(int32_t handle, const KiteDrawGeometry& geometry, const KiteDrawState& state)
{
    // Handle 0 asks for a new draw call. Numbering starts at 1, so 0 is not handed out at first;
    // any other handle is kept and its live record replaced.
    if (handle == 0)
        handle = m_NextHandle++;
    Submitted record{handle, {}, {}, state};
    record.positions.assign(geometry.positions, geometry.positions + geometry.vertexCount * 3);
    record.colors.assign(geometry.colors, geometry.colors + geometry.vertexCount * 4);
    m_Submits.push_back(record);
    m_Live[handle] = record;
    return handle;
}

void RecordingKiteDrawBackend::UpdateState(int32_t handle, const KiteDrawState& state)
{
    // An unknown handle is logged but gets no live record. The logged submit keeps the state it
    // was sent with; only the live copy changes.
    m_StateUpdates.push_back(handle);
    if (auto found = m_Live.find(handle); found != m_Live.end())
        found->second.state = state;
}

void RecordingKiteDrawBackend::Release(int32_t handle)
{
    m_Releases.push_back(handle);
    m_Live.erase(handle);
}

void RecordingKiteDrawBackend::Forget()
{
    m_Submits.clear();
    m_StateUpdates.clear();
    m_Releases.clear();
}
} // namespace Nuvra
