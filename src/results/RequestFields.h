#pragma once

// The field numbers of a result request. Requests are stored and copied as text, so these
// numbers are part of their format and must never change.
namespace lumivane {

// Fields every request starts with.
namespace RequestField {
constexpr int NotUsed = -1; // a meet not combined, no team ID column
constexpr int UnitId = 1;
constexpr int Title = 2;
constexpr int Kind = 3;
} // namespace RequestField

// An individual request (kind "Events"): one event or the all-around, of one meet or of up to
// four meets combined by weight.
namespace EventRequestField {
constexpr int EventName = 4;          // the event's name, or "AA"
constexpr int Event = 5;              // 1 ... 6, or -1 for the all-around
constexpr int EventGroup = 6;         // EventID
constexpr int Levels = 7;             // quoted list; empty: every level
constexpr int Gyms = 8;               // GymID list; empty: every gym
constexpr int Sessions = 9;           // quoted list; empty: every session
constexpr int LatestBirthdays = 10;   // "yyyy-mm-dd" list, one per age group
constexpr int EarliestBirthdays = 11; // paired item by item with LatestBirthdays
constexpr int Places = 12;            // places to show; 0: all
constexpr int FACannotPlace = 13;     // flag: FA's can't take a place
constexpr int NcaaMode = 14;          // flag
constexpr int Meet1 = 15;             // MeetID
constexpr int Meet2 = 16;             // MeetID, or -1 when not used (meet 1 alone)
constexpr int Meet3 = 17;             // MeetID, or -1
constexpr int Meet4 = 18;             // MeetID, or -1
constexpr int Weight1 = 19;           // percentage / 100, two decimals ("1.00")
constexpr int Weight2 = 20;           // "0.00" when the meet is not used
constexpr int Weight3 = 21;
constexpr int Weight4 = 22;
constexpr int OnlyTwoAttempts = 23;    // flag
constexpr int TwoScore = 24;           // the event group's event with two attempts
constexpr int ScoreKeys = 25;          // flag: meet 1's ScoreMethod is 1
constexpr int InternationalStyle = 26; // flag: meet 1's InternationalStyle
constexpr int IncludeExhibition = 27;  // flag
} // namespace EventRequestField

// A team request (kind "Team").
namespace TeamRequestField {
constexpr int EventGroup = 4;          // EventID
constexpr int Levels = 5;              // quoted list
constexpr int Sessions = 6;            // quoted list
constexpr int LatestBirthdays = 7;     // date list
constexpr int EarliestBirthdays = 8;   // date list
constexpr int ScoresToCount = 9;       // per team and event; 0: all
constexpr int TeamField = 10;          // 1, 2, 3 (Team1 ... Team3) or -1 for none
constexpr int Unused11 = 11;           // always empty
constexpr int Unused12 = 12;           // always "0"
constexpr int Places = 13;             // places to show; 0: all
constexpr int NcaaMode = 14;           // flag
constexpr int TeamIds = 15;            // quoted list; empty: every team ID
constexpr int Designate = 16;          // 0 by gym, 1 by ID, 2 by AA
constexpr int AllAroundCount = 17;     // all-arounders kept per gym by AA; 0: all
constexpr int Unused18 = 18;           // always "0"
constexpr int Meet = 19;               // MeetID
constexpr int TwoScore = 20;           // the event group's TwoScore
constexpr int NumEvents = 21;          // the event group's NumEvents
constexpr int ScoreKeys = 22;          // flag
constexpr int InternationalStyle = 23; // flag
} // namespace TeamRequestField

} // namespace lumivane
