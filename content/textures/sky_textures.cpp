/*
 * Paints two pictures per environment: a full sky and a strip of distant scenery. The sky takes
 * five tones, blends them by elevation and adds weather, haze or stars per pixel. The strip is
 * built from layers, each pairing a height function with a colour function, which silhouettes
 * draws from far to near over a transparent background. Noise and hashes use fixed seeds, so an
 * environment looks the same each time it is painted.
 */
#include "content/textures/sky_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/textures/canvas.h"

namespace nwc::tex {
namespace {

struct SkyTones {
  glm::vec4 ground, low, horizon, mid, zenith;
};

// The tones are listed from straight down to straight up, in the order of the SkyTones fields. An
// unlisted value falls back to the countryside.
SkyTones tones(Environment e) {
  switch (e) {
    case Environment::Desert: return {rgb(0x4a3a28), rgb(0x9c7c58), rgb(0xf2d7a2), rgb(0x9cc0e0), rgb(0x2f6cc0)};
    case Environment::City: return {rgb(0x2e3136), rgb(0x6a6e72), rgb(0xd2cdbf), rgb(0x98aec4), rgb(0x4c6f9c)};
    case Environment::Snow: return {rgb(0x4c5661), rgb(0x9aa7b4), rgb(0xeef2f6), rgb(0xbfd0e0), rgb(0x7f9fc2)};
    case Environment::Night: return {rgb(0x020308), rgb(0x0a0f1c), rgb(0x26304c), rgb(0x0e1630), rgb(0x03050e)};
    case Environment::Countryside:
    default: return {rgb(0x2c3a26), rgb(0x6f8a62), rgb(0xd4e6f2), rgb(0x8cb8e4), rgb(0x2c66c0)};
  }
}

// Expects elev from -1 (down) to 1 (up). The two upper blends meet in mid at 0.25, but at 0 the
// colour steps from low to horizon, which draws a distinct horizon line. The ground tone is
// reached at -0.35.
glm::vec4 gradient(const SkyTones& t, float elev) {
  if (elev < 0) return mix(t.low, t.ground, smoothstep(0.0f, 0.35f, -elev));
  if (elev < 0.25f) return mix(t.horizon, t.mid, smoothstep(0.0f, 0.25f, elev));
  return mix(t.mid, t.zenith, smoothstep(0.25f, 1.0f, elev));
}

// Distant scenery as stacked silhouettes: each layer a height per column
// (pixels) and a colour per pixel, nearest layer last.
struct Layer {
  // Gives the silhouette's top in pixels above the bottom row for column x; the fraction softens
  // the edge. The colour function receives this height as h.
  std::function<float(int x)> height;
  std::function<glm::vec4(int x, int y, float h)> color;
};

nw::TextureRef silhouettes(const char* name, const std::vector<Layer>& layers, int w, int h) {
  // The clear pixels take the first layer's colour with zero alpha, so filtering at the outline
  // does not pull in a foreign tint. This needs at least one layer, and a colour function that
  // accepts column 0, row 0 and height 1.
  Canvas c(w, h, glm::vec4(glm::vec3(layers.front().color(0, 0, 1)), 0));
  for (const Layer& l : layers)
    for (int x = 0; x < w; ++x) {
      const float top = l.height(x);
      for (int y = 0; y < h && float(y) < top + 1; ++y) {
        // The fraction of the row below the top becomes its coverage. With top = 50.3, row 49 is
        // solid, row 50 gets 0.3 and row 51 gets nothing.
        const float cov = std::clamp(top - float(y), 0.0f, 1.0f);
        if (cov > 0) c.blend(x, y, glm::vec4(glm::vec3(l.color(x, y, top)), 1), cov);
      }
    }
  return c.to_texture(name, nw::TextureWrap::Repeat);
}

// Folds the noise about its middle: 0.5 becomes a crest of 1, while 0.3 and 0.7 both become 0.6.
// The fold gives sharp crests instead of round hills.
float ridge(float x, int period, uint32_t seed) { return 1 - std::abs(fbm(x, 0.5f, period, 0, 5, seed) * 2 - 1); }

// Buildings along the strip: width and height per column from a seeded walk.
struct Skyline {
  std::vector<float> heights;
  std::vector<int> left;  // left edge of the building each column belongs to
  // Both arrays start at zero, so the gap columns between buildings keep height 0 and show the
  // layer behind. min_w must be at least 1 so that the walk moves forward.
  Skyline(int w, float lo, float hi, int min_w, int max_w, uint32_t seed) : heights(size_t(w)), left(size_t(w)) {
    int x = 0, k = 0;
    while (x < w) {
      const int bw = min_w + int(hash01(k, 1, seed) * float(max_w - min_w));
      float bh = lo + hash01(k, 2, seed) * (hi - lo);
      // A tower may outgrow the strip: 200 * 1.35 is 270, above the 256 rows used here. The row
      // limit in silhouettes cuts it off.
      if (hash01(k, 3, seed) > 0.85f) bh *= 1.35f;  // the odd tower
      // The last building is cut at the strip's right border, which keeps the writes inside the
      // arrays.
      for (int i = x; i < std::min(w, x + bw); ++i) {
        heights[size_t(i)] = bh;
        left[size_t(i)] = x;
      }
      x += bw + int(hash01(k, 4, seed) * 4.0f);
      ++k;
    }
  }
};

bool window_at(int x, int y, int left, int cell_w, int cell_h) {
  // Counting from the building's own left edge makes the window grid start anew with each
  // building. With cells of 6 by 8, a pane covers offsets 2 to 4 across and rows 2 to 5 up; the
  // first pane loses offset 2 to the wall.
  const int lx = x - left;
  return lx > 2 && (lx % cell_w) >= 2 && (lx % cell_w) < cell_w - 1 && (y % cell_h) >= 2 && (y % cell_h) < cell_h - 2;
}

}  // namespace

nw::TextureRef sky_gradient(Environment e) {
  // The night needs the detail for its stars.
  const int w = e == Environment::Night ? 1024 : 512, h = w / 2;
  const SkyTones t = tones(e);
  Canvas c(w, h);
  c.each([&](int x, int y, glm::vec4& p) {
    const float u = (float(x) + 0.5f) / float(w), v = (float(y) + 0.5f) / float(h);
    const float elev = v * 2 - 1;
    p = gradient(t, elev);
    switch (e) {
      case Environment::Countryside:
      case Environment::Snow: {
        // Drifting cloud banks, stretched along the horizon.
        const float n = fbm(u * 8, v * 16, 8, 0, 6, e == Environment::Snow ? 83u : 81u);
        // Fades the clouds in just above the horizon and out again by an elevation of 0.8, so the
        // area around the zenith stays clear.
        const float band = smoothstep(0.02f, 0.12f, elev) * (1 - smoothstep(0.45f, 0.8f, elev));
        const float cloud = smoothstep(0.5f, 0.72f, n) * band;
        p = mix(p, e == Environment::Snow ? rgb(0xf4f6f8) : rgb(0xffffff), cloud * 0.85f);
        break;
      }
      case Environment::Desert: {
        // Heat haze ahead, low on the horizon.
        const float du = std::abs(u - 0.5f) * 2, glow = std::exp(-du * du * 6) * std::exp(-std::abs(elev) * 9);
        p = mix(p, rgb(0xfff1c8), glow * 0.8f);
        break;
      }
      case Environment::City: {
        const float smog = std::exp(-std::abs(elev - 0.03f) * 14);
        p = mix(p, rgb(0xc8b9a0), smog * 0.35f);
        break;
      }
      case Environment::Night: {
        const float glow = std::exp(-std::abs(elev) * 12);
        p = mix(p, rgb(0x4a3a55), glow * 0.5f);  // town light on the haze
        if (elev > 0.08f) {
          // The threshold keeps a hash value in the top 0.6 percent as a star, and its position
          // within that range sets the brightness. The smoothstep dims stars near the horizon.
          const float s = hash01(x, y, 91);
          if (s > 0.994f) p = mix(p, glm::vec4(1), (s - 0.994f) / 0.006f * 0.8f * smoothstep(0.08f, 0.3f, elev));
        }
        break;
      }
    }
    p.a = 1;
  });
  if (e == Environment::Night) {
    // The moon, ahead and to the left; a faint halo around it.
    const glm::vec2 moon(0.42f * float(w), 0.68f * float(h));
    // Drawn after the per-pixel pass, which would overwrite it, and before the disc, which covers
    // the halo's centre. At this size the disc has a radius of about 18 pixels.
    c.glow(moon, float(w) / 14, rgb(0x8090c0, 0.35f));
    c.fill_circle(moon, float(w) / 56, rgb(0xf2f0e0));
  }
  auto tex = c.to_texture(std::string("sky ") + environment_name(e), nw::TextureWrap::Clamp, false);
  return tex;
}

nw::TextureRef sky_backdrop(Environment e) {
  const int w = 1024, h = 256;
  const std::string name = std::string("backdrop ") + environment_name(e);
  // Maps a column to noise cells. In the calls below the cell count equals the period passed to
  // the noise, which lets the strip close on itself; change both together.
  auto fx = [](int x, float cells) { return float(x) / float(w) * cells; };
  switch (e) {
    case Environment::Desert:
      return silhouettes(
          name.c_str(),
          {{[&](int x) {
              // Mesas: flat tops with steep walls.
              const float n = fbm(fx(x, 8), 0.3f, 8, 0, 4, 101);
              // The narrow range makes the walls steep: noise below 0.47 stays on the plain, and
              // noise above 0.51 is on the plateau.
              const float mesa = smoothstep(0.47f, 0.51f, n);
              return 50 + mesa * (85 + 30 * fbm(fx(x, 3), 0.7f, 3, 0, 2, 103)) +
                     8 * fbm(fx(x, 40), 0.1f, 40, 0, 2, 105);
            },
            [](int, int y, float top) { return mix(rgb(0xb0785a), rgb(0xd59d72), float(y) / std::max(top, 1.0f)); }},
           {[&](int x) { return 30 + 28 * fbm(fx(x, 5), 0.2f, 5, 0, 3, 107); },
            [](int, int y, float) { return mix(rgb(0xcc9c5e), rgb(0xe1b47a), float(y) / 40.0f); }}},
          w, h);
    case Environment::City: {
      // The layer functions hold references to these locals. That works because silhouettes calls
      // them before it returns, while both skylines still exist.
      const Skyline far(w, 90, 200, 18, 44, 111), near(w, 50, 140, 26, 60, 113);
      return silhouettes(name.c_str(),
                         {{[&](int x) { return far.heights[size_t(x)]; },
                           [&](int x, int y, float) {
                             return window_at(x, y, far.left[size_t(x)], 6, 8) ? rgb(0x8a9cb0) : rgb(0x6a7888);
                           }},
                          {[&](int x) { return near.heights[size_t(x)]; },
                           [&](int x, int y, float) {
                             return window_at(x, y, near.left[size_t(x)], 7, 9) ? rgb(0x7a8ea6) : rgb(0x474f5c);
                           }}},
                         w, h);
    }
    case Environment::Snow:
      return silhouettes(
          name.c_str(),
          {{[&](int x) {
              return 70 + 150 * ridge(fx(x, 7), 7, 121) * (0.6f + 0.4f * fbm(fx(x, 2), 0.5f, 2, 0, 2, 123));
            },
            [](int x, int y, float top) {
              const float cap = top - 20 - 30 * hash01((x / 7) % (1024 / 7), 0, 125);
              return float(y) > cap && float(y) > 95 ? rgb(0xf4f7fb)
                                                     : mix(rgb(0x5f6f82), rgb(0x8494a8), float(y) / 256.0f);
            }},
           {[&](int x) {
              // Pines along the near slope: a triangle every few columns.
              const float base = 40 + 15 * fbm(fx(x, 6), 0.2f, 6, 0, 2, 127);
              const int cell = 9, k = x / cell;
              // t is 0 in the middle column of a 9-pixel cell and about 0.89 at its outer columns,
              // which makes a triangle. The hash by cell gives each pine its own height.
              const float t = std::abs(float(x % cell) + 0.5f - float(cell) * 0.5f) / (float(cell) * 0.5f);
              return base + (1 - t) * (14 + 10 * hash01(k, 0, 129));
            },
            [](int, int y, float top) { return float(y) > top - 3 ? rgb(0xdfe7ef) : rgb(0x27423a); }}},
          w, h);
    case Environment::Night: {
      const Skyline city(w, 60, 160, 20, 50, 131);
      return silhouettes(name.c_str(),
                         {{[&](int x) { return 70 + 55 * fbm(fx(x, 4), 0.5f, 4, 0, 3, 133); },
                           [](int, int, float) { return rgb(0x0d1424); }},
                          {[&](int x) { return city.heights[size_t(x)]; },
                           [&](int x, int y, float) {
                             const int left = city.left[size_t(x)];
                             // Dividing by the same 6 and 8 as the window grid gives all pixels of
                             // a pane one hash, so it is lit or dark as a whole. Adding left
                             // varies the pattern between buildings.
                             if (window_at(x, y, left, 6, 8) && hash01((x - left) / 6 + left, y / 8, 135) > 0.62f)
                               return rgb(0xf2c45a);
                             return rgb(0x121826);
                           }}},
                         w, h);
    }
    case Environment::Countryside:
    default:
      return silhouettes(
          name.c_str(),
          {{[&](int x) { return 90 + 80 * fbm(fx(x, 5), 0.5f, 5, 0, 4, 141); },
            [](int, int y, float top) { return mix(rgb(0x7d9cb2), rgb(0x9bb6c8), float(y) / std::max(top, 1.0f)); }},
           {[&](int x) {
              const float hill = 45 + 60 * fbm(fx(x, 4), 0.2f, 4, 0, 3, 143);
              // Trees rise just where the fine noise exceeds 0.55, adding up to 10 pixels to the
              // hill.
              const float trees = 10 * smoothstep(0.55f, 0.8f, fbm(fx(x, 90), 0.4f, 90, 0, 2, 145));
              return hill + trees;
            },
            [](int x, int y, float top) {
              const float shade = 0.85f + 0.15f * hash01(x / 3, y / 3, 147);
              return mix(rgb(0x3f6a3a), rgb(0x5e8a48), float(y) / std::max(top, 1.0f)) * shade;
            }}},
          w, h);
  }
}

}  // namespace nwc::tex
