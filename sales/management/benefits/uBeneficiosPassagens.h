#pragma once

// What ticket management's student and benefit screens give the program: the student identity
// dialog for the ticket sales, and the openers of the student dialog, the student entities, the
// benefit situations, the ticket authorisations and the benefit statements.
// The program's entry calls it beside the other ticket-management registrations.

void RegistrarBeneficiosPassagens();
