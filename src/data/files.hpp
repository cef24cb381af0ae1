#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/object_bytes.hpp"
#include "engine/scene/task.hpp"

namespace pugi {
class xml_document;
}

namespace tamri {

/// The toolbox for paths, folders, zips, stored archives and object bytes. Unless said otherwise a failure is thrown,
/// and all but the tasks work on any thread. Folders are listed in the order of their names.
struct Tamri_DirFiles {
    // Paths (files.cpp). Without the separator or the dot, each gives the whole text.

    static std::string get_file_name_from_full_path(std::string_view path);
    /// With its closing separator.
    static std::string get_dir_from_full_path(std::string_view path);
    static std::string get_name_suffix(std::string_view full_name);
    static std::string remove_name_suffix(std::string_view full_name);

    // Folders and files (files.cpp)

    static bool if_exit_directory(const std::string& dir);
    static bool isLowIphoneDevices() { return false; }
    /// With its parents. A failure is only logged.
    static void CreateDir(const std::string& dir);
    /// A failure is ignored.
    static void DelFile(const std::string& file_path);
    /// Deletes the sub-folders and keeps the files.
    static void DelectDir(const std::string& srcPath);
    /// Deletes the files, and the sub-folders that are not named.
    static void DelectDirFiles(const std::string& srcPath, const std::vector<std::string>& filterDirNames = {});
    static void DeleteFolder(const std::string& filePath);
    /// Empties the folder. A failure is ignored.
    static void ClearFolder(const std::string& filePath);
    /// Deletes the folder's own files with that suffix (given without its dot). A failure is ignored.
    static void ClearFileWithSuffix(const std::string& filePath, std::string_view suffix);
    static void ClearFileWithSuffix(const std::string& filePath, const std::vector<std::string>& suffixs);
    /// The name of the first sub-folder, or "".
    static std::string GetFirstDirInDir(const std::string& searchDirPath);
    /// The paths of the folder's files; none if it has a sub-folder.
    static std::vector<std::string> GetAllDirInfoFromPath(const std::string& path);
    /// The folder, with its closing separator, that holds `fileName` in any letter case; or "".
    static std::string findFileInPath(const std::string& path, std::string_view fileName, bool isRecursion);
    /// Null, and a log line, when the file is missing.
    static std::shared_ptr<pugi::xml_document> loadXml(const std::string& path, const std::string& fileName);
    /// The lines, trimmed and without commas; nothing, and a log line, on failure.
    static std::optional<std::vector<std::string>> ReadFileWithLine(const std::string& txt_file_path);
    /// Copies the folder's own files. A failure silently ends it.
    static void Tamri_DirCopy(const std::string& scr_path, const std::string& des_path);
    /// Copies from a path or a "file:", "jar:file:" or web address. A failure is logged, and `callback` is not called.
    static Task<> Tamri_FileCopy(std::string scr_path, std::string des_path, std::function<void()> callback);

    // Zips (zip.cpp). No entry is written outside the target, and no file appears before it is whole.

    static bool UnZip(const std::string& sourcePath, const std::string& targetPath, bool overWrite);
    /// Unpacks 4 MiB or one entry a frame. The last progress, and no other, is 1.
    static Task<> UnZipAsync(std::string sourcePath, std::string targetPath, std::function<void(float)> callProgress,
                             bool overWrite);
    /// Unpacks on a worker, all or nothing, and tells `callback` whether that worked. A failure is logged.
    static Task<> unzipInThread(std::string sourcePath, std::string targetPath, std::function<void(bool)> callback);
    /// Zips a folder, which becomes the top entry. The filters have no effect.
    static bool ZipDirectory(const std::string& sourcePath, const std::string& targetZipFile,
                             std::string_view fileFilter = {}, std::string_view dirFilter = {});
    /// Zips files and folders, at a level from 0 to 9. A failure is logged, gives false and leaves no new file.
    static bool CompressionZip(const std::string& zipedFilePath, int compressionLevel,
                               const std::vector<std::string>& AbsolutePaths);
    /// Unpacks the current content's package, which lies in `basePath`, into a folder that then replaces `basePath`.
    static void ExtractAppData(std::string& basePath, std::string& firstDirName);

    // The archive store (archive_store.cpp). An archive's first 1024 bytes are kept in the main database under its
    // file name, and only the rest at its path. After a failed store both are the old ones, or the body is absent.

    /// Does nothing when `temp_path` is missing.
    static void SaveAbfile(const std::string& temp_path, const std::string& dest_path, bool decryptFlag,
                           bool isDeleteSource);
    /// Stores an archive that already lies, whole, at its path.
    static void SaveAbfile(const std::string& dest_path, bool decryptFlag);
    /// Rebuilds the archive as the file `temp_path`. False, with nothing written, when head or body is missing.
    static bool GetAbfile2(const std::string& from_path, const std::string& temp_path);
    /// Rebuilds it in memory; 1024 zero bytes when head or body is missing.
    static Bytes GetAbfile(const std::string& from_path);

    // Values

    template <class T>
    static Bytes Object2Bytes(const T& obj) {
        ObjectWriter writer;
        writer.write(obj);
        return writer.finish();
    }
    template <class T>
    static T Bytes2Object(ByteView buff) {
        return ObjectReader(buff).read<T>();
    }

    /// The letter to file a text under: its first character if that is printable ASCII, the capital initial of its
    /// pinyin if it is Chinese, else "*" (pinyin.cpp).
    static std::string GetFirstPY(std::string_view str);
};

}  // namespace tamri
