#pragma once
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

// Named 32-bit integers kept between runs. Reads never write: a key that was never set reads
// as the default the caller gives, and stays absent.
class KeyValueStore {
public:
    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    virtual ~KeyValueStore() = default;

    struct Entry {
        std::string key;
        int value = 0;
    };

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    void SetInt(const std::string& key, int value);
    // Writes every entry or none: true once all of them are kept (by a store on a file, on
    // disk). On false nothing has changed, in memory or on file. What a player pays and what
    // they get for it go through here, so no crash, kill or full disk can keep one without the
    // other. A store that already keeps to memory for the run (CanSave false) keeps a batch
    // there too, as it keeps single values: the run goes on as its one line said it would,
    // and the next run finds neither half. False comes only from the write that fails.
    bool SetInts(const std::vector<Entry>& entries);
    // False once writes no longer reach permanent storage: from then on every write, single or
    // batch, lasts only as long as the run.
    virtual bool CanSave() const { return true; }
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    // Asks for everything written to reach permanent storage; stores that keep each write as
    // it is made have nothing left to do.
    virtual void Flush() {}

    // Raised after every SetInt, with the key and the value written.
    Event<const std::string&, int> onWrite;
    // Raised when the saved values were changed under this store by something else (another
    // tab of the game in the browser); reads give the new values by then.
    Event<> onChangedElsewhere;

protected:
    virtual void WriteInt(const std::string& key, int value) = 0;
    // The batch behind SetInts. A store that keeps values only in memory can write them one by
    // one, which is what this does.
    virtual bool WriteInts(const std::vector<Entry>& entries);
};

} // namespace Engine
