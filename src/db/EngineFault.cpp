// SPDX-License-Identifier: Apache-2.0

#include "db/EngineFault.h"

#include <ibase.h>

#include <algorithm>

namespace db {

// Each kind's list is a function-local static built once on first request. The returned reference
// stays valid for the whole process.
const std::vector<std::int64_t>& faultCodes(Fault kind) {
    using C = std::vector<std::int64_t>;
    switch (kind) {
    case Fault::UniqueKey: {
        static const C c{isc_unique_key_violation, isc_no_dup};
        return c;
    }
    case Fault::NotValid: {
        static const C c{isc_not_valid, isc_not_valid_for};
        return c;
    }
    case Fault::CheckConstraint: {
        static const C c{isc_check_constraint};
        return c;
    }
    case Fault::ForeignKey: {
        static const C c{isc_foreign_key};
        return c;
    }
    case Fault::TooLong: {
        static const C c{isc_string_truncation};
        return c;
    }
    case Fault::OutOfRange: {
        static const C c{isc_numeric_out_of_range};
        return c;
    }
    case Fault::Arithmetic: {
        static const C c{isc_arith_except};
        return c;
    }
    // isc_arith_except is also Arithmetic's code, so an error carrying it is both a heading and an
    // arithmetic fault.
    case Fault::Heading: {
        static const C c{isc_dsql_error, isc_sqlerr, isc_arith_except};
        return c;
    }
    case Fault::Conversion: {
        static const C c{isc_convert_error};
        return c;
    }
    case Fault::Transliteration: {
        static const C c{isc_transliteration_failed};
        return c;
    }
    case Fault::UnknownCharacterSet: {
        static const C c{isc_charset_not_installed, isc_text_subtype};
        return c;
    }
    case Fault::LockConflict: {
        static const C c{isc_lock_conflict};
        return c;
    }
    case Fault::Deadlock: {
        static const C c{isc_deadlock};
        return c;
    }
    case Fault::LockTimeout: {
        static const C c{isc_lock_timeout};
        return c;
    }
    // isc_network_error is also Network's code, so a network error counts as a lost link too.
    case Fault::LostLink: {
        static const C c{isc_network_error,      isc_net_read_err, isc_net_write_err, isc_conn_lost,
                         isc_lost_db_connection, isc_att_shutdown, isc_shutdown};
        return c;
    }
    case Fault::Cancelled: {
        static const C c{isc_cancelled};
        return c;
    }
    case Fault::ObjectMissing: {
        // "Unsuccessful metadata update" heads many unrelated errors, so it
        // says nothing by itself; only these count.
        static const C c{isc_dsql_relation_err,
                         isc_dsql_table_not_found,
                         isc_dsql_view_not_found,
                         isc_dyn_gen_not_found,
                         isc_gennotdef,
                         1051,  // MySQL: unknown table
                         1146,  // MySQL: table doesn't exist
                         1008}; // MySQL: can't drop database; it doesn't exist
        // isc_dsql_relation_err is shared with UnknownTable, and the generator codes with
        // GeneratorMissing. The MySQL numbers sit in the same 64-bit code space as the engine's.
        return c;
    }
    case Fault::IoError: {
        static const C c{isc_io_error};
        return c;
    }
    case Fault::IoOpen: {
        static const C c{isc_io_open_err};
        return c;
    }
    case Fault::IoWrite: {
        static const C c{isc_io_write_err};
        return c;
    }
    case Fault::WrongOds: {
        static const C c{isc_wrong_ods};
        return c;
    }
    case Fault::NoPrivilege: {
        static const C c{isc_no_priv};
        return c;
    }
    case Fault::Network: {
        static const C c{isc_network_error};
        return c;
    }
    case Fault::NetConnect: {
        static const C c{isc_net_connect_err};
        return c;
    }
    case Fault::HostUnknown: {
        static const C c{isc_net_lookup_err, isc_host_unknown};
        return c;
    }
    case Fault::AlreadyOpened: {
        static const C c{isc_already_opened};
        return c;
    }
    case Fault::Login: {
        static const C c{isc_login};
        return c;
    }
    case Fault::ReadOnlyDatabase: {
        static const C c{isc_read_only_database};
        return c;
    }
    case Fault::SystemCall: {
        static const C c{isc_sys_request};
        return c;
    }
    case Fault::FreeText: {
        static const C c{isc_random};
        return c;
    }
    case Fault::ObjectInUse: {
        static const C c{isc_obj_in_use};
        return c;
    }
    case Fault::TableExists: {
        static const C c{isc_dyn_dup_table};
        return c;
    }
    case Fault::UnknownTable: {
        static const C c{isc_dsql_relation_err};
        return c;
    }
    case Fault::UnknownColumn: {
        static const C c{isc_dsql_field_err};
        return c;
    }
    case Fault::GeneratorMissing: {
        static const C c{isc_gennotdef, isc_dyn_gen_not_found};
        return c;
    }
    case Fault::DomainMissing: {
        static const C c{isc_dsql_domain_not_found};
        return c;
    }
    }
    // Reached only for a value outside the enumerators. The empty list makes isFault false for
    // every code.
    static const C none;
    return none;
}

// A linear search of the kind's short list. A code outside every list is of no kind.
bool isFault(std::int64_t code, Fault kind) {
    const std::vector<std::int64_t>& codes = faultCodes(kind);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace db
