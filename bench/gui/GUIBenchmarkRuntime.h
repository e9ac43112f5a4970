#pragma once
// The managed runtime the GUI benchmarks run in: the API's classes and the
// GUI's internal calls registered, the engine's classes initialised and the
// engine image open. Started once per process.
//
//   StartGUIBenchmarkRuntime();

namespace Nuvra
{
void StartGUIBenchmarkRuntime();
} // namespace Nuvra
