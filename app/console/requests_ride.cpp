// The ride's controls through the console, as a player works them:
// - press OBJECT: a button's click or a toggle's turn-on; a long-press control
//   pressed and let go; a 3D control found by a ray (the HUD's brake and
//   nitrous buttons) gets a pointer press over it now and the release the
//   frame after, like `key tap`.
// - hold OBJECT / release OBJECT: a long-press control (the pedals) held by
//   the console's own finger; a 3D control by the pointer going down over it
//   and staying down until released. The pointer holds one 3D control at a
//   time.
//
// A 3D control's screen point is where the interface camera (the HUD's, else
// any enabled camera) sees its collider's centre, and only when a ray through
// that point would reach it first.
#include <memory>

#include "app/console/requests.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/long_press.h"
#include "engine/ui/ui_module.h"
#include "game/presentation/hud/ride_hud.h"

namespace nwa {
namespace {

struct PointerHold {
  std::string object;  // the 3D control the pointer holds, empty when none
  glm::vec2 at{0};
};

nw::SceneObject* find_object(const Request& r, Answer& a) {
  nw::World& w = r.console().world();
  nw::SceneObject* o = w.find_by_name(r.arg(0));
  if (!o) o = w.find_any_by_name(r.arg(0));
  if (!o) a.fail("no object named \"" + r.arg(0) + "\"");
  return o;
}

bool reaches(const nw::Camera& cam, const nw::SceneObject& o, const glm::vec3& centre, glm::vec2& out) {
  const glm::vec3 sp = cam.world_to_screen_point(centre);
  const glm::vec4 vp = cam.viewport_pixels();
  if (!(sp.z > 0) || sp.x < vp.x || sp.y < vp.y || sp.x > vp.x + vp.z || sp.y > vp.y + vp.w) return false;
  nw::PhysicsWorld* physics = nw::PhysicsWorld::current();
  if (!physics) return false;
  const auto hit = physics->raycast(cam.screen_point_to_ray({sp.x, sp.y}), UIControl::kRayLength,
                                    ~(1u << UIControl::kIgnoreRayLayer));
  if (!hit || hit->object != &o) return false;
  out = {sp.x, sp.y};
  return true;
}

// Where a pointer must go down to reach the 3D control on `o`. False (with
// the answer failed) when it has no collider or no camera sees it uncovered.
bool screen_point_of(const nw::SceneObject& o, const std::string& name, Answer& a, glm::vec2& out) {
  const nw::Collider* col = o.get<nw::Collider>();
  if (!col || !col->is_active_and_enabled()) {
    a.fail("\"" + name + "\" is not a control that can be pressed now");
    return false;
  }
  const glm::vec3 centre = col->world_bounds().center();
  if (const UIControl* hud = UIControl::Static.get())
    if (const nw::Camera* cam = hud->UICamera.get();
        cam && cam->is_active_and_enabled() && reaches(*cam, o, centre, out))
      return true;
  for (const nw::Camera* cam : nw::Camera::all_enabled())
    if (reaches(*cam, o, centre, out)) return true;
  a.fail("\"" + name + "\" is not in view of the interface camera, or something covers it");
  return false;
}

void write_at(Answer& a, glm::vec2 p) {
  a.json().key("at").begin_array().number(double(p.x)).number(double(p.y)).end_array();
}

void on_press(const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "press OBJECT")) return;
  nw::SceneObject* o = find_object(r, a);
  if (!o) return;
  if (nw::UiModule::press(*o)) return;
  if (nw::LongPress* lp = o->get<nw::LongPress>()) {
    if (!lp->hold()) {
      a.fail("\"" + r.arg(0) + "\" cannot be pressed now");
      return;
    }
    lp->release();
    return;
  }
  glm::vec2 p;
  if (!screen_point_of(*o, r.arg(0), a, p)) return;
  auto& s = nw::Input::current().scripted();
  s.pointer_down(p);
  s.pointer_up(p);
  write_at(a, p);
}

void on_hold(const std::shared_ptr<PointerHold>& held, const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "hold OBJECT")) return;
  nw::SceneObject* o = find_object(r, a);
  if (!o) return;
  if (nw::LongPress* lp = o->get<nw::LongPress>()) {
    if (lp->held_by_console()) a.fail("\"" + r.arg(0) + "\" is already held");
    else if (!lp->hold()) a.fail("\"" + r.arg(0) + "\" cannot be pressed now");
    return;
  }
  if (!o->get<nw::Collider>()) {
    a.fail("\"" + r.arg(0) + "\" is not a control that can be held");
    return;
  }
  if (!held->object.empty()) {
    a.fail("the pointer already holds \"" + held->object + "\"; release it first");
    return;
  }
  glm::vec2 p;
  if (!screen_point_of(*o, r.arg(0), a, p)) return;
  nw::Input::current().scripted().pointer_down(p);
  held->object = r.arg(0);
  held->at = p;
  write_at(a, p);
}

void on_release(const std::shared_ptr<PointerHold>& held, const Request& r, Answer& a) {
  if (!check_argc(r, a, 1, 1, "release OBJECT")) return;
  if (held->object == r.arg(0)) {
    nw::Input::current().scripted().pointer_up(held->at);
    write_at(a, held->at);
    held->object.clear();
    return;
  }
  nw::SceneObject* o = find_object(r, a);
  if (!o) return;
  nw::LongPress* lp = o->get<nw::LongPress>();
  if (!lp || !lp->release()) a.fail("\"" + r.arg(0) + "\" is not held");
}

}  // namespace

void add_ride_requests(Console& c) {
  auto held = std::make_shared<PointerHold>();
  c.add_request("press", on_press);
  c.add_request("hold", [held](const Request& r, Answer& a) { on_hold(held, r, a); });
  c.add_request("release", [held](const Request& r, Answer& a) { on_release(held, r, a); });
}

}  // namespace nwa
