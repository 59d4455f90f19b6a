#include "engine/render/gl/gl_programs.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace nw {
namespace {

// Mesh variants: the MeshFeature bits become #defines ahead of these bodies.
// Normals go through the model matrix divided by the squared axis scales,
// which is the inverse transpose for any rotation and scale without shear.
//
// Fog is worked out per vertex, as phone games do: exp(-(density * d)^2) as
// exp2(-u_fog.w * d^2), the constant folded in. That Gaussian bends so little
// (its second derivative stays within 2 density^2) that straight
// interpolation along an edge h long is off by at most (h density)^2 / 4:
// under one colour step while h < 1 / (8 density), 114 units at the ride's
// density. Big flat meshes are built in cells no larger than that. The fog
// goes into the vertex colour; under a texture, the blend toward the fog
// colour splits as mix(fog, c t, f) = (c f) t + fog (1 - f), so the pixel only
// adds the second part (a whole mix per pixel costs a software rasteriser
// about 3 % of a ride frame).
#define NW_MESH_PRELUDE \
  "#if defined(FOG) && !defined(FOG_FADE) && (defined(TEXTURED) || defined(SECOND_LAYER))\n#define FOG_ADD\n#endif\n"
const char* const kMeshVs = NW_MESH_PRELUDE R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_view_proj;
uniform vec4 u_color;
out vec4 v_color;
#ifdef TEXTURED
uniform vec4 u_st0;
out vec2 v_uv0;
#endif
#ifdef SECOND_LAYER
uniform vec4 u_st1;
out vec2 v_uv1;
#endif
#ifdef LIT
uniform vec3 u_ambient;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
#endif
#ifdef FOG
uniform vec3 u_camera_pos;
uniform vec4 u_fog;
#endif
#ifdef FOG_ADD
out vec3 v_fog_add;
#endif
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  vec4 c = a_color * u_color;
#ifdef LIT
  vec3 s2 = vec3(dot(a_model[0].xyz, a_model[0].xyz), dot(a_model[1].xyz, a_model[1].xyz),
                 dot(a_model[2].xyz, a_model[2].xyz));
  vec3 n = normalize(mat3(a_model) * (a_normal / max(s2, vec3(1e-12))));
  c.rgb *= u_ambient + u_light_color * max(dot(n, -u_light_dir), 0.0);
#endif
#ifdef FOG
  vec3 eye = world.xyz - u_camera_pos;
  float f = exp2(-u_fog.w * dot(eye, eye));
#if defined(FOG_FADE)
  c.rgb *= f;
#elif defined(FOG_ADD)
  c.rgb *= f;
  v_fog_add = u_fog.rgb * (1.0 - f);
#else
  c.rgb = mix(u_fog.rgb, c.rgb, f);
#endif
#endif
  v_color = c;
#ifdef TEXTURED
  v_uv0 = a_uv * u_st0.xy + u_st0.zw;
#endif
#ifdef SECOND_LAYER
  v_uv1 = a_uv * u_st1.xy + u_st1.zw;
#endif
  gl_Position = u_view_proj * world;
}
)";

const char* const kMeshFs = NW_MESH_PRELUDE R"(
precision highp float;
in vec4 v_color;
#ifdef TEXTURED
uniform sampler2D u_tex0;
in vec2 v_uv0;
#endif
#ifdef SECOND_LAYER
uniform sampler2D u_tex1;
in vec2 v_uv1;
#endif
#ifdef FOG_ADD
in vec3 v_fog_add;
#endif
out vec4 o_color;
void main() {
  vec4 c = v_color;
#ifdef TEXTURED
  c *= texture(u_tex0, v_uv0);
#endif
#ifdef SECOND_LAYER
  c *= texture(u_tex1, v_uv1);
#endif
#ifdef CUTOUT
  if (c.a < 0.5) discard;
#endif
#ifdef FOG_ADD
  c.rgb += v_fog_add;
#endif
#ifdef SKIP_CLEAR
  if (c.a <= 0.0) discard;  // skips the blend where glyph and corner quads are clear
#endif
  o_color = c;
}
)";

// One triangle over the whole viewport at the far plane, drawn after the
// opaque queues so only the pixels nothing covers run it. The view ray is
// linear across the screen for both projections, so it is found per vertex;
// the pixel picks the texel: u around the horizon, v from straight down (0)
// to straight up (1). The angles come from short polynomials (within 2e-4
// radians, a fiftieth of a texel of a 512-texel sky): the library's atan
// and asin cost a software rasteriser several times as much per pixel.
const char* const kSkyVs = R"(#version 300 es
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
  vec4 near = u_inv_view_proj * vec4(p, -1.0, 1.0);
  v_dir = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFs = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex0;
uniform vec4 u_st0;
uniform vec4 u_color;
in vec3 v_dir;
out vec4 o_color;
// atan(y, x), the octant folded onto [0, 1] and a cubic in a^2 there.
float fast_atan(float y, float x) {
  float ax = abs(x), ay = abs(y);
  float a = min(ax, ay) / max(max(ax, ay), 1e-30);
  float s = a * a;
  float r = ((-0.0464964749 * s + 0.15931422) * s - 0.327622764) * s * a + a;
  r = ay > ax ? 1.57079637 - r : r;
  r = x < 0.0 ? 3.14159274 - r : r;
  return y < 0.0 ? -r : r;
}
// asin(x) for |x| <= 1 (Abramowitz and Stegun 4.4.45).
float fast_asin(float x) {
  float a = min(abs(x), 1.0);
  float r = 1.57079637 - sqrt(1.0 - a) * (1.5707288 + a * (-0.2121144 + a * (0.0742610 - 0.0187293 * a)));
  return x < 0.0 ? -r : r;
}
void main() {
  float y = v_dir.y * inversesqrt(max(dot(v_dir, v_dir), 1e-30));
  vec2 uv = vec2(fast_atan(v_dir.x, v_dir.z) * 0.15915494 + 0.5, fast_asin(y) * 0.31830989 + 0.5);
  o_color = vec4((textureLod(u_tex0, uv * u_st0.xy + u_st0.zw, 0.0) * u_color).rgb, 1.0);
}
)";

const char* const kUiVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_params;
uniform mat4 u_view_proj;
uniform mat4 u_model;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_params = a_params;
  gl_Position = u_view_proj * (u_model * vec4(a_position, 1.0));
}
)";

// params.x: 0 picture, 1 distance-field glyph (y outline width, z outline
// alpha), 2 rounded rectangle (uv = offset from its centre, yz half size,
// w corner radius), 3 flat colour. Each variant holds only the fills its
// draw uses (PICTURE, TEXT, SHAPE, FLAT defined ahead of this body).
const char* const kUiFs = R"(
precision highp float;
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
out vec4 o_color;

vec4 picture(vec4 c) { return c * texture(u_tex, v_uv); }

vec4 glyph(vec4 c) {
  float d = texture(u_tex, v_uv).r;
  float w = max(fwidth(d) * 0.7, 1e-4);
  float a = smoothstep(0.5 - w, 0.5 + w, d);
  float o = v_params.y;
  if (o > 0.0) {
    float oa = smoothstep(0.5 - o - w, 0.5 - o + w, d) * v_params.z;
    float t = a + oa * (1.0 - a);
    if (t > 0.0) c.rgb *= a / t;
    c.a *= t;
  } else {
    c.a *= a;
  }
  return c;
}

vec4 shape(vec4 c) {
  vec2 q = abs(v_uv) - (v_params.yz - vec2(v_params.w));
  float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.w;
  float aa = max(fwidth(dist), 1e-4);
  c.a *= clamp(0.5 - dist / aa, 0.0, 1.0);
  return c;
}

void main() {
  vec4 c = v_color;
#if defined(PICTURE) && !defined(TEXT) && !defined(SHAPE) && !defined(FLAT)
  c = picture(c);
#elif defined(TEXT) && !defined(PICTURE) && !defined(SHAPE) && !defined(FLAT)
  c = glyph(c);
#elif defined(SHAPE) && !defined(PICTURE) && !defined(TEXT) && !defined(FLAT)
  c = shape(c);
#elif defined(FLAT) && !defined(PICTURE) && !defined(TEXT) && !defined(SHAPE)
#else
#ifdef PICTURE
  if (v_params.x < 0.5) c = picture(c);
#endif
#ifdef TEXT
  if (v_params.x > 0.5 && v_params.x < 1.5) c = glyph(c);
#endif
#ifdef SHAPE
  if (v_params.x > 1.5 && v_params.x < 2.5) c = shape(c);
#endif
#endif
  if (c.a <= 0.0) discard;  // skips the blend where glyph and corner quads are clear
  o_color = c;
}
)";

GLuint compile(GLenum type, const char* src, const char* name) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof buf, &n, buf);
    log_printf("render: %s %s shader does not compile: %.*s", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
               int(n), buf);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vs_src, const char* fs_src, const char* name) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vs_src, name);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fs_src, name);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetProgramInfoLog(p, sizeof buf, &n, buf);
    log_printf("render: %s program does not link: %.*s", name, int(n), buf);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// A feature bit (or any of several) and the #define it turns on.
struct Define {
  uint32_t bits;
  const char* name;
};
constexpr Define kMeshDefines[] = {
    {kMeshTextured, "TEXTURED"},   {kMeshSecondLayer, "SECOND_LAYER"},    {kMeshLit, "LIT"},
    {kMeshCutout, "CUTOUT"},       {kMeshFogBlend | kMeshFogFade, "FOG"}, {kMeshFogFade, "FOG_FADE"},
    {kMeshSkipClear, "SKIP_CLEAR"}};
constexpr Define kUiDefines[] = {{kUiPicture, "PICTURE"}, {kUiText, "TEXT"}, {kUiShape, "SHAPE"}, {kUiFlat, "FLAT"}};

template <size_t N>
std::string with_defines(const char* body, uint32_t bits, const Define (&defines)[N]) {
  std::string src = "#version 300 es\n";
  for (const Define& d : defines)
    if (bits & d.bits) src.append("#define ").append(d.name).append("\n");
  return src + body;
}

}  // namespace

UiProgram* GlPrograms::ui(uint32_t fills) {
  fills &= kUiVariantCount - 1;
  if (!fills) fills = kUiVariantCount - 1;
  UiProgram& p = uis_[fills];
  if (p.tried) return p.id ? &p : nullptr;
  p.tried = true;
  char name[32];
  std::snprintf(name, sizeof name, "interface variant %u", unsigned(fills));
  p.id = link(kUiVs, with_defines(kUiFs, fills, kUiDefines).c_str(), name);
  if (!p.id) return nullptr;
  p.view_proj = glGetUniformLocation(p.id, "u_view_proj");
  p.model = glGetUniformLocation(p.id, "u_model");
  p.pass = 0;
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "u_tex"), 0);
  return &p;
}

MeshProgram* GlPrograms::mesh(uint32_t f) {
  f &= kMeshVariantCount - 1;
  MeshProgram& m = meshes_[f];
  if (m.tried) return m.id ? &m : nullptr;
  m.tried = true;
  char name[32];
  std::snprintf(name, sizeof name, "mesh variant %u", unsigned(f));
  m.id = link(with_defines(kMeshVs, f, kMeshDefines).c_str(), with_defines(kMeshFs, f, kMeshDefines).c_str(), name);
  if (!m.id) return nullptr;
  auto u = [&](const char* n) { return glGetUniformLocation(m.id, n); };
  m.view_proj = u("u_view_proj");
  m.camera_pos = u("u_camera_pos");
  m.st0 = u("u_st0");
  m.st1 = u("u_st1");
  m.color = u("u_color");
  m.ambient = u("u_ambient");
  m.light_dir = u("u_light_dir");
  m.light_color = u("u_light_color");
  m.fog = u("u_fog");
  m.pass = 0;
  // Samplers never change units.
  glUseProgram(m.id);
  glUniform1i(u("u_tex0"), 0);
  glUniform1i(u("u_tex1"), 1);
  return &m;
}

bool GlPrograms::build() {
  release();
  // Only what a start-up screen of text needs: the first frame should not
  // wait for programs it does not draw with.
  if (!ui(kUiText)) return false;
  glUseProgram(0);
  return true;
}

SkyProgram* GlPrograms::sky() {
  if (sky_.tried) return sky_.id ? &sky_ : nullptr;
  sky_.tried = true;
  sky_.id = link(kSkyVs, kSkyFs, "sky");
  if (!sky_.id) return nullptr;
  sky_.inv_view_proj = glGetUniformLocation(sky_.id, "u_inv_view_proj");
  sky_.st0 = glGetUniformLocation(sky_.id, "u_st0");
  sky_.color = glGetUniformLocation(sky_.id, "u_color");
  glUseProgram(sky_.id);
  glUniform1i(glGetUniformLocation(sky_.id, "u_tex0"), 0);
  return &sky_;
}

void GlPrograms::release() {
  if (sky_.id) glDeleteProgram(sky_.id);
  sky_ = {};
  for (UiProgram& p : uis_)
    if (p.id) glDeleteProgram(p.id);
  uis_ = {};
  for (MeshProgram& m : meshes_)
    if (m.id) glDeleteProgram(m.id);
  meshes_ = {};
}

}  // namespace nw
