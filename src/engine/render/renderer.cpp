/*
 * Draws the running cameras and overlays, and repaints only what has changed. Each camera has a
 * View that keeps its last picture with a signature of what it was painted from; a new signature
 * brings a quick draft, and a view at rest is painted once more, finely. A frame first brings the
 * views up to date, then gathers overlays and cameras into layers from back to front, and last
 * composes these onto the host's framebuffer or onto an own screen, where only damaged regions are
 * drawn again. Parts holds all this state, and its context must be current before any drawing.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <limits>
#include <list>

#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/render/changes.hpp"
#include "engine/render/gl/offscreen_context.hpp"
#include "engine/render/gl/quad_pass.hpp"
#include "engine/render/gl/view_painter.hpp"
#include "engine/scene/clock.hpp"

namespace tamri {
namespace {

/// A view that has not changed for this long is at rest. The pauses between the events of a drag are shorter.
constexpr double kSecondsToRest = 0.2;
constexpr int kUsualSamples = 4;

// Draft is for a view that has just changed, Fine for one at rest and for the capture of a single
// camera, Exact for an exact capture of the screen.
enum class Grade { Draft, Fine, Exact };

/// The shortcuts that pay on one kind of driver.
struct Tuning {
    gl::Quality draft;
    gl::Quality fine;
    gl::Quality exact;
    // Whether drafts may be multisampled too; see quality().
    bool smooth_drafts;
    int band_pixels;
    bool keeps_screen;  ///< so that only what has changed on it is composed again
    /// Made on the processor: a software driver compiles a shader for its own mipmaps in every process.
    bool own_mipmaps;
};

// A GPU takes samples and hidden triangles in its stride, and the processor would only hold it up.
constexpr Tuning kForGpu{.draft = {.tolerance = 0.5f},
                         .fine = {.tolerance = 0.15f},
                         .smooth_drafts = true,
                         .band_pixels = std::numeric_limits<int>::max(),
                         .keeps_screen = false,
                         .own_mipmaps = false};
// A fine picture is painted in bands: handed over in smaller portions, fewer of a band's triangles wait in the driver's
// memory at once, and the picture takes no longer.
constexpr Tuning kForSoftware{
    .draft = {.tolerance = 1.3f, .occlusion_cell = 3, .portions = 3, .balls = true, .halves = true},
    .fine = {.tolerance = 0.25f, .occlusion_cell = 1, .portions = 12},
    .exact = {.portions = 12},
    .smooth_drafts = false,
    .band_pixels = 1 << 18,
    .keeps_screen = true,
    .own_mipmaps = true};

/// A running camera's last picture.
struct View {
    Handle<Camera> camera;
    gl::Picture picture;
    std::uint64_t signature = 0;
    // Set while the picture is a draft that still awaits its fine version, and empty otherwise.
    std::optional<double> drafted_at;
    // New at each painting, so that patches and targets can tell that the picture is another one
    // without comparing pixels.
    std::uint32_t revision = 0;

    bool due_to_be_refined() const { return drafted_at && frame_clock().real_time - *drafted_at >= kSecondsToRest; }
};

/// A texture as it was when it was drawn.
struct ShownTexture {
    // Weak, so that remembering a frame keeps no texture alive; one that is gone does not count as
    // outdated.
    std::weak_ptr<Texture> texture;
    std::uint32_t revision;

    bool outdated() const {
        const TexturePtr now = texture.lock();
        return now && now->revision() != revision;
    }
};

/// Cameras or overlays in ascending order; equals stay as they are.
template <class T>
std::vector<T*> in_order(const std::vector<T*>& things) {
    std::vector<T*> sorted;
    // std::invoke reads Camera::order, a field, and calls Overlay::order, a method, in the same
    // way.
    const auto order_of = [](const T* thing) { return std::invoke(&T::order, thing); };
    // The upper bound lies behind things of equal order: a of order 1, b of 0 and c of 1 come out
    // as b, a, c.
    for (T* thing : things) sorted.insert(std::ranges::upper_bound(sorted, order_of(thing), {}, order_of), thing);
    return sorted;
}

/// The cameras that draw into `target`, or onto the screen, in their order.
std::vector<Camera*> cameras_of(const TexturePtr& target) {
    std::vector<Camera*> cameras = in_order(Camera::all());
    std::erase_if(cameras,
                  [&](const Camera* camera) { return camera->target != target || camera->pixel_rect().empty(); });
    return cameras;
}

/// The quads of some overlays, and the camera that comes next, if any does.
struct Layer {
    std::vector<Quad> quads;
    Camera* camera = nullptr;

    bool hides(const gl::Region& region) const {
        // Both colours of the backdrop must be opaque, since a gradient lets something through if
        // either end does.
        if (!camera || !camera->backdrop || camera->backdrop->top.a < 1 || camera->backdrop->bottom.a < 1) return false;
        // Clipping the region to the camera's rectangle leaves it as it is only if it lies wholly
        // inside.
        return region.within(gl::Region::of(camera->pixel_rect())) == region;
    }
};

/// All that is on the screen, from back to front.
std::vector<Layer> gather_layers() {
    const std::vector<Overlay*> overlays = in_order(Overlay::all());
    auto next_overlay = overlays.begin();
    // Goes on from where the last call stopped, so each overlay is painted once. The comparison is
    // strict: with a camera of order 5, an overlay of order 4 goes below it and one of order 5
    // above. The order is 64 bits wide so that the last call's limit lies above every int.
    const auto paint_overlays_below = [&](std::int64_t order) {
        std::vector<Quad> painted;
        for (; next_overlay != overlays.end() && (*next_overlay)->order() < order; ++next_overlay) {
            guarded("painting an overlay", [&] { (*next_overlay)->paint(painted); });
        }
        return painted;
    };
    std::vector<Layer> layers;
    for (Camera* camera : cameras_of(nullptr)) layers.push_back({paint_overlays_below(camera->order), camera});
    // The overlays above the last camera. This layer is there even without cameras, so the list is
    // never empty.
    layers.push_back({paint_overlays_below(std::numeric_limits<std::int64_t>::max())});
    return layers;
}

std::vector<ShownTexture> textures_of(const std::vector<Layer>& layers) {
    std::vector<ShownTexture> shown;
    for (const Layer& layer : layers) {
        for (const Quad& quad : layer.quads) {
            if (quad.texture) shown.push_back({quad.texture, quad.texture->revision()});
        }
    }
    return shown;
}

/// Pixels cannot be copied into one that has several samples.
bool is_multisampled(GLuint framebuffer) {
    GLint sample_buffers = 0;
    // The query is about the bound framebuffer. It stays bound afterwards, so whoever draws next
    // has to bind its own.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    return sample_buffers > 0;
}

std::unique_ptr<gl::OffscreenContext> context_for(Surface surface) {
    if (surface == Surface::Offscreen) return std::make_unique<gl::OffscreenContext>();
    // Stays 0 if the query writes nothing, and then fails the test below as well.
    GLint version = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &version);
    if (version < 3) throw Error("No OpenGL ES 3 to draw with: the host must make a context current first");
    // Null stands for the host's context, which make_current then leaves alone.
    return nullptr;
}

}  // namespace

struct Renderer::Parts {
    explicit Parts(Surface surface) : context(context_for(surface)) {}

    void make_current() const {
        if (context) context->make_current();
    }
    gl::BorrowedContext borrow_context() const {
        // Comes first, because the BorrowedContext has to find the right context current.
        make_current();
        return {};
    }

    gl::Quality quality(Grade grade, const Camera& camera) const;
    void paint(const Camera& camera, glm::ivec2 size, Grade grade, gl::Picture& picture);
    View& view_of(Camera& camera);
    void update_view(Camera& camera, bool may_refine);
    void update_target(const TexturePtr& target, bool may_refine);
    void update_views(bool may_refine);
    void show(Camera& camera, const gl::Region& wanted);
    void show_exactly(const Camera& camera);
    void compose(std::span<const Layer> layers, glm::ivec2 size, const gl::Region& wanted, bool exact = false);
    std::vector<gl::Patch> patches_of(const std::vector<Layer>& layers, glm::ivec2 size);
    /// Returns the own screen.
    gl::Target& update_own_screen(const std::vector<Layer>& layers, glm::ivec2 size, bool exact = false);

    std::unique_ptr<gl::OffscreenContext> context;  ///< first, so that it outlives all GL objects
    // Members are initialised in the order they stand in, so the driver is asked only once
    // context_for has made or checked a context. The stores and the painter below depend on the
    // tuning in turn.
    Tuning tuning = gl::draws_in_software() ? kForSoftware : kForGpu;
    int samples = kUsualSamples;
    gl::TextureStore textures{tuning.own_mipmaps};
    gl::ViewPainter painter{textures, tuning.band_pixels};
    gl::QuadPass quads{textures};
    std::optional<gl::Target> own_screen;
    std::vector<gl::Patch> own_patches;  ///< what it shows; none when that is not known
    std::list<View> views;
    // The keys are only compared, never followed; release_unused drops those that no running
    // camera draws into.
    std::map<const Texture*, std::uint64_t> target_signatures;
    std::vector<ShownTexture> shown_textures;
    gl::Tally last_frame;
};

gl::Quality Renderer::Parts::quality(Grade grade, const Camera& camera) const {
    gl::Quality quality = grade == Grade::Draft ? tuning.draft : grade == Grade::Fine ? tuning.fine : tuning.exact;
    // Otherwise the samples stay at Quality's default. Where they apply, the driver's limit wins:
    // 8 wanted and 4 possible gives 4.
    if (camera.allow_multisampling && (grade != Grade::Draft || tuning.smooth_drafts)) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        quality.samples = std::min(samples, most);
    }
    return quality;
}

void Renderer::Parts::paint(const Camera& camera, glm::ivec2 size, Grade grade, gl::Picture& picture) {
    painter.paint(gl::Viewpoint(camera, size), quality(grade, camera), picture);
}

View& Renderer::Parts::view_of(Camera& camera) {
    const auto found = std::ranges::find_if(views, [&](const View& view) { return view.camera.get() == &camera; });
    // A list keeps this reference valid while views of other cameras are added.
    return found != views.end() ? *found : views.emplace_back(View{.camera = camera});
}

void Renderer::Parts::update_view(Camera& camera, bool may_refine) {
    View& view = view_of(camera);
    // The samples are part of it, so a call of set_antialiasing has the views painted again.
    const std::uint64_t signature = Signature().add(view_signature(camera), samples).value();
    // Stores the new signature and compares the old one in a single step.
    const bool changed = std::exchange(view.signature, signature) != signature;
    // A change at 10.0 s is drafted at once; a frame at 10.1 s paints nothing, and one at 10.3 s
    // paints finely. Another change at 10.15 s would start the wait again.
    if (!changed && !(may_refine && view.due_to_be_refined())) return;

    // After a fine painting it stays empty, so the view is left alone until its signature changes.
    view.drafted_at.reset();
    paint(camera, camera.pixel_rect().size(), changed ? Grade::Draft : Grade::Fine, view.picture);
    // An empty picture would gain nothing from refining, so no further frame is asked for.
    if (changed && !view.picture.filled.empty()) view.drafted_at = frame_clock().real_time;
    view.revision = new_revision();
}

void Renderer::Parts::update_target(const TexturePtr& target, bool may_refine) {
    const std::vector<Camera*> cameras = cameras_of(target);
    Signature contents;
    for (Camera* camera : cameras) {
        update_view(*camera, may_refine);
        // The revision stands for the picture. Viewport and backdrop are added because they matter
        // only when it is shown, on the target.
        contents.add(view_of(*camera).revision, camera->viewport);
        if (camera->backdrop) contents.add(*camera->backdrop);
    }
    // Worked out anew at each call, because the target's revision differs before and after
    // drawing.
    const auto signature = [&] { return Signature(contents).add(target->revision()).value(); };
    if (target_signatures[target.get()] == signature()) return;

    textures.target(target).bind();
    glClear(GL_COLOR_BUFFER_BIT);
    for (Camera* camera : cameras) show(*camera, gl::Region::of(camera->pixel_rect()));
    target->changed();
    // Taken after changed(), so that this drawing does not itself bring on another in the next
    // frame. If something else changes the target, such as draw_into, the signatures differ and
    // the cameras draw again.
    target_signatures[target.get()] = signature();
}

void Renderer::Parts::update_views(bool may_refine) {
    // Targets go before the screen's cameras, whose pictures may show them. A target of two
    // cameras is visited twice, but the second visit finds its signature unchanged and returns.
    for (const Camera* camera : Camera::all()) {
        if (camera->target) update_target(camera->target, may_refine);
    }
    for (Camera* camera : cameras_of(nullptr)) update_view(*camera, may_refine);
}

void Renderer::Parts::show(Camera& camera, const gl::Region& wanted) {
    painter.show(view_of(camera).picture, camera.backdrop, gl::Region::of(camera.pixel_rect()), wanted);
}

/// Into the part `wanted` of the bound framebuffer. For `exact`, the cameras paint anew and take no shortcuts.
void Renderer::Parts::compose(std::span<const Layer> layers, glm::ivec2 size, const gl::Region& wanted, bool exact) {
    // A GPU that draws in tiles relies on the clearing of a whole screen.
    const bool whole = wanted.size() == size;
    // A region that an opaque backdrop will cover needs no clearing.
    if (whole || std::ranges::none_of(layers, [&](const Layer& layer) { return layer.hides(wanted); })) {
        // The scissor confines the clearing to the region; it is switched off again before the
        // layers are drawn.
        if (!whole) gl::set_scissor(wanted);
        glClearBufferfv(GL_COLOR, 0, &colors::kBlack.r);
        glDisable(GL_SCISSOR_TEST);
    }
    for (const auto& [painted, camera] : layers) {
        quads.draw(painted, size, wanted);
        // Exact drawing does not look at `wanted`, so its callers pass the whole screen.
        if (camera) exact ? show_exactly(*camera) : show(*camera, wanted);
    }
}

void Renderer::Parts::show_exactly(const Camera& camera) {
    const gl::Region place = gl::Region::of(camera.pixel_rect());
    gl::Picture picture;
    {
        // The block ends before the picture is shown, as painting may bind other framebuffers
        // while compose goes on in the one that was bound.
        const gl::BorrowedContext keeps_framebuffer;
        paint(camera, camera.pixel_rect().size(), Grade::Exact, picture);
    }
    painter.show(picture, camera.backdrop, place, place);
}

// Lists what covers the screen, from back to front, each as a signature and the region it fills.
// It reads the views' revisions, so they must be up to date by now.
std::vector<gl::Patch> Renderer::Parts::patches_of(const std::vector<Layer>& layers, glm::ivec2 size) {
    const gl::Region screen{{0, 0}, size};
    std::vector<gl::Patch> patches;
    for (const auto& [painted, camera] : layers) {
        for (const Quad& quad : painted) patches.push_back(gl::QuadPass::patch_of(quad, size));
        if (!camera) continue;
        const gl::Region place = gl::Region::of(camera->pixel_rect());
        const View& view = view_of(*camera);
        // The backdrop has a patch of its own over the camera's whole rectangle, while the
        // picture's covers only what it fills. A small thing that moves before a still backdrop
        // thus damages little.
        if (camera->backdrop)
            patches.push_back({Signature().add(place, *camera->backdrop).value(), place.within(screen)});
        // The filled region counts from the camera's corner and is moved to its place on the
        // screen. The place is in the signature too, so a camera that moves gives another patch.
        patches.push_back(
            {Signature().add(place, view.revision).value(), view.picture.filled.moved(place.low).within(screen)});
    }
    return patches;
}

gl::Target& Renderer::Parts::update_own_screen(const std::vector<Layer>& layers, glm::ivec2 size, bool exact) {
    // Emptied at the start, so that if composing throws, the next call trusts nothing on the
    // screen and draws it whole.
    const std::vector<gl::Patch> before = std::exchange(own_patches, {});
    std::vector<gl::Patch> after = patches_of(layers, size);
    const bool resized = !own_screen || own_screen->size != size;
    gl::Target& screen = resized ? own_screen.emplace(size) : *own_screen;
    screen.bind();
    // own_patches stays empty here, so the next ordinary frame replaces the exact picture
    // completely.
    if (exact) {
        compose(layers, size, {{0, 0}, size}, true);
    } else if (resized || before.empty()) {
        compose(layers, size, {{0, 0}, size});
        own_patches = std::move(after);
    } else {
        // Each region is composed through all layers, because what lies behind and in front of a
        // change has to be drawn there again.
        for (const gl::Region& region : gl::damage_between(before, after)) compose(layers, size, region);
        own_patches = std::move(after);
    }
    return screen;
}

Renderer::Renderer(Surface surface) : parts_(std::make_unique<Parts>(surface)) {}

Renderer::~Renderer() {
    // The members free their GL objects after this body, and need their context current for it.
    parts_->make_current();
}

void Renderer::set_antialiasing(int samples) {
    parts_->samples = samples;
}

bool Renderer::has_more_to_show() const {
    // A draft counts only once its rest is over, so this can turn true with no change to the
    // scene, merely by time passing.
    return std::ranges::any_of(parts_->views, &View::due_to_be_refined) ||
           std::ranges::any_of(parts_->shown_textures, &ShownTexture::outdated);
}

void Renderer::draw_frame(glm::ivec2 size) {
    Parts& parts = *parts_;
    const gl::BorrowedContext borrowed = parts.borrow_context();
    // The other counts begin anew with each frame, but objects are those that exist now and must
    // carry on.
    gl::tally() = {.objects = gl::tally().objects};

    parts.update_views(true);
    const std::vector<Layer> layers = gather_layers();
    const gl::Region whole{{0, 0}, size};
    if (parts.context) {
        parts.update_own_screen(layers, size);
        glFinish();
    } else if (parts.tuning.keeps_screen && !is_multisampled(borrowed.framebuffer())) {
        // Only damage is drawn into the own screen, but all of it is copied, since the host's
        // framebuffer need not still hold the last frame.
        const gl::Target& screen = parts.update_own_screen(layers, size);
        gl::copy_pixels(screen.framebuffer, borrowed.framebuffer(), whole);
    } else {
        // Bound again, because updating the views may have left another framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, borrowed.framebuffer());
        parts.compose(layers, size, whole);
    }
    // Read after the targets were drawn, so only changes later than this frame make a texture
    // outdated.
    parts.shown_textures = textures_of(layers);
    parts.last_frame = gl::tally();
}

void Renderer::release_unused() {
    Parts& parts = *parts_;
    parts.make_current();
    // A camera that comes back later gets a new view and starts with a draft.
    parts.views.remove_if(
        [](const View& view) { return !view.camera || !view.camera->running() || view.camera->pixel_rect().empty(); });
    std::erase_if(parts.target_signatures, [](const auto& entry) {
        return std::ranges::none_of(Camera::all(), [&](Camera* camera) { return camera->target.get() == entry.first; });
    });
    // The band is shared by all views, so it goes only when none is left.
    if (parts.views.empty()) parts.painter.release_band();
    parts.painter.release_unused();
    parts.textures.release_unused();
}

Image Renderer::capture(glm::ivec2 size, bool exact) {
    Parts& parts = *parts_;
    const gl::BorrowedContext borrowed = parts.borrow_context();
    // Nothing is refined for a capture: changed views get a draft, and others appear as they were
    // last painted. Only `exact` paints them anew.
    parts.update_views(false);
    const std::vector<Layer> layers = gather_layers();
    // An own screen is used again, even at another size; the next frame of the old size then makes
    // it anew and draws it whole.
    if (parts.own_screen) {
        parts.update_own_screen(layers, size, exact);
        return parts.own_screen->read();
    }
    const gl::Target shot(size);
    parts.compose(layers, size, {{0, 0}, size}, exact);
    return shot.read();
}

Image Renderer::capture(const Camera& camera, glm::ivec2 size) {
    if (size.x < 1 || size.y < 1) throw Error("Cannot capture a picture of {} by {} pixels", size.x, size.y);
    Parts& parts = *parts_;
    const gl::BorrowedContext borrowed = parts.borrow_context();
    gl::Picture picture;
    // Goes past the camera's View, so its kept picture, signature and wait for refining are
    // untouched, and the size need not match its place on the screen.
    parts.paint(camera, size, Grade::Fine, picture);
    const gl::Target shot(size);
    parts.painter.show(picture, camera.backdrop, {{0, 0}, size}, {{0, 0}, size});
    return shot.read();
}

void Renderer::draw_into(const TexturePtr& target, const std::function<bool()>& draw) {
    const gl::BorrowedContext borrowed = parts_->borrow_context();
    const gl::Target& place = parts_->textures.target(target);
    place.bind();
    gl::set_viewport({{0, 0}, place.size});
    // Only a true result counts as a change, by which has_more_to_show and update_target notice
    // the new contents.
    if (draw()) target->changed();
}

DrawStats Renderer::stats() const {
    // Triangles and draw calls are those of the last draw_frame, untouched by later captures; the
    // objects are counted as of now.
    return {.triangles = parts_->last_frame.triangles,
            .draw_calls = parts_->last_frame.draw_calls,
            .gpu_objects = gl::tally().objects};
}

}  // namespace tamri
