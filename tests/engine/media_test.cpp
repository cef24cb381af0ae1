/*
 * Checks sound, video, microphone and GIF output by encoding small samples and looking at what
 * comes back. tone() marks a moment in time by where silence ends, and numbered_picture() hides a
 * frame's number in its colour, so timing can be read from the decoded result. Two clocks matter
 * here: frames_for() moves the viewer's time, while comes_true() keeps it still and waits in real
 * time for devices and workers. No sound device can be opened unless a test first calls
 * plug_in_files().
 */
#include <numbers>

#include "engine/base/error.hpp"
#include "engine/media/gif_encoder.hpp"
#include "engine/media/microphone.hpp"
#include "engine/media/sound.hpp"
#include "engine/media/video.hpp"
#include "engine/media/voice.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"
#include "services/server.hpp"
#include "support/engine_test.hpp"
#include "support/near.hpp"
#include "support/present.hpp"

namespace tamri {
namespace {

using namespace ::testing;

// A third of the tone's peak of 12000, which leaves room for the losses of the codecs.
constexpr int kLoud = 4000;

/// Silence, and from `onset` on a tone.
Samples tone(double seconds, double onset = 0) {
    Samples sound{.rate = 22050};
    for (int i = 0; i < seconds * sound.rate; ++i) {
        const double time = static_cast<double>(i) / sound.rate;
        sound.values.push_back(time < onset ? 0 : 12000 * std::sin(2 * std::numbers::pi * 440 * time));
    }
    return sound;
}

/// Its red tells the frame's number; the top left is blue.
Image numbered_picture(int frame) {
    // One frame is a step of 0.04 in red. Frame 7 has 0.28, and number_of() multiplies by 25 and
    // rounds, so it bears an error of almost 0.02.
    Image picture(70, 48, {frame / 25.f, 0.5f, 0, 1});
    // Row 0 is the bottom one, so the block of 16 by 16 runs from row 47 down to 32.
    for (int i = 0; i < 16 * 16; ++i) picture.set(i % 16, 47 - i / 16, colors::kBlue);
    return picture;
}

int number_of(const Image& picture) {
    return std::lround(picture.at(50, 10).r * 25);
}

class MediaTest : public EngineTest {
protected:
    // Names a driver that does not exist, so opening a device fails and the tests do not depend on
    // the machine's sound card.
    MediaTest() { setenv("SDL_AUDIODRIVER", "absent", 1); }

    /// A sound card that writes to one file and records from another.
    void plug_in_files() {
        // To be called before anything opens a device, as SDL reads these when it starts its
        // audio.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (folder / "heard").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (folder / "spoken").c_str(), 1);
    }

    /// Lets the device and the workers go on while the viewer's time stands still.
    bool comes_true(const std::function<bool()>& condition) {
        // The deadline is in real time, for the viewer's own time does not move in this loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // A frame of no length still hands over finished work but advances no player.
            engine.frame(0);
            workers().wait_for_result(deadline);
        }
        return true;
    }

    bool tone_heard() {
        const Bytes heard = read_file(folder / "heard");
        // Reads the file as raw 16-bit samples while the device may still be writing; a last odd
        // byte is left out.
        const std::span values(reinterpret_cast<const std::int16_t*>(heard.data()), heard.size() / 2);
        return std::ranges::any_of(values, [](int value) { return value > kLoud; });
    }

    /// Two seconds, of ten frames each.
    std::string film() {
        // At ten frames a second, frame n is on show from n / 10 s to (n + 1) / 10 s.
        write_file(folder / "a:film.mp4", encode_mp4({70, 48, 10, 20, numbered_picture, tone(2)}));
        return folder / "a:film.mp4";
    }

    bool shows(const VideoPlayer& player, int frame) {
        // The picture is decoded on a worker and may lag behind the player's time, so this waits
        // for it.
        return comes_true([&] { return player.is_prepared() && number_of(player.texture()->image()) == frame; });
    }

    Node& node = make_node("player");
};

TEST_F(MediaTest, EachSoundFormatKeepsItsTimingAlsoAfterASeek) {
    for (const SoundFormat format : {SoundFormat::Wav, SoundFormat::Mp3, SoundFormat::Ogg}) {
        const SoundClipPtr clip = make_sound(encode_sound(tone(5, 4), format));
        // Lossy formats may pad the sound, hence the tolerance.
        EXPECT_NEAR(clip->duration, 5, 0.08);
        EXPECT_NEAR(decode_sound(*clip->file).duration(), 5, 0.03);

        const auto reader = codecs().open_sound({.bytes = clip->file}, {});
        Voice voice;
        // Jumps ahead, back and ahead again with the same voice and reader, so sound left over
        // from the last place would show. From 3.5 s the tone starts after 0.5 s; from 0 it is not
        // reached within the second that is mixed, so the search ends at 1.
        for (const double start : {3.5, 0.0, 3.2}) {
            voice.jump(start);
            voice.fill(*reader);
            std::vector<StereoSample> mix(kMixRate);
            voice.play(mix);
            const auto onset = std::ranges::find_if(mix, [](StereoSample sample) { return sample.left > kLoud; });
            EXPECT_NEAR(1.0 * (onset - mix.begin()) / kMixRate, std::min(4 - start, 1.0), 0.01)
                << int(format) << " " << start;
        }
    }
    EXPECT_THROW(make_sound(Bytes(500, 'x')), Error);
    EXPECT_THROW(make_sound(Bytes()), Error);
}

TEST_F(MediaTest, AVoiceKeepsToTheViewersClockOnAFastOrSlowDevice) {
    // The device takes a fixed number of samples for each sixtieth of a second, and follow() tells
    // the voice the viewer's time, from which it must not stray within a minute. The slowest
    // device is allowed a larger error.
    for (const int samples_per_frame : {799, 801, 700}) {
        const auto reader = codecs().open_sound({.bytes = make_sound(tone(61))->file}, {});
        Voice voice;
        std::vector<StereoSample> mix(samples_per_frame);
        for (int frame = 1; frame <= 3600; ++frame) {
            if (voice.hungry()) voice.fill(*reader);
            voice.play(mix);
            voice.follow(frame / 60.0);
            ASSERT_NEAR(voice.time(), frame / 60.0, samples_per_frame == 700 ? 0.05 : 0.01);
        }
    }
}

TEST_F(MediaTest, ASoundRunsByViewerTimeWithoutADevice) {
    auto& player = node.add<SoundPlayer>();
    int ends = 0;
    player.ended.connect([&] { ++ends; });
    // Stops scaled time, which a sound must not heed.
    frame_clock().scale = 0;
    player.play(make_sound(tone(1)));
    frames_for(0.5f);
    player.pause();
    frames_for(1);
    EXPECT_NEAR(player.time(), 0.5, 1e-4);

    player.loop = true;
    player.play();
    // 0.5 s + 0.75 s wraps round the clip of 1 s to 0.25 s.
    frames_for(0.75f);
    EXPECT_NEAR(player.time(), 0.25, 1e-4);
    player.loop = false;
    player.seek(0.9);
    frames_for(0.2f);
    // At its end the sound goes back to 0. The single notice shows that the earlier round of the
    // loop sent none.
    EXPECT_EQ(std::tuple(player.playing(), player.time(), ends), std::tuple(false, 0, 1));

    player.play();
    node.set_active(false);
    EXPECT_FALSE(player.playing());
}

TEST_F(MediaTest, ASoundReachesTheDevice) {
    plug_in_files();
    auto& player = node.add<SoundPlayer>();
    player.set_clip(make_sound(tone(10, 8)));
    player.seek(9);
    player.play();
    EXPECT_TRUE(comes_true([&] { return tone_heard(); }));
}

TEST_F(MediaTest, AVideosSoundReachesTheDevice) {
    plug_in_files();
    auto& player = node.add<VideoPlayer>();
    player.open(film());
    // Called before the film is ready, so the player has to remember it until then.
    player.play();
    EXPECT_TRUE(comes_true([&] { return player.is_prepared() && tone_heard(); }));
}

TEST_F(MediaTest, TheMicrophoneGivesAWavFileOfTheFullLength) {
    EXPECT_FALSE(Microphone(1, 16000).present());
    plug_in_files();
    write_file(folder / "spoken", Bytes(2048, 0x11));
    Microphone microphone(10, 16000);
    ASSERT_TRUE(comes_true([&] { return microphone.recorded() > 0; }));
    const Bytes wav = encode_sound(microphone.finish(), SoundFormat::Wav);
    // 10 s at 16000 samples of two bytes are 320000 bytes, after a header of 44.
    ASSERT_EQ(wav.size(), 320'044);
    // 45 bytes are the header and the first byte that was recorded.
    EXPECT_EQ(to_base64(ByteView(wav).first(45)), "UklGRiTiBABXQVZFZm10IBAAAAABAAEAgD4AAAB9AAACABAAZGF0YQDiBAAR");
    // What was not recorded by the time of finish() is filled with silence.
    EXPECT_EQ(wav.back(), 0);
}

TEST_F(MediaTest, AVideoPreparesPlaysSeeksAndEnds) {
    auto& player = node.add<VideoPlayer>();
    int prepared = 0, ends = 0;
    player.prepared.connect([&] { ++prepared; });
    player.ended.connect([&] { ++ends; });
    player.open(film());
    ASSERT_TRUE(shows(player, 0));
    EXPECT_EQ(std::tuple(prepared, player.duration(), player.frame_rate()), std::tuple(1, 2, 10));
    EXPECT_THAT(player.texture()->image().at(4, 44), IsWithin(0.05f, colors::kBlue));

    player.play();
    frames_for(0.75f);
    EXPECT_TRUE(shows(player, 7));
    player.pause();
    // Aims at the middle of a frame, 1.65 s for frame 16, so that rounding cannot pick its
    // neighbour. The second seek goes backwards.
    for (const int frame : {16, 3}) {
        player.seek(frame / 10.0 + 0.05);
        frames(10);
        EXPECT_TRUE(shows(player, frame));
    }
    player.play();
    frames_for(2);
    // Unlike a sound, a finished video stays at its end and shows its last frame; playing again
    // starts it over.
    EXPECT_EQ(std::tuple(ends, player.playing(), player.time()), std::tuple(1, false, 2));
    EXPECT_TRUE(shows(player, 19));
    player.play();
    EXPECT_TRUE(shows(player, 0));
}

TEST_F(MediaTest, AVideoLoopsFromTheWeb) {
    const std::string file = film();
    services::Server server;
    server.start([&](const services::Request&) { return services::Reply{.content_type = "video/mp4", .file = file}; });
    auto& player = node.add<VideoPlayer>();
    int ends = 0;
    player.ended.connect([&] { ++ends; });
    player.loop = true;
    player.open(server.base_address() + "film.mp4");
    player.play();
    // A looping video sends its notice at the end of a round. The time then tells that the second
    // round has reached frame 3.
    ASSERT_TRUE(frames_until([&] { return ends == 1 && player.time() > 0.32; }));
    EXPECT_TRUE(shows(player, 3));
}

TEST_F(MediaTest, WhatIsNoVideoFailsAndAPlaylistIsNotFollowed) {
    write_file(folder / "real.mp4", read_file(film()));
    // Names a film that exists and plays, so following the list would succeed and be noticed.
    write_file(folder / "list.mp4", "ffconcat version 1.0\nfile real.mp4\n");
    write_file(folder / "cut.mp4", ByteView(read_file(folder / "real.mp4")).first(300));
    auto& player = node.add<VideoPlayer>();
    for (const std::string& address : {folder / "missing.mp4", folder / "list.mp4", folder / "cut.mp4",
                                       "concat:" + folder / "real.mp4", std::string("http://127.0.0.1:1/film.mp4")}) {
        player.open(address);
        player.play();
        // Also ends if the video wrongly gets ready, so that the check below fails without a long
        // wait.
        ASSERT_TRUE(frames_until([&] { return !player.playing() || player.is_prepared(); }));
        EXPECT_TRUE(logged("Cannot play \"" + address)) << address;
    }
}

TEST_F(MediaTest, AStoppedVideoSendsNoLateNotice) {
    auto& player = node.add<VideoPlayer>();
    player.prepared.connect([] { ADD_FAILURE(); });
    player.open(film());
    // Stops while a worker may still be opening the film; a result that comes in later has to be
    // dropped.
    player.stop();
    ASSERT_TRUE(frames_until([] { return !workers().busy(); }));
    // With the workers done, these frames would deliver any notice still under way.
    frames(2);
    EXPECT_FALSE(player.is_prepared());
}

TEST_F(MediaTest, APictureOrAVideoStandsInForTheCamera) {
    auto& camera = node.add<CameraCapture>();
    write_file(folder / "code.png", encode_png(numbered_picture(22)));
    camera.capture(folder / "code.png");
    EXPECT_TRUE(shows(camera, 22));
    // A still picture has no end, however long it is shown.
    frames_for(5);
    EXPECT_TRUE(camera.playing());

    camera.capture(film());
    ASSERT_TRUE(shows(camera, 0));
    // The film starts over by itself: 2.45 s is 0.45 s into the second round, frame 4.
    frames_for(2.45f);
    EXPECT_TRUE(shows(camera, 4));

    bool failed = false;
    camera.failed.connect([&](const std::string&) { failed = true; });
    camera.capture("/dev/null");
    EXPECT_TRUE(frames_until([&] { return failed; }));
}

TEST_F(MediaTest, AGifHasEveryFrameInItsOwnColours) {
    struct Recorder : Component {};
    // Twice the size of the pictures, so they are scaled. Five frames a second put them 0.2 s
    // apart.
    GifEncoder gif({.width = 140, .height = 96, .frame_rate = 5});
    for (int frame = 0; frame < 4; ++frame) gif.add(numbered_picture(frame * 5));
    const TaskHandle saving = node.add<Recorder>().run(gif.save(folder / "turn.gif"));
    ASSERT_TRUE(frames_until([&] { return !saving.running(); }));
    EXPECT_EQ(gif.progress(), 1);

    EXPECT_THAT(read_text_file(folder / "turn.gif"), AllOf(StartsWith("GIF89a"), HasSubstr("NETSCAPE2.0")));
    const auto reader = codecs().open_pictures({MediaSource::Kind::File, folder / "turn.gif"}, {});
    for (int frame = 0; frame < 4; ++frame) {
        const TimedPicture picture = present(reader->read(-1));
        EXPECT_NEAR(picture.time, frame * 0.2, 1e-6);
        EXPECT_EQ(picture.image.width, 140);
        EXPECT_EQ(number_of(picture.image), frame * 5);
        EXPECT_THAT(picture.image.at(4, 90), IsWithin(0.05f, colors::kBlue));
    }
    // After the four frames there must be no more.
    EXPECT_FALSE(reader->read(-1));
}

}  // namespace
}  // namespace tamri
