#pragma once
// The dialogs' own small pictures: one glyph per picker kind, so that an author tells the
// buttons apart at a glance, the picture in the left strip and the 32 x 32 picture beside
// the maker's link. They are drawn from character maps, not loaded from files.
#include "gfx/Picture.h"

namespace ix::editors {

enum class Glyph { Object, Variable, Colour, Open, Save, Subroutines };

// A 16 x 16 picture on the button face colour.
gfx::Picture GlyphPicture(Glyph glyph);
// The left strip's picture, 76 x 316.
gfx::Picture StripPicture();
// The picture beside the link, 32 x 32.
gfx::Picture LogoPicture();

} // namespace ix::editors
