/*
 * Keeps the tables of loaded structures and their texts in PublicClass. AllModels holds the
 * structures and id_model_dic maps a name to its index there; add_to_registry writes both
 * together, so an index is valid until rebuild_registry renumbers them. Loading an archive puts it
 * under the model root and into Asset_loaded_list, and its structures enter the registry through a
 * separate call of register_models.
 */
#include "viewer/registry.hpp"

#include "core/debug_log.hpp"
#include "core/global_state.hpp"
#include "data/files.hpp"
#include "data/records/content.hpp"
#include "data/repository.hpp"
#include "data/safe_path.hpp"
#include "frame/archive_loading.hpp"

namespace tamri {

namespace {

bool add_to_registry(Model& model) {
    const int index = static_cast<int>(PublicClass::AllModels.size());
    // The name goes in first: a repeat is refused here, before AllModels grows, so the two tables
    // stay in step.
    if (!PublicClass::id_model_dic.emplace(model.name(), index).second) return false;
    PublicClass::AllModels.emplace_back(model);
    return true;
}

using Reading = Task<std::shared_ptr<const NodeTemplate>>;

Reading failed_reading(std::exception_ptr failure) {
    std::rethrow_exception(failure);
    // Never reached, but it makes the function a coroutine, so the exception is raised inside the
    // task and not at the call.
    co_return nullptr;
}

Task<Node*> put_into_root(Download_Tamri_info entry, Reading reading) {
    try {
        entry.source = co_await reading;
        entry.instance = instantiate(*entry.source, &*PublicClass::Transform_parent);
    } catch (const std::exception& failure) {
        DebugLog::DebugLogInfo("assetbundle load error in :" + Tamri_DirFiles::remove_name_suffix(entry.name));
        DebugLog::DebugLogInfo(std::string("error message:") + failure.what());
        co_return nullptr;
    }
    // Listed after reading and instantiating have both worked, so a failed archive is not taken
    // for a loaded one.
    PublicClass::Asset_loaded_list.push_back(entry);
    co_return entry.instance.get();
}

}  // namespace

Model* find_registered(const std::string& name) {
    const auto found = PublicClass::id_model_dic.find(name);
    return found == PublicClass::id_model_dic.end() ? nullptr : PublicClass::AllModels.at(found->second).get();
}

ui::Phrase structure_caption(const std::string& name) {
    const ModelInfo* info = PublicClass::info_of(name);
    if (!info) return name;
    return {info->Chinese, info->English.empty() ? info->Chinese : info->English};
}

std::vector<Model*> register_models(const std::vector<Model*>& models) {
    std::vector<Model*> added;
    for (Model* model : models) {
        if (add_to_registry(*model)) {
            added.push_back(model);
        } else {
            tamri_log::tamri_write_log("founed error model" + model->name());
        }
    }
    return added;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a coroutine keeps its own copy, as it outlives the call
Task<Node*> load_archive_into_root(Download_Tamri_info entry) {
    const std::string name = Tamri_DirFiles::remove_name_suffix(entry.name);
    DebugLog::DebugLogInfo("00FF00", "assetbundle loading ---" + PublicClass::filePath + entry.name + name);
    try {
        return put_into_root(entry, load_stored_model(path_inside(PublicClass::filePath, entry.name), name));
    } catch (const std::exception&) {
        // A failure to begin the reading becomes a failed task, so the caller gets null from
        // co_await here too, and not an exception.
        return put_into_root(entry, failed_reading(std::current_exception()));
    }
}

void rebuild_registry() {
    auto kept = living(PublicClass::AllModels);
    std::erase_if(kept, [](const Model* model) { return model->name().empty(); });
    DebugLog::DebugLogInfo(fmt::format("{} 重新刷新模型-ID表  总模型长度", kept.size()));
    PublicClass::AllModels.clear();
    PublicClass::id_model_dic.clear();
    // Indices are given anew: when the second of three structures is gone, the third moves from 2
    // to 1.
    for (Model* model : kept) add_to_registry(*model);
}

void register_model_texts(const std::string& db_name, bool log_repeats) {
    for (GetSubModel& row : read_table<GetSubModel>(db_name)) {
        // The name is copied and not moved, as row.name is still needed as the key and for the
        // log.
        ModelInfo info{.littleMap = std::move(row.partitionName),
                       .model_Id = std::move(row.submodelId),
                       .ModelName = row.name,
                       .Chinese = std::move(row.chName),
                       .English = std::move(row.enName),
                       .Note = std::move(row.description)};
        const bool added = PublicClass::infoDic.try_emplace(row.name, std::move(info)).second;
        if (!added && log_repeats) DebugLog::DebugLogInfo("重复 " + row.name);
    }
    DebugLog::DebugLogInfo(fmt::format("{}  总文档长度", PublicClass::infoDic.size()));
}

}  // namespace tamri
