#pragma once
// Draws the world with OpenGL ES 3 (WebGL 2 in the browser) in the render
// phase (10). Needs a current GL ES 3 context when made and whenever it draws.
//
// A frame, at nw::Screen's size into the target framebuffer:
// - every enabled camera, lowest depth first: its pixel viewport; its clear
//   (Sky: the RenderSettings sky material as a backdrop, or the clear
//   colour without one; Color; DepthOnly; Nothing); then the renderers it saw
//   in the visibility phase (VisibilityModule::visible; without that module,
//   every enabled renderer in its frustum and culling mask). Material i
//   draws submesh i; empty slots draw nothing. Items go in render-queue
//   order; inside a queue, opaque ones front to back by instanced batch,
//   blended ones (transparent, additive, sprites) back to front after their
//   renderer's sorting order. Identical (mesh, submesh, material) neighbours
//   are one instanced draw, the model matrix being a per-instance attribute.
//   The sky backdrop fills what is left after the queues up to 2500 (opaque
//   and alpha-tested), at the far plane, so covered pixels never run it.
//   World-space canvases and 3D labels on layers the camera draws come last.
// - then the screen-overlay canvases, in pixels (engine/render/gl/ui_painter.h).
//
// A Sky-kind material on a renderer (a dome that follows the bike) draws
// first (queue 1000), both faces, unlit, without fog or depth writes.
//
// Lighting: lit kinds (Opaque, Cutout, Transparent) get the ambient colour
// plus the one directional light of RenderSettings, per vertex; everything but the sky
// gets its exponential-squared fog (additive glows fade out in it instead).
// Materials: colour x "_MainTex" (with its offset and scale) x a second
// texture layer, which is the material's first other texture property that
// holds a texture (with its own offset and scale) x vertex colours.
//
// Handedness: the camera's view matrix already mirrors depth so screen x and
// y stay right and up; meshes wind counter-clockwise seen from the front
// (engine/render/mesh.h), so GL's default front face holds, and objects
// mirrored by a negative scale swap it.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/ui_draw_list.h"
#include "engine/render/gl/ui_painter.h"

namespace nw {

class Camera;
class Font;
class Material;
class Renderer;

struct RenderStats {
  int draw_calls = 0;
  int triangles = 0;
  int cameras = 0;
  int renderers = 0;  // drawn this frame, summed over cameras
  int ui_quads = 0;
};

class GlRenderer final : public Module {
 public:
  GlRenderer();
  ~GlRenderer() override;
  GlRenderer(const GlRenderer&) = delete;
  static GlRenderer* current();

  // The first shader compiled: false means this context cannot draw the game.
  bool ready() const { return ready_; }

  void render_phase() override;
  // The next frame first draws every material of the new scene once (see warm_up).
  void scene_loaded() override;
  // One frame now (what render_phase does).
  void render();
  // Compiles every mesh, interface and sky program now rather than on first
  // use (benchmarks that must not count a compile among measured frames).
  void compile_every_program();
  // Counts of the last frame.
  const RenderStats& stats() const { return stats_; }

  // Framebuffer object to draw into; 0 (the default) is the window's.
  void set_target_framebuffer(GLuint fbo) { target_ = fbo; }
  // Folder that texture files (Texture::path) are read from; "content" by default.
  void set_content_root(std::string dir) { textures_.set_content_root(std::move(dir)); }
  // Frees every GL object; nothing draws afterwards. Call while the context
  // is still current (the window is about to close).
  void release();

 private:
  struct Item {
    const Material* material;
    const GpuMesh* mesh;
    uint32_t first_index, index_count;
    uint32_t model;  // index into models_
    int queue;
    int sorting;
    float distance;
    uint8_t kind;  // ShaderKind
    bool blended;
    bool flip;  // mirrored model matrix
  };
  struct PassUniforms {
    glm::mat4 view_proj{1};
    glm::vec3 camera_pos{0}, ambient{0}, light_dir{0, -1, 0}, light_color{0};
    glm::vec4 fog_params{0};
    bool fog = false;
  };
  struct Batch {
    uint32_t item;  // first item
    uint32_t first_instance, count;
  };

  void warm_up();
  void draw_camera(Camera& cam, const glm::ivec4& vp);
  void gather(Camera& cam);
  void add_renderer(const Renderer& r, const glm::vec3& cam_pos);
  // The camera's items, with the sky backdrop (when given) after the opaque queues.
  void draw_items(const Camera& cam, const Material* sky, const glm::ivec4& vp);
  // Program, uniforms and state for the item; false when its program does not compile.
  bool apply_material(const Item& it);
  void draw_sky(const Camera& cam, const Material& sky, const glm::ivec4& vp);
  void upload_ui(const UiDrawList& list);
  void draw_ui(const UiDrawList& list, const glm::mat4& view_proj, uint32_t layer_mask, bool depth_test);
  void count(uint32_t indices, uint32_t instances);

  bool ready_ = false;
  GLuint target_ = 0;
  uint64_t frame_ = 0;
  RenderStats stats_;

  GlPrograms programs_;
  uint64_t pass_ = 0;     // one per camera drawn
  uint64_t ui_pass_ = 0;  // one per interface list drawn
  PassUniforms pass_uniforms_;
  MeshProgram* current_program_ = nullptr;
  bool warm_pending_ = true;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GLuint instance_vbo_ = 0;
  GLuint empty_vao_ = 0;
  GLuint ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
  size_t ui_ibo_quads_ = 0;

  Font& font_;
  UiPainter painter_;
  UiDrawList world_ui_, overlay_ui_;

  std::vector<Camera*> cameras_;
  std::vector<Item> items_;
  std::vector<glm::mat4> models_;
  std::vector<glm::mat4> instances_;
  std::vector<Batch> batches_;
  std::vector<uint32_t> quad_indices_;
};

}  // namespace nw
