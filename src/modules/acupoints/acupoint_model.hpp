#pragma once

#include "data/records/modules.hpp"
#include "engine/scene/node.hpp"

// The acupoint model, which comes with the content because it has to fit the content's body:
//
//     0 meridian layer     0 lines   1 points   2 needles   3 highlighted lines, named like the lines and "_D"
//     1 (free)
//     2 measurement model  its parts have the tag "gudufencun"
//     3 landmark model     its parts have the tag "jiegoubiaozhi"
//
// A point holds its sphere (tag "acu", with an AcuPointInfo) and its board, all three of one name. The board's first
// child is its face (tag "acu_paizi"), and two WorldTexts lie below it.
namespace tamri {

/// The archive in the data folder that holds the acupoint model, under the same name.
inline constexpr const char* kAcupointArchive = "acupoint_model";

using NodeList = std::vector<Handle<Node>>;

/// What is known of the point that a sphere marks.
class AcuPointInfo : public Component, public AcuSubmodel {
public:
    using AcuSubmodel::name;

    /// The spheres that show this same point, this one included.
    std::vector<Handle<AcuPointInfo>> tongwei;
    /// Their names between commas, as the archive has them.
    std::string tongwei_names;
};

/// The register of the acupoint model's objects. It sits on the model's root, and fills its lists from the layout.
class ACUControll : public Component {
public:
    static inline Handle<ACUControll> instance;

    NodeList allAcu, allZhen, allLine, allChiDu, allBiaoJi;
    NodeList highlighted_lines;

    void awake() override;

private:
    void link_spheres() const;
};

/// Lets archives hold the components "AcuPointInfo", "WorldText" and "NamePlate".
void define_acupoint_components();

}  // namespace tamri
