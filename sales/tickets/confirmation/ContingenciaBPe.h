#pragma once

// The BP-e contingency sale's own steps, without widgets: the checks before a number is reserved,
// the issuer's CNPJ, the reservation and the contingency key a line takes, the contingency sale
// item the outside BP-e emitter picks up, the sale already holding a voucher's contingency items,
// and the text of the box that hands the data over to the agency.
//
//   // OnChaveLinha of the line building, contingency kind:
//   ReservarChaveContingencia(marcacao, estado.AgenciaEmitente, estado.BPeContingencia, chave);
//   // after the commit, for every ticket in seat order:
//   const QString dv = TDM::BPe_GerarDigitoVerificador(cdsPassagem, reserva);
//   while (!ConfirmMsg(TextoReservaBPe(cdsPassagem, reserva, dv))) {}

#include "ChavePassagem.h"
#include "LinhasPassagem.h"
#include "uRegistros.h"

#include <QString>

class DataSet;

// The ticket row's Tipo of a contingency sale.
inline const QString TipoPassagemContingencia = QStringLiteral("4");

// The BP-e issuer of a company at a section (the database function Func_EmpresaBPe picks it):
// its CNPJ as registered and the IBGE code of its locality's state; both empty when there is none.
void PegarEmitenteBPe(const QString& AgenciaCodigo, const QString& EmpresaCodigo, QString& CNPJ, QString& CodigoUF);

// What must hold before a number is reserved for a seat boarded at Embarque_Codigo on a trip of
// Empresa_Codigo, in this order: BP-e enabled for the boarding section ("Modo de emissão BPe não
// habilitado na agência %s - %s"), for the company there ("Empresa não habilitada para emissão do
// tipo BPe"), and an issuer with a CNPJ ("CNPJ centralizador não encontrado."). Answers the
// issuer's CNPJ, digits only.
QString VerificarEmissaoBPe(const QString& Embarque_Codigo, const QString& Empresa_Codigo);

// The contingency key of a line: the trip's company, model "CON" + issuing agency + state letters
// of the journey's origin, the reserved series zero-filled to 3 and the reserved number. The
// texts are the line's (not padded); Armazenada gives the key as the ticket row keeps it.
TChaveLinha ChaveContingencia(const QString& Empresa_Codigo, const QString& AgenciaEmitente, const QString& Origem_UF,
                              const TBPeContingencia& Reserva);
TChavePassagem ChaveContingenciaArmazenada(const TChaveLinha& Chave);

// Everything the contingency kind does for one marked seat before its line is built: the checks
// above, a number reserved for the issuer's CNPJ (Reserva cleared first; its failure raises
// "Não foi possível consultar a série e número do BPe " and the reason) and the contingency key
// for the marking's company and origin.
void ReservarChaveContingencia(const TMarcacaoLinha& Marcacao, const QString& AgenciaEmitente,
                               TBPeContingencia& Reserva, TChaveLinha& Chave);

// The contingency sale item of a ticket, waiting for the BP-e emitter (no BP-e yet), stamped with
// the server's moment; on the data module's write connection, inside the caller's transaction.
void GravarVendaItemBPe(int Venda_Id, int MVDQA50_Id);

// The sale of a contingency item already recorded for a ticket of the voucher of the voucher line
// (reserved or issued under any of its lines); 0 when there is none.
int PegarVendaContingenciaAlp(int AlpPassagem_Id);

// The box that hands one ticket over to the agency: its stops, line, category, boarding, seat,
// fare parts and effective discount (the fields of the ticket lines, current record), then the
// reserved series and number as the service gave them and the check value, and the question
// "Os dados foram repassados para agência?".
QString TextoReservaBPe(DataSet& Linha, const TBPeContingencia& Reserva, const QString& DV);
