#pragma once

// The two remittance writers the receivables query calls on its selected titles, and their
// registration under the names of uRemessaBoletos.h.

void RegistrarRemessasBoleto();
