/*
 * Keeps mails and texts as files in an Outbox folder under Documents. writeMail() builds a MIME
 * message and writeText() a short plain text; both pass it to store(), which picks a free name,
 * writes the file and returns its path, or reports the error and returns nothing. messagePaths()
 * reads the order of sending back out of those names, so the name format in store() and the
 * parsing there must change together.
 */
#include "os/ui/Outbox.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/storage/Base64.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace os {

namespace {

const char* const kDomain = "OutboxErrorDomain";

// Line breaks become spaces so that a value stays within its one header line; a "\r\n" pair turns
// into two spaces.
std::string headerValue(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + headerValue(item);
    return out;
}

// "Sun, 27 Dec 2026 05:50:00 +0000" and "20261227-055000" from the clock, in UTC.
std::string timeText(const char* format) {
    std::time_t seconds = static_cast<std::time_t>(Clock::now());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

// Writes `content` under a new name for `kind`; the folder is made private on the way.
std::optional<std::string> store(const std::string& kind, const std::string& extension, const std::string& content,
                                 Error* error) {
    std::string folder = Outbox::folderPath();
    // The reason is logged even when the caller passed no error object.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        log(LogLevel::Error, "outbox: " + why);
        if (error) *error = Error(kDomain, 1, {{kLocalizedDescriptionKey, Value("The message could not be kept: " + why)}});
        return std::nullopt;
    };
    if (folder.empty()) return fail("there is no Documents folder");
    // Held from the search for a free name to the end of the write; otherwise two threads could
    // settle on the same name.
    std::lock_guard lock(writeMutex());
    Error made;
    if (!FileManager::defaultManager()->createDirectoryAtPath(folder, true, &made, 0700))
        return fail(made.localizedDescription());
    // The counter runs across kinds, so the names of one second keep the order of sending.
    std::string stamp = timeText("%Y%m%d-%H%M%S");
    std::string path;
    // A number is free only if neither a mail nor a text has it: after mail-20261227-055000-1.eml,
    // a text of the same second becomes text-20261227-055000-2.txt. The count starts at 1 again
    // for each new stamp.
    for (int n = 1;; ++n) {
        auto named = [&](const char* k, const char* e) { return folder + "/" + k + "-" + stamp + "-" + std::to_string(n) + "." + e; };
        if (FileManager::defaultManager()->fileExistsAtPath(named("mail", "eml")) ||
            FileManager::defaultManager()->fileExistsAtPath(named("text", "txt")))
            continue;
        path = named(kind.c_str(), extension.c_str());
        break;
    }
    Data bytes(content.begin(), content.end());
    Error written;
    if (!FileManager::defaultManager()->writeData(bytes, path, true, &written, 0600))
        return fail(written.localizedDescription());
    return path;
}

}  // namespace

std::string Outbox::folderPath() {
    std::string documents = Sandbox::documentsPath();
    return documents.empty() ? std::string() : documents + "/Outbox";
}

std::optional<std::string> Outbox::writeMail(const Mail& mail, Error* error) {
    std::string m;
    m += "To: " + joined(mail.to) + "\r\n";
    if (!mail.cc.empty()) m += "Cc: " + joined(mail.cc) + "\r\n";
    if (!mail.bcc.empty()) m += "Bcc: " + joined(mail.bcc) + "\r\n";
    m += "Subject: " + headerValue(mail.subject) + "\r\n";
    m += "Date: " + timeText("%a, %d %b %Y %H:%M:%S +0000") + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    const std::string bodyType =
        std::string(mail.bodyIsHTML ? "text/html" : "text/plain") + "; charset=utf-8";
    if (mail.attachments.empty()) {
        m += "Content-Type: " + bodyType + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + mail.body + "\r\n";
    } else {
        // The boundary comes from the clock in milliseconds. The parts below must repeat it
        // exactly, each with two dashes in front, and the closing one with two more behind, or a
        // reader cannot split the message.
        const std::string boundary = "=_outbox_" + std::to_string(static_cast<long long>(Clock::now() * 1000));
        m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        m += "--" + boundary + "\r\nContent-Type: " + bodyType + "\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
             mail.body + "\r\n";
        for (const auto& a : mail.attachments) {
            std::string name = headerValue(a.fileName);
            // A double quote would end the quoted file name early, so it becomes a single one.
            std::replace(name.begin(), name.end(), '"', '\'');
            m += "--" + boundary + "\r\nContent-Type: " + headerValue(a.mimeType.empty() ? "application/octet-stream" : a.mimeType) +
                 "\r\nContent-Disposition: attachment; filename=\"" + name +
                 "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + storage_detail::base64Encode(a.data, 76) + "\r\n";
        }
        m += "--" + boundary + "--\r\n";
    }
    return store("mail", "eml", m, error);
}

std::optional<std::string> Outbox::writeText(const std::vector<std::string>& recipients, const std::string& body,
                                             Error* error) {
    return store("text", "txt", "To: " + joined(recipients) + "\n\n" + body + "\n", error);
}

std::vector<std::string> Outbox::messagePaths() {
    std::vector<std::string> paths;
    std::string folder = folderPath();
    std::error_code ec;
    // No folder yet, as before the first message, gives an empty list and not an error.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) paths.push_back(entry.path().string());
    // Same second: the counter decides, numerically.
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        auto key = [](const std::string& p) {
            // For mail-20261227-055000-10.eml the text between the first and last dash is
            // 20261227-055000 and the number is 10. Compared as a number, 10 follows 2, where
            // plain text order would put it first. The kind takes no part, so mails and texts are
            // sorted together.
            auto name = p.substr(p.rfind('/') + 1);
            auto dash = name.rfind('-'), dot = name.rfind('.');
            auto stamp = name.substr(name.find('-') + 1, dash - name.find('-') - 1);
            return std::make_pair(stamp, std::atol(name.substr(dash + 1, dot - dash - 1).c_str()));
        };
        return key(a) < key(b);
    });
    return paths;
}

}  // namespace os
