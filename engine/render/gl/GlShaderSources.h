// The GLSL of the backend's programs (the #version line is added by GlProgram): lit and unlit
// meshes, the procedural sky, lens flares and the UI overlay. Kept to what GLSL ES 3.00 offers.
#pragma once

#include <string_view>

namespace engine::glsl {

inline constexpr int MAX_LIGHTS = 8;

inline constexpr std::string_view MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  // Looked up a little off the surface, so a face never shadows itself.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowNormalOffset, 1.0);
  gl_Position = uViewProjection * world;
}
)";

// Directional sun (through its shadow map) plus ambient plus up to MAX_LIGHTS point/spot
// lights, a little specular and sky reflection, emission, then exponential fog by distance.
// With uToneMap the albedo is made linear, the ambient comes from the sky above and the ground
// below, and the sum is tone mapped and gamma encoded; without it colours add as they stand.
inline constexpr std::string_view MESH_FRAGMENT = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uToneMap;
uniform float uExposure;
uniform vec3 uAmbient;
uniform vec3 uAmbientDown;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform float uGlossiness;
uniform float uReflection;
uniform vec3 uReflectionColor;
uniform int uLightCount;
uniform vec4 uLightPosition[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirection[8];
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;

const float SPOT_WRAP = 0.5;

float SunVisibility() {
  if (uShadowTaps == 0) {
    return 1.0;
  }
  vec3 p = vShadow.xyz * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
    return 1.0;
  }
  if (uShadowTaps == 1) {
    return texture(uShadowMap, p);
  }
  float d = uShadowTexel * 0.75;
  return 0.25 * (texture(uShadowMap, p + vec3(-d, -d, 0.0)) + texture(uShadowMap, p + vec3(d, -d, 0.0)) +
                 texture(uShadowMap, p + vec3(-d, d, 0.0)) + texture(uShadowMap, p + vec3(d, d, 0.0)));
}

void main() {
  vec4 base = uColor * texture(uMainTex, vUv);
  vec3 albedo = uToneMap != 0 ? base.rgb * base.rgb : base.rgb;
  vec3 color = albedo;
  vec3 emission = uEmission;
  if (uLit != 0) {
    emission *= texture(uEmissionMap, vUv).rgb;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
      n = -n;
    }
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 toSun = -uSunDirection;
    float facing = dot(n, toSun);
    vec3 sun = facing > 0.0 ? uSunColor * SunVisibility() : vec3(0.0);
    vec3 ambient = uToneMap != 0 ? mix(uAmbientDown, uAmbient, n.y * 0.5 + 0.5) : uAmbient;
    vec3 light = ambient + sun * max(facing, 0.0);
    float shine = exp2(uGlossiness * 10.0 + 1.0);
    vec3 specular = sun * pow(max(dot(n, normalize(toSun + toEye)), 0.0), shine) *
                    uGlossiness * 0.5;
    for (int i = 0; i < 8; ++i) {
      if (i >= uLightCount) {
        break;
      }
      vec3 offset = uLightPosition[i].xyz - vWorld;
      float distance = length(offset);
      vec3 toLight = offset / max(distance, 1e-4);
      float falloff = clamp(1.0 - distance / uLightPosition[i].w, 0.0, 1.0);
      falloff *= falloff;
      float cone = 1.0;
      float diffuse = max(dot(n, toLight), 0.0);
      if (uLightDirection[i].w > -1.5) {
        float cosAngle = dot(-toLight, uLightDirection[i].xyz);
        cone = smoothstep(uLightDirection[i].w, mix(uLightDirection[i].w, 1.0, 0.2), cosAngle);
        // A low spot (a headlight) meets the road at a grazing angle; real lamps are shaped to
        // throw their light onto it, so a lit face takes a share whatever its angle.
        diffuse = diffuse > 0.0 ? SPOT_WRAP + (1.0 - SPOT_WRAP) * diffuse : 0.0;
      }
      light += uLightColor[i].rgb * diffuse * falloff * cone;
    }
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    vec3 reflection = uReflectionColor * uReflection * (0.04 + 0.5 * fresnel) * uGlossiness;
    color = albedo * light + specular + reflection;
  }
  color += emission;
  if (uToneMap != 0) {
    // A filmic curve (fitted), then the display's gamma.
    vec3 x = color * uExposure;
    color = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    color = sqrt(color);
  }
  float fog = exp(-uFogDensity * length(uCameraPosition - vWorld));
  color = mix(uFogColor, color, clamp(fog, 0.0, 1.0));
  fragColor = vec4(color, base.a);
}
)";

// Depth only, seen from the sun.
inline constexpr std::string_view SHADOW_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view SHADOW_FRAGMENT = R"(
void main() {}
)";

// A full-screen triangle; each pixel's view ray picks the sky colour.
inline constexpr std::string_view SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The zenith, horizon and ground colours come from the sun's height (worked out once a frame
// for the sky and the ambient light alike); the sun disc follows the main light.
inline constexpr std::string_view SKY_FRAGMENT = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uThickness;
uniform float uExposure;
uniform float uSunSize;
uniform vec3 uFogColor;
uniform float uFogAmount;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(uHorizon, uZenith, pow(up, 0.5 / max(uThickness, 0.2)));
  vec3 color = dir.y >= 0.0 ? sky : mix(uHorizon, uGround, clamp(-dir.y * 8.0, 0.0, 1.0));
  float sun = smoothstep(1.0 - uSunSize * uSunSize * 0.5, 1.0, dot(dir, uToSun));
  color += uSunColor * sun * 2.0 * uExposure / 1.3;
  color = mix(color, uFogColor, uFogAmount * (1.0 - up));
  fragColor = vec4(color, 1.0);
}
)";

// Screen-space quads with colour per vertex: lens flares and the UI overlay. uMode 1 draws a
// soft round glow instead of sampling; uMode 2 samples alpha only (font atlas); uMode 3 does so
// too and lays the text over an outline of uOutlineRadius texels in uOutlineColor.
// An ellipse clip, when set, discards pixels outside it.
inline constexpr std::string_view QUAD_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vScreen;
void main() {
  vUv = aUv;
  vColor = aColor;
  vScreen = aPosition.xy;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr std::string_view QUAD_FRAGMENT = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vScreen;
uniform sampler2D uTexture;
uniform int uMode;
uniform int uEllipse;
uniform vec2 uEllipseCentre;
uniform vec2 uEllipseRadii;
uniform vec4 uOutlineColor;
uniform float uOutlineRadius;
out vec4 fragColor;
float Outline(float ink) {
  vec2 texel = uOutlineRadius / vec2(textureSize(uTexture, 0));
  float o = ink;
  for (int i = 0; i < 16; ++i) {
    float a = 0.3926991 * float(i);
    vec2 d = vec2(cos(a), sin(a));
    o = max(o, texture(uTexture, vUv + d * texel).a);
    o = max(o, texture(uTexture, vUv + d * texel * 0.5).a);
  }
  return o;
}
void main() {
  if (uEllipse != 0) {
    vec2 d = (vScreen - uEllipseCentre) / max(uEllipseRadii, vec2(1e-3));
    if (dot(d, d) > 1.0) {
      discard;
    }
  }
  vec4 c;
  if (uMode == 1) {
    float r = length(vUv * 2.0 - 1.0);
    float glow = pow(clamp(1.0 - r, 0.0, 1.0), 2.5) + 0.6 * pow(clamp(1.0 - r * 4.0, 0.0, 1.0), 2.0);
    c = vec4(vColor.rgb, vColor.a * glow);
  } else if (uMode == 2) {
    c = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
  } else if (uMode == 3) {
    float ink = texture(uTexture, vUv).a;
    float fill = ink * vColor.a;
    float edge = Outline(ink) * uOutlineColor.a * (1.0 - fill);
    float alpha = fill + edge;
    vec3 rgb = alpha > 0.0 ? (vColor.rgb * fill + uOutlineColor.rgb * edge) / alpha : vColor.rgb;
    c = vec4(rgb, alpha);
  } else {
    c = vColor * texture(uTexture, vUv);
  }
  fragColor = c;
}
)";

}  // namespace engine::glsl
