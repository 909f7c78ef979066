#pragma once
// The URL-loading error domain and its codes. Transport failures keep the transport's own detail
// in the user info ("TransportErrorCode", "TransportErrorMessage").

#include <string>

#include "os/base/Error.h"

namespace os {

extern const char* const kURLErrorDomain;            // "NSURLErrorDomain"
extern const char* const kURLErrorFailingURLStringKey;  // "NSErrorFailingURLStringKey"
extern const char* const kURLErrorTransportCodeKey;  // "TransportErrorCode"

namespace URLErrorCode {
constexpr long Unknown = -1;
constexpr long Cancelled = -999;
constexpr long BadURL = -1000;
constexpr long TimedOut = -1001;
constexpr long UnsupportedURL = -1002;
constexpr long CannotFindHost = -1003;
constexpr long CannotConnectToHost = -1004;
constexpr long NetworkConnectionLost = -1005;
constexpr long HTTPTooManyRedirects = -1007;
constexpr long ResourceUnavailable = -1008;
constexpr long NotConnectedToInternet = -1009;
constexpr long BadServerResponse = -1011;
constexpr long UserAuthenticationRequired = -1013;
constexpr long ZeroByteResource = -1014;
constexpr long CannotDecodeRawData = -1015;
constexpr long CannotParseResponse = -1017;
constexpr long FileDoesNotExist = -1100;
constexpr long DataLengthExceedsMaximum = -1103;
constexpr long SecureConnectionFailed = -1200;
constexpr long ServerCertificateUntrusted = -1202;
constexpr long CannotCreateFile = -3000;
constexpr long CannotWriteToFile = -3003;
}  // namespace URLErrorCode

// An error of the URL domain with a description and, when given, the failing URL.
Error makeURLError(long code, const std::string& failingURL = {}, const std::string& detail = {});

}  // namespace os
