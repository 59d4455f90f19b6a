#include "engine/render/gl/gl_programs.h"

#include <string>

#include "engine/core/log.h"

namespace nw {
namespace {

// Normals go through the model matrix divided by the squared axis scales,
// which is the inverse transpose for any rotation and scale without shear.
const char* const kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
uniform mat4 u_view_proj;
uniform vec3 u_camera_pos;
uniform vec4 u_st0;
uniform vec4 u_st1;
out vec3 v_normal;
out vec2 v_uv0;
out vec2 v_uv1;
out vec4 v_color;
out vec3 v_eye;
void main() {
  vec4 world = a_model * vec4(a_position, 1.0);
  vec3 s2 = vec3(dot(a_model[0].xyz, a_model[0].xyz), dot(a_model[1].xyz, a_model[1].xyz),
                 dot(a_model[2].xyz, a_model[2].xyz));
  v_normal = mat3(a_model) * (a_normal / max(s2, vec3(1e-12)));
  v_uv0 = a_uv * u_st0.xy + u_st0.zw;
  v_uv1 = a_uv * u_st1.xy + u_st1.zw;
  v_color = a_color;
  v_eye = world.xyz - u_camera_pos;
  gl_Position = u_view_proj * world;
}
)";

const char* const kMeshFs = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform vec4 u_color;
uniform float u_lit;
uniform vec3 u_ambient;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
uniform vec4 u_fog;
uniform int u_fog_mode;
uniform float u_cutoff;
in vec3 v_normal;
in vec2 v_uv0;
in vec2 v_uv1;
in vec4 v_color;
in vec3 v_eye;  // interpolated per pixel: big triangles fog right
out vec4 o_color;
void main() {
  vec4 c = texture(u_tex0, v_uv0) * texture(u_tex1, v_uv1) * u_color * v_color;
  if (c.a < u_cutoff) discard;
  if (u_lit > 0.5) {
    vec3 n = normalize(v_normal);
    float d = max(dot(n, -u_light_dir), 0.0);
    c.rgb *= u_ambient + u_light_color * d;
  }
  if (u_fog_mode != 0 && u_fog.w > 0.0) {
    float x = u_fog.w * length(v_eye);
    float f = exp(-x * x);
    c.rgb = u_fog_mode == 1 ? mix(u_fog.rgb, c.rgb, f) : c.rgb * f;
  }
  o_color = c;
}
)";

// One triangle over the whole viewport; the view ray picks the texel:
// u around the horizon, v from straight down (0) to straight up (1).
const char* const kSkyVs = R"(#version 300 es
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFs = R"(#version 300 es
precision highp float;
uniform mat4 u_inv_view_proj;
uniform vec3 u_camera_pos;
uniform sampler2D u_tex0;
uniform vec4 u_st0;
uniform vec4 u_color;
in vec2 v_ndc;
out vec4 o_color;
void main() {
  vec4 far = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
  vec4 near = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  vec2 uv = vec2(atan(dir.x, dir.z) * 0.15915494 + 0.5, asin(clamp(dir.y, -1.0, 1.0)) * 0.31830989 + 0.5);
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
// w corner radius).
const char* const kUiFs = R"(#version 300 es
precision highp float;
uniform sampler2D u_tex;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
out vec4 o_color;
void main() {
  vec4 c = v_color;
  if (v_params.x < 0.5) {
    c *= texture(u_tex, v_uv);
  } else if (v_params.x < 1.5) {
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
  } else {
    vec2 q = abs(v_uv) - (v_params.yz - vec2(v_params.w));
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.w;
    float aa = max(fwidth(dist), 1e-4);
    c.a *= clamp(0.5 - dist / aa, 0.0, 1.0);
  }
  if (c.a <= 0.0) discard;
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

}  // namespace

bool GlPrograms::build() {
  release();
  mesh.id = link(kMeshVs, kMeshFs, "mesh");
  sky.id = link(kSkyVs, kSkyFs, "sky");
  ui.id = link(kUiVs, kUiFs, "interface");
  if (!mesh.id || !sky.id || !ui.id) {
    release();
    return false;
  }
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  MeshProgram& m = mesh;
  m.view_proj = u(m.id, "u_view_proj");
  m.camera_pos = u(m.id, "u_camera_pos");
  m.st0 = u(m.id, "u_st0");
  m.st1 = u(m.id, "u_st1");
  m.tex0 = u(m.id, "u_tex0");
  m.tex1 = u(m.id, "u_tex1");
  m.color = u(m.id, "u_color");
  m.lit = u(m.id, "u_lit");
  m.ambient = u(m.id, "u_ambient");
  m.light_dir = u(m.id, "u_light_dir");
  m.light_color = u(m.id, "u_light_color");
  m.fog = u(m.id, "u_fog");
  m.fog_mode = u(m.id, "u_fog_mode");
  m.cutoff = u(m.id, "u_cutoff");
  SkyProgram& s = sky;
  s.inv_view_proj = u(s.id, "u_inv_view_proj");
  s.camera_pos = u(s.id, "u_camera_pos");
  s.tex0 = u(s.id, "u_tex0");
  s.st0 = u(s.id, "u_st0");
  s.color = u(s.id, "u_color");
  ui.view_proj = u(ui.id, "u_view_proj");
  ui.model = u(ui.id, "u_model");
  ui.tex = u(ui.id, "u_tex");
  // Samplers never change units.
  glUseProgram(m.id);
  glUniform1i(m.tex0, 0);
  glUniform1i(m.tex1, 1);
  glUseProgram(s.id);
  glUniform1i(s.tex0, 0);
  glUseProgram(ui.id);
  glUniform1i(ui.tex, 0);
  glUseProgram(0);
  return true;
}

void GlPrograms::release() {
  for (GLuint* id : {&mesh.id, &sky.id, &ui.id})
    if (*id) {
      glDeleteProgram(*id);
      *id = 0;
    }
}

}  // namespace nw
