/*
 * Destroys its own scene object once it becomes invisible.
 */
#include "game/ride/Destroyer.h"

void Destroyer::on_became_invisible() { nw::world().destroy(object()); }
