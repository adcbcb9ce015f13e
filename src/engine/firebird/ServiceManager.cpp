/*
 * Asks the server's service manager for facts over the service API. readServerVersion attaches to
 * "service_mgr" and reads one version item. validateOnline attaches to the given manager, starts
 * an online validation of a database and gathers its report. Both put the login into the attach
 * block with addLogin and make their server calls inside guarded. Each answer is read as an item
 * tag, a two-byte length and that many bytes, and the length is checked against the answer buffer.
 */
#include "engine/firebird/ServiceManager.h"

#include "engine/firebird/Connection.h"

namespace engine::fb {
namespace {

// A length in a service answer: two bytes, the low one first.
size_t lengthAt(const unsigned char* p) {
    // Example: the bytes 0x10, 0x01 give 16 + 1 * 256 = 272.
    return static_cast<size_t>(p[0]) | static_cast<size_t>(p[1]) << 8;
}

} // namespace

std::string readServerVersion(const std::vector<std::string>& loginLines) {
    ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
    addLogin(spb, loginLines, isc_spb_user_name, isc_spb_password);
    return guarded([&] {
        Status status;
        ServiceHandle service(dispatcher()->attachServiceManager(&status, "service_mgr", spb.length(), spb.buffer()));
        const unsigned char items[] = {isc_info_svc_server_version};
        unsigned char results[1024] = {};
        service->query(&status, 0, nullptr, sizeof items, items, sizeof results, results);
        const unsigned char* p = results;
        // The answer must open with the tag of the item asked for; otherwise it holds no version.
        if (*p++ != isc_info_svc_server_version) {
            throw FbError("the service manager did not tell its version");
        }
        const auto length = lengthAt(p);
        p += 2;
        // The tag and the length take 3 of the 1024 bytes, so at most 1021 text bytes fit. A
        // length reaching past the buffer means the text was cut.
        if (p + length > results + sizeof results) {
            throw FbError("the service manager's version text was cut short");
        }
        return std::string(reinterpret_cast<const char*>(p), length);
    });
}

std::vector<std::string> validateOnline(const std::string& serviceManager, const std::string& path,
                                        const std::vector<std::string>& loginLines) {
    ParameterBlock attach(Firebird::IXpbBuilder::SPB_ATTACH);
    addLogin(attach, loginLines, isc_spb_user_name, isc_spb_password);
    ParameterBlock start(Firebird::IXpbBuilder::SPB_START);
    start.addTag(isc_action_svc_validate);
    start.addString(isc_spb_dbname, path);
    return guarded([&] {
        Status status;
        ServiceHandle service(
            dispatcher()->attachServiceManager(&status, serviceManager.c_str(), attach.length(), attach.buffer()));
        service->start(&status, start.length(), start.buffer());
        std::vector<std::string> lines;
        const unsigned char items[] = {isc_info_svc_line};
        // The report comes a line at a query; an empty line ends it.
        for (;;) {
            // The buffer is fresh and zeroed on each round, so a short answer never shows bytes of
            // the line before it.
            unsigned char results[4096] = {};
            service->query(&status, 0, nullptr, sizeof items, items, sizeof results, results);
            const unsigned char* p = results;
            if (*p++ != isc_info_svc_line) {
                throw FbError("the service manager sent no report line");
            }
            const auto length = lengthAt(p);
            p += 2;
            // A zero length ends the report, and the lines gathered so far are the result.
            if (length == 0) {
                return lines;
            }
            if (p + length > results + sizeof results) {
                throw FbError("a line of the validation report was cut short");
            }
            lines.emplace_back(reinterpret_cast<const char*>(p), length);
        }
    });
}

} // namespace engine::fb
