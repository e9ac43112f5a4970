#include "Runtime/Core/Utilities/InternedString.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/SharedNameTable.h"

#include <atomic>
#include <cstring>
#include <new>

namespace Nuvra
{
namespace
{
// The count has 48 bits: every reference is a live handle of 8 bytes, and
// the address space cannot hold 2^48 of them, so the count can never carry
// into the label bits (a 16-bit count would, at 65,536 copies).
using Header = std::atomic<uint64_t>;
static_assert(Header::is_always_lock_free, "the header is one lock-free word");

constexpr uint64_t kCountMask = (uint64_t(1) << 48) - 1;
constexpr int kLabelShift = 48;
constexpr size_t kHeaderSize = sizeof(Header);
constexpr int kBlockAlignment = 16;

const char* EmptyText()
{
    return GetCommonStringBuffer() + kCommonStringBufferSize - 1;
}

Header* HeaderOf(const char* text)
{
    return std::launder(reinterpret_cast<Header*>(const_cast<char*>(text) - kHeaderSize));
}
} // namespace

InternedString::InternedString() : m_Text(EmptyText()) {}

InternedString::InternedString(const char* text, MemLabel label) : m_Text(EmptyText())
{
    Assign(text, label);
}

InternedString::InternedString(const InternedString& other) : m_Text(EmptyText())
{
    CopyFrom(other);
}

InternedString& InternedString::operator=(const InternedString& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

InternedString::~InternedString()
{
    Release();
}

void InternedString::Assign(const char* text, MemLabel label)
{
    // The new text is made before the old one is released: text may point
    // into the block this handle holds.
    const char* assigned = EmptyText();
    if (text != nullptr)
    {
        if (const char* common = SharedNameTable::Find(text))
        {
            assigned = common;
        }
        else
        {
            const size_t length = std::strlen(text);
            char* block = static_cast<char*>(
                LabelledAlloc(kHeaderSize + length + 1, kBlockAlignment, label, 0, __FILE__, __LINE__));
            // On failure the memory manager has reported it; the handle becomes empty.
            if (block != nullptr)
            {
                new (block) Header(1u | static_cast<uint64_t>(static_cast<uint32_t>(label)) << kLabelShift);
                std::memcpy(block + kHeaderSize, text, length + 1);
                assigned = block + kHeaderSize;
            }
        }
    }
    Release();
    m_Text = assigned;
}

void InternedString::CopyFrom(const InternedString& other)
{
    // Take the reference first: other may hold the only other reference to
    // the block this handle is about to drop.
    const char* text = other.m_Text;
    // A full barrier, as for any shared reference count: the copy may be
    // released on another thread right away.
    if (!IsCommonString(text))
        HeaderOf(text)->fetch_add(1, std::memory_order_seq_cst);
    Release();
    m_Text = text;
}

void InternedString::ResetToEmpty()
{
    Release();
    m_Text = EmptyText();
}

void InternedString::Release()
{
    if (m_Text == nullptr || IsCommonString(m_Text))
        return;

    Header* header = HeaderOf(m_Text);
    m_Text = nullptr;
    // Sequentially consistent: every write through other handles happens
    // before the block is freed by whichever thread drops the last one.
    const uint64_t previous = header->fetch_sub(1, std::memory_order_seq_cst);
    if ((previous & kCountMask) == 1)
    {
        const MemLabel label = static_cast<MemLabel>(previous >> kLabelShift);
        header->~Header();
        LabelledFree(header, label);
    }
}
} // namespace Nuvra
