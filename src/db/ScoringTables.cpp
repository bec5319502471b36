// The fifteen tables that this program reads or writes, field for field in dictionary order.
#include "db/SchemaDictionaries.h"
#include "db/TableBuilder.h"

namespace lumivane::dictionary {

using enum FieldType;

namespace {
// The last argument of references() says what happens when the parent row is deleted: Refused
// blocks the deletion while rows still point to it, Cascade deletes those rows too.
const DeleteRule Refused = DeleteRule::Refused;
const DeleteRule Cascade = DeleteRule::Cascade;
} // namespace

TableDefinition dbVersion()
{
    return TableBuilder(QStringLiteral("DBVersion")).field(QStringLiteral("Version"), Word32).build();
}

// One row describes a whole set of up to six events, laid out side by side instead of in a child
// table. EventID therefore names the set, and a single event is the set plus a slot number from 1
// to 6. Levels, meets, gymnasts and sessions all point to this row.
TableDefinition events()
{
    TableBuilder t(QStringLiteral("Events"));
    // The calls follow the dictionary's field order. A run puts each number of its range into the
    // name, so "Ev%1Short" from 1 to 6 gives Ev1Short to Ev6Short. The slot count is repeated in
    // each run here and in the six-slot fields of Gymnasts, so these have to change together.
    // Group is a reserved word in SQL and needs quoting in any statement that names it.
    t.required(QStringLiteral("EventID"), Int32)
        .field(QStringLiteral("Group"), Text, 10)
        .field(QStringLiteral("Level_Name"), Text, 6)
        .run(QStringLiteral("Event%1"), 1, 6, Text, 6)
        .field(QStringLiteral("NumEvents"), Int16)
        .run(QStringLiteral("Ev%1ScoreIDs"), 1, 6, Text, 200)
        .run(QStringLiteral("Ev%1KeypadIDs"), 1, 6, ZText, 1000)
        .field(QStringLiteral("TwoScore"), Int16)
        .fields({QStringLiteral("AlphaID1"), QStringLiteral("AlphaID2")}, Text, 2)
        .fields({QStringLiteral("AlphaRow1"), QStringLiteral("AlphaCol1"), QStringLiteral("AlphaRow2"),
                 QStringLiteral("AlphaCol2")},
                Int16)
        .field(QStringLiteral("GridLayoutFile"), Text, 80)
        .fields({QStringLiteral("AlphaHeight1"), QStringLiteral("AlphaWidth1"), QStringLiteral("AlphaHeight2"),
                 QStringLiteral("AlphaWidth2")},
                Int16)
        .field(QStringLiteral("NCAAScores"), Int16)
        .run(QStringLiteral("Ev%1MiniIDs"), 1, 6, Text, 200)
        .run(QStringLiteral("Ev%1Short"), 1, 6, Text, 2)
        .fields({QStringLiteral("HighScoreLimit"), QStringLiteral("LowScoreLimit")}, Single)
        .field(QStringLiteral("AlphaIPAddress1"), Text, 15)
        .run(QStringLiteral("Event%1Icon"), 1, 6, Blob)
        .primaryKey({QStringLiteral("EventID")})
        .index(QStringLiteral("byGroup"), {ignoringCase(QStringLiteral("Group"))});
    return t.build();
}

// GymID is a plain number that whoever inserts the row must supply, unlike the AutoInc keys of
// ScoreApps and ScoreQueue. Two column names contain a blank, "Official Name" and "Short Name", so
// statements have to quote them. Attend spells its own column Short_Name, with an underscore, and
// the two spellings are not interchangeable. Both name indexes ignore case, which suits searching
// and sorting by name.
TableDefinition gyms()
{
    TableBuilder t(QStringLiteral("Gyms"));
    t.required(QStringLiteral("GymID"), Int32)
        .field(QStringLiteral("Official Name"), Text, 40)
        .field(QStringLiteral("Short Name"), Text, 20)
        .fields({QStringLiteral("Address1"), QStringLiteral("Address2")}, Text, 40)
        .field(QStringLiteral("City"), Text, 20)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("Zip"), Text, 10)
        .fields({QStringLiteral("Phone"), QStringLiteral("Fax")}, Text, 14)
        .field(QStringLiteral("Contact"), Text, 30)
        .field(QStringLiteral("Contact_Phone"), Text, 14)
        .field(QStringLiteral("ClubNum"), Text, 8)
        .field(QStringLiteral("Email"), Text, 255)
        .field(QStringLiteral("WebURL"), Text, 40)
        .fields({QStringLiteral("Women"), QStringLiteral("Men"), QStringLiteral("Rythmic"), QStringLiteral("Acro"),
                 QStringLiteral("TNT")},
                Boolean)
        .field(QStringLiteral("MyGym"), Boolean)
        .field(QStringLiteral("Zone"), Int16)
        .primaryKey({QStringLiteral("GymID")})
        .index(QStringLiteral("byOfficialName"), {ignoringCase(QStringLiteral("Official Name"))})
        .index(QStringLiteral("byShortName"), {ignoringCase(QStringLiteral("Short Name"))});
    return t.build();
}

// Settings that belong to no single meet: there is no key, no required field and no index.
// LastMeet is a plain number without a reference to Meets, so it can still hold the number of a
// meet that has been deleted, and a reader has to cope with finding no such meet. Host also stands
// before Meets in the catalogue, so a reference could not be declared here without moving the
// table.
TableDefinition host()
{
    TableBuilder t(QStringLiteral("Host"));
    // RenumField, RenumSort and RenumBreak belong together by number, 1 to 5, but the Goto fields
    // exist only for breaks 1 to 3. A loop over all five breaks must not ask for RenumBreak4Goto,
    // since ResultSet::column() throws for a name the result lacks.
    t.fields({QStringLiteral("Name"), QStringLiteral("Address1"), QStringLiteral("Address2")}, Text, 40)
        .field(QStringLiteral("City"), Text, 20)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("Zip"), Text, 10)
        .fields({QStringLiteral("Phone"), QStringLiteral("Fax")}, Text, 14)
        .fields({QStringLiteral("Director"), QStringLiteral("Coordinator")}, Text, 40)
        .field(QStringLiteral("EnableScoreboards"), Boolean)
        .field(QStringLiteral("LastMeet"), Int32)
        .run(QStringLiteral("RenumField%1"), 1, 5, Int16)
        .run(QStringLiteral("RenumSort%1"), 1, 5, Text, 1)
        .run(QStringLiteral("RenumBreak%1"), 1, 5, Boolean)
        .field(QStringLiteral("RenumStart"), Int16)
        .run(QStringLiteral("RenumBreak%1Goto"), 1, 3, Int16)
        .field(QStringLiteral("RenumUseLevel"), Boolean)
        .field(QStringLiteral("ShadingLevel"), Int16)
        .field(QStringLiteral("CheckEvents"), Boolean)
        .field(QStringLiteral("TieBreak"), Text, 1)
        .run(QStringLiteral("SessTime%1"), 1, 4, Text, 12)
        .field(QStringLiteral("ProNumber"), Text, 8)
        .field(QStringLiteral("AverageAll"), Boolean)
        .fields({QStringLiteral("EmailFrom"), QStringLiteral("EmailName"), QStringLiteral("EmailSMTPServer")}, Text, 40)
        .field(QStringLiteral("EmailSMTPPort"), Int16)
        .field(QStringLiteral("EmailSMTPAuth"), Boolean)
        .field(QStringLiteral("EmailUserID"), Text, 80)
        .field(QStringLiteral("EmailPassword"), Text, 40)
        .fields({QStringLiteral("EmailUseSSL"), QStringLiteral("LogEmail")}, Boolean)
        .field(QStringLiteral("PercentChoice"), Int8)
        .run(QStringLiteral("FillTeam%1"), 1, 3, Boolean)
        .run(QStringLiteral("Team%1"), 1, 3, Text, 3);
    return t.build();
}

// A level code is unique only within its event set, so every lookup needs EventID and Level
// together. Deleting an event set takes its levels along, but Gymnasts refers to both tables with
// Refused, so a set that gymnasts still use stays. Level is three characters wide here and in the
// tables that repeat it (Gymnasts, AgeGrp, SessAgeGrp, AgeDate and ScoreQueue); widen them all or
// a longer code will not fit everywhere.
TableDefinition levels()
{
    TableBuilder t(QStringLiteral("Levels"));
    t.required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Level"), Text, 3)
        .fields({QStringLiteral("TAMethod"), QStringLiteral("TAMethodAA")}, Text, 1)
        .field(QStringLiteral("Color"), Int32)
        .field(QStringLiteral("LevelSort"), Text, 9)
        .field(QStringLiteral("AgeDate"), Date)
        .field(QStringLiteral("StartingNum"), Int16)
        .field(QStringLiteral("UseDBonus"), Boolean)
        .primaryKey({QStringLiteral("EventID"), QStringLiteral("Level")})
        .references({QStringLiteral("EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Cascade)
        .index(QStringLiteral("xLevelSort"),
               {key(QStringLiteral("EventID")), ignoringCase(QStringLiteral("LevelSort"))});
    return t.build();
}

// Def_EventID may be null, and a null is not checked against Events; any other value must name an
// existing event set, which then cannot be deleted while the meet uses it. The index on that
// column lets the engine find such meets without reading the whole table, as neither SQLite nor
// PostgreSQL indexes the referring side by itself. The three images are stored in the row, so a
// list of meets does well to name the columns it needs.
TableDefinition meets()
{
    TableBuilder t(QStringLiteral("Meets"));
    t.required(QStringLiteral("MeetID"), Int32)
        .fields({QStringLiteral("Name"), QStringLiteral("Facility"), QStringLiteral("Address1"),
                 QStringLiteral("Address2")},
                Text, 40)
        .field(QStringLiteral("City"), Text, 20)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("Zip"), Text, 10)
        .fields({QStringLiteral("Phone"), QStringLiteral("Fax")}, Text, 14)
        .fields({QStringLiteral("Start_Date"), QStringLiteral("End_Date")}, Date)
        .field(QStringLiteral("Director"), Text, 40)
        .field(QStringLiteral("UseAgeDiv"), Boolean)
        .field(QStringLiteral("Num_Judges"), Int16)
        .field(QStringLiteral("Def_EventID"), Int32)
        .fields({QStringLiteral("ProNumber"), QStringLiteral("Sanction")}, Text, 8)
        .fields({QStringLiteral("MSOEventID"), QStringLiteral("MSOMeetID")}, Int32)
        .field(QStringLiteral("MSOPassword"), Text, 10)
        .field(QStringLiteral("ScoreMethod"), Int16)
        .field(QStringLiteral("BannerImage"), Blob)
        .run(QStringLiteral("Comp%1"), 1, 4, Boolean)
        .fields({QStringLiteral("InternationalStyle"), QStringLiteral("LockRenumber")}, Boolean)
        .field(QStringLiteral("GUID"), Text, 38)
        .field(QStringLiteral("Email"), Text, 80)
        .field(QStringLiteral("SanctionKey"), Text, 10)
        .field(QStringLiteral("RTNMeetID"), Int32)
        .field(QStringLiteral("RTNPassword"), Text, 10)
        .field(QStringLiteral("MeetCode"), Text, 6)
        .field(QStringLiteral("NCAAMode"), Boolean)
        .field(QStringLiteral("SanctionOrg"), Text, 6)
        .field(QStringLiteral("UseDBonus"), Boolean)
        .fields({QStringLiteral("LeftImage"), QStringLiteral("RightImage")}, Blob)
        .primaryKey({QStringLiteral("MeetID")})
        .references({QStringLiteral("Def_EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Refused)
        .index(QStringLiteral("Def_EventID"), {key(QStringLiteral("Def_EventID"))});
    return t.build();
}

// Num is unique only within a meet, so a gymnast is always found by MeetID and Num together; as an
// Int16 it ends at 32767. The column called Events holds one event set's EventID, under a
// different name than in the other tables. The scores are columns of this row, named by event slot
// and field: E3S2 is the second S value of slot 3.
TableDefinition gymnasts()
{
    TableBuilder t(QStringLiteral("Gymnasts"));
    // Order is a reserved word in SQL, so statements have to quote it. Gym, Events and Level may
    // be null, and the references leave a null unchecked.
    t.required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("Num"), Int16)
        .field(QStringLiteral("First_Name"), Text, 20)
        .field(QStringLiteral("Last_Name"), Text, 25)
        .field(QStringLiteral("Level"), Text, 3)
        .field(QStringLiteral("Birthday"), Date)
        .field(QStringLiteral("USAG"), Text, 8)
        .field(QStringLiteral("Session"), Text, 3)
        .field(QStringLiteral("Gym"), Int32)
        .run(QStringLiteral("Team%1"), 1, 3, Text, 3)
        .field(QStringLiteral("TSize"), Text, 2)
        .field(QStringLiteral("Scratched"), Boolean)
        .field(QStringLiteral("Events"), Int32)
        .field(QStringLiteral("USCitizen"), Boolean)
        .field(QStringLiteral("Squad"), Text, 1)
        .field(QStringLiteral("Order"), Int16)
        .field(QStringLiteral("Hometown"), Text, 40)
        .field(QStringLiteral("Country"), Text, 3)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("Flight"), Text, 1)
        .field(QStringLiteral("AltID"), Text, 15)
        .field(QStringLiteral("Phonetic"), Text, 25);
    // Slots 1 to 6 share one layout of nine fields, which adds 54 columns. The loop keeps the
    // fields of a slot together, E1S1 to E1S7, E1Adj, E1Final, then E2S1, whereas the runs further
    // down go through all slots for one field.
    for (int n = 1; n <= 6; ++n) {
        // The second "%1" is appended only after arg() has filled the first, because arg()
        // replaces every occurrence of the marker: "E%1S%1" with 1 would become "E1S1" and leave
        // nothing for the run to number.
        t.run(QStringLiteral("E%1S").arg(n) + QStringLiteral("%1"), 1, 7, Single)
            .field(QStringLiteral("E%1Adj").arg(n), Single)
            .field(QStringLiteral("E%1Final").arg(n), Single);
    }
    // Slot 7 stands outside the loop because its total is called E7AAFinal, not E7Final. The runs
    // below differ in length too: Flag and Order stop at 6, the others go to 7. Code that builds
    // names from a slot number must respect this, as asking a result for E7Final or E7Order
    // throws. The reference on Events alone is not made redundant by the one on Events and Level:
    // when Level is null the pair is not checked at all, and the single reference still verifies
    // the event set. Indexes that start with MeetID serve one meet; byLastFirst and xUSAG search
    // across meets.
    t.run(QStringLiteral("E7S%1"), 1, 7, Single)
        .field(QStringLiteral("E7Adj"), Single)
        .field(QStringLiteral("E7AAFinal"), Single)
        .fields({QStringLiteral("AAAdj"), QStringLiteral("AA")}, Single)
        .run(QStringLiteral("E%1Flag"), 1, 6, Boolean)
        .field(QStringLiteral("AAFlag"), Boolean)
        .run(QStringLiteral("E%1Order"), 1, 6, Int16)
        .run(QStringLiteral("E%1Start"), 1, 7, Single)
        .field(QStringLiteral("MSOUpdate"), Boolean)
        .run(QStringLiteral("E%1BScore"), 1, 7, Single)
        .field(QStringLiteral("USAGVerified"), Boolean)
        .run(QStringLiteral("E%1Hold"), 1, 7, Int16)
        .run(QStringLiteral("E%1Cover"), 1, 7, Int16)
        .run(QStringLiteral("E%1SelectTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1HoldTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1ReadyTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1StartTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1StopTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1SaveTime"), 1, 7, DateTime)
        .run(QStringLiteral("E%1Status"), 1, 7, Text, 8)
        .run(QStringLiteral("E%1DBonus"), 1, 7, Single)
        .field(QStringLiteral("TwoAttempts"), Boolean)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("Num")})
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Refused)
        .references({QStringLiteral("Gym")}, QStringLiteral("Gyms"), {QStringLiteral("GymID")}, Refused)
        .references({QStringLiteral("Events")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Refused)
        .references({QStringLiteral("Events"), QStringLiteral("Level")}, QStringLiteral("Levels"),
                    {QStringLiteral("EventID"), QStringLiteral("Level")}, Refused)
        .index(QStringLiteral("bySquadOrder"),
               {key(QStringLiteral("MeetID")), ignoringCase(QStringLiteral("Squad")), key(QStringLiteral("Order"))})
        .index(QStringLiteral("byFirst"), {key(QStringLiteral("MeetID")), ignoringCase(QStringLiteral("First_Name"))})
        .index(QStringLiteral("GymLink"), {key(QStringLiteral("MeetID")), key(QStringLiteral("Gym"))})
        .index(QStringLiteral("byLast"), {key(QStringLiteral("MeetID")), ignoringCase(QStringLiteral("Last_Name"))})
        .index(QStringLiteral("Events"), {key(QStringLiteral("Events"))})
        .index(QStringLiteral("Gym"), {key(QStringLiteral("Gym"))})
        .index(QStringLiteral("byLastFirst"),
               {ignoringCase(QStringLiteral("Last_Name")), ignoringCase(QStringLiteral("First_Name"))})
        .index(QStringLiteral("xEventLevel"), {key(QStringLiteral("Events")), key(QStringLiteral("Level"))})
        .index(QStringLiteral("xUSAG"), {ignoringCase(QStringLiteral("USAG"))});
    return t.build();
}

// One row for each gym at a meet; the pair of keys rules out entering a gym twice. Short_Name has
// the same width as the "Short Name" of Gyms, but nothing in the schema keeps the two equal, so
// code that renames a gym has to decide about both.
TableDefinition attend()
{
    TableBuilder t(QStringLiteral("Attend"));
    // Each of the eleven sizes has two columns, TSize_ and AddTSize_, so a new size needs both.
    // The first group is split around Comment to keep the field order. The GymID index is needed
    // because the primary key starts with MeetID and cannot find a gym across meets, which is what
    // the engine must do before a gym may be deleted.
    t.required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("GymID"), Int32)
        .field(QStringLiteral("Short_Name"), Text, 20)
        .field(QStringLiteral("Reg_Rcvd"), Boolean)
        .fields({QStringLiteral("TSize_CS"), QStringLiteral("TSize_CM"), QStringLiteral("TSize_CL"),
                 QStringLiteral("TSize_CX"), QStringLiteral("TSize_AS"), QStringLiteral("TSize_AM"),
                 QStringLiteral("TSize_AL"), QStringLiteral("TSize_AX")},
                Int16)
        .field(QStringLiteral("Comment"), Text, 40)
        .fields({QStringLiteral("TSize_XS"), QStringLiteral("TSize_2X"), QStringLiteral("TSize_3X")}, Int16)
        .field(QStringLiteral("AutoCalc"), Boolean)
        .fields({QStringLiteral("AddTSize_XS"), QStringLiteral("AddTSize_CS"), QStringLiteral("AddTSize_CM"),
                 QStringLiteral("AddTSize_CL"), QStringLiteral("AddTSize_CX"), QStringLiteral("AddTSize_AS"),
                 QStringLiteral("AddTSize_AM"), QStringLiteral("AddTSize_AL"), QStringLiteral("AddTSize_AX"),
                 QStringLiteral("AddTSize_2X"), QStringLiteral("AddTSize_3X")},
                Int16)
        .field(QStringLiteral("SquadOrder"), Text, 255)
        .field(QStringLiteral("TeamND"), Single)
        .field(QStringLiteral("Email"), Text, 255)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("GymID")})
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Refused)
        .references({QStringLiteral("GymID")}, QStringLiteral("Gyms"), {QStringLiteral("GymID")}, Refused)
        .index(QStringLiteral("MeetIDName"),
               {key(QStringLiteral("MeetID")), ignoringCase(QStringLiteral("Short_Name"))})
        .index(QStringLiteral("GymID"), {key(QStringLiteral("GymID"))})
        .index(QStringLiteral("MeetID"), {key(QStringLiteral("MeetID"))});
    return t.build();
}

namespace {

// AgeGrp and SessAgeGrp: the same fields, the session one with Session after MeetID.
TableDefinition ageGroupTable(const QString& name, bool perSession)
{
    TableBuilder t(name);
    t.required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Level"), Text, 3)
        .required(QStringLiteral("MeetID"), Int32);
    // Required, unlike most fields, because it becomes part of the primary key below. The width of
    // three matches Session in Sessions, Gymnasts and ScoreQueue.
    if (perSession)
        t.required(QStringLiteral("Session"), Text, 3);
    t.required(QStringLiteral("AgeID"), Int32)
        .field(QStringLiteral("Name"), Text, 10)
        .fields({QStringLiteral("Low_Age"), QStringLiteral("High_Age")}, Int16)
        .fields({QStringLiteral("Start_Date"), QStringLiteral("End_Date")}, Date)
        .field(QStringLiteral("Use_Dates"), Boolean);
    // The key is put together in field order: EventID, Level, MeetID, AgeID for AgeGrp, and the
    // same with Session before AgeID for SessAgeGrp. AgeID therefore needs to be unique only
    // within those leading columns, and 1 can occur again for another level or meet.
    QStringList primary{QStringLiteral("EventID"), QStringLiteral("Level"), QStringLiteral("MeetID")};
    if (perSession)
        primary << QStringLiteral("Session");
    primary << QStringLiteral("AgeID");
    // Deleting a level removes its age groups, while the direct references to Events and Meets
    // refuse. Session has no reference to Sessions, so code that removes or renames a session has
    // to look after these rows itself.
    t.primaryKey(primary)
        .references({QStringLiteral("EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Refused)
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Refused)
        .references({QStringLiteral("EventID"), QStringLiteral("Level")}, QStringLiteral("Levels"),
                    {QStringLiteral("EventID"), QStringLiteral("Level")}, Cascade)
        .index(QStringLiteral("byEventLevelLow"),
               {key(QStringLiteral("EventID")), ignoringCase(QStringLiteral("Level")), key(QStringLiteral("Low_Age"))})
        .index(QStringLiteral("MeetID"), {key(QStringLiteral("MeetID"))});
    // The chain of calls is broken off here because the next index depends on the table.
    if (!perSession)
        t.index(QStringLiteral("EventID"), {key(QStringLiteral("EventID"))});
    // byEventLevelLow folds the case of Level, but the reference to Levels compares it exactly;
    // this index with plain keys fits that comparison. Index names such as this one and MeetID
    // recur in several tables, while SQLite and PostgreSQL want them unique within a schema, so
    // the table name has to go into the name that is created.
    t.index(QStringLiteral("xEventLevel"), {key(QStringLiteral("EventID")), key(QStringLiteral("Level"))});
    return t.build();
}

} // namespace

TableDefinition ageGrp()
{
    return ageGroupTable(QStringLiteral("AgeGrp"), false);
}

TableDefinition sessAgeGrp()
{
    return ageGroupTable(QStringLiteral("SessAgeGrp"), true);
}

// Holds a date for a level at one particular meet, where Levels has an AgeDate without a meet.
// LevelSort is repeated from Levels with the same width of 9, which lets xLevelSort order the rows
// of an event set without a join; a changed sort text has to be written to both tables. Rows
// disappear with their level, but block the deletion of a meet.
TableDefinition ageDate()
{
    TableBuilder t(QStringLiteral("AgeDate"));
    t.required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Level"), Text, 3)
        .required(QStringLiteral("MeetID"), Int32)
        .field(QStringLiteral("Age_Date"), Date)
        .field(QStringLiteral("LevelSort"), Text, 9)
        .primaryKey({QStringLiteral("EventID"), QStringLiteral("Level"), QStringLiteral("MeetID")})
        .references({QStringLiteral("EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Refused)
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Refused)
        .references({QStringLiteral("EventID"), QStringLiteral("Level")}, QStringLiteral("Levels"),
                    {QStringLiteral("EventID"), QStringLiteral("Level")}, Cascade)
        .index(QStringLiteral("MeetID"), {key(QStringLiteral("MeetID"))})
        .index(QStringLiteral("xLevelSort"), {key(QStringLiteral("EventID")), ignoringCase(QStringLiteral("LevelSort")),
                                              key(QStringLiteral("MeetID"))})
        .index(QStringLiteral("xEventLevel"), {key(QStringLiteral("EventID")), key(QStringLiteral("Level"))});
    return t.build();
}

// The engine hands out AppID. QueueDone stores that number in an Int32, since it only repeats a
// key that was generated here.
TableDefinition scoreApps()
{
    return TableBuilder(QStringLiteral("ScoreApps"))
        .required(QStringLiteral("AppID"), AutoInc)
        .field(QStringLiteral("AppName"), ZText, 25)
        .primaryKey({QStringLiteral("AppID")})
        .build();
}

// Entries carry their own copy of name, level and score, and neither Num nor EventID is a
// reference, so an entry keeps what was written even if the gymnast's row changes later. FName and
// LName have the widths of First_Name and Last_Name in Gymnasts, 20 and 25, and should grow with
// them.
TableDefinition scoreQueue()
{
    TableBuilder t(QStringLiteral("ScoreQueue"));
    // Meet, event set, event, session and time are required, and they are exactly the columns of
    // byMeetGroupEventSess. DT comes last there, so the entries of one event in one session can be
    // read in time order without sorting; byDT does the same across meets. Unlike Gymnasts, the
    // queue does not block deleting a meet: its rows go along, and their QueueDone rows follow
    // through a Cascade of their own.
    t.required(QStringLiteral("DataID"), AutoInc)
        .required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Event"), Int16)
        .required(QStringLiteral("Session"), Text, 3)
        .required(QStringLiteral("DT"), DateTime)
        .field(QStringLiteral("Num"), Int16)
        .field(QStringLiteral("Level"), Text, 3)
        .field(QStringLiteral("Score"), Single)
        .field(QStringLiteral("Changed"), Boolean)
        .field(QStringLiteral("FName"), Text, 20)
        .field(QStringLiteral("LName"), Text, 25)
        .run(QStringLiteral("Judge%1"), 1, 7, Single)
        .fields({QStringLiteral("Adjust"), QStringLiteral("Start"), QStringLiteral("BScore"), QStringLiteral("DBonus")},
                Single)
        .primaryKey({QStringLiteral("DataID")})
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Cascade)
        .index(QStringLiteral("byMeetGroupEventSess"),
               {key(QStringLiteral("MeetID")), key(QStringLiteral("EventID")), key(QStringLiteral("Event")),
                ignoringCase(QStringLiteral("Session")), key(QStringLiteral("DT"))})
        .index(QStringLiteral("byDT"), {key(QStringLiteral("DT"))});
    return t.build();
}

// Pairs an application with a queue entry, so each application has its own record of the same
// entry: entry 12 can have the rows (1, 12) and (2, 12). Inserting a pair a second time violates
// the primary key. Rows go away with either parent, so neither the queue nor the list of
// applications has to be cleaned up in a special order.
TableDefinition queueDone()
{
    return TableBuilder(QStringLiteral("QueueDone"))
        .required(QStringLiteral("AppID"), Int32)
        .required(QStringLiteral("DataID"), Int32)
        .primaryKey({QStringLiteral("AppID"), QStringLiteral("DataID")})
        .references({QStringLiteral("DataID")}, QStringLiteral("ScoreQueue"), {QStringLiteral("DataID")}, Cascade)
        .references({QStringLiteral("AppID")}, QStringLiteral("ScoreApps"), {QStringLiteral("AppID")}, Cascade)
        .build();
}

// A session code is unique only within its meet. SDate holds the day and the four Time fields only
// a time of day, so a full moment has to be put together from both. EventID and RotationID may be
// null; when set, the event set and the rotation they name cannot be deleted. Desc is a reserved
// word in SQL and needs quoting.
TableDefinition sessions()
{
    TableBuilder t(QStringLiteral("Sessions"));
    t.required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("Session"), Text, 3)
        .field(QStringLiteral("Desc"), Text, 20)
        .field(QStringLiteral("SDate"), Date)
        .fields({QStringLiteral("Open_Warmup"), QStringLiteral("Timed_Warmup"), QStringLiteral("March_In"),
                 QStringLiteral("Awards")},
                Time)
        .field(QStringLiteral("EventID"), Int32)
        .field(QStringLiteral("NumFlights"), Int8)
        .field(QStringLiteral("RotationID"), Int32)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("Session")})
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")}, Refused)
        .references({QStringLiteral("EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")}, Refused)
        .references({QStringLiteral("RotationID")}, QStringLiteral("Rotations"), {QStringLiteral("RotationID")},
                    Refused)
        .index(QStringLiteral("EventID"), {key(QStringLiteral("EventID"))});
    return t.build();
}

} // namespace lumivane::dictionary
