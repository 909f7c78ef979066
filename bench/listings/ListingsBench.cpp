// A listings screen's work, side by side with its floors in one run:
// (a) a 25-listing reply of the older inventory API (fixture listings with dealers, photos and
//     saved data) read into a ZVVehicleInventoryList through every setter, against os/json parsing
//     the same bytes (target: at most 3x, under 1 ms);
// (b) 12 thumbnails served from ZCImageRepository's memory cache, against a plain map from the
//     same keys to the same images (target: at most 1.5x); what the hits save, reading and
//     decoding the photos from disk, is printed beside it;
// (c) 12 disk hits of ZVImageCache, against reading and decoding the same PNG files directly
//     (target: at most 1.3x).
// Each ratio is from the two timed in alternation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/core/ImageRetina.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/images/ZVImageCache.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/base/Log.h"
#include "os/gfx/Color.h"
#include "os/storage/FileManager.h"
#include "os/storage/Sandbox.h"

namespace {

constexpr int kThumbnails = 12;
const os::Size kThumbnailSize{96, 72};

std::string g_reply;  // the 25-listing page as JSON text
std::vector<std::string> g_paths;
os::Ref<ZCImageRepository> g_repository;
os::Ref<ZVImageCache> g_diskCache;
std::vector<std::string> g_files;
std::unordered_map<std::string, os::Ref<os::Image>> g_plainMap;  // the memory cache's keys and images

// Each side's work once; the benchmarks below repeat them.
void replyParse() {
    auto read = os::JSONReader::read(g_reply);
    benchmark::DoNotOptimize(read.ok());
}

void replyIntoListings() {
    auto read = os::JSONReader::read(g_reply);
    auto list = ZVVehicleInventoryAssembler::sharedInstance()->inventoryListWithDictionary(read.value());
    if (list->inventoryCount() != 25) std::abort();
    benchmark::DoNotOptimize(list);
}

void thumbnailsImageRepository() {
    std::size_t found = 0;
    for (const auto& path : g_paths)
        g_repository->downloadImageByPathKeySizeCallbackRetina(
            path, nullptr, kThumbnailSize, [&found](os::Ref<os::Image> image, std::optional<os::Error>) { found += image != nullptr; },
            false);
    if (found != kThumbnails) std::abort();
    benchmark::DoNotOptimize(found);
}

// Each thumbnail's key made as the repository makes it and looked up in a plain map.
void thumbnailsPlainMap() {
    std::size_t found = 0;
    for (const auto& path : g_paths) {
        auto it = g_plainMap.find(ZCImageRepository::memCacheKeyForPathSize(path, kThumbnailSize));
        os::Ref<os::Image> image = it == g_plainMap.end() ? nullptr : it->second;
        found += image != nullptr;
    }
    if (found != kThumbnails) std::abort();
    benchmark::DoNotOptimize(found);
}

void diskPlainDecode() {
    auto files = os::FileManager::defaultManager();
    std::size_t pixels = 0;
    for (const auto& file : g_files) {
        auto data = files->contentsAtPath(file);
        auto image = retinaImageWithData(*data);
        pixels += static_cast<std::size_t>(image->pixelWidth());
    }
    benchmark::DoNotOptimize(pixels);
}

void diskImageCache() {
    std::size_t pixels = 0;
    for (const auto& path : g_paths) pixels += static_cast<std::size_t>(g_diskCache->imageFromDisk(path)->pixelWidth());
    benchmark::DoNotOptimize(pixels);
}

void BM_ReplyParse(benchmark::State& state) {
    for (auto _ : state) replyParse();
}
void BM_ReplyIntoListings(benchmark::State& state) {
    for (auto _ : state) replyIntoListings();
}
void BM_ThumbnailsImageRepository(benchmark::State& state) {
    for (auto _ : state) thumbnailsImageRepository();
}
void BM_ThumbnailsPlainMap(benchmark::State& state) {
    for (auto _ : state) thumbnailsPlainMap();
}
void BM_DiskPlainDecode(benchmark::State& state) {
    for (auto _ : state) diskPlainDecode();
}
void BM_DiskImageCache(benchmark::State& state) {
    for (auto _ : state) diskImageCache();
}

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up, so that a change of load meets a side and its floor alike.
constexpr int kRepetitions = 15;
constexpr double kWarmUp = 0.05;
constexpr double kMinTime = 0.1;

BENCHMARK(BM_ReplyParse)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ReplyIntoListings)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailsImageRepository)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThumbnailsPlainMap)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_DiskPlainDecode)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_DiskImageCache)->Unit(benchmark::kMicrosecond)->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

using RatioReporter = zvbench::MedianRatioReporter;

}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("bench-listings-" + std::to_string(::getpid()));
    os::Sandbox::setRoot(dir.string());
    os::setLogSink([](os::LogLevel, const std::string&) {});

    // A page of 25 fixture listings, as the back end serves them.
    {
        auto data = os::FileManager::defaultManager()->contentsAtPath(std::string(ZV_SOURCE_DIR) + "/backend/data/listings.json");
        if (!data) {
            std::fprintf(stderr, "no fixture listings\n");
            return 1;
        }
        std::string text(data->begin(), data->end());
        for (std::size_t at; (at = text.find("${BASE}")) != std::string::npos;) text.replace(at, 7, "http://127.0.0.1:8765");
        auto all = os::JSONReader::read(text);
        os::Array page;
        for (const auto& listing : *all.value().array()) {
            os::Dictionary d = *listing.dictionary();
            if (!d.contains("photoCount") || d.get("photoCount").integer().value_or(0) == 0) {
                d.set("photoCount", os::Value(std::int64_t{4}));
                d.set("f34PhotoUrlE", os::Value("http://127.0.0.1:8765/photos/" + d.get("inventoryId").stringValue() + "_1_500.jpg"));
                d.set("f34PhotoUrlT", os::Value("http://127.0.0.1:8765/photos/" + d.get("inventoryId").stringValue() + "_1_175.jpg"));
            }
            d.set("dealerName", os::Value("Springfield Aurelia"));
            d.set("dealerAddress", os::Value("1026 Highland Blvd|Springfield, IL 62701"));
            d.set("dealerLatitude", os::Value(39.7935));
            d.set("dealerLongitude", os::Value(-89.671));
            page.push_back(os::Value(std::move(d)));
            if (page.size() == 25) break;
        }
        g_reply = os::JSONWriter::write(os::Value(os::Dictionary{{"totalCount", 25}, {"resultsList", page}})).value();
        std::printf("reply of %zu bytes\n", g_reply.size());
    }

    // Twelve listing thumbnails (photos of 384 x 288 pixels) in memory and on disk.
    g_repository = os::make<ZCImageRepository>();
    g_diskCache = ZVImageCache::imageCacheWithSizeAndName(100, "bench");
    for (int i = 0; i < kThumbnails; ++i) {
        std::string path = "/photos/listing_" + std::to_string(1000 + i) + "_1_384.jpg";
        g_paths.push_back(path);
        auto thumbnail = os::Image::filled(kThumbnailSize, os::Color::withWhite(0.1 + 0.05 * i), 2);
        g_repository->memCache().setObjectForKey(thumbnail, ZCImageRepository::memCacheKeyForPathSize(path, kThumbnailSize),
                                                 static_cast<std::size_t>(kThumbnailSize.width * kThumbnailSize.height * 4));
        g_plainMap[ZCImageRepository::memCacheKeyForPathSize(path, kThumbnailSize)] = thumbnail;
        auto photo = os::Image::filled({192, 144}, os::Color::withWhite(0.2 + 0.05 * i), 2);
        g_diskCache->writeImageWithKey(photo, path);
        g_files.push_back(*g_diskCache->imageKeyToFilePath(path));
    }

    zvbench::initializeInterleaved(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios from each pair timed in alternation (about 50 ms of each a round).
    auto paired = [](void (*ours)(), void (*floor)(), std::size_t calls) {
        return zvbench::pairedRatio([ours](std::size_t) { ours(); }, [floor](std::size_t) { floor(); }, calls, 1);
    };
    const auto a = paired(replyIntoListings, replyParse, 100);
    std::printf("(a) older listing reply into listings / its JSON parse: %.2f (target: at most 3.00); listings per reply "
                "%.3f ms (target: under 1 ms), the parse %.3f ms, the middle half of %d rounds' ratios %.2f to %.2f\n",
                a.ratio, a.ours, a.floor, a.rounds, a.low, a.high);
    const auto b = paired(thumbnailsImageRepository, thumbnailsPlainMap, 5000);
    std::printf("(b) image repository memory hits / a plain map lookup of the same images: %.2f (target: at most 1.50); the "
                "12 hits %.3f us, the plain map %.3f us, the middle half of %d rounds' ratios %.2f to %.2f; the disk "
                "reads and decodes they save: %.3f us\n",
                b.ratio, b.ours * 1e3, b.floor * 1e3, b.rounds, b.low, b.high, reporter.realTime["BM_DiskPlainDecode"] / 1e3);
    const auto c = paired(diskImageCache, diskPlainDecode, 2);
    std::printf("(c) image cache disk hits / read and decode: %.2f (target: at most 1.30); %.3f ms against %.3f ms, the "
                "middle half of %d rounds' ratios %.2f to %.2f\n",
                c.ratio, c.ours, c.floor, c.rounds, c.low, c.high);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fflush(stdout);
    std::_Exit(0);
}
