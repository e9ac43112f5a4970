#pragma once
// What a waiter on an asynchronous texture upload keeps: the request's pool
// index and the completion count it had when queued.

#include <cstdint>

namespace Nuvra
{
struct AsyncUploadHandle
{
    int32_t m_Request = -1;
    uint32_t m_Counter = 0;
};
} // namespace Nuvra
