#include "app/selection/ZCImageViewLoading.h"

#include "os/ui/ImageView.h"

void ZCImageViewLoading::showImageInView(ZCImageRepository& repository, const std::optional<std::string>& path,
                                         const os::Ref<os::ImageView>& view, const ZCImageRepository::Key& key) {
    if (!view) return;
    const os::Size size = view->bounds().size;
    view->setImage(repository.placeholderForSize(size));
    if (!path || path->empty()) return;
    std::weak_ptr<os::Object> alive = key;
    os::Weak<os::ImageView> weakView = view;
    repository.downloadImageByPathKeySizeCallbackRetina(
        *path, key, size,
        [alive, weakView](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto target = weakView.lock();
            if (image && target && !alive.expired()) target->setImage(image);
        },
        false);
}
