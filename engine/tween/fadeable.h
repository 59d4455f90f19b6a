#pragma once
// What a fade tween drives. Components that show something with an opacity
// (interface images and labels, sprite renderers) implement this next to
// their component base; the tween finds them with a cast, so the tween code
// needs no render or interface headers.
namespace nw {

class Fadeable {
 public:
  virtual ~Fadeable() = default;
  virtual float alpha() const = 0;
  virtual void set_alpha(float a) = 0;
};

}  // namespace nw
