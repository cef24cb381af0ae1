/*
 * Writes a package in the old format and reads it back with the viewer's own readers, expecting
 * every byte of the model and the documents to return.
 */
#include "content/old_package_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <numeric>

#include "data/old_package/document_database.hpp"
#include "data/old_package/old_package.hpp"
#include "support/files.hpp"

namespace tamri::content {
namespace {

TEST(OldPackageWriter, MakesWhatTheViewerReads) {
    Bytes model(600'001);
    std::iota(model.begin(), model.end(), 0);
    StoredFiles documents;  // enough for several index and data pages
    // Sizes run from 0 to 599 bytes, so an empty document is among them.
    for (int i = 0; i < 600; ++i) documents[fmt::format("页{}.xml", i)] = Bytes(i, 'x');

    const TempFolder folder;
    for (const auto& [name, bytes] : make_old_package(documents, {{"knee.assetbundle", model}}, "密码")) {
        write_file(folder / name, bytes);
    }
    // The password is taken from the written key file, so that file is tested along with the data.
    const std::string password = TamriOldLitdbTools::loadKeyDat(folder / "data/key.dat");
    EXPECT_EQ(TamriOldLitdbTools::read_split_file(folder / "data/tamri.dat", password, "knee.assetbundle"), model);
    DocumentDatabase database(folder / "data/tamri.dat");
    for (const auto& [id, bytes] : documents) EXPECT_EQ(database.read(id), bytes);
}

}  // namespace
}  // namespace tamri::content
