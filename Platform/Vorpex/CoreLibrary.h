#pragma once
// The core library ("mscorlib.dll"): the classes every other class builds
// on. Its records are made on first use like any other; this makes all of
// them at once so that look-ups by name find them.

namespace Nuvra::Vorpex
{
void RegisterCoreLibraryClasses();
}
