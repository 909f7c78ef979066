// Reads arbitrary bytes as a style's options: the cached options document (written again and
// read back to the same groups), the new-car and used-car configurations, and the configurator
// reply applied to what they built. Nothing may crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/pricing/ZVPrice.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/json/JSONReader.h"

namespace {

// Aborts on a broken condition, which the fuzzer records as a crash together with the input; the
// text on stderr tells which check failed.
void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_style_options: %s\n", what);
    std::abort();
}

// Collects the ids in allOptions order with repeats kept, so comparing two results also catches a
// lost, doubled or moved option, but not a change in its other fields.
std::vector<std::string> ids(const ZVStyleOptions& options) {
    std::vector<std::string> out;
    for (const auto& option : options.allOptions()) out.push_back(option->optionId());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto read = os::JSONReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.ok()) return 0;
    const os::Value& reply = read.value();
    ZVStyleOptionAssembler assembler;

    auto style = ZVStyle::styleWithTrim(nullptr);
    style->setStyleId(101364435);
    style->setPrice(ZVPrice::stylePrice());
    // Input that gives no options is accepted; only options that were built have to survive the
    // write and second read.
    if (auto options = assembler.createStyleOptions(&reply, style)) {
        os::Value written(*assembler.writeStyleOptions(options));
        auto back = assembler.createStyleOptions(&written, style);
        check(back && ids(*back) == ids(*options), "the options document does not read back");
    }

    // Both ids run on the same style, so the second round starts from whatever the first one left
    // there.
    for (const char* id : {"7", "200100001"}) {
        style->setStyleId(std::stoll(id));
        style->setSelectedPublicationState(0);
        assembler.updateStyleOptionsJson(style, &reply);
        // style->options() is fetched after the update above, so the selection is applied to the
        // options just built from the same reply.
        assembler.updateStyleOptionsStyleCurrentOptionsSelectedOption(reply, *style, style->options(), nullptr);
    }
    style->setSelectedPublicationState(1);
    assembler.updateStyleUsedOptionsJson(style, &reply);
    // The repeat runs on a style that already holds the result of the first pass.
    assembler.updateStyleUsedOptionsJson(style, &reply);
    assembler.updateStyleOptionsStyleCurrentOptionsSelectedOption(reply, *style, style->options(), nullptr);
    // Any text under this key, even an empty one, must give exactly three values.
    if (const os::Value* first = reply.find("rgbValue"); first && first->text())
        check(ZVStyleOptionAssembler::createRGBValuesFromString(*first->text()).size() == 3, "not three colour values");
    return 0;
}
