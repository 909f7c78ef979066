/*
 * Turns a path or URL with parameters into a task on the shared session and its reply into one
 * callback. Both GET methods meet in startGet, while POST and download go through the same steps
 * themselves: a request that cannot be built ends at once with an error, otherwise the activity
 * indicator goes on before the task starts and off when it completes. The completions capture the
 * callback but not the client, so the client may be released while a request is running. An empty
 * callback is allowed throughout.
 */
#include "app/core/ZCSessionNetwork.h"

#include "app/core/ZCNetworkIndicatorManager.h"
#include "os/base/Log.h"
#include "os/net/URLError.h"

namespace {

os::Error badURLError() { return os::Error(os::kURLErrorDomain, os::URLErrorCode::BadURL); }

std::string requestURLText(const os::URLRequest& request) {
    // Masked here, so callers can put the result straight into a log line.
    return request.url() ? ZCNetworkUtil::maskedURLText(request.url()->absoluteString()) : "(null)";
}

}  // namespace

os::Ref<ZCSessionNetwork> ZCSessionNetwork::newInstance() { return os::make<ZCSessionNetwork>(); }

ZCSessionNetwork::ZCSessionNetwork() : session_(os::URLSession::sharedSession()) {}

void ZCSessionNetwork::getDataWithURLParametersCallback(std::string_view path, const Parameters& parameters,
                                                        DataCallback callback) {
    // The parameters are already part of the request; startGet takes them again only for its log
    // line.
    startGet(ZCNetworkUtil::buildGetNSURLRequestParameters(path, parameters), parameters, std::move(callback));
}

void ZCSessionNetwork::getDataWithBaseURLParametersCallback(std::string_view url, const Parameters& parameters,
                                                            DataCallback callback) {
    startGet(ZCNetworkUtil::buildGetNSURLRequestWithBaseURLParameters(url, parameters), parameters,
             std::move(callback));
}

void ZCSessionNetwork::startGet(std::optional<os::URLRequest> request, const Parameters& parameters,
                                DataCallback callback) {
    // Leaves before the indicator is switched on, since no completion would follow to switch it
    // off.
    if (!request) {
        if (callback) callback(std::nullopt, badURLError());
        return;
    }
    // Applies to this one request, so other clients on the same session keep their caching. The
    // policy covers reading from the cache, the header covers storing the reply.
    if (bypassesURLCache_) {
        request->setCachePolicy(os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
        request->setValueForHTTPHeaderField(std::string("no-store"), "Cache-Control");
    }
    ZCNetworkIndicatorManager::sharedInstance()->setVisible(true);
    os::log(os::LogLevel::Debug, "Getting data from url " + requestURLText(*request) + " params " +
                                     ZCNetworkUtil::maskedParametersText(parameters));
    auto task = session_->dataTaskWithRequest(
        *request, [callback = std::move(callback)](std::optional<os::Data> data, os::Ref<os::URLResponse> response,
                                                   std::optional<os::Error> error) {
            // Stands before the callback test, so a request without a callback also switches the
            // indicator off.
            ZCNetworkIndicatorManager::sharedInstance()->setVisible(false);
            if (!callback) return;
            if (error) {
                callback(std::nullopt, std::move(error));
            } else if (ZCNetworkUtil::isValidResponse(response)) {
                // A good reply without a body becomes empty data. Passing none would look the same
                // as a refused status, which is reported as (none, none) below.
                callback(data ? std::move(data) : std::optional<os::Data>(os::Data{}), std::nullopt);
            } else {
                callback(std::nullopt, std::nullopt);
            }
        });
    // A task is created suspended; nothing is sent before this call.
    task->resume();
}

void ZCSessionNetwork::postDataWithURLParametersUploadDataCallback(std::string_view path,
                                                                   const Parameters& parameters,
                                                                   const std::optional<os::Data>& uploadData,
                                                                   DataCallback callback) {
    auto request = ZCNetworkUtil::buildPostNSURLRequestBodyDataParameters(path, uploadData, parameters);
    if (!request) {
        if (callback) callback(std::nullopt, badURLError());
        return;
    }
    ZCNetworkIndicatorManager::sharedInstance()->setVisible(true);
    // Made now and captured by value, because the completion is not given the request.
    std::string urlText = requestURLText(*request);
    os::log(os::LogLevel::Debug,
            "Posting data to url " + urlText + " params " + ZCNetworkUtil::maskedParametersText(parameters));
    auto task = session_->dataTaskWithRequest(
        *request, [callback = std::move(callback), urlText](std::optional<os::Data> data,
                                                            os::Ref<os::URLResponse> response,
                                                            std::optional<os::Error> error) {
            ZCNetworkIndicatorManager::sharedInstance()->setVisible(false);
            // Success is settled first, so that every failure below reaches the log even when
            // there is no callback.
            if (!error && ZCNetworkUtil::isValidResponse(response)) {
                if (callback) callback(data ? std::move(data) : std::optional<os::Data>(os::Data{}), std::nullopt);
                return;
            }
            // The error and the response repeat the URL: mask the whole line.
            os::log(os::LogLevel::Error,
                    ZCNetworkUtil::maskedURLText("Error posting to url " + urlText + " error " +
                                                 (error ? error->description() : std::string("(null)")) +
                                                 " response " +
                                                 (response ? response->description() : std::string("(null)"))));
            if (!callback) return;
            // A transport error takes precedence; the status is looked at only when there is none.
            if (error) {
                callback(std::nullopt, std::move(error));
            } else if (auto http = std::dynamic_pointer_cast<os::HTTPURLResponse>(response)) {
                // A 404 reply arrives as code 404 in the domain that also holds the transport
                // errors. Those codes are negative, so the sign tells the two apart.
                callback(std::nullopt, os::Error(os::kURLErrorDomain, http->statusCode()));
            } else {
                callback(std::nullopt, std::nullopt);
            }
        });
    task->resume();
}

void ZCSessionNetwork::downloadDataWithURLParametersCallback(std::string_view path, const Parameters& parameters,
                                                             DownloadCallback callback) {
    auto request = ZCNetworkUtil::buildGetNSURLRequestParameters(path, parameters);
    if (!request) {
        if (callback) callback(nullptr, badURLError());
        return;
    }
    ZCNetworkIndicatorManager::sharedInstance()->setVisible(true);
    auto task = session_->downloadTaskWithRequest(
        *request, [callback = std::move(callback)](os::Ref<os::URL> location, os::Ref<os::URLResponse> response,
                                                   std::optional<os::Error> error) {
            ZCNetworkIndicatorManager::sharedInstance()->setVisible(false);
            if (!callback) return;
            if (error) {
                callback(nullptr, std::move(error));
            } else if (ZCNetworkUtil::isValidResponse(response)) {
                // A callback that needs the file later has to move or copy it before it returns.
                callback(std::move(location), std::nullopt);
            } else {
                // A refused reply may have left a file too, but its location is not passed on.
                callback(nullptr, std::nullopt);
            }
        });
    task->resume();
}
