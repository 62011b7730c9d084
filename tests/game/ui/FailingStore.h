#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/store/MemoryStore.h"

namespace UiKit {

// A store on a disk that fills up, as the file store behaves on one. Once IsDiskFull, the next
// batch fails whole and from then on the store keeps to memory for the run (CanSave false);
// made with isInMemoryFromStart it is one whose disk was already full when the game started.
// Every write is recorded, one entry per write.
class FailingStore : public Engine::MemoryStore {
public:
    explicit FailingStore(bool isInMemoryFromStart = false) : IsInMemory(isInMemoryFromStart) {}

    bool IsDiskFull = false;
    std::vector<std::vector<std::pair<std::string, int>>> writes;

    bool CanSave() const override { return !IsInMemory; }

protected:
    void WriteInt(const std::string& key, int value) override {
        writes.push_back({{key, value}});
        MemoryStore::WriteInt(key, value);
    }
    bool WriteInts(const std::vector<Entry>& entries) override {
        if (IsDiskFull) {
            IsInMemory = true;
            return false;
        }
        std::vector<std::pair<std::string, int>> batch;
        for (const Entry& entry : entries) batch.emplace_back(entry.key, entry.value);
        writes.push_back(batch);
        for (const Entry& entry : entries) MemoryStore::WriteInt(entry.key, entry.value);
        return true;
    }

private:
    bool IsInMemory;
};

} // namespace UiKit
