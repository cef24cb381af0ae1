/*
 * Reads each input as rich text, checks the plain text and spans that come out, then measures and
 * draws it in one of several settings. Reading covers inputs of any length, while the costlier
 * steps stop at kLongestSet bytes.
 */
#include "engine/ui/rich_text.hpp"

#include "engine/base/text.hpp"
#include "engine/ui/typesetting.hpp"
#include "fuzz/target.hpp"

namespace tamri::fuzz {
namespace {

/// An input is a text with tags. It is read, measured and drawn.
class RichText : public Target {
public:
    Texts seeds() override {
        return {"<b>股骨</b> is the <i>longest <color=#FF8000>bone</color></i>.\n<size=40>Femur</size>\t𠀀",
                "<color='red'><size=12.5>never closed</b> <unknown> 1 < 2 &amp; \r\n", "Plain words that wrap"};
    }

    Texts words() const override {
        return {"<b>",    "</b>",   "<i>",    "</i>",   "<size=",       "</size>",  "<color=", "</color>", "#fff8",
                "\u200D", "\u202E", "\u0301", "\u2028", "\xED\xA0\x80", "\xF4\x90", "\uFFFF",  "عظم",      "🦴"};
    }

    void run(const std::string& input) override {
        const ui::RichText rich = ui::read_rich_text(input);
        require(valid_utf8(rich.plain) == rich.plain, "a text that was read is valid UTF-8");
        for (const ui::RichText::Span& span : rich.spans) {
            // This also requires that a span does not end before it begins. Its end may lie past
            // the text.
            require(span.begin <= std::min(span.end, rich.plain.size()), "a span starts within its text");
        }
        if (input.size() > kLongestSet) return;

        // The length chooses among the ways of setting it.
        const auto way = [&](int bit) { return (input.size() >> bit & 1) != 0; };
        // The lowest three bits of the length are used. A length of 6, binary 110, gives rich
        // text, at most two lines and tight setting; a length of 1 gives plain text with max_lines
        // 0.
        const ui::TextBlock block{
            .text = input, .rich = !way(0), .max_lines = way(1) ? 2 : 0, .width = 300, .tight = way(2)};
        // One check covers both numbers, since a sum with an infinity or a NaN in it is never
        // finite.
        require(std::isfinite(ui::measure_text(block).size.x + ui::text_height(block)), "a text has a size");
        ui::rasterise_text(block, 0.5f, colors::kWhite, {0, 0, 300, 100});
        if (!block.rich) ui::caret_places({.text = input});
    }

private:
    static constexpr std::size_t kLongestSet = 1000;
};

}  // namespace

std::unique_ptr<Target> rich_text_target() {
    return std::make_unique<RichText>();
}

}  // namespace tamri::fuzz
