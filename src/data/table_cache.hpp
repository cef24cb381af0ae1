#pragma once

#include "core/debug_log.hpp"
#include "core/json.hpp"
#include "data/http_client.hpp"
#include "data/repository.hpp"
#include "data/serializers.hpp"

// Tables that are fetched from the content server. Main thread only.
namespace tamri {

/// The query of a table fetch.
struct GetStruct {
    std::string Version;  ///< of the table on this device; "-1" for none
    std::string UpdateUrlUuid;
    std::string device;
    std::string os;
    std::string level;  ///< the quality class
    std::string softVersion;
};
BOOST_DESCRIBE_STRUCT(GetStruct, (), (Version, UpdateUrlUuid, device, os, level, softVersion))

/// Its reply. There are no rows when the device has the latest version.
template <class T>
struct Response {
    std::string msg;
    int code = 0;
    std::vector<T> List;
    std::string maxVersion;

    BOOST_DESCRIBE_CLASS(Response, (), (msg, code, List, maxVersion), (), ())
};

struct HttpUtility {
    /// `builder`, followed by "name=value" for each field, joined by "&". Servers expect the values unencoded.
    template <class T>
    static std::string BuildParameters(const T& instance, std::string builder = "") {
        for_each_member(instance, [&](const char* name, const auto& value) {
            builder += fmt::format("{}={}&", name, scalar_text(to_json_value(value)));
        });
        while (builder.ends_with('&')) builder.pop_back();
        return builder;
    }
};

/// Sends a record T as a query or a form, and reads the reply as an R. Without a reply `onSuccess` is not called;
/// a reply that does not parse is logged.
template <class T, class Serializer = SerializerJson>
struct RemoteRepository {
    template <class R>
    using Handler = std::function<void(const R&)>;

    template <class R>
    static void Get(const std::string& url, const T& instance, Handler<R> onSuccess) {
        const std::string query = HttpUtility::BuildParameters(instance, "?");
        console_line(url + query);
        send<R, SerializerJson>({url, HttpMethod::Get, query}, std::move(onSuccess));
    }

    template <class R>
    static void Get(const std::string& url, Handler<R> onSuccess) {
        send<R, SerializerJson>({url}, [onSuccess = std::move(onSuccess)](const R& reply) {
            DebugLog::DebugLogInfo("json str :" + to_json_text(reply));
            onSuccess(reply);
        });
    }

    template <class R>
    static void Post(const std::string& url, const T& instance, Handler<R> onSuccess) {
        send<R, Serializer>({url, HttpMethod::Post, HttpUtility::BuildParameters(instance)}, std::move(onSuccess));
    }

    static void Test() { DebugLog::DebugLogInfo("Hello..."); }

private:
    template <class R, class Reader>
    static void send(const HttpRequest& request, Handler<R> onSuccess) {
        HttpClient::SendAsync(request, [onSuccess = std::move(onSuccess)](const HttpResponse& response) {
            if (response.IsSuccess) onSuccess(Reader::template Deserialize<R>(response.Data));
        });
    }
};

namespace detail {
GetStruct table_query(const TableLayout& table);
/// Logs whether a reply brings rows, and answers that.
bool announce_rows(std::size_t count);
void store_table_version(const std::shared_ptr<Database>& database, const TableLayout& table,
                         const std::string& version);
void count_fetched_table();
}  // namespace detail

/// Keeps the table of T as new as the server's. Each call returns at once, and the rows land in a later frame.
template <class T>
struct CacheOption {
    /// Replaces the table of the main database together with its version, or neither. A reply that was handled,
    /// with rows or without, adds one to PublicClass::data_list_count.
    static void setCache(const std::string& url) {
        const GetStruct query = detail::table_query(table_layout<T>());
        console_line(url);
        RemoteRepository<GetStruct>::Get<Response<T>>(url, query, [](const Response<T>& reply) {
            if (detail::announce_rows(reply.List.size())) {
                DbRepository<T> table;
                table.DataService(kMainDatabase);
                table.transaction([&] {
                    fill(table, reply.List, false);
                    detail::store_table_version(table.database(), table_layout<T>(), reply.maxVersion);
                });
            }
            detail::count_fetched_table();
        });
    }

    /// Fills the table of the database at `path` from a plain GET, without a version.
    static void setCache_dbPath(const std::string& url, const std::string& path, bool is_append) {
        RemoteRepository<GetStruct>::Get<Response<T>>(url, [path, is_append](const Response<T>& reply) {
            if (!detail::announce_rows(reply.List.size())) return;
            DbRepository<T> table;
            table.CreateDb(path);
            table.transaction([&] { fill(table, reply.List, is_append); });
        });
    }

private:
    static void fill(DbRepository<T>& table, const std::vector<T>& rows, bool append) {
        if (!append) table.DropTable();
        table.CreateTable();
        table.InsertAll(rows);
    }
};

}  // namespace tamri
