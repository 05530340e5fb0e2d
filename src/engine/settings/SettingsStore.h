#pragma once
// The stored settings: a persistent key-value store of ints, floats and strings. Reads come
// from memory; every write goes to the backend at once (which may hold it until its file works). A key read with another type than it
// holds, or a missing key, gives the caller's default.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

class Log;

using SettingValue = std::variant<int, float, std::string>;

// Where the values live between runs. Failures are reported through the log, never thrown.
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual void LoadAll(std::unordered_map<std::string, SettingValue>& into) = 0;
    virtual void Write(const std::string& key, const SettingValue& value) = 0;
    virtual void Erase(const std::string& key) = 0;
    virtual void EraseAll() = 0;
    virtual void Flush() = 0;
    // Values the backend could read only after the start (the file was out of reach then), for
    // keys not changed since; false when there are none (the usual case).
    virtual bool TakeLateValues(std::unordered_map<std::string, SettingValue>&) { return false; }
};

class SettingsStore {
public:
    // In memory only (tests, headless runs without a data folder).
    SettingsStore() = default;
    // Backed by `backend`, whose values are loaded at once.
    explicit SettingsStore(std::unique_ptr<SettingsBackend> backend);
    ~SettingsStore();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Forces what was written onto the disk.
    void Flush();

    std::vector<std::string> Keys() const;
    // The value with its type; nothing for a missing key.
    std::optional<SettingValue> ValueOf(std::string_view key) const {
        const SettingValue* v = Find(key);
        return v ? std::optional<SettingValue>(*v) : std::nullopt;
    }
    std::size_t size() const { return values_.size(); }
    // Counts writes (benchmarks, tests of "written once").
    std::size_t writeCount() const { return writes_; }
    // Counts every change (writes and deletions): a reader caching values compares it with the
    // count it last saw to know when to read again.
    std::size_t changeCount() const { return changes_; }

private:
    const SettingValue* Find(std::string_view key) const;
    void Put(std::string_view key, SettingValue value);
    void AdoptLateValues();

    std::unordered_map<std::string, SettingValue> values_;
    std::unique_ptr<SettingsBackend> backend_;
    std::size_t writes_ = 0;
    std::size_t changes_ = 0;
};

}  // namespace engine
