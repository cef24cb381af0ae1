/*
 * Builds a tree of node templates from a document's scene. `read_model` checks the required
 * extensions, then `SceneReader` walks the nodes depth first and turns each into a template, with
 * materials and skins taken from the two readers it owns. `AnimationReader` hears of a node before
 * its children, and completes the skins and clips when the whole tree has been read. A standard
 * exception on the way leaves `read_model` as an error that names the model.
 */
#include "engine/assets/gltf/reader.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/archive.hpp"

namespace tamri {
namespace gltf {
namespace {

// Nodes are read by recursion, so this limit also bounds the call stack.
constexpr int kDeepestTree = 200;
constexpr std::size_t kLayerCount = 32;
constexpr std::string_view kUnderstoodExtensions[] = {"KHR_materials_unlit", "KHR_mesh_quantization"};

Transform decomposed(const Mat4& matrix) {
    glm::mat3 axes(matrix);
    Vec3 scale(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    // A negative determinant means the axes are mirrored, which no rotation can express, so one
    // scale factor takes the sign. A matrix with the diagonal 2, -3, 4 gives the scale -2, 3, 4
    // and a half turn about z.
    if (glm::determinant(axes) < 0) scale.x = -scale.x;
    // An axis of length zero has no direction, and dividing by it would spoil the quaternion, so
    // the rotation is given up.
    if (scale.x * scale.y * scale.z == 0) return {matrix[3], kNoRotation, scale};
    for (int axis = 0; axis < 3; ++axis) axes[axis] /= scale[axis];
    return {matrix[3], glm::normalize(glm::quat_cast(axes)), scale};
}

Transform read_transform(const Json& node) {
    if (node.contains("matrix")) {
        Mat4 matrix;
        // glTF and glm both store matrices column by column, so the 16 numbers go in as they come.
        for (int i = 0; i < 16; ++i) glm::value_ptr(matrix)[i] = finite(node["matrix"].at(i));
        return decomposed(mirrored(matrix));
    }
    const Vec4 turn = vector_or(member(node, "rotation"), Vec4(0, 0, 0, 1));
    // The document gives x, y, z, w, while the `Quat` constructor takes w first. Scale is not
    // mirrored, as flipping an axis changes no length along it.
    return {mirrored(vector_or(member(node, "translation"), Vec3(0))),
            mirrored(glm::normalize(Quat(turn.w, turn.x, turn.y, turn.z))), vector_or(member(node, "scale"), Vec3(1))};
}

NodeTemplate::Line read_line(const Json& json) {
    NodeTemplate::Line line{.style = {.color = vector_or(member(json, "color"), colors::kWhite),
                                      .width = finite(member(json, "width")),
                                      .width_in_pixels = flag(json, "widthInPixels"),
                                      .local = flag(json, "local"),
                                      .on_top = flag(json, "onTop")}};
    for (const Json& point : member(json, "points")) line.points.push_back(mirrored(vector_or(point, Vec3(0))));
    return line;
}

/// Turns a document's default scene into a tree of templates.
class SceneReader {
public:
    explicit SceneReader(Document& document)
        : document_(document),
          materials_(document),
          animation_(document),
          placed_(member(document.json(), "nodes").size()) {}

    NodeTemplate read() {
        const Json& scene = document_.element("scenes", whole(document_.json(), "scene", 0));
        const Json& tops = member(scene, "nodes");
        NodeTemplate root;
        // A rooted scene holds the model's root as its single top node, as `write_glb` stores it,
        // and that node becomes the root itself. Otherwise the top nodes are put under a new,
        // empty root.
        if (flag(member(scene, "extras"), "rooted") && tops.size() == 1) {
            root = read_node(tops.at(0), 0);
        } else {
            read_children(tops, root, 0);
        }
        root.clips = animation_.finish();
        return root;
    }

private:
    struct Surface {
        MeshPtr mesh;
        MaterialPtr material;
    };

    void read_children(const Json& indices, NodeTemplate& parent, int depth) {
        // A node can be placed once, so a longer list must repeat one. Checking here keeps the
        // charge and the reservation below in proportion to the document.
        if (indices.size() > placed_.size()) throw Error("a node has more children than there are nodes");
        document_.charge(indices.size() * sizeof(NodeTemplate));
        parent.children.reserve(parent.children.size() + indices.size());
        for (const Json& index : indices) parent.children.push_back(read_node(index, depth + 1));
    }

    NodeTemplate read_node(const Json& index, int depth) {
        const Json& json = document_.element("nodes", index);
        if (placed_[whole(index)]) throw Error("node {} is in the tree twice", whole(index));
        if (depth > kDeepestTree) throw Error("its tree is too deep");
        // Marked before the children are read, so a node that turns up among its own descendants
        // is caught by the check above.
        placed_[whole(index)] = true;

        const Json& extras = member(json, "extras");
        const std::size_t layer = whole(extras, "layer", 0);
        if (layer >= kLayerCount) throw Error("there is no layer {}", layer);
        NodeTemplate node{.name = text(json, "name"),
                          .tag = text(extras, "tag"),
                          .layer = static_cast<int>(layer),
                          .active = flag(extras, "active", true),
                          .transform = read_transform(json),
                          .material = materials_.material(member(extras, "material"))};
        // This may change `node.name`, so it comes before `read_surfaces` copies the name to
        // further children. Reading the children later also gives a parent the first claim to a
        // name.
        animation_.note_node(whole(index), node.name, depth == 0);
        if (json.contains("mesh")) read_surfaces(json, node);
        if (extras.contains("line")) node.line = read_line(extras["line"]);
        for (const Json& component : member(extras, "components")) node.components.push_back(read_component(component));
        read_children(member(json, "children"), node, depth);
        return node;
    }

    /// A node shows one mesh in one material, so each further primitive becomes a child of the same name.
    void read_surfaces(const Json& json, NodeTemplate& node) {
        const auto collision =
            named(kCollisionNames, member(member(json, "extras"), "collision"), NodeTemplate::Collision::Mesh);
        for (const Surface& surface : surfaces_of(json["mesh"])) {
            if (node.mesh) {
                document_.charge(sizeof(NodeTemplate) + node.name.size() + node.tag.size());
                node.children.push_back({.name = node.name, .tag = node.tag, .layer = node.layer});
            }
            // The first surface goes to the node itself, each later one to the child just added:
            // three primitives give the node and two children.
            NodeTemplate& bearer = node.mesh ? node.children.back() : node;
            bearer.mesh = surface.mesh;
            bearer.collision = collision;
            bearer.skin = animation_.skin(member(json, "skin"));
            // A material given in the node's extras wins over that of its first primitive.
            if (!bearer.material) bearer.material = surface.material;
        }
    }

    const std::vector<Surface>& surfaces_of(const Json& mesh) {
        const auto [surfaces, is_new] = meshes_.try_emplace(whole(mesh));
        if (!is_new) return surfaces->second;
        for (const Json& primitive : member(document_.element("meshes", mesh), "primitives")) {
            if (const MeshPtr shape = shape_of(primitive)) {
                surfaces->second.push_back({shape, materials_.material(member(primitive, "material"))});
            }
        }
        return surfaces->second;
    }

    /// The same triangles in another material are another mesh to glTF, but not to us.
    MeshPtr shape_of(const Json& primitive) {
        std::vector<std::size_t> accessors{whole(primitive, "mode", kTriangles), whole(primitive, "indices", SIZE_MAX)};
        for (const Json& accessor : member(primitive, "attributes")) accessors.push_back(whole(accessor));
        const auto [shape, is_new] = shapes_.try_emplace(std::move(accessors));
        // A null shape is stored as well, so the same points or lines are not read again.
        if (is_new) shape->second = read_primitive(document_, primitive);
        return shape->second;
    }

    ComponentTemplate read_component(const Json& json) {
        document_.charge(sizeof(ComponentTemplate));
        ComponentTemplate component{.kind = text(json, "kind")};
        for (const auto& [name, value] : member(json, "texts").items())
            component.texts[name] = value.get<std::string>();
        for (const auto& [name, value] : member(json, "numbers").items()) component.numbers[name] = finite(value);
        for (const auto& [name, index] : member(json, "materials").items()) {
            component.materials[name] = materials_.material(index);
        }
        for (const auto& [name, indices] : member(json, "textures").items()) {
            // Created before the loop, so that an empty list keeps its name. A null index stays in
            // the list as a null texture, which keeps the positions of the others.
            std::vector<TexturePtr>& textures = component.textures[name];
            for (const Json& index : indices) textures.push_back(materials_.texture(index));
        }
        return component;
    }

    Document& document_;
    MaterialReader materials_;
    AnimationReader animation_;
    std::vector<bool> placed_;
    std::map<std::size_t, std::vector<Surface>> meshes_;
    std::map<std::vector<std::size_t>, MeshPtr> shapes_;
};

void check_extensions(const Json& json) {
    // Extensions that a document uses but does not require are not looked at, since it can be read
    // without them.
    for (const Json& extension : member(json, "extensionsRequired")) {
        const auto& name = extension.get_ref<const std::string&>();
        if (std::ranges::count(kUnderstoodExtensions, name) == 0) throw Error("it needs the extension {}", name);
    }
}

}  // namespace

NodeTemplate read_model(Source source, std::string root_name) {
    try {
        Document document(std::move(source));
        check_extensions(document.json());
        NodeTemplate root = SceneReader(document).read();
        // `root_name` is moved from once the reading is done, so the handler below still has it
        // for its message.
        root.name = std::move(root_name);
        return root;
    } catch (const std::exception& failure) {
        throw Error("Cannot read the model \"{}\": {}", root_name, failure.what());
    }
}

}  // namespace gltf

NodeTemplate read_glb(ByteView file, std::string root_name) {
    return gltf::read_model(gltf::source_of(file), std::move(root_name));
}

}  // namespace tamri
