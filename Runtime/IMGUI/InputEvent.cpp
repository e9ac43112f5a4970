/*
 * Gives each event record a command name of its own: copying, assignment and SetCommandName go
 * through DuplicateText, and the destructor frees the result.
 */
#include "Runtime/IMGUI/InputEvent.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Null stays null, while an empty text becomes a one-byte array, so HasCommandName can tell no
// name from an empty one. The result must be freed with delete[].
char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}
} // namespace

InputEvent::InputEvent(int32_t displayIndex)
    : m_Type(kTypeNotFilledIn), m_Button(0), m_Modifiers(0), m_Pressure(0.0f), m_ClickCount(0),
      m_Character(0), m_KeyCode(0), m_DisplayIndex(displayIndex), m_CommandName(nullptr)
{
}

// The fields are listed by hand here and in the assignment operator; a new one has to be added to
// both, or copies lose it.
InputEvent::InputEvent(const InputEvent& other)
    : m_Type(other.m_Type), m_MousePosition(other.m_MousePosition), m_MouseDelta(other.m_MouseDelta),
      m_Button(other.m_Button), m_Modifiers(other.m_Modifiers), m_Pressure(other.m_Pressure),
      m_ClickCount(other.m_ClickCount), m_Character(other.m_Character), m_KeyCode(other.m_KeyCode),
      m_DisplayIndex(other.m_DisplayIndex), m_CommandName(DuplicateText(other.m_CommandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Duplicate before freeing: on self-assignment the source's text is the
    // one about to be freed.
    char* name = DuplicateText(other.m_CommandName);
    delete[] m_CommandName;
    m_Type = other.m_Type;
    m_MousePosition = other.m_MousePosition;
    m_MouseDelta = other.m_MouseDelta;
    m_Button = other.m_Button;
    m_Modifiers = other.m_Modifiers;
    m_Pressure = other.m_Pressure;
    m_ClickCount = other.m_ClickCount;
    m_Character = other.m_Character;
    m_KeyCode = other.m_KeyCode;
    m_DisplayIndex = other.m_DisplayIndex;
    m_CommandName = name;
    return *this;
}

InputEvent::~InputEvent() { delete[] m_CommandName; }

// Copies before it frees, so name may point into the record's own text.
void InputEvent::SetCommandName(const char* name)
{
    char* copy = DuplicateText(name);
    delete[] m_CommandName;
    m_CommandName = copy;
}
} // namespace Nuvra
