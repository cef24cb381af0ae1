#pragma once

#include <boost/describe/class.hpp>
#include <string>

namespace tamri {

/// A row of "Sign_old.db": the texture that a structure wears in label models.
struct texture_table {
    std::string model_name;
    std::string tex_name;
};
BOOST_DESCRIBE_STRUCT(texture_table, (), (model_name, tex_name))

}  // namespace tamri
