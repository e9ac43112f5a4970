#pragma once
// An effect's fields in the order of its camera preset group's values, so
// GetSetting and SetSetting read and write them by position. Integer
// fields take the value rounded to the nearest; positions past the end are
// the caller's to fall back on (the layer's generic list).
//
//   float GetSetting(int32_t index) override
//   {
//       float value = 0.0f;
//       return Fields().Get(index, value) ? value : ImageEffect::GetSetting(index);
//   }

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

namespace Game
{
class PresetFields
{
public:
    using Field = std::variant<float*, int32_t*>;

    PresetFields(std::initializer_list<Field> fields) : m_Fields(fields) {}

    bool Get(int32_t index, float& value) const
    {
        if (index < 0 || index >= static_cast<int32_t>(m_Fields.size()))
            return false;
        const Field& field = m_Fields[static_cast<size_t>(index)];
        value = std::holds_alternative<float*>(field) ? *std::get<float*>(field)
                                                      : static_cast<float>(*std::get<int32_t*>(field));
        return true;
    }

    bool Set(int32_t index, float value) const
    {
        if (index < 0 || index >= static_cast<int32_t>(m_Fields.size()))
            return false;
        const Field& field = m_Fields[static_cast<size_t>(index)];
        if (std::holds_alternative<float*>(field))
            *std::get<float*>(field) = value;
        else
            *std::get<int32_t*>(field) = static_cast<int32_t>(std::lround(value));
        return true;
    }

private:
    std::vector<Field> m_Fields;
};
} // namespace Game
