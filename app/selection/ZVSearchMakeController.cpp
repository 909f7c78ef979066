/*
 * Lists the brands from the base facets and passes the tapped one to the model list. Nothing is
 * cached: the row count, each cell and a tap all call makes() again, so a reload picks up facets
 * that arrived later. The tap sends the facet itself through the segue, and prepareForSegue gives
 * it to the model screen, which builds its rows from it.
 */
#include "app/selection/ZVSearchMakeController.h"

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchModelController.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

void ZVSearchMakeController::registerScene() {
    os::Storyboard::registerScene(
        kStoryboard, kSceneIdentifier,
        {.controller = []() -> os::Ref<os::ViewController> {
             auto c = os::make<ZVSearchMakeController>();
             c->setTitle("Brands");
             return c;
         },
         .view = [](os::ViewController& c) { buildView(static_cast<ZVSearchListController&>(c), "Brand Suggestions"); },
         .segues = {{.identifier = kModelSegue, .kind = os::SegueKind::Push,
                     .destination = ZVSearchModelController::kSceneIdentifier}}});
}

ZHFacetList ZVSearchMakeController::makes() const {
    auto facets = ZHBaseFacetRepository::sharedInstance()->baseFacets();
    if (!facets) return {};
    return (*facets)[ZHFacetTypeMake].facets;
}

// Counting the rows also switches the background message, so the message follows each reload; the
// section is ignored.
long ZVSearchMakeController::tableViewNumberOfRowsInSection(os::TableView& table, long) {
    auto count = static_cast<long>(makes().size());
    // Without the base facets (the back end did not answer) the list says so instead of staying blank.
    if (count > 0) {
        table.setBackgroundView(nullptr);
    } else if (!table.backgroundView()) {
        // A table 320 wide gives a label of 280, with 20 free at each side. The label is built
        // once and stays in place while the list is empty.
        auto empty = os::make<os::Label>(os::Rect(20, 0, table.bounds().size.width - 40, 88));
        empty->setText(kNoBrandsText);
        empty->setNumberOfLines(2);
        empty->setTextAlignment(os::TextAlignment::Center);
        empty->setFont(os::Font::systemFont(14));
        empty->setTextColor(os::Color::fromHex(0x777777));
        table.setBackgroundView(empty);
    }
    return count;
}

os::Ref<os::TableViewCell> ZVSearchMakeController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                const os::IndexPath& path) {
    auto cell = dequeueCell(table);
    auto list = makes();
    // The list is fetched anew for this cell and may be shorter than at the count, so the row is
    // checked first.
    cell->textLabel()->setText(path.row < static_cast<long>(list.size()) ? list[static_cast<std::size_t>(path.row)]->name() : "");
    return cell;
}

void ZVSearchMakeController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    auto list = makes();
    if (path.row >= static_cast<long>(list.size())) return;
    performSegueWithIdentifier(kModelSegue, os::SegueSender(os::Ref<os::Object>(list[static_cast<std::size_t>(path.row)])));
    table.deselectRowAtIndexPath(path, true);
}

void ZVSearchMakeController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto facet = os::senderAs<ZHFacet>(sender);
    auto destination = os::cast<ZVSearchModelController>(segue.destinationViewController());
    // Both have to be present: another kind of sender or destination sets neither the make nor the
    // tid.
    if (!facet || !destination) return;
    destination->setMakeFacet(facet);
    setTid(facet->name());
}
