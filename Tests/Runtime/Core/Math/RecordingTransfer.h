#pragma once
// A transfer function for tests of field lists: it records every field it is
// handed as "name:type=value", descends into structs (recording their type
// name and "{" ... "}"), records arrays with their size, version calls and
// align requests. As a reading backend it can write values back: the
// replacement numbers are handed out in field order, and an array is resized
// to the next replacement number before its elements are read.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace Nuvra
{
class RecordingTransfer
{
public:
    explicit RecordingTransfer(bool reading = false) : m_Reading(reading) {}

    bool IsReading() const { return m_Reading; }
    void SetVersion(int version) { m_Fields.push_back("version=" + std::to_string(version)); }
    void Align() { m_Fields.push_back("align"); }

    template <class T> void Transfer(T& value, const char* name)
    {
        if constexpr (std::is_arithmetic_v<T>)
        {
            m_Fields.push_back(std::string(name) + ":" + PrimitiveName<T>() + "=" + Format(value));
            if (m_Reading && m_Next < m_Replacements.size())
                value = static_cast<T>(m_Replacements[m_Next++]);
        }
        else
        {
            m_Fields.push_back(std::string(name) + ":" + StructName<T>() + "{");
            value.Transfer(*this);
            m_Fields.push_back("}");
        }
    }

    template <class T> void Transfer(dynamic_array<T>& array, const char* name)
    {
        if (m_Reading && m_Next < m_Replacements.size())
            array.resize(static_cast<size_t>(m_Replacements[m_Next++]));
        m_Fields.push_back(std::string(name) + ":vector[" + std::to_string(array.size()) + "]");
        for (T& element : array)
            Transfer(element, "data");
    }

    // Fields with meta flags record as the plain ones do.
    template <class T> void Transfer(T& value, const char* name, uint32_t) { Transfer(value, name); }

    std::vector<std::string> m_Fields;
    std::vector<double> m_Replacements;

private:
    template <class T> static const char* PrimitiveName()
    {
        if constexpr (std::is_same_v<T, float>)
            return "float";
        else if constexpr (std::is_same_v<T, int32_t>)
            return "int";
        else if constexpr (std::is_same_v<T, uint32_t>)
            return "unsigned int";
        else if constexpr (std::is_same_v<T, uint16_t>)
            return "UInt16";
        else if constexpr (std::is_same_v<T, uint8_t>)
            return "UInt8";
        else
            static_assert(sizeof(T) == 0, "no stored name for this primitive");
    }

    template <class T> static std::string StructName()
    {
        if constexpr (requires { T::kTypeName; })
            return T::kTypeName;
        else
            return "?";
    }

    template <class T> static std::string Format(T value)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            char text[32];
            std::snprintf(text, sizeof(text), "%g", double(value));
            return text;
        }
        else
            return std::to_string(value);
    }

    bool m_Reading;
    size_t m_Next = 0;
};
} // namespace Nuvra
