#pragma once
// One copy of every generated mesh, material and texture per world, so clones
// and repeated props share them (the renderer instances identical pairs) and
// a scene load reuses what the last one made. It lives as a module of the
// world and goes with it.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace nwc {

class ContentCache : public nw::Module {
 public:
  nw::MeshRef mesh(const std::string& key, const std::function<nw::MeshRef()>& make);
  nw::MaterialRef material(const std::string& key, const std::function<nw::MaterialRef()>& make);
  nw::TextureRef texture(const std::string& key, const std::function<nw::TextureRef()>& make);

  size_t mesh_count() const { return meshes_.size(); }

 private:
  std::unordered_map<std::string, nw::MeshRef> meshes_;
  std::unordered_map<std::string, nw::MaterialRef> materials_;
  std::unordered_map<std::string, nw::TextureRef> textures_;
};

// The world's cache, added on first use.
ContentCache& cache(nw::World& w);

}  // namespace nwc
