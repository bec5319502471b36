// The scoring program's other tables. Nothing here reads them; they are created from their
// summaries so that a meet database made by this project holds all 37 tables.
#include "db/SchemaDictionaries.h"
#include "db/TableBuilder.h"

namespace lumivane::dictionary {

using enum FieldType;

namespace {

// The function-local static is built on the first call, so the list does not depend on the order
// in which statics of other files are initialised.
const QStringList& addressFields()
{
    static const QStringList fields{QStringLiteral("Address1"), QStringLiteral("Address2")};
    return fields;
}

// Names, address and contact fields shared by coaches and judges.
TableBuilder& personFields(TableBuilder& t)
{
    // Adds to the caller's builder in place and hands it back for further chaining. Both callers
    // declare their ID first and later call build on their own variable.
    return t.field(QStringLiteral("First_Name"), Text, 20)
        .field(QStringLiteral("Last_Name"), Text, 25)
        .fields(addressFields(), Text, 40)
        .field(QStringLiteral("City"), Text, 20)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("Zip"), Text, 10)
        .field(QStringLiteral("Phone"), Text, 14);
}

} // namespace

// The key is the category text itself, up to 30 characters. Budgets and Transact store it at the
// same length without a declared reference, so a change of length here has to be made there as
// well.
TableDefinition category()
{
    return TableBuilder(QStringLiteral("Category"))
        .required(QStringLiteral("Category"), Text, 30)
        .field(QStringLiteral("Type"), Text, 1)
        .field(QStringLiteral("Include"), Boolean)
        .primaryKey({QStringLiteral("Category")})
        .index(QStringLiteral("byCategory"), {ignoringCase(QStringLiteral("Category"))})
        .build();
}

// Judges and Roster store a Country of the same three characters but declare no reference, so the
// schema lets them hold codes that have no row here.
TableDefinition countries()
{
    return TableBuilder(QStringLiteral("Countries"))
        .required(QStringLiteral("Country"), Text, 3)
        .field(QStringLiteral("FullCountry"), Text, 50)
        .primaryKey({QStringLiteral("Country")})
        .build();
}

// The name is the key, so two templates cannot share one. Message is a BlobMemo and is given no
// length, unlike the Text fields.
TableDefinition emailTemplates()
{
    return TableBuilder(QStringLiteral("EmailTemplates"))
        .required(QStringLiteral("Name"), Text, 40)
        .field(QStringLiteral("Message"), BlobMemo)
        .primaryKey({QStringLiteral("Name")})
        .build();
}

TableDefinition coaches()
{
    // A named builder instead of one chain, because personFields takes it by reference in the
    // middle of the definition.
    TableBuilder t(QStringLiteral("Coaches"));
    // GymID is not required, so a coach can be stored without a gym. Where it is set, the
    // reference further down refuses to let that gym be deleted.
    t.required(QStringLiteral("CoachID"), Int32).field(QStringLiteral("GymID"), Int32);
    // byGymLastFirst leads with GymID, so it suits listing one gym's coaches by name; the two name
    // indexes serve searches across gyms.
    personFields(t)
        .field(QStringLiteral("ProNumber"), Text, 8)
        .fields({QStringLiteral("ProExpire"), QStringLiteral("SafetyExpire"), QStringLiteral("BackExpire")}, Date)
        .field(QStringLiteral("Email"), Text, 80)
        .field(QStringLiteral("U100"), Boolean)
        .primaryKey({QStringLiteral("CoachID")})
        .references({QStringLiteral("GymID")}, QStringLiteral("Gyms"), {QStringLiteral("GymID")}, DeleteRule::Refused)
        .index(QStringLiteral("byLastName"), {ignoringCase(QStringLiteral("Last_Name"))})
        .index(QStringLiteral("byFirstName"), {ignoringCase(QStringLiteral("First_Name"))})
        .index(QStringLiteral("byGymLastFirst"),
               {key(QStringLiteral("GymID")), ignoringCase(QStringLiteral("Last_Name")),
                ignoringCase(QStringLiteral("First_Name"))})
        .index(QStringLiteral("GymID"), {key(QStringLiteral("GymID"))});
    return t.build();
}

// The duty text is its own key. JudgePanels has a Duty of the same length but no reference to this
// table, so a panel can hold a duty that is not listed here.
TableDefinition judgeDuties()
{
    return TableBuilder(QStringLiteral("JudgeDuties"))
        .required(QStringLiteral("Duty"), Text, 20)
        .primaryKey({QStringLiteral("Duty")})
        .build();
}

// The five Boolean fields and the five rating fields run in the same order, Women with WRating
// through TNT with TRating, so an addition belongs in both lists. Queries must use the column name
// Rythmic exactly as spelled here.
TableDefinition judges()
{
    TableBuilder t(QStringLiteral("Judges"));
    t.required(QStringLiteral("JudgeID"), Int32);
    personFields(t)
        .field(QStringLiteral("Fax"), Text, 14)
        .fields({QStringLiteral("Women"), QStringLiteral("Men"), QStringLiteral("Rythmic"), QStringLiteral("Acro"),
                 QStringLiteral("TNT")},
                Boolean)
        .fields({QStringLiteral("WRating"), QStringLiteral("MRating"), QStringLiteral("RRating"),
                 QStringLiteral("ARating"), QStringLiteral("TRating")},
                Text, 10)
        .field(QStringLiteral("ProNumber"), Text, 8)
        .fields({QStringLiteral("ProExpire"), QStringLiteral("SafetyExpire")}, Date)
        .field(QStringLiteral("Email"), Text, 80)
        .field(QStringLiteral("Country"), Text, 3)
        .field(QStringLiteral("U100"), Boolean)
        .primaryKey({QStringLiteral("JudgeID")})
        .index(QStringLiteral("byLastName"), {ignoringCase(QStringLiteral("Last_Name"))})
        .index(QStringLiteral("byFirstName"), {ignoringCase(QStringLiteral("First_Name"))});
    return t.build();
}

TableDefinition labels()
{
    // The loop below adds columns between the first and last fields, which a single chain could
    // not do.
    TableBuilder t(QStringLiteral("Labels"));
    t.required(QStringLiteral("ID"), Text, 4)
        .field(QStringLiteral("Desc"), Text, 40)
        .fields({QStringLiteral("NumAcross"), QStringLiteral("NumDown")}, Int16);
    // Each measure becomes four columns: Height gives Height as a Single, then HeightWhole,
    // HeightNum and HeightDen as Int16. Six measures add 24 columns, and with the four before and
    // Landscape after them the table has 29.
    for (const char* measure : {"Height", "Width", "TopMargin", "SideMargin", "HorzPitch", "VertPitch"}) {
        const QString name = QString::fromLatin1(measure);
        t.field(name, Single)
            .fields({name + QStringLiteral("Whole"), name + QStringLiteral("Num"), name + QStringLiteral("Den")},
                    Int16);
    }
    return t.field(QStringLiteral("Landscape"), Boolean).primaryKey({QStringLiteral("ID")}).build();
}

// LabelID has the type and length of the ID key in Labels but is no declared reference, so a setup
// can name a label that Labels does not hold.
TableDefinition labelSetup()
{
    return TableBuilder(QStringLiteral("LabelSetup"))
        .required(QStringLiteral("LabelType"), Int16)
        .field(QStringLiteral("LabelID"), Text, 4)
        .field(QStringLiteral("LabelFont"), Text, 40)
        .fields({QStringLiteral("LabelSize1"), QStringLiteral("LabelSize2"), QStringLiteral("LabelVAdj"),
                 QStringLiteral("LabelHAdj")},
                Int16)
        .primaryKey({QStringLiteral("LabelType")})
        .build();
}

// The key has three parts, so AgeID 1 can occur under two levels of the same event group. The two
// references overlap on EventID but differ in their rule: deleting a level takes its default ages
// along, while deleting the Events row is refused as long as ages name it.
TableDefinition defAges()
{
    return TableBuilder(QStringLiteral("DefAges"))
        .required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Level"), Text, 3)
        .required(QStringLiteral("AgeID"), Int32)
        .field(QStringLiteral("Name"), Text, 10)
        .fields({QStringLiteral("Low_Age"), QStringLiteral("High_Age")}, Int16)
        .fields({QStringLiteral("Start_Date"), QStringLiteral("End_Date")}, Date)
        .field(QStringLiteral("Use_Dates"), Boolean)
        .primaryKey({QStringLiteral("EventID"), QStringLiteral("Level"), QStringLiteral("AgeID")})
        .references({QStringLiteral("EventID")}, QStringLiteral("Events"), {QStringLiteral("EventID")},
                    DeleteRule::Refused)
        .references({QStringLiteral("EventID"), QStringLiteral("Level")}, QStringLiteral("Levels"),
                    {QStringLiteral("EventID"), QStringLiteral("Level")}, DeleteRule::Cascade)
        .build();
}

// Each run numbers its pattern from 1 to 6, so Base%1 gives Base1 to Base6, and the three runs add
// 18 columns. The count matches the Event1 to Event6 columns of Events. No primary key is
// declared; EventID and Level are required and indexed together.
TableDefinition dBonus()
{
    return TableBuilder(QStringLiteral("DBonus"))
        .required(QStringLiteral("EventID"), Int32)
        .required(QStringLiteral("Level"), Text, 3)
        .run(QStringLiteral("Base%1"), 1, 6, Single)
        .run(QStringLiteral("Factor%1"), 1, 6, Single)
        .field(QStringLiteral("LevelSort"), Text, 9)
        .run(QStringLiteral("Curve%1"), 1, 6, Single)
        .index(QStringLiteral("xEventLevel"), {key(QStringLiteral("EventID")), key(QStringLiteral("Level"))}, true)
        .index(QStringLiteral("xLevelSort"),
               {key(QStringLiteral("EventID")), ignoringCase(QStringLiteral("LevelSort"))})
        .index(QStringLiteral("xEventID"), {key(QStringLiteral("EventID"))})
        .build();
}

// The two-part key allows a coach once per meet, at several meets. Neither part is a declared
// reference, so the schema itself does not remove these rows with their coach or meet.
TableDefinition coachAttend()
{
    return TableBuilder(QStringLiteral("CoachAttend"))
        .required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("CoachID"), Int32)
        .field(QStringLiteral("USAGVerified"), Boolean)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("CoachID")})
        .build();
}

// One amount per meet and category: the same category can have different budgets in meets 1 and 2.
// Budget is not required, so a row can exist without an amount.
TableDefinition budgets()
{
    return TableBuilder(QStringLiteral("Budgets"))
        .required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("Category"), Text, 30)
        .field(QStringLiteral("Budget"), Currency)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("Category")})
        .build();
}

// No key and no required field, so the definition does not limit the table to one row. CoachID and
// JudgeID are plain Int32 keys in their own tables, not AutoInc, so whoever inserts there has to
// supply the number.
TableDefinition nextId()
{
    return TableBuilder(QStringLiteral("NextID"))
        .fields({QStringLiteral("MeetID"), QStringLiteral("GymID"), QStringLiteral("JudgeID"),
                 QStringLiteral("EventID"), QStringLiteral("AgeID"), QStringLiteral("TransID"),
                 QStringLiteral("CoachID")},
                Int32)
        .build();
}

// Six runs of six give 36 columns beside EventID. The length 10 applies to each colour column, so
// EventColor1 to EventColor6 hold 10 characters each.
TableDefinition partAwrd()
{
    return TableBuilder(QStringLiteral("PartAwrd"))
        .required(QStringLiteral("EventID"), Int32)
        .run(QStringLiteral("EventColor%1"), 1, 6, Text, 10)
        .run(QStringLiteral("EventLow%1"), 1, 6, Single)
        .run(QStringLiteral("EventHigh%1"), 1, 6, Single)
        .run(QStringLiteral("AAColor%1"), 1, 6, Text, 10)
        .run(QStringLiteral("AALow%1"), 1, 6, Single)
        .run(QStringLiteral("AAHigh%1"), 1, 6, Single)
        .index(QStringLiteral("xEventID"), {key(QStringLiteral("EventID"))}, true)
        .build();
}

// Num is unique within a meet only, so meets 1 and 2 can both have a 101. Age Division contains a
// space and Order is a reserved word, so SQL that names either column has to quote it.
TableDefinition renumber()
{
    return TableBuilder(QStringLiteral("Renumber"))
        .required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("Num"), Int16)
        .field(QStringLiteral("First_Name"), Text, 20)
        .field(QStringLiteral("Last_Name"), Text, 25)
        .field(QStringLiteral("Level"), Text, 3)
        .field(QStringLiteral("Birthday"), Date)
        .field(QStringLiteral("USAG"), Text, 7)
        .field(QStringLiteral("Session"), Text, 3)
        .field(QStringLiteral("Gym"), Int32)
        .run(QStringLiteral("Team%1"), 1, 3, Text, 3)
        .field(QStringLiteral("TSize"), Text, 2)
        .field(QStringLiteral("Events"), Int32)
        .field(QStringLiteral("Squad"), Text, 1)
        .field(QStringLiteral("Age"), Int16)
        .field(QStringLiteral("Age Division"), Text, 10)
        .field(QStringLiteral("Order"), Int16)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("Num")})
        .build();
}

// Both indexes lead with MeetID, so they help queries within one meet, by RptType or by RptOrder.
// Queue names a column and also an index, and that index does not contain the column.
TableDefinition reportQueue()
{
    return TableBuilder(QStringLiteral("ReportQueue"))
        .required(QStringLiteral("RecID"), AutoInc)
        .field(QStringLiteral("MeetID"), Int32)
        .field(QStringLiteral("Queue"), ZText, 400)
        .field(QStringLiteral("RptType"), Int16)
        .field(QStringLiteral("Marked"), Boolean)
        .field(QStringLiteral("Option"), ZText, 1024)
        .field(QStringLiteral("Title"), Text, 80)
        .field(QStringLiteral("RptOrder"), Int16)
        .primaryKey({QStringLiteral("RecID")})
        .index(QStringLiteral("Queue"), {key(QStringLiteral("MeetID")), key(QStringLiteral("RptType"))})
        .index(QStringLiteral("QueueOrder"), {key(QStringLiteral("MeetID")), key(QStringLiteral("RptOrder"))})
        .build();
}

// There is no MeetID, so a row here is not tied to a meet as one in Renumber is. The number can
// stand inside a name: E%1Flag gives E1Flag to E6Flag.
TableDefinition roster()
{
    return TableBuilder(QStringLiteral("Roster"))
        .required(QStringLiteral("RecID"), AutoInc)
        .field(QStringLiteral("First_Name"), Text, 20)
        .field(QStringLiteral("Last_Name"), Text, 25)
        .field(QStringLiteral("Level"), Text, 3)
        .field(QStringLiteral("Birthday"), Date)
        .field(QStringLiteral("USAG"), Text, 8)
        .field(QStringLiteral("TSize"), Text, 2)
        .field(QStringLiteral("Events"), Int32)
        .field(QStringLiteral("USCitizen"), Boolean)
        .field(QStringLiteral("Hometown"), Text, 40)
        .field(QStringLiteral("Country"), Text, 3)
        .field(QStringLiteral("State"), Text, 2)
        .field(QStringLiteral("AltID"), Text, 15)
        .field(QStringLiteral("Phonetic"), Text, 25)
        .run(QStringLiteral("E%1Flag"), 1, 6, Boolean)
        .field(QStringLiteral("AAFlag"), Boolean)
        .primaryKey({QStringLiteral("RecID")})
        .build();
}

// RotationID alone is the key, so one EventID can have several rotations. There are nine squad
// columns, but NumSquads is a free Int16, so code that loops up to it must stop at 9.
TableDefinition rotations()
{
    return TableBuilder(QStringLiteral("Rotations"))
        .required(QStringLiteral("RotationID"), AutoInc)
        .required(QStringLiteral("EventID"), Int32)
        .field(QStringLiteral("Name"), Text, 20)
        .fields({QStringLiteral("NumSquads"), QStringLiteral("NumByes")}, Int16)
        .run(QStringLiteral("Squad%1"), 1, 9, Text, 9)
        .primaryKey({QStringLiteral("RotationID")})
        .build();
}

// The four-part key lets a judge sit at several events of a session, but with one duty at each.
// Deleting a session takes its panels along, while a meet or judge that a panel still names cannot
// be deleted. Sessions are referenced by MeetID and Session together, as the same session text can
// occur in two meets.
TableDefinition judgePanels()
{
    return TableBuilder(QStringLiteral("JudgePanels"))
        .required(QStringLiteral("MeetID"), Int32)
        .required(QStringLiteral("Session"), Text, 3)
        .required(QStringLiteral("EventNum"), Int16)
        .required(QStringLiteral("JudgeID"), Int32)
        .field(QStringLiteral("Duty"), Text, 20)
        .field(QStringLiteral("USAGVerified"), Boolean)
        .primaryKey({QStringLiteral("MeetID"), QStringLiteral("Session"), QStringLiteral("EventNum"),
                     QStringLiteral("JudgeID")})
        .references({QStringLiteral("MeetID")}, QStringLiteral("Meets"), {QStringLiteral("MeetID")},
                    DeleteRule::Refused)
        .references({QStringLiteral("JudgeID")}, QStringLiteral("Judges"), {QStringLiteral("JudgeID")},
                    DeleteRule::Refused)
        .references({QStringLiteral("MeetID"), QStringLiteral("Session")}, QStringLiteral("Sessions"),
                    {QStringLiteral("MeetID"), QStringLiteral("Session")}, DeleteRule::Cascade)
        .build();
}

// State has the two characters used for State in Coaches, Judges and Roster, none of which
// declares a reference to this table.
TableDefinition states()
{
    return TableBuilder(QStringLiteral("States"))
        .required(QStringLiteral("State"), Text, 2)
        .fields({QStringLiteral("FullState"), QStringLiteral("APState")}, Text, 20)
        .primaryKey({QStringLiteral("State")})
        .build();
}

// RecNo is not AutoInc, so the inserting code supplies it. RefAccount and RefRecNo have the types
// of Account and RecNo but are optional and no declared reference.
TableDefinition transact()
{
    return TableBuilder(QStringLiteral("Transact"))
        .required(QStringLiteral("RecNo"), Int32)
        .field(QStringLiteral("MeetID"), Int32)
        .field(QStringLiteral("Date"), Date)
        .field(QStringLiteral("Account"), Text, 30)
        .field(QStringLiteral("Category"), Text, 30)
        .field(QStringLiteral("Amount"), Currency)
        .field(QStringLiteral("Memo"), Text, 80)
        .field(QStringLiteral("RefAccount"), Text, 30)
        .field(QStringLiteral("RefRecNo"), Int32)
        .primaryKey({QStringLiteral("RecNo")})
        .build();
}

// Queries must spell TrigerType as it stands here. xStamp leads with MeetID, so one meet's rows
// can be read in time order.
TableDefinition triggers()
{
    return TableBuilder(QStringLiteral("Triggers"))
        .required(QStringLiteral("RecID"), AutoInc)
        .field(QStringLiteral("MeetID"), Int32)
        .field(QStringLiteral("TimeStamp"), DateTime)
        .fields({QStringLiteral("TrigerType"), QStringLiteral("CompNum"), QStringLiteral("EventNum"),
                 QStringLiteral("Rotation")},
                Int16)
        .primaryKey({QStringLiteral("RecID")})
        .index(QStringLiteral("xStamp"), {key(QStringLiteral("MeetID")), key(QStringLiteral("TimeStamp"))})
        .build();
}

} // namespace lumivane::dictionary
