/*
 * Connects the program to the Firebird client and turns its failures into FbError. master loads
 * the client once, and util, dispatcher and each Status come from it, so whichever is called first
 * loads the library. When a call wrapped in guarded throws, errorOf walks the status vector into
 * the formatted text, the error codes, the SQLSTATE and the system error. FbError::kind then sorts
 * these into a FailureKind, which describeKind names and passing judges.
 */
#include "engine/firebird/FbStatus.h"

#include "engine/firebird/ClientLibrary.h"
#include "platform/SystemError.h"

#include <algorithm>
#include <iberror.h>

namespace engine::fb {
namespace {

// formatStatus cuts the text at the buffer's 4096 bytes. The trailing newlines and spaces are
// dropped so the text ends cleanly when more lines are joined to it.
std::string formatted(const Firebird::IStatus* status) {
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, const_cast<Firebird::IStatus*>(status));
    std::string text(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

} // namespace

FbError::FbError(const std::string& message, std::vector<long> codes, std::string sqlState, int systemError)
    : std::runtime_error(message), m_codes(std::move(codes)), m_sqlState(std::move(sqlState)),
      m_systemError(systemError) {}

// The codes, SQLSTATE and system error are copied, so kind() of the wrapped error still sees
// Firebird's failure.
FbError::FbError(const std::string& context, const FbError& cause)
    : std::runtime_error(context + "\n" + cause.what()), m_codes(cause.m_codes), m_sqlState(cause.m_sqlState),
      m_systemError(cause.m_systemError) {}

bool FbError::has(long code) const {
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

FailureKind FbError::kind() const {
    // The tests run in order and the first match wins. A status with isc_login and isc_io_error is
    // LoginRefused. isc_io_error with a system FileMissing is FileMissing even when isc_random
    // would make it Damaged further down.
    if (has(isc_login)) {
        return FailureKind::LoginRefused;
    }
    if (has(isc_already_opened)) {
        return FailureKind::HeldElsewhere;
    }
    if (has(isc_lock_conflict) || has(isc_deadlock) || has(isc_update_conflict) || has(isc_lock_timeout) ||
        has(isc_concurrent_transaction)) {
        return FailureKind::LockConflict;
    }
    // The system error is looked at only after the login, held-file and lock codes found nothing.
    const platform::SystemError system = platform::systemErrorKind(m_systemError);
    if (system == platform::SystemError::DiskFull) {
        return FailureKind::DiskFull;
    }
    if (system == platform::SystemError::NoPermission || has(isc_no_priv) || has(isc_read_only_database)) {
        return FailureKind::NoPermission;
    }
    if (has(isc_io_error) && system == platform::SystemError::FileMissing) {
        return FailureKind::FileMissing;
    }
    if (has(isc_bad_db_format) || has(isc_db_corrupt) || has(isc_badpage) || has(isc_bad_checksum) ||
        has(isc_wrong_ods) || has(isc_io_read_err) || (has(isc_io_error) && has(isc_random))) {
        return FailureKind::Damaged;
    }
    if (has(isc_network_error) || has(isc_net_read_err) || has(isc_net_write_err) || has(isc_conn_lost) ||
        has(isc_shutdown) || has(isc_att_shutdown)) {
        return FailureKind::ServerUnreachable;
    }
    if (has(isc_dsql_relation_err) || has(isc_dsql_field_err) || has(isc_dsql_procedure_err) || has(isc_gennotdef)) {
        return FailureKind::MissingObject;
    }
    return FailureKind::Other;
}

bool FbError::passing() const {
    const FailureKind k = kind();
    // Every kind but Other and MissingObject passes. An isc_io_error passes even when nothing else
    // sorted it and its kind is Other.
    return (k != FailureKind::Other && k != FailureKind::MissingObject) || has(isc_io_error);
}

std::string describeKind(FailureKind kind) {
    // Other, and any value outside the enumeration, get the general phrase after the switch.
    switch (kind) {
    case FailureKind::FileMissing:
        return "файл не найден";
    case FailureKind::HeldElsewhere:
        return "база занята другой программой";
    case FailureKind::Damaged:
        return "файл повреждён или не является базой данных";
    case FailureKind::NoPermission:
        return "нет прав доступа";
    case FailureKind::LoginRefused:
        return "сервер Firebird не принял имя пользователя или пароль";
    case FailureKind::LockConflict:
        return "данные заняты другим подключением";
    case FailureKind::MissingObject:
        return "нет таблицы или столбца";
    case FailureKind::DiskFull:
        return "нет места на диске";
    case FailureKind::ServerUnreachable:
        return "нет связи с сервером Firebird";
    case FailureKind::Other:
        break;
    }
    return "ошибка Firebird";
}

Firebird::IMaster* master() {
    // A client that cannot be loaded is tried again at the next call, which then says so again.
    static Firebird::IMaster* instance = loadClient();
    return instance;
}

std::string clientProblem() {
    // A failed load's FbError becomes its text, and the next call tries to load again; other
    // exceptions are not caught.
    try {
        master();
        return {};
    } catch (const FbError& error) {
        return error.what();
    }
}

Firebird::IUtil* util() {
    return master()->getUtilInterface();
}

Firebird::IProvider* dispatcher() {
    // Kept after the first call, unlike util, which asks the master each time.
    static Firebird::IProvider* provider = master()->getDispatcher();
    return provider;
}

// Each Status takes a fresh status object from the master and disposes of it when destroyed;
// copying is deleted so it is disposed of once.
Status::Status() : m_wrapper(master()->getStatus()) {}

Status::~Status() {
    m_wrapper.dispose();
}

// The vector is a run of entries, each a type tag with its arguments, ended by isc_arg_end; each
// case steps over exactly its arguments so the walk stays aligned. Example: {isc_arg_gds,
// isc_io_error, isc_arg_string, text, isc_arg_win32, 5, isc_arg_end} gives codes {isc_io_error}
// and systemError 5, with the string skipped by the default step.
FbError errorOf(const Firebird::IStatus* status) {
    std::vector<long> codes;
    std::string sqlState;
    int systemError = 0;
    const ISC_STATUS* v = const_cast<Firebird::IStatus*>(status)->getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS arg = *v++;
        switch (arg) {
        case isc_arg_gds:
            codes.push_back(static_cast<long>(*v++));
            break;
        case isc_arg_sql_state:
            // The slot holds a pointer to a C string, copied here.
            sqlState = reinterpret_cast<const char*>(*v++);
            break;
        case isc_arg_unix:
        case isc_arg_win32:
            // With several system errors the last one is kept.
            systemError = static_cast<int>(*v++);
            break;
        case isc_arg_cstring:
            // A counted string takes two slots, its length and its pointer.
            v += 2;
            break;
        default:
            ++v;
            break;
        }
    }
    return FbError(formatted(status), std::move(codes), std::move(sqlState), systemError);
}

} // namespace engine::fb
