/*
 * Calls VorpexClass on the three video classes and discards what the calls return.
 */
#include "Platform/Video/RegisterVideoClasses.h"

#include "Platform/Video/VideoPlayer.h"

namespace Nuvra
{
void RegisterVideoClasses()
{
    ::Video::VideoEndHandler::VorpexClass();
    ::Video::VideoClipPlayer::VorpexClass();
    ::Video::VideoPlayer::VorpexClass();
}
} // namespace Nuvra
