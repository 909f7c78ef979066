#pragma once
// A file-backed document, subclassed for each kind of document: the subclass turns bytes into its
// model (loadFromContents) and its model into bytes (contentsForType).
//
// Threads:
// - every completion runs on the main queue;
// - openWithCompletion reads the file on a background queue, then calls loadFromContents on the
//   main queue; readFromURL reads and loads on the calling thread;
// - a save takes contentsForType on the calling thread and writes on the shared background
//   writer queue (one serial queue: writes land in the order they were asked for);
// - an autosave fires on the main queue after autosaveDelay() seconds of os::Clock, takes the
//   contents there and writes in the background; flushAutosave() saves at once and waits.
//
// Documents are made with os::make (they are shared objects). Every live document is reachable by
// flushAllAutosaves(), for the application's background and terminate notices. Changes still
// pending when the document is destroyed are lost, as on the platform; flush first.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

extern const char* const kDocumentErrorDomain;  // "DocumentErrorDomain"
enum DocumentErrorCode : long {
    kDocumentReadError = 1,
    kDocumentLoadError = 2,
    kDocumentNoContentsError = 3,
    kDocumentWriteError = 4,
};

class Document : public Object {
public:
    // A larger file is not read: the open or read fails, and the file is logged and set aside
    // ("<name>.corrupt-<seconds>").
    static constexpr std::uint64_t kMaxFileSize = 64 * 1024 * 1024;

    enum class ChangeKind { Done, Undone, Redone, Cleared };
    using Completion = std::function<void(bool success)>;

    // A path or a "file://" URL text.
    explicit Document(const std::string& fileURLOrPath);
    ~Document() override;

    const std::string& path() const { return path_; }
    std::string fileURL() const;
    // The file's extension: the type handed to loadFromContents / contentsForType.
    std::string fileType() const;
    // The modification date of the file on disk; nullopt while there is no file.
    std::optional<Date> fileModificationDate() const;

    // Reads the whole file and hands the bytes (zero bytes included) to loadFromContents; false
    // from it, or a missing file, fails the open.
    void openWithCompletion(Completion completion);
    bool readFromURL(const std::string& fileURLOrPath, Error* error = nullptr);

    // Saves to the document's file, making it (and its folder) when missing. No contents or
    // empty contents fail the save, and nothing is written.
    void saveForCreating(Completion completion = {});
    void saveForOverwriting(Completion completion = {});
    // Saves pending changes, then completes.
    void closeWithCompletion(Completion completion = {});

    // Done and Redone add a change, Undone takes one back, Cleared forgets them. A change makes
    // the document autosave some time later.
    void updateChangeCount(ChangeKind kind);
    bool hasUnsavedChanges() const;

    // Saves pending changes now, on the calling thread, and waits for the write; cancels the
    // scheduled autosave. True when nothing was pending or the save succeeded.
    bool flushAutosave();
    // flushAutosave() for every live document (background and terminate).
    static void flushAllAutosaves();

    static double autosaveDelay();
    static void setAutosaveDelay(double seconds);  // default 5 s

    // Subclasses.
    virtual bool loadFromContents(const Data& contents, const std::string& typeName, Error* error) = 0;
    virtual std::optional<Data> contentsForType(const std::string& typeName, Error* error) = 0;
    // Called for every failed open or save; logs the error.
    virtual void handleError(const Error& error);

private:
    std::string path_;
    mutable std::mutex mutex_;
    int changeCount_ = 0;
    std::uint64_t autosaveGeneration_ = 0;
    bool autosaveScheduled_ = false;

    static std::optional<Data> readContents(const std::string& file, Error* error);
    void save(Completion completion);
    void scheduleAutosave();
    void autosaveFired(std::uint64_t generation);
    // Takes the contents; nullopt (after handleError) when there are none.
    std::optional<Data> takeContents();
    void finishWrite(int savedChanges, bool ok);
};

}  // namespace os
