#pragma once

// What ticket management gives the other subsystems: the openers of its screens (the main menu's
// ticket detail, ticket search, tickets of a schedule, history query and schedule check), the ticket
// detail for every screen that lists tickets, and the tickets of a schedule for the schedule and trip
// screens and the departure lookup. The program's entry calls it once, with every other subsystem's.

void RegistrarGestaoPassagens();
