// Leads and the web pages shown in web views (legal pages, the certificate, disclosures).
#include <atomic>
#include <memory>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

std::string html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head>\n<body><h1>" +
           title + "</h1>\n" + body + "\n</body></html>\n";
}

std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

std::string titleFor(const std::string& page) {
    if (page == "visitor-agreement") return "Visitor Agreement";
    if (page == "privacy") return "Privacy Policy";
    if (page == "trademark") return "Trademarks";
    if (page == "copyright") return "Copyright";
    if (page == "index") return "About Us";
    return "";
}

}  // namespace

void Routes::installLeads(Router& router, const RouteContext& context) {
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    (void)context;

    router.add("POST", "/api/lead/v1/{kind}", [counter](const Exchange& ex) {
        const std::string& kind = ex.capture("kind");
        if (kind != "newdealanchor" && kind != "new" && kind != "secondgo" && kind != "used") {
            return Answer::error(404, "no such lead kind: " + kind);
        }
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (!body.is_object()) return Answer::error(400, "a JSON object is required");
        if (!body.contains("userInfoDto") || !body["userInfoDto"].is_object()) {
            return Answer::error(400, "\"userInfoDto\" is required");
        }
        return json({{"status", "ACCEPTED"}, {"leadId", "L-" + std::to_string(700000 + ++*counter)}, {"kind", kind}});
    });

    // Legal and about pages: {about}visitor-agreement.app, privacy.app, ...
    router.add("GET", "/about/{page}.app", [](const Exchange& ex) {
        std::string title = titleFor(ex.capture("page"));
        if (title.empty()) return Answer::error(404, "no such page");
        std::string links = "<p>Placeholder text of the " + title + " page.</p>\n"
                            "<p><a href=\"privacy.app\">Privacy Policy</a> | <a href=\"visitor-agreement.app\">Visitor Agreement</a>"
                            " | <a href=\"http://www.example.test/outside.html\">An outside page</a></p>";
        return Answer::text(html(title, links), "text/html; charset=utf-8");
    });
    router.add("GET", "/about/{page}.html", [](const Exchange& ex) {
        std::string title = titleFor(ex.capture("page"));
        if (title.empty()) return Answer::error(404, "no such page");
        return Answer::text(html(title, "<p>Placeholder text.</p>"), "text/html; charset=utf-8");
    });

    router.add("GET", "/inventory/certificate.html", [](const Exchange& ex) {
        std::string id = escapeHtml(ex.param("inventoryId"));
        if (id.empty()) return Answer::error(400, "inventoryId is required");
        return Answer::text(html("Price Certificate", "<p>Certificate for listing <span id=\"inventoryId\">" + id +
                                                          "</span>.</p>"),
                            "text/html; charset=utf-8");
    });

    router.add("GET", "/inventory/used/discl-pages/{page}.html", [](const Exchange& ex) {
        const std::string& page = ex.capture("page");
        if (page != "spec-offer-disc" && page != "general-offer-disc") return Answer::error(404, "no such page");
        return Answer::text(html("Offer Disclosure", "<p>Terms of the offer" +
                                                         (ex.param("vin").empty() ? std::string() : " for VIN " + escapeHtml(ex.param("vin"))) +
                                                         ".</p>"),
                            "text/html; charset=utf-8");
    });
}

}  // namespace backend
