#pragma once
// The interface widgets in one include.
//
// A screen of the game is a Canvas root object with RectTransform children.
// Panels need no class of their own: a panel is an object whose active flag
// shows or hides it with everything below it (inactive widgets draw nothing
// and are never pressed).
#include "engine/ui/animation_player.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_module.h"
#include "engine/ui/ui_screen.h"
