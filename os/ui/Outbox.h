#pragma once
// Where the composers put what the user sends: one file a message in the sandbox's
// Documents/Outbox folder (the folder 0700, each file 0600), named
// "<kind>-<yyyyMMdd-HHmmss>-<n>.<ext>" so that names sort in the order of sending. A mail is an
// RFC 5322 message (".eml": headers, then the body as text/plain or text/html in UTF-8, attachments
// as base64 MIME parts); a text message is ".txt" ("To: ..." then a blank line and the body).
// Header values have their line breaks replaced by blanks, so no value can add a header.
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Value.h"

namespace os {

class Outbox {
public:
    struct Attachment {
        Data data;
        std::string mimeType;
        std::string fileName;
    };
    struct Mail {
        std::vector<std::string> to, cc, bcc;
        std::string subject;
        std::string body;
        bool bodyIsHTML = false;
        std::vector<Attachment> attachments;
    };

    // The folder's path; empty without a Documents folder.
    static std::string folderPath();
    // The path of the file written; nullopt (with the reason in `error`) when it could not be.
    static std::optional<std::string> writeMail(const Mail& mail, Error* error = nullptr);
    static std::optional<std::string> writeText(const std::vector<std::string>& recipients, const std::string& body,
                                                Error* error = nullptr);
    // Every file in the folder, in the order they were written.
    static std::vector<std::string> messagePaths();
};

}  // namespace os
