#pragma once

#include <functional>
#include <string>

#include "core/records.hpp"
#include "engine/ui/controls.hpp"

// The developers' ways to open a content without a host.
namespace tamri {

/// Looks a content up in the server's structure list, and makes records by hand.
struct App_tool {
    /// Gets the first record of that kind and id (in any case; any id for ""), if the list has one.
    using Receiver = std::function<void(App)>;

    static void testMethod(const std::string& fyId, std::string app_type, std::string SA_id, Receiver receiver);
    static void testMethod_acu(std::string app_type, std::string SA_id, const std::string& fyId, Receiver receiver);
    /// From the test server.
    static void testMethod_acu(std::string app_type, std::string SA_id, Receiver receiver);
    static void testMethod_wk_lz(const std::string& fyId, std::string app_type, std::string SA_id, Receiver receiver);

    // The texts of records.
    static std::string testMethod();
    static std::string testMethod_signnew(const std::string& app_type, const std::string& SA_id);
    static std::string FixModelJson(const std::string& app_id, const std::string& app_type);
    static std::string FixMedicalPartJson(const std::string& app_id, const std::string& app_type,
                                          const std::string& url);
};

/// In the dispatcher's scene, the key W opens the next of PublicClass::id_list.
class DevelopmentKey : public Component {
public:
    void update() override;
};

/// The content whose resources `app_id` uses, "|", and the archives that it needs on a device of that `level`.
std::string SearchPublicAppAblist(const std::string& app_id, const std::string& level);

/// Turns an archive in the model folder into a content, and opens it.
class DemoRegistration : public Component {
public:
    Handle<ui::Field> InputField;  ///< the archive's name
    Handle<ui::Field> InputName;   ///< the content's
    std::string noun_name;

    /// Offers the name that the content of that id already has.
    void input_string_changed(const std::string& text);
    void input_confirmed();
    /// Makes the current content list these structures. Throws Error, and stores nothing, if there are none.
    static void update_noun_toDB(const std::vector<std::string>& structures);
};

/// Shows the model `asset` of the archive `path` + `asset`.
class testAB : public Component {
public:
    std::string path;
    std::string asset;

    void start() override;
};

}  // namespace tamri
