#pragma once

// The dialogs of one ticket that the seat maps and the sale screens open: the reservation cancel,
// the passenger data and the unmarking, registered for the departure lookups' menus and the voucher
// and tele-sale screens, with their openers by name. The program's entry calls it beside the ticket
// management's other registrations.

void RegistrarDialogosPassagem();
