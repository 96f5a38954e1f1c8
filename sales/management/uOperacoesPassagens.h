#pragma once

// What ticket management's bulk operations, statements and corrections give the program: the
// openers of the bulk transfer between departures, the web-sold, reservation-centre and booked
// reservation statements, the refund types and the ticket record corrections. The program's entry
// calls it beside the other ticket-management registrations.

void RegistrarOperacoesPassagens();
