/*
 * Checks generated content by reading it back through the viewer's own package, database and
 * archive readers. Published unpacks a content folder's package into a temporary folder, from
 * which rows and the search tree are read, while models are opened straight from the content
 * folder. The sample tests hold the names in those sources against each other. The atlas tests
 * write a small atlas, publish it, and look at the result or, when publishing throws, at what
 * remains of the earlier output.
 */
#include <gmock/gmock.h>
#include <pugixml.hpp>
#include <set>

#include "content/atlas.hpp"
#include "content/generate.hpp"
#include "content/layer_menu.hpp"
#include "content/sample_body.hpp"
#include "content/scene_row.hpp"
#include "data/repository.hpp"
#include "data/zip.hpp"
#include "engine/assets/archive.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"
#include "services/services.hpp"
#include "support/files.hpp"
#include "support/near.hpp"
#include "support/present.hpp"

namespace tamri::content {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

/// A content folder, read as the viewer would.
class Published {
public:
    explicit Published(const fs::path& folder) : files_(folder / "files") {
        install_package(files_ / "content.update", unpacked_.path());
    }

    // The record type alone picks the table, as the repository is told only where the database
    // lies. The table is opened anew at each call.
    template <class Record>
    std::vector<Record> rows() const {
        DbRepository<Record> table;
        table.CreateDb(unpacked_ / kMainDatabase);
        return table.Select().to_vector();
    }
    // One name serves twice: "atlas_01" opens atlas_01.assetbundle and then asks that archive for
    // the model "atlas_01".
    auto model(const std::string& archive) const {
        return Archive::open(files_ / (archive + ".assetbundle"))->model(archive);
    }
    /// The names in the search tree, group labels included.
    std::multiset<std::string> tree() const {
        pugi::xml_document document;
        document.load_file((unpacked_ / "model/SearchTree.xml").c_str());
        // Repeats are kept, so that a caller can tell a name that stands once in the tree from one
        // that stands twice.
        std::multiset<std::string> names;
        for (const auto& found : document.select_nodes("/SA/mainpart//@name")) names.insert(found.attribute().value());
        return names;
    }

private:
    fs::path files_;
    TempFolder unpacked_;
};

// Starts from the structures found in the models and follows each name through the texts, the
// search tree and the layers.
TEST(SampleContent, EveryStructureOfEveryRowCanBeLoadedNamedAndFound) {
    const Published sample(sample_content_folder());
    std::set<std::string> stored, layered;
    for (const AbInfo& archive : sample.rows<AbInfo>()) {
        if (!archive.ab_name.starts_with("body_")) continue;
        const auto model = sample.model(archive.ab_name);
        std::vector<std::string> names;
        for (const NodeTemplate& node : model->children) names.push_back(node.name);
        // Joined before they are compared, so the order of the children has to match the list too.
        EXPECT_EQ(join(names, ","), archive.submodel_list);
        stored.insert(names.begin(), names.end());
    }
    for (const LayserSubModel& row : sample.rows<LayserSubModel>()) layered.insert(row.sm_Name);
    const auto tree = sample.tree();
    std::set<std::string> named, chinese;
    for (const GetSubModel& texts : sample.rows<GetSubModel>()) {
        // Texts without a model are passed over here. The opposite, a model without texts, is
        // caught by comparing `named` with `stored` after the loop.
        if (!stored.contains(texts.name)) continue;
        named.insert(texts.name);
        EXPECT_TRUE(chinese.insert(texts.chName).second) << texts.chName;
        EXPECT_EQ(tree.count(texts.chName), 1u) << texts.chName;
        EXPECT_TRUE(layered.contains(texts.name)) << texts.name;
    }
    EXPECT_EQ(named, stored);

    const auto rows = sample.rows<GetStructList>();
    for (const char* id : {"SA0100000", "SA0101047", "SA0103041"}) {
        const auto row = std::ranges::find(rows, id, &GetStructList::nounNo);
        ASSERT_NE(row, rows.end()) << id;
        const auto scope = read_submodel_list(row->submodelList);
        // An empty scope would let the loop below pass without checking anything.
        EXPECT_FALSE(scope.empty());
        for (const auto& [name, display] : scope) EXPECT_TRUE(stored.contains(name)) << name;
    }
}

TEST(SampleContent, ShapesKeepTheirSideAndFaceOutwardsInTheWorld) {
    // The figure has its left at positive x and counts height from the ground. The part has its
    // left at negative x and counts height from the middle of the body, so x = 0.3 becomes -0.3
    // and y = 1 becomes 1 - kBodyHeight / 2.
    const Part left = to_part({.name = "Ball_L", .shape = figure::ellipsoid({0.3f, 1, 0.1f}, Vec3(0.05f))});
    EXPECT_LT(glm::distance(left.centre, Vec3(-0.3f, 1 - kBodyHeight / 2, 0.1f)), 0.003f);
    const Mesh& mesh = *left.mesh;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const auto corner = [&](int n) { return mesh.positions[mesh.indices[i + n]]; };
        // Positions are relative to the ball's centre, so any corner also gives the outward
        // direction. Mirroring x without reversing the corner order would turn this product
        // negative.
        ASSERT_GT(glm::dot(glm::cross(corner(1) - corner(0), corner(2) - corner(0)), corner(0)), 0);
        ASSERT_GT(glm::dot(Vec3(mesh.normals[mesh.indices[i]]), corner(0)), 0);
    }
}

/// Two boxes in centimetres, one above the other: 200 tall in all.
class AtlasTest : public ::testing::Test {
protected:
    // `low` is 100 tall around y = 50 and so reaches from 0 to 100. `piece` is 50 tall, doubled by
    // its parent and set around y = 150, so `high` reaches from 100 to 200. The broken file does
    // no harm until a table names it.
    AtlasTest() {
        const NodeTemplate low{.name = "low", .transform = {.position = {0, 50, 0}}, .mesh = box_mesh({20, 100, 20})};
        const NodeTemplate piece{.name = "piece", .mesh = box_mesh({10, 50, 10})};
        const NodeTemplate high{.name = "high", .transform = {{0, 150, 0}, kNoRotation, Vec3(2)}, .children = {piece}};
        write_file(atlas / "muscles.glb", write_glb({.name = "all", .children = {low, high}}));
        write_file(atlas / "broken.glb", "not a model");
        write_file(atlas / "README.md", "# Boxes\n\n> Made by\n> a teacher\n\n> Something else\n");
    }

    // The table is read inside the callback, so whatever is wrong with it comes up while publish()
    // is already under way.
    void publish_atlas(std::string_view table) {
        write_file(atlas / "structures.csv", table);
        publish(out, [&](Content& content) { add_atlas(content, read_atlas_table(atlas)); });
    }

    // Holds what spreadsheets may write: a byte-order mark, CRLF line ends, doubled quotes and an
    // empty cell. Both rows also share one Chinese name.
    static constexpr std::string_view kGoodTable =
        "\xEF\xBB\xBFid,file,english,chinese,layer\r\n"
        "low,muscles.glb,\"Box, \"\"low\"\"\",方肌,1\r\n"
        "high,muscles.glb,,方肌,5\r\n";
    // Must stay ahead of the two paths, which are built from it.
    TempFolder folder;
    const fs::path atlas = folder / "atlas";
    const fs::path out = folder / "made/content";
};

TEST_F(AtlasTest, BecomesOneFramedContentWithItsCredit) {
    publish_atlas(kGoodTable);
    const Published made(out);
    const auto model = made.model("atlas_01");
    ASSERT_EQ(model->children.size(), 2u);
    // 200 units become kBodyHeight with the origin in the middle. The upper box is centred at 150,
    // and 150 / 200 - 1 / 2 is a quarter of the height.
    EXPECT_NEAR(model->children[1].transform.position.y, kBodyHeight / 4, 1e-3);
    // The mesh is relative to its own centre and has the parent's scale worked in: half of 100
    // units out of 200 is again a quarter.
    EXPECT_NEAR(model->children[1].mesh->bounds.max.y, kBodyHeight / 4, 1e-3);

    const auto texts = made.rows<GetSubModel>();
    EXPECT_EQ(texts.at(0).enName, "Box, \"low\"");
    // The second structure of the same Chinese name is told apart by a number.
    EXPECT_EQ(texts.at(1).chName, "方肌（2）");
    EXPECT_EQ(made.rows<LayserSubModel>().at(0).layer_id, "2_5");  // what is superficial is the top layer

    // The position is stored as text in the form "(x, y, z)". The third piece is z with the
    // closing bracket still on it.
    const float distance =
        present(parse_float(replace_all(split(made.rows<GetStructList>().at(0).camPos, ',').at(2), ")", "")));
    // A view 10 degrees high shows 2 * distance * tan(5°) at that distance, and the body is to
    // fill nine tenths of it.
    EXPECT_NEAR(kBodyHeight / (2 * distance * std::tan(glm::radians(5.f))), 0.9, 0.005);

    EXPECT_EQ(made.rows<GetStructList>().at(0).camParentPos, "(0.0000, 0.0000, 0.0010)");  // zero would mean none

    const Services services(out);
    const CatalogueEntry entry = services.catalogue().at(0);
    EXPECT_EQ(entry.id(), "SA0199999");
    // The credit is the first quoted paragraph of the README with its two lines joined; the later
    // quote is left out.
    EXPECT_EQ(entry.credit, "Made by a teacher");
    const Image picture = decode_image(as_bytes(services::fetch(entry.picture)));
    // A point on the upper box is opaque, while the corner of the picture is clear.
    EXPECT_EQ(picture.at(picture.width / 2, picture.height / 3).a, 1);
    EXPECT_EQ(picture.at(0, 0).a, 0);
}

TEST_F(AtlasTest, AShapeThatStandsInTwoPlacesGetsTheSameMesh) {
    const auto ball_at = [](const char* name, Vec3 place) {
        // The child's scale and offset count as well: the radius becomes 14 and the centre lies 5
        // above the place.
        const NodeTemplate ball{
            .name = "ball", .transform = {{0, 5, 0}, from_euler({0, 30, 0}), Vec3(2)}, .mesh = sphere_mesh(7)};
        return NodeTemplate{.name = name, .transform = {.position = place}, .children = {ball}};
    };
    const NodeTemplate low = ball_at("low", {0.1f, 3.7f, 0.3f}), high = ball_at("high", {31.3f, 190.9f, -7.7f});
    write_file(atlas / "muscles.glb", write_glb({.name = "all", .children = {low, high}}));
    publish_atlas(kGoodTable);
    const auto model = Published(out).model("atlas_01");
    ASSERT_EQ(model->children.size(), 2u);
    const Mesh &one = *model->children[0].mesh, &other = *model->children[1].mesh;
    // Compared exactly, so even a rounding difference left by the two places would fail.
    EXPECT_EQ(one.positions, other.positions);
    EXPECT_EQ(one.indices, other.indices);
    // From the lower ball's bottom to the upper one's top.
    const float scale = kBodyHeight / (190.9f + 5 + 14 - (3.7f + 5 - 14));
    // The diameter is 2 * 7 * 2 = 28 units, and the whole height of 215.2 units is scaled to
    // kBodyHeight.
    EXPECT_NEAR(one.bounds.size().y, 28 * scale, 0.005f);
    const Vec3 apart = model->children[1].transform.position - model->children[0].transform.position;
    EXPECT_THAT(apart, IsWithin(0.005f, Vec3(31.2f, 187.2f, -8) * scale));
}

// Publishes three times into the same folder. The same table must give the same resources.json to
// the letter, and one changed word must alter it.
TEST_F(AtlasTest, VersionsChangeOnlyWithTheContent) {
    const auto versions_after = [&](std::string_view table) {
        publish_atlas(table);
        return read_text_file(out / "resources.json");
    };
    const std::string first = versions_after(kGoodTable);
    EXPECT_EQ(versions_after(kGoodTable), first);
    EXPECT_NE(versions_after(replace_all(kGoodTable, "Box", "Cube")), first);
}

TEST_F(AtlasTest, ABadOneIsExplainedAndLeavesTheOldOutput) {
    publish_atlas(kGoodTable);
    const std::string before = read_text_file(out / "resources.json");
    // Each table is paired with a part of the message it must cause. Rows are counted with the
    // header as row 1, so the second "low" is in row 3. The path with ".." leads to a file that
    // exists and is refused for its form alone.
    const std::pair<const char*, const char*> cases[] = {
        {"id,file\nlow,bones.glb", "\"bones.glb\" is missing"},
        {"id,file\nlow,../atlas/muscles.glb", "not a plain file name"},
        {"id,file,colour\nlow,muscles.glb,red", "unknown column \"colour\""},
        {"id\nlow", "\"file\" is missing"},
        {"id,file\nlow,muscles.glb\nlow,muscles.glb", "row 3: repeated id \"low\""},
        {"id,file\nlow", "row 2 has 1 cells"},
        {"id,file,layer\nlow,muscles.glb,9", "layer \"9\""},
        {"id,file\nmiddle,muscles.glb", "no mesh named \"middle\""},
        {"id,file\nlow,broken.glb", "broken.glb"},
    };
    for (const auto& [table, cause] : cases)
        EXPECT_THAT([&] { publish_atlas(table); }, ThrowsMessage<Error>(HasSubstr(cause)));
    EXPECT_EQ(read_text_file(out / "resources.json"), before);
    // Nothing half-made may be left beside the output folder either.
    EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(out.parent_path()), {}), ElementsAre(out));
}

// The folder exists but was not made by publish(), so publishing has to throw and leave the file
// in it.
TEST_F(AtlasTest, NeverReplacesAFolderOfOtherThings) {
    write_file(out / "thesis.txt", "years of work");
    EXPECT_THROW(publish_atlas(kGoodTable), Error);
    EXPECT_TRUE(fs::exists(out / "thesis.txt"));
}

}  // namespace
}  // namespace tamri::content
