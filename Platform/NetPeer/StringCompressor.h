#pragma once
// The string compressor: texts travel as a character count and a static
// Huffman code, so common letters take four or five bits. The code table is
// fixed (both ends must agree on it) and built once.
//
//   EncodeString("Player 1", 32, stream);
//   std::string name;
//   if (!DecodeString(name, 32, stream)) ... // malformed or over the limit
//
// `maxCharacters` bounds the text: a longer one is cut to that many
// characters when encoding, and a stream that claims more is refused when
// decoding, before anything is sized from it.

#include "Platform/NetPeer/BitStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Nuvra::Net
{
// The limits the layer uses: state and RPC texts, database-client texts.
constexpr uint32_t kMaxCompressedText = 4096;
constexpr uint32_t kMaxDatabaseText = 32;

void EncodeString(std::string_view text, uint32_t maxCharacters, BitStream& output);
// Reads a text written by EncodeString. False, with `text` unchanged, when
// the count exceeds `maxCharacters` or the bits run out.
bool DecodeString(std::string& text, uint32_t maxCharacters, BitStream& input);
} // namespace Nuvra::Net
