/*
 * Destroys the whole object, not just this behaviour, once it goes unseen.
 */
#include "game/ride/scenery/offscreen_destroyer.h"

void Destroyer::on_became_invisible() { nw::world().destroy(object()); }
