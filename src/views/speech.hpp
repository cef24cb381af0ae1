#pragma once

#include <memory>

#include "engine/ui/controls.hpp"

namespace tamri {

class Microphone;

/// Push to talk: it records while its button is held, has the speech service recognise that, and puts the text into
/// the search field as if it had been typed. The button is hidden until the service has given a token.
class ASRTools : public Component {
public:
    ASRTools();
    ~ASRTools() override;

    // Set by the scene. The button lies below this node, which stays on.
    Handle<ui::Button> button;
    Handle<ui::Field> inputField;

    float delay = 0.2f;       ///< how long the button is held before the recording starts
    float speechTimeOut = 5;  ///< the longest recording

    /// Empties a folder.
    static void DelectDir(const std::string& path);

    void start() override;
    void update() override;
    void on_disable() override;

private:
    Task<> request_token();
    void StartSpeech();
    /// Gives the recording that was under way, if any.
    std::unique_ptr<Microphone> stopSpeech();
    Task<> startIdentify(std::unique_ptr<Microphone> recording);
    /// The path of the WAV file; empty after a failure.
    std::string save(Microphone& recording) const;
    Task<std::string> AsrData(std::string path);
    /// Writes into the field without having the search look for it.
    void show_status(const ui::Phrase& status);

    std::optional<std::string> token;
    std::string savePath;
    bool isDown = false;
    double lastIsDownTime = 0;  ///< of the press, and then of the recording's start
    std::unique_ptr<Microphone> microphone_;
    TaskHandle recognition_;
};

}  // namespace tamri
