/*
 * Reads a binary glTF: its header and JSON at once, its binary data on demand. The constructor
 * parses the description and notes where the binary chunk lies. After that, `floats` and `indices`
 * let `locate` check an accessor against its view and charge for it, then `decode` picks the
 * stored number type and `convert` reads and converts the elements. Offsets in a `Range` or
 * `Layout` count from the start of the file once `range_of` has added the chunk's own. What does
 * not fit ends in an exception.
 */
#include "engine/assets/gltf/document.hpp"

#include <cstring>

namespace tamri::gltf {
namespace {

// The memory that one document may ask for in all: a file of 1 MiB gets 32 + 32 = 64 MiB.
constexpr std::size_t kBaseAllowance = 32 << 20, kAllowancePerByte = 32;
constexpr std::size_t kLongestJson = 64 << 20;
constexpr std::size_t kWidestStride = 252;

// Also settles which types reach `decode`: `locate` calls this first, so any other number, such as
// 5124 in the gap of the enumeration, has thrown by then.
std::size_t size_of_component(std::size_t type) {
    switch (type) {
        case kInt8:
        case kUint8:
            return 1;
        case kInt16:
        case kUint16:
            return 2;
        case kUint32:
        case kFloat:
            return 4;
        default:
            throw Error("{} is no component type", type);
    }
}

}  // namespace

// Keeps only the view, so the bytes must outlive the source. It checks no bounds itself;
// `Document::read` does that before calling it.
Source source_of(ByteView file) {
    return {file.size(), [file](std::size_t offset, std::span<std::uint8_t> into) {
                std::ranges::copy(file.subspan(offset, into.size()), into.begin());
            }};
}

const Json& member(const Json& object, std::string_view name) {
    // Static, so that the reference stays valid after the return. Anything that is not an object
    // also ends up here, which lets lookups be chained.
    static const Json kNull;
    const auto found = object.find(name);
    return found == object.end() ? kNull : *found;
}

/// No count or offset in a file of at most 4 GB needs more than 32 bits, so their sums and products cannot overflow.
std::size_t whole(const Json& value) {
    // Refuses -1 and 2.0 as well as a missing value, which arrives as null.
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX) {
        throw Error("a count or an index is missing or out of range");
    }
    return value.get<std::size_t>();
}

std::size_t whole(const Json& object, std::string_view name, std::size_t fallback) {
    const Json& value = member(object, name);
    // Only a missing or null member gives the fallback; one of the wrong kind still throws.
    return value.is_null() ? fallback : whole(value);
}

float finite(const Json& value) {
    const auto number = value.get<double>();
    // Written as a negation so that NaN fails too. The check comes before the cast, which is
    // undefined for a double beyond float's range, such as 1e39.
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) throw Error("a number is out of range");
    return static_cast<float>(number);
}

float finite(const Json& object, std::string_view name, float fallback) {
    const Json& value = member(object, name);
    return value.is_null() ? fallback : finite(value);
}

/// Editors turn a switch in "extras" into a number.
bool flag(const Json& object, std::string_view name, bool fallback) {
    const Json& value = member(object, name);
    if (value.is_null()) return fallback;
    return value.is_number() ? finite(value) != 0 : value.get<bool>();
}

std::string text(const Json& object, std::string_view name) {
    const Json& value = member(object, name);
    return value.is_null() ? std::string() : value.get<std::string>();
}

// `allowance_` must use `source_.size`, as the parameter has been moved from; this works because
// `source_` is declared first.
Document::Document(Source source)
    : source_(std::move(source)), allowance_(kBaseAllowance + kAllowancePerByte * source_.size) {
    FileHeader header;
    read(0, &header, sizeof header);
    if (header.magic != kMagic || header.version != kVersion || header.json_type != kJsonChunk) {
        throw Error("it is no glTF 2.0 binary");
    }
    if (header.length > source_.size || header.json_length > header.length) throw Error("it is cut short");
    // Checked before the string below is allocated.
    if (header.json_length > kLongestJson) throw Error("its description is too long");
    std::string description(header.json_length, ' ');
    read(sizeof header, description.data(), description.size());
    {
        // Everything that parsing allocates comes from the description's own memory. The scope
        // ends right after, so that later allocations go back to the heap.
        const JsonMemory::Use use(description_.memory);
        description_.json = Json::parse(description);
    }

    // The header struct includes the JSON chunk's own header, 20 bytes in all: with 1000 bytes of
    // JSON the next chunk starts at 1020 and its data at 1028. Without a binary chunk `binary_`
    // stays empty, and a view that asks for any bytes fails in `range_of`.
    const std::size_t next = sizeof header + header.json_length;
    if (next >= header.length) return;
    ChunkHeader chunk;
    read(next, &chunk, sizeof chunk);
    if (chunk.type == kBinaryChunk) binary_ = {next + sizeof chunk, chunk.length};
    if (binary_.offset + binary_.size > header.length) throw Error("it is cut short");
}

const Json& Document::element(std::string_view list, const Json& index) const {
    const Json& elements = member(description_.json, list);
    // A missing list is null and has size 0, so every index into it throws.
    if (whole(index) >= elements.size()) throw Error("\"{}\" has no element {}", list, whole(index));
    return elements.at(whole(index));
}

Document::Description::~Description() {
    // The JSON has to be freed while its memory is in use, or `give_back` would hand pieces of a
    // block to the heap. Members are destroyed only after this body, when `use` is gone, so the
    // swap moves the content into a temporary that dies on that line.
    const JsonMemory::Use use(memory);
    Json().swap(json);
}

void Document::charge(std::size_t bytes) {
    // Comparing first keeps the unsigned subtraction from wrapping. Nothing is ever paid back, so
    // callers charge before they allocate.
    if (bytes > allowance_) throw Error("it would take far more memory than a file of its size can need");
    allowance_ -= bytes;
}

void Document::read(std::size_t offset, void* into, std::size_t size) const {
    if (offset + size > source_.size) throw Error("it is cut short");
    if (size > 0) source_.read(offset, {static_cast<std::uint8_t*>(into), size});
}

Document::Range Document::range_of(const Json& view) const {
    const Json& buffer = member(view, "buffer");
    if (whole(buffer) != 0 || element("buffers", buffer).contains("uri")) throw Error("it keeps data in another file");
    const Range range{whole(view, "byteOffset", 0), whole(member(view, "byteLength"))};
    // Checked against the binary chunk, not the file, so a view cannot reach into the JSON. With
    // the chunk's data at 1028, a view at 100 then starts at 1128.
    if (range.offset + range.size > binary_.size) throw Error("a view reaches beyond the data");
    return {binary_.offset + range.offset, range.size};
}

Bytes Document::view_bytes(const Json& view) {
    const Range range = range_of(element("bufferViews", view));
    charge(range.size);
    Bytes bytes(range.size);
    read(range.offset, bytes.data(), bytes.size());
    return bytes;
}

Document::Layout Document::locate(const Json& index, std::size_t width) {
    const Json& accessor = element("accessors", index);
    if (accessor.contains("sparse")) throw Error("sparse accessors are not supported");
    // The width must be 1 to 4, or 16, the ones `accessor_type` has names for.
    if (text(accessor, "type") != accessor_type(width)) throw Error("an accessor is no {}", accessor_type(width));
    const Json& view = element("bufferViews", member(accessor, "bufferView"));
    const Range range = range_of(view);

    const std::size_t type = whole(member(accessor, "componentType"));
    const std::size_t packed = width * size_of_component(type);
    const std::size_t stride = whole(view, "byteStride", packed);
    const std::size_t count = whole(member(accessor, "count"));
    const std::size_t offset = whole(accessor, "byteOffset", 0);
    if (stride < packed || stride > kWidestStride) throw Error("a view has the stride {}", stride);
    // The last element needs only its packed bytes: 3 elements of 12 bytes with stride 16 take 2 *
    // 16 + 12 = 44, not 48. Testing for zero first keeps `count - 1` from wrapping, here and in
    // `convert`.
    if (count == 0 || offset + (count - 1) * stride + packed > range.size)
        throw Error("an accessor does not fit its view");
    // Charges for the decoded numbers or the stored span, whichever is larger: 1000 VEC3 with
    // stride 32 cost 32000, not 12000.
    charge(count * std::max(width * sizeof(float), stride));
    return {range.offset + offset, count, stride, width, type, flag(accessor, "normalized")};
}

template <class Stored, class Number>
void Document::convert(const Layout& layout, Number* into) {
    const std::size_t packed = layout.width * sizeof(Stored);
    const std::size_t size = (layout.count - 1) * layout.stride + packed;
    // Numbers that already lie as wanted go straight to their destination, without the scratch
    // buffer.
    if (std::same_as<Stored, Number> && layout.stride == packed) return read(layout.offset, into, size);

    // Only ever grows, so that one buffer serves all accessors.
    if (scratch_.size() < size) scratch_.resize(size);
    read(layout.offset, scratch_.data(), size);
    const std::uint8_t* const elements = scratch_.data();
    for (std::size_t element = 0; element < layout.count; ++element) {
        for (std::size_t component = 0; component < layout.width; ++component) {
            Stored stored;
            // Copied because a stored number need not be aligned for its type.
            std::memcpy(&stored, elements + element * layout.stride + component * sizeof stored, sizeof stored);
            *into = static_cast<Number>(stored);
            if constexpr (std::floating_point<Number> && std::integral<Stored>) {
                // The signed types reach one step further below zero than above it: -128 / 127 is
                // about -1.008, and is held at -1.
                if (layout.normalized) *into = std::max(*into / Number(std::numeric_limits<Stored>::max()), -1.f);
            }
            ++into;
        }
    }
}

template <class Number>
void Document::decode(const Layout& layout, Number* into) {
    switch (layout.type) {
        case kUint8:
            return convert<std::uint8_t>(layout, into);
        case kUint16:
            return convert<std::uint16_t>(layout, into);
        case kUint32:
            return convert<std::uint32_t>(layout, into);
        default:
            break;  // the signed and floating types follow
    }
    if constexpr (std::floating_point<Number>) {
        if (layout.type == kInt8) return convert<std::int8_t>(layout, into);
        if (layout.type == kInt16) return convert<std::int16_t>(layout, into);
        // Only float is left. `convert` advances its own copy of `into`, so the check below starts
        // at the first number; integers need no such check.
        convert<float>(layout, into);
        bool all_finite = true;
        for (const float value : std::span(into, layout.count * layout.width)) all_finite &= std::isfinite(value);
        if (!all_finite) throw Error("an accessor holds something that is no number");
    } else {
        throw Error("indices are not unsigned");
    }
}

// `floats` is a template in the header and calls this from other files, which could not link
// without it.
template void Document::decode(const Layout&, float*);

std::vector<std::uint32_t> Document::indices(const Json& accessor) {
    const Layout layout = locate(accessor, 1);
    std::vector<std::uint32_t> values(layout.count);
    decode(layout, values.data());
    return values;
}

}  // namespace tamri::gltf
