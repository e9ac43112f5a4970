/*
 * Calls VorpexClass() once on each of the three managed video classes, handler type first.
 */
#include "Kits/Video/RegisterVideoClasses.h"

#include "Kits/Video/VideoPlayer.h"

namespace Nuvra
{
void RegisterVideoClasses()
{
    ::Video::VideoEndHandler::VorpexClass();
    ::Video::VideoClipPlayer::VorpexClass();
    ::Video::VideoPlayer::VorpexClass();
}
} // namespace Nuvra
