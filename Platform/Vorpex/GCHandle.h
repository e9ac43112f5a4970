#pragma once
// GC handles: how memory the collector does not scan holds managed objects.
//
// A handle is a 32-bit value: a slot index and the slot's generation. A
// strong handle keeps its target alive (the collector never moves objects,
// so every strong handle is also pinned); a weak handle reads null once its
// target has been collected. A freed handle, a handle whose slot has been
// reused, and a value never issued all read null; freeing them does nothing.
//
//   uint32_t handle = GCHandleNew(wrapper, GCHandleKind::kStrong);
//   System::Object* target = GCHandleTarget(handle);
//   GCHandleFree(handle);

#include <cstdint>

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
enum class GCHandleKind : uint8_t
{
    kStrong,
    kWeak,
};

// 0 is never issued; nor is any handle once the table is full (an error is logged).
uint32_t GCHandleNew(System::Object* target, GCHandleKind kind);
System::Object* GCHandleTarget(uint32_t handle);
void GCHandleFree(uint32_t handle);
// Number of handles currently issued.
int GCHandleCount();
} // namespace Nuvra::Vorpex
