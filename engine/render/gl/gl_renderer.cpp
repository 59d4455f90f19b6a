/*
 * Draws a frame: the enabled cameras in depth order, then the overlay interface on top. For a
 * camera, visible renderers become items, one per drawable submesh with a material; these are
 * sorted, matching neighbours merge into instanced batches, and a batch picks its shader variant,
 * textures and blend state just before it is drawn. The sky is slotted in between the opaque and
 * the blended work. Camera, light and interface matrices are uploaded only when a pass counter
 * shows a program's copy is stale, so new pass values must come with a new counter value.
 */
#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/font/font.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sky_region.h"
#include "engine/ui/ui_screen.h"
#include "engine/visibility/visibility_module.h"

namespace nw {
namespace {

// The renderer constructed last; current() hands it out without passing ownership.
GlRenderer* g_current = nullptr;

// Unused GPU copies go after this many frames; the sweep runs every kSweep.
constexpr uint64_t kKeepFrames = 600, kSweep = 300;

// Sprites and labels show from both sides, and so does a sky dome (seen from inside).
bool culls_back(ShaderKind k) { return k != ShaderKind::Sprite && k != ShaderKind::Text && k != ShaderKind::Sky; }
bool lit(ShaderKind k) { return k == ShaderKind::Opaque || k == ShaderKind::Cutout || k == ShaderKind::Transparent; }

// Main texture property and the second layer (the first other property
// holding a texture), without copying shared pointers.
struct Layers {
  // Both point into the material's own property list, so they hold only while that list is
  // unchanged.
  const TextureProperty* main = nullptr;
  const TextureProperty* second = nullptr;
};
// The main property counts even without a texture, since its scale and offset are still uploaded;
// a second layer needs a texture to count.
Layers layers_of(const Material& m) {
  Layers l;
  for (const TextureProperty& p : m.texture_properties()) {
    if (p.name == Material::kMainTex) l.main = &p;
    else if (!l.second && p.texture) l.second = &p;
  }
  return l;
}
// Packs scale into xy and offset into zw, as the shaders read them; a missing property gives the
// identity, scale 1 and offset 0.
glm::vec4 st_of(const TextureProperty* p) { return p ? glm::vec4(p->scale, p->offset) : glm::vec4(1, 1, 0, 0); }

// Zero density would leave every pixel unchanged, so it selects the cheaper variants without fog.
bool fog_on(const RenderSettings& rs) { return rs.fog && rs.fog_density > 0; }

// Submesh i clipped to the uploaded indices, whole triangles only; false
// when nothing of it is left to draw.
bool drawable_submesh(const Mesh& mesh, const GpuMesh& gm, size_t i, SubMesh& sm) {
  // With 100 indices uploaded, a submesh of 30 starting at 90 is cut to the 10 that exist, then to
  // 9 for whole triangles. The start is tested first because the unsigned subtraction would
  // otherwise wrap to a huge count.
  sm = mesh.submesh(i);
  if (sm.first_index >= gm.index_count) return false;
  sm.index_count = std::min(sm.index_count, gm.index_count - sm.first_index) / 3 * 3;
  return sm.index_count > 0;
}

// Turns material and fog state into the index of a program variant. A textured Cutout material
// with one layer in fog collects 1 + 4 + 8 + 16 = 29 before the check for blending.
uint32_t mesh_features(ShaderKind k, const Layers& l, bool fog) {
  uint32_t f = 0;
  if (l.main && l.main->texture) f |= kMeshTextured;
  if (l.second) f |= kMeshSecondLayer;
  if (lit(k)) f |= kMeshLit;
  if (k == ShaderKind::Cutout) f |= kMeshCutout;
  if (fog && k != ShaderKind::Sky) f |= k == ShaderKind::Additive ? kMeshFogFade : kMeshFogBlend;
  // Only blended pixels gain by skipping: in an opaque draw the test is
  // pure cost, and any discard defers the depth write.
  if (is_blended(k)) f |= kMeshSkipClear;
  return f;
}

// The backdrop goes after the opaque and alpha-tested queues, before
// anything blended.
constexpr int kBackdropQueue = 2500;

}  // namespace

// When the text program fails to build, ready_ stays false, no buffers are made, and render() and
// release() return at once.
GlRenderer::GlRenderer() : font_(Font::embedded()), painter_(font_) {
  g_current = this;
  ready_ = programs_.build();
  if (!ready_) return;
  glGenBuffers(1, &instance_vbo_);
  glGenVertexArrays(1, &empty_vao_);

  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glGenBuffers(1, &ui_ibo_);
  glBindVertexArray(ui_vao_);
  // glVertexAttribPointer captures the buffer bound at the time of the call, so the vertex buffer
  // must be bound before the four attributes are described.
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  const GLsizei s = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, s, reinterpret_cast<const void*>(offsetof(UiVertex, params)));
  // The index buffer binding is stored in the vertex array itself, so it is made while ui_vao_ is
  // bound, and upload_ui and draw_ui get it back by binding that array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
  glBindVertexArray(0);

  // What meshes without normals, uvs or colours read.
  glVertexAttrib3f(kAttrNormal, 0, 1, 0);
  glVertexAttrib2f(kAttrUv, 0, 0);
  glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
}

GlRenderer::~GlRenderer() {
  release();
  // A renderer constructed later may have taken the slot; it must not be cleared then.
  if (g_current == this) g_current = nullptr;
}

GlRenderer* GlRenderer::current() { return g_current; }

// Clearing ready_ first makes a second call, such as the destructor's after an explicit release,
// do nothing. The GL context must still be current on the first call.
void GlRenderer::release() {
  if (!ready_) return;
  ready_ = false;
  meshes_.release();
  textures_.release();
  programs_.release();
  for (GLuint* b : {&instance_vbo_, &ui_vbo_, &ui_ibo_})
    if (*b) glDeleteBuffers(1, b), *b = 0;
  for (GLuint* a : {&empty_vao_, &ui_vao_})
    if (*a) glDeleteVertexArrays(1, a), *a = 0;
}

void GlRenderer::render_phase() { render(); }

// Only sets a flag: the warm-up draws, so it waits for the next render(), which has bound the
// target and set the state it relies on.
void GlRenderer::scene_loaded() { warm_pending_ = true; }

void GlRenderer::compile_every_program() {
  for (uint32_t f = 0; f < kMeshVariantCount; ++f) programs_.mesh(f);
  // Starts at 1 because ui(0) means all fills, which is the same program as the last index, 15.
  for (uint32_t f = 1; f < kUiVariantCount; ++f) programs_.ui(f);
  programs_.sky();
}

void GlRenderer::warm_up() {
  // A software rasteriser builds the machine code for a shader and its
  // blend, depth and texture state on the first draw that uses them: tens of
  // milliseconds each. Draw every material of the new scene once, templates
  // and hidden effects included, into one scissored pixel that the frame
  // then draws over, so the ride does not stutter the first time a flame
  // or an explosion shows.
  warm_pending_ = false;
  const RenderSettings& rs = RenderSettings::current();
  // The fog flag is part of the variant choice, so it has to match what the coming frame will use
  // or the wrong programs would be warmed.
  pass_uniforms_.fog = fog_on(rs);
  // A new pass number makes apply_material upload the uniforms again for each program it meets.
  ++pass_;
  current_program_ = nullptr;
  const glm::mat4 one(1);
  // One identity matrix serves as the instance data for all these draws.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof one, glm::value_ptr(one), GL_STREAM_DRAW);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  // Keeps a material shared by many renderers from being drawn more than once.
  std::vector<const Material*> warmed;
  for (Component* c : Renderer::static_class().instances()) {
    const auto* r = static_cast<const Renderer*>(c);
    const Mesh* mesh = r->mesh().get();
    // Active state is deliberately not tested here, unlike in gather, so that hidden renderers are
    // included.
    if (!mesh || c->being_destroyed()) continue;
    const GpuMesh* gm = meshes_.get(*mesh, frame_);
    if (!gm) continue;
    for (size_t i = 0; i < r->material_count(); ++i) {
      const Material* mat = r->shared_material(i).get();
      SubMesh sm;
      if (!mat || std::find(warmed.begin(), warmed.end(), mat) != warmed.end() || !drawable_submesh(*mesh, *gm, i, sm))
        continue;
      warmed.push_back(mat);
      const ShaderKind k = mat->shader();
      // Three indices are enough, as one triangle already exercises the program and its state.
      const Item it{mat, gm, sm.first_index, 3, 0, mat->render_queue(), 0, 0, uint8_t(k), is_blended(k), false};
      if (!apply_material(it)) continue;
      glBindVertexArray(gm->vao);
      GlMeshCache::bind_instances(*gm, instance_vbo_, 0);
      glDrawElementsInstanced(GL_TRIANGLES, 3, gm->index_type,
                              reinterpret_cast<const void*>(size_t(sm.first_index) * gm->index_size), 1);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  // Makes the first real draw bind its program afresh.
  current_program_ = nullptr;
}

// Six indices drawn 10 times add one draw call and 20 triangles.
void GlRenderer::count(uint32_t indices, uint32_t instances) {
  ++stats_.draw_calls;
  stats_.triangles += int(indices / 3 * instances);
}

void GlRenderer::render() {
  if (!ready_) return;
  // The counter is passed to the mesh and texture caches with each lookup and drives the sweep at
  // the end, so it advances before anything is fetched.
  ++frame_;
  stats_ = {};
  const int sw = Screen::width(), sh = Screen::height();

  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glViewport(0, 0, sw, sh);
  // Scissor and write masks also limit glClear, so leftovers from earlier drawing are reset before
  // any clear.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  // Colour blends; the framebuffer's alpha only ever grows toward opaque.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (warm_pending_) warm_up();

  // Sorting works on a copy, which leaves the shared list of enabled cameras in its own order.
  cameras_.assign(Camera::all_enabled().begin(), Camera::all_enabled().end());
  // Insertion sort: stable (equal depths keep scene order) and allocation-free.
  for (size_t i = 1; i < cameras_.size(); ++i)
    for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
      std::swap(cameras_[j - 1], cameras_[j]);
  // With no camera nothing else clears the target, and the overlay would be painted over old
  // contents.
  if (cameras_.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  world_ui_.clear();
  painter_.paint_world(world_ui_);
  // Uploaded once, then drawn by each camera from the same buffer.
  if (!world_ui_.empty()) upload_ui(world_ui_);

  for (Camera* cam : cameras_) {
    const glm::vec4 v = cam->viewport_pixels();
    // The edges are rounded, not the size, so neighbouring viewports meet without a gap. On a
    // screen 801 wide split in half, both sides round 400.5 to 401: the left gets 401 columns and
    // the right 400. Parts outside the screen are clamped away.
    int x0 = std::clamp(int(std::lround(v.x)), 0, sw), y0 = std::clamp(int(std::lround(v.y)), 0, sh);
    int x1 = std::clamp(int(std::lround(v.x + v.z)), 0, sw), y1 = std::clamp(int(std::lround(v.y + v.w)), 0, sh);
    if (x1 <= x0 || y1 <= y0) continue;
    draw_camera(*cam, {x0, y0, x1 - x0, y1 - y0});
  }

  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, sw, sh);
  overlay_ui_.clear();
  painter_.paint_overlay(overlay_ui_);
  stats_.ui_quads = int(world_ui_.quad_count() + overlay_ui_.quad_count());
  if (!overlay_ui_.empty()) {
    const glm::vec2 ui = ui_screen_size();
    // This overwrites the world interface's vertices in the shared buffer, so it must come after
    // the last camera has drawn them.
    upload_ui(overlay_ui_);
    // The mask of all ones admits layers 0 to 31, and without a depth test the list's own order
    // decides what is on top.
    draw_ui(overlay_ui_, glm::ortho(0.0f, ui.x, 0.0f, ui.y, -1.0f, 1.0f), ~0u, false);
  }

  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);

  // The first sweep falls on frame 900 and passes 300 as the limit, the second on frame 1200 with
  // 600.
  if (frame_ % kSweep == 0 && frame_ > kKeepFrames) {
    meshes_.collect(frame_ - kKeepFrames);
    textures_.collect(frame_ - kKeepFrames);
  }
}

void GlRenderer::draw_camera(Camera& cam, const glm::ivec4& vp) {
  ++stats_.cameras;
  glViewport(vp.x, vp.y, vp.z, vp.w);
  glScissor(vp.x, vp.y, vp.z, vp.w);
  // The viewport alone does not confine glClear; the scissor keeps this camera's clear inside its
  // own rectangle. The depth mask must be on as well, or the depth clear has no effect.
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  const RenderSettings& rs = RenderSettings::current();
  const Material* sky = nullptr;
  switch (cam.clear_mode) {
    case ClearMode::Sky:
      sky = rs.sky.get();
      if (sky) {
        // A floor this low leaves nothing below the backdrop, so clearing colour would be wasted
        // fill.
        if (rs.sky_floor <= -90) {
          glClear(GL_DEPTH_BUFFER_BIT);
          break;
        }
        // The backdrop covers only what looks above its floor; below it,
        // where the scene's ground belongs, any gap shows the haze.
        const glm::vec4 c = rs.fog ? rs.fog_color : cam.clear_color;
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      // Sky mode without a sky material behaves like a plain colour clear.
      [[fallthrough]];
    case ClearMode::Color: {
      const glm::vec4 c = cam.clear_color;
      glClearColor(c.r, c.g, c.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case ClearMode::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ClearMode::Nothing: break;
  }
  gather(cam);
  draw_items(cam, sky, vp);

  // Comes after the scene so that the depth test can hide labels and panels behind solid objects.
  if (!world_ui_.empty()) draw_ui(world_ui_, cam.view_projection(), cam.culling_mask, true);
}

// Refills items_ and models_ for one camera; draw_items reads them straight afterwards.
void GlRenderer::gather(Camera& cam) {
  items_.clear();
  models_.clear();
  const glm::vec3 cam_pos = cam.transform().position();
  if (VisibilityModule* vis = VisibilityModule::current()) {
    for (Renderer* r : vis->visible(cam))
      if (r && r->is_active_and_enabled()) add_renderer(*r, cam_pos);
    return;
  }
  // No visibility module (tools, some tests): test the frustum here.
  const Frustum fr = cam.frustum();
  for (Component* c : Renderer::static_class().instances()) {
    auto* r = static_cast<Renderer*>(c);
    if (!r->is_active_and_enabled() || !cam.draws_layer(r->object().layer)) continue;
    if (fr.intersects(r->world_bounds())) add_renderer(*r, cam_pos);
  }
}

// Adds one item per material slot that has something to draw; all of them share a single model
// matrix.
void GlRenderer::add_renderer(const Renderer& r, const glm::vec3& cam_pos) {
  const Mesh* mesh = r.mesh().get();
  if (!mesh || r.material_count() == 0) return;
  const GpuMesh* gm = meshes_.get(*mesh, frame_);
  if (!gm) return;
  const glm::mat4 m = r.transform().local_to_world();
  // A negative determinant means the transform mirrors the mesh, which reverses its triangle
  // winding; a scale of (-1, 1, 1) does this. apply_material then swaps the front face so that
  // culling keeps the right side.
  const bool flip = glm::determinant(glm::mat3(m)) < 0;
  // The index the matrix will have if it is pushed below; it is pushed only when some item refers
  // to it.
  const auto mi = uint32_t(models_.size());
  bool any = false;
  // Opaque items go front to back too: hidden pixels then fail the depth
  // test before they are shaded.
  const Aabb b = r.world_bounds();
  // Measured to the centre of the bounds, or to the object's origin when the bounds are not valid.
  const float dist = glm::distance(b.valid() ? (b.min + b.max) * 0.5f : glm::vec3(m[3]), cam_pos);
  for (size_t i = 0; i < r.material_count(); ++i) {
    const Material* mat = r.shared_material(i).get();
    if (!mat) continue;
    SubMesh sm;
    if (!drawable_submesh(*mesh, *gm, i, sm)) continue;
    const ShaderKind k = mat->shader();
    const bool blended = is_blended(k);
    items_.push_back({mat, gm, sm.first_index, sm.index_count, mi, mat->render_queue(), r.sorting_order, dist,
                      uint8_t(k), blended, flip});
    any = true;
  }
  if (any) {
    models_.push_back(m);
    ++stats_.renderers;
  }
}

// Takes the items from gather through sorting, batching, one instance upload and the draws, with
// the sky placed where the queues call for it.
void GlRenderer::draw_items(const Camera& cam, const Material* sky, const glm::ivec4& vp) {
  // Queue comes first, then solid before blended. Blended items follow sorting order and then far
  // to near, since blending depends on it. Solid items skip to material, mesh and range, which
  // puts equal ones side by side for batching, with distance last so the nearest leads its group.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.blended != b.blended) return !a.blended;
    if (a.blended) {
      if (a.sorting != b.sorting) return a.sorting < b.sorting;
      if (a.distance != b.distance) return a.distance > b.distance;
    }
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.first_index != b.first_index) return a.first_index < b.first_index;
    if (a.index_count != b.index_count) return a.index_count < b.index_count;
    if (a.flip != b.flip) return a.flip < b.flip;
    return a.distance < b.distance;
  });

  // Neighbours that draw the same thing become one instanced draw.
  batches_.clear();
  instances_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (!batches_.empty()) {
      const Item& head = items_[batches_.back().item];
      // Matching on flip matters because one draw call has a single front face setting. Blended
      // items merge only when already adjacent, so their back to front order survives inside the
      // batch.
      if (head.material == it.material && head.mesh == it.mesh && head.first_index == it.first_index &&
          head.index_count == it.index_count && head.flip == it.flip && head.blended == it.blended) {
        batches_.back().count++;
        instances_.push_back(models_[it.model]);
        continue;
      }
    }
    // Records the head item, where its matrices start in instances_, and a count of one that grows
    // as neighbours join.
    batches_.push_back({i, uint32_t(instances_.size()), 1});
    instances_.push_back(models_[it.model]);
  }
  // Opaque batches of a queue, nearest first (a batch's first instance is its nearest).
  for (size_t i = 0; i < batches_.size();) {
    // Each run covers batches of the same queue and blending; blended runs keep their order.
    // Reordering batches is harmless to the instance data, as each batch carries its own start.
    const Item& head = items_[batches_[i].item];
    size_t j = i + 1;
    while (j < batches_.size() && items_[batches_[j].item].queue == head.queue &&
           items_[batches_[j].item].blended == head.blended)
      ++j;
    if (!head.blended)
      std::sort(batches_.begin() + long(i), batches_.begin() + long(j),
                [this](const Batch& a, const Batch& b) { return items_[a.item].distance < items_[b.item].distance; });
    i = j;
  }
  if (!instances_.empty()) {
    // All matrices of the camera go up in one buffer before the loop, and batches address their
    // part by first_instance.
    glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(glm::mat4)), instances_.data(), GL_STREAM_DRAW);
  }

  // What every mesh program of this camera's pass reads.
  const RenderSettings& rs = RenderSettings::current();
  // Advancing the counter marks every program's camera and light uniforms as stale, so each is
  // refreshed on its first use in this pass.
  ++pass_;
  pass_uniforms_.view_proj = cam.view_projection();
  pass_uniforms_.camera_pos = cam.transform().position();
  pass_uniforms_.ambient = glm::vec3(rs.ambient_color);
  const float len = glm::length(rs.light_direction);
  // The shader takes a dot product with a unit normal, so the direction must have length 1; a zero
  // vector cannot be normalised and becomes straight down.
  pass_uniforms_.light_dir = len > 0 ? rs.light_direction / len : glm::vec3(0, -1, 0);
  pass_uniforms_.light_color = glm::vec3(rs.light_color) * rs.light_intensity;
  // Density 0.01 gives w = 0.000144. At 100 units the shader computes exp2(-1.44), about 0.37,
  // which is exp(-1).
  pass_uniforms_.fog = fog_on(rs);
  // exp(-(density d)^2) = exp2(-(density^2 log2 e) d^2)
  pass_uniforms_.fog_params = glm::vec4(glm::vec3(rs.fog_color), rs.fog_density * rs.fog_density * 1.44269504f);
  current_program_ = nullptr;

  glEnable(GL_DEPTH_TEST);
  const GpuMesh* bound = nullptr;
  bool backdrop_done = sky == nullptr;
  for (const Batch& b : batches_) {
    const Item& it = items_[b.item];
    // Drawn at the first batch that is blended or past the backdrop queue: earlier, hidden sky
    // pixels would be shaded; later, the sky would cover blended surfaces, which leave no depth.
    if (!backdrop_done && (it.blended || it.queue > kBackdropQueue)) {
      draw_sky(cam, *sky, vp);
      backdrop_done = true;
      // draw_sky unbinds the vertex array, so the next batch has to bind its mesh again even if it
      // is the same one.
      bound = nullptr;
    }
    if (!apply_material(it)) continue;
    if (bound != it.mesh) {
      glBindVertexArray(it.mesh->vao);
      bound = it.mesh;
    }
    // The draw call has no parameter for a first instance, so the batch's start is given here,
    // once the mesh's vertex array is bound.
    GlMeshCache::bind_instances(*it.mesh, instance_vbo_, b.first_instance);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it.index_count), it.mesh->index_type,
                            reinterpret_cast<const void*>(size_t(it.first_index) * it.mesh->index_size),
                            GLsizei(b.count));
    count(it.index_count, b.count);
  }
  // Reached when there were no batches or none came after the backdrop, an empty scene included.
  if (!backdrop_done) draw_sky(cam, *sky, vp);
  glBindVertexArray(0);
}

// Sets program, uniforms, textures, blending, depth writes and culling for one item. False means
// the variant does not compile, and the caller must skip the draw.
bool GlRenderer::apply_material(const Item& it) {
  const Material& m = *it.material;
  const auto k = ShaderKind(it.kind);
  const Layers l = layers_of(m);
  MeshProgram* p = programs_.mesh(mesh_features(k, l, pass_uniforms_.fog));
  if (!p) return false;
  if (p != current_program_) {
    glUseProgram(p->id);
    current_program_ = p;
  }
  // Uniform values live in the program object, so a program used again in the same pass still has
  // them. Locations the variant lacks are -1, which GL ignores.
  if (p->pass != pass_) {
    const PassUniforms& u = pass_uniforms_;
    glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(u.view_proj));
    glUniform3fv(p->camera_pos, 1, glm::value_ptr(u.camera_pos));
    glUniform3fv(p->ambient, 1, glm::value_ptr(u.ambient));
    glUniform3fv(p->light_dir, 1, glm::value_ptr(u.light_dir));
    glUniform3fv(p->light_color, 1, glm::value_ptr(u.light_color));
    glUniform4fv(p->fog, 1, glm::value_ptr(u.fog_params));
    p->pass = pass_;
  }
  glUniform4fv(p->color, 1, glm::value_ptr(m.color));
  glUniform4fv(p->st0, 1, glm::value_ptr(st_of(l.main)));
  glUniform4fv(p->st1, 1, glm::value_ptr(st_of(l.second)));
  // Unit 1 goes first so that unit 0 is the active one on return.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_.get(l.second ? l.second->texture.get() : nullptr, frame_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(l.main ? l.main->texture.get() : nullptr, frame_));

  if (it.blended) {
    glEnable(GL_BLEND);
    // Adds light to the colour and leaves the target's alpha as it was. The ordinary blend below
    // raises it: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    if (k == ShaderKind::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  // Blended surfaces and sky domes are still depth tested but must not hide what is drawn after
  // them.
  glDepthMask(it.blended || k == ShaderKind::Sky ? GL_FALSE : GL_TRUE);
  if (culls_back(k)) {
    glEnable(GL_CULL_FACE);
    glFrontFace(it.flip ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  return true;
}

void GlRenderer::draw_sky(const Camera& cam, const Material& sky, const glm::ivec4& vp) {
  const glm::mat4 inv = glm::inverse(cam.view_projection());
  // The part of the screen, in -1 to 1 coordinates, where the sky can appear; an empty one costs
  // neither a program nor a draw.
  const NdcRect r = sky_region(inv, RenderSettings::current().sky_floor);
  if (r.empty()) return;
  const SkyProgram* sp = programs_.sky();
  if (!sp) return;
  const SkyProgram& p = *sp;
  glUseProgram(p.id);
  // The sky program bypasses apply_material's tracking, so the record is cleared to force a
  // rebind.
  current_program_ = nullptr;
  glUniformMatrix4fv(p.inv_view_proj, 1, GL_FALSE, glm::value_ptr(inv));
  const Layers l = layers_of(sky);
  glUniform4fv(p.st0, 1, glm::value_ptr(st_of(l.main)));
  glUniform4fv(p.color, 1, glm::value_ptr(sky.color));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.get(l.main ? l.main->texture.get() : nullptr, frame_));
  // At the far plane, behind whatever the opaque queues left in the depth buffer.
  glEnable(GL_DEPTH_TEST);
  // The triangle lies at depth 1, the same value as a cleared depth buffer, so a strict less-than
  // test would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // Only the rows and columns where the sky can show (pixels wholly outside
  // the region's edges are left out).
  const auto x0 = int(std::floor(float(vp.z) * (r.min.x + 1) * 0.5f)),
             x1 = int(std::ceil(float(vp.z) * (r.max.x + 1) * 0.5f));
  const auto y0 = int(std::floor(float(vp.w) * (r.min.y + 1) * 0.5f)),
             y1 = int(std::ceil(float(vp.w) * (r.max.y + 1) * 0.5f));
  // In a viewport 800 wide, x from -0.5 to 0.25 becomes columns 200 to 500. Rounding outward keeps
  // the pixels partly covered at the edges.
  glScissor(vp.x + x0, vp.y + y0, x1 - x0, y1 - y0);
  // The sky's vertex shader derives its corners from gl_VertexID, so this vertex array has no
  // attributes.
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  count(3, 1);
  glBindVertexArray(0);
  // Later batches and the world interface use the camera's full rectangle.
  glScissor(vp.x, vp.y, vp.z, vp.w);
  glDepthMask(GL_TRUE);
}

// Replaces the vertices in the shared interface buffer; draw_ui for this list must follow before
// another list is uploaded.
void GlRenderer::upload_ui(const UiDrawList& list) {
  const size_t quads = list.quad_count();
  glBindVertexArray(ui_vao_);
  // The index pattern does not depend on the list, so it is rebuilt only to grow. A first list of
  // 1500 quads doubles 1024 to 2048 quads: 12288 indices, 49152 bytes.
  if (quads > ui_ibo_quads_) {
    // Quad q is vertices 4q..4q+3: two triangles, the same pattern throughout.
    size_t n = std::max<size_t>(1024, ui_ibo_quads_);
    while (n < quads) n *= 2;
    quad_indices_.resize(n * 6);
    for (size_t q = 0; q < n; ++q) {
      const auto v = uint32_t(q * 4);
      // Quad 1 gives 4, 5, 6 and 4, 6, 7, two triangles sharing the diagonal from 4 to 6.
      const uint32_t idx[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
      std::copy(idx, idx + 6, &quad_indices_[q * 6]);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quad_indices_.size() * 4), quad_indices_.data(), GL_STATIC_DRAW);
    ui_ibo_quads_ = n;
  }
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(UiVertex)), list.vertices().data(),
               GL_STREAM_DRAW);
  glBindVertexArray(0);
}

// Draws the commands of the list last uploaded, in list order, skipping spaces whose layer is not
// in the mask.
void GlRenderer::draw_ui(const UiDrawList& list, const glm::mat4& view_proj, uint32_t layer_mask, bool depth_test) {
  ++ui_pass_;
  if (depth_test) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(ui_vao_);
  glActiveTexture(GL_TEXTURE0);
  UiProgram* current = nullptr;
  for (const UiCommand& c : list.commands()) {
    const UiSpace& s = list.spaces()[c.space];
    const int layer = s.layer;
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32 or
    // more is undefined.
    if (layer < 0 || layer > 31 || !((layer_mask >> layer) & 1u)) continue;
    // The variant with only this draw's fills (the all-fills one if that
    // does not compile).
    UiProgram* p = programs_.ui(c.fills);
    if (!p) p = programs_.ui(0);
    if (!p) continue;
    if (p != current) {
      glUseProgram(p->id);
      current = p;
    }
    if (p->pass != ui_pass_) {
      glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
      p->pass = ui_pass_;
      // Space numbers belong to one list, so number 0 of the last pass may have another matrix;
      // this value forces a fresh upload.
      p->space = ~0u;
    }
    if (p->space != c.space) {
      glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(s.model));
      p->space = c.space;
    }
    glBindTexture(GL_TEXTURE_2D, c.font ? textures_.font_atlas(font_) : textures_.get(c.texture, frame_));
    // The offset is in bytes, six indices of 4 bytes per quad: quad 10 starts at byte 240.
    glDrawElements(GL_TRIANGLES, GLsizei(c.quad_count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(c.first_quad) * 6 * 4));
    count(c.quad_count * 6, 1);
  }
  glBindVertexArray(0);
  // Depth writes go back on so that the next camera's depth clear takes effect.
  glDepthMask(GL_TRUE);
}

}  // namespace nw
