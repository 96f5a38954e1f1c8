#pragma once

// The card payments and refunds of vouchers (ALP) and tele-sales through the card-terminal
// program: each use builds its operation text, hands over to the program (SistemaTEF) and then
// reads the rows the program must have left, on the caller's connection and inside its open
// transaction when there is one.

#include "DateTime.h"
#include "SistemaTEF.h"

#include <QString>

#include <optional>

class SqlConnection;

namespace PagamentoTEF {

inline const QString SProblemaConfirmarTelevenda = QStringLiteral("Problema ao confirmar a Televenda.");
inline const QString SProblemaDevolverTelevenda = QStringLiteral("Problema ao devolver Televenda");

// What a tele-sale's card confirmation left: its settlement's code and receipt text.
struct TAcertoTelevenda {
    int Alp_Id = 0;
    QString Codigo;
    QString Comprovante;
};

// A tele-sale's card refund: the tele-sale, who refunds it (user, employee and section ids) and
// the reason.
struct TDevolucaoTelevenda {
    int Alp_Id = 0;
    int Usuario_Id = 0;
    int Funcionario_Id = 0;
    int Seccionamento_Id = 0;
    QString Motivo;

    // The refund by the logged-in session.
    static TDevolucaoTelevenda DaSessao(int Alp_Id, const QString& Motivo);
};

// The operation texts, each value made safe for its field.
QString OperacaoAlp(int Alp_Id);
QString OperacaoConfirmacaoTelevenda(int Alp_Id);
// LocalEmitente: the local date and time of the tele-sale's issuing agency.
QString OperacaoDevolucaoTelevenda(const TDevolucaoTelevenda& Devolucao, TDateTime LocalEmitente);

// A voucher's card payment (parameter "SistemaAlpTef"), inside the caller's confirmation
// transaction: afterwards a receipt (AlpRecebimento) or a settlement (AlpAcertoTEF) of the voucher
// must exist, else "Problemas no retorno do sistema TEF.".
void PagarAlp(SqlConnection& Conexao, int Alp_Id);

// The newest settlement of the tele-sale joined to its AcertoTEF row (a locking read, so that the
// card program's rows are seen inside an older snapshot); none when the program left none.
std::optional<TAcertoTelevenda> LerAcertoTelevenda(SqlConnection& Conexao, int Alp_Id);

// A tele-sale's card confirmation (parameter "SistemaTEF"): afterwards a settlement of the
// tele-sale joined to its AcertoTEF row must exist, else "Problema ao confirmar a Televenda.". The
// program also leaves the tele-sale confirmed and numbered. Espera: the wait window's text.
TAcertoTelevenda ConfirmarTelevenda(SqlConnection& Conexao, int Alp_Id,
                                    const QString& Espera = SistemaTEF::SAguardando);

// A tele-sale's card refund (parameter "SistemaTEF"), dated by the issuing agency's local clock:
// afterwards the tele-sale's AlpDevolucao row must exist, else "Problema ao devolver Televenda".
// Returns that row's id.
int DevolverTelevenda(SqlConnection& Conexao, const TDevolucaoTelevenda& Devolucao);

} // namespace PagamentoTEF
