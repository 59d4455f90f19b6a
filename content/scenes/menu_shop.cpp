/*
 * Builds a self-contained 3D stage with its own camera, goods, labels and buttons, and returns its
 * root and its PurchaseItems. PurchaseItems is added before the goods because the prices on show
 * are read from its cost fields; the stock label, level marks, button renderers and pictures are
 * then handed to it as they are made. It shares one camera with MenuPanel, which casts its ray
 * through it. The layer is set over the whole tree near the end and the stage is then hidden, so a
 * new part has to be created before those two steps.
 */
#include "content/scenes/menu_shop.h"

#include <string>

#include "content/content_cache.h"
#include "content/meshes/pickups.h"
#include "content/meshes/showroom_meshes.h"
#include "content/scenes/interface_kit.h"
#include "content/scenes/menu_camera_rig.h"
#include "content/scenes/menu_wiring.h"
#include "content/templates/template_kit.h"
#include "content/textures/menu_textures.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/animation_player.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_navigation.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/power_up_shop.h"

namespace nwc {
namespace {

constexpr glm::vec3 kShopOrigin{0, -3000, 0};  // far from the showroom: its rays meet nothing else
constexpr float kButtonZ = -1.6f;              // the buttons' plane, in front of the counter

// Walks down the whole tree, since a parent's layer does not reach its children by itself. An
// object created after this call keeps its old layer and falls outside the shop camera's culling
// mask.
void on_layer(nw::SceneObject& root) {
  root.layer = kShopLayer;
  for (nw::Transform* c : root.transform().children()) on_layer(c->object());
}

// `at` is local to the parent. Every label gets the same character_size, so the font size alone
// sets one label's scale apart from another's.
nw::Text3D& text3d(nw::World& w, nw::SceneObject& parent, const std::string& name, const std::string& text,
                   const glm::vec3& at, int size, const glm::vec4& color) {
  nw::SceneObject& o = w.create(name, &parent);
  o.transform().set_local_position(at);
  auto& t = o.add<nw::Text3D>();
  t.set_text(text);
  t.character_size = 0.05f;
  t.set_font_size(size);
  t.set_alignment(nw::TextAlign::MiddleCenter);
  t.set_color(color);
  return t;
}

// A 3D button: a face that shows its normal or pressed picture, and a
// collider for the shop's ray.
nw::Renderer& button3d(nw::World& w, nw::SceneObject& parent, const std::string& name, const glm::vec3& at,
                       glm::vec2 size, const nw::TextureRef& face) {
  nw::SceneObject& o = w.create(name, &parent);
  o.transform().set_local_position(at);
  // The quad and its collider are both one unit in size, and this scale stretches them together to
  // `size`, so the area that can be hit follows the picture.
  o.transform().set_local_scale({size.x, size.y, 1});
  auto& r = o.add<nw::Renderer>();
  r.set_mesh(cache(w).mesh("menu.button.quad", [] { return meshes::upright_quad({1, 1}); }));
  auto mat = nw::Material::create(name + " Face", nw::ShaderKind::UnlitTransparent);
  mat->set_main_texture(face);
  r.set_shared_material(mat);
  auto& box = o.add<nw::BoxCollider>();
  box.set_size({1, 1, 0.3f});
  // The box is raised by half its height because the button's position is the middle of its bottom
  // edge. BuyNitrous, at y -5.6 with size {8, 3}, can be hit from y -5.6 to -2.6 and from x -13 to
  // -5.
  box.set_center({0, 0.5f, 0});
  return r;
}

// Returns the normal picture at index 0 and the pressed one at index 1. The cache key holds the
// caption and the pressed state but not the colour, so one caption has to keep one colour.
std::vector<nw::TextureRef> faces(nw::World& w, const char* caption, const glm::vec4& color) {
  auto make = [&](bool pressed) {
    return cache(w).texture(std::string("shop.button.") + caption + (pressed ? ".pressed" : ""),
                            [=] { return tex::shop_button(caption, color, pressed); });
  };
  return {make(false), make(true)};
}

// Turns a showpiece slowly about y, for ever.
void turn_slowly(nw::SceneObject& o, float seconds_per_turn) {
  auto& anim = o.add<nw::AnimationPlayer>();
  std::vector<nw::PoseKey> keys;
  // Five keys a quarter turn apart: at 9 seconds a turn they fall at 0, 2.25, 4.5, 6.75 and 9.
  // Keys at 0 and 360 degrees alone would be the same pose, with no motion between them. The last
  // key equals the first, so the loop closes without a jump.
  for (int i = 0; i <= 4; ++i) {
    nw::PoseKey k;
    k.time = seconds_per_turn * float(i) / 4;
    k.rotation = nw::euler(0, 90.0f * float(i), 0);
    keys.push_back(k);
  }
  anim.add_clip(nw::AnimationClip::keyframes("Turn", keys, nw::kPoseRotation));
  anim.default_clip = "Turn";
  anim.unscaled_time = true;
}

}  // namespace

ShopRefs build_shop(nw::World& w, const MenuMaterials& m, nw::SceneObject& main_menu_panel) {
  ShopRefs refs;
  nw::SceneObject& root = w.create("StoreMenu");
  root.transform().set_position(kShopOrigin);
  refs.root = &root;

  // The camera first: its view decides where the rest goes.
  nw::SceneObject& cam_obj = w.create("ShopCamera", &root);
  cam_obj.transform().set_local_position({0, 5, -34});
  // The position above is local to the stage, but look_at takes a world point, hence the added
  // origin. The camera looks towards +z, so among the parts a smaller z is nearer to the viewer.
  cam_obj.transform().look_at(kShopOrigin + glm::vec3(0, 4.5f, 0));
  auto& cam = cam_obj.add<nw::Camera>();
  cam.field_of_view = 40;
  cam.near_clip = 0.5f;
  cam.far_clip = 200;
  cam.depth = 2;
  cam.culling_mask = 1u << kShopLayer;
  cam.clear_mode = nw::ClearMode::Color;
  cam.clear_color = {0.06f, 0.05f, 0.1f, 1};
  auto& fit = cam_obj.add<KeepWidthInView>();
  // Repeats the camera's own field_of_view; change the two together.
  fit.base_fov = 40;
  fit.min_hfov = 74;

  // The room: a ribbed back wall, the floor, lamps over the showpieces.
  add_part(w, root, "Shop Wall",
           cache(w).mesh("shop.wall",
                         [] {
                           return meshes::upright_quad({80, 40});
                         }),
           m.walls, {0, -6, 12});
  add_part(w, root, "Shop Floor",
           cache(w).mesh("shop.floor",
                         [] {
                           return meshes::flat_quad({80, 40}, {6, 3});
                         }),
           m.floor, {0, -6, 0});
  add_part(w, root, "Counter", cache(w).mesh("shop.counter", [] { return meshes::shop_counter(30); }), m.solid,
           {0, -6, 2});
  // A flat quad lies face up, so it is tipped by -90 degrees about x to face the camera, 0.2 in
  // front of the wall at z 12. Its local z then points up, which makes the 0.3 in the scale below
  // the height of the strip.
  nw::SceneObject& neon = add_part(w, root, "Shop Neon",
                                   cache(w).mesh("shop.neon",
                                                 [] {
                                                   return meshes::flat_quad({1, 1}, {1, 1});
                                                 }),
                                   m.accent, {0, 19.5f, 11.8f}, nw::euler(-90, 0, 0));
  neon.transform().set_local_scale({44, 1, 0.3f});
  text3d(w, root, "Shop Title", "POWER-UP SHOP", {0, 16.3f, kButtonZ}, 40, ui::kWhite);

  // Has to exist before the items below, which read NitrousCost and MagnetCost from it.
  auto& shop = root.add<PurchaseItems>();
  refs.shop = &shop;
  shop.Cam = &cam;
  shop.mainmenu = &main_menu_panel;
  shop.Storemenu = &root;

  // The two power-ups, turning on their pedestals, with names and prices.
  struct Item {
    // The prefix of the scene objects' names; `title` is the text the player reads.
    const char* name;
    const char* title;
    float x;
    nw::MeshRef mesh;
    const char* button;
    int price;
    const char* count;  // the stored count it sells, and its limit
    int limit;
    const char* full;
  };
  const Item items[] = {
      {"Nitrous", "NITROUS", -9, meshes::nitrous_bottle_mesh(w), "BuyNitrous", shop.NitrousCost, "NitrousCount", 100,
       "STOCK FULL"},
      {"Magnet", "MAGNET", 9, meshes::magnet_mesh(w), "BuyMagnet", shop.MagnetCost, "MagnetCount", 4, "MAX LEVEL"},
  };
  for (const Item& it : items) {
    add_part(w, root, std::string(it.name) + " Pedestal",
             cache(w).mesh("shop.pedestal", [] { return meshes::shop_pedestal(); }), m.solid, {it.x, -3, 3});
    add_part(w, root, std::string(it.name) + " Pool",
             cache(w).mesh("shop.pool",
                           [] {
                             return meshes::flat_quad({12, 12}, {1, 1});
                           }),
             m.pool, {it.x, 1.05f, 3});
    nw::SceneObject& piece = add_part(w, root, std::string(it.name) + " Showpiece", it.mesh, m.solid, {it.x, 4.2f, 3});
    piece.transform().set_local_scale(glm::vec3(5.5f));  // about a metre tall: shown large
    turn_slowly(piece, 9);
    text3d(w, root, std::string(it.name) + " Title", it.title, {it.x, 11.6f, 2.5f}, 30, ui::kAccent);
    const std::string price = std::to_string(it.price) + " COINS";
    auto& label = text3d(w, root, std::string(it.name) + " Price", price, {it.x, -1.0f, kButtonZ}, 22, ui::kCoin);
    // PriceUntilFull rewrites this label from the stored count: the price below the limit, the
    // `full` text from the limit on. For the magnet that means the price up to level 3 and "MAX
    // LEVEL" at 4.
    auto& until = label.object().add<PriceUntilFull>();
    until.key = it.count;
    until.limit = it.limit;
    until.price = price;
    until.full = it.full;
  }
  const std::vector<nw::TextureRef> nitro_faces = faces(w, "BUY", ui::kAccent);
  // Both buttons read BUY in the same colour, so they share one pair of pictures.
  const std::vector<nw::TextureRef> magnet_faces = nitro_faces;
  const std::vector<nw::TextureRef> back_faces = faces(w, "< BACK", glm::vec4(0.25f, 0.29f, 0.36f, 1));
  shop.BuyNitrousTexture = nitro_faces;
  shop.BuyMagnetTexture = magnet_faces;
  shop.BackTexture = back_faces;
  // Each renderer starts with the normal picture, index 0 of the pair that PurchaseItems received
  // above.
  shop.BuyNitrousRender = &button3d(w, root, "BuyNitrous", {-9, -5.6f, kButtonZ}, {8, 3}, nitro_faces[0]);
  shop.BuyMagnetRender = &button3d(w, root, "BuyMagnet", {9, -5.6f, kButtonZ}, {8, 3}, magnet_faces[0]);
  shop.BackRender = &button3d(w, root, "BackBtn", {-19, 15.1f, kButtonZ}, {6.5f, 2.4f}, back_faces[0]);
  // This button is not handed to PurchaseItems as a renderer. It is recognised by its object name
  // in afterRelease below, so the two strings have to stay the same.
  button3d(w, root, "OkayBtn", {19, -5.3f, kButtonZ}, {6, 2.4f}, faces(w, "DONE", glm::vec4(0.2f, 0.55f, 0.3f, 1))[0]);
  // The handler is stored in the shop and runs later, so it holds Refs and checks each one before
  // use. Names other than OkayBtn pass through without effect.
  shop.afterRelease = [menu = nw::Ref<nw::SceneObject>(&main_menu_panel),
                       store = nw::Ref<nw::SceneObject>(&root)](const std::string& name) {
    if (name != "OkayBtn") return;
    if (auto* o = menu.get()) o->set_active(true);
    if (auto* o = store.get()) o->set_active(false);
  };

  // The nitrous stock, and the magnet level: four slots, the marks in front.
  text3d(w, root, "Nitrous Stock Caption", "IN STOCK", {-9, 9.9f, 2.5f}, 16, ui::kDim);
  shop.NitrousCountTxt = &text3d(w, root, "NitrousCountTxt", "0", {-9, 8.5f, 2.5f}, 26, ui::kWhite);
  text3d(w, root, "Magnet Level Caption", "LEVEL", {9, 9.9f, 2.5f}, 16, ui::kDim);
  const nw::MeshRef slot =
      cache(w).mesh("shop.slot", [] { return meshes::mark_slot(glm::vec4(0.16f, 0.17f, 0.2f, 1)); });
  const nw::MeshRef lit = cache(w).mesh("shop.mark", [] { return meshes::mark_slot(glm::vec4(1)); });
  // Points at the shop's four separate fields so that the loop can fill them by index, with
  // MagnetPower1 as the leftmost.
  nw::Ref<nw::SceneObject>* marks[4] = {&shop.MagnetPower1, &shop.MagnetPower2, &shop.MagnetPower3, &shop.MagnetPower4};
  for (int i = 0; i < 4; ++i) {
    // The offsets centre the row on the magnet at x 9: the slots stand at x 6.3, 8.1, 9.9 and
    // 11.7.
    const glm::vec3 at{9 - 2.7f + 1.8f * float(i), 8.5f, 2.6f};
    nw::SceneObject& s = add_part(w, root, "Magnet Slot " + std::to_string(i + 1), slot, m.solid, at);
    s.transform().set_local_scale({1.4f, 0.7f, 0.3f});
    // The mark is smaller than its slot and 0.2 nearer to the camera, so the slot shows as a frame
    // around it. Marks start hidden while the slots stay visible, which reads as level 0.
    nw::SceneObject& mark =
        add_part(w, root, "MagnetPower" + std::to_string(i + 1), lit, m.accent, at + glm::vec3(0, 0, -0.2f));
    mark.transform().set_local_scale({1.2f, 0.5f, 0.2f});
    mark.set_active(false);
    *marks[i] = &mark;
  }
  // The coins to spend, top right.
  text3d(w, root, "Shop Coins Caption", "COINS", {18.5f, 16.6f, kButtonZ}, 16, ui::kDim);
  auto& coins = text3d(w, root, "Shop Coins", "0", {18.5f, 15.2f, kButtonZ}, 28, ui::kCoin);
  // TotalCoins sits on the label's own object and is pointed at the text it is to fill.
  coins.object().add<TotalCoins>().coinsTxt = &coins;

  auto& panel = root.add<MenuPanel>();
  panel.layer = 1;
  panel.rayCamera = &cam;
  // The result of find is used without a null check, so the buttons must already exist under
  // exactly these names.
  panel.backButton = &root.transform().find("BackBtn")->object();
  panel.defaultFocus = &root.transform().find("BuyNitrous")->object();

  // Runs after the last part has been added, so that the camera's mask takes in the whole stage.
  on_layer(root);
  root.set_active(false);
  return refs;
}

}  // namespace nwc
