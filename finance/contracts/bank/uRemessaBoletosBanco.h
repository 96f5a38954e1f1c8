#pragma once

// The bank files' registrations: the two remittance writers the receivables query calls on its
// selected titles, under the names of uRemessaBoletos.h, and the return imports' openers.

void RegistrarRemessasBoleto();
