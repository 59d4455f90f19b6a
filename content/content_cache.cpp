/*
 * Keeps generated assets by string key: make runs on the first request for a key, and later
 * requests get the stored result.
 */
#include "content/content_cache.h"

namespace nwc {
namespace {
template <class Map, class Make>
auto get_or_make(Map& map, const std::string& key, const Make& make) {
  auto it = map.find(key);
  if (it != map.end()) return it->second;
  // make may add to this same map while it runs: `it` is not used after the call, so a rehash does
  // no harm.
  auto made = make();
  map.emplace(key, made);
  return made;
}
}  // namespace

nw::MeshRef ContentCache::mesh(const std::string& key, const std::function<nw::MeshRef()>& make) {
  return get_or_make(meshes_, key, make);
}

nw::MaterialRef ContentCache::material(const std::string& key, const std::function<nw::MaterialRef()>& make) {
  return get_or_make(materials_, key, make);
}

nw::TextureRef ContentCache::texture(const std::string& key, const std::function<nw::TextureRef()>& make) {
  return get_or_make(textures_, key, make);
}

ContentCache& cache(nw::World& w) {
  if (auto* c = w.module<ContentCache>()) return *c;
  return w.add_module<ContentCache>();
}

}  // namespace nwc
