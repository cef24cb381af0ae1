#pragma once

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.hpp"

// A record is a struct described to Boost.Describe. Its table has its name, and one column for each field. Beside the
// fields it may declare `kKey`, the name of its primary key, and `kAutoIncrement`.
namespace tamri {

/// The name of the type without its namespaces or template arguments.
template <class T>
constexpr std::string_view record_name() {
    std::string_view name = __PRETTY_FUNCTION__;  // "... [T = tamri::Name]"
    name = name.substr(0, name.find_first_of("<]", name.rfind('=')));
    return name.substr(name.find_last_of(": ") + 1);
}

/// Calls `visit(field)` for each field of T in order; `field.name` and `field.pointer` are constants.
template <class T, class Visit>
void for_each_field(Visit&& visit) {
    using namespace boost::describe;
    boost::mp11::mp_for_each<describe_members<T, mod_public | mod_inherited>>(visit);
}

enum class ColumnType { Text, Integer, BigInteger, Float, Blob };

struct Column {
    std::string name;
    ColumnType type;
    /// The field's address within a record.
    void* (*field_of)(void* record);
};

/// What the database code needs to know of a record type, so that it is compiled once for all of them.
struct TableLayout {
    std::string name;
    std::vector<Column> columns;
    std::string key;  ///< empty for a table without one
    bool auto_increment = false;

    /// Null when there is no such column.
    const Column* column(std::string_view column_name) const;
};

namespace detail {
// clang-format off
constexpr ColumnType column_type(const std::string*) { return ColumnType::Text; }
constexpr ColumnType column_type(const int*) { return ColumnType::Integer; }
constexpr ColumnType column_type(const std::int64_t*) { return ColumnType::BigInteger; }
constexpr ColumnType column_type(const float*) { return ColumnType::Float; }
constexpr ColumnType column_type(const Bytes*) { return ColumnType::Blob; }
// clang-format on
}  // namespace detail

template <class T>
const TableLayout& table_layout() {
    static const TableLayout layout = [] {
        TableLayout made{.name = std::string(record_name<T>())};
        for_each_field<T>([&]<class Field>(Field) {
            using Value = std::remove_reference_t<decltype(std::declval<T&>().*Field::pointer)>;
            made.columns.push_back({Field::name, detail::column_type(static_cast<Value*>(nullptr)),
                                    [](void* record) -> void* { return &(static_cast<T*>(record)->*Field::pointer); }});
        });
        if constexpr (requires { T::kKey; }) made.key = T::kKey;
        if constexpr (requires { T::kAutoIncrement; }) made.auto_increment = T::kAutoIncrement;
        return made;
    }();
    return layout;
}

}  // namespace tamri
