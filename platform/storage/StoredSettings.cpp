/*
 * Looks up the current engine's SettingsStore afresh on every call and forwards to it, so no store
 * pointer is kept across an engine change. Reads go through ForRead and writes through ForWrite,
 * which differ in how they report a missing store; both rest on Find. The only state is the flag
 * that limits the error line for reads.
 */
#include "platform/storage/StoredSettings.h"

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/storage/SettingsStore.h"

namespace platform {

namespace {

// One line per stretch without a store: game code reads settings every frame in places, and a
// line per read would bury everything else.
bool s_reportedMissing = false;

SettingsStore* Find() {
    Engine* engine = Engine::TryCurrent();
    SettingsStore* store = engine ? engine->FindService<SettingsStore>() : nullptr;
    // Any successful lookup, also one made by a write or by Current, re-arms the error line, so
    // the next gap is reported again.
    if (store) s_reportedMissing = false;
    return store;
}

SettingsStore* ForRead() {
    SettingsStore* store = Find();
    if (!store && !s_reportedMissing) {
        s_reportedMissing = true;
        Log::Error("StoredSettings: no SettingsStore service on the current engine; reads give defaults");
    }
    return store;
}

SettingsStore* ForWrite(std::string_view what, std::string_view key) {
    SettingsStore* store = Find();
    // Logged on every call, unlike reads, because each dropped write is a lost change.
    if (!store) Log::Error("StoredSettings: no SettingsStore service; {} '{}' is dropped", what, key);
    return store;
}

}  // namespace

std::int32_t StoredSettings::GetInt(std::string_view key, std::int32_t defaultValue) {
    SettingsStore* store = ForRead();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void StoredSettings::SetInt(std::string_view key, std::int32_t value) {
    if (SettingsStore* store = ForWrite("writing", key)) store->SetInt(key, value);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) {
    SettingsStore* store = ForRead();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    if (SettingsStore* store = ForWrite("writing", key)) store->SetFloat(key, value);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) {
    SettingsStore* store = ForRead();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    if (SettingsStore* store = ForWrite("writing", key)) store->SetString(key, value);
}

bool StoredSettings::HasKey(std::string_view key) {
    SettingsStore* store = ForRead();
    // Without a store the answer is false, the same as for a missing key.
    return store && store->HasKey(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    if (SettingsStore* store = ForWrite("deleting", key)) store->DeleteKey(key);
}

void StoredSettings::DeleteAll() {
    // "every key" fills the place of a key's name in the log line.
    if (SettingsStore* store = ForWrite("deleting", "every key")) store->DeleteAll();
}

// Uses Find and not ForRead, so asking for the store logs nothing when there is none.
SettingsStore* StoredSettings::Current() { return Find(); }

}  // namespace platform
