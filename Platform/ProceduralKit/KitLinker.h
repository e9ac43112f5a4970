#pragma once
// The kit's linker: packed descriptions are pushed into a handle (a graph
// pushed twice, as for a second material of one prototype, gets fresh UIDs,
// each change reported through the UID callback), shuffled outputs and
// constants are added, outputs selected, and link writes one linked block
// that an engine handle is created from.
//
//   LinkerContext* context; LinkerHandle* handle;
//   CreateLinkerContext(&context, 0x10001, kKitVersion);
//   SetLinkerCallback(context, kLinkerCallbackUidChanged, &OnUidChanged);
//   CreateLinkerHandle(&handle, context);
//   substanceLinkerHandlePushAssemblyMemory(handle, bytes, size);
//   substanceLinkerHandleSelectOutputs(handle, kSelectUnselect, 0);
//   substanceLinkerHandleSelectOutputs(handle, kSelectSelect, uid);
//   substanceLinkerHandleLink(handle, &block, &blockSize);   // valid until the handle goes
//
// Every operation answers kKitOk or an error code and leaves the handle as
// it was on failure. A handle is used by one thread at a time.

#include "Platform/ProceduralKit/KitTypes.h"

namespace Nuvra::ProceduralKit
{
class LinkerContext;
class LinkerHandle;

int32_t CreateLinkerContext(LinkerContext** context, uint32_t flags, uint32_t version);
int32_t SetLinkerCallback(LinkerContext* context, uint32_t kind, LinkerUidChangedCallback callback);
int32_t CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context);
int32_t substanceLinkerHandlePushAssemblyMemory(LinkerHandle* handle, const void* assembly, size_t size);
int32_t CreateShuffledOutput(LinkerHandle* handle, uint32_t* newUid, uint32_t format, uint32_t mipCount, uint32_t mode,
                             const ShuffleRecord* shuffle);
int32_t SetConstant(LinkerHandle* handle, uint32_t inputUid, const int32_t values[4]);
int32_t substanceLinkerHandleSelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t uid);
int32_t substanceLinkerHandleLink(LinkerHandle* handle, const void** data, size_t* size);
void ReleaseLinkerHandle(LinkerHandle* handle);
void ReleaseLinkerContext(LinkerContext* context);
} // namespace Nuvra::ProceduralKit
