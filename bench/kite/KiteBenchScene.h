#pragma once
// The engine and the managed runtime the toolkit benchmarks run in: the
// engine, player, graphics and text classes, the managed API with the text
// internal calls, the toolkit's classes and the benchmarks' own, the engine
// image and the content image open. Started once; kept to the end of the
// process.

namespace KiteBench
{
void StartBenchRuntime();
// The benchmarks' own managed classes (defined beside the panel benchmark).
void RegisterBenchClasses();
} // namespace KiteBench
