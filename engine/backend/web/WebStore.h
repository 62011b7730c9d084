#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace Engine::Backend {

// Saved values in the page's local storage, all of them in one item of the game's own name
// (other pages of the same site keep theirs). Every write hands the whole set to the browser
// before it returns, in one call, so a reload or a closed tab keeps it and a batch is kept whole
// or not at all.
//
// Two tabs of the game share the item. A write reads the item again just before it and changes
// only the keys it writes, so neither tab undoes the other's progress; and the browser's storage
// event brings another tab's writes into this one's values as they happen, raising
// onChangedElsewhere, so the game can take up what it keeps of them (the coin balance).
//
// Storage that is missing, refused (private modes, blocked site data) or full logs one error
// line and the store goes on in memory with the values it had, as the desktop's does; what was
// saved before stays where it was.
class WebStore : public KeyValueStore {
public:
    static constexpr const char* DefaultItem = "sortwell:values";

    explicit WebStore(std::string item = DefaultItem);
    ~WebStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    bool CanSave() const override { return IsStorageBacked; }
    // Takes up the item as another page left it (the storage event calls this).
    void FollowOtherPage();

    // The item's text for a set of values, and back; keys are percent-encoded, one
    // "key<TAB>value" line each. Parse skips lines it cannot read and names them in `problem`.
    static std::string Format(const std::map<std::string, int>& values);
    static std::map<std::string, int> Parse(const std::string& text, std::string& problem);

protected:
    void WriteInt(const std::string& key, int value) override;
    bool WriteInts(const std::vector<Entry>& entries) override;

private:
    void Load();
    // The item's values as stored now; false (after the one line, and the store in memory) when
    // storage cannot be read.
    bool Read(std::map<std::string, int>& stored, std::string& unreadable);
    // Applies a change to the item as stored now and hands it to the browser; false (after the
    // one line) when it would not keep it, and nothing changes.
    bool Change(const std::function<void(std::map<std::string, int>&)>& change);

    std::string item;
    bool IsStorageBacked = false;
    // Every value, read at start and kept up to date with this page's writes and other pages'
    // (storage events), so reads never touch the browser and keep working after a failure.
    std::map<std::string, int> values;
};

} // namespace Engine::Backend
