// The deployment values (data/deployment.json).
#include "FuzzSupport.h"
#include "platform/DeploymentConfig.h"

// The loader takes a path, so the input goes through a scratch file; the loaded values are
// dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::DeploymentConfig::Load(fuzz::WriteScratch("deployment.json", data, size), fuzz::QuietLog());
    return 0;
}
