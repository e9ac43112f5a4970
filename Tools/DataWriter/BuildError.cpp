/*
 * Joins the parts of a build error into one line, from document to message, leaving out an empty
 * object or field.
 */
#include "Tools/DataWriter/BuildError.h"

namespace Nuvra::DataWriter
{
std::string BuildError::Format() const
{
    std::string text = m_Document.empty() ? std::string("data writer") : m_Document;
    if (!m_Object.empty())
        text += ": object \"" + m_Object + "\"";
    if (!m_Field.empty())
        text += ": field \"" + m_Field + "\"";
    return text + ": " + m_Message;
}
} // namespace Nuvra::DataWriter
