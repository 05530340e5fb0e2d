/*
 * Serves reads from an in-memory map and passes each change on to an optional backend; without
 * one, the map is all there is. Setters meet in Put and getters in Find. After a change or a flush
 * the store also picks up values the backend could load only late, and the change count rises so
 * that caching readers look again.
 */
#include "engine/settings/SettingsStore.h"

#include <algorithm>

namespace engine {

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    if (backend_) backend_->LoadAll(values_);
}

SettingsStore::~SettingsStore() {
    if (backend_) backend_->Flush();
}

const SettingValue* SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &it->second;
}

// Types are not converted into each other: a key holding the int 3 gives GetFloat its default, not
// 3.0.
int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const SettingValue* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const SettingValue* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const SettingValue* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

void SettingsStore::Put(std::string_view key, SettingValue value) {
    std::string k(key);
    ++writes_;
    ++changes_;
    // The backend gets the value before the next line moves it into the map and leaves it
    // empty-handed.
    if (backend_) backend_->Write(k, value);
    values_[std::move(k)] = std::move(value);
    AdoptLateValues();
}

// Late values overwrite the map, so the backend must leave out keys changed since the start.
void SettingsStore::AdoptLateValues() {
    std::unordered_map<std::string, SettingValue> late;
    if (!backend_ || !backend_->TakeLateValues(late)) return;
    for (auto& [k, v] : late) values_[k] = std::move(v);
    ++changes_;
}

void SettingsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return;
    // The key is passed by reference out of the map entry, so the entry must outlive this call.
    if (backend_) backend_->Erase(it->first);
    values_.erase(it);
    ++changes_;
    AdoptLateValues();
}

void SettingsStore::DeleteAll() {
    values_.clear();
    ++changes_;
    if (backend_) backend_->EraseAll();
    AdoptLateValues();
}

void SettingsStore::Flush() {
    if (backend_) backend_->Flush();
    AdoptLateValues();
}

std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    // The hash map has no fixed order; sorting makes the list repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine
