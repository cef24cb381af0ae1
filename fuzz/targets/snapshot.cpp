/*
 * Reads a camera, button states and model states from bytes, applies them to an open scene as a
 * bookmark, taps the scene and revokes the command. One viewer serves every input, and stay_in
 * opens the skeleton again only when its scene has changed. The order in which seeds writes the
 * three objects must be the order in which run reads them.
 */
#include "data/object_bytes.hpp"
#include "drive/driver.hpp"
#include "engine/render/screen.hpp"
#include "fuzz/viewer.hpp"
#include "views/scene_command.hpp"

namespace tamri::fuzz {
namespace {

/// An input is the three snapshots of a bookmark in a row. They are brought back into a scene, which is then used.
class Snapshot : public Target {
public:
    Texts seeds() override {
        viewer_.stay_in(Viewer::kSkeleton);
        Texts seeds;
        for (const char* command : {"selectModels", "alphaOther", "hideOther"}) {
            viewer_.send(host_command(command, "Femur_L,Tibia_L"));
            viewer_.frames(2);
            SceneBtnState buttons;
            // Only the second seed has this flag set, as one seed is stored by then.
            buttons.isSplitBtnUI = seeds.size() == 1;
            buttons.rightIndexUIFlags = {{1, true}};
            buttons.rightIndexUIIndexs = {{1, {{0, 1}, {2}}}};
            ObjectWriter writer;
            writer.write(CameraParams());
            writer.write(buttons);
            writer.write(SceneModelState());
            seeds.emplace_back(as_text(writer.finish()));
        }
        return seeds;
    }

    void run(const std::string& input) override {
        viewer_.stay_in(Viewer::kSkeleton);
        accepts([&] {
            ObjectReader reader(as_bytes(input));
            // The camera and the buttons are read in statements of their own, because C++ does not
            // fix the order in which arguments are evaluated. If any of the three cannot be read,
            // no command is made and the scene stays as it was.
            const auto camera = reader.read<CameraParams>();
            const auto buttons = reader.read<SceneBtnState>();
            PlayerCommand command(reader.read<SceneModelState>(), buttons, camera);
            command.ReadBookMark();
            viewer_.tap(screen().size() / 2.f);
            command.RevocationCommand();
        });
    }

private:
    Viewer viewer_;
};

}  // namespace

std::unique_ptr<Target> snapshot_target() {
    return std::make_unique<Snapshot>();
}

}  // namespace tamri::fuzz
