#include <unicode/translit.h>
#include <unicode/uscript.h>
#include <mutex>

#include "data/files.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

/// The first letter of the character's usual reading, as a capital; zero when it has none.
char pinyin_initial(char32_t character) {
    UErrorCode status = U_ZERO_ERROR;
    if (uscript_getScript(static_cast<UChar32>(character), &status) != USCRIPT_HAN) return 0;

    static std::mutex mutex;
    const std::scoped_lock turn(mutex);
    // Decomposing takes the tone mark off a leading vowel.
    static const std::unique_ptr<icu::Transliterator> to_latin(
        icu::Transliterator::createInstance("Han-Latin; NFD; Upper", UTRANS_FORWARD, status));
    if (!to_latin) throw Error("The pinyin table is missing");

    icu::UnicodeString reading(static_cast<UChar32>(character));
    to_latin->transliterate(reading);
    return reading[0] >= u'A' && reading[0] <= u'Z' ? static_cast<char>(reading[0]) : 0;
}

}  // namespace

std::string Tamri_DirFiles::GetFirstPY(std::string_view str) {
    if (str.empty()) return "";
    const char32_t first = to_code_points(str).front();
    const char letter = first >= U' ' && first <= U'~' ? static_cast<char>(first) : pinyin_initial(first);
    return {letter ? letter : '*'};
}

}  // namespace tamri
