/*
 * Moves text between the engine and SDL's clipboard; a text that SDL refuses is kept here, and Get
 * returns it until a later Set succeeds.
 */
#include "Classes/Desktop/DesktopCopyBuffer.h"

#include "Runtime/Core/Logging/ConsolePrint.h"

#include <SDL.h>

namespace Nuvra
{
EngineString DesktopCopyBuffer::Get()
{
    if (m_HasRefused)
        return m_Refused;
    if (!SDL_HasClipboardText())
        return EngineString();
    char* text = SDL_GetClipboardText();
    EngineString result(text != nullptr ? text : "");
    // SDL_GetClipboardText hands its buffer over to the caller, who must free it.
    SDL_free(text);
    return result;
}

void DesktopCopyBuffer::Set(const char* text)
{
    if (SDL_SetClipboardText(text) == 0)
    {
        m_HasRefused = false;
        m_Refused = EngineString();
        return;
    }
    PrintConsoleError("The clipboard refused the copied text: %s\n", SDL_GetError());
    m_Refused = text;
    m_HasRefused = true;
}
} // namespace Nuvra
