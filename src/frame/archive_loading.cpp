#include "frame/archive_loading.hpp"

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

}  // namespace

Task<std::shared_ptr<Archive>> open_stored_archive(std::string path) {
    return on_worker([path] { return open_stored(path); });
}

Task<std::shared_ptr<const NodeTemplate>> load_stored_model(std::string path, std::string name) {
    return on_worker([path, name] {
        auto model = open_stored(path)->model(name);
        if (!model) throw Error("the archive {} has no model {}", path, name);
        return model;
    });
}

Task<std::shared_ptr<const NodeTemplate>> load_optional_model(std::string path, std::string name) {
    try {
        co_return co_await load_model(path, name);
    } catch (const Error& failure) {
        console_error(fmt::format("{}: {}", path, failure.what()));
    }
    co_return nullptr;
}

}  // namespace tamri
