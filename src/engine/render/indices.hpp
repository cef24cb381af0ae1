#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace tamri {

/// The corners of triangles, stored in two or in four bytes each, read where they lie.
class IndexView {
public:
    IndexView() = default;
    IndexView(std::span<const std::uint32_t> wide) : data_(wide.data()), size_(wide.size()), wide_(true) {}
    IndexView(std::span<const std::uint16_t> narrow) : data_(narrow.data()), size_(narrow.size()), wide_(false) {}
    IndexView(const std::vector<std::uint32_t>& wide) : IndexView(std::span(wide)) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint32_t operator[](std::size_t index) const {
        return wide_ ? static_cast<const std::uint32_t*>(data_)[index]
                     : static_cast<const std::uint16_t*>(data_)[index];
    }
    /// Calls `visit` with a span of the indices as they are stored, for loops over many of them.
    template <class Visit>
    decltype(auto) visit(Visit&& visit) const {
        if (wide_) return visit(std::span(static_cast<const std::uint32_t*>(data_), size_));
        return visit(std::span(static_cast<const std::uint16_t*>(data_), size_));
    }

private:
    const void* data_ = nullptr;
    std::size_t size_ = 0;
    bool wide_ = true;
};

/// Indices that take two bytes each if all of them fit, and four otherwise.
class IndexList {
public:
    IndexList() = default;
    IndexList(const std::vector<std::uint32_t>& indices);  // NOLINT(google-explicit-constructor): made like a vector
    IndexList(std::initializer_list<std::uint32_t> indices) : IndexList(std::vector(indices)) {}

    operator IndexView() const {  // NOLINT(google-explicit-constructor): read wherever a view is
        return narrow_.empty() ? IndexView(wide_) : IndexView(std::span<const std::uint16_t>(narrow_));
    }
    std::size_t size() const { return narrow_.size() + wide_.size(); }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t index) const { return IndexView(*this)[index]; }
    template <class Visit>
    decltype(auto) visit(Visit&& visit) const {
        return IndexView(*this).visit(visit);
    }
    std::vector<std::uint32_t> wide() const;

    void push_back(std::uint32_t index);
    void append(std::initializer_list<std::uint32_t> indices);

    bool operator==(const IndexList& other) const = default;

private:
    std::vector<std::uint16_t> narrow_;
    std::vector<std::uint32_t> wide_;
};

}  // namespace tamri
