#pragma once

#include <cstdint>
#include <string>

namespace backend {

enum class CarBody { Sedan, Coupe, Hatchback, Wagon, Suv, Minivan, Convertible, RegularCabTruck, CrewCabTruck };
enum class CarView { FrontQuarter, Side, RearQuarter, Dashboard, Interior };

struct CarRgb {
    int r = 150, g = 152, b = 156;
};

struct CarLook {
    CarBody body = CarBody::Sedan;
    CarView view = CarView::FrontQuarter;
    CarRgb paint;
    CarRgb cabin{60, 60, 62};  // interior trim
};

// The body drawn for a catalogue body type ("SUV", "Truck", …) and submodel name ("Crew Cab").
CarBody carBodyFor(const std::string& bodyType, const std::string& submodel);
// The view for a photo's shot abbreviation ("FQ", "S", "RQ", "I", "D", "TDS"); front quarter if unknown.
CarView carViewForShot(const std::string& shot);
// "r,g,b" (or "Name|r,g,b"); the fallback when it does not read as three numbers 0-255.
CarRgb carRgbFrom(const std::string& text, CarRgb fallback);

// A studio picture of the car as a PNG of width x height; the same look and size give the same bytes.
std::string carPicture(int width, int height, const CarLook& look);

}  // namespace backend
