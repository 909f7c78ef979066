#include "app/pricing/screens/table/ZVMileageCell.h"

ZVMileageCell::ZVMileageCell() = default;

os::Ref<ZVMileageCell> ZVMileageCell::cell() {
    auto cell = os::make<ZVMileageCell>();
    cell->setUp();
    return cell;
}

void ZVMileageCell::setUp() {}
std::optional<long> ZVMileageCell::mileage() const { return std::nullopt; }
void ZVMileageCell::setMileage(std::optional<long>) {}
void ZVMileageCell::didBecomeActive() {}
void ZVMileageCell::resignKeyboard() {}
void ZVMileageCell::setKeyboardToolbar(const os::Ref<os::View>&) {}
