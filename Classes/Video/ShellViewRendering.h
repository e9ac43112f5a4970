#pragma once
// Draws the shell's views over the main display while the engine is
// paused: the frame is cleared to black, each view paints its background
// colour over its frame and its picture placed by its scaling, subviews
// after their view; then the displays present (the headless frame sink and
// PNG frames included).
//
//   if (engine paused && HasShellViews()) RenderShellViews();

namespace Nuvra
{
// False when there is no main display surface to draw into.
bool RenderShellViews();
// The GL objects the drawing keeps (at shutdown, context current).
void ReleaseShellViewRendering();

struct PictureRect
{
    float x, y, width, height;
};
// Where a picture of the size goes inside a frame under the scaling
// (kPictureScale*): centred, fitted, filled (cropped) or stretched.
PictureRect PlacePicture(const PictureRect& frame, float pictureWidth, float pictureHeight, int scaling);
} // namespace Nuvra
