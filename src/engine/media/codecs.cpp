/*
 * Loads the codec module at run time, on the first call of codecs(). It is looked for beside the
 * binary that holds this code, then in the neighbouring lib folder. The module is never closed, so
 * the object it hands out stays valid.
 */
#include "engine/media/codecs.hpp"

#include <dlfcn.h>
#include <link.h>

#include "engine/base/error.hpp"

namespace tamri {
namespace {

namespace fs = std::filesystem;

constexpr const char* kModuleName = "libtamri_codecs.so";

/// The folder of the program or shared library that this code is part of.
fs::path own_folder() {
    Dl_info symbol;
    link_map* object = nullptr;
    dladdr1(reinterpret_cast<void*>(&own_folder), &symbol, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP);
    // The main program has an empty name in the link map, so its path comes from /proc instead.
    const bool in_library = object && *object->l_name;
    return fs::canonical(in_library ? object->l_name : "/proc/self/exe").parent_path();
}

const Codecs* load_module() {
    const fs::path folder = own_folder();
    for (const fs::path& path : {folder / kModuleName, folder.parent_path() / "lib" / kModuleName}) {
        if (!fs::exists(path)) continue;
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        void* entry = module ? dlsym(module, "tamri_codecs") : nullptr;
        // A module that exists but does not load ends the search; the second folder is not tried.
        if (!entry) throw Error("Cannot load the codecs for sound and video: {}", dlerror());
        return reinterpret_cast<decltype(&tamri_codecs)>(entry)();
    }
    throw Error("Sound and video need {} in {} or in ../lib", kModuleName, folder.string());
}

}  // namespace

const Codecs& codecs() {
    // If loading throws, the static stays unset and the next call tries again.
    static const Codecs* const loaded = load_module();
    return *loaded;
}

}  // namespace tamri
