#include "Runtime/Shaders/VornishErrors.h"

#include <tuple>

namespace Nuvra::Vornish
{
bool ShaderError::operator<(const ShaderError& other) const
{
    // Errors (warning false) sort before warnings; the remaining fields make
    // records that differ anywhere distinct, so only true duplicates merge.
    return std::tie(m_Warning, m_File, m_Line, m_Platform, m_Message, m_Details, m_Keep) <
           std::tie(other.m_Warning, other.m_File, other.m_Line, other.m_Platform, other.m_Message,
                    other.m_Details, other.m_Keep);
}

void ShaderErrors::Add(const std::string& message, int32_t line, bool warning, bool keep)
{
    ShaderError error;
    error.m_Message = message;
    error.m_Line = line;
    error.m_Warning = warning;
    error.m_Keep = keep;
    m_Errors.insert(std::move(error));
}

bool ShaderErrors::HasErrors() const
{
    return !m_Errors.empty() && !m_Errors.begin()->m_Warning;
}

void ShaderErrors::ClearUnkept()
{
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->m_Keep ? std::next(it) : m_Errors.erase(it);
}
} // namespace Nuvra::Vornish
