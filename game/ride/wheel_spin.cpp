/*
 * Turns the object by a fixed angular speed, scaled by frame time.
 */
#include "game/ride/wheel_spin.h"

void WheleRotation::start() { Roatespeed = 400; }

void WheleRotation::update() { transform().rotate({Roatespeed * nw::delta_time(), 0, 0}, nw::Space::Self); }
