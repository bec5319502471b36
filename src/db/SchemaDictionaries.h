#pragma once

#include "db/TableDefinition.h"

// The builders of the meet database's 37 tables, in catalogue order. The tables this
// program reads or writes are defined field for field; the others from their summaries.
namespace lumivane::dictionary {

TableDefinition category();
TableDefinition countries();
TableDefinition dbVersion();
TableDefinition emailTemplates();
TableDefinition events();
TableDefinition gyms();
TableDefinition coaches();
TableDefinition host();
TableDefinition judgeDuties();
TableDefinition judges();
TableDefinition labels();
TableDefinition labelSetup();
TableDefinition levels();
TableDefinition defAges();
TableDefinition dBonus();
TableDefinition meets();
TableDefinition gymnasts();
TableDefinition coachAttend();
TableDefinition budgets();
TableDefinition attend();
TableDefinition ageGrp();
TableDefinition ageDate();
TableDefinition nextId();
TableDefinition partAwrd();
TableDefinition renumber();
TableDefinition reportQueue();
TableDefinition roster();
TableDefinition rotations();
TableDefinition scoreApps();
TableDefinition scoreQueue();
TableDefinition queueDone();
TableDefinition sessAgeGrp();
TableDefinition sessions();
TableDefinition judgePanels();
TableDefinition states();
TableDefinition transact();
TableDefinition triggers();

} // namespace lumivane::dictionary
