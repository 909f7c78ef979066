/*
 * Judges success by the status code alone; the reference overload checks for null before
 * dereferencing.
 */
#include "app/core/HTTPURLResponseStatus.h"

bool isValid(const os::HTTPURLResponse& response) {
    return response.statusCode() >= 200 && response.statusCode() <= 299;
}

bool isValid(const os::Ref<os::HTTPURLResponse>& response) { return response && isValid(*response); }
