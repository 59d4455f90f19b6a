#include "game/ride/scenery/prop_travel_marker.h"

// Nothing to do: the class exists so scenes that carry it load.
