// The car catalog (data/cars.json).
#include "FuzzSupport.h"
#include "scenes/tracks/CarCatalog.h"

// Loads the input through a scratch file and drops the result: only a crash fails.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)scenes::CarCatalog::Load(fuzz::WriteScratch("cars.json", data, size), fuzz::QuietLog());
    return 0;
}
