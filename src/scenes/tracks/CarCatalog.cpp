/*
 * Reads the cars from a JSON data file into four slots of designs, checking ranges and names on
 * the way. Load walks the slots and has ReadCar fill in each design; both report problems to one
 * shared DataFile, whose state decides at the end whether the catalog is kept or dropped whole. Of
 * supplies the catalog belonging to a runtime.
 */
#include "scenes/tracks/CarCatalog.h"

#include <set>

#include "engine/base/DataFolder.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeValue.h"
#include "scenes/tracks/DataFile.h"

namespace scenes {

using data::DataFile;
using data::Json;

namespace {

// Fills one design and returns it even when something failed: errors are left in `f`, so the
// result counts only while `f.ok()` holds. Fields read with `std::nullopt` have no default to fall
// back on.
CarDesign ReadCar(DataFile& f, const Json& node, const std::string& at) {
    CarDesign c;
    c.name = f.String(node, at, "name", std::nullopt);
    if (const Json* look = f.Object(node, at, "look", true)) {
        const std::string l = DataFile::Join(at, "look");
        c.look.shape = f.String(*look, l, "shape", std::string("coupe"));
        // Checked here because the body mesh builder draws a coupé for any name it does not know,
        // which would hide a misspelt shape.
        if (c.look.shape != "coupe" && c.look.shape != "wedge" && c.look.shape != "muscle" && c.look.shape != "rally")
            f.Fail(DataFile::Join(l, "shape"), "should be \"coupe\", \"wedge\", \"muscle\" or \"rally\"");
        c.look.body = f.Colour(*look, l, "body", std::nullopt);
        c.look.accent = f.Colour(*look, l, "accent", std::nullopt);
        c.look.cabin = f.Colour(*look, l, "cabin", engine::Color::Hex(0x1C2230FF));
        c.look.wheels = f.Colour(*look, l, "wheels", engine::Color::Hex(0x1B1B1EFF));
        c.look.rims = f.Colour(*look, l, "rims", engine::Color::Hex(0xC8CCD2FF));
        c.look.length = f.Number(*look, l, "length", 4.0f, 3.2f, 5.0f);
        c.look.width = f.Number(*look, l, "width", 1.9f, 1.5f, 2.3f);
        c.look.height = f.Number(*look, l, "height", 0.55f, 0.35f, 0.9f);
        c.look.spoiler = f.Bool(*look, l, "spoiler", false);
        c.look.stripe = f.Bool(*look, l, "stripe", false);
    }
    if (const Json* h = f.Object(node, at, "handling", true)) {
        const std::string l = DataFile::Join(at, "handling");
        platform::VehicleTuning& t = c.tuning;
        // Most handling values pass the tuning's own current value as the default, so a car lists
        // only what it changes. Force, top speed and turn rate have no such default.
        t.mass = f.Number(*h, l, "mass", t.mass, 50.0f, 2000.0f);
        c.force = f.Number(*h, l, "force", std::nullopt, 100.0f, 100000.0f);
        t.maxSpeed = f.Number(*h, l, "maxSpeed", std::nullopt, 5.0f, 90.0f);
        c.turnRate = f.Number(*h, l, "turnRate", std::nullopt, 20.0f, 250.0f);
        t.grip = f.Number(*h, l, "grip", t.grip, 0.5f, 40.0f);
        t.maxGripAcceleration = f.Number(*h, l, "maxGrip", t.maxGripAcceleration, 2.0f, 80.0f);
        t.brakeDeceleration = f.Number(*h, l, "brake", t.brakeDeceleration, 2.0f, 80.0f);
        t.reverseSpeed = f.Number(*h, l, "reverseSpeed", t.reverseSpeed, 1.0f, 30.0f);
        t.wheelRadius = f.Number(*h, l, "wheelRadius", t.wheelRadius, 0.2f, 0.6f);
        t.suspensionLength = f.Number(*h, l, "suspension", t.suspensionLength, 0.15f, 0.8f);
        // The lower limit keeps the frequency off zero, as the car builder divides by its square
        // to find how far the springs sag: 0.8 gives an omega of about 5.03 and a sag of about
        // 0.39.
        t.springFrequency = f.Number(*h, l, "springFrequency", t.springFrequency, 0.8f, 6.0f);
        t.springDamping = f.Number(*h, l, "springDamping", t.springDamping, 0.1f, 1.5f);
        t.steerFullSpeed = f.Number(*h, l, "steerFullSpeed", t.steerFullSpeed, 0.5f, 30.0f);
        t.highSpeedSteer = f.Number(*h, l, "highSpeedSteer", t.highSpeedSteer, 0.1f, 1.5f);
        t.downforce = f.Number(*h, l, "downforce", t.downforce, 0.0f, 0.01f);
    }
    return c;
}

}  // namespace

CarCatalog CarCatalog::Load(const std::string& path, engine::Log& log) {
    DataFile f(path);
    CarCatalog catalog;
    // Shared by all four slots, since templates are registered by car name alone and two slots may
    // not use the same one.
    std::set<std::string> names;
    if (f.ok())
        if (const Json* slots = f.Array(f.root(), "", "slots", true, 4, 4))
            for (std::size_t s = 0; s < slots->size(); ++s) {
                const std::string at = DataFile::Index("slots", s);
                std::vector<CarDesign> cars;
                if (const Json* list = f.Array((*slots)[s], at, "cars", true, 1, 32))
                    for (std::size_t i = 0; i < list->size(); ++i) {
                        const std::string carAt = DataFile::Index(DataFile::Join(at, "cars"), i);
                        CarDesign c = ReadCar(f, (*list)[i], carAt);
                        // The test of `f.ok()` comes first, so after an earlier error no name is
                        // entered or reported as a duplicate.
                        if (f.ok() && !names.insert(c.name).second)
                            f.Fail(DataFile::Join(carAt, "name"), "\"" + c.name + "\" is already used by another car");
                        cars.push_back(std::move(c));
                    }
                // The place in the list is the slot's identity: index 0 becomes slot 1 when the
                // templates are registered, so the file's order must be kept.
                catalog.slots.push_back(std::move(cars));
            }
    // One bad value anywhere discards every car, not just its own. Callers then get a catalog with
    // no slots, and loops over it do nothing.
    if (!f.ok()) {
        log.Error("Zandrel : " + f.error() + "; no car can be raced");
        return {};
    }
    return catalog;
}

const CarCatalog& CarCatalog::Of(engine::Runtime& runtime) {
    return engine::RuntimeValue<CarCatalog>::Of(runtime, [&] { return Load(engine::DataPath("cars.json"), runtime.log()); });
}

}  // namespace scenes
