#pragma once
// The cars of the race, read from data/cars.json at start: four slots (one per grid place,
// index = slot - 1) of car templates, each car with its name, its look and its handling. Names
// are distinct across all slots, since the lap counter tells cars apart by name.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "platform/racingkit/VehicleController.h"

namespace engine {
class Log;
class Runtime;
class SceneObject;
}  // namespace engine

namespace scenes {

struct CarLook {
    std::string shape = "coupe";   // "coupe", "wedge", "muscle" or "rally"
    engine::Color body, accent, cabin, wheels, rims;
    float length = 4.0f;           // world units
    float width = 1.9f;
    float height = 0.55f;          // body, without the cabin
    bool spoiler = false;
    bool stripe = false;           // a stripe of the accent colour along the top
};

struct CarDesign {
    std::string name;
    CarLook look;
    platform::VehicleTuning tuning;
    float force = 1500.0f;   // driving force, newtons
    float turnRate = 95.0f;  // turning speed while steering, degrees per second
};

class CarCatalog {
public:
    std::vector<std::vector<CarDesign>> slots;  // four, each with at least one car

    // Reads `path`; on the first fault logs it (file and field) and returns an empty catalog,
    // so that no race starts with half its cars.
    static CarCatalog Load(const std::string& path, engine::Log& log);
    // The runtime's catalog: cars.json in the data folder, read on first use.
    static const CarCatalog& Of(engine::Runtime& runtime);
    bool empty() const { return slots.empty(); }
};

// Builds a car under `root` (which becomes the car: tag "Car", layer "Car", body, colliders,
// vehicle controller, path follower, sound sources). `slot` (1..4) is its player number until
// the race sets one.
void BuildCar(engine::SceneObject& root, const CarDesign& carDesign, int slot);

// Adds to a car what the race needs beside the kit (the computer driver, ...); called at the
// end of every car template's build.
using CarFurnisher = std::function<void(engine::SceneObject& car, const CarDesign& carDesign, int slot)>;

// Registers one template per car, named after the car.
void RegisterCarTemplates(engine::Runtime& runtime, const CarCatalog& catalog, CarFurnisher furnish = {});

}  // namespace scenes
