#!/usr/bin/env python3
"""Writes the fixture back end's data set to backend/data/*.json.

Deterministic: the same script always writes the same bytes, so the data can grow by editing
the tables below and running the script again. Standard library only.

    tools/gen_backend_data.py [--out DIR]

Absolute URLs in the data start with "${BASE}"; the server puts its own address there. A date
"${TODAY+N}" is N days after the server's today (its clock can be set).
"""

import argparse
import json
import math
import os


class Rng:
    """Small deterministic generator (64-bit LCG, high bits), stable across Python versions."""

    def __init__(self, seed):
        self.state = (seed * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.state >> 33

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def real(self):
        return self.next() / float(1 << 31)

    def choice(self, items):
        return items[self.below(len(items))]

    def chance(self, p):
        return self.real() < p


YEARS = [2012, 2013, 2014, 2015, 2016]
YEAR_CODE = {2012: "C", 2013: "D", 2014: "E", 2015: "F", 2016: "G"}

# Publication states per model year: 2016 new, 2015 new and used, older used; certified 2013-2015.
def states_for_year(year):
    if year == 2016:
        return ["NEW"]
    if year == 2015:
        return ["NEW", "USED", "CPO"]
    if year >= 2013:
        return ["USED", "CPO"]
    return ["USED"]


# Fictional makes: (name, VIN world maker code, models). A model: (name, class, submodels, first year).
MAKES = [
    ("Aurelia", "ZA1", [("Solenne", "midsize", ["Sedan", "Coupe"], 2012),
                        ("Varo", "compact", ["Hatchback", "Sedan"], 2012),
                        ("Tessaro", "suv", ["SUV"], 2012),
                        ("Quilla", "crossover", ["Crossover", "Sedan Hybrid"], 2014)]),
    ("Brenholt", "ZB2", [("Stonecrest", "pickup", ["Regular Cab", "Crew Cab"], 2012),
                         ("Harbor", "midsize", ["Sedan"], 2012),
                         ("Kestrel", "suv", ["SUV"], 2013),
                         ("Tideline", "minivan", ["Minivan"], 2012)]),
    ("Corvane", "ZC3", [("Arlo", "compact", ["Sedan", "Hatchback"], 2012),
                        ("Vexa", "sport", ["Coupe", "Convertible"], 2012),
                        ("Pellin", "crossover", ["Crossover"], 2012),
                        ("Dray", "pickup", ["Crew Cab"], 2014)]),
    ("Dunmore", "ZD4", [("Falk", "luxury", ["Sedan"], 2012),
                        ("Oriel", "luxury", ["Sedan", "Wagon"], 2012),
                        ("Tamsin", "suv", ["SUV"], 2012),
                        ("Greave", "sport", ["Coupe"], 2013)]),
    ("Elvaro", "ZE5", [("Nesta", "compact", ["Hatchback"], 2012),
                       ("Zurin", "midsize", ["Sedan", "Sedan Hybrid"], 2012),
                       ("Calix", "crossover", ["Crossover"], 2012),
                       ("Ombra", "suv", ["SUV"], 2015)]),
    ("Fenwick", "ZF6", [("Bramble", "compact", ["Sedan", "Coupe"], 2012),
                        ("Thistle", "crossover", ["Crossover"], 2012),
                        ("Larch", "wagon", ["Wagon"], 2012),
                        ("Osier", "pickup", ["Regular Cab", "Crew Cab"], 2012)]),
    ("Halden", "ZH7", [("Ferro", "midsize", ["Sedan"], 2012),
                       ("Lumen", "compact", ["Hatchback", "Sedan Hybrid"], 2013),
                       ("Strata", "suv", ["SUV"], 2012),
                       ("Vell", "minivan", ["Minivan"], 2012)]),
    ("Istrane", "ZJ8", [("Kora", "compact", ["Sedan"], 2012),
                        ("Maro", "luxury", ["Sedan", "Coupe"], 2012),
                        ("Sella", "crossover", ["Crossover"], 2012),
                        ("Tavi", "sport", ["Convertible"], 2014)]),
    ("Kelmont", "ZK9", [("Avra", "midsize", ["Sedan", "Wagon"], 2012),
                        ("Breck", "suv", ["SUV"], 2012),
                        ("Corin", "compact", ["Hatchback"], 2012),
                        ("Dace", "pickup", ["Crew Cab"], 2012)]),
]

CLASS = {
    # base price, trims, engines (displacement, cylinders, hp), mpg (city, hwy)
    "compact": (17500, ["S", "SE", "SEL"], [("1.8L", 4, 140), ("2.0L", 4, 158)], (29, 38)),
    "midsize": (22500, ["Base", "Sport", "Touring", "Limited"], [("2.4L", 4, 185), ("3.5L", 6, 278)], (26, 35)),
    "luxury": (38500, ["Premium", "Luxury", "Platinum"], [("2.0L", 4, 241), ("3.0L", 6, 320)], (22, 31)),
    "sport": (29500, ["GT", "GT Premium"], [("2.3L", 4, 290), ("5.0L", 8, 435)], (19, 27)),
    "suv": (31500, ["LX", "EX", "Limited"], [("3.5L", 6, 280), ("2.7L", 6, 315)], (18, 25)),
    "crossover": (23500, ["S", "SV", "SL"], [("2.5L", 4, 170)], (25, 32)),
    "pickup": (26500, ["Work", "Trail", "Lariat"], [("3.6L", 6, 305), ("5.3L", 8, 355)], (16, 22)),
    "minivan": (28500, ["LX", "EX", "Touring"], [("3.5L", 6, 248)], (19, 27)),
    "wagon": (24500, ["Base", "Premium"], [("2.5L", 4, 175)], (24, 31)),
}

DESTINATION = {"compact": 835, "midsize": 875, "luxury": 995, "sport": 925, "suv": 940, "crossover": 895,
               "pickup": 1195, "minivan": 945, "wagon": 875}

# Finder feature facets each feature set offers.
FINDER_FEATURES = {
    "base": ["Bluetooth"],
    "mid": ["Bluetooth", "Heated Seats", "Rearview Camera", "Alloy Wheels"],
    "top": ["Bluetooth", "Heated Seats", "Rearview Camera", "Alloy Wheels", "Leather Seats", "Navigation",
            "Sunroof", "Blind-Spot Monitor"],
}
# Factory options: prices, the feature sets they are offered on, and how they interact.
OPTIONS_TABLE = [
    {"id": "OPT-101", "name": "Technology Package", "category": "Packages", "msrp": 1850, "invoice": 1665,
     "description": "Navigation system, premium audio and blind-spot monitor", "sets": ["mid", "top"],
     "includes": ["OPT-102"], "excludes": [], "requires": []},
    {"id": "OPT-102", "name": "Navigation System", "category": "Entertainment", "msrp": 995, "invoice": 895,
     "description": "Touch-screen navigation with traffic", "sets": ["mid", "top"],
     "includes": [], "excludes": [], "requires": []},
    {"id": "OPT-103", "name": "Cold Weather Package", "category": "Packages", "msrp": 650, "invoice": 585,
     "description": "Heated seats, heated mirrors and wiper de-icer", "sets": ["base", "mid"],
     "includes": [], "excludes": [], "requires": []},
    {"id": "OPT-104", "name": "Power Sunroof", "category": "Exterior", "msrp": 1100, "invoice": 990,
     "description": "Tilt-and-slide glass sunroof", "sets": ["base", "mid"],
     "includes": [], "excludes": ["OPT-105"], "requires": []},
    {"id": "OPT-105", "name": "Panoramic Roof", "category": "Exterior", "msrp": 1595, "invoice": 1435,
     "description": "Fixed rear glass with power front panel", "sets": ["mid", "top"],
     "includes": [], "excludes": ["OPT-104"], "requires": []},
    {"id": "OPT-106", "name": "18 in. Alloy Wheels", "category": "Wheels", "msrp": 750, "invoice": 675,
     "description": "Machined-finish alloy wheels", "sets": ["base", "mid"],
     "includes": [], "excludes": [], "requires": []},
    {"id": "OPT-107", "name": "Adaptive Cruise Control", "category": "Safety", "msrp": 895, "invoice": 805,
     "description": "Keeps a set distance to the car ahead", "sets": ["mid", "top"],
     "includes": [], "excludes": [], "requires": ["OPT-101"]},
    {"id": "OPT-108", "name": "Tow Hitch", "category": "Mechanical", "msrp": 395, "invoice": 355,
     "description": "Class III receiver hitch", "sets": ["base", "mid", "top"],
     "includes": [], "excludes": [], "requires": []},
]
CPO_BENEFITS = [
    {"id": "maxMiles", "description": "<p>Under 80,000 miles</p>"},
    {"id": "warranty", "description": "<p>7-year/100,000-mile powertrain limited warranty</p>"},
    {"id": "roadsideAssistance", "description": "<p>24-hour roadside assistance</p>"},
    {"id": "deductible", "description": "<p>$0 deductible</p>"},
    {"id": "returnExchangePolicy", "description": "<p>3-day/150-mile exchange</p>"},
    {"id": "carfaxReport", "description": "<p>Vehicle history report included</p>"},
    {"id": "transferable", "description": "<p>Warranty transfers to the next owner</p>"},
]
SALES_TAX = {"IL": 0.0825, "TX": 0.0825, "WA": 0.101, "GA": 0.089, "CA": 0.095, "MT": 0.0}
FINANCE_RATE = {"IL": 4.5, "TX": 4.25, "WA": 4.0, "GA": 4.75, "CA": 3.9, "MT": 5.0}

PRICE_FACETS = ["Under $20k", "$20k - $30k", "$30k - $40k", "$40k - $50k", "Over $50k"]

BODY = {
    "Sedan": ("4dr Sedan", "Sedan"), "Coupe": ("2dr Coupe", "Coupe"),
    "Hatchback": ("4dr Hatchback", "Hatchback"), "Wagon": ("4dr Wagon", "Wagon"),
    "SUV": ("4dr SUV", "SUV"), "Crossover": ("4dr SUV", "SUV"),
    "Sedan Hybrid": ("4dr Sedan", "Sedan"), "Regular Cab": ("2dr Regular Cab 8 ft. box", "Truck"),
    "Crew Cab": ("4dr Crew Cab 5.5 ft. box", "Truck"), "Minivan": ("4dr Minivan", "Minivan"),
    "Convertible": ("2dr Convertible", "Convertible"),
}

# (name, "r,g,b", generic colour); generic names are those of the listing colour facets.
EXTERIOR = [("Glacier White", "242,242,240", "White"), ("Obsidian Black", "18,18,20", "Black"),
            ("Lunar Silver", "190,192,195", "Silver"), ("Harbor Blue", "28,58,112", "Dark Blue"),
            ("Ember Red", "160,24,30", "Red"), ("Granite Gray", "92,94,98", "Gray"),
            ("Sagebrush Green", "96,110,80", "Dark Green"), ("Desert Sand", "196,176,140", "Light Brown")]
INTERIOR = [("Charcoal Cloth", "50,50,52", "Black"), ("Sandstone Cloth", "200,186,160", "Light Brown"),
            ("Ebony Leather", "25,25,25", "Black"), ("Parchment Leather", "226,214,190", "Off White/Cream")]

# Feature sets by trim level, grouped as the features screen groups them.
FEATURE_SETS = {
    "base": {
        "Exterior": {"Tires and Wheels": ["16 in. steel wheels", "All-season tires"],
                     "Measurements": ["Length: 182.3 in.", "Width: 70.8 in.", "Curb weight: 3,010 lbs."]},
        "Mechanical": {"Suspension": ["Independent front suspension"], "Fuel": ["Fuel tank capacity: 13.2 gal."]},
        "Safety": {"Safety & Security": ["Dual front airbags", "Side curtain airbags", "4-wheel ABS",
                                         "Stability control"]},
        "Interior": {"Front Seats": ["Cloth upholstery", "Manual driver seat adjustment"],
                     "Rear Seats": ["60/40 split-folding rear seatback"],
                     "Convenience": ["Power windows", "Remote keyless entry"],
                     "Comfort": ["Air conditioning"],
                     "In Car Entertainment": ["AM/FM stereo", "Bluetooth"]},
        "Warranty": {"Basic": ["3 yr./ 36000 mi."], "Powertrain": ["5 yr./ 60000 mi."]},
    },
    "mid": {
        "Exterior": {"Tires and Wheels": ["17 in. alloy wheels"], "Roof and Glass": ["Privacy glass"],
                     "Measurements": ["Length: 182.3 in.", "Width: 70.8 in.", "Curb weight: 3,180 lbs."]},
        "Mechanical": {"Suspension": ["Independent front suspension", "Sport-tuned rear suspension"],
                       "Fuel": ["Fuel tank capacity: 15.8 gal."]},
        "Safety": {"Safety & Security": ["Dual front airbags", "Side curtain airbags", "Knee airbags",
                                         "Brake assist", "Rearview camera"]},
        "Interior": {"Front Seats": ["Heated front seats", "Power driver seat"],
                     "Rear Seats": ["60/40 split-folding rear seatback"],
                     "Convenience": ["Keyless entry", "Cruise control"],
                     "Comfort": ["Dual-zone climate control"],
                     "In Car Entertainment": ["6 speakers", "Bluetooth", "Touch-screen display"],
                     "Telematics": ["Emergency assistance"]},
        "Packages": {"Packages": ["Cold Weather Package"]},
        "Warranty": {"Basic": ["3 yr./ 36000 mi."], "Powertrain": ["5 yr./ 60000 mi."]},
    },
    "top": {
        "Exterior": {"Tires and Wheels": ["19 in. alloy wheels"], "Roof and Glass": ["Power sunroof"],
                     "Measurements": ["Length: 182.3 in.", "Width: 70.8 in.", "Curb weight: 3,340 lbs."],
                     "Exterior Options": ["Roof rails"]},
        "Mechanical": {"Suspension": ["Adaptive dampers"], "Fuel": ["Fuel tank capacity: 17.1 gal."],
                       "Mechanical Options": ["Tow hitch"]},
        "Safety": {"Safety & Security": ["Dual front airbags", "Side curtain airbags", "Knee airbags",
                                         "Blind-spot monitor", "Lane departure warning"],
                   "Safety & Security Options": ["Adaptive cruise control"]},
        "Interior": {"Front Seats": ["Leather upholstery", "Heated and ventilated front seats"],
                     "Rear Seats": ["Heated rear seats"],
                     "Convenience": ["Keyless ignition", "Power liftgate"],
                     "Comfort": ["Tri-zone climate control"],
                     "Instrumentation": ["Head-up display"],
                     "In Car Entertainment": ["10 speakers", "Navigation system", "Bluetooth"],
                     "Power Features": ["Power-folding mirrors"],
                     "Telematics": ["Emergency assistance", "Remote start by phone"]},
        "Packages": {"Packages": ["Technology Package", "Premium Sound Package"]},
        "Warranty": {"Basic": ["4 yr./ 50000 mi."], "Powertrain": ["6 yr./ 70000 mi."]},
    },
}

# ZIP codes: (zip, city, state, region id, dma, latitude, longitude, dealer hub).
ZIPS = [
    ("62701", "Springfield", "IL", "4101", "648", 39.8017, -89.6437, True),
    ("62704", "Springfield", "IL", "4101", "648", 39.7717, -89.6868, False),
    ("62526", "Decatur", "IL", "4102", "648", 39.8743, -88.9549, False),
    ("78701", "Austin", "TX", "4201", "635", 30.2711, -97.7437, True),
    ("78745", "Austin", "TX", "4201", "635", 30.2069, -97.7956, False),
    ("78664", "Round Rock", "TX", "4202", "635", 30.5144, -97.6681, False),
    ("98101", "Seattle", "WA", "4301", "819", 47.6114, -122.3305, True),
    ("98052", "Redmond", "WA", "4302", "819", 47.6787, -122.1210, False),
    ("30303", "Atlanta", "GA", "4401", "524", 33.7525, -84.3888, True),
    ("30060", "Marietta", "GA", "4402", "524", 33.9495, -84.5470, False),
    ("90210", "Beverly Hills", "CA", "4021", "803", 34.0901, -118.4065, True),
    ("90401", "Santa Monica", "CA", "4022", "803", 34.0159, -118.4965, False),
    ("59601", "Helena", "MT", "4501", "766", 46.5958, -112.0270, False),
    ("80202", "Denver", "CO", "4601", "751", 39.7525, -104.9995, False),
]

# A metro area with many dealers of one make, for paging through dealer lists: (zip, make, count).
DEALER_METRO = ("80202", "Kelmont", 60)

STREETS = ["Main St", "Commerce Dr", "Auto Mall Pkwy", "Market St", "Lakeview Rd", "Center Ave",
           "Highland Blvd", "Industrial Way", "Oak St", "Motor Row"]
DEALER_WORDS = ["Capitol", "Prairie", "Lakeside", "Hometown", "Northgate", "Riverside",
                "Crossroads", "Heritage", "Summit", "Gateway"]
AREA_CODE = {"IL": "217", "TX": "512", "WA": "206", "GA": "404", "CA": "310", "CO": "303"}
CONTACTS = [("Pat", "Rivera"), ("Sam", "Okafor"), ("Jordan", "Lindqvist"), ("Alex", "Moreau"),
            ("Casey", "Tanaka"), ("Robin", "Adeyemi"), ("Morgan", "Kowalski"), ("Drew", "Haddad")]
COMMENTS = ["Clean history, one owner.", "Non-smoker, dealer serviced.", "New tires and brakes.",
            "Recent detail, ready to go.", "Extended warranty available.", "N/A"]
OPTIONS = ["Bluetooth", "Backup Camera", "Heated Seats", "Navigation System", "Sunroof",
           "Alloy Wheels", "Remote Start", "Third Row Seat", "Tow Package", "Premium Audio"]


def nice(text):
    return text.lower().replace(" ", "-").replace("/", "")


VIN_VALUES = {**{str(d): d for d in range(10)},
              "A": 1, "B": 2, "C": 3, "D": 4, "E": 5, "F": 6, "G": 7, "H": 8,
              "J": 1, "K": 2, "L": 3, "M": 4, "N": 5, "P": 7, "R": 9,
              "S": 2, "T": 3, "U": 4, "V": 5, "W": 6, "X": 7, "Y": 8, "Z": 9}
VIN_WEIGHTS = [8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2]


def vin_with_check(vin16):
    """vin16: 17 characters with "0" at the check position; returns the VIN with its check digit."""
    total = sum(VIN_VALUES[c] * w for c, w in zip(vin16, VIN_WEIGHTS))
    check = total % 11
    return vin16[:8] + ("X" if check == 10 else str(check)) + vin16[9:]


def miles(lat1, lon1, lat2, lon2):
    r = 3958.8
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dp, dl = p2 - p1, math.radians(lon2 - lon1)
    a = math.sin(dp / 2) ** 2 + math.cos(p1) * math.cos(p2) * math.sin(dl / 2) ** 2
    return 2 * r * math.asin(math.sqrt(a))


def photo_paths(make_nice, model_nice, year, sub_nice, trim_nice, shot, n):
    stem = f"/{make_nice}/{model_nice}/{year}/oem/{year}_{make_nice}_{model_nice}_{sub_nice}_{trim_nice}_{shot.lower()}_oem_{n}"
    return [f"{stem}_{w}.jpg" for w in (150, 300, 600, 1280)], ["150", "300", "600", "1280"]


def build_catalogue(rng):
    makes = []
    media = {}
    style_id = 200100000
    submodel_id = 401000
    model_year_id = 100500000
    for make_name, wmi, models in MAKES:
        make_nice = nice(make_name)
        make_entry = {"make": make_name, "niceName": make_nice, "wmi": wmi, "models": []}
        for model_index, (model_name, cls, submodels, first_year) in enumerate(models):
            model_nice = nice(model_name)
            base_price, trims, engines, mpg = CLASS[cls]
            base_price += rng.between(-8, 8) * 250
            link = f"{make_nice[:3]}-{model_nice[:3]}"
            colours = [EXTERIOR[(model_index * 3 + i * 5 + len(make_name)) % len(EXTERIOR)] for i in range(5)]
            colours = list(dict.fromkeys(colours))
            interiors = [INTERIOR[(model_index + i) % len(INTERIOR)] for i in range(2)]
            model_entry = {"model": model_name, "niceName": model_nice, "modelLinkCode": link,
                           "vinCode": f"{chr(ord('A') + model_index)}{rng.between(10, 99)}",
                           "class": cls,
                           "colors": {"Exterior": [{"id": f"C-{EXTERIOR.index((t, rgb, g)) + 11}", "title": t,
                                                    "primaryRgbValue": rgb, "generic": g} for t, rgb, g in colours],
                                      "Interior": [{"id": f"I-{INTERIOR.index((t, rgb, g)) + 21}", "title": t,
                                                    "primaryRgbValue": rgb, "generic": g} for t, rgb, g in interiors]},
                           "years": []}
            for year in YEARS:
                if year < first_year:
                    continue
                model_year_id += 1
                year_entry = {"year": year, "modelYearId": model_year_id, "states": states_for_year(year),
                              "submodels": []}
                for sub_name in submodels:
                    submodel_id += 1
                    sub_nice = nice(sub_name)
                    door, body_type = BODY[sub_name]
                    rating = round(3.6 + rng.below(14) / 10.0, 1)
                    sub_entry = {"subModelId": submodel_id, "subModel": sub_nice, "subModelName": sub_name,
                                 "averageRating": rating, "styles": []}
                    age = 2016 - year
                    for trim_index, trim in enumerate(trims):
                        style_id += 1
                        disp, cyl, hp = engines[min(trim_index * len(engines) // len(trims), len(engines) - 1)]
                        hybrid = sub_name.endswith("Hybrid")
                        drive = "AWD" if cls in ("suv",) and trim_index > 0 else ("4WD" if cls == "pickup" and trim_index > 0 else "FWD")
                        if cls == "sport":
                            drive = "RWD"
                        trans = "6-speed Automatic" if cyl > 4 or cls == "sport" else "CVT Automatic"
                        trans_short = "6A" if trans.startswith("6") else "CVT"
                        msrp = base_price + trim_index * 2650 + (year - 2012) * 350 + (3200 if hybrid else 0)
                        msrp += {"Coupe": 800, "Convertible": 4200, "Crew Cab": 3500, "Wagon": 1200}.get(sub_name, 0)
                        used = int(msrp * (0.86 ** (age + 1)) / 25) * 25
                        city, hwy = mpg
                        city += (8 if hybrid else 0) - trim_index
                        hwy += (6 if hybrid else 0) - trim_index
                        engine_text = f"{disp} {cyl}cyl" + (" Hybrid" if hybrid else "")
                        name = f"{trim} {door} ({disp} {cyl}cyl {trans_short})"
                        trim_nice = nice(trim)
                        photos, _ = photo_paths(make_nice, model_nice, year, sub_nice, trim_nice, "FQ", 1)
                        style = {"styleId": style_id, "trim": trim, "name": name,
                                 "shortName": f"{trim} {door}", "msrp": msrp,
                                 "usedGrpRetail": used if "USED" in year_entry["states"] else 0,
                                 "cpo": int(used * 1.06 / 5) * 5 if "CPO" in year_entry["states"] else 0,
                                 "invoice": int(msrp * 0.94), "destination": DESTINATION[cls],
                                 "cityMpg": city, "highwayMpg": hwy, "combinedMpg": round((city + hwy) / 2),
                                 "engine": engine_text, "engineSize": disp[:-1], "cylinders": cyl, "horsepower": hp,
                                 "transmission": trans, "driveType": drive, "bodyType": body_type,
                                 "featureSet": ["base", "mid", "top"][min(trim_index, 2) if len(trims) < 4 else [0, 1, 1, 2][trim_index]],
                                 "photoUrl-T": photos[0].replace("_150.jpg", "_300.jpg").replace("_oem_1_", "_oem_1_"),
                                 "photoUrl-ST": photos[0]}
                        sub_entry["styles"].append(style)
                    first = sub_entry["styles"][0]
                    sub_entry["baseStyleId"] = first["styleId"]
                    sub_entry["photos"] = photo_paths(make_nice, model_nice, year, sub_nice, nice(first["trim"]), "FQ", 1)[0]
                    year_entry["submodels"].append(sub_entry)
                    media[str(submodel_id)] = build_media(rng, make_name, model_name, year, sub_entry, model_entry)
                model_entry["years"].append(year_entry)
            make_entry["models"].append(model_entry)
        makes.append(make_entry)
    # The last submodel of the catalogue has an empty photo roll.
    media[str(makes[-1]["models"][-1]["years"][-1]["submodels"][-1]["subModelId"])] = []
    return makes, media


SHOTS = [("FQ", "front quarter"), ("RQ", "rear quarter"), ("S", "side"), ("I", "interior"),
         ("D", "dashboard")]


def build_media(rng, make, model, year, sub, model_entry):
    make_nice, model_nice, sub_nice = nice(make), nice(model), sub["subModel"]
    top = sub["styles"][-1]
    trim_nice = nice(top["trim"])
    items = []
    order = 0
    for shot, words in SHOTS:
        order += 1
        srcs, sizes = photo_paths(make_nice, model_nice, year, sub_nice, trim_nice, shot, 1)
        items.append({"id": f"m-{sub['subModelId']}-{order}", "type": "PHOTOS",
                      "captionTranscript": f"{year} {make} {model} {top['trim']} {sub['subModelName']}, {words}",
                      "shotTypeAbbreviation": shot, "photoSrcs": srcs, "photoSizes": sizes,
                      "originalWidth": 1280, "subType": "interior" if shot in ("I", "D") else "exterior",
                      "contentPath": srcs[-1], "source": "OEM", "authorNames": ["Staff Photographer"],
                      "vdpOrder": order})
    for colour in model_entry["colors"]["Exterior"][:2]:
        order += 1
        srcs, sizes = photo_paths(make_nice, model_nice, year, sub_nice, nice(colour["title"]), "TDS", 1)
        items.append({"id": f"m-{sub['subModelId']}-{order}", "type": "COLOR",
                      "captionTranscript": f"{year} {make} {model} in {colour['title']}",
                      "shotTypeAbbreviation": "TDS", "photoSrcs": srcs, "photoSizes": sizes,
                      "originalWidth": 1280, "subType": "exterior", "contentPath": srcs[-1],
                      "source": "OEM", "authorNames": ["Staff Photographer"], "vdpOrder": order})
    order += 1
    items.append({"id": f"m-{sub['subModelId']}-{order}", "type": "VIDEO", "captionTranscript": "",
                  "displayTitle": f"{year} {make} {model} walkaround video",
                  "photoSrcs": [f"/{make_nice}/{model_nice}/{year}/video/{year}_{make_nice}_{model_nice}_walkaround_300.jpg"],
                  "photoSizes": ["300"], "source": "Staff", "authorNames": ["Video Desk"], "vdpOrder": order,
                  "videoUrl": f"${{BASE}}/video/{make_nice}-{model_nice}-{year}.mp4",
                  "videoId": f"v-{sub['subModelId']}", "brightcoveVideoId": f"bc-{sub['subModelId']}"})
    return items


def build_dealers(rng, makes):
    dealers = []
    dealer_id = 1000100
    used_id = 2000100
    location_id = 70
    make_names = [m["make"] for m in makes]
    for zip_index, (zipcode, city, state, _rid, _dma, lat, lon, hub) in enumerate(ZIPS):
        if not hub:
            continue
        count = 8 + (zip_index % 2)
        for i in range(count):
            dealer_id += 1
            used_id += 1
            location_id += 1
            make = make_names[(i + zip_index) % len(make_names)]
            word = DEALER_WORDS[(i + zip_index * 3) % len(DEALER_WORDS)]
            name = f"{word} {make}" if i % 3 else f"{city} {make}"
            # The first few sit within a few miles of the ZIP's centre (nearest-dealer searches
            # use a 5-mile radius); the rest spread over the metro area.
            spread = 0.06 if i < 3 else 0.5
            dlat = lat + (rng.real() - 0.5) * spread
            dlon = lon + (rng.real() - 0.5) * spread
            street = f"{rng.between(10, 9800)} {rng.choice(STREETS)}"
            area = AREA_CODE[state]
            phone = f"({area}) 555-{100 + len(dealers):04d}"
            close_sat = rng.choice(["05:00PM", "06:00PM", "04:00PM"])
            late = rng.choice(["08:00PM", "09:00PM"])
            dealers.append({
                "dealerId": str(dealer_id), "usedDealerId": str(used_id), "locationId": str(location_id),
                "name": name, "make": make, "phone": phone if i % 7 != 6 else "N/A",
                "usedPhone": phone,
                "street": street, "city": city, "stateCode": state, "zip": zipcode,
                "address": f"{street}|{city}, {state} {zipcode}",
                "latitude": round(dlat, 4), "longitude": round(dlon, 4),
                "salesRating": round(3.0 + rng.below(21) / 10.0, 1),
                "serviceRating": round(3.0 + rng.below(21) / 10.0, 1),
                "salesReviewsCount": rng.between(3, 420),
                "inPDP": 1 if rng.chance(0.6) else 0, "premier": 1 if rng.chance(0.3) else 0,
                "tier": rng.between(1, 3),
                "hasUsedEntry": i % 4 != 3,
                "smsNumber": f"{area}555{1000 + len(dealers):04d}" if rng.chance(0.6) else None,
                "website": f"http://www.{nice(word)}-{nice(make)}.example.test",
                "operations": {"Monday": f"09:00AM-{late}", "Tuesday": f"09:00AM-{late}",
                               "Wednesday": f"09:00AM-{late}", "Thursday": f"09:00AM-{late}",
                               "Friday": f"09:00AM-{late}", "Saturday": f"09:00AM-{close_sat}",
                               "Sunday": "Closed" if rng.chance(0.6) else "11:00AM-05:00PM"},
            })
    return dealers


def build_metro_dealers():
    """Dealers of one make around one ZIP code, with their own generator so the rest of the data
    stays as it was: phones "N/A", hours in odd shapes, a rating of 0 with reviews."""
    rng = Rng(20150602)
    zipcode, make, count = DEALER_METRO
    _z, city, state, _rid, _dma, lat, lon, _hub = next(z for z in ZIPS if z[0] == zipcode)
    odd_hours = [
        {"Monday": "10:00AM-04:00PM", "Tuesday": "10:00AM-04:00PM", "Saturday": "By appointment", "Sunday": "Closed"},
        {"Saturday": "08:30am-05:00pm", "Sunday": "12:00PM-05:00PM"},
        {"Monday": "09:00AM-06:00PM", "Wednesday": 9, "Friday": None, "Sunday": ""},
        {"Holiday": "Closed"},
    ]
    dealers = []
    area = AREA_CODE[state]
    for i in range(count):
        word = DEALER_WORDS[i % len(DEALER_WORDS)]
        street = f"{rng.between(10, 9800)} {rng.choice(STREETS)}"
        hoods = ["Aurora", "Lakewood", "Arvada", "Golden", "Parker", "Erie", "Brighton", "Evergreen", "Boulder",
                 "Littleton", "Englewood", "Thornton"]
        if i < len(DEALER_WORDS):
            name = f"{word} {make}"
        elif i < len(DEALER_WORDS) + len(hoods):
            name = f"{hoods[i - len(DEALER_WORDS)]} {make}"
        else:
            name = f"{word} {make} {i // len(DEALER_WORDS) + 1}"
        rating = 0.0 if i == 4 else round(2.0 + rng.below(31) / 10.0, 1)
        hours = odd_hours[i % len(odd_hours)] if i % 5 == 3 else {
            d: "09:00AM-07:00PM" for d in ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday")}
        if i % 5 != 3:
            hours.update({"Saturday": "09:00AM-05:00PM", "Sunday": "Closed"})
        dealers.append({
            "dealerId": str(3000101 + i), "usedDealerId": str(4000101 + i), "locationId": str(5001 + i),
            "name": name, "make": make, "phone": "N/A" if i % 6 == 5 else f"({area}) 555-{2000 + i:04d}",
            "usedPhone": f"({area}) 555-{3000 + i:04d}",
            "street": street, "city": city, "stateCode": state, "zip": zipcode,
            "address": f"{street}|{city}, {state} {zipcode}",
            "latitude": round(lat + (rng.real() - 0.5) * 0.4, 4), "longitude": round(lon + (rng.real() - 0.5) * 0.4, 4),
            "salesRating": rating, "serviceRating": round(3.0 + rng.below(21) / 10.0, 1),
            "salesReviewsCount": 0 if i % 9 == 8 else rng.between(1, 80),
            "inPDP": 1, "premier": 0, "tier": 1 + i % 3, "hasUsedEntry": False,
            "smsNumber": f"{area}555{4000 + i:04d}" if i % 3 == 0 else None,
            "website": f"http://www.{nice(word)}-{nice(make)}-{i + 1}.example.test",
            "operations": hours,
        })
    return dealers


def build_metro_reviews(dealers):
    rng = Rng(20150603)
    reviews = {}
    titles = ["Easy purchase", "Friendly staff", "Long wait for paperwork", "Fair trade-in", "Would buy again"]
    for n, dealer in enumerate(dealers):
        if dealer["salesReviewsCount"] == 0:
            reviews[dealer["locationId"]] = []
            continue
        # The first dealers carry enough reviews for two pages and more.
        total = 60 if n < 2 else min(dealer["salesReviewsCount"], 14)
        items = []
        for k in range(total):
            r = owner_review(rng, f"M-{dealer['locationId']}-{k}", 2015, {"styleId": 0, "shortName": ""})
            for key in ("styleId", "styleName", "performance", "comfort", "fuelEconomy", "fun", "interior", "exterior",
                        "buildQuality", "reliability"):
                r.pop(key)
            r["title"] = rng.choice(titles)
            if k % 7 == 3:
                r["body"] = "\n\n" + " ".join([r["body"]] * 4) + "\n\n"
            items.append(r)
        reviews[dealer["locationId"]] = items
    return reviews


def build_listings(rng, makes, dealers):
    by_make = {m["make"]: m for m in makes}
    listings = []
    serial = 100000
    for d_index, dealer in enumerate(dealers):
        home = by_make[dealer["make"]]
        count = 12 + rng.below(9)
        for i in range(count):
            kind = "NEW" if i < count // 2 else ("CPO" if i % 3 == 0 else "USED")
            make = home if kind != "USED" else makes[rng.below(len(makes))]
            model = rng.choice(make["models"])
            years = [y for y in model["years"] if kind in y["states"]]
            if not years:
                years = [y for y in model["years"] if "USED" in y["states"]]
                kind = "USED"
            year = rng.choice(years)
            sub = rng.choice(year["submodels"])
            style = rng.choice(sub["styles"])
            serial += 1
            vds = (model["vinCode"] + style["trim"][:1].upper().replace("I", "J").replace("O", "P").replace("Q", "R") + "A7")[:5]
            plant = "ABCDEFGHJKLMNPRSTUVWXYZ"[rng.below(23)]
            vin = vin_with_check(f"{make['wmi']}{vds}0{YEAR_CODE[year['year']]}{plant}{serial:06d}")
            prefix = {"NEW": "N", "USED": "U", "CPO": "C"}[kind]
            inv_id = f"{prefix}-{serial}"
            ext = rng.choice(model["colors"]["Exterior"])
            inner = rng.choice(model["colors"]["Interior"])
            age = 2016 - year["year"]
            if kind == "NEW":
                mileage = rng.between(3, 40)
                msrp = style["msrp"] + rng.between(0, 12) * 150
                price = msrp - rng.between(4, 30) * 100
            else:
                mileage = (age + 1) * rng.between(7000, 14000)
                msrp = style["msrp"]
                price = max(style["usedGrpRetail"] or int(msrp * 0.6), 4000) + rng.between(-10, 10) * 100
                if kind == "CPO":
                    price += 900
            guaranteed = rng.chance(0.25)
            contact = rng.choice(CONTACTS)
            photo_count = rng.between(1, 12) if kind != "NEW" or rng.chance(0.5) else 0
            lower = inv_id.lower().replace("-", "")
            entry = {
                "inventoryId": inv_id, "inventoryType": kind, "vin": vin, "franchiseId": dealer["usedDealerId"]
                if kind == "USED" and dealer["hasUsedEntry"] else dealer["dealerId"],
                "dealerLocationId": dealer["locationId"],
                "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
                "subModelNiceName": sub["subModel"], "year": str(year["year"]),
                "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
                "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
                "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
                "bodyType": style["bodyType"], "engineSize": style["engineSize"],
                "engineValvegear": "DOHC", "transmission": "Automatic", "driveTrain": style["driveType"],
                "exteriorColor": f"{ext['title']}|{ext['primaryRgbValue']}",
                "interiorColor": f"{inner['title']}|{inner['primaryRgbValue']}",
                "exteriorColorId": f"C-{(EXTERIOR.index((ext['title'], ext['primaryRgbValue'], ext['generic'])) + 11)}",
                "exteriorGenericColor": ext["generic"], "interiorGenericColor": inner["generic"],
                "mileage": str(mileage),
                "sellersComments": rng.choice(COMMENTS) if kind != "NEW" else "N/A",
                "options": sorted({rng.choice(OPTIONS) for _ in range(rng.between(2, 5))}),
                "features": sorted({rng.choice(OPTIONS) for _ in range(rng.between(1, 3))}),
                "carfaxes": [],
                "msrpPrice": str(msrp), "inventoryPrice": str(price),
                "invoicePrice": str(int(msrp * 0.94)) if kind == "NEW" else "",
                "grpinventoryPrice": str(price - 350) if kind == "NEW" else "",
                "guaranteedPrice": str(price - rng.between(2, 9) * 100) if guaranteed else "N/A",
                # Counted from the server's today (the two draws keep the rest of the data as it was).
                "gpexperiationDate": f"${{TODAY+{rng.between(1, 12) * rng.between(1, 28)}}}" if guaranteed else "N/A",
                "stockNumber": f"{prefix}{rng.between(1000, 9999)}",
                "cityMpg": str(style["cityMpg"]), "hwyMpg": str(style["highwayMpg"]),
                "photoCount": photo_count,
            }
            if guaranteed:
                entry.update({"gpdealerContactFirstName": contact[0], "gpdealerContactLastName": contact[1],
                              "gpdealerContactEmail": f"{contact[0].lower()}.{contact[1].lower()}@example.test",
                              "gpphone": dealer["phone"] if dealer["phone"] != "N/A" else dealer["usedPhone"],
                              "gpcommitment": "Price honoured for 7 days"})
            if photo_count:
                entry["f34PhotoUrlE"] = f"${{BASE}}/photos/{lower}_1_300.jpg"
                entry["f34PhotoUrlT"] = f"${{BASE}}/photos/{lower}_1_175.jpg"
            else:
                stock = sub["photos"]
                entry["photoUrlsT"] = ["${BASE}" + stock[1]]
                entry["photoUrlsE"] = ["${BASE}" + stock[3]]
            listings.append(entry)
    return listings


# One search with well over a hundred listings: a 2015 Aurelia Solenne around 62701 (used,
# certified and new), with unexpiring guaranteed prices (SecondGo on used ones), listings without
# photos and one without a mileage. Drawn from its own generator so that the
# rest of the data stays as it was.
BIG_SEARCH = {"zip": "62701", "make": "Aurelia", "model": "Solenne", "year": 2015, "count": 132}


def build_big_search(makes, dealers):
    rng = Rng(20260601)
    make = next(m for m in makes if m["make"] == BIG_SEARCH["make"])
    model = next(m for m in make["models"] if m["model"] == BIG_SEARCH["model"])
    year = next(y for y in model["years"] if y["year"] == BIG_SEARCH["year"])
    local = [d for d in dealers if d["zip"] == BIG_SEARCH["zip"]]
    # New and certified cars come from the make's own franchise; used ones from any lot.
    franchise = [d for d in local if d["make"] == make["make"]]
    listings = []
    serial = 900000
    for i in range(BIG_SEARCH["count"]):
        kind = "NEW" if i % 4 == 0 else ("CPO" if i % 4 == 1 else "USED")
        dealer = local[i % len(local)] if kind == "USED" else franchise[i % len(franchise)]
        sub = year["submodels"][i % len(year["submodels"])]
        style = sub["styles"][rng.below(len(sub["styles"]))]
        serial += 1
        vds = (model["vinCode"] + style["trim"][:1].upper().replace("I", "J").replace("O", "P").replace("Q", "R") + "A7")[:5]
        vin = vin_with_check(f"{make['wmi']}{vds}0{YEAR_CODE[year['year']]}S{serial:06d}")
        prefix = {"NEW": "N", "USED": "U", "CPO": "C"}[kind]
        inv_id = f"{prefix}-{serial}"
        ext = model["colors"]["Exterior"][rng.below(len(model["colors"]["Exterior"]))]
        inner = model["colors"]["Interior"][rng.below(len(model["colors"]["Interior"]))]
        if kind == "NEW":
            mileage = rng.between(3, 40)
            msrp = style["msrp"] + rng.between(0, 12) * 150
            price = msrp - rng.between(4, 30) * 100
        else:
            mileage = rng.between(6000, 42000)
            msrp = style["msrp"]
            price = max(style["usedGrpRetail"] or int(msrp * 0.7), 4000) + rng.between(-20, 20) * 100
            if kind == "CPO":
                price += 900
        guaranteed = i % 5 == 2
        contact = CONTACTS[i % len(CONTACTS)]
        entry = {
            "inventoryId": inv_id, "inventoryType": kind, "vin": vin,
            "franchiseId": dealer["usedDealerId"] if kind == "USED" and dealer["hasUsedEntry"] else dealer["dealerId"],
            "dealerLocationId": dealer["locationId"],
            "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
            "subModelNiceName": sub["subModel"], "year": str(year["year"]),
            "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
            "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
            "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
            "bodyType": style["bodyType"], "engineSize": style["engineSize"],
            "engineValvegear": "DOHC", "transmission": "Automatic", "driveTrain": style["driveType"],
            "exteriorColor": f"{ext['title']}|{ext['primaryRgbValue']}",
            "interiorColor": f"{inner['title']}|{inner['primaryRgbValue']}",
            "exteriorColorId": f"C-{(EXTERIOR.index((ext['title'], ext['primaryRgbValue'], ext['generic'])) + 11)}",
            "exteriorGenericColor": ext["generic"], "interiorGenericColor": inner["generic"],
            "mileage": "" if i == 7 else str(mileage),
            "sellersComments": COMMENTS[i % len(COMMENTS)] if kind != "NEW" else "N/A",
            "options": sorted({OPTIONS[(i + k) % len(OPTIONS)] for k in range(3)}),
            "features": [OPTIONS[i % len(OPTIONS)]],
            "carfaxes": [],
            "msrpPrice": str(msrp), "inventoryPrice": str(price),
            "invoicePrice": str(int(msrp * 0.94)) if kind == "NEW" else "",
            "grpinventoryPrice": str(price - 350) if kind == "NEW" else "",
            "guaranteedPrice": str(price - (2 + i % 7) * 100) if guaranteed else "N/A",
            # A week from the server's today, as the commitment says: valid at whatever time is chosen.
            "gpexperiationDate": "${TODAY+7}" if guaranteed else "N/A",
            "stockNumber": f"{prefix}{5000 + i}",
            "cityMpg": str(style["cityMpg"]), "hwyMpg": str(style["highwayMpg"]),
            "photoCount": 0 if i % 6 == 5 else 1 + i % 8,
        }
        if guaranteed:
            entry.update({"gpdealerContactFirstName": contact[0], "gpdealerContactLastName": contact[1],
                          "gpdealerContactEmail": f"{contact[0].lower()}.{contact[1].lower()}@example.test",
                          "gpphone": dealer["phone"] if dealer["phone"] != "N/A" else dealer["usedPhone"],
                          "gpcommitment": "Price honoured for 7 days"})
        if entry["photoCount"]:
            lower = inv_id.lower().replace("-", "")
            entry["f34PhotoUrlE"] = f"${{BASE}}/photos/{lower}_1_300.jpg"
            entry["f34PhotoUrlT"] = f"${{BASE}}/photos/{lower}_1_175.jpg"
        listings.append(entry)
    return listings


# ---- Listing bad-input cases (listing detail, contact panel, filter sheet) ----
# A lot of its own at a ZIP code no other search reaches, with listings that break the usual
# shapes: no dealer on file, a guaranteed price without its contact, missing vehicle words,
# colours without "|" or numbers, prices and mileages that are not numbers. Each is marked
# "fixtureCase" (the data-set checks leave them out). Built without the shared generator, so
# every other listing, dealer and region stays as it was.
BAD_INPUT_ZIP = ("99501", "Anchorage", "AK", "4701", "743", 61.2176, -149.8631, False)


def build_bad_input_cases(makes):
    zipcode, city, state, _rid, _dma, lat, lon, _hub = BAD_INPUT_ZIP
    make = next(m for m in makes if m["make"] == BIG_SEARCH["make"])
    model = next(m for m in make["models"] if m["model"] == BIG_SEARCH["model"])
    year = next(y for y in model["years"] if y["year"] == BIG_SEARCH["year"])
    sub = year["submodels"][0]
    style = sub["styles"][0]
    dealer = {
        "dealerId": "1009901", "usedDealerId": "2009901", "locationId": "9901",
        "name": f"{city} {make['make']}", "make": make["make"], "phone": "N/A", "usedPhone": "N/A",
        "street": "1 Harbor Rd", "city": city, "stateCode": state, "zip": zipcode,
        "address": f"1 Harbor Rd|{city}, {state} {zipcode}",
        "latitude": lat, "longitude": lon, "salesRating": 0, "serviceRating": 0, "salesReviewsCount": 0,
        "inPDP": 0, "premier": 0, "tier": 1, "hasUsedEntry": True, "smsNumber": None,
        "website": "", "operations": {}, "fixtureCase": "bad input",
    }

    def listing(n, kind, **changes):
        serial = 990000 + n
        vin = vin_with_check(f"{make['wmi']}{model['vinCode']}A70{YEAR_CODE[year['year']]}K{serial:06d}")
        prefix = {"NEW": "N", "USED": "U", "CPO": "C"}[kind]
        entry = {
            "inventoryId": f"{prefix}-{serial}", "inventoryType": kind, "vin": vin,
            "franchiseId": dealer["dealerId"], "dealerLocationId": dealer["locationId"],
            "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
            "subModelNiceName": sub["subModel"], "year": str(year["year"]),
            "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
            "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
            "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
            "bodyType": style["bodyType"], "engineSize": style["engineSize"],
            "engineValvegear": "DOHC", "transmission": "Automatic", "driveTrain": style["driveType"],
            "exteriorColor": "Glacier White|250,250,250", "interiorColor": "Black|0,0,0",
            "exteriorColorId": "C-11", "exteriorGenericColor": "White", "interiorGenericColor": "Black",
            "mileage": "12000", "sellersComments": "N/A", "options": [], "features": [], "carfaxes": [],
            "msrpPrice": str(style["msrp"]), "inventoryPrice": str(style["msrp"] - 1500),
            "invoicePrice": "", "grpinventoryPrice": "", "guaranteedPrice": "N/A", "gpexperiationDate": "N/A",
            "stockNumber": f"{prefix}{serial}", "cityMpg": str(style["cityMpg"]), "hwyMpg": str(style["highwayMpg"]),
            "photoCount": 0, "fixtureCase": "bad input",
        }
        entry.update(changes)
        return {k: v for k, v in entry.items() if v is not None}

    listings = [
        # No dealer on file for its ids.
        listing(1, "USED", franchiseId="1009999", dealerLocationId="9999"),
        # A guaranteed price without the dealer contact it comes with.
        listing(2, "USED", guaranteedPrice=str(style["msrp"] - 2500), gpexperiationDate="${TODAY+7}"),
        # Vehicle words missing or empty.
        listing(3, "CPO", trim="", displayTrim=None, styleName="", bodyType=None, engineSize="",
                transmission=None, driveTrain="", submodel="", cityMpg="N/A", hwyMpg=""),
        # Colours without "|" or numbers.
        listing(4, "USED", exteriorColor="Midnight Blue", interiorColor="Tan|tan,light,beige",
                exteriorGenericColor="", interiorGenericColor=None),
        # Prices and mileage that are not numbers.
        listing(5, "USED", inventoryPrice="N/A", msrpPrice="", mileage="twelve thousand"),
        # A new car whose ids are not numbers.
        listing(6, "NEW", styleId="S-100", submodelId="", modelYearId="N/A", mileage="5"),
    ]
    return dealer, listings


REVIEW_TITLES = ["Great commuter", "Better than expected", "Solid family car", "Fun to drive",
                 "A few rattles", "Would buy again", "Comfortable on long trips", "Not for me"]
REVIEW_BODIES = ["Comfortable seats and a quiet cabin on the highway.",
                 "Fuel economy is close to the sticker in mixed driving.",
                 "The infotainment screen takes some getting used to.",
                 "Handles well in the rain and the brakes feel strong.",
                 "Plenty of room for two car seats and groceries.",
                 "Road noise picks up above 70 mph."]
FAVOURITES = ["Fuel economy", "Cargo space", "Smooth ride", "Bluetooth pairing", "Visibility", ""]
IMPROVEMENTS = ["Cup holders", "Rear legroom", "Road noise", "Touch screen lag", "", ""]
CITIES = {"IL": "Springfield", "TX": "Austin", "WA": "Seattle", "GA": "Atlanta", "CA": "Santa Monica"}
GRADES = ["A", "A-", "B+", "B", "B-", "C+"]
IIHS = ["Good", "Good", "Good", "Acceptable", "Marginal"]
DAY_MS = 86400000
START_MS = 1325376000000  # 2012-01-01


def owner_review(rng, review_id, year, style):
    overall = round(2.5 + rng.below(26) / 10.0, 1)
    sub = {k: round(min(5.0, max(1.0, overall + (rng.below(11) - 5) / 10.0)), 1)
           for k in ("performance", "comfort", "fuelEconomy", "fun", "interior", "exterior", "buildQuality",
                     "reliability")}
    state = rng.choice(list(CITIES))
    return {"reviewId": review_id,
            "publicationDate": START_MS + ((year - 2012) * 365 + rng.below(365)) * DAY_MS,
            "styleId": style["styleId"], "styleName": style["shortName"],
            "author": f"{rng.choice(CONTACTS)[0]} from {CITIES[state]}",
            "kidsUnderTwelve": rng.choice(["YES", "NO"]),
            "milesPerYear": rng.choice(["TO_10K", "BETWEEN_10K_15K", "BETWEEN_15K_20K", "OVER_20K"]),
            "drivingTerrain": rng.choice(["CITY", "HIGHWAY", "MIXED"]),
            "authorHeight": rng.choice(["UNDER52", "BETWEEN_52_511", "OVER6"]),
            "authorAge": rng.choice(["UNDER_30", "BETWEEN_30_45", "BETWEEN_46_60", "OVER_60"]),
            "authorGender": rng.choice(["MALE", "FEMALE"]),
            "title": rng.choice(REVIEW_TITLES), "body": " ".join(dict.fromkeys(rng.choice(REVIEW_BODIES) for _ in range(2))),
            "favoriteFeatures": rng.choice(FAVOURITES), "suggestedImprovements": rng.choice(IMPROVEMENTS),
            "dealerRecommended": 1 if overall >= 3.5 else 0, "overallRating": overall, **sub}


def build_reviews(rng, makes, dealers):
    owner, editorial, safety, dealer_reviews = {}, {}, {}, {}
    serial = 20000
    for make in makes:
        for model in make["models"]:
            for year in model["years"]:
                key = f"{make['niceName']}/{model['niceName']}/{year['year']}"
                cls = model["class"]
                editorial[key] = {
                    "grade": rng.choice(GRADES),
                    "pro": f"<p>Composed ride; roomy {year['submodels'][0]['subModelName'].lower()} cabin.</p>",
                    "con": "<p>Dull steering; firm rear seat.</p>",
                    "body": f"<p>The {year['year']} {make['make']} {model['model']} is a {cls} choice that gets the basics right.</p>",
                    "introduction": f"<p>We spent a week with the {year['year']} {model['model']}.</p>",
                    "interior": "<p>Controls are simple and well placed.</p>",
                    "driving": "<p>Quiet at speed, with predictable handling.</p>",
                    "whatsNew": "<p>Carryover year.</p>" if year["year"] > 2012 else "<p>Redesigned.</p>",
                    "powertrain": "<p>The base engine is adequate; the upgrade is smoother.</p>",
                    "safety": "<p>Stability control and six airbags are standard.</p>",
                    "zemvaleSays": f"<p>A sensible {cls} pick.</p>",
                    "fvZemvaleSays": "<p>Worth a test drive.</p>",
                    "review": f"<p>Full review of the {year['year']} {make['make']} {model['model']}.</p>",
                }
                iihs = [rng.choice(IIHS) for _ in range(4)]
                stars = [rng.between(3, 5) for _ in range(4)]
                # The oldest model year of the last model is untested: its styles have no safety data.
                if not (make is makes[-1] and model is make["models"][-1] and year is model["years"][0]):
                    safety[str(year["modelYearId"])] = {
                        "iihsFrontalOffset": iihs[0], "iihsSideImpact": iihs[1], "iihsRoofStrength": iihs[2],
                        "iihsRearCrashProtection": iihs[3], "nhtsaOverall": stars[0],
                        "nhtsaFrontal": f"{stars[1]} stars", "nhtsaSide": stars[2], "nhtsaRolloverPost2011": stars[3]}
                for sub in year["submodels"]:
                    reviews = []
                    for _ in range(rng.below(9)):
                        serial += 1
                        review = owner_review(rng, f"R-{serial}", year["year"], rng.choice(sub["styles"]))
                        # Every tenth review's details also carry a rating type the application does not know.
                        if serial % 10 == 0:
                            review["extraRatings"] = [{"type": "TOWING", "value": review["overallRating"]}]
                        reviews.append(review)
                    owner[str(sub["subModelId"])] = reviews
    for dealer in dealers:
        reviews = []
        for _ in range(rng.between(3, 14)):
            serial += 1
            r = owner_review(rng, f"D-{serial}", 2015, {"styleId": 0, "shortName": ""})
            for k in ("styleId", "styleName", "performance", "comfort", "fuelEconomy", "fun", "interior", "exterior",
                      "buildQuality", "reliability"):
                r.pop(k)
            r["title"] = rng.choice(["Easy purchase", "Friendly staff", "Long wait for paperwork", "Fair trade-in"])
            reviews.append(r)
        dealer_reviews[dealer["locationId"]] = reviews
    return {"owner": owner, "dealer": dealer_reviews, "editorial": editorial, "safety": safety}


def regions():
    return [{"zip": z, "city": c, "stateCode": s, "regionId": r, "dma": d, "latitude": la, "longitude": lo}
            for z, c, s, r, d, la, lo, _hub in ZIPS + [BAD_INPUT_ZIP, DEALER_PAGE_ZIP, SAVED_CASES_ZIP]]


def write(out, name, value, per_line=False):
    path = os.path.join(out, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if per_line and isinstance(value, list):
            f.write("[\n")
            f.write(",\n".join(json.dumps(v, separators=(",", ":"), ensure_ascii=False) for v in value))
            f.write("\n]\n")
        elif per_line and isinstance(value, dict):
            f.write("{\n")
            f.write(",\n".join(f"{json.dumps(k)}:" + json.dumps(v, separators=(",", ":"), ensure_ascii=False)
                               for k, v in value.items()))
            f.write("\n}\n")
        else:
            json.dump(value, f, indent=1, ensure_ascii=False)
            f.write("\n")


# ---- Research screens: grades, an absent editorial, a long owner-review list, safety gaps ----
# Applied after everything else and drawn from a generator of its own, so no other data moves.
RESEARCH_GRADES = {"halden/ferro/2012": "B", "halden/ferro/2013": "C", "halden/ferro/2014": "D",
                   "halden/ferro/2015": "A", "halden/ferro/2016": "F", "fenwick/larch/2015": "B+"}
RESEARCH_NO_EDITORIAL = "fenwick/larch/2016"
RESEARCH_LONG_LIST = ("Halden", "Ferro", 2015, 27)


def research_screen_cases(makes, reviews):
    rng = Rng(20261228)
    editorial = reviews["editorial"]
    for key, grade in RESEARCH_GRADES.items():
        editorial[key]["grade"] = grade
    editorial.pop(RESEARCH_NO_EDITORIAL, None)
    # The richest review: every kind of markup the page draws, and markup it must not run.
    ferro = editorial["halden/ferro/2015"]
    ferro["zemvaleSays"] = ("<p>A <b>roomy</b>, <i>quiet</i> midsize sedan with a "
                            "<a href=\"http://www.zemvale.test/halden/ferro\">long list</a> of standard features.</p>")
    ferro["pro"] = "<ul><li>Spacious rear seat</li><li>Smooth ride</li><li>Easy controls</li></ul>"
    ferro["con"] = "<ul><li>Bland styling</li><li>Slow base engine</li></ul>"
    ferro["safety"] = ("<p>Six airbags and stability control are standard.<script>document.title='x'</script> "
                       "<a href=\"javascript:alert(1)\" onclick=\"alert(2)\">Crash tests</a> rate it well.</p>")
    ferro["driving"] = ("<p>Quiet at speed, with predictable handling.<br>The steering is light in town "
                        "and firms up on the highway.</p>")
    make_name, model_name, year_value, count = RESEARCH_LONG_LIST
    for make in makes:
        for model in make["models"]:
            for year in model["years"]:
                if make["make"] != make_name or model["model"] != model_name or year["year"] != year_value:
                    continue
                sub = year["submodels"][0]
                items = []
                for k in range(count):
                    items.append(owner_review(rng, f"RL-{k + 1:03d}", year["year"], sub["styles"][k % len(sub["styles"])]))
                # One review without favourite features or suggestions, one with "n/a" in lower case.
                items[0]["favoriteFeatures"] = "N/A"
                items[0]["suggestedImprovements"] = "N/A"
                items[1]["suggestedImprovements"] = "n/a"
                reviews["owner"][str(sub["subModelId"])] = items
            # The 2014 model's results: a test not made (absent), a rating of 0 and an untested grade.
            if make["make"] == make_name and model["model"] == model_name:
                for year in model["years"]:
                    if year["year"] == 2014:
                        reviews["safety"][str(year["modelYearId"])] = {
                            "iihsFrontalOffset": "Good", "iihsSideImpact": "Marginal", "iihsRoofStrength": "Not Tested",
                            "iihsRearCrashProtection": "Poor", "nhtsaFrontal": 0, "nhtsaSide": "4 stars",
                            "nhtsaRolloverPost2011": 3}


# ---- Leads: SecondGo cases ----
# Guaranteed used listings are SecondGo offers; two used listings at the end of the big search
# are SecondGo offers without a guaranteed price ("secondGo"), the case the offer flow shows
# without its guaranteed-price note.
SECONDGO_WITHOUT_GUARANTEE = ("U5130", "U5126")


def mark_secondgo_cases(listings):
    for entry in listings:
        if entry["stockNumber"] in SECONDGO_WITHOUT_GUARANTEE and entry["guaranteedPrice"] == "N/A":
            entry["secondGo"] = True


# A dealer's stars come from its sales reviews: without any it has no rating, and a dealer whose
# record counts reviews has some to show. Each dealer's own generator keeps the rest as it was.
def reconcile_dealer_ratings(dealers, reviews):
    for dealer in dealers:
        held = reviews.setdefault(dealer["locationId"], [])
        if dealer["salesReviewsCount"] == 0:
            dealer["salesRating"] = 0
            continue
        if held or not dealer["locationId"].isdigit():
            continue
        rng = Rng(7000000 + int(dealer["locationId"]))
        for k in range(min(dealer["salesReviewsCount"], 4)):
            r = owner_review(rng, f"S-{dealer['locationId']}-{k}", 2015, {"styleId": 0, "shortName": ""})
            for key in ("styleId", "styleName", "performance", "comfort", "fuelEconomy", "fun", "interior", "exterior",
                        "buildQuality", "reliability"):
                r.pop(key)
            r["title"] = rng.choice(["Easy purchase", "Friendly staff", "Fair trade-in", "Would buy again"])
            held.append(r)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "backend", "data"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    rng = Rng(20150601)
    makes, media = build_catalogue(rng)
    dealers = build_dealers(rng, makes)
    listings = build_listings(rng, makes, dealers)
    reviews = build_reviews(rng, makes, dealers)
    listings += build_big_search(makes, dealers)
    mark_secondgo_cases(listings)
    metro = build_metro_dealers()
    dealers += metro
    reviews["dealer"].update(build_metro_reviews(metro))
    research_screen_cases(makes, reviews)
    bad_dealer, bad_listings = build_bad_input_cases(makes)
    dealers.append(bad_dealer)
    listings += bad_listings
    reviews["dealer"][bad_dealer["locationId"]] = []
    tablet_pages_cases(makes, reviews)
    tablet_dealer_page_cases(makes, dealers, listings, reviews)
    tablet_pricing_cases(makes, reviews)
    saved_inventory_cases(makes, dealers, listings, reviews)
    tablet_inventory_cases(makes, dealers, listings, reviews)
    reconcile_dealer_ratings(dealers, reviews["dealer"])
    write(args.out, "catalogue.json", makes)
    write(args.out, "reviews.json", reviews["owner"], per_line=True)
    write(args.out, "dealer-reviews.json", reviews["dealer"], per_line=True)
    write(args.out, "editorial.json", reviews["editorial"], per_line=True)
    write(args.out, "safety.json", reviews["safety"], per_line=True)
    write(args.out, "media.json", media, per_line=True)
    write(args.out, "features.json", FEATURE_SETS)
    write(args.out, "regions.json", regions())
    write(args.out, "dealers.json", dealers, per_line=True)
    write(args.out, "listings.json", listings, per_line=True)
    write(args.out, "config.json", {
        "remoteConfigurations": {
            "default": {"campaign": "spring", "bannerRefreshSeconds": 30, "showWhatsNew": True,
                        "featuredMakes": [m["make"] for m in makes[:3]]},
        },
        "options": OPTIONS_TABLE,
        "cpoBenefits": CPO_BENEFITS,
        "salesTax": SALES_TAX,
        "financeRate": FINANCE_RATE,
        "finderFeatures": FINDER_FEATURES,
        "priceFacets": PRICE_FACETS,
        "abRoutes": {"price_unlock": "/ios/price_unlock", "in_app_msg_campaign": "/ios/in_app_msg_campaign",
                     "ad_free": "/ios/ad_free"},
    })


# ---- Tablet saved listings ----
# Two lots of one name at a ZIP code no other search reaches, with the listings the saved-listings
# tests save: a new car priced by its MSRP, one whose type is "new" in lower case (priced by its
# listed price), prices missing or unreadable, and one VIN listed twice under two listing ids. A
# saved listing the service no longer returns is an id the tests save that no listing carries.
SAVED_CASES_ZIP = ("83001", "Jackson", "WY", "4801", "767", 43.4799, -110.7624, False)


def saved_inventory_cases(makes, dealers, listings, reviews):
    zipcode, city, state, _rid, _dma, lat, lon, _hub = SAVED_CASES_ZIP
    make = next(m for m in makes if m["make"] == BIG_SEARCH["make"])
    model = next(m for m in make["models"] if m["model"] == BIG_SEARCH["model"])
    year = next(y for y in model["years"] if y["year"] == BIG_SEARCH["year"])
    sub = year["submodels"][0]
    style = sub["styles"][0]
    lots = []
    for n, (street, dlat, dlon) in enumerate([("140 Broadway Ave", 0.0, 0.0), ("600 Snow King Ave", 0.08, 0.12)]):
        lots.append({
            "dealerId": f"10099{11 + n}", "usedDealerId": f"20099{11 + n}", "locationId": f"99{11 + n}",
            "name": f"{city} {make['make']}", "make": make["make"], "phone": f"(307) 555-01{20 + n}",
            "usedPhone": "N/A", "street": street, "city": city, "stateCode": state, "zip": zipcode,
            "address": f"{street}|{city}, {state} {zipcode}",
            "latitude": round(lat + dlat, 4), "longitude": round(lon + dlon, 4),
            "salesRating": 4.5 - n, "serviceRating": 4.0, "salesReviewsCount": 12 + n,
            "inPDP": 0, "premier": 0, "tier": 1, "hasUsedEntry": False, "smsNumber": None,
            "website": "", "operations": {}, "fixtureCase": "saved listings",
        })
    dealers.extend(lots)
    for lot in lots:
        reviews["dealer"][lot["locationId"]] = []

    def listing(n, kind, lot, serial=None, **changes):
        serial = serial or 991000 + n
        vin = vin_with_check(f"{make['wmi']}{model['vinCode']}A70{YEAR_CODE[year['year']]}K{serial:06d}")
        prefix = {"NEW": "N", "USED": "U", "CPO": "C"}[kind.upper()]
        inv_id = f"{prefix}-{991000 + n}"
        entry = {
            "inventoryId": inv_id, "inventoryType": kind, "vin": vin,
            "franchiseId": lot["dealerId"], "dealerLocationId": lot["locationId"],
            "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
            "subModelNiceName": sub["subModel"], "year": str(year["year"]),
            "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
            "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
            "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
            "bodyType": style["bodyType"], "engineSize": style["engineSize"],
            "engineValvegear": "DOHC", "transmission": "Automatic", "driveTrain": style["driveType"],
            "exteriorColor": "Glacier White|250,250,250", "interiorColor": "Black|0,0,0",
            "exteriorColorId": "C-11", "exteriorGenericColor": "White", "interiorGenericColor": "Black",
            "mileage": "15" if kind.upper() == "NEW" else "24000", "sellersComments": "N/A",
            "options": [], "features": [], "carfaxes": [],
            "msrpPrice": str(style["msrp"]), "inventoryPrice": str(style["msrp"] - 1500),
            "invoicePrice": "", "grpinventoryPrice": "", "guaranteedPrice": "N/A", "gpexperiationDate": "N/A",
            "stockNumber": f"{prefix}{991000 + n}", "cityMpg": str(style["cityMpg"]),
            "hwyMpg": str(style["highwayMpg"]), "photoCount": 3, "fixtureCase": "saved listings",
        }
        lower = inv_id.lower().replace("-", "")
        entry["f34PhotoUrlE"] = f"${{BASE}}/photos/{lower}_1_300.jpg"
        entry["f34PhotoUrlT"] = f"${{BASE}}/photos/{lower}_1_175.jpg"
        entry.update(changes)
        return {k: v for k, v in entry.items() if v is not None}

    first, second = lots
    listings += [
        # Priced by the MSRP text: 31000.
        listing(1, "NEW", first, msrpPrice="31000", inventoryPrice="29000"),
        # "new" in lower case: priced by the listed price, 33000.
        listing(2, "new", first, msrpPrice="10000", inventoryPrice="33000"),
        # An unreadable price and a missing one: both 0.
        listing(3, "USED", second, inventoryPrice="call for price"),
        listing(4, "CPO", second, inventoryPrice=None, photoCount=0, f34PhotoUrlE=None, f34PhotoUrlT=None),
        # One car listed twice: the same VIN under two listing ids.
        listing(5, "USED", second, inventoryPrice="21500"),
        listing(6, "USED", second, serial=991005, inventoryPrice="21900"),
    ]


# ---- Tablet style-detail pages (safety) ----
# The richest style's year: a test not made (-1) on both lists, and texts the detail reply passes
# on as they stand: one without ":::" and one without a value.
def tablet_pages_cases(makes, reviews):
    make_name, model_name, year_value, _ = RESEARCH_LONG_LIST
    for make in makes:
        for model in make["models"]:
            for year in model["years"]:
                if make["make"] != make_name or model["model"] != model_name or year["year"] != year_value:
                    continue
                record = reviews["safety"].setdefault(str(year["modelYearId"]), {})
                record["iihsRoofStrength"] = "Not Tested"
                record["nhtsaSide"] = 0
                record["ratingTexts"] = {"iihs": ["Small Overlap Front"], "nhtsa": ["Rollover Resistance:::"]}



# ---- Tablet dealer page ----
# Three dealers of the big search's make around a ZIP code no other search reaches: a premier
# dealer with 26 new listings of each submodel (a second page) and a few used ones, some without a
# photo or a price; a dealer that is not premier and has no reviews; a premier dealer without a
# phone whose reviews are old (a sales rating of 0 with reviews). Built without the shared
# generator, so every other dealer, listing and review stays as it was.
DEALER_PAGE_ZIP = ("83702", "Boise", "ID", "4801", "757", 43.6135, -116.2035, False)


def tablet_dealer_page_cases(makes, dealers, listings, reviews):
    rng = Rng(20261228)
    zipcode, city, state, _rid, _dma, lat, lon, _hub = DEALER_PAGE_ZIP
    make = next(m for m in makes if m["make"] == BIG_SEARCH["make"])
    model = next(m for m in make["models"] if m["model"] == BIG_SEARCH["model"])
    year = next(y for y in model["years"] if y["year"] == BIG_SEARCH["year"])

    def dealer(n, name, premier, phone, rating, count, dlat, dlon, street):
        entry = {
            "dealerId": f"10098{n:02d}", "usedDealerId": f"20098{n:02d}", "locationId": f"98{n:02d}",
            "name": name, "make": make["make"], "phone": phone, "usedPhone": phone,
            "street": street, "city": city, "stateCode": state, "zip": zipcode,
            "address": f"{street}|{city}, {state} {zipcode}",
            "latitude": round(lat + dlat, 4), "longitude": round(lon + dlon, 4),
            "salesRating": rating, "serviceRating": 4.0, "salesReviewsCount": count,
            "inPDP": 1, "premier": 1 if premier else 0, "tier": 2, "hasUsedEntry": True, "smsNumber": None,
            "website": f"http://www.{nice(name)}.example.test",
            "operations": {d: "09:00AM-07:00PM" for d in ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday")},
        }
        return entry

    premier = dealer(1, f"Treasure Valley {make['make']}", True, "(208) 555-0101", 4.6, 23, 0.01, -0.02,
                     "1200 Fairview Ave")
    plain = dealer(2, f"Foothills {make['make']}", False, "(208) 555-0102", 3.8, 0, 0.03, 0.02, "410 Warm Springs Rd")
    no_phone = dealer(3, f"Capitol Boulevard {make['make']} of {city}", True, "", 0, 6, -0.02, 0.01,
                      "88 Capitol Blvd")
    dealers += [premier, plain, no_phone]

    serial = 980000

    def listing(at, kind, sub, k, photo=True, priced=True):
        nonlocal serial
        serial += 1
        style = sub["styles"][k % len(sub["styles"])]
        vin = vin_with_check(f"{make['wmi']}{model['vinCode']}A70{YEAR_CODE[year['year']]}B{serial:06d}")
        prefix = {"NEW": "N", "USED": "U", "CPO": "C"}[kind]
        inv_id = f"{prefix}-{serial}"
        msrp = style["msrp"] + (k % 9) * 250
        price = msrp - 400 - (k * 37 % 11) * 100 if kind == "NEW" else int(msrp * 0.72) + (k % 5) * 300
        entry = {
            "inventoryId": inv_id, "inventoryType": kind, "vin": vin,
            "franchiseId": at["dealerId"] if kind == "NEW" else at["usedDealerId"],
            "dealerLocationId": at["locationId"],
            "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
            "subModelNiceName": sub["subModel"], "year": str(year["year"]),
            "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
            "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
            "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
            "bodyType": style["bodyType"], "engineSize": style["engineSize"],
            "engineValvegear": "DOHC", "transmission": "Automatic", "driveTrain": style["driveType"],
            "exteriorColor": "Glacier White|250,250,250", "interiorColor": "Black|0,0,0",
            "exteriorColorId": "C-11", "exteriorGenericColor": "White", "interiorGenericColor": "Black",
            "mileage": str(5 + k) if kind == "NEW" else str(18000 + k * 1300),
            "sellersComments": "N/A" if kind == "NEW" else COMMENTS[k % len(COMMENTS)],
            "options": sorted({OPTIONS[(k + j) % len(OPTIONS)] for j in range(2)}), "features": [], "carfaxes": [],
            "msrpPrice": str(msrp) if priced else "", "inventoryPrice": str(price) if priced else "N/A",
            "invoicePrice": "", "grpinventoryPrice": "", "guaranteedPrice": "N/A", "gpexperiationDate": "N/A",
            "stockNumber": f"{prefix}{serial}", "cityMpg": str(style["cityMpg"]), "hwyMpg": str(style["highwayMpg"]),
            "photoCount": 1 + k % 4 if photo else 0,
        }
        if photo:
            lower = inv_id.lower().replace("-", "")
            entry["f34PhotoUrlE"] = f"${{BASE}}/photos/{lower}_1_300.jpg"
            entry["f34PhotoUrlT"] = f"${{BASE}}/photos/{lower}_1_175.jpg"
        return entry

    for sub in year["submodels"]:
        for k in range(26):
            listings.append(listing(premier, "NEW", sub, k, photo=k % 9 != 4, priced=k != 7))
        for k in range(3):
            listings.append(listing(premier, "USED", sub, k, photo=k != 1))
        listings.append(listing(plain, "NEW", sub, 0))
        listings.append(listing(no_phone, "NEW", sub, 1))

    titles = ["Smooth purchase", "Helpful sales team", "Paperwork took a while", "Fair offer on my trade"]
    for at, total in ((premier, 23), (plain, 0), (no_phone, 6)):
        items = []
        for k in range(total):
            r = owner_review(rng, f"D-{at['locationId']}-{k}", 2015, {"styleId": 0, "shortName": ""})
            for key in ("styleId", "styleName", "performance", "comfort", "fuelEconomy", "fun", "interior", "exterior",
                        "buildQuality", "reliability"):
                r.pop(key)
            r["title"] = titles[k % len(titles)]
            items.append(r)
        reviews["dealer"][at["locationId"]] = items


# ---- Tablet style-detail pages (owner reviews, cost to own) ----
# The 2015 hybrid sedan of the Quilla (sold new and used): more owner reviews than two pages
# hold, and its base style's cost to own with a tax credit and without financing (paid in
# cash). The model's 2014 hybrid sedan has no owner reviews. Drawn from a generator of its own.
TABLET_PRICING_MODEL = ("Aurelia", "Quilla", "Sedan Hybrid")
TABLET_PRICING_REVIEWS = {2015: 60, 2014: 0}
TABLET_PRICING_STYLE = {200100095: {"lreOmit": ["financing"], "federalTaxCredit": 1500}}


def tablet_pricing_cases(makes, reviews):
    rng = Rng(20261229)
    make_name, model_name, sub_name = TABLET_PRICING_MODEL
    for make in makes:
        for model in make["models"]:
            if make["make"] != make_name or model["model"] != model_name:
                continue
            for year in model["years"]:
                for sub in year["submodels"]:
                    if sub["subModelName"] != sub_name:
                        continue
                    for style in sub["styles"]:
                        style.update(TABLET_PRICING_STYLE.get(style["styleId"], {}))
                    count = TABLET_PRICING_REVIEWS.get(year["year"])
                    if count is None:
                        continue
                    reviews["owner"][str(sub["subModelId"])] = [
                        owner_review(rng, f"QH-{year['year']}-{k + 1:03d}", year["year"], sub["styles"][k % len(sub["styles"])])
                        for k in range(count)]



# ---- Tablet inventory page (dealer pins and dealerships) ----
# Around the big search at 62701: 30 more dealers of its make, 28 to 45 miles out and of the lowest
# tier, so the dealer lists and the listings nearer in keep their order; two of them share one name
# at different rooftops and carry listings of the search (one reply without its make, one without
# its inventory id); one is answered without coordinates. Drawn from their own generator.
def tablet_inventory_cases(makes, dealers, listings, reviews):
    rng = Rng(20260701)
    zipcode, city, state, _rid, _dma, lat, lon, _hub = next(z for z in ZIPS if z[0] == BIG_SEARCH["zip"])
    make = next(m for m in makes if m["make"] == BIG_SEARCH["make"])
    model = next(m for m in make["models"] if m["model"] == BIG_SEARCH["model"])
    year = next(y for y in model["years"] if y["year"] == BIG_SEARCH["year"])
    area = AREA_CODE[state]
    towns = ["Chatham", "Rochester", "Riverton", "Pawnee", "Auburn", "Petersburg", "Athens", "Mechanicsburg",
             "Pleasant Plains", "Williamsville"]
    added = []
    for i in range(30):
        # Every twelfth of a circle, 0.42 to 0.62 degrees out.
        angle = (i % 12) / 12.0 * 6.283185307
        reach = 0.42 + (i // 12) * 0.1 + rng.real() * 0.02
        dlat = lat + reach * math.sin(angle) * 0.8
        dlon = lon + reach * math.cos(angle)
        if i in (0, 1):
            name = f"Two Rivers {make['make']}"
        else:
            name = f"{towns[i % len(towns)]} {make['make']}" + ("" if i < len(towns) else f" {i // len(towns) + 1}")
        street = f"{rng.between(10, 9800)} {rng.choice(STREETS)}"
        town = towns[i % len(towns)]
        dealer = {
            "dealerId": str(1700001 + i), "usedDealerId": str(2700001 + i), "locationId": str(17001 + i),
            "name": name, "make": make["make"], "phone": f"({area}) 555-{7100 + i:04d}" if i != 5 else "N/A",
            "usedPhone": f"({area}) 555-{7100 + i:04d}",
            "street": street, "city": town, "stateCode": state, "zip": zipcode,
            "address": f"{street}|{town}, {state} {zipcode}",
            "latitude": round(dlat, 4), "longitude": round(dlon, 4),
            "salesRating": round(3.0 + rng.below(21) / 10.0, 1), "serviceRating": round(3.0 + rng.below(21) / 10.0, 1),
            "salesReviewsCount": 1 if i == 1 else rng.between(0, 90),
            "inPDP": 0, "premier": 0, "tier": 1, "hasUsedEntry": False, "smsNumber": None,
            "website": "", "operations": {"Monday": "09:00AM-06:00PM", "Saturday": "09:00AM-04:00PM", "Sunday": "Closed"},
            "fixtureCase": "tablet inventory",
        }
        if i == 29:  # the farthest ring: listed after the others
            dealer["replyOmits"] = ["dealerLatitude", "dealerLongitude"]
        added.append(dealer)
        reviews["dealer"][dealer["locationId"]] = []
    dealers += added

    sub = year["submodels"][0]
    style = sub["styles"][0]
    # Four at the two rooftops of one name, then fourteen more over the others, so the sedan's used
    # search runs to a third page.
    cases = [(added[0], None), (added[0], "make"), (added[1], None), (added[1], "inventoryId")]
    cases += [(added[2 + (n * 3) % 28], None) for n in range(14)]
    for k, (dealer, omits) in enumerate(cases):
        serial = 995001 + k
        vin = vin_with_check(f"{make['wmi']}{model['vinCode']}A70{YEAR_CODE[year['year']]}T{serial:06d}")
        entry = {
            "inventoryId": f"U-{serial}", "inventoryType": "USED", "vin": vin,
            "franchiseId": dealer["dealerId"], "dealerLocationId": dealer["locationId"],
            "make": make["make"], "model": model["model"], "submodel": sub["subModelName"],
            "subModelNiceName": sub["subModel"], "year": str(year["year"]),
            "modelLinkCode": model["modelLinkCode"], "submodelId": str(sub["subModelId"]),
            "modelYearId": str(year["modelYearId"]), "styleId": str(style["styleId"]),
            "trim": style["trim"], "displayTrim": style["trim"], "styleName": style["shortName"],
            "bodyType": style["bodyType"], "engineSize": style["engineSize"], "engineValvegear": "DOHC",
            "transmission": "Automatic", "driveTrain": style["driveType"],
            "exteriorColor": "Glacier White|FFFFFF", "interiorColor": "Black|000000",
            "exteriorColorId": "C-11", "exteriorGenericColor": "White", "interiorGenericColor": "Black",
            "mileage": str(18000 + 900 * k), "sellersComments": "N/A", "options": [], "features": [], "carfaxes": [],
            "msrpPrice": str(style["msrp"]), "inventoryPrice": str(style["msrp"] - 700 - 100 * k),
            "invoicePrice": "", "grpinventoryPrice": "", "guaranteedPrice": "N/A", "gpexperiationDate": "N/A",
            "stockNumber": f"T{serial}", "cityMpg": str(style["cityMpg"]), "hwyMpg": str(style["highwayMpg"]),
            "photoCount": 0, "fixtureCase": "tablet inventory",
        }
        if omits:
            entry["replyOmits"] = [omits]
        listings.append(entry)


if __name__ == "__main__":
    main()
