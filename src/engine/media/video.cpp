/*
 * Decodes pictures in jobs on workers and shows them by a clock that update() moves on once a
 * frame. decode_ahead() lends a Batch to a job, take_pictures() collects it when the job is done,
 * and show_due_picture() moves what is due into the texture. All that belongs to one opening lives
 * in Playback, so stop() ends it by dropping that object, while source_ stays for another
 * prepare(). Signals are raised last in a step, because a listener may replace the Playback.
 */
#include "engine/media/video.hpp"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <deque>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/base/text.hpp"
#include "engine/media/sound_stream.hpp"
#include "engine/scene/clock.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

// A job starts while at most two pictures wait: 2 + 2 fits into four, 3 + 2 does not. So the queue
// holds no more than four.
constexpr std::size_t kPicturesAhead = 4, kPicturesPerJob = 2;
/// How far the time may run past the last picture that came over the network, in seconds.
constexpr double kLongestStarving = 0.5;
/// Further behind than this, in seconds, seeking is quicker than decoding all that lies between.
constexpr double kLongestCatchUp = 3;
constexpr double kForever = std::numeric_limits<double>::infinity();

/// A PNG or JPEG file, as a video that shows it for ever.
class StillReader : public PictureReader {
public:
    explicit StillReader(const fs::path& file) : picture_({0, decode_image(read_file(file))}) {}

    VideoInfo info() const override { return {.duration = kForever}; }
    void seek(double) override {}
    // Hands the picture out once. The next read gives nothing, which marks the video as exhausted
    // and ends the decoding.
    std::optional<TimedPicture> read(double) override { return std::exchange(picture_, std::nullopt); }

private:
    std::optional<TimedPicture> picture_;
};

std::unique_ptr<PictureReader> open_reader(const MediaSource& source, std::stop_token stop) {
    const std::string suffix = to_lower(fs::path(source.address).extension().string());
    if (source.kind == MediaSource::Kind::File && (suffix == ".png" || suffix == ".jpg" || suffix == ".jpeg")) {
        return std::make_unique<StillReader>(source.address);
    }
    return codecs().open_pictures(source, std::move(stop));
}

/// One job's worth of decoding. While the job runs, all of it belongs to the job.
struct Batch {
    MediaSource source;
    std::unique_ptr<PictureReader> reader;
    double time = 0;
    bool seek = false;

    std::vector<TimedPicture> pictures;
    bool exhausted = false;
    std::optional<std::string> failure;

    // The try covers the whole body, so an error in opening, seeking or reading ends up in
    // `failure` for take_pictures() to report, instead of leaving the job.
    void decode(std::stop_token stop) try {
        if (!reader) reader = open_reader(source, std::move(stop));
        if (seek) reader->seek(time);
        exhausted = false;
        while (!exhausted && pictures.size() < kPicturesPerJob) {
            std::optional<TimedPicture> picture = reader->read(time);
            exhausted = !picture;
            if (picture) pictures.push_back(std::move(*picture));
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
};

/// 0 for a camera that does not say how it is mounted.
int sensor_rotation(const std::string& device) {
    const int camera = ::open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (camera < 0) return 0;
    v4l2_control control{.id = V4L2_CID_CAMERA_SENSOR_ROTATION, .value = 0};
    const bool told = ::ioctl(camera, VIDIOC_G_CTRL, &control) == 0;
    ::close(camera);
    return told ? control.value : 0;
}

}  // namespace

// The batch and the job state are shared with the running job, which may outlive this object. The
// next opening makes new ones, so a late result cannot mix with another video.
struct VideoPlayer::Playback {
    enum class Job { None, Running, Done };

    ~Playback() { stop.request_stop(); }

    std::shared_ptr<Batch> batch = std::make_shared<Batch>();
    std::shared_ptr<Job> job = std::make_shared<Job>(Job::None);
    std::stop_source stop;

    std::optional<VideoInfo> info;  ///< once prepared
    std::deque<TimedPicture> pictures;
    double decoded_until = 0;
    bool exhausted = false;
    bool must_seek = false;
    bool shows_nothing_yet = true;  ///< since opening or seeking
    std::optional<SoundStream> sound;
};

VideoPlayer::VideoPlayer() : texture_(std::make_shared<Texture>(Image(1, 1), Texture::Filter::Linear)) {}
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::open(std::string address) {
    const std::string lower = to_lower(address);
    const bool web = lower.starts_with("http://") || lower.starts_with("https://");
    if (lower.starts_with("file://")) address.erase(0, std::string_view("file://").size());
    open_source({web ? MediaSource::Kind::Web : MediaSource::Kind::File, std::move(address)});
}

void VideoPlayer::open_source(MediaSource source) {
    stop();
    source_ = std::make_unique<const MediaSource>(std::move(source));
    prepare();
}

void VideoPlayer::prepare() {
    if (playback_ || !source_) return;
    playback_ = std::make_unique<Playback>();
    playback_->batch->source = *source_;
    // seek() stores its time even when nothing is open. After stop() and seek(5), the first batch
    // therefore starts by seeking to 5.
    playback_->must_seek = time_ > 0;
    decode_ahead();
}

VideoInfo* VideoPlayer::prepared_info() const {
    if (!playback_) return nullptr;
    std::optional<VideoInfo>& info = playback_->info;
    return info ? &*info : nullptr;
}

bool VideoPlayer::is_prepared() const {
    return prepared_info() != nullptr;
}

double VideoPlayer::duration() const {
    const VideoInfo* info = prepared_info();
    return info ? info->duration : 0;
}

double VideoPlayer::frame_rate() const {
    const VideoInfo* info = prepared_info();
    return info ? info->frame_rate : 0;
}

void VideoPlayer::play() {
    if (playing_ || !source_) return;
    prepare();
    if (is_prepared() && time_ >= duration()) seek(0);
    playing_ = true;
    // Marks this frame as counted, so that an update() later in the same frame does not add time
    // from before the start.
    timed_frame_ = frame_clock().frame;
    Playback& p = *playback_;  // prepared above, as there is a source
    if (p.sound) p.sound->set_playing(true);
}

void VideoPlayer::pause() {
    playing_ = false;
    if (!playback_) return;
    Playback& p = *playback_;
    if (p.sound) p.sound->set_playing(false);
}

void VideoPlayer::stop() {
    playing_ = false;
    playback_.reset();
    time_ = 0;
}

void VideoPlayer::seek(double time) {
    // A negative time or NaN fails the comparison and becomes 0. Before the video is prepared
    // there is no upper bound.
    time = time > 0 ? std::min(time, is_prepared() ? duration() : kForever) : 0;
    if (std::exchange(time_, time) == time || !playback_) return;
    timed_frame_ = frame_clock().frame;
    Playback& p = *playback_;
    p.pictures.clear();
    p.decoded_until = time;
    p.exhausted = false;
    // must_seek also makes take_pictures() discard a batch that is still being decoded for the old
    // place. shows_nothing_yet lets the first new picture through even if its time is a little
    // later than the one sought.
    p.must_seek = p.shows_nothing_yet = true;
    if (p.sound) p.sound->jump(time);
    // Does nothing while a job runs; must_seek then waits for a later update().
    decode_ahead();
}

/// Each step may raise a signal, whose listener may stop the player or open another video.
void VideoPlayer::update() {
    // Every step looks at playback_ afresh, since the one before may have reset or replaced it.
    if (playback_ && *playback_->job == Playback::Job::Done) take_pictures();
    if (VideoInfo* info = prepared_info(); info && playing_) advance(*info);
    if (is_prepared()) show_due_picture();
    if (playback_) decode_ahead();
}

void VideoPlayer::decode_ahead() {
    Playback& p = *playback_;
    if (*p.job != Playback::Job::None || p.exhausted || p.pictures.size() + kPicturesPerJob > kPicturesAhead) return;
    const bool live = source_->kind == MediaSource::Kind::Camera;
    p.batch->time = live ? -kForever : time_;
    // With pictures decoded up to 10 s and the time at 13.5 s, the gap exceeds 3 s and the reader
    // seeks. The exchange stands first so that a requested seek is taken off the list in any case.
    // A camera is not sought.
    p.batch->seek = (std::exchange(p.must_seek, false) || time_ > p.decoded_until + kLongestCatchUp) && !live;
    *p.job = Playback::Job::Running;
    // Captures copies and not `this`, so the player may be destroyed while the job runs.
    workers().submit([batch = p.batch, job = p.job, stop = p.stop.get_token()](const std::stop_token&) {
        batch->decode(stop);
        workers().post([job] { *job = Playback::Job::Done; });
    });
}

void VideoPlayer::take_pictures() {
    Playback& p = *playback_;
    *p.job = Playback::Job::None;
    std::vector<TimedPicture> pictures = std::exchange(p.batch->pictures, {});
    if (!p.info && !p.batch->failure && pictures.empty()) p.batch->failure = "it has no pictures";
    // The reason is copied, because stop() destroys the batch that holds it.
    if (const std::optional<std::string> reason = p.batch->failure) {
        console_error(fmt::format("Cannot play \"{}\": {}", source_->address, *reason));
        stop();
        failed.emit(*reason);
        return;
    }
    if (p.must_seek) return;  // they are from before the seek

    p.exhausted = p.batch->exhausted;
    if (!pictures.empty()) p.decoded_until = pictures.back().time;
    std::ranges::move(pictures, std::back_inserter(p.pictures));
    if (p.info) return;

    // The reader may be used here because no job is running at this point.
    p.info = p.batch->reader->info();
    // The time starts to count from the next frame, so the wait for the first pictures is not
    // added to it.
    timed_frame_ = frame_clock().frame;
    if (with_sound && p.info->has_sound) {
        p.sound.emplace(*source_);
        p.sound->jump(time_);
        p.sound->set_playing(playing_);
    }
    // The texture has its picture before `prepared` is raised. A listener to picture_shown may
    // have stopped the player meanwhile, hence the test that follows.
    show_due_picture();
    if (is_prepared()) prepared.emit();
}

void VideoPlayer::advance(VideoInfo& info) {
    Playback& p = *playback_;
    // Some files do not say how long they are.
    if (p.exhausted && info.duration == kForever && info.frame_rate > 0) {
        // The last picture lasts one frame: at 25 frames a second and a last time of 9.96 the
        // duration becomes 10. The reference leads into Playback, so duration() gives the new
        // value from here on.
        info.duration = p.decoded_until + 1 / info.frame_rate;
    }
    // If the last picture from the web is at 8 s, the time stops soon after 8.5 s and the sound is
    // muted until more arrives.
    const bool starving =
        source_->kind == MediaSource::Kind::Web && !p.exhausted && time_ > p.decoded_until + kLongestStarving;
    if (timed_frame_ != frame_clock().frame && !starving) time_ += media_delta();
    if (time_ < duration()) {
        if (p.sound) p.sound->follow(time_, starving ? 0 : volume);
        return;
    }
    if (loop) {
        // Keeps what ran over the end: 10.02 in a video of 10 s goes on at 0.02.
        seek(std::fmod(time_, duration()));
    } else {
        time_ = duration();
        pause();
    }
    ended.emit();
}

void VideoPlayer::show_due_picture() {
    Playback& p = *playback_;
    const bool live = source_->kind == MediaSource::Kind::Camera;
    std::optional<Image> due;
    // Passes over pictures that are already late. With 1.00, 1.04 and 1.08 waiting at 1.05, the
    // first is dropped, the second shown and the third kept. A camera has no timetable, so its
    // newest picture wins.
    while (!p.pictures.empty() && (p.pictures.front().time <= time_ || p.shows_nothing_yet || live)) {
        due = std::move(p.pictures.front().image);
        p.pictures.pop_front();
        p.shows_nothing_yet = false;
    }
    if (!due) return;
    texture_->set_image(std::move(*due));
    picture_shown.emit();
}

std::vector<std::string> CameraCapture::devices() {
    std::vector<std::string> devices;
    std::error_code ignored;
    // With the error code, an unreadable directory gives an empty list instead of an exception.
    for (const fs::path& path : fs::directory_iterator("/dev", ignored)) {
        if (path.filename().string().starts_with("video")) devices.push_back(path);
    }
    // Directory order is unspecified, so sorting settles which camera is first. It compares text:
    // "/dev/video10" comes before "/dev/video2".
    std::ranges::sort(devices);
    return devices;
}

void CameraCapture::capture(std::string device) {
    if (device.empty()) {
        const std::vector<std::string> all = devices();
        device = all.empty() ? "/dev/video0" : all.front();
    }
    std::error_code ignored;
    const bool stand_in = fs::is_regular_file(device, ignored);
    rotation_ = stand_in ? 0 : sensor_rotation(device);
    loop = true;
    // Must be set before the video is prepared, as take_pictures() reads it then.
    with_sound = false;
    open_source({stand_in ? MediaSource::Kind::File : MediaSource::Kind::Camera, std::move(device)});
    play();
}

}  // namespace tamri
