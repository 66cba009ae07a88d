// The user-interface faces, carried inside the program as resources.
#pragma once

#include "widgets/graphics/font.h"

namespace widgets {

// The regular or the bold face, loaded at first use. Throws when the font
// resource is missing.
const Font& UiFont(bool bold);

}  // namespace widgets
