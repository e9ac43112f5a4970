#pragma once
// Test hooks: make a named kit operation answer a chosen code instead of
// running, so that every failure path of the kit's callers can be reached.
// The names are the operations' function names.
//
//   ProceduralKit::SetOperationFailure("substanceLinkerHandleLink", kKitErrorOutOfMemory);
//   ...
//   ProceduralKit::ClearOperationFailures();

#include <cstdint>

namespace Nuvra::ProceduralKit
{
void SetOperationFailure(const char* operation, int32_t code);
void ClearOperationFailures();
// The injected code for the operation, or kKitOk.
int32_t InjectedFailure(const char* operation);
} // namespace Nuvra::ProceduralKit
