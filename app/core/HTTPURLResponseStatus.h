#pragma once
// Whether an HTTP response reports success.

#include "os/net/URLResponse.h"

// True for a status code from 200 to 299 inclusive; false without a response.
bool isValid(const os::HTTPURLResponse& response);
bool isValid(const os::Ref<os::HTTPURLResponse>& response);
