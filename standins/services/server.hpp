#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/fault.hpp"
#include "services/http.hpp"

namespace tamri::services {

/// An HTTP server on loopback that keeps a log and can be made to fail. Any thread may call it.
class Server {
public:
    /// Called for one request at a time, on the server's threads. An exception becomes status 500.
    using Responder = std::function<Reply(const Request&)>;

    /// Takes the port, or a free one if it is 0. Throws Error.
    explicit Server(int port = 0);
    /// Drops the connections that are still open, without waiting for their clients.
    ~Server();

    void start(Responder responder);
    /// "http://127.0.0.1:PORT/"
    const std::string& base_address() const;

    /// From now on, `fault` strikes the requests whose path contains `path_part`. The earliest injected goes first.
    void inject(std::string path_part, Fault fault);
    /// Also lets slow and stalled replies go on to their end.
    void clear_faults();

    /// The requests so far whose path contains `path_part`, in order of arrival.
    std::vector<Request> requests(std::string_view path_part = "") const;
    void clear_requests();

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace tamri::services
