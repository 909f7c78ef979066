/*
 * Holds model years as text, newest first, and draws them on one line with the selected year in
 * red. Both displayText and drawRect start from calcDisplayableYears, which shortens a long list
 * around the selection, so they agree on which years appear.
 */
#include "app/research/grid/ZHAvailableYearsLabel.h"

#include <algorithm>

#include "os/gfx/AttributedString.h"
#include "os/gfx/Context.h"
#include "os/gfx/TextLayout.h"

namespace {
constexpr const char* kYearsPrefix = "Avail Years: ";

long yearNumber(const std::string& text) {
    try {
        return std::stol(text);
    } catch (...) {
        return 0;
    }
}
}  // namespace

void ZHAvailableYearsLabel::setYears(std::vector<long> years) {
    std::stable_sort(years.begin(), years.end(), [](long a, long b) { return a > b; });
    years_.clear();
    for (long y : years) years_.push_back(std::to_string(y));
    setNeedsDisplay();
}

std::vector<std::string> ZHAvailableYearsLabel::calcDisplayableYears() const {
    const auto& y = years_;
    auto at = std::find(y.begin(), y.end(), selectedYear_);
    if (at == y.end()) return {};
    const std::size_t n = y.size();
    if (n <= 7) return y;
    // From eight years on, each branch returns exactly seven entries, counting the "..." gaps, and
    // keeps the newest and oldest year in view. The selection matched an entry that setYears made
    // from a number, so it parses here and the comparisons are numeric.
    const long selected = yearNumber(selectedYear_);
    if (selected >= yearNumber(y[4])) return {y[0], y[1], y[2], y[3], y[4], "...", y[n - 1]};
    if (selected <= yearNumber(y[n - 4])) return {y[0], y[1], "...", y[n - 4], y[n - 3], y[n - 2], y[n - 1]};
    // With 2015 down to 2006 and 2010 selected, i is 5 and the line reads 2015, 2014, ..., 2010,
    // 2009, ..., 2006. Here i + 1 is at most n - 4, so it stays inside the list.
    std::size_t i = static_cast<std::size_t>(at - y.begin());
    return {y[0], y[1], "...", y[i], y[i + 1], "...", y[n - 1]};
}

std::string ZHAvailableYearsLabel::displayText() const {
    auto list = calcDisplayableYears();
    std::string text = kYearsPrefix;
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? ", " : "") + list[i];
    return text;
}

void ZHAvailableYearsLabel::drawRect(os::Context& context, const os::Rect&) {
    const os::Font font = os::Font::fontWithName("Helvetica", 11);
    const os::Font bold = os::Font::fontWithName("Helvetica-Bold", 11);
    auto list = calcDisplayableYears();
    auto selected = std::find(list.begin(), list.end(), selectedYear_);
    std::string before = kYearsPrefix;
    for (auto it = list.begin(); it != selected; ++it) before += *it + ", ";
    os::TextAttributes black{.font = font, .color = os::Color::black()};
    double x = context.drawTextAtPoint(os::AttributedString(before, black), {0, 0}, font).width;
    // An unlisted selection gives an empty list, so only the prefix has been drawn.
    if (selected == list.end()) return;
    context.drawTextAtPoint(os::AttributedString(*selected, os::TextAttributes{.font = font, .color = os::Color::withRGBA(1, 0, 0)}),
                            {x, 0}, font);
    x += os::sizeWithFont(*selected, bold).width;
    std::string after;
    for (auto it = selected + 1; it != list.end(); ++it) after += (after.empty() ? "" : ", ") + *it;
    // The separator belongs to the black run, so red covers the year alone and nothing trails a
    // selected last year.
    if (!after.empty()) context.drawTextAtPoint(os::AttributedString(", " + after, black), {x, 0}, font);
}
