#pragma once
// The errors and warnings met while parsing and building a shader: an
// ordered set (errors before warnings, then by file, line, platform and
// message) in which an equal record is kept once.
//
//   Vornish::ShaderErrors errors;
//   errors.Add("Parse error: syntax error", 12, false, false);
//   if (errors.HasErrors()) ...

#include <cstdint>
#include <set>
#include <string>

namespace Nuvra::Vornish
{
struct ShaderError
{
    std::string m_Message;
    std::string m_Details;
    std::string m_File;
    int32_t m_Platform = -1;
    int32_t m_Line = 0;
    bool m_Warning = false;
    bool m_Keep = false;

    // The set's order; equal records compare equal on every field.
    bool operator<(const ShaderError& other) const;
};

class ShaderErrors
{
public:
    using Container = std::set<ShaderError>;

    void Add(const std::string& message, int32_t line, bool warning, bool keep);
    bool HasErrors() const;
    bool IsEmpty() const { return m_Errors.empty(); }
    // Removes the records whose keep flag is clear.
    void ClearUnkept();
    void Clear() { m_Errors.clear(); }
    const Container& GetErrors() const { return m_Errors; }

private:
    Container m_Errors;
};
} // namespace Nuvra::Vornish
