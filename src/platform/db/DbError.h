#pragma once
#include <QtCore/QString>
#include <stdexcept>
#include <vector>

namespace zdb {

// A failure reported by the database or by this layer. The error codes of the server's status
// vector are kept so that callers can tell a conflict (another user holds the row) or a key
// violation apart from other failures.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, std::vector<long> codes = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_codes(std::move(codes)) {}
    const QString& message() const { return m_message; }
    const std::vector<long>& codes() const { return m_codes; }
    long primaryCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    bool hasCode(long code) const;
    // Row locked or changed by another transaction (no wait): deadlock, update or lock conflict.
    bool isConflict() const;
    // Unique or primary key violated.
    bool isKeyViolation() const;
    // Foreign key violated (a referenced row or a row still referenced).
    bool isForeignKeyViolation() const;
    // A delete refused because other rows still refer to the row.
    bool isStillReferenced() const;
    // The database could not be reached or opened.
    bool isConnectionFailure() const;
    // The attachment is gone: server stopped or restarted, network lost, attachment ended by the
    // administrator, or not open again since. The next action may reconnect.
    bool isConnectionLost() const;
    // A table or view of the statement does not exist (a database of another schema).
    bool isUnknownTable() const;
    // The account may not read or write an object of the statement.
    bool isNoPermission() const;
    // An update found its row no longer there (another user deleted it).
    bool isRowMissing() const;
    // The statement was stopped by Database::cancelOperation.
    bool isCancelled() const;
    static constexpr long RowMissing = -1;
    // Our own code for a call on an attachment that is not open (closed after it was lost).
    static constexpr long NotOpen = -2;

private:
    QString m_message;
    std::vector<long> m_codes;
};

} // namespace zdb
