#pragma once
// GCVector<T>: a growable array that may hold managed references in memory
// the engine owns. Its buffer comes from the collector's traceable allocator:
// scanned for references, never collected, freed with the vector.
//
//   Vorpex::GCVector<System::Object*> pending;   // a member of a native class
//   pending.push_back(object);                    // keeps object alive
//
// Use it wherever a native container must hold managed references; never
// std::vector (its buffer is invisible to the collector).

#include <gc/gc_allocator.h>

#include <vector>

namespace Nuvra::Vorpex
{
template <class T>
using GCVector = std::vector<T, traceable_allocator<T>>;
} // namespace Nuvra::Vorpex
