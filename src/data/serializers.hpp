#pragma once

#include "core/json.hpp"
#include "data/table_layout.hpp"
#include "data/xml.hpp"
#include "engine/base/log.hpp"

// Records as JSON or XML text. In XML a record is an element named after its type with one child for each field, and
// the items of a list are named after their type.
namespace tamri {

namespace detail {

template <class T>
concept XmlScalar =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> || std::same_as<T, Bytes>;

template <class T>
std::string xml_name() {
    if constexpr (std::same_as<T, std::string>) return "string";
    if constexpr (std::same_as<T, bool>) return "boolean";
    return std::string(record_name<T>());
}

template <class T>
void write_xml(pugi::xml_node parent, const char* name, const T& value) {
    if constexpr (JsonOptional<T>) {
        if (value) write_xml(parent, name, *value);
    } else if constexpr (XmlScalar<T>) {
        parent.append_child(name).text() = scalar_text(to_json_value(value)).c_str();
    } else if constexpr (Record<T>) {
        const auto element = parent.append_child(name);
        for_each_member(value, [&](const char* field, const auto& member) { write_xml(element, field, member); });
    } else {
        using Item = typename T::value_type;
        const auto element = parent.append_child(name);
        for (const Item& item : value) write_xml(element, xml_name<Item>().c_str(), item);
    }
}

/// A missing element leaves the value as it is.
template <class T>
void read_xml(pugi::xml_node element, T& value) {
    if (!element) return;
    if constexpr (JsonOptional<T>) {
        read_xml(element, value.emplace());
    } else if constexpr (XmlScalar<T>) {
        read_json(Json(element.text().get()), value);
    } else if constexpr (Record<T>) {
        for_each_member(value, [&](const char* field, auto& member) { read_xml(element.child(field), member); });
    } else {
        using Item = typename T::value_type;
        const std::string name = xml_name<Item>();
        value.clear();
        for (const auto child : element.children(name.c_str())) {
            Item item{};
            read_xml(child, item);
            value.push_back(std::move(item));
        }
    }
}

/// Indented by two blanks, with every line break a carriage return and line feed.
std::string readable_xml_text(const pugi::xml_document& document);
/// Throws Error if the file exists.
void write_new_file(const std::string& path, std::string_view text);

}  // namespace detail

/// Reads replies. Requests are never sent through it.
struct SerializerJson {
    template <class T>
    static std::string Serialize(const T&, bool = false) {
        refuse_call("SerializerJson::Serialize is not implemented");
    }
    template <class T>
    static T Deserialize(std::string_view json) {
        return from_json_text<T>(json);
    }
};

/// XML without a declaration. A failure goes to the console, and is thrown.
struct SerializerXml {
    template <class T>
    static std::string Serialize(const T& obj, bool readableOutput = false) try {
        pugi::xml_document document;
        detail::write_xml(document, detail::xml_name<T>().c_str(), obj);
        return readableOutput ? detail::readable_xml_text(document) : xml_text(document, "");
    } catch (const std::exception& failure) {
        console_error("Unable to serialize ");
        throw Error(failure.what());
    }

    template <class T>
    static T Deserialize(std::string_view xml) try {
        const auto document = parse_xml(xml);
        const auto root = document.child(detail::xml_name<T>().c_str());
        if (!root) throw Error("The document is not a {}", detail::xml_name<T>());
        T value{};
        detail::read_xml(root, value);
        return value;
    } catch (const std::exception& failure) {
        console_error("Unable to deserialize");
        throw Error(failure.what());
    }
};

/// Shortcuts for JSON files.
template <class T>
struct JsonTool {
    static T SwitchJsonToClass(std::string_view json) { return from_json_text<T>(json); }
    static void SaveStrToJson(std::string_view str, const std::string& path) { write_file(path, str); }
    static std::string Readjson(const std::string& json_path) { return read_text_file(json_path); }
};

template <class T>
std::string SerializeClassObject(const T& o) {
    return to_json_text(o);
}

template <class T>
T DeserializeObject(std::string_view text) {
    return from_json_text<T>(text);
}

namespace PublicTools {

/// Reads an XML file.
template <class T>
T Deserialize(const std::string& path) {
    return SerializerXml::Deserialize<T>(read_text_file(path));
}

/// Writes an XML file, which must not exist yet.
template <class T>
void SaveObject(const std::string& path, const T& value) {
    constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";
    detail::write_new_file(path, kDeclaration + SerializerXml::Serialize(value, true));
}

/// A copy of all that the value's XML holds.
template <class T>
T DeepCopy(const T& value) {
    return SerializerXml::Deserialize<T>(SerializerXml::Serialize(value));
}

}  // namespace PublicTools

}  // namespace tamri
