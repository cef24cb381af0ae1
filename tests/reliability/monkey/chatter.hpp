#pragma once

#include <map>

#include "core/json.hpp"
#include "monkey/dice.hpp"
#include "services/catalogue.hpp"

namespace tamri::monkey {

/// What a host might say at any moment: every command, with data that is good or has been spoilt.
class Chatter {
public:
    Chatter(Dice& dice, const std::vector<services::CatalogueEntry>& catalogue);

    /// The record of a content. Each kind, and the class room, is as likely as any other.
    std::string record();
    /// An envelope text, mostly of a command that the present scene takes.
    std::string good_text();
    std::string bad_text();

private:
    std::pair<std::string, std::string> command();
    std::string structure_names();
    std::string pose();
    /// One of the things that the catalogue lists under this heading.
    Json listed(const std::string& heading);
    std::string spoil(const std::string& data);
    void spoil_member(Json& value);

    Dice& dice_;
    std::map<std::string, std::vector<Json>> records_by_kind_;
    std::map<std::string, std::vector<Json>> lists_;
};

}  // namespace tamri::monkey
