/*
 * Hands out the mesh, material or texture stored under a key and runs the caller's recipe only
 * when that key is absent; each kind has its own map, so a material and its texture may share a
 * key.
 */
#include "content/art/art_cache.h"

namespace nwc::art {
namespace {
template <class Map, class Make>
auto get_or_make(Map& map, const std::string& key, const Make& make) {
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  // The recipe runs before the insert and the iterator isn't used again, so a recipe may itself
  // add entries to the cache.
  auto made = make();
  map.emplace(key, made);
  return made;
}
}  // namespace

nw::MeshRef ArtCache::mesh(const std::string& key, const std::function<nw::MeshRef()>& make) {
  return get_or_make(meshes_, key, make);
}

nw::MaterialRef ArtCache::material(const std::string& key, const std::function<nw::MaterialRef()>& make) {
  return get_or_make(materials_, key, make);
}

nw::TextureRef ArtCache::texture(const std::string& key, const std::function<nw::TextureRef()>& make) {
  return get_or_make(textures_, key, make);
}

ArtCache& cache(nw::World& w) {
  if (auto* c = w.module<ArtCache>()) return *c;
  return w.add_module<ArtCache>();
}

}  // namespace nwc::art
