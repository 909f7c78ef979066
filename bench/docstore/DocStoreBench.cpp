// 1,000 writes and reads of 10 KB JSON documents through ZCDocumentStore (documents handed over,
// scheduled, written as JSON and to files by the write queue, 30 at once, flushed, then read and
// parsed one after the other), beside the same bytes written as plain files by 30 threads at once
// and read back one after the other, each parsed into a dictionary as the store's reader hands
// back (the floor: the same parallelism, the same write-and-rename and the same JSON reader; its
// bytes are made beforehand). Prints the ratio of the two. Both run on one memory file system (/dev/shm where there is one), so the
// disk's queue hides neither side's own work.
//
// The store's verbose log lines are formatted but not printed: in the application they go,
// asynchronously, to the file logger, and console output would only measure the terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <map>
#include <string>
#include <vector>

#include "app/core/ZCDocumentStore.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/storage/Sandbox.h"

namespace {

constexpr int kDocuments = 1000;
constexpr std::size_t kDocumentSize = 10 * 1024;
constexpr int kWriters = 30;  // the store's write queue runs 30 operations at once

std::vector<os::Dictionary> g_documents;
std::vector<std::string> g_bytes;  // the same documents as JSON text
std::string g_plainFolder;

os::Dictionary makeDocument(int n) {
    os::Dictionary d;
    os::Array vehicles;
    std::size_t size = 0;
    for (int i = 0; size < kDocumentSize; ++i) {
        os::Dictionary v{{"id", n * 1000 + i},
                         {"make", "Make " + std::to_string(i % 17)},
                         {"model", "Model " + std::to_string(i % 31)},
                         {"year", 2000 + i % 26},
                         {"msrp", 18999.5 + i},
                         {"used", i % 2 == 0}};
        vehicles.push_back(std::move(v));
        size = os::JSONWriter::write(os::Value(os::Dictionary{{"vehicles", vehicles}})).value().size();
    }
    d.set("vehicles", std::move(vehicles));
    return d;
}

// Whole or not at all, as the store writes: a temporary sibling renamed over the file.
void writePlain(const std::string& path, const std::string& bytes) {
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
    if (::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
}

std::string readPlain(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    struct stat st {};
    ::fstat(fd, &st);
    std::string out(static_cast<std::size_t>(st.st_size), '\0');
    if (::read(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size())) std::abort();
    ::close(fd);
    return out;
}

void BM_PlainFiles(benchmark::State& state) {
    for (auto _ : state) {
        std::atomic<int> next{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&next] {
                for (int i; (i = next++) < kDocuments;) writePlain(g_plainFolder + "/doc-" + std::to_string(i), g_bytes[i]);
            });
        for (auto& t : writers) t.join();
        // What jsonDictionaryWithId hands back: the document parsed, as a dictionary.
        std::size_t total = 0;
        for (int i = 0; i < kDocuments; ++i) {
            auto json = os::JSONReader::read(readPlain(g_plainFolder + "/doc-" + std::to_string(i)));
            if (!json || !json.value().isDictionary()) std::abort();
            os::Dictionary d = std::move(*json.value().dictionary());
            total += d.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

void BM_DocumentStore(benchmark::State& state) {
    auto store = ZCDocumentStore::defaultDocumentStore();
    for (auto _ : state) {
        // Documents handed over, as the application hands over those it builds to be saved (the
        // floor too writes bytes made beforehand).
        state.PauseTiming();
        std::vector<os::Dictionary> documents = g_documents;
        state.ResumeTiming();
        for (int i = 0; i < kDocuments; ++i)
            store->persistDictionaryWithId(std::move(documents[i]), "doc-" + std::to_string(i));
        store->waitUntilFlushed();
        std::size_t total = 0;
        for (int i = 0; i < kDocuments; ++i) {
            auto d = store->jsonDictionaryWithId("doc-" + std::to_string(i));
            if (!d) std::abort();
            total += d->size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}

// Each side's repetitions run interleaved with the other's (see initializeInterleaved), each after
// the same warm-up, so that a change of load meets the store and the plain files alike.
constexpr int kRepetitions = 15;
constexpr double kWarmUp = 0.1;
constexpr double kMinTime = 0.2;
BENCHMARK(BM_PlainFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_DocumentStore)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    std::error_code shm;
    const std::filesystem::path memory = std::filesystem::is_directory("/dev/shm", shm) && ::access("/dev/shm", W_OK) == 0
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
    auto dir = memory / ("bench-docstore-" + std::to_string(::getpid()));
    std::printf("files in %s\n", memory.c_str());
    os::Sandbox::setRoot(dir.string());
    g_plainFolder = (dir / "plain").string();
    std::filesystem::create_directories(g_plainFolder);
    os::setLogSink([](os::LogLevel, const std::string&) {});

    for (int i = 0; i < kDocuments; ++i) {
        g_documents.push_back(makeDocument(i));
        g_bytes.push_back(os::JSONWriter::write(os::Value(g_documents.back())).value());
    }
    std::printf("%d documents of %zu bytes\n", kDocuments, g_bytes.front().size());

    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double floor = reporter.realTime["BM_PlainFiles"], ours = reporter.realTime["BM_DocumentStore"];
    if (floor > 0 && ours > 0)
        std::printf("ZCDocumentStore / plain files: %.2f (target: at most 3.00)\n", ours / floor);
    ZCDocumentStore::waitForFlush();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fflush(stdout);
    std::_Exit(0);
}
