#pragma once
// The engine's two string kinds.
//
// EngineString: heap storage from label "String". Use it for texts that live
// in engine data. TempString: heap storage from label "TempAlloc", for texts
// that live only inside one call on one thread (temporary memory belongs to
// the thread that allocated it, so a TempString must not cross threads).
// Plain std::string is used too (logging, command-line values); its memory
// goes through the global operator new, label "NewDelete".

#include "Runtime/Core/Memory/STLAllocator.h"

#include <string>

namespace Nuvra
{
using EngineString = std::basic_string<char, std::char_traits<char>, STLAllocator<char, kMemString, 16>>;
using TempString = std::basic_string<char, std::char_traits<char>, STLAllocator<char, kMemTempAlloc, 16>>;
} // namespace Nuvra
