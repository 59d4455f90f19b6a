/*
 * Names the label fields for reflection, supplies the alignment names and reports the caption and
 * colour.
 */
#include "engine/ui/text.h"

namespace nw {

namespace {
// Same order as the enumerators of TextAlign, so entry 4 is MiddleCenter; a new alignment goes at
// the same place in both.
const char* const kAlignNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}  // namespace

std::span<const char* const> enum_names(TextAlign) { return kAlignNames; }

void TextBase::reflect(ClassBuilder<TextBase>& b) {
  b.field("text", &TextBase::text_)
      .field("color", &TextBase::color_)
      .field("fontSize", &TextBase::font_size_)
      .field("alignment", &TextBase::alignment_);
}

void TextBase::describe(Description& out) const {
  out.push_back({"text", Value(text_)});
  out.push_back({"color", Value(Value::Array{Value(color_.r), Value(color_.g), Value(color_.b), Value(color_.a)})});
}

}  // namespace nw
