#pragma once
// Writes a whole buffer to a file descriptor: short writes go on, an
// interrupted write is retried, and an optional flag stops the write early
// between blocks small enough to answer it soon.
//
//   bool cancelled = false;
//   const bool complete = WriteWhole(fd, bytes, count, &cancelFlag, cancelled);

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
// True when every byte was written; false on an error or (with cancelled
// set) when the flag asked to stop.
bool WriteWhole(int descriptor, const uint8_t* bytes, size_t count, const std::atomic<bool>* cancel,
                bool& cancelled);
} // namespace Nuvra
