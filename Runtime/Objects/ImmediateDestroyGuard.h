#pragma once
// Forbids immediate destruction for a scope, for senders that hold raw
// pointers across a script call: a handler's DestroyImmediate is refused
// with its message (Destroy still works), so nothing the sender walks is
// freed under it. The caller's setting comes back at the end of the scope,
// since such calls nest (an animation event inside a root-motion callback).
//
//   {
//       ImmediateDestroyGuard guard;
//       gameObject->SendMessageAny(kOnAnimatorMove, MessageData{});
//   }

#include "Runtime/Objects/Object.h"

namespace Nuvra
{
class ImmediateDestroyGuard
{
public:
    ImmediateDestroyGuard() : m_Previous(IsImmediateDestroyForbidden()) { SetImmediateDestroyForbidden(true); }
    ~ImmediateDestroyGuard() { SetImmediateDestroyForbidden(m_Previous); }
    ImmediateDestroyGuard(const ImmediateDestroyGuard&) = delete;
    ImmediateDestroyGuard& operator=(const ImmediateDestroyGuard&) = delete;

private:
    bool m_Previous;
};
} // namespace Nuvra
