#include "data/converters.hpp"

#include <fmt/ranges.h>
#include <openssl/evp.h>
#include <charconv>

#include "core/public_tools.hpp"
#include "core/settings.hpp"
#include "data/records/content.hpp"
#include "data/records/modules.hpp"
#include "data/records/user.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {
namespace {

template <class... Records>
auto layouts_of() {
    return std::array{&table_layout<Records>()...};
}

}  // namespace

std::string MD5Helper::GetMd5Hash(std::string_view input) {
    std::array<std::uint8_t, 16> digest{};
    if (!EVP_Digest(input.data(), input.size(), digest.data(), nullptr, EVP_md5(), nullptr)) {
        throw Error("MD5 is not available");
    }
    return fmt::format("{:02x}", fmt::join(digest, ""));
}

bool MD5Helper::VerifyMd5Hash(std::string_view input, std::string_view hash) {
    return GetMd5Hash(input) == to_lower(hash);
}

std::string TokenHelper::Create() {
    // The year weighs 10000, the month 100 and the day 1.
    const std::optional<int> date = parse_int(PublicTools::getTime("yyyyMMdd"));
    if (!date) throw Error("the date is no number");
    const int date_number = *date % 1'000'000;
    return MD5Helper::GetMd5Hash(std::to_string(date_number) + settings().device_id);
}

std::string HexConverter::ColorToHex(Color color) {
    const glm::ivec4 bytes = glm::round(glm::clamp(color, 0.f, 1.f) * 255.f);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b, bytes.a);
}

Color HexConverter::HexToColor(std::string_view hex) {
    const std::string digits = replace_all(replace_all(hex, "0x", ""), "#", "");
    const auto pair = [&](std::size_t index) {
        std::uint8_t value = 0;
        const auto text = std::string_view(digits).substr(std::min(2 * index, digits.size()), 2);
        if (std::from_chars(text.data(), text.data() + text.size(), value, 16).ptr != text.data() + 2) {
            throw Error("\"{}\" is not a colour", hex);
        }
        return value / 255.f;
    };
    return {pair(0), pair(1), pair(2), digits.size() == 8 ? pair(3) : 1};
}

const TableLayout& TypeFinder::ResolveType(std::string_view className) {
    static const auto kLayouts =
        layouts_of<GetStructList, GetSubModel, GetStructAbList, GetTextureModelList, noun_no_info, LayserSubModel,
                   RightMenuModel, RightMenuLayerModel, ModelRelationModel, CommonAssetLib, AbInfo, Abfiles,
                   TableVersions, FixTabs, SignNewInfo, StartStopInfo, StartStopTex, texture_mask, AcupointInfo,
                   AcuListInfo, AcuNounSubmodel, AcuSubmodel, AcuLine, MotorAnatomy, MotorAnatomy_submodel, MarkNoun,
                   Sheet1, Sheet2, TriggerSubmodel, skin, binglicamera, bookmark, BookMarkInfo, CommandList>();
    for (const TableLayout* layout : kLayouts) {
        if (layout->name == className) return *layout;
    }
    throw Error("Cant't find Class by class name:'{}'", className);
}

}  // namespace tamri
