#pragma once
// The renderer's shader programs and their uniform locations: meshes (one
// variant per combination of features, so each pixel runs only the work its
// material needs), the sky backdrop and the interface / text quads. Vertex
// attribute locations are fixed (see kAttr*) so every mesh VAO works with
// every program.
#include <array>
#include <cstdint>

#include "engine/render/gl/gl.h"

namespace nw {

inline constexpr GLuint kAttrPosition = 0;
inline constexpr GLuint kAttrNormal = 1;
inline constexpr GLuint kAttrUv = 2;
inline constexpr GLuint kAttrColor = 3;
inline constexpr GLuint kAttrModel = 4;  // a mat4: locations 4..7, one per instance

// What a mesh program variant does. A software rasteriser runs both sides of
// every branch for each pixel, so these are compiled in, never tested at run time.
enum MeshFeature : uint32_t {
  kMeshTextured = 1u << 0,     // samples the main texture
  kMeshSecondLayer = 1u << 1,  // and a second layer
  kMeshLit = 1u << 2,          // ambient + the directional light, per vertex
  kMeshCutout = 1u << 3,       // alpha test at 0.5
  kMeshFogBlend = 1u << 4,     // toward the fog colour with distance
  kMeshFogFade = 1u << 5,      // toward black (additive glows vanish in fog)
  kMeshSkipClear = 1u << 6,    // blended: fully clear pixels skip the blend
};
inline constexpr uint32_t kMeshVariantCount = 1u << 7;

// `tried`: compiled once already (id 0 then means it failed).
struct MeshProgram {
  GLuint id = 0;
  bool tried = false;
  GLint view_proj = -1, camera_pos = -1, st0 = -1, st1 = -1, color = -1;
  GLint ambient = -1, light_dir = -1, light_color = -1, fog = -1;
  uint64_t pass = 0;  // the draw pass whose camera and light uniforms it holds
};

struct SkyProgram {
  GLuint id = 0;
  bool tried = false;
  GLint inv_view_proj = -1, st0 = -1, color = -1;
};

// The fills an interface program variant draws (see UiFill).
enum UiFillBit : uint32_t { kUiPicture = 1u << 0, kUiText = 1u << 1, kUiShape = 1u << 2, kUiFlat = 1u << 3 };
inline constexpr uint32_t kUiVariantCount = 1u << 4;

struct UiProgram {
  GLuint id = 0;
  bool tried = false;
  GLint view_proj = -1, model = -1;
  uint64_t pass = 0;   // the interface pass whose projection it holds
  uint32_t space = 0;  // the space whose model matrix it holds
};

class GlPrograms {
 public:
  // Compiles the interface's text program, all a start-up screen draws;
  // false (with the compiler's log written out) when it fails. Every other
  // program compiles when first drawn with.
  bool build();
  void release();
  // The mesh variant for these MeshFeature bits, compiled on first use;
  // nullptr when it does not compile (logged once).
  MeshProgram* mesh(uint32_t features);
  // The interface variant for these UiFillBit bits (0: all), likewise.
  UiProgram* ui(uint32_t fills);
  // The sky backdrop program, likewise.
  SkyProgram* sky();

 private:
  std::array<MeshProgram, kMeshVariantCount> meshes_{};
  std::array<UiProgram, kUiVariantCount> uis_{};
  SkyProgram sky_;
};

}  // namespace nw
