#pragma once
// Vornish samples shared by the tests and the fuzz seed maker: a writer of
// binary sub-program records, a complete sample record, and shader texts
// that together use every construct of the language.

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
class SubProgramRecordWriter
{
public:
    SubProgramRecordWriter& Word(uint32_t value);
    // A length and the bytes, padded to a multiple of 4.
    SubProgramRecordWriter& String(const std::string& text);
    SubProgramRecordWriter& Parameter(const std::string& name, uint32_t type, uint32_t rows, uint32_t columns,
                                      bool matrix, uint32_t index);
    std::vector<uint8_t> m_Bytes;
};

// A complete record: two keywords ("FOG_EXP2", "_RECORD_KEY"), the code
// "void main(){}", extra sources 1 << 6, the bindings (1 to 2) and (3 to 40),
// the global scope with "_Color", the constant buffer "Props" (20 bytes)
// with "_Tint" (half, 3 columns) and "_Xf" (matrix, 3 rows, at 16), and the
// resources "_MainTex" (unit 2, no sampler, 2D), "_Cube" (unit 3, sampler 5,
// cube), the binding of "Props" at 7 and the buffer "_Data" at 1.
std::vector<uint8_t> MakeSampleSubProgramRecord(uint32_t stageType, uint32_t magic);

// Shader texts that parse, each exercising a part of the language.
const std::vector<std::string>& GetSampleShaderTexts();
} // namespace Nuvra::Testing
