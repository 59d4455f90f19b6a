/*
 * Exposes the picture's stored fields by name, and reports its enabled flag and the clamped fill
 * amount.
 */
#include "engine/ui/image.h"

namespace nw {

void Image::reflect(ClassBuilder<Image>& b) {
  b.field("color", &Image::color_)
      .field("fillAmount", &Image::fill_amount_)
      .field("raycastTarget", &Image::raycast_target);
}

void Image::describe(Description& out) const {
  out.push_back({"enabled", Value(enabled())});
  out.push_back({"fillAmount", Value(fill_amount())});
}

}  // namespace nw
