/*
 * Moves a document between its file and its subclass's model, and saves changes by itself after a
 * delay. updateChangeCount() raises changeCount_ and starts a timer on the main queue; when that
 * fires, save() takes the bytes on the calling thread and hands them to one serial file queue, and
 * finishWrite() then subtracts the changes they covered. mutex_ guards the count, the timer flag
 * and the generation, and is released before contents are taken or a file is written. Queued work
 * holds weak references, so a waiting timer or write doesn't keep a document alive.
 */
#include "os/storage/Document.h"

#include <atomic>
#include <unordered_set>

#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/Path.h"
#include "os/storage/StorageLog.h"

namespace os {

const char* const kDocumentErrorDomain = "DocumentErrorDomain";

namespace {

std::atomic<double> g_autosaveDelay{5.0};

struct LiveDocuments {
    std::mutex mutex;
    // Raw pointers, added by the constructor and removed by the destructor under the mutex; while
    // it is held, each one in the set still points to an existing object.
    std::unordered_set<Document*> documents;
};

LiveDocuments& live() {
    static LiveDocuments* l = new LiveDocuments;  // never destroyed: documents may outlive statics
    return *l;
}

// Reads and writes of every document, in the order they were asked for.
const Ref<DispatchQueue>& fileQueue() {
    // Being serial, it lets an open asked for after a save read what that save wrote.
    static Ref<DispatchQueue>* queue = new Ref<DispatchQueue>(DispatchQueue::serial("os.storage.document"));
    return *queue;
}

// The underlying error is stored as its text, so its domain and code are not kept.
Error documentError(long code, const std::string& message, const std::optional<Error>& underlying = std::nullopt) {
    Dictionary info;
    info.set(kLocalizedDescriptionKey, message);
    if (underlying) info.set(kUnderlyingErrorKey, underlying->localizedDescription());
    return Error(kDocumentErrorDomain, code, std::move(info));
}

bool writeFile(const std::string& file, const Data& data, Error* error) {
    auto fm = FileManager::defaultManager();
    std::string folder = path::deletingLastComponent(file);
    Error fileError;
    if (!folder.empty() && !fm->fileExistsAtPath(folder) && !fm->createDirectoryAtPath(folder, true, &fileError)) {
        *error = documentError(kDocumentWriteError, "The document " + file + " could not be saved.", fileError);
        return false;
    }
    if (!fm->writeData(data, file, true, &fileError)) {
        *error = documentError(kDocumentWriteError, "The document " + file + " could not be saved.", fileError);
        return false;
    }
    return true;
}

// The cast is unchecked, so the weak reference must come from a Document. Gives null once the
// document is gone.
Ref<Document> lockDocument(const Weak<Object>& weak) { return std::static_pointer_cast<Document>(weak.lock()); }

void complete(Document::Completion completion, bool ok) {
    if (!completion) return;
    // Queued even when the caller is on the main queue, so a completion doesn't run inside the
    // call that asked for it.
    DispatchQueue::main()->async([completion = std::move(completion), ok] { completion(ok); });
}

}  // namespace

Document::Document(const std::string& fileURLOrPath) : path_(path::pathFromPathOrURL(fileURLOrPath)) {
    auto& l = live();
    std::lock_guard lock(l.mutex);
    l.documents.insert(this);
}

Document::~Document() {
    auto& l = live();
    std::lock_guard lock(l.mutex);
    l.documents.erase(this);
}

std::string Document::fileURL() const { return path::fileURL(path_); }
std::string Document::fileType() const { return path::extension(path_); }

std::optional<Date> Document::fileModificationDate() const {
    return FileManager::defaultManager()->modificationDateOfItemAtPath(path_);
}

double Document::autosaveDelay() { return g_autosaveDelay.load(); }
// A negative delay becomes 0. Timers already started keep the delay they were given.
void Document::setAutosaveDelay(double seconds) { g_autosaveDelay.store(seconds < 0 ? 0 : seconds); }

std::optional<Data> Document::readContents(const std::string& file, Error* error) {
    auto fm = FileManager::defaultManager();
    auto data = fm->contentsAtPath(file, error, kMaxFileSize);
    // The reason is read from error, so a caller that passes null would leave an oversized file in
    // place.
    if (!data && error && error->code == kFileReadTooLargeError) {
        // Never read into memory, and kept from the next save.
        auto aside = fm->setAsideDamagedItemAtPath(file);
        storage_detail::logLine("Document " + file + " is larger than " + std::to_string(kMaxFileSize) + " bytes; " +
                                (aside ? "set aside as " + *aside : std::string("could not set it aside")));
    }
    return data;
}

void Document::handleError(const Error& error) {
    storage_detail::logLine("Document " + path_ + ": " + error.localizedDescription());
}

void Document::openWithCompletion(Completion completion) {
    Weak<Object> weak = weak_from_this();
    std::string file = path_, type = fileType();
    fileQueue()->async([weak, file, type, completion = std::move(completion)]() mutable {
        Error readError;
        auto data = readContents(file, &readError);
        DispatchQueue::main()->async([weak, file, type, data = std::move(data), readError,
                                      completion = std::move(completion)] {
            bool ok = false;
            // A document released during the read is not loaded, and its completion gets false.
            if (auto self = lockDocument(weak)) {
                if (!data) {
                    self->handleError(documentError(kDocumentReadError, "The document " + file + " could not be read.",
                                                    readError));
                } else {
                    // Filled in beforehand, so a subclass that returns false without setting an
                    // error still gives a message.
                    Error loadError = documentError(kDocumentLoadError, "The document " + file + " could not be loaded.");
                    ok = self->loadFromContents(*data, type, &loadError);
                    if (!ok) self->handleError(loadError);
                }
            }
            if (completion) completion(ok);
        });
    });
}

// Reads without the file queue, so it does not wait for writes still queued there. path_ stays as
// it was, and later saves go to the document's own file.
bool Document::readFromURL(const std::string& fileURLOrPath, Error* error) {
    std::string file = path::pathFromPathOrURL(fileURLOrPath);
    Error readError;
    auto data = readContents(file, &readError);
    if (!data) {
        if (error) *error = documentError(kDocumentReadError, "The document " + file + " could not be read.", readError);
        return false;
    }
    Error loadError = documentError(kDocumentLoadError, "The document " + file + " could not be loaded.");
    bool ok = loadFromContents(*data, path::extension(file), &loadError);
    if (!ok && error) *error = loadError;
    return ok;
}

std::optional<Data> Document::takeContents() {
    Error error;
    auto contents = contentsForType(fileType(), &error);
    // Empty contents count as a failure, which keeps a save from replacing the file with zero
    // bytes. The subclass's own error is passed on if it set a domain. handleError runs here, so
    // callers don't report the failure again.
    if (contents && !contents->empty()) return contents;
    if (error.domain.empty())
        error = documentError(kDocumentNoContentsError, "The document " + path_ + " has no contents to save.");
    handleError(error);
    return std::nullopt;
}

void Document::save(Completion completion) {
    int snapshot;
    {
        std::lock_guard lock(mutex_);
        // Taken before the contents: a change made while they are being built stays counted and
        // gets another save. In the other order it could be marked as saved without being in the
        // bytes.
        snapshot = changeCount_;
    }
    auto data = takeContents();
    if (!data) {
        complete(std::move(completion), false);
        return;
    }
    Weak<Object> weak = weak_from_this();
    std::string file = path_;
    // The task owns the bytes and the path, so the write goes ahead even if the document is
    // destroyed first.
    fileQueue()->async([weak, file, data = std::move(*data), snapshot, completion = std::move(completion)]() mutable {
        Error error;
        bool ok = writeFile(file, data, &error);
        if (auto self = lockDocument(weak)) {
            self->finishWrite(snapshot, ok);
            if (!ok)
                DispatchQueue::main()->async([weak, error] {
                    if (auto doc = lockDocument(weak)) doc->handleError(error);
                });
        }
        complete(std::move(completion), ok);
    });
}

void Document::saveForCreating(Completion completion) { save(std::move(completion)); }
void Document::saveForOverwriting(Completion completion) { save(std::move(completion)); }

void Document::closeWithCompletion(Completion completion) {
    bool pending;
    {
        std::lock_guard lock(mutex_);
        // The timer itself is not stopped; the new generation makes autosaveFired ignore it.
        ++autosaveGeneration_;
        autosaveScheduled_ = false;
        pending = changeCount_ != 0;
    }
    if (pending) {
        save(std::move(completion));
    } else {
        complete(std::move(completion), true);
    }
}

void Document::finishWrite(int savedChanges, bool ok) {
    bool reschedule = false;
    {
        std::lock_guard lock(mutex_);
        if (ok) {
            // With 3 changes at the snapshot and 2 more during the write, 5 - 3 leaves 2 unsaved,
            // and a new autosave is scheduled for them.
            changeCount_ = changeCount_ > savedChanges ? changeCount_ - savedChanges : 0;
            if (changeCount_ < 0) changeCount_ = 0;
        }
        // A failed write keeps the count but starts no timer; the next change, close or flush
        // tries again.
        reschedule = ok && changeCount_ != 0 && !autosaveScheduled_;
    }
    if (reschedule) scheduleAutosave();
}

void Document::updateChangeCount(ChangeKind kind) {
    bool schedule = false;
    {
        std::lock_guard lock(mutex_);
        switch (kind) {
            case ChangeKind::Done:
            case ChangeKind::Redone: ++changeCount_; break;
            case ChangeKind::Undone: changeCount_ = changeCount_ > 0 ? changeCount_ - 1 : 0; break;
            case ChangeKind::Cleared: changeCount_ = 0; break;
        }
        schedule = changeCount_ != 0 && !autosaveScheduled_;
    }
    // Called after the unlock because scheduleAutosave takes mutex_ too, and a std::mutex can't be
    // locked twice by one thread.
    if (schedule) scheduleAutosave();
}

bool Document::hasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return changeCount_ != 0;
}

void Document::scheduleAutosave() {
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        // Checked again, since two threads may both have seen the flag clear. Later changes don't
        // push the timer back: with a delay of 5 s, changes at 0 s and 3 s share the save at 5 s.
        if (autosaveScheduled_) return;
        autosaveScheduled_ = true;
        generation = autosaveGeneration_;
    }
    Weak<Object> weak = weak_from_this();
    if (weak.expired()) return;  // not owned by a Ref: only explicit saves and flushes apply
    DispatchQueue::main()->after(autosaveDelay(), [weak, generation] {
        if (auto self = lockDocument(weak)) self->autosaveFired(generation);
    });
}

void Document::autosaveFired(std::uint64_t generation) {
    {
        std::lock_guard lock(mutex_);
        if (generation != autosaveGeneration_) return;
        // Cleared before the save, so a change made from here on can start its own timer.
        autosaveScheduled_ = false;
        if (changeCount_ == 0) return;
    }
    save(nullptr);
}

bool Document::flushAutosave() {
    int snapshot;
    {
        std::lock_guard lock(mutex_);
        ++autosaveGeneration_;
        autosaveScheduled_ = false;
        snapshot = changeCount_;
    }
    if (snapshot == 0) return true;
    auto data = takeContents();
    if (!data) return false;
    Error error;
    bool ok = false;
    auto write = [&] { ok = writeFile(path_, *data, &error); };
    // Waiting with sync on a serial queue from its own task would never return, so the write runs
    // directly there.
    if (fileQueue()->isCurrent()) {
        write();
    } else {
        fileQueue()->sync(write);  // after the writes already queued
    }
    finishWrite(snapshot, ok);
    if (!ok) handleError(error);
    return ok;
}

void Document::flushAllAutosaves() {
    std::vector<Ref<Document>> documents;
    {
        auto& l = live();
        std::lock_guard lock(l.mutex);
        // Strong references are gathered under the lock and flushed after it, because a flush
        // calls subclass code that may make or destroy documents, which needs the same mutex. A
        // document already being destroyed gives null and is left out.
        for (Document* d : l.documents)
            if (auto ref = lockDocument(d->weak_from_this())) documents.push_back(std::move(ref));
    }
    for (auto& d : documents) d->flushAutosave();
}

}  // namespace os
