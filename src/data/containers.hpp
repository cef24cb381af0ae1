#pragma once

#include <algorithm>
#include <boost/describe/class.hpp>
#include <vector>

#include "core/debug_log.hpp"
#include "engine/base/error.hpp"

namespace tamri {

/// A dictionary in the form in which it is written as JSON: the i-th key belongs to the i-th value.
template <class TKey, class TValue>
struct Serialization {
    /// In the order in which the keys came.
    using Dictionary = std::vector<std::pair<TKey, TValue>>;

    Serialization() = default;
    /// From any map or list of pairs.
    explicit Serialization(const std::ranges::range auto& target) {
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Keys or values without a partner are dropped. A repeated key is logged, and keeps its first value.
    Dictionary ToDictionary() const {
        Dictionary target;
        for (std::size_t i = 0; i < std::min(keys.size(), values.size()); ++i) {
            if (std::ranges::count(target, keys[i], &Dictionary::value_type::first) == 0) {
                target.emplace_back(keys[i], values[i]);
            } else {
                DebugLog::DebugLogInfo(fmt::format("<color=red>{}</color>", keys[i]));
            }
        }
        return target;
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;

    BOOST_DESCRIBE_CLASS(Serialization, (), (keys, values), (), ())
};

/// A list as a JSON object.
template <class T>
struct MyArrays {
    std::vector<T> Items;

    BOOST_DESCRIBE_CLASS(MyArrays, (), (Items), (), ())
};

/// A first-in first-out ring that doubles when it is full. One slot always stays free. A size below 1, or taking from
/// an empty ring, is a misuse; running out of memory is an Error.
template <class T>
class MyCircleQueue {
public:
    explicit MyCircleQueue(int size) {
        check_call(size >= 1, "传入的队列长度不能小于1。");
        _queue.resize(size);
    }

    bool IsEmpty() const { return _front == _rear; }

    void Push(T item) {
        if (after(_rear) == _front) grow();
        _rear = after(_rear);
        _queue[_rear] = std::move(item);
    }

    T Pop() {
        require_item();
        _front = after(_front);
        return std::move(_queue[_front]);
    }

    T FrontItem() const {
        require_item();
        return _queue[after(_front)];
    }

    T RearItem() const {
        require_item();
        return _queue[_rear];
    }

private:
    std::size_t after(std::size_t position) const { return (position + 1) % _queue.size(); }

    /// Names the function that asked.
    void require_item(const std::source_location& where = std::source_location::current()) const {
        if (IsEmpty()) detail::throw_misuse(where, "队列为空。");
    }

    void grow() try {
        std::vector<T> larger(2 * _queue.size());
        std::size_t count = 0;
        while (!IsEmpty()) larger[++count] = Pop();
        _queue = std::move(larger);
        _front = 0;
        _rear = count;
    } catch (const std::bad_alloc&) {
        throw Error("数据容量过大，超出系统内存大小。");
    }

    std::vector<T> _queue;
    std::size_t _front = 0;  ///< the slot before the oldest item
    std::size_t _rear = 0;   ///< the slot of the newest
};

}  // namespace tamri
