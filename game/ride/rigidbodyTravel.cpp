#include "game/ride/rigidbodyTravel.h"

// Nothing to do: the class exists so scenes that carry it load.
