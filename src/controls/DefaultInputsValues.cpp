/*
 * Builds the table of default bindings and stores it. DefaultTable copies the built-in rows when
 * it gets no record, and otherwise reads the record slot by slot, leaving blank the slots that no
 * record may fill. WriteDefaultInputs stores that table key by key and hands it back. Blank
 * entries are stored too, so they replace an older binding instead of leaving it in place.
 */
#include "controls/DefaultInputsValues.h"

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"
#include "platform/racingkit/InputBindings.h"

namespace controls {

namespace {

using platform::BindingAction;

// Whatever a record lists in these keyboard slots is ignored, and a gap there does not count as
// missing.
bool AlwaysEmptyOnKeyboard(int slot) {
    const auto a = static_cast<BindingAction>(slot);
    return a == BindingAction::Other || a == BindingAction::Validate || a == BindingAction::Back ||
           a == BindingAction::Pause;
}

// Only ever raises `missing`, so one flag gathers the gaps of both players. A list of three
// entries serves slots 0 to 2; slot 3 gives "" and sets the flag.
std::string Entry(const std::vector<std::string>& list, int slot, bool& missing) {
    if (slot < static_cast<int>(list.size())) return list[static_cast<std::size_t>(slot)];
    missing = true;
    return {};
}

}  // namespace

BindingTable DefaultTable(const DefaultInputsValues* record, engine::Log* log) {
    BindingTable t;
    if (!record) {
        const platform::DefaultBindings& d = platform::BuiltInDefaultBindings();
        for (std::size_t p = 0; p < 2; ++p)
            for (std::size_t s = 0; s < kActions; ++s) {
                t.pad[p][s] = std::string(d.pad[p][s]);
                t.desktop[p][s] = std::string(d.desktop[p][s]);
            }
        return t;
    }
    bool missing = record->ListOfInputs.size() < 2;
    for (int p = 0; p < 2; ++p) {
        // Stands in for a player the record lacks: with its empty lists, each slot read gives "".
        static const PlayerInputs kNone;
        const PlayerInputs& in =
            p < static_cast<int>(record->ListOfInputs.size()) ? record->ListOfInputs[static_cast<std::size_t>(p)] : kNone;
        for (int s = 0; s < kActions; ++s) {
            const auto ps = static_cast<std::size_t>(p), ss = static_cast<std::size_t>(s);
            if (static_cast<BindingAction>(s) != BindingAction::Other) t.pad[ps][ss] = Entry(in.Gamepad, s, missing);
            if (!AlwaysEmptyOnKeyboard(s)) t.desktop[ps][ss] = Entry(in.Desktop, s, missing);
        }
    }
    if (missing && log)
        log->Warning("Default bindings record is incomplete: missing entries are written as no binding");
    return t;
}

BindingTable WriteDefaultInputs(engine::SettingsStore& settings, const DefaultInputsValues* record, engine::Log* log) {
    BindingTable t = DefaultTable(record, log);
    for (int p = 0; p < 2; ++p) {
        const auto ps = static_cast<std::size_t>(p);
        for (int s = 0; s < kActions; ++s)
            settings.SetString(platform::BindingKey(p + 1, platform::BindingDevice::Pad, static_cast<BindingAction>(s)),
                               t.pad[ps][static_cast<std::size_t>(s)]);
        for (int s = 0; s < kActions; ++s)
            settings.SetString(
                platform::BindingKey(p + 1, platform::BindingDevice::Desktop, static_cast<BindingAction>(s)),
                t.desktop[ps][static_cast<std::size_t>(s)]);
    }
    return t;
}

}  // namespace controls
