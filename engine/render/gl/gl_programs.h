#pragma once
// The renderer's shader programs and their uniform locations: meshes (lit
// or unlit, one program driven by uniforms), the sky backdrop and the
// interface / text quads. Vertex attribute locations are fixed (see kAttr*)
// so every mesh VAO works with every program.
#include <cstdint>

#include "engine/render/gl/gl.h"

namespace nw {

inline constexpr GLuint kAttrPosition = 0;
inline constexpr GLuint kAttrNormal = 1;
inline constexpr GLuint kAttrUv = 2;
inline constexpr GLuint kAttrColor = 3;
inline constexpr GLuint kAttrModel = 4;  // a mat4: locations 4..7, one per instance

// Fog modes of the mesh program.
inline constexpr GLint kFogNone = 0, kFogBlend = 1, kFogFade = 2;

struct MeshProgram {
  GLuint id = 0;
  GLint view_proj = -1, camera_pos = -1, st0 = -1, st1 = -1;
  GLint tex0 = -1, tex1 = -1, color = -1, lit = -1, ambient = -1, light_dir = -1, light_color = -1;
  GLint fog = -1, fog_mode = -1, cutoff = -1;
};

struct SkyProgram {
  GLuint id = 0;
  GLint inv_view_proj = -1, camera_pos = -1, tex0 = -1, st0 = -1, color = -1;
};

struct UiProgram {
  GLuint id = 0;
  GLint view_proj = -1, model = -1, tex = -1;
};

struct GlPrograms {
  MeshProgram mesh;
  SkyProgram sky;
  UiProgram ui;

  // Compiles all three; false (with the compiler's log written out) on failure.
  bool build();
  void release();
};

}  // namespace nw
