/*
 * Counts step boundaries across the process. It can write each one to a map file and end the
 * process at a chosen count, and it turns a stop request from any thread into a RunStopped
 * exception at the next boundary.
 */
#include "platform/StepBoundary.h"
#include "platform/Switches.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>

namespace platform {
namespace {

std::atomic<bool> g_stop{false};

long stopAt() {
    // Read once, on first use. An unset or unreadable value gives 0, which no boundary reaches
    // because counting starts at 1.
    static const long at = [] {
        const char* text = std::getenv(switches::kStopAt);
        return text == nullptr ? 0L : std::strtol(text, nullptr, 10);
    }();
    return at;
}

const char* boundaryMap() {
    static const char* const file = std::getenv(switches::kBoundaryMap);
    return file;
}

std::string g_place = "run";
long g_placeBoundaries = 0;

void addToMap(long boundary) {
    ++g_placeBoundaries;
    std::ofstream map(boundaryMap(), std::ios::app);
    map << boundary << '\t' << g_place << '\t' << g_placeBoundaries << '\n';
}

} // namespace

void boundaryPlace(const std::string& place) {
    g_place = place;
    g_placeBoundaries = 0;
}

std::string currentPlace() {
    return g_place;
}

void stepBoundary() {
    static long passed = 0;
    ++passed;
    if (boundaryMap() != nullptr) {
        addToMap(passed);
    }
    // The hard exit is tested before the stop request, so the N-th boundary ends the process even
    // when a stop was asked for.
    if (passed == stopAt()) {
        std::_Exit(kStoppedAtStepExit);
    }
    if (g_stop.load()) {
        throw RunStopped();
    }
}

void requestStop() noexcept {
    g_stop.store(true);
}

void forgetStopRequest() noexcept {
    g_stop.store(false);
}

bool stopRequested() noexcept {
    return g_stop.load();
}

} // namespace platform
