/*
 * Holds the few functions behind the state that the exam's panels share: building paths in the
 * data folder, making a file's folder, and dropping the nodes and archives kept between questions.
 */
#include "teaching/exam/exam_state.hpp"

#include "core/global_state.hpp"
#include "data/files.hpp"
#include "engine/base/per_run.hpp"
#include "engine/scene/node.hpp"

namespace tamri {
namespace {

const PerRun kPractice{GlobalVariable::practiceState, GlobalVariable::questionCount, GlobalVariable::bankName,
                       GlobalVariable::libName};
const PerRun kExam{ScenceData::currentState, ScenceData::testPaperTimeInfo,
                   ScenceData::questions,    ScenceData::questionTotal,
                   ScenceData::score,        ScenceData::listIndex,
                   ScenceData::useTime,      ScenceData::isOpenSound,
                   ScenceData::isOpenTime,   ScenceData::models,
                   ScenceData::absDic};

}  // namespace

std::string GlobalVariable::missingPicPath() {
    return PublicClass::filePath + "404.PNG";
}

void ScenceData::clear() {
    // The map is emptied before the first node is destroyed, so code that runs during the
    // destruction finds no half-cleared entries. A handle may be empty by now, hence the check.
    for (const auto& [name, node] : std::exchange(models, {})) {
        if (node) node->destroy();
    }
    absDic.clear();
}

void ScenceData::mkdir(const std::string& filepath) {
    Tamri_DirFiles::CreateDir(Tamri_DirFiles::get_dir_from_full_path(filepath));
}

std::string ScenceData::getFilePath(const std::string& fileName) {
    return PublicClass::filePath + fileName + ".assetbundle";
}

}  // namespace tamri
