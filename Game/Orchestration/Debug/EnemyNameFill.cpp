#include "Game/Orchestration/Debug/EnemyNameFill.h"

#include <cstddef>

namespace Game
{
namespace
{
constexpr size_t kNumberWidth = 3;
// A marker at index 1 or later: one digit before a 'v' plus the marker
// and one variant digit.
constexpr size_t kShortVariantWidth = 5;

// The index of the first c, or -1.
std::ptrdiff_t IndexOf(const std::string& text, char c)
{
    const size_t at = text.find(c);
    return at == std::string::npos ? -1 : static_cast<std::ptrdiff_t>(at);
}
} // namespace

std::string FillEnemyName(const std::string& name, EnemyNameFill rule)
{
    const std::ptrdiff_t marker = IndexOf(name, 'v');
    size_t width = kNumberWidth;
    if (rule == EnemyNameFill::kShort)
    {
        if (marker >= 1)
            width = kShortVariantWidth;
    }
    else
    {
        const std::ptrdiff_t at = marker >= 0 ? marker : IndexOf(name, '_');
        // What follows the marker stays; the part before it becomes three
        // digits wide.
        if (at >= 1)
            width = name.size() + kNumberWidth - static_cast<size_t>(at);
    }
    if (name.size() >= width)
        return name;
    return std::string(width - name.size(), '0') + name;
}
} // namespace Game
