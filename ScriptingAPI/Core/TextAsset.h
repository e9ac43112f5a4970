#pragma once
// NuvraEngine.TextAsset: a text file of the game's data, as scripts read it.
// The text lives in the engine's asset: get_text reads it as UTF-8 up to the
// first zero byte, get_bytes copies every byte.
//
//   System::String* table = waves->get_text();
//   System::ArrayOf<uint8_t>* raw = waves->get_bytes();

#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace System
{
template <class T>
class ArrayOf;
}

namespace NuvraEngine
{
class TextAsset : public Object
{
    VORPEX_CLASS(TextAsset, Object)

    System::String* get_text();
    System::ArrayOf<uint8_t>* get_bytes();
    System::String* ToString() { return get_text(); }
};
VORPEX_MANAGED_NAME(TextAsset, "NuvraEngine.TextAsset")
} // namespace NuvraEngine
