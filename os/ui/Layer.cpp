/*
 * Builds and combines 4 by 4 transforms, converts between a layer's frame and its stored geometry,
 * and maintains the layer tree and the animations held by key. A parent owns its sublayers while a
 * child keeps only a weak link back; insertSublayerAtIndex sets both sides and
 * removeFromSuperlayer clears both, so the other tree methods go through these two. An animation
 * is entered in the list before it is started, and taken out either by key, all at once, or
 * through animationDidEnd.
 */
#include "os/ui/Layer.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Image.h"
#include "os/ui/Animation.h"
#include "os/ui/ViewAnimation.h"

namespace os {

Transform3D Transform3D::makeTranslation(double tx, double ty, double tz) {
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz) {
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

// The axis is scaled to unit length first, and a zero axis gives the identity. A quarter turn
// about z has c = 0 and s = 1, so m12 = 1 and m21 = -1, and the point (1, 0) goes to (0, 1).
Transform3D Transform3D::makeRotation(double radians, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return {};
    x /= len;
    y /= len;
    z /= len;
    double c = std::cos(radians), s = std::sin(radians), k = 1 - c;
    Transform3D t;
    t.m11 = c + x * x * k;
    t.m12 = x * y * k + z * s;
    t.m13 = x * z * k - y * s;
    t.m21 = x * y * k - z * s;
    t.m22 = c + y * y * k;
    t.m23 = y * z * k + x * s;
    t.m31 = x * z * k + y * s;
    t.m32 = y * z * k - x * s;
    t.m33 = c + z * z * k;
    return t;
}

Transform3D Transform3D::fromAffine(const AffineTransform& a) {
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

// With row vectors the product A times B applies this transform first. Scaling by 2 and then
// moving by 10 takes x = 3 to 16; the other order gives 26.
Transform3D Transform3D::concat(const Transform3D& o) const {
    const double A[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double B[4][4] = {{o.m11, o.m12, o.m13, o.m14},
                            {o.m21, o.m22, o.m23, o.m24},
                            {o.m31, o.m32, o.m33, o.m34},
                            {o.m41, o.m42, o.m43, o.m44}};
    double R[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            R[i][j] = 0;
            for (int k = 0; k < 4; ++k) R[i][j] += A[i][k] * B[k][j];
        }
    return {R[0][0], R[0][1], R[0][2], R[0][3], R[1][0], R[1][1], R[1][2], R[1][3],
            R[2][0], R[2][1], R[2][2], R[2][3], R[3][0], R[3][1], R[3][2], R[3][3]};
}

// The comparisons are exact, so a tiny rounding residue in one of these entries already makes the
// answer false.
bool Transform3D::isAffine() const {
    return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 && m33 == 1 && m34 == 0 &&
           m43 == 0 && m44 == 1;
}

// Takes the six 2-D entries without asking isAffine(); depth and perspective are dropped silently.
AffineTransform Transform3D::affine() const { return {m11, m12, m21, m22, m41, m42}; }

Layer::Layer() = default;

Layer::~Layer() {
    for (auto& [key, animation] : animations_) {
        (void)key;
        if (animation) animation->stop(false);
    }
}

// The local rectangle has the anchor point at its origin, so the transform turns and scales about
// the anchor. With size 100 by 50, anchor (0.5, 0.5) and position (200, 100), the untransformed
// frame is (150, 75, 100, 50). The origin of the bounds plays no part.
Rect Layer::frame() const {
    Size s = bounds_.size;
    Rect local(-anchorPoint_.x * s.width, -anchorPoint_.y * s.height, s.width, s.height);
    if (!transform_.isIdentity()) local = transform_.affine().apply(local);
    return local.offsetBy(position_.x, position_.y);
}

// Stores the size in the bounds and places the anchor point inside the rectangle. The transform is
// not consulted, so frame() gives the same rectangle back while the transform is the identity.
void Layer::setFrame(const Rect& frame) {
    Rect f = frame.standardized();
    bounds_.size = f.size;
    position_ = {f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height};
}

void Layer::addSublayer(const Ref<Layer>& layer) { insertSublayerAtIndex(layer, static_cast<long>(sublayers_.size())); }

void Layer::insertSublayerAtIndex(const Ref<Layer>& layer, long index) {
    if (!layer || layer.get() == this) return;
    // Leaving the old parent comes before the count, so within one parent the index refers to the
    // list without the layer: moving A to 2 in A, B, C gives B, C, A.
    if (layer->superlayer()) layer->removeFromSuperlayer();
    long n = static_cast<long>(sublayers_.size());
    index = std::clamp(index, 0L, n);
    sublayers_.insert(sublayers_.begin() + index, layer);
    layer->superlayer_ = self<Layer>();
}

void Layer::insertSublayerBelow(const Ref<Layer>& layer, const Ref<Layer>& sibling) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    // Without the sibling the layer goes to the bottom; insertSublayerAbove puts it on top
    // instead.
    if (it == sublayers_.end()) return insertSublayerAtIndex(layer, 0);
    // Taking the layer out of this same list shifts positions and invalidates the iterator, so the
    // sibling is looked up again. Putting A below C in A, B, C finds C at 1 and gives B, A, C.
    if (layer->superlayer().get() == this) {
        layer->removeFromSuperlayer();
        it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    }
    insertSublayerAtIndex(layer, static_cast<long>(it - sublayers_.begin()));
}

void Layer::insertSublayerAbove(const Ref<Layer>& layer, const Ref<Layer>& sibling) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    if (it == sublayers_.end()) return addSublayer(layer);
    if (layer->superlayer().get() == this) {
        layer->removeFromSuperlayer();
        it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    }
    insertSublayerAtIndex(layer, static_cast<long>(it - sublayers_.begin()) + 1);
}

void Layer::removeFromSuperlayer() {
    auto super = superlayer();
    if (!super) return;
    // The parent's list may hold the last reference to this layer. This one keeps it alive through
    // the erase, since superlayer_ is still reset afterwards.
    auto me = self<Layer>();
    auto& subs = super->sublayers_;
    subs.erase(std::remove(subs.begin(), subs.end(), me), subs.end());
    superlayer_.reset();
}

void Layer::addAnimation(const Ref<Animation>& animation, const std::string& key) {
    if (!animation) return;
    std::string k = key;
    // The address makes a separate key for each unnamed animation, so they do not replace one
    // another.
    if (k.empty()) k = "animation-" + std::to_string(reinterpret_cast<std::uintptr_t>(animation.get()));
    Ref<Animation> replaced;
    for (auto& entry : animations_) {
        if (entry.first == k) {
            replaced = entry.second;
            entry.second = animation;
        }
    }
    if (!replaced) animations_.emplace_back(k, animation);
    // The old animation is stopped only after its entry holds the new one, which keeps its place
    // in the list. Adding the same object again under its key does not stop it but does start it
    // again.
    if (replaced && replaced != animation) replaced->stop(false);
    animation->start(self<Layer>(), k);
    Transaction::noteAnimationAdded(animation);
}

Ref<Animation> Layer::animationForKey(const std::string& key) const {
    for (const auto& [k, a] : animations_)
        if (k == key) return a;
    return nullptr;
}

void Layer::removeAnimationForKey(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.first == key; });
    if (it == animations_.end()) return;
    // The local reference keeps the animation alive after the erase, and the key is already free
    // when stop runs.
    auto animation = it->second;
    animations_.erase(it);
    animation->stop(false);
}

void Layer::removeAllAnimations() {
    // The list is emptied before anything is stopped, so the loop walks a local copy that changes
    // to animations_ cannot disturb.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& [k, a] : all) {
        (void)k;
        a->stop(false);
    }
    if (ownerView_) ViewAnimation::interruptAnimationsOfView(*ownerView_);
}

void Layer::animationDidEnd(const Animation* animation) {
    // An animation that is not removed on completion stays listed and can still be found by its
    // key. Matching by pointer leaves a newer animation under the same key alone.
    if (!animation->isRemovedOnCompletion()) return;
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(),
                                     [&](const auto& e) { return e.second.get() == animation; }),
                      animations_.end());
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& [k, a] : animations_) {
        (void)a;
        keys.push_back(k);
    }
    return keys;
}

}  // namespace os
