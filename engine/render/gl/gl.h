#pragma once
// The one GL include of the renderer: OpenGL ES 3.0, which is also WebGL 2
// under emscripten. Keep to calls both have (no glMapBuffer, no
// desktop-only state) and shaders to `#version 300 es`.
#include <GLES3/gl3.h>
