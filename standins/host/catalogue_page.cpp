/*
 * Lays out the session's catalogue as one scrolling page: large banners for featured entries, then
 * a titled grid of cards for each kind that has some. catalogue_page sorts pointers to the entries
 * into those groups, and Builder turns each into a button that opens its entry through the
 * session. The buttons refer to the session and to its entries without copying them, so both must
 * outlive the page and the entries must stay where they are. Pictures are fetched by workers after
 * the page is built, and an icon fills each place until then.
 */
#include "host/catalogue_page.hpp"

#include "engine/base/log.hpp"
#include "engine/scene/workers.hpp"
#include "host/even_grid.hpp"

namespace tamri::host {
namespace {

using namespace ui::theme;
using Entries = std::vector<const CatalogueEntry*>;

// One heading of the page with the entry kinds that belong under it.
struct Section {
    ui::Phrase title;
    std::vector<std::string> kinds;  ///< none for all that no other section takes
};

// The order here is the order on the page. The last section must stay last, because section_of
// falls back on it for kinds that no other names.
const Section kSections[] = {
    {{"系统与局部解剖", "Systems and regions"}, {"model"}},
    {{"经络腧穴", "Meridians and acupoints"}, {"acu", "sign_acu"}},
    {{"标志与起止点", "Landmarks and attachments"}, {"sign", "sign_new", "sign_ssp"}},
    {{"临床", "Clinical"}, {"cfd", "new_cfd", "medical", "medical_part"}},
    {{"运动解剖", "Anatomy in motion"}, {"animation"}},
    {{"微课与练习", "Lessons and practice"}, {"microlesson", "ppt", "exam", "game", kClassRoomKind}},
    {{"更多", "More"}, {}},
};

constexpr float kCardHeight = 450, kCardPicture = 300, kBannerHeight = 400;
constexpr float kCardGap = 20;
constexpr int kUprightColumns = 3, kWideColumns = 5;
constexpr Color kCard = rgb(0x1B2632), kBanner = rgb(0x1C3647);

/// A soft light behind each picture.
TexturePtr make_halo() {
    constexpr int kSize = 128;
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Maps pixel centres to -1..1 and takes the distance from the middle: x = 0 gives 0.5
            // / 64 - 1, about -0.99, and x = 64 gives about 0.01.
            const float from_centre = glm::length((Vec2(x, y) + 0.5f) / (kSize / 2.f) - 1.f);
            // The alpha falls from 0.22 in the middle through 0.11 at half way to 0 at distance 1.
            // Corners lie farther out, where smoothstep stays at 1, so they are fully clear and no
            // square edge shows.
            image.set(x, y, rgb(0x7FC4E8, 0.22f * (1 - glm::smoothstep(0.f, 1.f, from_centre))));
        }
    }
    return std::make_shared<Texture>(std::move(image));
}

/// Builds the page's buttons.
struct Builder {
    Session& session;
    // Made once per builder and shared by all its cards and banners.
    TexturePtr halo = make_halo();

    /// The entry's icon, until its picture has come.
    ui::Widget<> artwork(Node& parent, const CatalogueEntry& entry) const {
        const auto frame = ui::group(parent, "Artwork");
        ui::picture(frame, "Halo", halo).fill();
        const Handle<Node> icon = ui::icon(frame, "Icon", entry.icon, kCardPicture / 2.2f, kAccent).fill();
        const Handle<ui::Picture> picture = ui::picture(frame, "Picture").fill();
        // With no picture address the icon simply stays.
        if (entry.picture.empty()) return frame;
        // The task may run after this function and the builder are gone, so it takes copies of the
        // address and the handles, and no reference to `entry`.
        workers().submit([address = entry.picture, icon, picture](const std::stop_token&) {
            guarded("a picture of the catalogue", [&] {
                // The capture is evaluated before post() is called, so fetching and decoding
                // happen in the worker's task and only the finished texture is handed on. If
                // either throws, nothing is posted and the icon stays.
                workers().post([texture = load_texture(as_bytes(services::fetch(address))), icon, picture] {
                    picture->set_texture(texture);
                    icon->set_active(false);
                });
            });
        });
        return frame;
    }

    ui::Widget<ui::Button> tile(Node& parent, const CatalogueEntry& entry, ui::Arrangement::Kind kind,
                                Color tint) const {
        // `session` is captured as a reference to the Session itself, not to the builder's member,
        // because the builder is gone by the time anyone presses the button.
        const auto made = ui::tile(parent, entry.id(), [&session = session, &entry] { session.open(entry); });
        made->set_tint(tint);
        return made.arrange([&](ui::Arrangement& arrangement) { arrangement.kind = kind; });
    }

    void card(Node& grid, const CatalogueEntry& entry) const {
        const auto card = tile(grid, entry, ui::Arrangement::Kind::Column, kCard)
                              .align(ui::Align::Start, ui::Align::Stretch)
                              .pad(kCardGap)
                              .gap(0);
        artwork(card, entry).height(kCardPicture);
        ui::spacer(card);
        ui::label(
            card, "Title", {entry.title, entry.title_english},
            {.size = 34, .bold = true, .align = ui::Align::Centre, .max_lines = 1, .shrink = true, .rich = false});
        ui::label(card, "Summary", {entry.summary, entry.summary_english},
                  {.size = kCaptionSize,
                   .color = kMutedText,
                   .align = ui::Align::Centre,
                   .max_lines = 1,
                   .shrink = true,
                   .rich = false});
    }

    /// A large card, with room for a credit.
    void banner(Node& grid, const CatalogueEntry& entry) const {
        const auto banner = tile(grid, entry, ui::Arrangement::Kind::Row, kBanner)
                                .align(ui::Align::Start, ui::Align::Centre)
                                .pad({kCardGap, kPadding, kCardGap, kCardGap})
                                .gap(kCardGap);
        // The banner's height less a gap above and below: 400 - 2 * 20 leaves a square of 360.
        artwork(banner, entry).size(kBannerHeight - 2 * kCardGap, kBannerHeight - 2 * kCardGap);
        const auto texts = ui::column(banner, "Texts").gap(kTightGap).width(0).grow();
        ui::label(texts, "Title", {entry.title, entry.title_english},
                  {.size = 56, .bold = true, .max_lines = 1, .shrink = true, .rich = false});
        ui::label(texts, "Summary", {entry.summary, entry.summary_english}, {.size = kSmallSize, .rich = false});
        // The first entry of the catalogue gets a banner even without a credit, so this can be
        // empty here.
        if (!entry.credit.empty()) {
            ui::label(texts, "Credit", entry.credit, {.size = kCaptionSize, .color = kMutedText, .rich = false});
        }
        const auto invitation = ui::row(texts, "Invitation").gap(kTightGap).pad({.top = kGap});
        ui::label(invitation, "Text", {"开始探索", "Explore"}, {.color = kAccent, .bold = true});
        ui::icon(invitation, "Arrow", "arrow_forward", kBodySize, kAccent);
    }

    void section(Node& page, const Section& section, const Entries& entries) const {
        ui::title(ui::row(page, "Section").pad({.left = kTightGap, .top = kGap}), "Title", section.title);
        const auto grid = even_grid(page, "Cards", kCardHeight, kUprightColumns, kWideColumns).gap(kCardGap);
        for (const CatalogueEntry* entry : entries) card(grid, *entry);
    }
};

const Section& section_of(const CatalogueEntry& entry) {
    // The search stops short of the last section, and "not found" yields exactly that position, so
    // the result can always be dereferenced. "exam" finds the lessons, and a kind in no list lands
    // under "More".
    return *std::find_if(std::begin(kSections), std::end(kSections) - 1,
                         [&](const Section& section) { return std::ranges::count(section.kinds, entry.kind()) > 0; });
}

}  // namespace

ui::Widget<> catalogue_page(Node& parent, Session& session) {
    const auto root = ui::group(parent, "Catalogue").surface(kPage, 0);
    const auto page = ui::widget(ui::scroll_view(root, "Contents").fill()->content()).pad(kPadding).gap(kCardGap);
    if (session.catalogue().empty()) ui::title(page, "Empty", {"服务器上还没有内容", "The server has no contents yet"});

    // On an upright screen the bar has room for the name.
    const auto name = ui::label(page, "Name", kAppName, {.size = kTitleSize, .bold = true});
    ui::on_screen_shape(name, [name](bool landscape) { name.node().set_active(landscape); });

    Entries featured;
    // The keys point into one array, so the map runs through them in the order of kSections.
    std::map<const Section*, Entries> sections;
    for (const CatalogueEntry& entry : session.catalogue()) {
        // The first entry is recognised by its address, which relies on catalogue() giving the
        // same list at each call. With entries A, B and C, of which only C has a credit, A and C
        // become banners and B goes to its section. The map is touched only for entries that don't
        // stand out, so no section comes up empty.
        const bool stands_out = &entry == &session.catalogue().front() || !entry.credit.empty();
        (stands_out ? featured : sections[&section_of(entry)]).push_back(&entry);
    }
    const Builder builder{session};
    // One column on an upright screen and two on a wide one, unless there is a single banner,
    // which then keeps the full width.
    const auto banners = even_grid(page, "Featured", kBannerHeight, 1, featured.size() > 1 ? 2 : 1).gap(kCardGap);
    for (const CatalogueEntry* entry : featured) builder.banner(banners, *entry);
    for (const auto& [section, entries] : sections) builder.section(page, *section, entries);
    return root;
}

}  // namespace tamri::host
