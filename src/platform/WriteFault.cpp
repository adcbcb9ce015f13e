/*
 * Decides, for each statement about to run against a database, whether a test wants it to fail as
 * on a full disk. It goes either by the statement's number in the whole process or by its number
 * within the current step-boundary place and database file. The per-place counts and the map file
 * are kept only when one of their switches is set, under a mutex. The place is read from the step
 * boundaries, so boundaryPlace must be called before the statements it should name.
 */
#include "platform/WriteFault.h"

#include "platform/StepBoundary.h"
#include "platform/Switches.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <tuple>

namespace platform {
namespace {

using Point = std::tuple<std::string, std::string, long>; // place, database, K

long fromEnvironment() {
    const char* text = std::getenv(switches::kFailWrite);
    return text == nullptr ? 0L : std::strtol(text, nullptr, 10);
}

// "PLACE|DATABASE|K" separated by ";"; a point that does not read so is left out.
std::set<Point> pointsFromEnvironment() {
    std::set<Point> points;
    const char* text = std::getenv(switches::kFailStatement);
    if (text == nullptr) {
        return points;
    }
    std::istringstream list(text);
    for (std::string point; std::getline(list, point, ';');) {
        const auto first = point.find('|');
        // With no first separator, second stays npos and the point is dropped; a K that reads as 0
        // or less is dropped too.
        const auto second = first == std::string::npos ? first : point.find('|', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const long k = std::strtol(point.c_str() + second + 1, nullptr, 10);
        if (k > 0) {
            points.emplace(point.substr(0, first), point.substr(first + 1, second - first - 1), k);
        }
    }
    return points;
}

std::atomic<long> g_failAt{fromEnvironment()};
std::atomic<long> g_executed{0};

std::mutex g_mutex;
long g_all = 0;
std::map<std::pair<std::string, std::string>, long> g_byPlace;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

void failWriteAt(long n) {
    g_executed.store(0);
    g_failAt.store(n);
}

bool writeFaultDue(const std::string& database, const std::string& text) {
    const long at = g_failAt.load();
    // The process-wide count advances only while a failure number is set, so failWriteAt(0) stops
    // it from counting.
    bool due = at > 0 && ++g_executed == at;
    static const std::set<Point> points = pointsFromEnvironment();
    static const char* const map = std::getenv(switches::kStatementMap);
    if (points.empty() && map == nullptr) {
        return due;
    }
    const std::lock_guard lock(g_mutex);
    const std::string place = currentPlace();
    const std::string file = std::filesystem::path(database).filename().string();
    // Counts by file name alone, so files of the same name in two folders share one count within a
    // place.
    const long k = ++g_byPlace[{place, file}];
    ++g_all;
    due = due || points.contains({place, file, k});
    if (map != nullptr) {
        std::ofstream(map, std::ios::app) << g_all << '\t' << place << '\t' << file << '\t' << k << '\t'
                                          << firstLine(text) << (due ? "\tfailed" : "") << '\n';
    }
    return due;
}

} // namespace platform
