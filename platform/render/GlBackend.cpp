/*
 * Draws a frame description with OpenGL 3.3. Render uploads the instance and dynamic data, runs
 * the camera passes into a scene target, resolves multisampling and runs bloom, tone mapping and
 * antialiasing where the frame asks for them, scales the result into m_screen and draws the
 * interface over it. Present then copies m_screen to the window; Render calls it in windowed mode,
 * and the window calls it through a registered callback in the other modes. GL copies of meshes
 * and images are cached by the source's address together with a weak owner and a revision, and
 * Purge frees those whose owner is gone. The GL context must be current throughout.
 */
#include "platform/render/GlBackend.h"

#include "platform/device/DeviceInfo.h"
#include "platform/log/Log.h"
#include "platform/render/MipChain.h"
#include "platform/window/Window.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Lighting is worked out per vertex: the meshes are flat-shaded (one normal per face), so the
// diffuse term is the same at every pixel of a face, and the software rasteriser sets up and
// interpolates fewer values per triangle. Emission is one value per instance.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in mat4 i_model;
layout(location = 8) in vec4 i_base;
layout(location = 9) in vec4 i_emission;
uniform mat4 u_viewProjection;
uniform mat4 u_view;
uniform vec3 u_lightDir;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform int u_unlit;
uniform float u_outlineWidth;
uniform vec3 u_outlineCentre;
uniform vec2 u_viewport;
out vec4 v_colour;
out vec2 v_uv;
flat out vec3 v_emission;
out float v_depth;
void main() {
    vec4 world = i_model * vec4(a_position, 1.0);
    v_colour = a_colour * i_base;
    v_emission = vec3(0.0);
    if (u_unlit == 0 && u_outlineWidth <= 0.0) {
        // The normal matrix up to scale: the cofactors of the model's upper 3x3 (its inverse
        // transpose times the determinant, whose sign keeps mirrored models facing out).
        vec3 x = i_model[0].xyz, y = i_model[1].xyz, z = i_model[2].xyz;
        mat3 cofactor = mat3(cross(y, z), cross(z, x), cross(x, y));
        vec3 n = cofactor * a_normal;
        float len = length(n);
        n = len > 0.0 ? n * (sign(dot(x, cofactor[0])) / len) : n;
        float diffuse = max(dot(n, -u_lightDir), 0.0);
        v_colour.rgb *= u_ambient + u_lightColour * diffuse;
        v_emission = i_emission.rgb;
    }
    v_uv = a_uv;
    v_depth = (u_view * world).z;
    gl_Position = u_viewProjection * world;
    if (u_outlineWidth > 0.0) {
        // Push each vertex away from the projected centre by a fixed number of pixels: an even rim
        // with no cracks at the hard edges of flat-shaded meshes.
        vec4 centre = u_viewProjection * i_model * vec4(u_outlineCentre, 1.0);
        vec2 away = gl_Position.xy / gl_Position.w - centre.xy / centre.w;
        float len = length(away * u_viewport);
        if (len > 1e-4) gl_Position.xy += (away * u_viewport / len) * (2.0 * u_outlineWidth / u_viewport) * gl_Position.w;
    }
}
)";

// Writes the lit colour and, separately, the part of it that glows. Fog keeps a share (end -
// depth) / (end - start) of the colour: with a range of 10 to 30, a fragment at depth 25 keeps
// 0.25 and takes the rest from the fog. The glow fades by the same share, so distant emitters
// don't bloom through fog. Both outputs carry the same alpha because blending applies to both
// attachments; an outline writes black glow with its own alpha, so it covers glow behind it.
const char* kLitFragment = R"(#version 330 core
in vec4 v_colour;
in vec2 v_uv;
flat in vec3 v_emission;
in float v_depth;
uniform sampler2D u_baseMap;
uniform sampler2D u_emissionMap;
uniform int u_fogOn;
uniform vec3 u_fogColour;
uniform vec2 u_fogRange;
uniform float u_outlineWidth;
uniform vec4 u_outlineColour;
layout(location = 0) out vec4 o_colour;
// What glows, for bloom; dropped unless the target has a second colour attachment.
layout(location = 1) out vec4 o_emission;
void main() {
    if (u_outlineWidth > 0.0) {
        o_colour = u_outlineColour;
        o_emission = vec4(0.0, 0.0, 0.0, u_outlineColour.a);
        return;
    }
    vec4 albedo = v_colour * texture(u_baseMap, v_uv);
    vec3 emission = v_emission * texture(u_emissionMap, v_uv).rgb;
    vec3 colour = albedo.rgb + emission;
    if (u_fogOn != 0) {
        float keep = clamp((u_fogRange.y - v_depth) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        colour = mix(u_fogColour, colour, keep);
        emission *= keep;
    }
    o_colour = vec4(colour, albedo.a);
    o_emission = vec4(emission, albedo.a);
}
)";

// Positions arrive in pixels with the origin at the top left and y downwards, so y is flipped on
// the way to clip space. On a 1920 by 1080 screen the point (960, 0) becomes (0, 1), the middle of
// the top edge.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texture, so a batch bound to the white fallback texture shows
// its vertex colour unchanged.
const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = v_colour * texture(u_texture, v_uv); }
)";

// Full-screen passes: one triangle covering the target, uv 0..1 over it.
const char* kFullscreenVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Bloom source: the emission buffer shrunk to the bloom target with a 4-tap box (each tap a
// bilinear fetch of four texels, so nothing between the taps is lost).
const char* kBloomDownFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_sourceTexel;
out vec4 o_colour;
void main() {
    vec3 sum = texture(u_source, v_uv + u_sourceTexel * vec2(-1.0, -1.0)).rgb
             + texture(u_source, v_uv + u_sourceTexel * vec2( 1.0, -1.0)).rgb
             + texture(u_source, v_uv + u_sourceTexel * vec2(-1.0,  1.0)).rgb
             + texture(u_source, v_uv + u_sourceTexel * vec2( 1.0,  1.0)).rgb;
    o_colour = vec4(sum * 0.25, 1.0);
}
)";

// A 9-tap Gaussian in five bilinear fetches along u_direction (one texel, in uv).
const char* kBlurFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_direction;
out vec4 o_colour;
void main() {
    vec3 sum = texture(u_source, v_uv).rgb * 0.2270270270;
    sum += texture(u_source, v_uv + u_direction * 1.3846153846).rgb * 0.3162162162;
    sum += texture(u_source, v_uv - u_direction * 1.3846153846).rgb * 0.3162162162;
    sum += texture(u_source, v_uv + u_direction * 3.2307692308).rgb * 0.0702702703;
    sum += texture(u_source, v_uv - u_direction * 3.2307692308).rgb * 0.0702702703;
    o_colour = vec4(sum, 1.0);
}
)";

// The scene with its bloom, tone-mapped and lightly vignetted. The curve leaves everything up to
// the knee as it is and rolls what lies above it (a lit colour plus its glow) softly into 1, so
// post-processing changes the look of bright parts only.
const char* kCompositeFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_bloom;
uniform float u_bloomIntensity;
uniform float u_vignette;
out vec4 o_colour;
vec3 Shoulder(vec3 x) {
    const float knee = 0.8;
    vec3 over = max(x - knee, 0.0);
    return min(x, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
void main() {
    vec4 scene = texture(u_scene, v_uv);
    vec3 colour = Shoulder(scene.rgb + texture(u_bloom, v_uv).rgb * u_bloomIntensity);
    float distance = length((v_uv - 0.5) * 2.0) / 1.41421356;
    colour *= 1.0 - u_vignette * smoothstep(0.45, 1.0, distance);
    o_colour = vec4(colour, scene.a);
}
)";

// Fast approximate antialiasing: where the local contrast is high, find the edge's direction and
// its ends along it, then resample across the edge by how far this pixel is from the nearer end;
// single-pixel detail gets a subpixel blend besides.
const char* kFxaaFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_source;
uniform vec2 u_texel;
uniform float u_threshold;
uniform float u_thresholdMin;
uniform float u_subpixel;
uniform int u_steps;
out vec4 o_colour;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(texture(u_source, uv).rgb); }
float StepScale(int i) { return i < 5 ? 1.0 : i < 6 ? 1.5 : i < 10 ? 2.0 : i < 11 ? 4.0 : 8.0; }
void main() {
    vec4 centre = texture(u_source, v_uv);
    float lM = Luma(centre.rgb);
    float lN = LumaAt(v_uv + vec2(0.0, u_texel.y));
    float lS = LumaAt(v_uv - vec2(0.0, u_texel.y));
    float lE = LumaAt(v_uv + vec2(u_texel.x, 0.0));
    float lW = LumaAt(v_uv - vec2(u_texel.x, 0.0));
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = lMax - lMin;
    if (range < max(u_thresholdMin, lMax * u_threshold)) {
        o_colour = centre;
        return;
    }
    float lNE = LumaAt(v_uv + u_texel);
    float lSW = LumaAt(v_uv - u_texel);
    float lNW = LumaAt(v_uv + vec2(-u_texel.x, u_texel.y));
    float lSE = LumaAt(v_uv + vec2(u_texel.x, -u_texel.y));
    float edgeH = abs(lNW + lNE - 2.0 * lN) + 2.0 * abs(lW + lE - 2.0 * lM) + abs(lSW + lSE - 2.0 * lS);
    float edgeV = abs(lNW + lSW - 2.0 * lW) + 2.0 * abs(lN + lS - 2.0 * lM) + abs(lNE + lSE - 2.0 * lE);
    bool horizontal = edgeH >= edgeV;

    float l1 = horizontal ? lS : lW;
    float l2 = horizontal ? lN : lE;
    float g1 = abs(l1 - lM);
    float g2 = abs(l2 - lM);
    bool towards1 = g1 >= g2;
    float gradient = 0.25 * max(g1, g2);
    float across = horizontal ? u_texel.y : u_texel.x;
    float localAverage = 0.5 * ((towards1 ? l1 : l2) + lM);
    if (towards1) across = -across;

    vec2 onEdge = v_uv;
    if (horizontal) onEdge.y += across * 0.5; else onEdge.x += across * 0.5;
    vec2 along = horizontal ? vec2(u_texel.x, 0.0) : vec2(0.0, u_texel.y);
    vec2 uv1 = onEdge - along;
    vec2 uv2 = onEdge + along;
    float end1 = LumaAt(uv1) - localAverage;
    float end2 = LumaAt(uv2) - localAverage;
    bool done1 = abs(end1) >= gradient;
    bool done2 = abs(end2) >= gradient;
    for (int i = 1; i < u_steps && !(done1 && done2); ++i) {
        if (!done1) {
            uv1 -= along * StepScale(i);
            end1 = LumaAt(uv1) - localAverage;
            done1 = abs(end1) >= gradient;
        }
        if (!done2) {
            uv2 += along * StepScale(i);
            end2 = LumaAt(uv2) - localAverage;
            done2 = abs(end2) >= gradient;
        }
    }
    float d1 = horizontal ? v_uv.x - uv1.x : v_uv.y - uv1.y;
    float d2 = horizontal ? uv2.x - v_uv.x : uv2.y - v_uv.y;
    bool nearer1 = d1 < d2;
    float offset = 0.5 - min(d1, d2) / (d1 + d2);
    // Only the end where the luma moves the other way from the centre is the edge's real end.
    bool rightWay = ((nearer1 ? end1 : end2) < 0.0) != (lM < localAverage);
    offset = rightWay ? offset : 0.0;

    float average = (2.0 * (lN + lS + lE + lW) + lNE + lNW + lSE + lSW) / 12.0;
    float sub = clamp(abs(average - lM) / range, 0.0, 1.0);
    sub = (-2.0 * sub + 3.0) * sub * sub;
    offset = max(offset, sub * sub * u_subpixel);

    vec2 uv = v_uv;
    if (horizontal) uv.y += offset * across; else uv.x += offset * across;
    o_colour = vec4(texture(u_source, uv).rgb, centre.a);
}
)";

// The subpixel passes work on whole pixels. They find theirs from the uv that every full-screen
// pass interpolates (at a pixel's centre, uv times the target's size is the pixel plus a half)
// rather than from the fragment's window position: passes that read the same inputs share the
// software rasteriser's triangle set-up, which it otherwise compiles once more for these.
#define TARNHOLD_SMAA_PRELUDE  \
    "#version 330 core\n" \
    "in vec2 v_uv;\n"     \
    "ivec2 PixelAt(vec2 uv, ivec2 size) { return ivec2(uv * vec2(size)); }\n"

// Subpixel morphological antialiasing, first pass: where the luma steps between a pixel and its
// left (r) or lower (g) neighbour by more than the threshold.
const char* kSmaaEdgesFragment = TARNHOLD_SMAA_PRELUDE R"(uniform sampler2D u_source;
uniform float u_threshold;
out vec4 o_edges;
float Luma(ivec2 p) {
    ivec2 size = textureSize(u_source, 0);
    return dot(texelFetch(u_source, clamp(p, ivec2(0), size - 1), 0).rgb, vec3(0.299, 0.587, 0.114));
}
void main() {
    ivec2 p = PixelAt(v_uv, textureSize(u_source, 0));
    float l = Luma(p);
    float left = p.x > 0 ? step(u_threshold, abs(l - Luma(p - ivec2(1, 0)))) : 0.0;
    float below = p.y > 0 ? step(u_threshold, abs(l - Luma(p - ivec2(0, 1)))) : 0.0;
    o_edges = vec4(left, below, 0.0, 1.0);
}
)";

// Second pass: for each edge a pixel owns (on its left or below it), follow the edge both ways
// up to u_maxSteps pixels and look at how its ends turn. An end that turns into one side's row
// (or column) means the real outline crosses the edge's middle and runs into that side towards
// the end; the pixels of that side get the share of the other side's colour that the outline
// cuts off, from a half pixel at the end down to nothing at the middle.
//   r  this pixel takes from the one below     g  the one below takes from this pixel
//   b  this pixel takes from the one left      a  the one left takes from this pixel
const char* kSmaaWeightsFragment = TARNHOLD_SMAA_PRELUDE R"(uniform sampler2D u_edges;
uniform int u_maxSteps;
out vec4 o_weights;
ivec2 g_size;
vec2 Edge(ivec2 p) {
    if (p.x < 0 || p.y < 0 || p.x >= g_size.x || p.y >= g_size.y) return vec2(0.0);
    return texelFetch(u_edges, p, 0).rg;
}
// Coverage at `from` pixels from an end whose turn is `turn` (0 none), when the other end turns too.
float Share(int turn, int from, int length, bool bothEnds) {
    if (turn == 0) return 0.0;
    float span = bothEnds ? float(length) * 0.5 : float(length);
    return max(0.0, 0.5 * (1.0 - (float(from) + 0.5) / span));
}
int Turn(bool own, bool other, bool searched) {
    if (!searched || own == other) return 0;
    return own ? 1 : -1;
}
void main() {
    g_size = textureSize(u_edges, 0);
    ivec2 p = PixelAt(v_uv, g_size);
    vec2 e = Edge(p);
    vec4 w = vec4(0.0);
    if (e.g > 0.5) {
        int dl = 0;
        while (dl < u_maxSteps && Edge(p + ivec2(-dl - 1, 0)).g > 0.5) ++dl;
        int dr = 0;
        while (dr < u_maxSteps && Edge(p + ivec2(dr + 1, 0)).g > 0.5) ++dr;
        int xl = p.x - dl;
        int xr = p.x + dr + 1;
        int left = Turn(Edge(ivec2(xl, p.y)).r > 0.5, Edge(ivec2(xl, p.y - 1)).r > 0.5, dl < u_maxSteps);
        int right = Turn(Edge(ivec2(xr, p.y)).r > 0.5, Edge(ivec2(xr, p.y - 1)).r > 0.5, dr < u_maxSteps);
        int length = dl + dr + 1;
        bool both = left != 0 && right != 0;
        float fromLeft = Share(left, dl, length, both);
        float fromRight = Share(right, dr, length, both);
        w.r += (left == 1 ? fromLeft : 0.0) + (right == 1 ? fromRight : 0.0);
        w.g += (left == -1 ? fromLeft : 0.0) + (right == -1 ? fromRight : 0.0);
    }
    if (e.r > 0.5) {
        int dd = 0;
        while (dd < u_maxSteps && Edge(p + ivec2(0, -dd - 1)).r > 0.5) ++dd;
        int du = 0;
        while (du < u_maxSteps && Edge(p + ivec2(0, du + 1)).r > 0.5) ++du;
        int yb = p.y - dd;
        int yt = p.y + du + 1;
        int bottom = Turn(Edge(ivec2(p.x, yb)).g > 0.5, Edge(ivec2(p.x - 1, yb)).g > 0.5, dd < u_maxSteps);
        int top = Turn(Edge(ivec2(p.x, yt)).g > 0.5, Edge(ivec2(p.x - 1, yt)).g > 0.5, du < u_maxSteps);
        int length = dd + du + 1;
        bool both = bottom != 0 && top != 0;
        float fromBottom = Share(bottom, dd, length, both);
        float fromTop = Share(top, du, length, both);
        w.b += (bottom == 1 ? fromBottom : 0.0) + (top == 1 ? fromTop : 0.0);
        w.a += (bottom == -1 ? fromBottom : 0.0) + (top == -1 ? fromTop : 0.0);
    }
    o_weights = w;
}
)";

// Third pass: each pixel mixes in its neighbours by the shares the second pass gave it, its own
// (the edges it owns) and those of the pixels above and to the right (the edges they own with it).
const char* kSmaaBlendFragment = TARNHOLD_SMAA_PRELUDE R"(uniform sampler2D u_source;
uniform sampler2D u_weights;
out vec4 o_colour;
ivec2 g_size;
vec4 Colour(ivec2 p) { return texelFetch(u_source, clamp(p, ivec2(0), g_size - 1), 0); }
vec4 Weights(ivec2 p) {
    if (p.x >= g_size.x || p.y >= g_size.y) return vec4(0.0);
    return texelFetch(u_weights, p, 0);
}
void main() {
    g_size = textureSize(u_source, 0);
    ivec2 p = PixelAt(v_uv, g_size);
    vec4 own = Weights(p);
    float below = own.r;
    float above = Weights(p + ivec2(0, 1)).g;
    float left = own.b;
    float right = Weights(p + ivec2(1, 0)).a;
    vec4 centre = Colour(p);
    float total = below + above + left + right;
    if (total <= 0.0) {
        o_colour = centre;
        return;
    }
    vec3 mixed = Colour(p - ivec2(0, 1)).rgb * below + Colour(p + ivec2(0, 1)).rgb * above +
                 Colour(p - ivec2(1, 0)).rgb * left + Colour(p + ivec2(1, 0)).rgb * right;
    if (total > 1.0) {
        mixed /= total;
        total = 1.0;
    }
    o_colour = vec4(centre.rgb * (1.0 - total) + mixed, centre.a);
}
)";

#undef TARNHOLD_SMAA_PRELUDE

// Returns a compiled shader that the caller owns, or throws with `what` and the driver's log. The
// log is cut to what fits the buffer.
GLuint Compile(GLenum type, const char* source, const char* what) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // Deleted before the throw, as the id is known only here and nobody could free it
        // afterwards.
        glDeleteShader(shader);
        throw std::runtime_error(std::string(what) + " shader: " + log);
    }
    return shader;
}

// Compiles both stages and links them into a program the caller owns; a failure in any step
// throws, with `what` naming the program in the message.
GLuint Link(const char* vs, const char* fs, const char* what) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // A shader still attached to a program is only flagged by this call and goes away together
    // with the program, so nobody has to keep the two ids after linking.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string(what) + " program: " + log);
    }
    return program;
}

// Makes a one-texel opaque texture; alpha stays 255 whatever the value. With 255 it multiplies by
// one in the shaders, which is why it can stand in for an absent map. The new texture stays bound
// to the active unit.
GLuint SolidTexture(std::uint8_t value) {
    GLuint id = 0;
    const std::uint8_t px[4] = {value, value, value, 255};
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

// With a buffer bound, GL reads the pointer arguments of attribute and index calls as byte offsets
// into that buffer, hence the cast from a number.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Records the MeshVertex layout in the bound vertex array, reading from whatever buffer is bound
// to GL_ARRAY_BUFFER at this moment. Both must be bound before the call. Locations 0 to 3 match
// the inputs of kLitVertex; 4 to 9 are left to BindInstanceAttributes or SetConstantInstance.
void MeshAttributes() {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, colour)));
}

// Graphics memory as the driver reports it: the dedicated memory (NVIDIA's extension, which Mesa's
// drivers for discrete cards offer too), else the texture memory free now (AMD's).
std::optional<int> DriverGraphicsMemoryMB() {
    // The extension is checked first because asking for an enum the driver doesn't know raises a
    // GL error and leaves the result untouched. The answer is in kilobytes: 8388608 gives 8192 MB.
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        constexpr GLenum kDedicatedVideoMemoryKb = 0x9047;
        GLint kilobytes = 0;
        glGetIntegerv(kDedicatedVideoMemoryKb, &kilobytes);
        if (kilobytes > 0) return kilobytes / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        constexpr GLenum kTextureFreeMemory = 0x87FC;
        GLint info[4] = {};
        glGetIntegerv(kTextureFreeMemory, info);
        // This query fills four integers, so the array must hold four even though just the first
        // is used. A zero counts as no answer.
        if (info[0] > 0) return info[0] / 1024;
    }
    // Reached when neither query gave a positive number. Draining the error flags keeps a failed
    // query from being reported later by an unrelated glGetError check, such as the one in the
    // constructor, which throws.
    while (glGetError() != GL_NO_ERROR) {
    }
    return std::nullopt;
}

// One set of numbers for both antialiasing modes, so that PostProcess can pass them on as
// uniforms. `threshold` is relative to the brightest neighbour in the fast mode but an absolute
// luma step in the subpixel mode.
struct AaTuning {
    float threshold;
    float thresholdMin;  // fast AA only
    float subpixel;      // fast AA only
    int steps;
};

// Fast AA: contrast needed (relative, absolute), subpixel blend, search steps along the edge.
AaTuning FastTuning(AntialiasingQuality quality) {
    // The shader uses the larger of the absolute minimum and the relative threshold times the
    // brightest luma. At High a neighbourhood peaking at 0.8 needs a contrast of 0.1, while below
    // a peak of about 0.25 the fixed 0.0312 takes over and keeps dark noise untouched.
    switch (quality) {
        case AntialiasingQuality::Low: return {0.25f, 0.0833f, 0.5f, 4};
        case AntialiasingQuality::Medium: return {0.166f, 0.0625f, 0.75f, 8};
        // The step count is not a distance, since the shader's strides grow. Twelve steps reach 1
        // + 4 + 1.5 + 8 + 4 + 8 = 26.5 texels each way, eight reach 10.5 and four reach 4.
        case AntialiasingQuality::High: return {0.125f, 0.0312f, 0.75f, 12};
    }
    // For a value outside the enumerators; it repeats the Low settings.
    return {0.25f, 0.0833f, 0.5f, 4};
}

// Subpixel AA: luma step that makes an edge, pixels searched each way along it.
AaTuning SubpixelTuning(AntialiasingQuality quality) {
    // The step count limits how far the weights pass follows an edge. An end not found within it
    // counts as having no turn, so that side adds no blending: with 4 steps, the run may continue
    // for at most 3 more pixels before its end is ignored. The two zeros fill fields that the
    // subpixel shaders don't read.
    switch (quality) {
        case AntialiasingQuality::Low: return {0.15f, 0.0f, 0.0f, 4};
        case AntialiasingQuality::Medium: return {0.1f, 0.0f, 0.0f, 8};
        case AntialiasingQuality::High: return {0.05f, 0.0f, 0.0f, 16};
    }
    // As in FastTuning, an unlisted value gets the Low settings.
    return {0.15f, 0.0f, 0.0f, 4};
}

// Scales the blurred glow before it is added to the scene, so the sum still passes through the
// composite shader's curve. A channel that adds up to 1.2 comes out as 0.8 + 0.2 * (1 - exp(-2)),
// about 0.97, instead of clipping.
constexpr float kBloomIntensity = 0.8f;
// The share of brightness lost in the very corners, which keep 0.75. The middle of a screen edge
// lies at distance 0.707 and keeps about 0.89; within distance 0.45 nothing is darkened.
constexpr float kVignette = 0.25f;

// The bound texture's every level, made here rather than by glGenerateMipmap (see MipChain.h).
// A shorter chain than the last upload's must not leave stale levels behind: the top level is capped.
void UploadWithMipChain(const Image& image) {
    // Pixel storage is context-wide state, so it is set for this upload rather than taken from
    // whatever ran before. The caller must have bound the texture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int levels = MipLevelCount(image.width, image.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // A mipmapped texture is complete only if every level from base to maximum exists, so this
    // index must match the last one uploaded in the loop: 5 levels make the maximum 4.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    Image level;
    const Image* above = &image;
    for (int i = 1; i < levels; ++i) {
        // From the second round on, `above` points at `level` itself. The call has finished
        // reading before its result is assigned, so one image can serve as both source and
        // destination.
        level = HalfSize(*above);
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
        above = &level;
    }
}

// Ties sampler names to texture units once after linking; the values are kept in the program, so
// the passes need only bind textures to the same units. The program is left in use. A name the
// linker dropped has location -1, which glUniform1i ignores.
void SetSamplers(GLuint program, std::initializer_list<std::pair<const char*, int>> units) {
    glUseProgram(program);
    for (const auto& [name, unit] : units) glUniform1i(glGetUniformLocation(program, name), unit);
}

}  // namespace

// Builds everything a plain frame needs; the post-processing programs and the render targets are
// made when a frame first asks for them. The programs and the instance buffer must exist before
// ShowDriverInstanceLayouts, which draws with the lit program.
GlBackend::GlBackend(Window& window) : m_window(window) {
    // epoxy gives the version as ten times the major number plus the minor, so 33 stands for 3.3,
    // the version the shaders declare.
    if (epoxy_gl_version() < 33) {
        throw std::runtime_error("OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
    }
    m_lit = Link(kLitVertex, kLitFragment, "lit");
    m_ui = Link(kUiVertex, kUiFragment, "interface");
    auto at = [&](const char* name) { return glGetUniformLocation(m_lit, name); };
    // Filled by position, so the list must follow the declaration order of the struct's fields. A
    // uniform added in one place but not at the same spot in the other would shift the locations
    // after it without a compile error.
    m_u = {at("u_viewProjection"), at("u_view"), at("u_lightDir"), at("u_lightColour"), at("u_ambient"),
           at("u_unlit"), at("u_fogOn"), at("u_fogColour"), at("u_fogRange"), at("u_outlineWidth"),
           at("u_outlineCentre"), at("u_outlineColour"), at("u_viewport"), at("u_baseMap"), at("u_emissionMap")};
    m_uiScreen = glGetUniformLocation(m_ui, "u_screen");
    m_uiTexture = glGetUniformLocation(m_ui, "u_texture");
    // Stays without attributes, as the full-screen vertex shader works from gl_VertexID alone. The
    // core profile still refuses to draw unless some vertex array is bound.
    glGenVertexArrays(1, &m_fullscreenVao);

    glGenBuffers(1, &m_instanceVbo);
    glGenVertexArrays(1, &m_dynamicVao);
    glGenBuffers(1, &m_dynamicVbo);
    glGenBuffers(1, &m_dynamicIbo);
    // The array must be bound before the buffers: it remembers the index buffer binding and,
    // through the attribute calls, the vertex buffer of each attribute. It doesn't remember the
    // GL_ARRAY_BUFFER binding itself, so later uploads bind the vertex buffer again.
    glBindVertexArray(m_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_dynamicIbo);
    MeshAttributes();

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    constexpr auto uiStride = static_cast<GLsizei>(sizeof(UiVertex));
    // These locations belong to kUiVertex and have their own meaning there: 0 is a two-component
    // position, 1 the uv and 2 the colour.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, Offset(offsetof(UiVertex, colour)));
    // Unbound so that a later index buffer binding can't replace the one stored in the interface's
    // array.
    glBindVertexArray(0);

    ShowDriverInstanceLayouts();

    m_white = SolidTexture(255);
    // The driver's limit, against which Render and EnsureTarget clamp the sample counts they are
    // asked for.
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    // Catches an error raised by any of the set-up calls above, since GL keeps its error flag
    // until it is read.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        throw std::runtime_error("GL error " + std::to_string(error) + " while setting up the renderer");
    }
    // Last, once nothing can throw: the window holds on to this backend.
    if (m_window.Mode() != DisplayMode::Windowed) m_window.SetBackBufferFill([this] { Present(); });
}

// Reads the driver's strings and memory from the current context, and touches neither the log nor
// DeviceInfo; Announce does that with the result. The memory stays empty when the driver reports
// none.
GlDriver GlBackend::QueryDriver() {
    GlDriver driver;
    driver.description = std::string(reinterpret_cast<const char*>(glGetString(GL_RENDERER))) + " (" +
                         reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ")";
    driver.memoryMB = DriverGraphicsMemoryMB();
    return driver;
}

void GlBackend::Announce(const GlDriver& driver) {
    // Stored only when the driver gave a number, so a missing answer doesn't overwrite what
    // DeviceInfo holds.
    if (driver.memoryMB) DeviceInfo::SetDetectedGraphicsMemoryMB(driver.memoryMB);
    Log::Info("Renderer: {}, {}", driver.description,
              driver.memoryMB ? std::to_string(*driver.memoryMB) + " MB of graphics memory" : "graphics memory not reported");
}

// Needs the context current. The source meshes and images belong to others; just their GL copies
// are freed here.
GlBackend::~GlBackend() {
    // Goes first: the registered callback captures this object and would otherwise call Present on
    // it after it is gone.
    m_window.SetBackBufferFill(nullptr);
    for (auto& [_, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : m_textures) glDeleteTextures(1, &t.id);
    for (Target* target : {&m_scene, &m_resolve, &m_screen, &m_bloomA, &m_bloomB, &m_composite, &m_aa, &m_edges, &m_weights})
        DestroyTarget(*target);
    // Programs a frame never asked for are still 0, and GL ignores deleting 0, so no test is
    // needed.
    for (GLuint program : {m_post.bloomDown, m_post.blur, m_post.composite, m_post.fxaa, m_post.smaaEdges,
                           m_post.smaaWeights, m_post.smaaBlend})
        glDeleteProgram(program);
    glDeleteVertexArrays(1, &m_fullscreenVao);
    glDeleteTextures(1, &m_white);
    glDeleteBuffers(1, &m_instanceVbo);
    glDeleteVertexArrays(1, &m_dynamicVao);
    glDeleteBuffers(1, &m_dynamicVbo);
    glDeleteBuffers(1, &m_dynamicIbo);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiVbo);
    glDeleteBuffers(1, &m_uiIbo);
    glDeleteProgram(m_lit);
    glDeleteProgram(m_ui);
}

// Frees whatever the target holds and resets it to its empty state, so it can be called on an
// unused target or called twice.
void GlBackend::DestroyTarget(Target& target) {
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    // The ids alone don't tell textures from renderbuffers; the target's own flag does.
    // EnsureTarget must therefore call this before it writes the new description, or the old ids
    // would go to the wrong delete function.
    for (GLuint* colour : {&target.colour, &target.emission}) {
        if (!*colour) continue;
        if (target.textures) glDeleteTextures(1, colour);
        else glDeleteRenderbuffers(1, colour);
    }
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

// Makes the target match the size and spec, keeping the existing storage when nothing differs, so
// it can be called every frame. A rebuild leaves the new framebuffer bound, while a match leaves
// the binding alone, so callers bind the target themselves. The contents are undefined after a
// rebuild.
void GlBackend::EnsureTarget(Target& target, glm::ivec2 size, const TargetSpec& spec) {
    // Textures are made single-sampled. For renderbuffers the clamped count is what gets stored
    // and compared: asking for 8 where the driver allows 4 stores 4, and the next identical
    // request matches. Comparing the raw 8 would rebuild the target every frame.
    const int samples = spec.textures ? 1 : std::clamp(spec.samples, 1, std::max(1, static_cast<int>(m_maxSamples)));
    if (target.fbo && target.size == size && target.samples == samples && target.textures == spec.textures &&
        target.withEmission == spec.withEmission && target.withDepth == spec.withDepth && target.format == spec.format)
        return;
    DestroyTarget(target);
    target.size = size;
    target.samples = samples;
    target.textures = spec.textures;
    target.withEmission = spec.withEmission;
    target.withDepth = spec.withDepth;
    target.format = spec.format;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    // Creates one colour image of the requested kind and hooks it to the framebuffer bound above.
    // The id is taken by reference so that it lands directly in the target.
    auto attach = [&](GLuint& id, GLenum attachment) {
        if (spec.textures) {
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(spec.format), size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // There is a single level, so the minifying filter must not be a mipmapping one or the
            // texture would be incomplete. Linear filtering is also what lets the bloom and blur
            // shaders average neighbouring texels in one fetch.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Taps that fall outside the image, as in the blur near a border, repeat the border
            // texel instead of wrapping round to the opposite side.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, id, 0);
        } else {
            glGenRenderbuffers(1, &id);
            glBindRenderbuffer(GL_RENDERBUFFER, id);
            // All attachments of a framebuffer must have the same sample count to be complete; the
            // depth buffer below uses the same `samples`.
            if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, spec.format, size.x, size.y);
            else glRenderbufferStorage(GL_RENDERBUFFER, spec.format, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, id);
        }
    };
    attach(target.colour, GL_COLOR_ATTACHMENT0);
    if (spec.withEmission) attach(target.emission, GL_COLOR_ATTACHMENT1);
    const GLenum buffers[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    // The list of draw buffers is part of the framebuffer object, so setting it once is enough.
    // With one entry the lit shader's second output is dropped.
    glDrawBuffers(spec.withEmission ? 2 : 1, buffers);
    if (spec.withDepth) {
        glGenRenderbuffers(1, &target.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
        if (samples > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    // The failure is logged and the target kept with its description, so the next identical
    // request returns early and the message is not repeated every frame.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Renderer: a {}x{} target with {} samples is not usable", size.x, size.y, samples);
    }
}

// Returns the GL copy of a mesh, uploading it on first use, after a revision change or when the
// address now belongs to another mesh. The mesh must not be null; DrawPass checks that. An upload
// leaves the mesh's vertex array bound.
GlBackend::GpuMesh& GlBackend::MeshFor(const MeshPtr& mesh) {
    // A new entry starts without GL objects and with an expired owner, so it falls through to
    // creation and upload. A stale entry keeps its GL objects and only has their contents
    // replaced.
    GpuMesh& gpu = m_meshes[mesh.get()];
    // A freed mesh's address can come back for a new one; the weak owner tells them apart.
    const bool stale = gpu.owner.expired() || gpu.owner.lock() != mesh;
    if (gpu.vao && !stale && gpu.revision == mesh->Revision()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        MeshAttributes();
    }
    // Binding the array also brings back this mesh's own index buffer. Without it the index upload
    // below would go into the buffer of whichever array was bound.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    gpu.owner = mesh;
    gpu.revision = mesh->Revision();
    // A mesh with out-of-range indices gets a count of 0, which DrawPass skips, so the GPU never
    // reads past its vertices. The revision is stored all the same, so the error is logged once
    // per upload and not once per draw.
    gpu.indexCount = mesh->IsValid() ? static_cast<GLsizei>(mesh->indices.size()) : 0;
    if (!mesh->IsValid()) Log::Error("Renderer: mesh '{}' has indices out of range; not drawn", mesh->GetName());
    return gpu;
}

// Does the upload ahead of the first draw that needs the image. The returned id is not needed, as
// the cache keeps it for the next TextureFor.
void GlBackend::PrepareTexture(const ImagePtr& image) {
    TextureFor(image, m_white);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Returns a texture id for the image, uploading when needed, or `fallback` for a null, empty or
// too short one. An upload binds to the active unit while a cache hit binds nothing, so callers
// select the unit first and bind the returned id themselves.
GLuint GlBackend::TextureFor(const ImagePtr& image, GLuint fallback) {
    // Runs before the checks so that the size, the pixels and the revision read below are those it
    // leaves behind.
    if (image) image->Paint();
    // A 64 by 32 image needs 8192 bytes. The width is widened before multiplying, so the product
    // doesn't overflow an int. Too few bytes would make the upload read past the buffer.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width) * image->height * 4) {
        return fallback;
    }
    GpuTexture& gpu = m_textures[image.get()];
    const bool stale = gpu.owner.expired() || gpu.owner.lock() != image;
    if (gpu.id && !stale && gpu.revision == image->revision) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    // The entry's texture is reused when the image changes, and its id stays the same; the upload
    // replaces every level within the new maximum.
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    UploadWithMipChain(*image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.owner = image;
    // Recorded after the upload, so the entry counts as current only once its pixels are on the
    // GPU.
    gpu.revision = image->revision;
    return gpu.id;
}

// Points the bound vertex array at the instances from `firstInstance` on. OpenGL 3.3 has no base
// instance argument for draws, so the start is built into the attribute offsets instead: instance
// 3 starts three strides into the buffer. It must therefore run before each mesh draw, with the
// mesh's array bound.
void GlBackend::BindInstanceAttributes(std::uint32_t firstInstance) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = static_cast<std::size_t>(firstInstance) * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    for (int c = 0; c < 4; ++c) {
        // A mat4 input takes four consecutive locations, one per column, so the model matrix
        // declared at location 4 covers 4 to 7.
        const auto loc = static_cast<GLuint>(4 + c);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, model) + sizeof(glm::vec4) * c));
        // A divisor of 1 advances the attribute once per instance; at the default of 0 it would
        // advance per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, baseColor)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(InstanceData, emission)));
    glVertexAttribDivisor(9, 1);
}

// The software driver merges a vertex array's attributes that share a buffer into one binding
// until their offsets have changed a few times, then keeps them apart for good. Its vertex stage
// is compiled per layout, so the first mesh whose instances moved often enough compiled the second
// one mid-battle (a 3 ms stall). A throwaway array whose instance offset moves at every draw shows
// it both layouts here; the degenerate triangle draws no pixel.
void GlBackend::ShowDriverInstanceLayouts() {
    // A context without a window of its own has nothing to draw into yet; it skips the showing.
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
    constexpr int kDraws = 8;
    GLuint vao = 0, buffers[3] = {};
    glGenVertexArrays(1, &vao);
    glGenBuffers(3, buffers);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    const MeshVertex vertex{};
    glBufferData(GL_ARRAY_BUFFER, sizeof vertex, &vertex, GL_STATIC_DRAW);
    MeshAttributes();
    // All three corners are the same vertex, so the triangle has no area.
    const std::uint32_t indices[3] = {0, 0, 0};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    const std::array<InstanceData, kDraws> instances{};
    glBindBuffer(GL_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ARRAY_BUFFER, sizeof instances, instances.data(), GL_STATIC_DRAW);
    // BindInstanceAttributes reads m_instanceVbo, so the throwaway buffer takes its place for the
    // loop. The swap back further down must come before the deletion, or the real instance buffer
    // would be deleted instead.
    std::swap(m_instanceVbo, buffers[2]);
    glUseProgram(m_lit);
    for (std::uint32_t first = 0; first < kDraws; ++first) {
        // Each round moves the instance offset by one stride, from 0 to 7, which is the change of
        // layout the driver has to see.
        BindInstanceAttributes(first);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    }
    std::swap(m_instanceVbo, buffers[2]);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(3, buffers);
}

// Gives dynamic geometry a fixed instance. Disabled arrays make the shader read the constant
// attribute values: the identity matrix by columns, a white base colour and no emission. Dynamic
// vertices thus have to be in world space already. The disabling applies to the bound vertex
// array, so m_dynamicVao must be bound.
void GlBackend::SetConstantInstance() {
    for (GLuint loc = 4; loc <= 9; ++loc) glDisableVertexAttribArray(loc);
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
    glVertexAttrib4f(9, 0, 0, 0, 1);
}

// Draws one camera's batches into the framebuffer Render has bound and returns the number of draw
// calls. Batches are drawn in list order and looked up in the frame's shared list from firstBatch
// on. A clear mode other than the two tested leaves the earlier colour and depth in place.
int GlBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, glm::ivec2 viewport) {
    if (pass.clear == CameraClearFlags::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        // glClear leaves depth alone while the depth mask is off, so the mask is switched on
        // first.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Has to follow glClear, which fills every colour attachment with the background; without
        // this the whole background would glow in the bloom.
        ClearEmission();
    } else if (pass.clear == CameraClearFlags::DepthOnly) {
        glDepthMask(GL_TRUE);
        // Keeps the picture of earlier passes but forgets their depth, so this camera's geometry
        // lands on top of it.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glUseProgram(m_lit);
    // Matrices apply from right to left: world to view first, then the projection.
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUniformMatrix4fv(m_u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(m_u.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    // This is the direction in which the light travels; the shader negates it before comparing it
    // with the normal.
    glUniform3fv(m_u.lightDir, 1, glm::value_ptr(frame.light.direction));
    glUniform3fv(m_u.lightColour, 1, glm::value_ptr(frame.light.color));
    glUniform3fv(m_u.ambient, 1, glm::value_ptr(frame.light.ambient));
    glUniform1i(m_u.fogOn, frame.fog.enabled ? 1 : 0);
    glUniform3f(m_u.fogColour, frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    glUniform2f(m_u.fogRange, frame.fog.start, frame.fog.end);
    glUniform2f(m_u.viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    // Texture units 0 and 1, the same two that are made active for each batch below.
    glUniform1i(m_u.baseMap, 0);
    glUniform1i(m_u.emissionMap, 1);

    int calls = 0;
    for (std::uint32_t i = 0; i < pass.batchCount; ++i) {
        const DrawBatch& b = frame.batches[pass.firstBatch + i];
        // Mesh batches count instances and dynamic ones count indices, so a batch is empty only
        // when both are zero.
        if (b.instanceCount == 0 && b.indexCount == 0) continue;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (b.transparent) {
            // Transparent surfaces are still tested against depth but don't write it, so they
            // can't hide what is drawn after them. Their look therefore depends on the order of
            // the batches.
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glUniform1i(m_u.unlit, b.unlit ? 1 : 0);
        // Widths are screen pixels; the scene target may be scaled.
        glUniform1f(m_u.outlineWidth, b.kind == DrawKind::Outline ? b.outlineWidth * frame.renderScale : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        // The unit is selected before TextureFor runs, because an upload inside it binds to the
        // active unit. An absent map becomes white and leaves the instance's colour or emission as
        // it is.
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.baseMap, m_white));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.emissionMap, m_white));

        if (b.kind == DrawKind::Dynamic) {
            // Dynamic triangles are seen from both sides, so their winding doesn't matter.
            glDisable(GL_CULL_FACE);
            glBindVertexArray(m_dynamicVao);
            SetConstantInstance();
            // All dynamic batches share the buffers Render filled at the start of the frame;
            // firstIndex counts indices, so it is turned into bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           Offset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
            ++calls;
            continue;
        }
        if (!b.mesh) continue;
        GpuMesh& gpu = MeshFor(b.mesh);
        // Covers empty meshes as well as those MeshFor rejected.
        if (gpu.indexCount == 0) continue;
        glEnable(GL_CULL_FACE);
        // Triangles that run clockwise on screen count as front faces, the opposite of GL's
        // default.
        glFrontFace(GL_CW);
        if (b.kind == DrawKind::Outline) {
            // An outline draws the widened mesh by its far faces only. The mesh itself, drawn in
            // the same place, lies in front of them, which leaves just the rim visible.
            glCullFace(GL_FRONT);
            // In the mesh's own space: the shader applies each instance's model matrix to it, so
            // one value serves the whole batch.
            const glm::vec3 centre = b.mesh->GetBounds().Center();
            glUniform3fv(m_u.outlineCentre, 1, glm::value_ptr(centre));
            glUniform4fv(m_u.outlineColour, 1, glm::value_ptr(b.outlineColor));
        } else {
            glCullFace(GL_BACK);
        }
        // Bound again even after MeshFor, which on a cache hit returns without binding anything.
        glBindVertexArray(gpu.vao);
        BindInstanceAttributes(b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
        ++calls;
    }
    // Leaves the depth mask on and blending off whatever the last batch set, so later clears and
    // passes start from known state.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

// Draws the interface into the framebuffer bound by Render and returns the number of draw calls.
// Depth testing is off, so later batches cover earlier ones.
int GlBackend::DrawUi(const RenderFrame& frame) {
    const UiDrawList& ui = frame.ui;
    if (ui.batches.empty() || ui.vertices.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that the target's coverage builds up properly. Drawing alpha
    // 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with the colour factors it would give 0.25
    // + 0.5 = 0.75 and leave a hole in the stored alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_ui);
    // The frame's own size, not the scaled scene's: interface coordinates are screen pixels
    // whatever the render scale.
    glUniform2f(m_uiScreen, static_cast<float>(frame.size.x), static_cast<float>(frame.size.y));
    glUniform1i(m_uiTexture, 0);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)), ui.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    int calls = 0;
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawList::Batch& b : ui.batches) {
        if (b.indexCount == 0) continue;
        // The sum is taken in size_t so it can't wrap round. First index 90 with count 12 needs
        // 102 indices; with 100 present the batch is skipped rather than letting GL read past the
        // buffer.
        if (static_cast<std::size_t>(b.firstIndex) + b.indexCount > ui.indices.size()) {
            Log::Error("Renderer: interface batch past the end of its indices; skipped");
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.image, m_white));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       Offset(static_cast<std::size_t>(b.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return calls;
}

// Returns the number of draw calls: batches, full-screen passes and interface batches, but not
// blits. The order is fixed: targets, uploads, camera passes, resolve, post passes, copy to
// m_screen, interface, present.
int GlBackend::Render(const RenderFrame& frame) {
    // At least one pixel each way, since a frame size of zero would otherwise lead to targets
    // without storage and to divisions by zero.
    const glm::ivec2 screen = glm::max(frame.size, glm::ivec2(1));
    // A 1920 by 1080 frame at a scale of 0.75 gives a 1440 by 810 scene; fractions are cut off.
    const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(screen) * frame.renderScale), glm::ivec2(1));
    const int samples = std::clamp(frame.msaaSamples, 1, std::max(1, static_cast<int>(m_maxSamples)));
    const bool post = frame.postProcessing;
    const bool passes = post || frame.antialiasing != AntialiasingMode::None;
    EnsureTarget(m_screen, screen, {});
    // With one sample, no scaling and no shader passes the scene can go straight into m_screen,
    // which saves a target and a copy. Changing any one of the three brings in m_scene.
    const bool direct = samples == 1 && scaled == screen && !passes;
    // Full-screen passes read the scene as textures; a multisampled scene is resolved into them.
    if (!direct) EnsureTarget(m_scene, scaled, {samples, passes && samples == 1, post, true});
    Target& sceneTarget = direct ? m_screen : m_scene;

    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const std::size_t instanceBytes = frame.instances.size() * sizeof(InstanceData);
    if (instanceBytes > m_instanceCapacity) {
        // At least doubles, so a slowly growing instance count doesn't reallocate every frame.
        // With room for 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
        m_instanceCapacity = std::max(instanceBytes, m_instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // Asking for storage of the same size hands the old block back to the driver, so the write
        // below doesn't have to wait for draws that still read last frame's instances.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (instanceBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceBytes), frame.instances.data());
    if (!frame.dynamicVertices.empty()) {
        // The vertex array is bound for its index buffer: the second upload goes to whichever one
        // the bound array holds.
        glBindVertexArray(m_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicVertices.size() * sizeof(MeshVertex)),
                     frame.dynamicVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.dynamicIndices.size() * sizeof(std::uint32_t)),
                     frame.dynamicIndices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    // Must be set before the first clear, because ClearEmission does nothing while it is false.
    m_drawingEmission = sceneTarget.withEmission;
    glViewport(0, 0, sceneTarget.size.x, sceneTarget.size.y);
    glDisable(GL_SCISSOR_TEST);
    if (samples > 1) glEnable(GL_MULTISAMPLE);
    int calls = 0;
    // Tests the first pass only: if it clears to a colour itself, clearing here would be wasted
    // work.
    if (frame.passes.empty() || frame.passes.front().clear != CameraClearFlags::SolidColor) {
        // Without a camera clearing it the target would show the previous frame.
        glClearColor(0, 0, 0, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ClearEmission();
    }
    for (const CameraPass& pass : frame.passes) calls += DrawPass(frame, pass, sceneTarget.size);
    m_drawingEmission = false;

    if (!direct) {
        Target* result = &m_scene;
        // Shader passes can't read renderbuffers, and a multisampled blit can't change size, so
        // either case needs a single-sampled copy first. With neither, the final blit into
        // m_screen does the resolve itself.
        if (samples > 1 && (passes || scaled != screen)) {
            EnsureTarget(m_resolve, scaled, {1, passes, post, false});
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.fbo);
            // A blit writes to every enabled draw buffer, so with emission present this puts the
            // scene colour into both attachments. The second blit then replaces the emission one;
            // in the reverse order the glow would be overwritten.
            glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, scaled.x, scaled.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (post) {
                // GL_NONE in the first slot protects the colour that was just resolved.
                const GLenum emissionOnly[] = {GL_NONE, GL_COLOR_ATTACHMENT1};
                glReadBuffer(GL_COLOR_ATTACHMENT1);
                glDrawBuffers(2, emissionOnly);
                glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, scaled.x, scaled.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
                // Read and draw buffer choices are stored in the framebuffer objects. Left as they
                // are, next frame's first blit would read glow in place of colour.
                glReadBuffer(GL_COLOR_ATTACHMENT0);
                glDrawBuffers(2, both);
            }
            result = &m_resolve;
        }
        // Returns whichever target the last pass wrote, with the number of passes added to
        // `calls`.
        if (passes) result = &PostProcess(frame, *result, calls);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, result->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_screen.fbo);
        // Equal sizes are copied texel for texel; otherwise linear filtering does the scaling.
        glBlitFramebuffer(0, 0, result->size.x, result->size.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                          result->size == screen ? GL_NEAREST : GL_LINEAR);
    }

    // The interface comes after scaling and antialiasing, at full screen resolution, so its text
    // and edges are not softened by either.
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.fbo);
    glViewport(0, 0, screen.x, screen.y);
    calls += DrawUi(frame);

    // In the other modes the window calls Present itself, through the callback set in the
    // constructor.
    if (m_window.Mode() == DisplayMode::Windowed) Present();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    if (GLenum error = glGetError(); error != GL_NO_ERROR) Log::Error("Renderer: GL error {} in a frame", error);
    // Looks for dead cache entries once every 120 frames rather than in each one.
    if (++m_frame % 120 == 0) Purge();
    return calls;
}

// Copies the finished screen target to the window's back buffer; it doesn't swap. It can be called
// repeatedly, as m_screen keeps its contents between frames.
void GlBackend::Present() {
    // The window may ask for a fill before the first Render has created the target.
    if (!m_screen.fbo) return;
    // The drawable may differ from the frame's size, in which case the picture is stretched to
    // fill it.
    const glm::ivec2 drawable = m_window.DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, m_screen.size.x, m_screen.size.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      drawable == m_screen.size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlBackend::ClearEmission() {
    // Without a second attachment there is no draw buffer 1 to clear.
    if (!m_drawingEmission) return;
    const GLfloat black[] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clears draw buffer 1 alone and ignores the clear colour, so the scene colour stays. Like
    // glClear, it acts on the bound framebuffer.
    glClearBufferfv(GL_COLOR, 1, black);
}

// Runs the current program over the whole target with `source` on unit 0. The caller sets the
// program, its uniforms, any texture on unit 1 and an array to draw with. `source` must not belong
// to `target`, since reading and writing one image in a draw is undefined.
void GlBackend::Fullscreen(Target& target, GLuint source) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.size.x, target.size.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    // No vertex data is read: ids 0, 1 and 2 give the clip positions (-1, -1), (3, -1) and (-1,
    // 3), a triangle that covers the screen without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Links each group of programs the first time a frame wants it, so unused effects cost nothing.
// Each test looks at the program linked last in its group, so a non-zero id means the others are
// there too.
void GlBackend::LinkPostPrograms(const RenderFrame& frame) {
    if (frame.postProcessing && !m_post.composite) {
        m_post.bloomDown = Link(kFullscreenVertex, kBloomDownFragment, "bloom");
        m_post.blur = Link(kFullscreenVertex, kBlurFragment, "blur");
        m_post.composite = Link(kFullscreenVertex, kCompositeFragment, "post-processing");
        SetSamplers(m_post.bloomDown, {{"u_source", 0}});
        SetSamplers(m_post.blur, {{"u_source", 0}});
        SetSamplers(m_post.composite, {{"u_scene", 0}, {"u_bloom", 1}});
    }
    if (frame.antialiasing == AntialiasingMode::Fast && !m_post.fxaa) {
        m_post.fxaa = Link(kFullscreenVertex, kFxaaFragment, "fast antialiasing");
        SetSamplers(m_post.fxaa, {{"u_source", 0}});
    }
    if (frame.antialiasing == AntialiasingMode::Subpixel && !m_post.smaaBlend) {
        m_post.smaaEdges = Link(kFullscreenVertex, kSmaaEdgesFragment, "edge detection");
        m_post.smaaWeights = Link(kFullscreenVertex, kSmaaWeightsFragment, "blending weights");
        m_post.smaaBlend = Link(kFullscreenVertex, kSmaaBlendFragment, "neighbourhood blending");
        SetSamplers(m_post.smaaEdges, {{"u_source", 0}});
        SetSamplers(m_post.smaaWeights, {{"u_edges", 0}});
        SetSamplers(m_post.smaaBlend, {{"u_source", 0}, {"u_weights", 1}});
    }
}

// Runs the requested passes one after another and returns the target holding the result. `scene`
// must have texture attachments, with emission when post-processing is on, which is how Render
// sets up m_scene and m_resolve.
GlBackend::Target& GlBackend::PostProcess(const RenderFrame& frame, Target& scene, int& calls) {
    LinkPostPrograms(frame);
    const TargetSpec plain{1, true, false, false};
    const glm::ivec2 size = scene.size;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Each pass overwrites its whole target. With blending off and every pixel covered, none of
    // the targets needs clearing first.
    glDisable(GL_BLEND);
    glBindVertexArray(m_fullscreenVao);
    // Points at the latest result; each step reads from it and then moves it on, so any
    // combination of effects chains up.
    Target* current = &scene;

    if (frame.postProcessing) {
        // With a divisor of 4, a 1920 by 1080 scene gets a 480 by 270 bloom. Values outside 2 to 8
        // are pulled into that range.
        const int divisor = std::clamp(frame.bloomDivisor, 2, 8);
        const glm::ivec2 bloomSize = glm::max(size / divisor, glm::ivec2(1));
        EnsureTarget(m_bloomA, bloomSize, plain);
        EnsureTarget(m_bloomB, bloomSize, plain);
        EnsureTarget(m_composite, size, plain);
        glUseProgram(m_post.bloomDown);
        // Taps a quarter of the divisor away from the centre, each a bilinear fetch: together they
        // cover the source texels under one bloom texel (all of them up to a divisor of 4).
        const glm::vec2 tap = glm::vec2(0.25f * static_cast<float>(divisor)) / glm::vec2(size);
        // Although the uniform's name speaks of a texel, it holds the tap distance. At a divisor
        // of 4 that is exactly one source texel, so four taps averaging two by two texels cover
        // the four by four block under a bloom texel.
        glUniform2f(glGetUniformLocation(m_post.bloomDown, "u_sourceTexel"), tap.x, tap.y);
        Fullscreen(m_bloomA, scene.emission);
        glUseProgram(m_post.blur);
        const GLint direction = glGetUniformLocation(m_post.blur, "u_direction");
        // The blur is separable: across from A to B, then down from B back to A. The second target
        // is needed because a pass can't read the image it writes, and the result ends up in
        // m_bloomA.
        glUniform2f(direction, 1.0f / static_cast<float>(bloomSize.x), 0.0f);
        Fullscreen(m_bloomB, m_bloomA.colour);
        glUniform2f(direction, 0.0f, 1.0f / static_cast<float>(bloomSize.y));
        Fullscreen(m_bloomA, m_bloomB.colour);
        glUseProgram(m_post.composite);
        glUniform1f(glGetUniformLocation(m_post.composite, "u_bloomIntensity"), kBloomIntensity);
        glUniform1f(glGetUniformLocation(m_post.composite, "u_vignette"), kVignette);
        // Unit 1 is set here because Fullscreen takes care of unit 0 only.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_bloomA.colour);
        Fullscreen(m_composite, current->colour);
        // One shrink, two blurs and one composite.
        calls += 4;
        current = &m_composite;
    }

    // Antialiasing comes after the composite, so it measures contrast on the tone-mapped colours
    // that will be shown.
    if (frame.antialiasing == AntialiasingMode::Fast) {
        const AaTuning tuning = FastTuning(frame.antialiasingQuality);
        EnsureTarget(m_aa, size, plain);
        glUseProgram(m_post.fxaa);
        glUniform2f(glGetUniformLocation(m_post.fxaa, "u_texel"), 1.0f / static_cast<float>(size.x), 1.0f / static_cast<float>(size.y));
        glUniform1f(glGetUniformLocation(m_post.fxaa, "u_threshold"), tuning.threshold);
        glUniform1f(glGetUniformLocation(m_post.fxaa, "u_thresholdMin"), tuning.thresholdMin);
        glUniform1f(glGetUniformLocation(m_post.fxaa, "u_subpixel"), tuning.subpixel);
        glUniform1i(glGetUniformLocation(m_post.fxaa, "u_steps"), tuning.steps);
        Fullscreen(m_aa, current->colour);
        calls += 1;
        current = &m_aa;
    } else if (frame.antialiasing == AntialiasingMode::Subpixel) {
        const AaTuning tuning = SubpixelTuning(frame.antialiasingQuality);
        // Edges and weights have the same size as the picture, since the shaders find their pixel
        // from uv and use that one position across the textures.
        EnsureTarget(m_edges, size, plain);
        EnsureTarget(m_weights, size, plain);
        EnsureTarget(m_aa, size, plain);
        glUseProgram(m_post.smaaEdges);
        glUniform1f(glGetUniformLocation(m_post.smaaEdges, "u_threshold"), tuning.threshold);
        Fullscreen(m_edges, current->colour);
        // An edge run of 4 pixels that turns at one end only gives shares of 0.4375 beside that
        // end down to 0.0625 at the other. If both ends turn, each covers half the run: 0.375,
        // then 0.125, then nothing.
        glUseProgram(m_post.smaaWeights);
        glUniform1i(glGetUniformLocation(m_post.smaaWeights, "u_maxSteps"), tuning.steps);
        Fullscreen(m_weights, m_edges.colour);
        glUseProgram(m_post.smaaBlend);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_weights.colour);
        // Blends the picture from before the edge pass, which `current` still points to; the edge
        // and weight images only steer the mixing.
        Fullscreen(m_aa, current->colour);
        calls += 3;
        current = &m_aa;
    }
    // Puts back unit 0 and unbinds the array and program, so later code that binds a texture
    // without choosing a unit doesn't hit unit 1.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glUseProgram(0);
    return *current;
}

// Frees the GL copies whose source mesh or image no longer exists. An entry whose address was
// reused and refilled in the meantime has a live owner again and stays.
void GlBackend::Purge() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry; advancing the erased iterator would be undefined.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the last rendered frame with its interface, top row first, or an empty image before the
// first frame. It reads m_screen, so the window's size and visibility don't affect it.
Image GlBackend::ReadPixels() {
    if (!m_screen.fbo) return {};
    Image image(m_screen.size.x, m_screen.size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_screen.fbo);
    // Rows are written without padding, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom to top.
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
        // 0.
        std::copy_n(rows.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride,
                    image.rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    return image;
}

}  // namespace platform
