#pragma once
// HTTP requests that run on a worker thread and are polled from the main thread:
//
//   auto request = platform::WebRequest::Post(url + "/entry/upload", {{"username", name}, {"score", "12"}});
//   co_await platform::WaitUntil([&] { return request->IsDone(); });
//   if (request->Result() == platform::WebResult::Success) Use(request->Text());
//   else platform::Log::Warning("upload failed: {}", request->Error());
//
// Nothing here waits on the network on the calling thread: starting a request, polling it and
// destroying it all return at once. Destroying (or aborting) a request that is still running
// cancels it; its worker finishes in the background within the time-outs and is joined then (at
// the latest when the program exits). Results are written by the worker before IsDone() turns
// true and never change afterwards, so reading them after IsDone() needs no locking.
//
// Addresses: http:// or https:// (certificates are checked against the system's trusted roots),
// a host, an optional port and path with query. Anything else fails at once with InvalidUrl.

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class WebResult {
    InProgress,
    Success,          ///< a response with a status below 400
    ProtocolError,    ///< a response with status 400 or above; Text() holds its body
    ConnectionError,  ///< no response: refused, unreachable, name not found, TLS failure, reset
    Timeout,          ///< no connection or no answer within the time-outs
    InvalidUrl,
    Cancelled,
};

const char* WebResultName(WebResult result);

struct WebRequestOptions {
    float connectTimeoutSeconds = 5.0f;  ///< to establish the connection
    float readTimeoutSeconds = 10.0f;    ///< of silence while waiting for the response
    float writeTimeoutSeconds = 10.0f;   ///< of stalling while sending the request
    bool followRedirects = true;
};

/// Form fields of a POST, in order; sent as application/x-www-form-urlencoded.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class WebRequest {
public:
    static std::unique_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    static std::unique_ptr<WebRequest> Post(std::string url, FormFields form, WebRequestOptions options = {});

    /// Cancels a request still running; never waits for it.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// True once the request has ended, with whatever result.
    bool IsDone() const;
    /// InProgress until IsDone().
    WebResult Result() const;
    /// HTTP status of the response; 0 while running or when there was no response.
    int ResponseCode() const;
    /// Body of the response; empty while running or when there was no response.
    const std::string& Text() const;
    /// What went wrong, for log lines; empty on success and while running.
    const std::string& Error() const;
    const std::string& Url() const { return m_url; }

    /// Cancels the request; it ends (IsDone) with Cancelled shortly, unless it had finished already.
    void Abort();

    /// Requests whose handles were destroyed while still running, not yet joined.
    static std::size_t BackgroundCount();

    struct State;

private:
    WebRequest(std::string url, std::shared_ptr<State> state);
    std::string m_url;
    std::shared_ptr<State> m_state;
};

}  // namespace platform
