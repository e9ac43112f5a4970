#pragma once
// The kit's engine: an engine handle made from a linked block holds the
// block's inputs (the ones not frozen as constants are described by index),
// takes input values and output requests, and computes the requested
// outputs synchronously on the calling thread, handing each image to the
// context's delivery callback in memory from its allocation callback.
//
//   EngineContext* context; EngineHandle* handle;
//   CreateEngineContext(&context, callbacks);
//   substanceHandleInit(&handle, context, block, blockSize, nullptr);
//   PushInput(handle, kPushInputValue, index, kKitFloat4, colour, nullptr);
//   PushOutputs(handle, kPushOutputsRequest, uids, count, 0);
//   Compute(handle, 0);   // delivers each requested output once
//   EndPass(handle);
//
// The block is copied and validated as outside data (it may come back from
// a cache on disk). A handle is used by one thread at a time.

#include "Platform/ProceduralKit/KitTypes.h"

namespace Nuvra::ProceduralKit
{
class EngineContext;
class EngineHandle;

int32_t CreateEngineContext(EngineContext** context, const EngineCallbacks& callbacks);
void ReleaseEngineContext(EngineContext* context);

int32_t substanceHandleInit(EngineHandle** handle, EngineContext* context, const void* block, size_t size, void* reserved);
// kKitOk while the index exists.
int32_t GetInputDesc(EngineHandle* handle, uint32_t index, SubstanceInputDesc* desc);
// value: four floats (types 0-3), four signed integers (4, 8-10) or a
// KitImageInput (5); none for a hint.
int32_t PushInput(EngineHandle* handle, uint32_t flags, uint32_t index, uint32_t type, const void* value, void* reserved);
int32_t PushOutputs(EngineHandle* handle, uint32_t flags, const uint32_t* uids, uint32_t count, uint32_t reserved);
int32_t Compute(EngineHandle* handle, uint32_t flags);
int32_t EndPass(EngineHandle* handle);
int32_t SetResources(EngineHandle* handle, uint32_t reserved, const SubstanceHardwareResources* resources, void* none,
                     uint32_t reserved2);
// The resources last set (zeroes before any).
const SubstanceHardwareResources& GetResources(const EngineHandle* handle);
void ReleaseEngineHandle(EngineHandle* handle);
} // namespace Nuvra::ProceduralKit
