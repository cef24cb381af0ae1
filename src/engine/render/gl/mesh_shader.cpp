/*
 * Turns a material into what the graphics processor needs, split by how often it may change.
 * DisplayState::read packs what may differ between meshes within one draw call, while Finish::of
 * reduces the rest to feature bits and a signature, so that items with equal finishes can share a
 * call. MeshShader::use then takes a finish with any material that has it, picks or compiles the
 * program for its features, and reads textures and uniforms afresh from that material. The packing
 * in DisplayState and the unpacking in the shader source mirror each other, so the two must change
 * together.
 */
#include "engine/render/gl/mesh_shader.hpp"

#include <fmt/format.h>
#include <glm/packing.hpp>

#include "engine/render/changes.hpp"

namespace tamri::gl {
namespace {

// One source serves both stages: VERTEX parts them, and the feature macros cut each further. The
// camera looks along +z, so a normal's z is negated to point towards the eye, and in those terms
// (-seen.xy, seen.z) leads to the eye. A ball's fragment goes backwards from its place on the near
// plane: it follows the ray to the sphere, discards itself on a miss, and writes the depth of the
// hit, so that the ball meets other surfaces as a round body and not as a flat square. Translucent
// colour leaves already multiplied by its alpha, so blending must not multiply it again.
constexpr const char* kShader = R"(
#ifdef BALL
// Each point is the square around a ball, which the fragments find along their rays.
flat VARYING vec4 sphere;  // its centre along the camera's axes, and its radius
flat VARYING vec4 square;  // the middle of the point and half its size, from -1 to 1 across the picture
vec3 normal;
#else
VARYING vec3 normal;  // x right, y up, z towards the eye
#endif
// The colour, glow, gloss and outline as the state texture packs them: a driver that sets triangles up on the
// processor does so for each value that it passes on.
flat VARYING uvec4 look;
#ifdef PAINTABLE
VARYING vec4 paint;
VARYING vec2 uv;
#endif
#ifdef BUMPS
VARYING vec3 seen_at;
#endif

// Turns `n` as the shortest turn from `eye` to +z does. Then the fragments need no direction to the eye of their own.
vec3 as_if_centred(vec3 n, vec3 eye) {
    float facing = dot(n, eye);
    return vec3(n.xy - eye.xy * (facing + n.z) / (1.0 + max(eye.z, 0.0)), facing);
}

uniform mat4 projection;
uniform float perspective;

#ifdef VERTEX
#ifdef BALL
// A driver that sets points up on the processor shades their vertices there too, so the processor that gathered the
// balls hands each over as the shader needs it.
layout(location = 0) in vec4 a_sphere;  // along the camera's axes
layout(location = 1) in float a_size;   // of the point, in pixels
layout(location = 2) in uvec4 a_look;
uniform vec2 picture;  // its size in pixels

void main() {
    sphere = a_sphere;
    gl_Position = projection * vec4(a_sphere.xyz, 1.0);
    gl_PointSize = a_size;
    square = vec4(gl_Position.xy / gl_Position.w, a_size / picture);
    look = a_look;
}
#else
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_normal;
layout(location = 2) in uint a_slot;
#ifdef PAINTABLE
layout(location = 3) in vec4 a_uvs;
layout(location = 4) in vec4 a_color;
#endif
uniform highp usampler2D states;
uniform mat4 view;

uvec4 state(int texel) {
    return texelFetch(states, ivec2(int(a_slot) % STATES_PER_ROW * STATE_TEXELS + texel, int(a_slot) / STATES_PER_ROW), 0);
}

void main() {
    mat3x4 rows = mat3x4(uintBitsToFloat(state(0)), uintBitsToFloat(state(1)), uintBitsToFloat(state(2)));
    vec4 seen = view * vec4(vec4(a_position, 1.0) * rows, 1.0);
    gl_Position = projection * seen;

    // The cofactors keep normals upright under uneven scale.
    mat3 m = mat3(rows);
    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = mat3(view) * (a_normal.xyz * cofactors) * (dot(m[0], cofactors[0]) < 0.0 ? -1.0 : 1.0);
    vec3 eye = normalize(mix(vec3(0.0, 0.0, 1.0), vec3(-seen.xy, seen.z), perspective));
    normal = as_if_centred(normalize(vec3(n.xy, -n.z)), eye);

    look = state(3);
#ifdef PAINTABLE
    paint = vec4(mix(vec3(1.0), a_color.rgb, uintBitsToFloat(state(4).x)), a_color.a);
#ifdef SECOND_UV
    uv = a_uvs.zw;
#else
    uv = a_uvs.xy;
#endif
#endif
#ifdef BUMPS
    seen_at = vec3(seen.xy, -seen.z);
#endif
}
#endif
#else
uniform sampler2D main_texture;
uniform sampler2D second_texture;  // the mask, or the picture to fade to
uniform sampler2D bump_texture;
uniform float blend;
uniform vec4 chosen_mask, chosen_color, responding_mask, responding_color;

const vec3 kKeyDirection = normalize(vec3(-0.45, 0.55, 0.70));
const vec3 kKeyHalfway = normalize(kKeyDirection + vec3(0.0, 0.0, 1.0));
const vec3 kKey = vec3(0.92, 0.88, 0.82);
const vec3 kFillDirection = normalize(vec3(0.80, -0.20, 0.55));
const vec3 kFill = vec3(0.17, 0.20, 0.25);
const vec2 kRimDirection = vec2(0.80, 0.60);
const vec3 kRim = vec3(0.22, 0.30, 0.38);
const vec3 kAmbient = vec3(0.11, 0.10, 0.10);

vec4 color;
vec4 glow;
vec2 surface;  // gloss, outline

// Light adds up in linear terms; squaring is near enough to the screen's curve.
vec3 lit(vec3 shown, vec3 n, float edge) {
    float key = max(dot(n, kKeyDirection) * 0.85 + 0.15, 0.0);
    vec3 light = kKey * key * (0.4 + 0.6 * key) + kFill * max(dot(n, kFillDirection), 0.0) + kAmbient;
    light *= 1.0 - 0.6 * edge;  // darker where a surface turns away, which parts it from its neighbours

    float halfway = max(dot(n, kKeyHalfway), 0.0);
    halfway *= halfway;
    halfway *= halfway;
    halfway *= halfway;
    float sheen = halfway * halfway;
    float glint = sheen * sheen;
    float shine = surface.x * (0.07 * sheen + 0.30 * surface.x * glint * glint);
    float rim = edge * edge * max(dot(n.xy, kRimDirection), 0.0);
    return sqrt(shown * shown * light + kKey * shine + kRim * rim);
}

#ifdef BUMPS
vec3 bumped(vec3 n) {
    vec3 across_x = cross(n, dFdx(seen_at)), across_y = cross(dFdy(seen_at), n);
    vec3 u = across_y * dFdx(uv.x) + across_x * dFdy(uv.x);
    vec3 v = across_y * dFdx(uv.y) + across_x * dFdy(uv.y);
    float scale = inversesqrt(max(max(dot(u, u), dot(v, v)), 1e-30));
    return normalize(mat3(u * scale, v * scale, n) * (texture(bump_texture, uv).xyz * 2.0 - 1.0));
}
#endif

#ifdef MASK
vec2 regions_at(ivec2 texel) {
    vec3 mask = texelFetch(second_texture, clamp(texel, ivec2(0), textureSize(second_texture, 0) - 1), 0).rgb;
    return step(vec2(distance(mask, chosen_mask.rgb), distance(mask, responding_mask.rgb)), vec2(0.5 / 255.0));
}

// Texels are compared first and filtered afterwards: a blend of two mask colours might be that of a third region.
vec3 with_regions(vec3 shown) {
    vec2 at = uv * vec2(textureSize(second_texture, 0)) - 0.5;
    ivec2 texel = ivec2(floor(at));
    vec2 f = fract(at);
    vec2 inside = mix(mix(regions_at(texel), regions_at(texel + ivec2(1, 0)), f.x),
                      mix(regions_at(texel + ivec2(0, 1)), regions_at(texel + ivec2(1, 1)), f.x), f.y);
    inside = smoothstep(0.3, 0.7, inside);
    shown = mix(shown, responding_color.rgb, inside.y * responding_color.a);
    return mix(shown, chosen_color.rgb, inside.x * chosen_color.a);
}
#endif

vec4 own_color() {
    vec4 own = color;
#ifdef PAINTABLE
    own *= paint;
#endif
    vec4 texel = vec4(1.0);
#ifdef MAIN_TEXTURE
    texel = texture(main_texture, uv);
#endif
#ifdef CROSSFADE
    texel = mix(texel, texture(second_texture, uv), blend);
#endif
    own.rgb *= texel.rgb;
#ifdef TEXTURE_ALPHA
    own.a *= texel.a;
#endif
#ifdef MASK
    own.rgb = with_regions(own.rgb);
#endif
    return own;
}

#ifdef BALL
uniform mat4 unprojection;

// Where the ray of this fragment meets the ball, or nothing if it passes by.
void meet_ball() {
    vec2 at = square.xy + (gl_PointCoord * 2.0 - 1.0) * vec2(1.0, -1.0) * square.zw;
    vec4 near = unprojection * vec4(at, -1.0, 1.0);
    vec3 from = mix(near.xyz / near.w, vec3(0.0), perspective);
    vec3 along = normalize(mix(vec3(0.0, 0.0, 1.0), near.xyz / near.w, perspective));
    vec3 to_centre = sphere.xyz - from;
    float ahead = dot(to_centre, along);
    vec3 aside = to_centre - along * ahead;
    float inside = sphere.w * sphere.w - dot(aside, aside);
    if (inside < 0.0) discard;
    vec3 hit = from + along * (ahead - sqrt(inside));
    vec4 clip = projection * vec4(hit, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    vec3 n = (hit - sphere.xyz) / sphere.w;
    vec3 eye = normalize(mix(vec3(0.0, 0.0, 1.0), vec3(-hit.xy, hit.z), perspective));
    normal = as_if_centred(vec3(n.xy, -n.z), eye);
}
#endif

void main() {
    color = vec4(unpackHalf2x16(look.x), unpackHalf2x16(look.y));
    glow = vec4((uvec4(look.z) >> uvec4(0u, 8u, 16u, 24u)) & 255u) / 255.0;
    surface = unpackHalf2x16(look.w);
#ifdef BALL
    meet_ball();
#endif
    vec4 shown = own_color();
#ifndef UNLIT
    vec3 n = normalize(normal);
#ifdef TWO_SIDED
    if (!gl_FrontFacing) n = -n;
#endif
#ifdef BUMPS
    n = bumped(n);
#endif
    float turned = 1.0 - abs(n.z);
    float edge = turned * turned;
    shown.rgb = lit(shown.rgb, n, edge);

    float glowing = glow.a * (0.3 + 0.7 * min(1.5 * turned, 1.0));
    shown.rgb = shown.rgb * (1.0 - 0.75 * glowing) + glow.rgb * glowing;
    shown.rgb = mix(shown.rgb, vec3(1.0), 0.7 * clamp((turned + surface.y - 1.0) * 4.0, 0.0, 1.0));
#ifdef TRANSLUCENT
    // The eye looks through more of a shell at its rim, which also catches the light.
    shown.rgb += 0.25 * edge;
    shown.a = 1.0 - pow(max(1.0 - shown.a, 1e-6), 0.45 + 3.0 * edge);
#endif
#endif
#ifdef TRANSLUCENT
    fragment = vec4(min(shown.rgb, 1.0) * shown.a, shown.a);
#else
    fragment = vec4(shown.rgb, 1.0);
#endif
}
#endif
)";

// A feature that changes the shader's text needs a row here, or its program would be compiled
// without it. kOnTop and kTiled have none because they affect only state outside the shader, and
// `use` strips them before it looks for a program.
constexpr std::pair<Finish::Feature, const char*> kMacros[] = {
    {Finish::kUnlit, "UNLIT"},
    {Finish::kPaintable, "PAINTABLE"},
    {Finish::kMainTexture, "MAIN_TEXTURE"},
    {Finish::kTextureAlpha, "TEXTURE_ALPHA"},
    {Finish::kBumps, "BUMPS"},
    {Finish::kMask, "MASK"},
    {Finish::kCrossfade, "CROSSFADE"},
    {Finish::kSecondUv, "SECOND_UV"},
    {Finish::kTwoSided, "TWO_SIDED"},
    {Finish::kTranslucent, "TRANSLUCENT"},
};

// These three are the fallbacks handed to the material along with the property's name. The gloss
// goes into DisplayState, so it may vary within a draw call; the two colours are uniforms and
// belong to the finish.
constexpr float kUsualGloss = 0.45f;
constexpr Color kUsualChosenColor = rgb(0x2EE6A8);
constexpr Color kUsualRespondingColor = rgb(0xFFC83D);

/// What a material gives the shader apart from its DisplayState.
struct Inputs {
    // Reads only the properties that the material's shader kind uses and leaves the others at null
    // or zero. Finish::of signs these fields, so a stray "_Blend" on a lit material, for instance,
    // does not keep it out of a shared draw call.
    explicit Inputs(const Material& material) : main(material.texture()) {
        switch (material.shader()) {
            case Shader::Unlit:
                break;
            case Shader::Lit:
                bumps = material.texture("_BumpMap");
                break;
            case Shader::Crossfade:
                bumps = material.texture("_BumpMap");
                second = material.texture("_TargetTex");
                // Clamped before it is signed: values of 1.2 and 1.5 both become 1, look the same
                // and share a finish.
                blend = std::clamp(material.number("_Blend"), 0.f, 1.f);
                break;
            case Shader::Mask:
                bumps = material.texture("_NormalMap");
                second = material.texture("_MaskTex");
                // Without a mask texture the four colours stay zero, so that values without effect
                // do not tell finishes apart.
                if (second) read_regions(material);
                break;
        }
    }

    // The mask colours say which texels belong to a region, the other two what to paint there and,
    // by their alpha, how strongly. A texel belongs if it lies within half a step of 1/255 of the
    // mask colour. Both mask colours fall back to magenta; where they are equal, the chosen colour
    // is laid over the responding one, because the shader mixes it in last.
    void read_regions(const Material& material) {
        chosen_mask = material.color("_ChooseColor", colors::kMagenta);
        chosen_color = material.color("_SelectedColor", kUsualChosenColor);
        responding_mask = material.color("_ResponseColor", colors::kMagenta);
        responding_color = material.color("_RespondingColor", kUsualRespondingColor);
    }

    TexturePtr main, second, bumps;
    float blend = 0;
    Color chosen_mask{0}, chosen_color{0}, responding_mask{0}, responding_color{0};
};

// The opacity before any texture or vertex colour: a colour alpha of 0.8 with a scale of 0.5 gives
// 0.4. DisplayState::read and Finish::of both take it from here, so that the packed alpha and the
// translucent feature rest on the same number.
float alpha_of(const Material& material) {
    return std::clamp(material.color().a * material.number("_AlphaScale", 1), 0.f, 1.f);
}

}  // namespace

// Fills `look` and `paint` and leaves `to_world_rows` as it was, since the transform does not come
// from the material.
void DisplayState::read(const Material& material) {
    const Color color(Vec3(material.color()), alpha_of(material));
    // The order is fixed by the fragment shader, which takes the first of each pair from the low
    // bits. Glow is clamped to 0..1 and kept in bytes, so 0.4 is stored as 102; its alpha is the
    // strength, and 0 adds no glow. Half floats let colour and gloss exceed 1. The outline is a
    // threshold on how far the surface turns away: with 0.3, whitening starts at 0.7 and is full
    // at 0.95, while 0 gives none.
    look = {glm::packHalf2x16(Vec2(color.r, color.g)), glm::packHalf2x16(Vec2(color.b, color.a)),
            glm::packUnorm4x8(material.color("_Glow", colors::kClear)),
            glm::packHalf2x16(Vec2(material.number("_Gloss", kUsualGloss), material.number("_OutLineScale")))};
    // The shader reads only the first number: 1 applies the vertex colour in full, 0 puts white in
    // its place. The vertex alpha counts either way.
    paint = Vec4(material.number("_Paint", 1), 0, 0, 0);
}

// Reads the alpha back from the upper half of the pair of blue and alpha, so it needs no material
// but has the precision of a half float: 0.4 returns as about 0.3999, and 0.9999 as 1.
float DisplayState::opacity() const {
    return glm::unpackHalf2x16(look.y).y;
}

// Starts from kPaintable alone. kTiled is taken from the mesh only once a texture is known to be
// used, so that plain meshes share a finish whether they tile or not.
Finish Finish::of(const Material& material, unsigned of_mesh) {
    Finish finish{.features = of_mesh & kPaintable};
    const auto add_if = [&](bool wanted, unsigned features) { finish.features |= wanted ? features : 0; };
    add_if(material.shader() == Shader::Unlit, kUnlit);
    add_if(material.options().two_sided, kTwoSided);
    add_if(material.options().on_top, kOnTop);
    add_if(alpha_of(material) < 1, kTranslucent);

    const Inputs in(material);
    // Textures need coordinates, and only paintable vertices have them. Returning here leaves
    // `inputs` at 0, which `use` takes as the sign that there is nothing to bind.
    if (!finish.has(kPaintable) || !(in.main || in.second || in.bumps)) return finish;
    add_if(in.main != nullptr, kMainTexture);
    // Texels may be transparent even where the material's own alpha is 1, so texture alpha brings
    // translucency with it.
    add_if(in.main && material.options().texture_alpha, kTextureAlpha | kTranslucent);
    add_if(in.bumps != nullptr, kBumps);
    // Inputs sets `second` only for the mask and crossfade kinds, so this one test tells them
    // apart.
    add_if(in.second != nullptr, material.shader() == Shader::Mask ? kMask : kCrossfade);
    // Depends on the shader kind and not on the mask texture: the main texture and the bumps of
    // such a material use the second coordinates too, even when it has no mask.
    add_if(material.shader() == Shader::Mask, kSecondUv);
    add_if(of_mesh & kTiled, kTiled);
    // Whatever `use` sets from the material must be signed here, because one material then stands
    // for the whole call. With blends of 0.25 and 0.5 signed alike, one mesh would be drawn with
    // the other's blend.
    finish.inputs = Signature()
                        .add(in.main.get(), in.second.get(), in.bumps.get(), in.blend)
                        .add(in.chosen_mask, in.chosen_color, in.responding_mask, in.responding_color)
                        .value();
    return finish;
}

// Leaves the program in use and its uniforms set for the draw call that follows; the caller binds
// the state texture to kStateUnit. A ball's finish must be free of texture features, since the
// shader declares `uv` only for paintable vertices.
void MeshShader::use(const Finish& finish, const Material& material, const Viewpoint& viewpoint, bool ball) {
    // A ball has no vertices of its own, and so nothing to paint with.
    const unsigned features = ball ? (finish.features & ~Finish::kPaintable) | kBall : finish.features;
    // Finishes that differ only in these two bits share a program, which spares compiling the same
    // text again.
    const Program& program = program_for(features & ~(Finish::kOnTop | Finish::kTiled));
    program.use();
    program.set("states", kStateUnit);
    program.set("view", viewpoint.view);
    program.set("projection", viewpoint.projection);
    program.set("perspective", viewpoint.perspective ? 1.f : 0.f);
    if (ball) {
        program.set("picture", Vec2(viewpoint.size));
        // Takes a fragment's place in the picture back to the near plane, where its ray is found.
        // Inverted once here and not in each fragment.
        program.set("unprojection", glm::inverse(viewpoint.projection));
    }
    if (finish.inputs == 0) return;

    const Inputs in(material);
    const auto wrap = finish.has(Finish::kTiled) ? TextureStore::Wrap::Repeat : TextureStore::Wrap::Clamp;
    int unit = 0;
    // The unit advances even past a missing texture, so each sampler keeps its own: 0, 1 and 2,
    // below kStateUnit at 3. With only bumps present, they are still bound to unit 2. A sampler
    // without a texture is harmless, as its feature is off and the code that reads it is left out.
    for (const auto& [name, texture] :
         {std::pair("main_texture", in.main), {"second_texture", in.second}, {"bump_texture", in.bumps}}) {
        if (texture) textures_.bind(texture, unit, wrap);
        program.set(name, unit++);
    }
    program.set("blend", in.blend);
    program.set("chosen_mask", in.chosen_mask);
    program.set("chosen_color", in.chosen_color);
    program.set("responding_mask", in.responding_mask);
    program.set("responding_color", in.responding_color);
}

// Compiles on the first request for a set of features, which makes that draw slower than later
// ones. The reference stays valid as programs are added, because a std::map does not move its
// elements.
const Program& MeshShader::program_for(unsigned features) {
    if (const auto found = programs_.find(features); found != programs_.end()) return found->second;
    // Passed on from DisplayState so that both sides find a slot in the same place: with 256 to a
    // row and 5 texels each, slot 300 is in row 1, from texel 44 * 5 = 220.
    std::string defines = fmt::format("#define STATES_PER_ROW {}\n#define STATE_TEXELS {}\n", DisplayState::kPerRow,
                                      DisplayState::kTexels);
    for (const auto& [feature, macro] : kMacros) {
        if (features & feature) defines += fmt::format("#define {}\n", macro);
    }
    // kBall is no Finish::Feature, so the table cannot hold it. Bit 31 keeps it clear of the
    // finish's bits within the same key.
    if (features & kBall) defines += "#define BALL\n";
    return programs_.try_emplace(features, kShader, defines).first->second;
}

}  // namespace tamri::gl
