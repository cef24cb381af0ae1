/*
 * Turns a model page's recording into XML and back. `parse_model_record` and `model_record_text`
 * must agree on element and attribute names, and share `kPoses` for the camera's texts so that the
 * two sides cannot drift apart there. Operations travel as the names of their enumerators.
 */
#include "courseware/model_record.hpp"

#include <boost/describe.hpp>

#include "data/xml_file.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {

// These names are the words in the file. Renaming an enumerator makes `action_in` reject records
// that hold the old name.
BOOST_DESCRIBE_ENUM(RecordAction, Show, ShowAll, ShowOthers, Choose, Hide, HideOthers, Fade, ISO, FadeOthers, Splite,
                    toggleMs, toggleSp, ChangeLayer, cpRot, camPos, reset, cancleSelect)

namespace {

constexpr std::pair<const char*, std::string RecordDoc::*> kPoses[] = {
    {"initCamPos", &RecordDoc::initCamPos},
    {"initCamRot", &RecordDoc::initCamRot},
    {"initCamParentPos", &RecordDoc::initCamParentPos},
    {"initCamParentRot", &RecordDoc::initCamParentRot},
};

float number_in(pugi::xml_attribute attribute) {
    // A missing attribute counts as 0, while text that is no number throws and ends the whole
    // parse.
    const auto number = parse_float(attribute.as_string("0"));
    if (!number) throw Error("{} is not a number: \"{}\"", attribute.name(), attribute.value());
    return *number;
}

RecordAction action_in(pugi::xml_attribute attribute) {
    // Without the attribute the enumerator of value 0 is returned; an unknown word throws.
    RecordAction action{};
    if (attribute && !boost::describe::enum_from_string(attribute.value(), action)) {
        throw Error("there is no model operation \"{}\"", attribute.value());
    }
    return action;
}

}  // namespace

const char* action_name(RecordAction action) {
    // A value without a described name gives an empty text, not null.
    return boost::describe::enum_to_string(action, "");
}

RecordDoc parse_model_record(std::string_view xml) {
    const pugi::xml_document document = parse_xml(xml);
    const pugi::xml_node root = document.child("RecordDoc");
    if (!root) throw Error("the document is not a RecordDoc");

    RecordDoc record;
    // A missing pose is no error: pugixml gives an empty text for an absent attribute.
    for (const auto& [name, pose] : kPoses) record.*pose = root.attribute(name).value();
    record.fieldOfView = number_in(root.attribute("fieldOfView"));
    for (const pugi::xml_node item : root.child("RecordItems").children("RecordItem")) {
        record.ris.push_back({number_in(item.attribute("slideTime")), action_in(item.attribute("RecordAction")),
                              item.attribute("raParams").value()});
    }
    return record;
}

std::string model_record_text(const RecordDoc& record) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("RecordDoc");
    for (const auto& [name, pose] : kPoses) root.append_attribute(name) = (record.*pose).c_str();
    // fmt writes the shortest decimal that reads back as the same float, 0.1f as "0.1", so times
    // and angles survive the round trip.
    root.append_attribute("fieldOfView") = fmt::to_string(record.fieldOfView).c_str();
    pugi::xml_node items = root.append_child("RecordItems");
    for (const RecordItem& item : record.ris) {
        pugi::xml_node element = items.append_child("RecordItem");
        element.append_attribute("slideTime") = fmt::to_string(item.slideTime).c_str();
        element.append_attribute("RecordAction") = action_name(item.ra);
        element.append_attribute("raParams") = item.raParams.c_str();
    }
    return xml_file_text(document);
}

}  // namespace tamri
