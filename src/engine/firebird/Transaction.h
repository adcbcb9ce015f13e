#pragma once

#include "engine/firebird/Connection.h"
#include "engine/firebird/FbStatus.h"

#include <iberror.h>

#include <functional>
#include <vector>

namespace engine::fb {

// A transaction of one connection with fixed parameters. It may be started,
// ended and started again; one still active when it goes is rolled back.
class Transaction {
public:
    // read_committed, rec_version, nowait, read
    static std::vector<unsigned char> readParameters();
    // write, consistency, wait
    static std::vector<unsigned char> writeParameters();
    // The same, giving up a lock wait after the seconds given.
    static std::vector<unsigned char> writeParameters(int lockTimeoutSeconds);

    Transaction(Connection& connection, std::vector<unsigned char> parameters);
    ~Transaction() = default;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Who is told when a statement of this transaction gave up waiting for a lock that another
    // transaction holds (the lock timeout of the parameters): waitAgain answers whether the
    // statement tries once more, given how often it has waited; waitOver follows when a statement
    // that waited is through, either way. Without a watch a statement fails at its first timeout.
    struct LockWaitWatch {
        std::function<bool(int timesWaited)> waitAgain;
        std::function<void()> waitOver;
    };
    void watchLockWaits(LockWaitWatch watch) { m_lockWaitWatch = std::move(watch); }
    // Runs one call to the server, trying it again after each lock timeout while the watch agrees.
    template <typename Call> decltype(auto) waitingForLocks(Call&& call);

    bool active() const { return m_transaction != nullptr; }
    // Starts the transaction when it is not active.
    void start();
    // A failed commit rolls the transaction back and throws.
    void commit();
    // Never fails: a rollback the server refuses still lets the transaction go.
    void rollback() noexcept;
    Firebird::ITransaction* handle() const { return m_transaction.get(); }
    Connection& connection() const { return m_connection; }

private:
    Connection& m_connection;
    std::vector<unsigned char> m_parameters;
    TransactionHandle m_transaction;
    LockWaitWatch m_lockWaitWatch;
};

template <typename Call> decltype(auto) Transaction::waitingForLocks(Call&& call) {
    int timesWaited = 0;
    // The watch hears that the waiting is over however the call ends.
    struct Over {
        const LockWaitWatch& watch;
        const int& timesWaited;
        ~Over() {
            if (timesWaited > 0 && watch.waitOver) {
                try {
                    watch.waitOver();
                } catch (...) {
                    // Only the telling failed; the call's own end stands.
                }
            }
        }
    } over{m_lockWaitWatch, timesWaited};
    for (;;) {
        try {
            return call();
        } catch (const FbError& error) {
            if (!error.has(isc_lock_timeout) || !m_lockWaitWatch.waitAgain ||
                !m_lockWaitWatch.waitAgain(++timesWaited)) {
                throw;
            }
        }
    }
}

} // namespace engine::fb
