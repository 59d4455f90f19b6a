/*
 * Tests pairs of world shapes for overlap, for meeting along a straight sweep, and single shapes
 * against rays. shape_overlap picks a routine by shape kind, and shape_sweep calls it repeatedly
 * at sampled offsets once the bounds have narrowed the time range. finish() has to run before a
 * sweep, which reads the bounds, thin and axis_aligned it fills. Contact normals point from B
 * towards A throughout, and contacts are written only when the caller passes somewhere to put
 * them.
 */
#include "engine/physics/shapes.h"

#include <cmath>

namespace nw {

namespace {

constexpr float kEps = 1e-6f;

bool is_round(const WorldShape& s) { return s.kind != WorldShape::Box; }

glm::vec3 closest_on_segment(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p) {
  const glm::vec3 ab = p1 - p0;
  const float len2 = glm::dot(ab, ab);
  // A sphere's zero-length segment ends here, which also avoids dividing by zero.
  if (len2 < kEps) return p0;
  const float t = std::clamp(glm::dot(p - p0, ab) / len2, 0.0f, 1.0f);
  return p0 + ab * t;
}

// Closest points between segments p1-q1 and p2-q2.
void closest_segments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2, glm::vec3& c1,
                      glm::vec3& c2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments make denom vanish and leave many equally close pairs, so s stays at 0
      // and t is solved from it.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      // When t leaves 0..1 it is pinned to that end of the second segment, and s must be solved
      // again for that endpoint because the earlier s belonged to the unclamped t.
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// The transpose undoes the rotation only while the box axes are orthonormal; a scaled axis would
// give wrong local coordinates.
glm::vec3 to_local(const WorldShape& box, const glm::vec3& p) { return glm::transpose(box.axes) * (p - box.center); }
glm::vec3 clamp_box(const WorldShape& box, const glm::vec3& local) { return glm::clamp(local, -box.half, box.half); }

glm::vec3 closest_on_box(const WorldShape& box, const glm::vec3& p) {
  return box.center + box.axes * clamp_box(box, to_local(box, p));
}

bool round_round(const WorldShape& a, const WorldShape& b, const glm::vec3& off, float skin, ShapeContact* out) {
  const glm::vec3 ca = a.center + off;
  glm::vec3 pa, pb;
  closest_segments(ca - a.seg, ca + a.seg, b.center - b.seg, b.center + b.seg, pa, pb);
  const glm::vec3 diff = pa - pb;
  const float dist = glm::length(diff);
  // Radii 0.5 and 0.5 with the segments 0.8 apart give depth 0.2; a negative depth is a gap,
  // accepted down to -skin.
  const float depth = a.radius + b.radius - dist;
  if (depth < -skin) return false;
  if (out) {
    glm::vec3 n;
    if (dist > kEps) {
      n = diff / dist;
    } else {
      // Crossing segments leave no direction between the closest points, so the line between
      // centres is used, then straight up if those coincide too.
      const glm::vec3 cd = ca - b.center;
      n = glm::length(cd) > kEps ? glm::normalize(cd) : glm::vec3(0, 1, 0);
    }
    out->normal = n;
    out->depth = depth;
    out->point = ((pa - n * a.radius) + (pb + n * b.radius)) * 0.5f;
  }
  return true;
}

// Round shape A (offset) against box B.
bool round_box(const WorldShape& a, const WorldShape& box, const glm::vec3& off, float skin, ShapeContact* out) {
  const glm::vec3 ca = a.center + off;
  const glm::vec3 l0 = to_local(box, ca - a.seg);
  const glm::vec3 l1 = to_local(box, ca + a.seg);
  auto dist2 = [&](float t) {
    const glm::vec3 p = l0 + (l1 - l0) * t;
    const glm::vec3 q = clamp_box(box, p);
    const glm::vec3 e = p - q;
    return glm::dot(e, e);
  };
  // Distance to a convex set along a segment is convex: ternary search.
  float t = 0;
  // A sphere skips the search, its segment being a point. Otherwise each round keeps two thirds of
  // the range, so 28 rounds leave about 0.00001 of the segment.
  if (glm::dot(l1 - l0, l1 - l0) > kEps) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 28; ++i) {
      const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
      if (dist2(m1) <= dist2(m2)) hi = m2;
      else lo = m1;
    }
    t = (lo + hi) * 0.5f;
  }
  glm::vec3 p = l0 + (l1 - l0) * t;
  glm::vec3 q = clamp_box(box, p);
  const float d = glm::length(p - q);
  if (d > kEps) {
    const float depth = a.radius - d;
    if (depth < -skin) return false;
    if (out) {
      const glm::vec3 nl = (p - q) / d;
      out->normal = box.axes * nl;
      out->depth = depth;
      out->point = box.center + box.axes * ((q + (p - nl * a.radius)) * 0.5f);
    }
    return true;
  }
  if (out) {
    // The segment reaches inside: push out through the nearest face from the
    // segment point nearest the box centre.
    p = to_local(box, closest_on_segment(ca - a.seg, ca + a.seg, box.center));
    int k = 0;
    // With half extents of 1, a point at (0.7, 0, 0.2) and radius 0.25, the x face is nearest at
    // 0.3, so the normal is +x and the depth 0.55.
    float best = box.half[0] - std::abs(p[0]);
    for (int i = 1; i < 3; ++i) {
      const float pen = box.half[i] - std::abs(p[i]);
      if (pen < best) {
        best = pen;
        k = i;
      }
    }
    glm::vec3 nl(0);
    nl[k] = p[k] >= 0 ? 1.0f : -1.0f;
    out->normal = box.axes * nl;
    out->depth = a.radius + best;
    out->point = box.center + box.axes * p;
  }
  return true;
}

// Separating axis test: the boxes are apart if their projections leave a gap wider than skin on
// some axis. Otherwise the axis with the least overlap becomes the normal and that overlap the
// depth.
bool box_box(const WorldShape& a, const WorldShape& b, const glm::vec3& off, float skin, ShapeContact* out) {
  const glm::vec3 ca = a.center + off;
  const glm::vec3 t = ca - b.center;
  float best = FLT_MAX;
  glm::vec3 best_axis(0, 1, 0);
  auto test = [&](glm::vec3 l) {
    const float len = glm::length(l);
    if (len < 1e-4f) return true;  // parallel edges: covered by the face axes
    l /= len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += std::abs(glm::dot(a.axes[i], l)) * a.half[i];
      rb += std::abs(glm::dot(b.axes[i], l)) * b.half[i];
    }
    const float s = glm::dot(t, l);
    const float overlap = ra + rb - std::abs(s);
    if (overlap < -skin) return false;
    if (overlap < best) {
      best = overlap;
      // Flipping the axis to the side A's centre lies on makes the normal push A away from B.
      best_axis = s >= 0 ? l : -l;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i)
    if (!test(a.axes[i]) || !test(b.axes[i])) return false;
  // Between two axis-aligned boxes, edge cross products are zero or repeat a face axis, so these
  // nine tests would add nothing.
  if (!(a.axis_aligned && b.axis_aligned))
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (!test(glm::cross(a.axes[i], b.axes[j]))) return false;
  if (out) {
    out->normal = best_axis;
    out->depth = best;
    WorldShape am = a.moved(off);
    const glm::vec3 pa = closest_on_box(am, b.center);
    const glm::vec3 pb = closest_on_box(b, pa);
    out->point = (pa + pb) * 0.5f;
  }
  return true;
}

// The quadratic omits its leading factor, so the ray direction must be unit length. A sphere of
// radius 1 centred 5 ahead gives b = -5, cc = 24, disc = 1 and t = 4.
bool ray_sphere(const glm::vec3& c, float r, const Ray& ray, float max_t, float& t) {
  const glm::vec3 m = ray.origin - c;
  const float b = glm::dot(m, ray.direction);
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) {
    t = 0;
    return true;
  }
  // The origin is outside here, so a ray heading away from the centre cannot hit.
  if (b > 0) return false;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t <= max_t;
}

}  // namespace

void WorldShape::finish() {
  switch (kind) {
    case Box: {
      glm::vec3 hw(0);
      // Each world extent sums what the three box axes contribute to it: half extents of 1 and 2
      // turned 45 degrees in their plane reach about 2.12 both ways.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) hw[i] += std::abs(axes[j][i]) * half[j];
      bounds = {center - hw, center + hw};
      thin = std::min(half.x, std::min(half.y, half.z));
      axis_aligned = true;
      for (int j = 0; j < 3 && axis_aligned; ++j) {
        const glm::vec3 c = glm::abs(axes[j]);
        // Only the largest component is checked, so a box turned by 90 degrees still counts as
        // aligned.
        axis_aligned = std::max(c.x, std::max(c.y, c.z)) > 0.99999f;
      }
      break;
    }
    case Sphere:
    case Capsule: {
      const glm::vec3 e = glm::abs(seg) + glm::vec3(radius);
      bounds = {center - e, center + e};
      thin = radius;
      axis_aligned = false;
      break;
    }
  }
}

bool shape_overlap(const WorldShape& a, const WorldShape& b, const glm::vec3& off, float skin, ShapeContact* out) {
  if (is_round(a) && is_round(b)) return round_round(a, b, off, skin, out);
  if (is_round(a)) return round_box(a, b, off, skin, out);
  // The offset is folded into A beforehand, so the contact point is already in world space and
  // only the normal needs reversing.
  if (is_round(b)) {
    // Swap roles: move B by -off against A, then turn the normal around.
    if (!round_box(b, a.moved(off), glm::vec3(0), skin, out)) return false;
    if (out) out->normal = -out->normal;
    return true;
  }
  return box_box(a, b, off, skin, out);
}

bool shape_sweep(const WorldShape& a, const WorldShape& b, const glm::vec3& d, float skin, float& t_first,
                 ShapeContact* out) {
  // Times when the bounds overlap: A's bounds are offset by d * (t - 1).
  float u0 = -1, u1 = 0;
  // Per axis, this finds when the bounds overlap and intersects the ranges. If A ends at x 9..10
  // after moving 10 and B spans 4..5, then with no skin u runs from -0.6 to -0.4, which is t 0.4
  // to 0.6.
  for (int i = 0; i < 3; ++i) {
    const float lo = b.bounds.min[i] - skin - a.bounds.max[i];
    const float hi = b.bounds.max[i] + skin - a.bounds.min[i];
    // Without motion on this axis the gap never changes, so it either rules the pair out or places
    // no limit on the time.
    if (std::abs(d[i]) < 1e-9f) {
      if (lo > 0 || hi < 0) return false;
      continue;
    }
    float e0 = lo / d[i], e1 = hi / d[i];
    if (e0 > e1) std::swap(e0, e1);
    u0 = std::max(u0, e0);
    u1 = std::min(u1, e1);
    if (u0 > u1) return false;
  }
  const float t0 = u0 + 1, t1 = u1 + 1;
  if (a.kind == WorldShape::Box && b.kind == WorldShape::Box && a.axis_aligned && b.axis_aligned) {
    t_first = t0;
    // At t0 the boxes are just skin apart, where rounding could reject the pair; the extra
    // tolerance lets the contact still be written.
    if (out) shape_overlap(a, b, d * (t0 - 1), skin + 1e-4f, out);
    return true;
  }
  const float span = (t1 - t0) * glm::length(d);
  // The floor of 0.01 prevents a division by zero for shapes with no thickness. With thin at 0.5
  // each, the step is 0.5, so a span of 2 is sampled five times.
  const float step = std::max(0.01f, 0.5f * (a.thin + b.thin));
  const int n = std::min(64, int(std::ceil(span / step)));
  float prev = t0;
  for (int k = 0; k <= n; ++k) {
    // With no relative motion n is 0, and the single sample tests A where it ended the step.
    float t = n > 0 ? t0 + (t1 - t0) * float(k) / float(n) : t1;
    if (!shape_overlap(a, b, d * (t - 1), skin, nullptr)) {
      prev = t;
      continue;
    }
    if (k > 0) {
      // Narrow down the first touch between the last miss and this hit.
      float lo = prev, hi = t;
      for (int i = 0; i < 10; ++i) {
        const float mid = (lo + hi) * 0.5f;
        if (shape_overlap(a, b, d * (mid - 1), skin, nullptr)) hi = mid;
        else lo = mid;
      }
      // Taking hi, the end known to overlap, ensures the contact query below finds the pair
      // touching.
      t = hi;
    }
    t_first = t;
    if (out) shape_overlap(a, b, d * (t - 1), skin, out);
    return true;
  }
  return false;
}

bool shape_raycast(const WorldShape& s, const Ray& r, float max_t, float& t) {
  switch (s.kind) {
    case WorldShape::Box: {
      // Rotating the ray into box space preserves lengths, so the resulting t is also the world
      // distance.
      const glm::mat3 inv = glm::transpose(s.axes);
      const Ray local{inv * (r.origin - s.center), inv * r.direction};
      return ray_aabb(local, Aabb{-s.half, s.half}, max_t, t);
    }
    case WorldShape::Sphere: return ray_sphere(s.center, s.radius, r, max_t, t);
    case WorldShape::Capsule: {
      const glm::vec3 p0 = s.center - s.seg, p1 = s.center + s.seg;
      if (glm::length(r.origin - closest_on_segment(p0, p1, r.origin)) <= s.radius) {
        t = 0;
        return true;
      }
      // The nearest entry among the two end spheres and the side wins; best shrinks with each hit,
      // so a later candidate must be at least as near.
      bool hit = false;
      float best = max_t;
      float tc;
      if (ray_sphere(p0, s.radius, r, best, tc) && tc <= best) best = tc, hit = true;
      if (ray_sphere(p1, s.radius, r, best, tc) && tc <= best) best = tc, hit = true;
      const float len = 2.0f * glm::length(s.seg);
      if (len > kEps) {
        const glm::vec3 ax = (p1 - p0) / len;
        const glm::vec3 m = r.origin - p0;
        // Removing the components along the axis reduces the side to a circle test. A ray parallel
        // to the axis leaves a near zero and can enter only through the end spheres.
        const glm::vec3 dp = r.direction - ax * glm::dot(r.direction, ax);
        const glm::vec3 mp = m - ax * glm::dot(m, ax);
        const float a = glm::dot(dp, dp), b = glm::dot(mp, dp), c = glm::dot(mp, mp) - s.radius * s.radius;
        const float disc = b * b - a * c;
        if (a > kEps && disc >= 0) {
          tc = (-b - std::sqrt(disc)) / a;
          const float along = glm::dot(m + r.direction * tc, ax);
          // The side is an endless cylinder until this check limits hits to the stretch between
          // the segment's ends.
          if (tc >= 0 && tc <= best && along >= 0 && along <= len) best = tc, hit = true;
        }
      }
      if (hit) t = best;
      return hit;
    }
  }
  return false;
}

}  // namespace nw
