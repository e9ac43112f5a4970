#pragma once
// The marketing-analytics client's local backend: lifecycle starts, pauses
// and tracked actions go, in order, into a bounded queue that a test reads;
// past its capacity the oldest entry is dropped. Nothing leaves the machine.

#include "Kits/Social/MarketingService.h"

#include <cstddef>
#include <deque>

namespace Nuvra::Social
{
struct MarketingEntry
{
    enum class Kind
    {
        kLifecycleStart,
        kLifecyclePause,
        kAction,
    };
    Kind m_Kind;
    std::string m_Action; // empty for lifecycle entries
    ActionProperties m_Properties;
};

class LocalMarketing : public MarketingService
{
public:
    static constexpr size_t kDefaultCapacity = 256;

    explicit LocalMarketing(size_t capacity = kDefaultCapacity);

    void StartLifecycleCollection() override;
    void PauseLifecycleCollection() override;
    void TrackAction(std::string_view action, ActionProperties properties) override;

    const std::deque<MarketingEntry>& GetQueue() const { return m_Queue; }
    size_t GetDroppedCount() const { return m_Dropped; }
    bool IsCollecting() const { return m_Collecting; }

private:
    void Push(MarketingEntry entry);

    size_t m_Capacity;
    size_t m_Dropped = 0;
    bool m_Collecting = false;
    std::deque<MarketingEntry> m_Queue;
};
} // namespace Nuvra::Social
