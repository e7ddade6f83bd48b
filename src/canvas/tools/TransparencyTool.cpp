/*
 * Each pointer move over the picture stores the pixel under it as the gesture's transparent
 * colour; moves outside the picture keep the last colour.
 */
#include "canvas/tools/TransparencyTool.h"

#include "canvas/GestureState.h"
#include "canvas/UnitFORM.h"

namespace ix::canvas {

void TransparencyTool::Move(TImageForm& form, ToolCode, const ToolPoint& p) const
{
    const gfx::Picture& picture = form.SurfacePicture();
    if (picture.Bounds().Contains(p.at)) TheGestureState().transparentColor = picture.Pixel(p.at);
}

} // namespace ix::canvas
