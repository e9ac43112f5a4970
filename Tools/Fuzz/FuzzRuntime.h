#pragma once
// The engine set-up shared by the fuzz targets and their seed maker: the
// runtime as the player starts it (main thread, memory, file system,
// asynchronous reader), every class the fixtures store registered, and
// object references answered without loading anything. The engine's log
// stays quiet: corrupt inputs log errors on purpose.
//
//   extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
//   {
//       Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
//       return 0;
//   }
//
// The runtime is never torn down: a fuzz target ends by exiting.

namespace Nuvra::Fuzz
{
void StartFuzzRuntime(int argc, const char* const* argv);
} // namespace Nuvra::Fuzz
