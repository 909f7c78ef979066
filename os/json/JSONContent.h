#pragma once
// A reply body read the cheaper way for its size: a text of kCompactThreshold bytes or more as a
// CompactDocument, a smaller one as a Value. Both follow JSONReader's rules, so a reader that
// takes either (visit) reads the same content.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "os/base/Value.h"
#include "os/json/CompactDocument.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONResult.h"

namespace os {

class JSONContent {
public:
    // The compact read takes about two thirds of a Value's at every size (bench/json), but below
    // this size that saves under 0.06 ms a reply, while a reader that keeps the reply pays a
    // conversion: smaller replies stay Values.
    static constexpr std::size_t kCompactThreshold = std::size_t{64} << 10;

    explicit JSONContent(Value value) : content_(std::move(value)) {}
    explicit JSONContent(CompactDocument document) : content_(std::move(document)) {}

    static JSONResult<JSONContent> read(std::string_view text, JSONReader::Options options,
                                        std::size_t compactThreshold = kCompactThreshold) {
        if (text.size() >= compactThreshold) {
            auto document = CompactDocument::read(text, options);
            if (!document) return document.error();
            return JSONContent(std::move(document).value());
        }
        auto value = JSONReader::read(text, options);
        if (!value) return value.error();
        return JSONContent(std::move(value).value());
    }
    static JSONResult<JSONContent> read(std::string_view text) { return read(text, JSONReader::Options{}); }
    static JSONResult<JSONContent> read(const Data& data) {
        return read(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }

    bool isCompact() const { return content_.index() == 1; }
    const Value* value() const { return std::get_if<Value>(&content_); }
    const CompactDocument* compactDocument() const { return std::get_if<CompactDocument>(&content_); }

    bool isArray() const { return value() ? value()->isArray() : compactDocument()->root().isArray(); }
    bool isDictionary() const { return value() ? value()->isDictionary() : compactDocument()->root().isDictionary(); }
    // The root's element or entry count; 0 for a scalar.
    std::size_t size() const {
        if (const Value* v = value()) return v->array() ? v->array()->size() : v->dictionary() ? v->dictionary()->size() : 0;
        return compactDocument()->root().size();
    }

    // Calls f(const Value&) or f(CompactDocument::Node) with the root, and returns what it returns.
    template <class F> decltype(auto) visit(F&& f) const {
        if (const Value* v = value()) return f(*v);
        return f(compactDocument()->root());
    }

    // The content as a Value (moved out of a Value content, converted from a compact one).
    Value toValue() && {
        if (Value* v = std::get_if<Value>(&content_)) return std::move(*v);
        return std::get<CompactDocument>(content_).toValue();
    }

private:
    std::variant<Value, CompactDocument> content_;
};

}  // namespace os
