#include "frame/archive_loading.hpp"

#include <future>

#include "data/archive_store.hpp"
#include "engine/base/error.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/workers.hpp"

namespace tamri {
namespace {

std::shared_ptr<Archive> open_stored(const std::string& path) {
    auto bytes = read_stored_archive(path);
    if (!bytes) throw Error("the archive {} is not stored", path);
    return Archive::open(std::move(*bytes));
}

std::shared_ptr<Archive> open_either(const std::string& path) {
    return is_archive_stored(path) ? open_stored(path) : Archive::open(path);
}

std::shared_ptr<const NodeTemplate> require_model(Archive& archive, const std::string& path, const std::string& name) {
    auto model = archive.model(name);
    if (!model) throw Error("the archive {} has no model {}", path, name);
    return model;
}

std::nullptr_t report(const std::string& path, const Error& failure) {
    console_error(fmt::format("{}: {}", path, failure.what()));
    return nullptr;
}

template <class T>
Task<T> or_null(std::string path, Task<T> loading) {
    try {
        co_return co_await std::move(loading);
    } catch (const Error& failure) {
        co_return report(path, failure);
    }
}

template <class T>
Task<T> await_result(std::future<T> result) {
    do {
        co_await next_frame();
    } while (result.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    co_return result.get();
}

}  // namespace

Task<std::shared_ptr<const NodeTemplate>> load_stored_model(std::string path, std::string name) {
    const auto reading = std::make_shared<std::packaged_task<std::shared_ptr<const NodeTemplate>()>>(
        [path, name] { return require_model(*open_stored(path), path, name); });
    auto model = reading->get_future();
    workers().submit([reading](std::stop_token) { (*reading)(); });
    return await_result(std::move(model));
}

std::shared_ptr<Archive> open_optional_archive(const std::string& path) try {
    return open_either(path);
} catch (const Error& failure) {
    return report(path, failure);
}

Task<std::shared_ptr<Archive>> load_optional_archive(std::string path) {
    return or_null(path, on_worker([path] { return open_either(path); }));
}

Task<std::shared_ptr<const NodeTemplate>> load_optional_model(std::string path, std::string name) {
    return or_null(path, on_worker([path, name] { return require_model(*open_either(path), path, name); }));
}

}  // namespace tamri
