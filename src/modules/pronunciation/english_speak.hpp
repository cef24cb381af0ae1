#pragma once

#include "engine/media/sound.hpp"
#include "engine/ui/graphics.hpp"

namespace tamri {

class Archive;

/// Speaks English names, from an archive that has a clip for each. It opens that when the first is asked for.
class EnglishSpeak : public Component {
public:
    static inline Handle<EnglishSpeak> instance;

    // Set by the scene, as far as it has them.
    Handle<SoundPlayer> curAudioSound;
    Handle<ui::Label> english;      ///< in the info panel
    Handle<ui::Label> signenglish;  ///< of a label
    Handle<Node> speakBtn;

    void PrefLoadAudio();
    void PlaySignAudio();
    /// A side's mark, as in "Biceps_L", is no part of a clip's name.
    void PlayAssetClip(std::string name);
    Task<> LoadAudio();

    // For clips that do not lie in the archive.

    /// Shows the button only if "`name`.mp3" lies in the data folder.
    void CheckHasAudioClip(const std::string& name);
    Task<> PlayEnglishClip(std::string uri);
    /// Unpacks a zip, if it is there, into its own folder, and deletes it once `done` has been called.
    void UnZip(const std::string& path, const std::function<void()>& done);

    void awake() override { instance = this; }

private:
    Task<> play_from_archive(std::string name);

    std::shared_ptr<Archive> voiceAB;
    TaskHandle request_;
};

}  // namespace tamri
