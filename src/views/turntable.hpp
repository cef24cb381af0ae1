#pragma once

#include <sigc++/signal.h>
#include <boost/describe/class.hpp>

#include "engine/render/camera.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {

class GifEncoder;

/// The host's request for a GIF.
struct GIFConfig {
    std::string quality;    ///< "bestQ", "midQ" or "fasterQ"
    std::string speed;      ///< "quickS", "midS" or "slowS"
    std::string loopType;   ///< "loop" or "pingpong"
    std::string direction;  ///< "rotateX" turns the body about its upright axis, "rotateY" head over heels
};
BOOST_DESCRIBE_STRUCT(GIFConfig, (), (quality, speed, loopType, direction))

/// One recording: it turns the camera's pivot, films the turn, and has a worker make the file.
/// Destroying it gives the recording up.
class RecordGIF : public Component {
public:
    enum class Stage { Recording, Recorded, Saving };

    int GIFWidth = 540;
    int GIFHeight = 960;
    float gameTimingToStopRecord = 3;  ///< the seconds of one turn
    int quality = 75;                  ///< a lower one gives finer colours
    int fps = 5;
    int loop = 0;             ///< how often the GIF repeats; 0 for ever
    bool autoAspect = false;  ///< the height follows from the camera's proportions
    std::string optionalGifFileName = "ShareGif";
    Handle<Camera> mCamera;  ///< the main one if empty
    Vec3 fromRotation{0}, toRotation{0};
    bool isPingpong = false;  ///< the turn goes there and back

    sigc::signal<void(Stage stage, float fraction)> progressed;

    void SetRecordSettings(bool aspect, int width, int height, float duration, int frame_rate, int repeats,
                           int colours);
    void SetGifFileName(std::string name) { optionalGifFileName = std::move(name); }

    /// Records, and gives the path of the file. Throws Error.
    Task<std::string> StartRecordGIF();

    void on_destroy() override { end_turn(); }

private:
    float length() const { return gameTimingToStopRecord * (isPingpong ? 2 : 1); }
    void turn_to(float seconds) const;
    void end_turn();
    Task<> film(GifEncoder& encoder, Camera& camera);

    Handle<Node> pivot_;  ///< while it turns
    Quat pivot_before_{1, 0, 0, 0};
};

/// Takes the requests for a GIF of the turning body, shows their progress, and tells the host "gifOk".
class GIFControllerSetting : public Component {
public:
    static inline Handle<GIFControllerSetting> instance;

    // Set by the scene, as far as it has them.
    Handle<Node> oldLogo, gifLogo;
    Handle<Node> processUIMana;
    Handle<ui::Label> textProcess, textTip;
    Handle<ui::Panel> progress_bar;

    /// Deletes all earlier GIFs, and gives up a recording that is under way. `config` is a GIFConfig as JSON.
    void GenGif(const std::string& config);
    /// Runs a preset request.
    void Test(std::string_view name);

    void awake() override { instance = this; }
    void update() override;

private:
    void Init();
    void ConfigAndGenerateGif(const GIFConfig& configInfo);
    Task<> generate();
    void show_progress(RecordGIF::Stage stage, float fraction);
    void end_recording();

    Handle<RecordGIF> record;
    TaskHandle recording_;
};

}  // namespace tamri
