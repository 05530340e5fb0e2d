#pragma once
// Stored settings that outlive a runtime (a second runtime sees what the first stored) and
// record the order of writes and flushes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/settings/SettingsStore.h"

namespace progress_test {

struct Disk {
    std::unordered_map<std::string, engine::SettingValue> values;
    std::vector<std::string> journal;  // "set KEY" and "flush", in order
};

class MemoryBackend : public engine::SettingsBackend {
public:
    explicit MemoryBackend(std::shared_ptr<Disk> disk) : disk_(std::move(disk)) {}
    void LoadAll(std::unordered_map<std::string, engine::SettingValue>& into) override { into = disk_->values; }
    void Write(const std::string& key, const engine::SettingValue& value) override {
        disk_->values[key] = value;
        disk_->journal.push_back("set " + key);
    }
    void Erase(const std::string& key) override { disk_->values.erase(key); }
    void EraseAll() override { disk_->values.clear(); }
    void Flush() override { disk_->journal.push_back("flush"); }

private:
    std::shared_ptr<Disk> disk_;
};

inline std::unique_ptr<engine::SettingsStore> StoreOn(const std::shared_ptr<Disk>& disk) {
    return std::make_unique<engine::SettingsStore>(std::make_unique<MemoryBackend>(disk));
}

}  // namespace progress_test
