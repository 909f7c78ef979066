#include "app/selection/ZCImageViewLoading.h"

#include "os/ui/ImageView.h"

void ZCImageViewLoading::showImageInView(ZCImageRepository& repository, const std::optional<std::string>& path,
                                         const os::Ref<os::ImageView>& view, const ZCImageRepository::Key& key) {
    if (!view) return;
    const os::Size size = view->bounds().size;
    if (!path || path->empty()) {
        view->setImage(repository.unavailableImageForSize(size, false));
        return;
    }
    view->setImage(repository.placeholderForSize(size));
    // Weak handles let the view and the key's owner go away during the download; the callback then
    // does nothing. It uses the shared repository because the reference passed in may not last
    // that long.
    std::weak_ptr<os::Object> alive = key;
    os::Weak<os::ImageView> weakView = view;
    repository.downloadImageByPathKeySizeCallbackRetina(
        *path, key, size,
        [alive, weakView, size](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto target = weakView.lock();
            if (!target || alive.expired()) return;
            target->setImage(image ? image : ZCImageRepository::sharedInstance()->unavailableImageForSize(size, true));
        },
        false);
}
