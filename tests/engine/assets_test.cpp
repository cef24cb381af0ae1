/*
 * Checks that models survive being written and read as glTF, that files of other tools are turned
 * into the world's axes, and that archives give back what was put in. Two samples feed most tests:
 * kForeign, small JSON that glb_of() wraps into a binary file and read_changed() spoils one value
 * at a time, and rich_model(), which uses many features of a template at once. Damaged or hostile
 * input must end in an Error, never in a crash or endless work. The archive tests build on the
 * same model and go on to loading it on a worker and instantiating it in a scene.
 */
#include <tiny_gltf.h>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/assets/archive.hpp"
#include "engine/assets/gltf/document.hpp"
#include "engine/base/error.hpp"
#include "engine/rays/collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "support/engine_test.hpp"
#include "support/near.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace ::testing;
using Json = nlohmann::json;

/// One triangle as another tool would write it: interleaved, facing +z, to the figure's left.
const Json kForeign = Json::parse(R"({
    "scenes": [{"nodes": [0]}],
    "nodes": [{"name": "arm", "mesh": 0, "translation": [1, 2, 3], "rotation": [0, 0.7071068, 0, 0.7071068], "children": [1]},
              {"name": "hand", "matrix": [2,0,0,0, 0,2,0,0, 0,0,2,0, 4,5,6,1]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.2140411, 1, 0, 0.5]}}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 0, "byteOffset": 12, "componentType": 5126, "count": 3, "type": "VEC2"},
                  {"bufferView": 1, "componentType": 5121, "count": 3, "type": "SCALAR"}],
    "bufferViews": [{"buffer": 0, "byteLength": 60, "byteStride": 20}, {"buffer": 0, "byteOffset": 60, "byteLength": 4}],
    "buffers": [{"byteLength": 64}]})");

// Wraps JSON into a binary glTF file: 20 bytes of header, the JSON, 8 bytes that announce the
// second chunk, and its 64 bytes of data. That is where length + 28 + 64 comes from, and the
// offsets of the copies below.
Bytes glb_of(const std::string& json) {
    const struct {
        // Each vertex is a position and a texture coordinate, five floats or 20 bytes, which is
        // the byteStride of the first view. Three of them fill its 60 bytes.
        float vertices[15]{0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        // The accessor reads three indices. The fourth, 9, names no vertex and comes into play
        // when a test moves the accessor on by one byte.
        std::uint8_t indices[4]{0, 1, 2, 9};
    } data;
    const auto length = static_cast<std::uint32_t>(json.size());
    const std::uint32_t header[]{0x46546C67, 2, length + 28 + 64, length, 0x4E4F534A}, chunk[]{64, 0x004E4942};
    Bytes file(header[2]);
    std::memcpy(&file[0], header, sizeof header);
    std::memcpy(&file[20], json.data(), length);
    std::memcpy(&file[20 + length], chunk, sizeof chunk);
    std::memcpy(&file[28 + length], &data, sizeof data);
    return file;
}

// Replaces one value of kForeign, or adds it where the pointer leads to nothing yet, and reads the
// result. The sample itself stays as it is.
NodeTemplate read_changed(const char* pointer, Json value) {
    Json json = kForeign;
    json[Json::json_pointer(pointer)] = std::move(value);
    return read_glb(glb_of(json.dump()), "model");
}

NodeTemplate rich_model() {
    Mesh ball = *sphere_mesh(1);
    ball.uv2 = ball.uv;
    for (std::size_t i = 0; i < ball.positions.size(); ++i) ball.colors.emplace_back(i, 255 - i, 7, 200);
    add_detail_levels(ball);
    // Shared once and used by two children, so a test can tell whether reading gives both the same
    // object again.
    const MeshPtr mesh = share_mesh(ball);

    Image picture(2, 2, colors::kBlue);
    picture.set(0, 0, colors::kRed);
    const auto texture = std::make_shared<Texture>(picture, Texture::Filter::Nearest);
    const MaterialPtr material = make_material(rgb(0xC08040, 0.5f), Shader::Mask);
    material->name = "bone";
    material->set("_MaskTex", texture);
    material->set("_Gloss", 0.3f);
    material->set_options({.two_sided = true, .on_top = true});

    // Refers to the same material and texture as the node beside it, and has an empty place in its
    // list of textures that must not be dropped.
    const ComponentTemplate slices{
        "Slices", {{"title", "股骨"}}, {{"depth", 2}}, {{"lit", material}}, {{"cuts", {texture, nullptr}}}};
    return {.name = "Leg",
            .tag = "model",
            .children = {{.name = "股骨",
                          .layer = 9,
                          .transform = {{1, 2, 3}, from_euler({10, 20, 30}), {1, 2, 1}},
                          .mesh = mesh,
                          .material = material,
                          .collision = NodeTemplate::Collision::Sphere,
                          .components = {slices}},
                         {.name = "hidden", .active = false, .mesh = mesh, .material = make_material(colors::kRed)},
                         {.name = "line", .line = {{{.width = 3, .on_top = true}, {{1, 0, 0}, {2, 1, 0}}}}}}};
}

TEST(Gltf, TurnsAnotherToolsFileIntoTheWorldsAxes) {
    const NodeTemplate model = read_glb(glb_of(kForeign.dump()), "model");
    const NodeTemplate& arm = model.children.at(0);
    // The x axis is mirrored on reading, so 1 becomes -1 while y and z stay.
    EXPECT_EQ(arm.transform.position, Vec3(-1, 2, 3));
    // In the file this is a quarter turn about y that takes +z to +x; mirrored, it ends at -x.
    EXPECT_THAT(arm.transform.rotation * Vec3(0, 0, 1), IsAbout(Vec3(-1, 0, 0)));
    EXPECT_EQ(arm.children.at(0).transform.position, Vec3(-4, 5, 6));
    EXPECT_EQ(arm.children.at(0).transform.scale, Vec3(2));
    EXPECT_THAT(arm.mesh->positions.unpacked(), ElementsAre(Vec3(0), Vec3(-1, 0, 0), Vec3(0, 1, 0)));
    // The file has no normals, so they are derived from the triangle, which must still face +z
    // after the mirroring.
    EXPECT_THAT(arm.mesh->normals, Each(Vec3(0, 0, 1)));
    // The second texture coordinate is counted from the other end: v becomes 1 - v, so (0, 0)
    // turns into (0, 1).
    EXPECT_THAT(arm.mesh->uv, ElementsAre(Vec2(0, 1), Vec2(1, 1), Vec2(0, 0)));
    // glTF keeps colour factors linear, and 0.2140411 is 0.5 in sRGB. The alpha of 0.5 gives way
    // to 1 because a material without an alphaMode is opaque.
    EXPECT_THAT(arm.material->color(), IsAbout(Color(0.5f, 1, 0, 1)));
    // A node that says nothing about collision is hit by its mesh.
    EXPECT_EQ(arm.collision, NodeTemplate::Collision::Mesh);
}

TEST(Gltf, AnExportReadBackHasTheSamePackedPositions) {
    const auto moved = [](Vec3 scale, Vec3 offset) {
        Mesh mesh = *sphere_mesh(1);
        for (Vec3& position : mesh.positions.edit()) position = position * scale + offset;
        return share_mesh(std::move(mesh));
    };
    // Where floats are coarser than a step, and where a step is coarser than floats.
    for (const MeshPtr& mesh : {moved(Vec3(0.01f), {1000, -20, 5}), moved({500, 1, 0.2f}, {3, 4, -2})}) {
        const NodeTemplate read = read_glb(write_glb({.name = "m", .children = {{.name = "s", .mesh = mesh}}}), "m");
        // Compares the packed values exactly, so a drift of a single step in one round trip would
        // fail.
        EXPECT_EQ(read.children.at(0).mesh->positions, mesh->positions);
    }
}

TEST(Gltf, FurtherPrimitivesBecomeChildren) {
    // Adds a second primitive, a triangle strip without indices. It becomes a child that bears the
    // node's name and stands before "hand". Its vertices 0, 1, 2 come out as 0, 2, 1, as mirroring
    // an axis reverses the winding.
    const NodeTemplate arm =
        read_changed("/meshes/0/primitives/1", {{"attributes", {{"POSITION", 0}}}, {"mode", 5}}).children.at(0);
    ASSERT_EQ(arm.children.size(), 2);
    EXPECT_EQ(arm.children[0].name, "arm");
    EXPECT_THAT(arm.children[0].mesh->indices.wide(), ElementsAre(0, 2, 1));
}

TEST(Gltf, KeepsEverythingOfATemplateAndSharesWhatWasShared) {
    const NodeTemplate written = rich_model(), read = read_glb(write_glb(written), "Leg");
    ASSERT_EQ(read.children.size(), 3);
    const NodeTemplate &before = written.children[0], &bone = read.children[0], &hidden = read.children[1];
    EXPECT_EQ(std::tie(read.tag, bone.name, bone.layer, bone.collision),
              std::tie(written.tag, before.name, before.layer, before.collision));
    // Compares where the two transforms take one point, which allows for rounding in the stored
    // position, rotation and scale.
    EXPECT_THAT(bone.transform.matrix() * Vec4(1), IsAbout(before.transform.matrix() * Vec4(1)));
    EXPECT_EQ(bone.mesh->positions, before.mesh->positions);
    EXPECT_EQ(bone.mesh->indices, before.mesh->indices);
    EXPECT_EQ(bone.mesh->colors, before.mesh->colors);
    EXPECT_THAT(bone.mesh->uv2.at(40), IsAbout(before.mesh->uv2[40]));
    ASSERT_EQ(bone.mesh->levels.size(), before.mesh->levels.size());
    EXPECT_EQ(bone.mesh->levels.at(1).indices, before.mesh->levels[1].indices);
    EXPECT_EQ(bone.mesh->levels[1].error, before.mesh->levels[1].error);

    EXPECT_EQ(bone.material->name, "bone");
    EXPECT_EQ(bone.material->shader(), Shader::Mask);
    EXPECT_EQ(bone.material->options(), before.material->options());
    EXPECT_EQ(bone.material->color(), before.material->color());
    EXPECT_EQ(bone.material->number("_Gloss"), 0.3f);
    const TexturePtr mask = bone.material->texture("_MaskTex");
    EXPECT_EQ(mask->filter(), Texture::Filter::Nearest);
    EXPECT_EQ(mask->image().at(0, 0), colors::kRed);

    const ComponentTemplate& slices = bone.components.at(0);
    EXPECT_EQ(slices.texts, before.components[0].texts);
    EXPECT_EQ(slices.numbers, before.components[0].numbers);
    // Compares pointers: the component must get the very material of the node, not an equal one.
    EXPECT_EQ(slices.materials.at("lit"), bone.material);
    EXPECT_THAT(slices.textures.at("cuts"), ElementsAre(mask, nullptr));
    EXPECT_EQ(hidden.mesh, bone.mesh);
    EXPECT_FALSE(hidden.active);
    // This node has a mesh but no collision. As a file that says nothing means Mesh, the writer
    // has to state None.
    EXPECT_EQ(hidden.collision, NodeTemplate::Collision::None);
    EXPECT_EQ(present(read.children[2].line).style, present(written.children[2].line).style);
    EXPECT_EQ(present(read.children[2].line).points, present(written.children[2].line).points);
}

TEST(Gltf, AnotherReaderUnderstandsWhatIsWritten) {
    // A mistake that the writer and the reader share would cancel out in a round trip; an
    // independent reader brings it to light.
    const Bytes file = write_glb(rich_model());
    tinygltf::Model model;
    std::string error, warning;
    ASSERT_TRUE(tinygltf::TinyGLTF().LoadBinaryFromMemory(&model, &error, &warning, file.data(), file.size())) << error;
    EXPECT_EQ(warning, "");
    // Node 0 is the model itself, so node 1 is the bone. Its x of 1 is written as -1, mirrored
    // back to the axes of glTF.
    EXPECT_THAT(model.nodes.at(1).translation, ElementsAre(-1, 2, 3));
    EXPECT_EQ(model.materials.at(0).alphaMode, "BLEND");
    EXPECT_EQ(model.images.at(0).width, 2);
}

TEST(Gltf, RefusesWhatIsOutOfRange) {
    // Each case spoils one value of a file that otherwise reads. Four positions at a stride of 20
    // end at byte 72 of 60; two texture coordinates do not cover three vertices; indices from byte
    // 1 on are 1, 2, 9; a view of 5 bytes from byte 60 on overruns the buffer of 64; a node 1 with
    // child 0 closes a circle; 1e300 does not fit a float.
    const std::pair<const char*, Json> cases[] = {
        {"/accessors/0/count", 4},
        {"/accessors/0/count", 4'000'000'000},
        {"/accessors/0/count", -1},
        {"/accessors/0/type", "VEC2"},
        {"/accessors/0/byteOffset", UINT64_MAX},
        {"/accessors/1/count", 2},
        {"/accessors/2/byteOffset", 1},
        {"/accessors/2/bufferView", 7},
        {"/bufferViews/0/byteStride", 4},
        {"/bufferViews/1/byteLength", 5},
        {"/buffers/0/uri", "../secret"},
        {"/nodes/0/mesh", 1},
        {"/nodes/0/children/0", 2},
        {"/nodes/1/children", {0}},
        {"/nodes/0/translation", {1e300, 0, 0}},
        {"/nodes/0/extras/layer", 32},
        {"/nodes/0/skin", 0},
        {"/nodes", "none"},
        {"/materials/0/normalTexture/index", 0},
        {"/meshes/0/primitives/0/extras/levels", {{"indices", 2}, {"counts", {6}}, {"errors", {0}}}},
        {"/extensionsRequired", {"KHR_draco_mesh_compression"}},
    };
    for (const auto& [pointer, value] : cases) EXPECT_THROW(read_changed(pointer, value), Error) << pointer << value;
    // Brackets nested this deep must be refused too, rather than use up the stack.
    EXPECT_THROW(read_glb(glb_of(std::string(200'000, '[') + std::string(200'000, ']')), ""), Error);
}

TEST(Gltf, RefusesAnEndlessChainAndASmallFileThatSwells) {
    Json chain = Json::array();
    // Node i has node i + 1 as its child, and an empty node ends the chain. Every reference is
    // valid and there is no circle, so the depth alone is at fault.
    for (int i = 0; i < 1000; ++i) chain.push_back({{"children", {i + 1}}});
    chain.push_back(Json::object());
    EXPECT_THAT([&] { read_changed("/nodes", chain); }, ThrowsMessage<Error>(HasSubstr("too deep")));

    Json json = kForeign;
    // Starts at 2 because nodes 0 and 1 exist, which makes i the index of the node just added. In
    // the end 999 nodes share a mesh of 999 primitives: nearly a million parts from a small file.
    for (int i = 2; i < 1000; ++i) {
        json["meshes"][0]["primitives"].push_back({{"attributes", {{"POSITION", 0}}}});
        json["nodes"].push_back({{"mesh", 0}});
        json["scenes"][0]["nodes"].push_back(i);
    }
    EXPECT_THAT([&] { read_glb(glb_of(json.dump()), ""); }, ThrowsMessage<Error>(HasSubstr("memory")));
}

TEST(Gltf, RandomDamageGivesAModelOrAnError) {
    const Bytes whole = write_glb(rich_model());
    // Seeded by default, so every run does the same damage.
    std::mt19937 random;
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes file = whole;
        // Even rounds hit any byte near the start. Odd rounds go on to the next digit and swap it
        // for another, which mostly leaves the JSON readable and so brings wrong numbers past the
        // parser.
        std::uint8_t* byte = &file[random() % 3000];
        while (round % 2 && !std::isdigit(*byte)) ++byte;
        *byte = '0' + random() % 10;
        // Only an Error counts as a refusal; any other exception fails the test.
        try {
            read_glb(file, "");
        } catch (const Error&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(Gltf, JsonInMemoryOfItsOwnOutlivesItOnlyAsACopy) {
    gltf::Json copy;
    {
        gltf::JsonMemory memory;
        std::optional<gltf::Json> parsed;
        {
            // While a Use lives, JSON takes its room from that memory; after this block it comes
            // from the heap again.
            const gltf::JsonMemory::Use use(memory);
            parsed = gltf::Json::parse(R"({"nodes": [{"name": "a name too long to be kept in place"}]})");
        }
        // Copied with no Use alive, so the copy does not depend on the memory.
        copy = *parsed;
        gltf::Json from_heap = copy;
        // Frees one value from the memory and one from the heap while the memory is in use: each
        // has to go back to where it came from.
        const gltf::JsonMemory::Use use(memory);
        parsed.reset();
        from_heap = nullptr;
    }
    EXPECT_EQ(copy["nodes"][0]["name"], "a name too long to be kept in place");
}

class ArchiveTest : public EngineTest {
protected:
    static Bytes archive() {
        ArchiveWriter writer;
        writer.add_model(rich_model());
        writer.add_picture("Board", Image(3, 2, colors::kGreen));
        writer.add_file("Lig. teres.mp3", {1, 2, 3});
        return writer.finish();
    }
};

TEST_F(ArchiveTest, GivesAssetsByNameDespitePaddingAndDeletion) {
    Bytes padded = archive();
    // The same content must give the same bytes each time.
    EXPECT_EQ(padded, archive());
    // Whatever follows the end of the archive has to be ignored.
    padded.resize(padded.size() + 5000, 'x');
    write_file(folder / "leg", padded);
    const auto from_file = Archive::open(folder.path() / "leg");
    // The file goes before anything is read from it by name, so an open archive must not need its
    // path any more.
    std::filesystem::remove(folder / "leg");
    for (const auto& opened : {from_file, Archive::open(padded)}) {
        EXPECT_THAT(opened->entries(), ElementsAre("Board.png", "Leg.glb", "Lig. teres.mp3"));
        EXPECT_EQ(opened->model("LEG")->name, "Leg");
        EXPECT_EQ(opened->texture("board")->width(), 3);
        // Names match without regard to case, with or without the ending. This one has a dot of
        // its own, so what follows a dot is not always an ending.
        EXPECT_EQ(opened->file("lig. teres"), Bytes({1, 2, 3}));
        EXPECT_EQ(opened->file("Lig. teres.mp3"), Bytes({1, 2, 3}));
        // A name that exists as another kind of asset gives nothing, and so does an empty one.
        EXPECT_FALSE(opened->model("Board") || opened->texture("Leg") || opened->file(""));
    }
}

TEST_F(ArchiveTest, IsNeverTooSmallForTheStore) {
    ArchiveWriter writer;
    // The first round finishes an empty archive and then adds a file, so the second also shows
    // that a writer can go on after finish().
    for (const std::size_t count : {0, 1}) {
        const Bytes bytes = writer.finish();
        EXPECT_GE(bytes.size(), 1024);
        EXPECT_EQ(Archive::open(bytes)->entries().size(), count);
        writer.add_file("note.txt", {});
    }
}

TEST_F(ArchiveTest, DamageIsAnError) {
    Bytes bytes = archive();
    EXPECT_THROW(Archive::open(Bytes(bytes.begin(), bytes.end() - 30)), Error);
    EXPECT_THROW(Archive::open(Bytes()), Error);
    EXPECT_THROW(Archive::open(folder.path() / "missing"), Error);
    bytes[6000] ^= 1;  // among the vertices, where only the checksum can tell
    EXPECT_THAT([&] { Archive::open(bytes)->model("Leg"); }, ThrowsMessage<Error>(HasSubstr("damaged")));
}

TEST_F(ArchiveTest, ModelsOfTheSameShapeShareItsMeshAndBoxesAndAreEachHit) {
    // Builds a separate archive for each model, so whatever two models share was matched by its
    // content. The archive is gone by the time the model is used.
    const auto model_of = [](const std::string& name, const Mesh& shape) {
        ArchiveWriter writer;
        writer.add_model(
            {.name = name,
             .children = {{.name = "ball", .mesh = share_mesh(shape), .collision = NodeTemplate::Collision::Mesh}}});
        return Archive::open(writer.finish())->model(name);
    };
    Mesh shape = *sphere_mesh(1);
    add_detail_levels(shape);
    Mesh dented = shape;
    // Moves one vertex and keeps all counts, so nothing but the positions tells the shapes apart.
    dented.positions.edit().at(7) *= 0.9f;
    const auto one = model_of("one", shape), other = model_of("other", shape), third = model_of("third", dented);
    const NodeTemplate &ball = one->children.at(0), &same = other->children.at(0), &apart = third->children.at(0);
    ASSERT_TRUE(ball.triangles);
    EXPECT_EQ(same.mesh, ball.mesh);
    EXPECT_EQ(same.triangles, ball.triangles);
    EXPECT_NE(apart.mesh, ball.mesh);
    EXPECT_NE(apart.triangles, ball.triangles);
    EXPECT_EQ(apart.mesh->positions.size(), ball.mesh->positions.size());

    // Both bodies use the same mesh and triangles, yet a hit has to name the node of the body that
    // was struck. A ray from 3 before the centre meets the ball of radius 1 after 2.
    Node& left = instantiate(*one);
    Node& right = instantiate(*other);
    right.set_local_position({5, 0, 0});
    for (Node* body : {&left, &right}) {
        const Vec3 before = body->position() - Vec3(0, 0, 3);
        const auto hit = cast_ray({before, {0, 0, 1}});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->node.get(), body->find("ball"));
        EXPECT_NEAR(hit->distance, 2, 0.01);
    }
}

TEST_F(ArchiveTest, LoadsOnAWorkerAndWakesTheCopyOnceWhole) {
    struct Loader : Component {};
    struct Slices : Component {
        // Counts the parent's children on waking. It finds all three only if the whole copy was
        // built before any component woke.
        void awake() override { siblings = node().parent()->child_count(); }
        int siblings = 0;
    };
    define_component("Slices", [](Node& node, const ComponentTemplate&) { node.add<Slices>(); });
    write_file(folder / "leg", archive());
    make_node("loader").add<Loader>().run([&]() -> Task<> {
        // Takes a copy, so the component added next does not change the loaded model.
        NodeTemplate model = *co_await load_model(folder / "leg", "leg");
        // No such component is defined; this must be logged and must not keep the rest from being
        // made.
        model.components.push_back({"Unheard"});
        instantiate(model);
        // Comes last on purpose of order: the failure it logs tells the wait below that the model
        // before it has been instantiated.
        co_await load_model(folder / "leg", "arm");
    });
    ASSERT_TRUE(frames_until([&] { return logged("has no model \"arm\""); }));

    const Node& bone = *find_node("Leg/股骨");
    EXPECT_EQ(bone.require<Slices>().siblings, 3);
    EXPECT_EQ(bone.layer(), 9);
    EXPECT_TRUE(bone.get<MeshRenderer>() && bone.get<SphereCollider>() && find_component<LineRenderer>("line"));
    EXPECT_FALSE(find_node("hidden"));
    EXPECT_TRUE(logged("Unheard"));
}

}  // namespace
}  // namespace tamri
