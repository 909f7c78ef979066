#pragma once
// Shows a picture of the image repository in an image view: the placeholder at the view's size,
// then the photo at `path` (when there is one) once it is downloaded, while `key` and the view
// are alive. Without a path, or after a failed download, the view says that there is no photo.
#include <optional>
#include <string>

#include "app/vehicles/images/ZCImageRepository.h"

namespace os {
class ImageView;
}

namespace ZCImageViewLoading {
void showImageInView(ZCImageRepository& repository, const std::optional<std::string>& path,
                     const os::Ref<os::ImageView>& view, const ZCImageRepository::Key& key);
}
