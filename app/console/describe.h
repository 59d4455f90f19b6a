#pragma once
// How the console shows scene objects and values. An object shows its name,
// id (its creation number, unique in the world: `object #ID` finds it),
// exists, active (its own flag), activeInScene, tag, position (world [x,y,z])
// and then every component's describe() fields in component order (the first
// component to name a field wins). A value that is a handle to an object or
// a component shows that object the same way; handles nested inside those
// fields are shown in full two levels deep and by name beyond, so objects
// that point at each other cannot loop.
#include "app/console/json.h"
#include "engine/core/scene_object.h"
#include "engine/core/value.h"

namespace nwa {

// The object a handle names: the object itself, or a component's object.
nw::SceneObject* object_of_handle(nw::Handle h);

// The members of an object's description, written into an open JSON object.
// A null object writes just "exists": false.
void write_object_fields(JsonWriter& w, const nw::SceneObject* o, int depth = 0);
// A whole {...} description.
void write_object(JsonWriter& w, const nw::SceneObject* o, int depth = 0);
void write_value(JsonWriter& w, const nw::Value& v, int depth = 0);

}  // namespace nwa
