#pragma once
// The persistent manager's bulk loads, for bench_loading's main: the
// stand-in classes (registered before the registry initialises) and the two
// files (written once into the benchmark's folder).

#include <string>

namespace Nuvra
{
void RegisterPersistentLoadingBenchClasses();
bool PreparePersistentLoadingBench(const std::string& folder);
void FinishPersistentLoadingBench();
} // namespace Nuvra
