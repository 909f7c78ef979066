// Leads and the web pages shown in web views (legal pages, the certificate, disclosures).
#include <atomic>
#include <cstdio>
#include <memory>

#include "backend/src/routes/Routes.h"

namespace backend {

namespace {

// Every page in one look: the margins, type and colours of the application's own pages.
constexpr const char* kPageStyle =
    "body { font-family: 'DejaVu Sans', sans-serif; font-size: 15px; color: #333; margin: 0 20px 26px 20px; "
    "line-height: 22px; }\n"
    "h1 { font-size: 20px; line-height: 26px; margin: 20px 0 8px 0; color: #1f5fa8; }\n"
    "h2 { font-size: 16px; line-height: 22px; margin: 16px 0 4px 0; color: #333; }\n"
    "p { margin: 0 0 10px 0; }\n"
    "li { margin: 0 0 4px 0; }\n";

// Both arguments go into the page as they are, the title twice, so whatever comes from a request
// or a record must pass through escapeHtml() first.
std::string html(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title>\n<style>\n" + kPageStyle +
           "</style></head>\n<body><h1>" + title + "</h1>\n" + body + "\n</body></html>\n";
}

// Works in one pass over the input, so the "&" of an entity just written is not escaped again:
// "a<b" becomes "a&lt;b". Apostrophes stay unchanged.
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

// Decides which about pages exist: an empty title makes both about routes answer 404. A new page
// needs an entry here and its text in legalText(); with the title alone it would show an empty
// body.
std::string titleFor(const std::string& page) {
    if (page == "visitor-agreement") return "Visitor Agreement";
    if (page == "privacy") return "Privacy Policy";
    if (page == "trademark") return "Trademarks";
    if (page == "copyright") return "Copyright";
    if (page == "index") return "About Us";
    return "";
}

// The invented text of each legal page, in sections.
std::string legalText(const std::string& page) {
    // Links between these pages are relative, so "privacy.app" on a page under /about/ leads to
    // /about/privacy.app and is answered by the same route.
    if (page == "visitor-agreement")
        return "<p>Last updated: March 1, 2015</p>\n"
               "<h2>1. Using Zemvale</h2>\n"
               "<p>Zemvale offers car research, prices, listings of cars for sale and ways to contact dealers. By using "
               "the application you accept this agreement. If you do not accept it, please do not use Zemvale.</p>\n"
               "<h2>2. Prices and listings</h2>\n"
               "<p>Prices, incentives and listings come from makers, dealers and our own research. We check them with "
               "care, but a dealer sets the final price of a car. Please confirm price, equipment and availability "
               "with the dealer before you buy.</p>\n"
               "<h2>3. Contacting dealers</h2>\n"
               "<p>When you ask for a price quote or send a message, we pass your name, e-mail address and phone "
               "number to the dealer you chose, so that the dealer can answer you.</p>\n"
               "<h2>4. Your account</h2>\n"
               "<p>Keep your sign-in details to yourself. You may close your account at any time from the settings "
               "screen.</p>\n"
               "<h2>5. Changes</h2>\n"
               "<p>We may change this agreement. The date above shows the latest version.</p>\n"
               "<p><a href=\"privacy.app\">Privacy Policy</a> | <a href=\"http://www.example.test/outside.html\">An outside "
               "page</a></p>";
    if (page == "privacy")
        return "<p>Last updated: March 1, 2015</p>\n"
               "<h2>What we collect</h2>\n"
               "<p>The ZIP code you enter or your approximate location, the cars you look at and save, and the details "
               "you type into a price-quote form.</p>\n"
               "<h2>How we use it</h2>\n"
               "<p>To show prices and cars for sale near you, to remember your saved cars, and to send your request to "
               "the dealer you chose. We do not sell your contact details.</p>\n"
               "<h2>Your choices</h2>\n"
               "<p>You can turn location off at any time and enter a ZIP code instead, and remove saved cars whenever "
               "you like.</p>\n"
               "<p><a href=\"visitor-agreement.app\">Visitor Agreement</a></p>";
    if (page == "trademark")
        return "<p>Zemvale, Deal Anchor and Yard Mate are trademarks of Zemvale. The names of makers and models "
               "belong to their owners and are used here only to describe their cars.</p>";
    if (page == "copyright")
        return "<p>Copyright 2015 Zemvale. All rights reserved.</p>\n"
               "<p>The reviews, photos, prices and other content of this application may not be copied or published "
               "elsewhere without our written permission.</p>";
    if (page == "index")
        return "<p>Zemvale helps shoppers research new and used cars, see what others pay, and find the right car "
               "at a dealer near them.</p>\n"
               "<p>Our editors test drive hundreds of cars every year, and our price data covers dealers across the "
               "country.</p>\n"
               "<p><a href=\"visitor-agreement.app\">Visitor Agreement</a> | <a "
               "href=\"http://www.example.test/outside.html\">The editors' web site</a></p>";
    return "";
}

// Turns "2015-03-01" into "March 1, 2015". A placeholder keeps its inner text and gains a suffix:
// "${TODAY}" becomes "${TODAY:long}". Anything that cannot be read gives an empty text, which
// tells certificateBody() to leave the sentence out.
std::string longDate(const std::string& isoDate) {
    // A date relative to the server's today is written out when the answer is sent.
    if (isoDate.rfind("${TODAY", 0) == 0 && isoDate.back() == '}')
        return isoDate.substr(0, isoDate.size() - 1) + ":long}";
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    int y = 0, m = 0, d = 0;
    // The widths end the reading after the day, so a time behind the date does no harm. The month
    // check also guards the index into kMonths.
    if (std::sscanf(isoDate.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return "";
    return std::string(kMonths[m - 1]) + " " + std::to_string(d) + ", " + std::to_string(y);
}

// "$27,400" from a whole-dollar text; empty when it is none.
std::string dollars(const std::string& text) {
    auto value = Routes::integer(text);
    // Zero and negative amounts count as no price, just like a text that holds no integer.
    if (!value || *value <= 0) return "";
    std::string digits = std::to_string(*value), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the digits left, this one included, are a multiple
        // of three: in "27400" that is at i = 2, with three left. The test on i keeps "400" from
        // starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return "$" + out;
}

// Gives an empty text for a missing field, a null or a number. Json's value() would throw where
// the stored type is not text, so records with mixed fields are read through this.
std::string textField(const Json& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The certificate of one listing: the car, the guaranteed price, the dealer and the expiry.
std::string certificateBody(const DataStore& data, const std::string& inventoryId) {
    const Json* listing = data.listingById(inventoryId);
    // The id comes from the request and is therefore escaped. For an unknown listing this line is
    // the whole certificate; the page is still a normal answer and not a 404.
    std::string body = "<p>Certificate for listing <span id=\"inventoryId\">" + escapeHtml(inventoryId) + "</span>.</p>\n";
    if (!listing) return body;
    const Json& l = *listing;
    // A missing part leaves only an extra blank, which HTML shows as one.
    std::string car = escapeHtml(textField(l, "year") + " " + textField(l, "make") + " " + textField(l, "model") + " " + textField(l, "trim"));
    body += "<h2>" + car + "</h2>\n<p>VIN " + escapeHtml(textField(l, "vin")) + ", stock #" + escapeHtml(textField(l, "stockNumber")) +
            "</p>\n";
    // dollars() returns nothing but digits, commas and the dollar sign, so its result needs no
    // escaping. The MSRP is shown only next to a guaranteed price, never alone.
    std::string price = dollars(textField(l, "guaranteedPrice"));
    if (!price.empty()) {
        body += "<h2>Your Deal Anchor price: " + price + "</h2>\n";
        std::string msrp = dollars(textField(l, "msrpPrice"));
        if (!msrp.empty()) body += "<p>MSRP " + msrp + "</p>\n";
    }
    std::string expiry = longDate(textField(l, "gpexperiationDate"));
    if (!expiry.empty()) body += "<p>This price is guaranteed until " + expiry + ".</p>\n";
    if (std::string commitment = textField(l, "gpcommitment"); !commitment.empty()) body += "<p>" + escapeHtml(commitment) + ".</p>\n";
    // The dealer is looked up by location first and by franchiseId as a dealer id second. If
    // neither is known, the dealer's block is left out.
    const Json* dealer = data.dealerByLocation(textField(l, "dealerLocationId"));
    if (!dealer) dealer = data.dealerById(textField(l, "franchiseId"));
    if (dealer) {
        body += "<h2>" + escapeHtml(textField(*dealer, "name")) + "</h2>\n<p>" + escapeHtml(textField(*dealer, "address")) + "<br>" +
                escapeHtml(textField(*dealer, "phone")) + "</p>\n";
    }
    std::string contact = textField(l, "gpdealerContactFirstName") + " " + textField(l, "gpdealerContactLastName");
    // With both names missing, the text is just the blank between them, of size 1. A larger size
    // means that at least one name is there.
    if (contact.size() > 1) body += "<p>Ask for " + escapeHtml(contact) + " and show this certificate.</p>\n";
    return body;
}

}  // namespace

void Routes::installLeads(Router& router, const RouteContext& context) {
    // The count must outlive this function, and an atomic cannot be copied with the handler, so
    // the handler holds a shared pointer to it. All copies of the handler then draw from one
    // count, even when requests run at the same time.
    auto counter = std::make_shared<std::atomic<unsigned>>(0);
    auto data = context.data;

    router.add("POST", "/api/lead/v1/{kind}", [counter](const Exchange& ex) {
        const std::string& kind = ex.capture("kind");
        // The comparison is exact, so "New" is refused. The accepted kind is repeated in the
        // reply.
        if (kind != "newdealanchor" && kind != "new" && kind != "secondgo" && kind != "used") {
            return Answer::error(404, "no such lead kind: " + kind);
        }
        // With exceptions turned off, broken JSON gives a discarded value, which is not an object.
        // The one test below thus catches broken text, arrays and plain values alike.
        Json body = Json::parse(ex.request.body, nullptr, false);
        if (!body.is_object()) return Answer::error(400, "a JSON object is required");
        // contains() has to come first, because [] on a non-const object would add the missing key
        // as null. Only the presence and type of userInfoDto are checked; its fields are not read.
        if (!body.contains("userInfoDto") || !body["userInfoDto"].is_object()) {
            return Answer::error(400, "\"userInfoDto\" is required");
        }
        // The count goes up before it is used, so the first lead is "L-700001". Numbering starts
        // again whenever the routes are installed anew.
        return json({{"status", "ACCEPTED"}, {"leadId", "L-" + std::to_string(700000 + ++*counter)}, {"kind", kind}});
    });

    // Legal and about pages: {about}visitor-agreement.app, privacy.app, ...
    router.add("GET", "/about/{page}.app", [](const Exchange& ex) {
        // The title is looked up first because it is what tells a known page from an unknown one.
        std::string title = titleFor(ex.capture("page"));
        if (title.empty()) return Answer::error(404, "no such page");
        return Answer::text(html(title, legalText(ex.capture("page"))), "text/html; charset=utf-8");
    });
    // Gives the same pages under the .html ending. Changes to the .app route above belong here
    // too, or the two addresses will answer differently.
    router.add("GET", "/about/{page}.html", [](const Exchange& ex) {
        std::string title = titleFor(ex.capture("page"));
        if (title.empty()) return Answer::error(404, "no such page");
        return Answer::text(html(title, legalText(ex.capture("page"))), "text/html; charset=utf-8");
    });

    router.add("GET", "/inventory/certificate.html", [data](const Exchange& ex) {
        std::string id = ex.param("inventoryId");
        // Only an empty id is refused; an id that no listing has gets the short certificate.
        if (id.empty()) return Answer::error(400, "inventoryId is required");
        return Answer::text(html("Price Certificate", certificateBody(*data, id)), "text/html; charset=utf-8");
    });

    router.add("GET", "/inventory/used/discl-pages/{page}.html", [](const Exchange& ex) {
        const std::string& page = ex.capture("page");
        // Both names lead to the same text, which mentions the VIN only if the request has one:
        // "Terms of the offer for VIN X." or just "Terms of the offer."
        if (page != "spec-offer-disc" && page != "general-offer-disc") return Answer::error(404, "no such page");
        return Answer::text(html("Offer Disclosure", "<p>Terms of the offer" +
                                                         (ex.param("vin").empty() ? std::string() : " for VIN " + escapeHtml(ex.param("vin"))) +
                                                         ".</p>"),
                            "text/html; charset=utf-8");
    });
}

}  // namespace backend
