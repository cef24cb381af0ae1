/*
 * Serves HTTP on loopback through httplib, and spoils replies as the injected faults demand. The
 * constructor binds the port, so the address is known before start() hands over the responder and
 * begins to serve. Each connection is one task of a thread pool, in which `handle` logs the
 * request, picks a fault, asks the responder and streams the reply. `mutex` guards the faults, the
 * log and the open sockets, while the responder has a lock of its own. Stalled and slow requests
 * wait on `released`, which clear_faults() and the destructor signal.
 */
#include "services/server.hpp"

#include <httplib.h>
#include <condition_variable>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/error.hpp"

namespace tamri::services {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
// A stalled request keeps its thread, so with 16 of them stalled further connections wait.
constexpr std::size_t kThreads = 16;
constexpr std::size_t kChunk = std::size_t{64} * 1024;
constexpr std::size_t kLogLength = 10'000;

/// An accepted socket, which it does not own.
class Connection : public httplib::Stream {
public:
    explicit Connection(int socket) : socket_(socket) {}

    // Claims to be ready without asking the system; `read` then blocks until bytes come or the
    // socket is shut down.
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* bytes, size_t size) override { return recv(socket_, bytes, size, 0); }
    // Without the flag, writing to a client that has gone would raise SIGPIPE and end the process.
    ssize_t write(const char* bytes, size_t size) override { return send(socket_, bytes, size, MSG_NOSIGNAL); }
    void get_remote_ip_and_port(std::string& address, int&) const override { address = kLoopback; }
    void get_local_ip_and_port(std::string& address, int&) const override { address = kLoopback; }
    int socket() const override { return socket_; }

private:
    int socket_;
};

/// The socket that this thread is serving; the library does not tell its handlers.
thread_local int current_socket = -1;

Request to_request(const httplib::Request& sent) {
    Request request{.method = sent.method, .target = sent.target, .body = sent.body};
    for (char letter : sent.path) {
        // Drops a slash that follows another: "//v1//app" becomes "/v1/app".
        if (letter != '/' || !request.path.ends_with('/')) request.path += letter;
    }
    request.parameters.insert(sent.params.begin(), sent.params.end());
    // `emplace` keeps what is there, so a parameter of the query wins over a form section of the
    // same name.
    for (const auto& [name, section] : sent.files) request.parameters.emplace(name, section.content);
    for (const auto& [name, value] : sent.headers) {
        std::string lower = name;
        // The inner cast is needed because std::tolower is undefined for negative values.
        for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        request.headers.emplace(lower, value);
    }
    return request;
}

}  // namespace

class Server::Listener : private httplib::Server {
public:
    explicit Listener(int port) {
        new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        set_tcp_nodelay(true);
        // The library's default would let two servers share a port.
        set_socket_options([](int socket) {
            const int on = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        });
        // Port 0 lets the system choose, and the call tells which. Otherwise the port itself is
        // the result, or -1 if it cannot be bound.
        const int bound = port == 0 ? bind_to_any_port(kLoopback) : bind_to_port(kLoopback, port) ? port : -1;
        if (bound < 0) throw Error("cannot listen on port {} of {}", port, kLoopback);
        ::listen(svr_sock_, SOMAXCONN);  // with the library's queue of five, a burst of requests waits for seconds
        address = fmt::format("http://{}:{}/", kLoopback, bound);
    }

    // Shutting the sockets wakes threads blocked in reading or writing, and `released` wakes those
    // held by a fault. Both have to precede the join, which would otherwise wait for them.
    ~Listener() override {
        {
            const std::scoped_lock lock(mutex);
            stopping_ = true;
            for (int socket : open_sockets_) shutdown(socket, SHUT_RDWR);
        }
        released.notify_all();
        // start() was never called, so there is no thread to end, only the bound socket to close.
        if (!thread_.joinable()) {
            close(svr_sock_);
            return;
        }
        stop();
        thread_.join();
    }

    void start(Responder responder) {
        // Set before the thread starts, as the handlers read it without a lock.
        responder_ = std::move(responder);
        const auto handler = [this](const httplib::Request& sent, httplib::Response& response) {
            handle(to_request(sent), response);
        };
        Get(".*", handler).Post(".*", handler);
        thread_ = std::thread([this] { listen_after_bind(); });
        while (!is_running()) std::this_thread::yield();  // until then, stop() would be lost
    }

    std::string address;
    std::mutex mutex;
    std::condition_variable released;
    std::vector<std::pair<std::string, Fault>> faults;
    // A count and not a flag, so that a request held since 2 goes on at 3 even if new faults have
    // been injected by then.
    int clearings = 0;
    std::deque<Request> log;

private:
    bool process_and_close_socket(int socket) override {
        std::unique_lock lock(mutex);
        // A connection taken up during the shutdown is closed unserved.
        if (!stopping_) {
            open_sockets_.insert(socket);
            // `admit` and `hold` lock the same mutex on this thread, so keeping it here would
            // deadlock.
            lock.unlock();
            current_socket = socket;
            Connection connection(socket);
            bool closed = false;
            // The `true` asks the library to close after this request, so a connection carries
            // one.
            process_request(connection, true, closed, nullptr);
            lock.lock();
            // Taken out and closed under one lock; otherwise the destructor could shut down a
            // number that the system has since given to another socket.
            open_sockets_.erase(socket);
        }
        return close(socket) == 0;
    }

    /// Logs the request and counts it against the faults. A fault holds until `clearings` moves on from the second.
    std::pair<std::optional<Fault>, int> admit(const Request& request) {
        const std::scoped_lock lock(mutex);
        if (log.size() == kLogLength) log.pop_front();
        log.push_back(request);
        std::optional<Fault> striking;
        // Every matching fault counts down its spared requests, but only the first that is ready
        // strikes. With spared 2 and strikes 1, the third match is struck and the fourth passes.
        for (auto& [path_part, fault] : faults) {
            if (request.path.find(path_part) == std::string::npos) continue;
            if (fault.spared > 0) {
                --fault.spared;
            } else if (fault.strikes > 0 && !striking) {
                --fault.strikes;
                striking = fault;
            }
        }
        // A copy, since the list may be cleared while the request is still being served.
        return {striking, clearings};
    }

    // Returns at once if the faults were cleared between `admit` and this call. The hour bounds a
    // stall that nobody clears.
    void hold(int since, std::chrono::milliseconds longest = std::chrono::hours(1)) {
        std::unique_lock lock(mutex);
        released.wait_for(lock, longest, [&] { return stopping_ || clearings != since; });
    }

    Reply respond(const Request& request) try {
        // One request at a time, so endpoints need no locks against each other. Faults wait
        // outside this function and do not hold the others up.
        const std::scoped_lock lock(responder_mutex_);
        return responder_(request);
    } catch (const std::exception& failure) {
        return {.body = failure.what(), .status = 500, .content_type = "text/plain"};
    }

    void handle(const Request& request, httplib::Response& response) {
        const auto [fault, since] = admit(request);
        if (!fault) return deliver(respond(request), response);
        switch (fault->kind) {
            case Fault::Kind::Slow:
                // Clearing the faults cuts the delay short.
                hold(since, fault->delay);
                return deliver(respond(request), response);
            case Fault::Kind::Refused:
                // Only shuts the connection; process_and_close_socket still closes the descriptor.
                shutdown(current_socket, SHUT_RDWR);
                return;
            case Fault::Kind::Answer:
                return deliver({.body = fault->body, .status = fault->code}, response);
            case Fault::Kind::CutShort:
                return deliver(respond(request), response, fault->part, [] { return false; });
            case Fault::Kind::Stalled:
                // Waiting before anything is delivered keeps the headers back, and the endpoint is
                // not asked until the wait is over.
                if (fault->part == 0) hold(since);
                return deliver(respond(request), response, fault->part, [this, since] {
                    hold(since);
                    return true;
                });
        }
    }

    /// Streams the reply. After `part` of it, `goes_on` is asked whether the rest follows.
    static void deliver(const Reply& reply, httplib::Response& response, float part = 1,
                        const std::function<bool()>& goes_on = {}) {
        if (reply.status != 200) response.status = reply.status;  // left open, it becomes 206 for a range
        // Shared, because the library calls the provider after this function has returned.
        std::shared_ptr<std::istream> source = std::make_shared<std::istringstream>(reply.body);
        if (!reply.file.empty()) source = std::make_shared<std::ifstream>(reply.file, std::ios::binary);
        const std::size_t size = reply.file.empty() ? reply.body.size() : file_size(reply.file);
        // An empty reply has nothing to cut or stall partway.
        if (size == 0) return response.set_content("", reply.content_type);

        const auto mark = static_cast<std::size_t>(static_cast<double>(size) * part);
        // A chunk never crosses the mark. For 200,000 bytes and a part of 0.5 the chunks are
        // 65,536 and 34,464 bytes, and at offset 100,000 `goes_on` is asked. With a part of 1 the
        // mark is the end and the question never comes up.
        const auto provide = [source, mark, goes_on](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (offset >= mark && goes_on && !goes_on()) return false;
            std::string chunk(std::min({length, kChunk, offset < mark ? mark - offset : kChunk}), '\0');
            // Seeks each time, as a range request may begin anywhere.
            source->seekg(static_cast<std::streamoff>(offset)).read(chunk.data(), std::ssize(chunk));
            // A file that has become shorter fails the read, which ends the reply early.
            return source->good() && sink.write(chunk.data(), chunk.size());
        };
        response.set_content_provider(size, reply.content_type, provide);
    }

    Responder responder_;
    // Apart from `mutex`, so that faults and the log stay within reach while an endpoint works.
    std::mutex responder_mutex_;
    std::set<int> open_sockets_;
    bool stopping_ = false;
    std::thread thread_;
};

Server::Server(int port) : listener_(std::make_unique<Listener>(port)) {}

// Defined here, where Listener is a complete type, as the unique_ptr needs to delete it.
Server::~Server() = default;

void Server::start(Responder responder) {
    listener_->start(std::move(responder));
}

const std::string& Server::base_address() const {
    return listener_->address;
}

void Server::inject(std::string path_part, Fault fault) {
    const std::scoped_lock lock(listener_->mutex);
    // Appended, so of two faults that match a request the one injected earlier goes first.
    listener_->faults.emplace_back(std::move(path_part), std::move(fault));
}

void Server::clear_faults() {
    const std::scoped_lock lock(listener_->mutex);
    listener_->faults.clear();
    ++listener_->clearings;
    listener_->released.notify_all();
}

// Gives copies, oldest first, which stay valid while the server goes on logging.
std::vector<Request> Server::requests(std::string_view path_part) const {
    const std::scoped_lock lock(listener_->mutex);
    std::vector<Request> found;
    std::ranges::copy_if(listener_->log, std::back_inserter(found),
                         [&](const Request& request) { return request.path.find(path_part) != std::string::npos; });
    return found;
}

void Server::clear_requests() {
    const std::scoped_lock lock(listener_->mutex);
    listener_->log.clear();
}

}  // namespace tamri::services
