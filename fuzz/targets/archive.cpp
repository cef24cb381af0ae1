#include "engine/assets/archive.hpp"

#include <cstring>

#include "engine/animation/players.hpp"
#include "engine/rays/collider.hpp"
#include "fuzz/viewer.hpp"

namespace tamri::fuzz {
namespace {

/// In a glTF binary: the length of its JSON, that JSON, and the head of the chunk that follows.
constexpr std::size_t kJsonLengthAt = 12, kJsonAt = 20, kChunkHead = 8;

/// One triangle, as another tool would write it.
constexpr const char* kForeign = R"({"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"arm","mesh":0,"rotation":[0,0.7,0,0.7],"children":[1]},{"matrix":[2,0,0,0,0,2,0,0,0,0,2,0,4,5,6,1]}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0,"TEXCOORD_0":1},"indices":2,"material":0},
{"attributes":{"POSITION":0,"COLOR_0":0},"mode":5}]}],
"materials":[{"alphaMode":"BLEND","pbrMetallicRoughness":{"baseColorFactor":[0.2,1,0,0.5],"roughnessFactor":1}}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
{"bufferView":0,"byteOffset":12,"componentType":5123,"normalized":true,"count":3,"type":"VEC2"},
{"bufferView":1,"componentType":5121,"count":3,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteLength":60,"byteStride":20},{"buffer":0,"byteOffset":60,"byteLength":4}],
"buffers":[{"byteLength":64}]})";
constexpr struct {
    float vertices[15]{0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    std::uint8_t indices[4]{0, 1, 2};
} kForeignData;

NodeTemplate still_model() {
    Mesh box = *box_mesh(Vec3(1));
    box.uv2 = box.uv;
    box.colors.resize(box.positions.size(), glm::u8vec4(200));
    box.levels = {{.error = 0.1f, .indices = {0, 1, 2}}};
    const auto texture = std::make_shared<Texture>(Image(2, 2, colors::kBlue));
    const MaterialPtr material = make_material(colors::kRed, Shader::Mask);
    material->set("_MaskTex", texture);
    material->set("_Gloss", 0.3f);
    const ComponentTemplate structure{
        "Model", {{"text", "股骨"}}, {{"isEmpty", 0}}, {{"normalMat", material}}, {{"textures", {texture}}}};
    return {.name = "Leg",
            .tag = "model",
            .children = {{.name = "Femur",
                          .layer = 9,
                          .mesh = share_mesh(box),
                          .material = material,
                          .collision = NodeTemplate::Collision::Mesh,
                          .components = {structure}},
                         {.name = "Line", .line = {{{.width = 3}, {{1, 0, 0}, {2, 1, 0}}}}}}};
}

NodeTemplate moving_model() {
    Mesh quad = *quad_mesh(Vec2(1));
    quad.joints.resize(quad.positions.size(), {0, 1, 0, 0});
    quad.weights.resize(quad.positions.size(), {0.5f, 0.5f, 0, 0});
    Curve turn{.target = "Knee"}, shift{.target = "Hip", .property = Curve::Property::Position};
    for (const float time : {0.f, 0.5f, 1.f}) {
        turn.add_key(time, from_euler({90 * time, 0, 0}));
        shift.add_key(time, Vec3(time));
    }
    return {.name = "Walk",
            .children = {{.name = "Hip", .children = {{.name = "Knee"}}},
                         {.name = "Skin",
                          .mesh = share_mesh(quad),
                          .material = make_material(colors::kRed),
                          .collision = NodeTemplate::Collision::Mesh,
                          .skin = std::make_shared<Skin>(Skin{{"Hip", "Knee"}, {Mat4(1), Mat4(1)}})}},
            .clips = {std::make_shared<AnimationClip>(AnimationClip{"bend", {turn, shift}, true})}};
}

/// A glTF binary's JSON, a zero and its data: in this form it can change its length without breaking.
std::string loosened(const Bytes& glb) {
    std::uint32_t length = 0;
    std::memcpy(&length, &glb[kJsonLengthAt], sizeof length);
    const std::string file(as_text(glb));
    return file.substr(kJsonAt, length) + '\0' + file.substr(kJsonAt + length + kChunkHead);
}

std::string glb_of(std::string_view loose) {
    const std::string_view json = loose.substr(0, loose.find('\0'));
    const std::string_view data = loose.substr(std::min(json.size() + 1, loose.size()));
    const auto word = [](std::size_t number) {
        const auto narrow = static_cast<std::uint32_t>(number);
        return std::string(reinterpret_cast<const char*>(&narrow), sizeof narrow);
    };
    return fmt::format("glTF{}{}{}JSON{}{}BIN{}{}", word(2), word(kJsonAt + json.size() + kChunkHead + data.size()),
                       word(json.size()), json, word(data.size()), '\0', data);
}

/// An input is a model archive, or a glTF binary as it is or loosened. Its models are built, moved and hit by rays.
class ModelArchive : public Target {
public:
    Texts seeds() override {
        ArchiveWriter archive;
        archive.add_model(moving_model());
        archive.add_picture("Skin", Image(2, 2, colors::kRed));
        archive.add_timeline("Steps", {moving_model().clips});
        archive.add_file("Notes.txt", Bytes(100, 'a'));
        return {std::string(as_text(archive.finish())), std::string(as_text(write_glb(moving_model()))),
                loosened(write_glb(still_model())), loosened(write_glb(moving_model())),
                std::string(kForeign) + '\0' +
                    std::string(reinterpret_cast<const char*>(&kForeignData), sizeof kForeignData)};
    }

    Texts words() const override {
        return {"5120", "5121",  "5122",      "5123",      "5125",        "5126",        "CUBICSPLINE",
                "STEP", "scale", "sparse",    "weights",   "box",         "sphere",      "AcuPointInfo",
                "MAT4", "VEC4",  "WorldText", "NamePlate", "SwapTexture", "pinggedetou", "clearname"};
    }

    void run(const std::string& input) override {
        accepts([&] {
            if (input.starts_with("PK")) return read_archive(input);
            use(read_glb(as_bytes(input.starts_with('{') ? glb_of(input) : input), "Model"));
        });
    }

private:
    void read_archive(const std::string& bytes) {
        const auto archive = Archive::open(Bytes(bytes.begin(), bytes.end()));
        for (const std::string& entry : archive->entries()) {
            const std::string name = entry.substr(0, entry.rfind('.'));
            accepts([&] { archive->file(entry); });
            accepts([&] { archive->texture(name); });
            accepts([&] { archive->timeline(name); });
            accepts([&] {
                if (const auto model = archive->model(name)) use(*model);
            });
        }
    }

    void use(const NodeTemplate& source) {
        const Handle stage = make_node("Stage");
        accepts([&] {
            Node& model = instantiate(source, stage);
            if (auto* player = model.get<ClipPlayer>()) player->play(player->clips().front()->name);
            viewer_.frames(2);
            for (const Collider* collider : stage->all_in_tree<Collider>()) {
                cast_ray(Ray{collider->world_bounds().centre() + Vec3(0, 0, 5), {0, 0, -1}});
            }
        });
        stage->destroy_now();
        viewer_.frames(1);
    }

    Viewer viewer_;  ///< which defines the components that an archive can name
};

}  // namespace

std::unique_ptr<Target> archive_target() {
    return std::make_unique<ModelArchive>();
}

}  // namespace tamri::fuzz
