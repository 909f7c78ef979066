/*
 * Holds an article's texts and asset list as plain values: setters take their argument by value
 * and move it in, getters return references into the object, and nothing is checked or derived.
 */
#pragma once
// A reference to one of the service's web articles.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZHArticle : public os::Object {
public:
    using Text = std::optional<std::string>;
    const Text& title() const { return title_; }
    void setTitle(Text v) { title_ = std::move(v); }
    const Text& site() const { return site_; }
    void setSite(Text v) { site_ = std::move(v); }
    const Text& path() const { return path_; }
    void setPath(Text v) { path_ = std::move(v); }
    const Text& body() const { return body_; }
    void setBody(Text v) { body_ = std::move(v); }
    const os::Array& assets() const { return assets_; }
    void setAssets(os::Array v) { assets_ = std::move(v); }
    std::string className() const override { return "ZHArticle"; }

private:
    // An unset text is nullopt, which stays distinct from an empty string.
    Text title_, site_, path_, body_;
    os::Array assets_;
};
