#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

/// The game's persistent stored settings: text keys to 32-bit integers or texts.
///
/// Keys are case-sensitive texts compared byte for byte ("Hat" and "hat" are two keys; the
/// empty text is a key like any other). One key holds one value of one kind: writing an
/// integer over a text (or a text over an integer) replaces it, and reading a key with the
/// other kind's getter yields the caller's default, as if the key were absent. HasKey is true
/// for a key of either kind.
///
/// A write takes effect at once: every later read sees it, in this run and in later ones for
/// a persistent store. Nothing is ever deleted and nothing needs flushing. Writes that belong
/// together (a rank and its XP) go in one Transaction, which a persistent store keeps whole
/// through a crash. Main thread only.
class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    /// The integer stored under key, or defaultValue when the key is absent or holds a text.
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    /// Stores value under key, replacing whatever the key held.
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    /// The text stored under key, or defaultValue when the key is absent or holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
    /// Stores value under key, replacing whatever the key held. Any bytes, embedded zeros included.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    /// Whether key holds a value of either kind.
    virtual bool HasKey(std::string_view key) const = 0;

    /// A group of writes kept all or none: the writes made while it lives still show at once
    /// to every read, and a persistent store commits them together when the outermost scope
    /// ends (even when it ends by an exception). A scope opened inside another joins it. The
    /// store must outlive the scope.
    class Transaction {
    public:
        explicit Transaction(ISettingsStore& store) : _store(store) {
            if (_store._transactionDepth++ == 0) _store.BeginTransaction();
        }
        ~Transaction() {
            if (--_store._transactionDepth == 0) _store.CommitTransaction();
        }
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        ISettingsStore& _store;
    };

    /// Whether a Transaction is open on this store.
    bool InTransaction() const { return _transactionDepth > 0; }

protected:
    /// Called when the outermost Transaction opens and when it ends. A store whose writes
    /// cannot be torn (memory) has nothing to do.
    virtual void BeginTransaction() {}
    virtual void CommitTransaction() {}

private:
    int _transactionDepth = 0;
};

} // namespace Engine
