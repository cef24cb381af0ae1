#include "courseware/document.hpp"

#include <algorithm>
#include <boost/describe.hpp>
#include <filesystem>

#include "core/flavour.hpp"
#include "data/old_package/old_package.hpp"
#include "data/safe_path.hpp"
#include "data/xml_file.hpp"
#include "engine/base/error.hpp"
#include "engine/base/text.hpp"

namespace tamri {

BOOST_DESCRIBE_ENUM(PPTAction, changeSlide, entr, exit, emph, mediacall)
BOOST_DESCRIBE_ENUM(PPTActionType, Clicked, noClick)
BOOST_DESCRIBE_ENUM(PPTCall, play, togglePause, stop)

namespace {

// The XML form of each record, declared once for the Reader and the Writer below.

void form(auto& xml, PPTAnimation& step) {
    xml.attribute("id", step.id);
    xml.attribute("shapeId", step.shapeId);
    xml.attribute("action", step.action);
    xml.attribute("type", step.type);
    xml.attribute("waittime", step.waittime);
    xml.attribute("playfrom", step.playfrom);
    xml.attribute("call", step.call);
    xml.attribute("slideTime", step.slideTime);
}

void form(auto& xml, ElementBaseClass& element) {
    xml.attribute("shapeId", element.shapeId);
    xml.attribute("id", element.id);
    xml.attribute("appearTime", element.appearTime);
    xml.attribute("endTime", element.endTime);
    xml.attribute("Filename", element.fileName);
    xml.attribute("x", element.x);
    xml.attribute("y", element.y);
    xml.attribute("w", element.w);
    xml.attribute("h", element.h);
    xml.array("Animtions", "Animation", element.aniList);
}

void form(auto& xml, VideoElement& video) {
    form(xml, static_cast<ElementBaseClass&>(video));
    xml.attribute("isPlayAudio", video.isPlayAudio);
    xml.attribute("isLoop", video.isLoop);
}

void form(auto& xml, PaintPenElement& shape) {
    form(xml, static_cast<ElementBaseClass&>(shape));
    xml.attribute("type", shape.type);
}

void form(auto& xml, ModelElement& model) {
    form(xml, static_cast<ElementBaseClass&>(model));
    xml.attribute("modelId", model.modelId);
    xml.text("NewmodelId", model.NewmodelId);
}

void form(auto& xml, Answer& answer) {
    xml.attribute("content", answer.content);
    xml.attribute("picture", answer.picture);
    xml.attribute("isAnswer", answer.isAnswer);
}

void form(auto& xml, Vqa& question) {
    xml.attribute("id", question.id);
    xml.attribute("content", question.content);
    xml.attribute("type", question.type);
    xml.attribute("picture", question.picture);
    xml.repeated("Answer", question.answers);
}

void form(auto& xml, VqaRoot& library) {
    xml.child("Question", library.vqa);
}

void form(auto& xml, VqaElement& element) {
    form(xml, static_cast<ElementBaseClass&>(element));
    xml.text("style", element.style);
    xml.child("vqa", element.vqa);
}

void form(auto& xml, Slide& page) {
    xml.attribute("SlideName", page.slideName);
    xml.attribute("pageNum", page.pageNum);
    xml.attribute("totalTime", page.totalTime);
    xml.array("BackGrounds", "BackGround", page.bgs);
    xml.array("Videos", "Video", page.videos);
    xml.array("Audios", "Audio", page.audios);
    xml.array("Qas", "Qa", page.vqas);
    xml.array("Images", "Image", page.ies);
    xml.child("Model", page.me);
    xml.array("PaintPens", "PaintPen", page.ppes);
    xml.array("Animtions", "Animation", page.anis);
}

void form(auto& xml, SlideDoc& lesson) {
    xml.attribute("name", lesson.name);
    xml.attribute("width", lesson.width);
    xml.attribute("height", lesson.height);
    xml.attribute("createTime", lesson.createTime);
    xml.repeated("Slide", lesson.slides);
}

template <class T>
std::optional<T> parse_value(const std::string& text) {
    if constexpr (std::same_as<T, std::string>) {
        return text;
    } else if constexpr (std::same_as<T, int>) {
        return parse_int(text);
    } else if constexpr (std::same_as<T, float>) {
        return parse_float(text);
    } else if constexpr (std::same_as<T, bool>) {
        const std::string word = trim(text);
        if (word == "true" || word == "1") return true;
        return word == "false" || word == "0" ? std::optional(false) : std::nullopt;
    } else {
        T member{};
        return boost::describe::enum_from_string(text.c_str(), member) ? std::optional(member) : std::nullopt;
    }
}

struct Reader {
    pugi::xml_node node;

    template <class T>
    static void read(pugi::xml_node element, T& record) {
        const Reader reader{element};
        form(reader, record);
    }

    template <class T>
    void attribute(const char* name, T& field) const {
        const pugi::xml_attribute given = node.attribute(name);
        if (!given) return;
        const auto value = parse_value<T>(given.value());
        if (!value) throw Error("{}=\"{}\" of a {} does not parse", name, given.value(), node.name());
        field = *value;
    }
    void text(const char* name, std::string& field) const {
        if (const auto element = node.child(name)) field = element.text().get();
    }
    void child(const char* name, auto& field) const {
        if (const auto element = node.child(name)) read(element, field.emplace());
    }
    void repeated(const char* name, auto& list) const {
        for (const auto element : node.children(name)) read(element, list.emplace_back());
    }
    void array(const char* wrapper, const char* name, auto& list) const {
        Reader{node.child(wrapper)}.repeated(name, list);
    }
};

struct Writer {
    pugi::xml_node node;

    template <class T>
    void write(const char* name, T& record) {
        Writer writer{node.append_child(name)};
        form(writer, record);
    }

    template <class T>
    void attribute(const char* name, const T& field) {
        if constexpr (std::is_enum_v<T>) {
            node.append_attribute(name) = boost::describe::enum_to_string(field, "");
        } else {
            node.append_attribute(name) = fmt::to_string(field).c_str();
        }
    }
    void text(const char* name, const std::string& field) { node.append_child(name).text() = field.c_str(); }
    void child(const char* name, auto& field) {
        if (field) write(name, *field);
    }
    void repeated(const char* name, auto& list) {
        for (auto& item : list) write(name, item);
    }
    void array(const char* wrapper, const char* name, auto& list) {
        if (!list.empty()) Writer{node.append_child(wrapper)}.repeated(name, list);
    }
};

template <class T>
T parse_document(std::string_view xml, const char* root_name) {
    const pugi::xml_document document = parse_xml(xml);
    const pugi::xml_node root = document.child(root_name);
    if (!root) throw Error("the document is not a {}", root_name);
    T record;
    Reader::read(root, record);
    return record;
}

int compare(auto first, auto second) {
    return (first > second) - (first < second);
}

}  // namespace

int PPTAnimation::CompareTo(const PPTAnimation* other) const {
    return other ? compare(id, other->id) : 1;
}

int ElementBaseClass::CompareTo(const ElementBaseClass* other) const {
    return other ? compare(appearTime, other->appearTime) : 1;
}

SlideDoc parse_lesson(std::string_view xml) {
    return parse_document<SlideDoc>(xml, "SlideDoc");
}

VqaRoot parse_question(std::string_view xml) {
    return parse_document<VqaRoot>(xml, "library");
}

std::string lesson_xml(const SlideDoc& lesson) {
    pugi::xml_document document;
    SlideDoc copy = lesson;  // the forms serve reading too, so they take no constant record
    Writer{document}.write("SlideDoc", copy);
    return xml_file_text(document);
}

std::string old_package_data() {
    return PPTGlobal::PPTPath + "data/tamri.dat";
}

std::string old_package_password() {
    return TamriOldLitdbTools::loadKeyDat(PPTGlobal::PPTPath + "data/key.dat");
}

std::string page_file(int pageNum, std::string_view fileName) {
    return path_inside(PPTGlobal::PPTPath + std::to_string(pageNum), fileName);
}

namespace {

void restore_times(ElementBaseClass& element, const ElementBaseClass& as_opened) {
    element.appearTime = as_opened.appearTime;
    element.endTime = as_opened.endTime;
    element.aniList = as_opened.aniList;
}

template <typename Element>
void restore_times(std::vector<Element>& elements, const std::vector<Element>& as_opened) {
    for (std::size_t i = 0; i < std::min(elements.size(), as_opened.size()); ++i)
        restore_times(elements[i], as_opened[i]);
}

}  // namespace

void restore_element_times(Slide& page, const Slide& as_opened) {
    restore_times(page.bgs, as_opened.bgs);
    restore_times(page.videos, as_opened.videos);
    restore_times(page.audios, as_opened.audios);
    restore_times(page.vqas, as_opened.vqas);
    restore_times(page.ies, as_opened.ies);
    if (page.me && as_opened.me) restore_times(*page.me, *as_opened.me);
}

void keep_aside(const std::string& file, const std::string& aside) {
    namespace fs = std::filesystem;
    const fs::path wanted(aside);
    fs::path free = wanted;
    for (int number = 2; fs::exists(free); ++number) {
        free =
            wanted.parent_path() / fmt::format("{}_{}{}", wanted.stem().string(), number, wanted.extension().string());
    }
    fs::rename(file, free);
}

}  // namespace tamri
