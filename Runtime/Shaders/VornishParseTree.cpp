/*
 * Fills in the starting values of parse tree records and holds their few checked operations.
 * Parameters and channels are recorded on a sub-program in the order the text gives them, and a
 * parameter's place depends on the constant buffers added before it.
 */
#include "Runtime/Shaders/VornishParseTree.h"

#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvra::Vornish
{
namespace
{
ShaderFloatValue PropertyReference(const char* name)
{
    // The 0.0f is a placeholder: an id other than -1 makes the property apply instead of the
    // literal.
    return ShaderFloatValue{0.0f, GetShaderPropertyId(name)};
}
} // namespace

ParserState::ParserState()
{
    m_FogColor.m_PropertyID = GetShaderPropertyId("nuvra_FogColor");
    m_FogStart = PropertyReference("nuvra_FogStart");
    m_FogEnd = PropertyReference("nuvra_FogEnd");
    m_FogDensity = PropertyReference("nuvra_FogDensity");
}

ParserSubProgram::ParserSubProgram()
{
    std::fill(std::begin(m_ChannelSources), std::end(m_ChannelSources), -1);
}

void ParserSubProgram::AddVector(std::string name, int32_t type, int32_t index, int32_t dimension)
{
    VectorParam parameter{std::move(name), type, index, dimension};
    if (m_ConstantBuffers.empty())
        m_Vectors.push_back(std::move(parameter));
    else
        m_ConstantBuffers.back().m_Vectors.push_back(std::move(parameter));
}

void ParserSubProgram::AddMatrix(std::string name, int32_t type, int32_t index, int32_t rows)
{
    MatrixParam parameter{std::move(name), type, index, rows};
    if (m_ConstantBuffers.empty())
        m_Matrices.push_back(std::move(parameter));
    else
        m_ConstantBuffers.back().m_Matrices.push_back(std::move(parameter));
}

bool ParserSubProgram::BindChannel(int32_t source, int32_t target)
{
    if (target < 0 || target >= kChannelTargetCount || source < -1 || source > 7)
        return false;
    // BindChannel(3, 5) stores 3 at index 5, then sets bit 5 (0x20) in the targets mask and bit 3
    // (0x8) in the sources mask. Source -1 marks the target but no source, as a shift by -1 is
    // undefined.
    m_ChannelSources[target] = source;
    m_TargetsMask |= 1u << target;
    if (source >= 0)
        m_SourcesMask |= 1u << source;
    return true;
}

int32_t SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The range tests come before the cast because converting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
} // namespace Nuvra::Vornish
