// Everything the game layer uses of the widget layer, in one include.
#pragma once

#include "widgets/application.h"
#include "widgets/button.h"
#include "widgets/form.h"
#include "widgets/image.h"
#include "widgets/label.h"
#include "widgets/layout.h"
#include "widgets/playsound.h"
#include "widgets/published.h"
#include "widgets/sysutils.h"
#include "widgets/timer.h"
