#pragma once
// Orders plain records byte by byte: the key order of the devices' maps
// from a state descriptor to its state object.

#include <cstring>

namespace Nuvra
{
template <class T> struct BytewiseLess
{
    bool operator()(const T& a, const T& b) const { return std::memcmp(&a, &b, sizeof(T)) < 0; }
};
} // namespace Nuvra
