// A track file, through to the built track: a file the reader accepts must build its meshes
// and collision meshes without fault.
#include "FuzzSupport.h"
#include "scenes/tracks/TrackData.h"
#include "scenes/tracks/TrackGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scenes::TrackData track;
    std::string error;
    if (scenes::LoadTrackData(fuzz::WriteScratch("track.json", data, size), track, error))
        (void)scenes::PrepareTrack(track, nullptr);
    return 0;
}
