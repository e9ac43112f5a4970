#include "Runtime/Core/Utilities/Word.h"

namespace Nuvra
{
int CompareIgnoreCase(const char* a, const char* b)
{
    if (a == nullptr)
        a = "";
    if (b == nullptr)
        b = "";
    for (;; ++a, ++b)
    {
        const unsigned char left = static_cast<unsigned char>(ToLowerASCII(*a));
        const unsigned char right = static_cast<unsigned char>(ToLowerASCII(*b));
        if (left != right || left == 0)
            return static_cast<int>(left) - static_cast<int>(right);
    }
}
} // namespace Nuvra
