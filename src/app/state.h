/*
 * Plain data with no methods: the World holds one GameState by value and its handlers read and
 * write the fields directly, so nothing here checks a value or keeps two fields in step. Small
 * numbers are 16-bit and the ledger's amounts 32-bit; a sum is worked out in int and narrowed when
 * stored, so an Integer holds at most 32767.
 */
#pragma once
// The one record of game state shared by every handler. Field names are the game's own.

#include <array>
#include <cstdint>
#include <string>

namespace app {

using Integer = int16_t;
using Long = int32_t;

// Each field has an initializer, so a new record starts as zeros, falses and empty strings.
struct GameState {
    // Selection and steering.
    Integer curcar = 0;
    Integer prevcar = 0;
    std::string drivedir;
    Integer stepx = 0, stepy = 0;
    Integer nextx = 0, nexty = 0;
    Integer lastx = 0, lasty = 0;
    bool laneinuse = false;
    bool stopped = false;
    bool bumped = false;
    bool carbump = false;
    double departscalex = 0, departscaley = 0;
    Integer departshift = 0;

    // Street traffic.
    Integer trafx = 0, trafy = 0;
    double trafscalex = 0, trafscaley = 0;
    Integer trafpic = 0;
    bool trafbump = false;
    Integer bumpcar1 = 0, bumpcar2 = 0;
    Integer bumpcount = 0;

    // Customers and delivery.
    Integer curcust = 0;
    // The braces zero all twelve entries; a plain declaration would leave them indeterminate in a
    // default-made record.
    std::array<Integer, 12> custcar{};
    std::string delivstate;
    Integer delivtick = 0;
    bool incar = false;
    bool wrongcar = false;
    Integer waitsecs = 0, waitmins = 0;
    Integer posesheet = 0;
    Integer poselimit = 0, posecount = 0;
    std::string phase;
    Integer misctick = 0;

    // Ledger and history.
    std::string eventname;
    Long begbal = 0;
    Long premium = 0;
    Long coverage = 0;
    Long parkincome = 0;
    Long collisioncost = 0;
    Long ticketcost = 0;
    Long busfarecost = 0;
    Long complaintcost = 0;
    Long endbal = 0;
    Long busday = 0;
    Long locations = 0;
    bool newbusiness = false;
    bool dealt = false;
    bool dayopen = false;
    Integer fileno = 0;
    std::string histline1, histline2, histline3, histline4;
};

} // namespace app
