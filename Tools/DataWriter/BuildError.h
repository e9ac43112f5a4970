#pragma once
// BuildError: what stops a Data-folder build, with where it was found: the
// content document, the object's id in it and the field path inside the
// object ("fields.m_LocalPosition.x"); parts that do not apply stay empty.

#include <string>

namespace Nuvra::DataWriter
{
struct BuildError
{
    std::string m_Document;
    std::string m_Object;
    std::string m_Field;
    std::string m_Message;

    bool IsSet() const { return !m_Message.empty(); }
    // "scenes/Main.scene.json: object \"camera\": field \"fields.m_Layer\": 300 does not fit ..."
    std::string Format() const;
};
} // namespace Nuvra::DataWriter
