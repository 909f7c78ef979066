/*
 * Builds errors of the URL domain. makeURLError() starts a fresh info dictionary, looks up a fixed
 * English sentence for the code with describe(), adds the optional texts it was given and wraps it
 * all in an Error. Nothing is shared but constant strings, so calls do not affect each other.
 */
#include "os/net/URLError.h"

namespace os {

const char* const kURLErrorDomain = "NSURLErrorDomain";
const char* const kURLErrorFailingURLStringKey = "NSErrorFailingURLStringKey";
const char* const kURLErrorTransportCodeKey = "TransportErrorCode";

namespace {
// The result is a string literal, so it stays valid for good and is never null.
const char* describe(long code) {
    switch (code) {
        case URLErrorCode::Cancelled: return "cancelled";
        case URLErrorCode::BadURL: return "bad URL";
        case URLErrorCode::TimedOut: return "The request timed out.";
        case URLErrorCode::UnsupportedURL: return "unsupported URL";
        case URLErrorCode::CannotFindHost: return "A server with the specified hostname could not be found.";
        case URLErrorCode::CannotConnectToHost: return "Could not connect to the server.";
        case URLErrorCode::NetworkConnectionLost: return "The network connection was lost.";
        case URLErrorCode::HTTPTooManyRedirects: return "too many HTTP redirects";
        case URLErrorCode::BadServerResponse: return "bad server response";
        case URLErrorCode::UserAuthenticationRequired: return "The operation couldn't be completed. Authentication required.";
        case URLErrorCode::CannotParseResponse: return "cannot parse response";
        case URLErrorCode::DataLengthExceedsMaximum: return "resource exceeds maximum size";
        case URLErrorCode::SecureConnectionFailed: return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case URLErrorCode::ServerCertificateUntrusted: return "The certificate for this server is invalid.";
        case URLErrorCode::FileDoesNotExist: return "The requested URL was not found on this server.";
        case URLErrorCode::CannotCreateFile: return "cannot create file";
        case URLErrorCode::CannotWriteToFile: return "cannot write file";
        // Codes without a case of their own, such as ZeroByteResource, still make a valid error;
        // only the wording is general.
        default: return "unknown error";
    }
}
}  // namespace

// The code is stored as given, even when describe() has no text for it, so callers can still tell
// such errors apart by number.
Error makeURLError(long code, const std::string& failingURL, const std::string& detail) {
    Dictionary info;
    info.set(kLocalizedDescriptionKey, Value(describe(code)));
    // An empty text leaves its key out, so readers must expect the key to be absent, not to hold
    // "".
    if (!failingURL.empty()) info.set(kURLErrorFailingURLStringKey, Value(failingURL));
    if (!detail.empty()) info.set(kLocalizedFailureReasonKey, Value(detail));
    return Error(kURLErrorDomain, code, std::move(info));
}

}  // namespace os
