#pragma once

// Discount coupons without a screen: their row of the rule life cycle, the emitters and the
// percentage a user may give, the checks of a save that read the stored rows, the cancellation,
// the batch generator with its e-mail, the query of coupons and their uses, and the tickets that
// used one coupon. Every write of one operation runs in one transaction, its checks under a lock
// inside it.

#include "CicloRegra.h"
#include "Currency.h"
#include "DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;
class TParametro;

// The coupon registry's points of variation: situations "Pendente" and "Confirmado" with the
// table's own moment, the agency quotas checked at confirmation and an agency coupon's code drawn
// there when it has none.
const TVariacaoRegra& VariacaoCupom();

extern const QString SMsgCupomEmissorNaoInformado;     // "Emissor não informado!"
extern const QString SMsgCupomPercentual;              // "O percentual do desconto deve ser informado!"
extern const QString SMsgCupomDescontoLimitado;        // "O valor do desconto limitado deve ser informado!"
extern const QString SMsgCupomDuplicado;               // "Cupom duplicado!\rInforme outro cupom."
extern const QString SMsgCupomLimiteExcedido;          // "Desconto não permitido!\rLimite máximo excedido."
extern const QString SMsgCupomPercentagemUsado;        // "Não é possível alterar a percentagem do cupom. ..."
extern const QString SMsgCupomDescontoMaximoUsado;     // "Não é possível alterar a desconto máximo ..."
extern const QString SMsgCupomCotasAgencia;            // "Quantidade máxima por agência não pode ..."
extern const QString SMsgCupomJaCancelado;             // "Não é possível cancelar o cupom de desconto! ..."
extern const QString SMsgCupomGeradorDescontoLimitado; // "Valor do desconto limitado deve ser informado!"
extern const QString SMsgCupomGeradorPercentual;       // "Percentual do desconto deve ser informado!"

// The emitter codes 1 to 5: the registry's texts ("Agência" ... "Ambos"), the query's ("Agência" ...
// "Agência, Internet e aplicativo"); a text's code (0 for an empty or unknown one).
QString TextoEmissorCupom(int Emissor);
QString TextoEmissorConsultaCupom(int Emissor);
int CodigoEmissorCupom(const QString& Texto);

// The user's rights over coupons, as the permission actions say.
struct TDireitosCupom {
    bool Agencia = false;
    bool Internet = false;
    bool Aplicativo = false;
    bool InternetAplicativo = false;
    bool Ambos = false;
    bool AcimaLimite = false;
    bool Coordenador = false;
    bool Supervisor = false;
    bool Total = false;
};
// The emitters the user may give, in the registry's order.
QStringList EmissoresPermitidosCupom(const TDireitosCupom& Direitos);

// The largest percentage the user may give: 100 above the limit; else the coordinator's parameter
// (not for the generator, which has no such level), the supervisor's, or the base one. Texto is
// what the red label shows before "%".
struct TLimiteCupom {
    bool Livre = false;
    Currency Valor = {};
    QString Texto = {};
};
TLimiteCupom LimiteCupom(TParametro& Parametros, const TDireitosCupom& Direitos, bool ComCoordenador = true);
// "Desconto máximo permitido: " + the limit's text + "%".
QString RotuloLimiteCupom(const TLimiteCupom& Limite);
// A typed percentage capped silently by the limit (by 100 when free).
Currency LimitarPercentualCupom(Currency Valor, const TLimiteCupom& Limite);

// Whether another coupon (of another Id; 0 for a new one) has that code.
bool CupomDuplicado(SqlConnection& Conexao, int Id, const QString& Cupom);
// Whether any ticket used the coupon.
bool CupomUsado(SqlConnection& Conexao, int CupomDesconto_Id);
// The agency quotas against the coupon's own total, when it limits one.
void VerificarCotasCupom(SqlConnection& Conexao, int CupomDesconto_Id);

// A new coupon code: six digits 0-9A-F from the secure random source.
QString SortearCodigoCupom();

// The cancellation of a coupon with its motive, in one transaction under the coupon's lock: none,
// or one already there, is refused.
bool CupomCancelado(SqlConnection& Conexao, int CupomDesconto_Id);
void CancelarCupom(SqlConnection& Conexao, int CupomDesconto_Id, int Usuario_Id, const QString& Observacao);

// A batch of generated coupons.
struct TGeracaoCupons {
    int Emissor = 1;
    bool VendaEmAberto = false;
    Currency Percentual = {};
    Currency DescontoLimitado = {};
    int Quantidade = 1;
    TDateTime Hoje = {};
    TDateTime DataExpiracao = {};
    int Seccionamento_Id = 0;
    int Usuario_Id = 0;
};
// The two value checks in the dialog's order.
void VerificarGeracaoCupons(const TGeracaoCupons& G);
// Inserts the batch confirmed, in one transaction: codes already stored, or drawn earlier in the
// batch, are drawn again while the codes are locked; Passo runs once per coupon (the progress, which
// may abort). A deadlock with another batch starts the transaction over under the restart rule
// (inside a caller's transaction it goes to the caller). Any failure leaves no coupon. The codes in
// the order drawn.
QStringList GerarCupons(SqlConnection& Conexao, const TGeracaoCupons& G, const std::function<void()>& Passo = {},
                        const std::function<QString()>& Sortear = SortearCodigoCupom);

// Who generated the batch, as the e-mail names them.
struct TEmissorEmailCupons {
    QString Seccionamento_Codigo = {};
    QString Seccionamento_Nome = {};
    QString Funcionario_CodigoZVD = {};
    QString Funcionario_NomeUsual = {};
};
inline const QString SAssuntoEmailCupons = QStringLiteral("Gerador de cupom Tramela");
// The system parameter holding the address the coupon e-mails are sent from.
inline const QString SParametroRemetenteCupons = QStringLiteral("EmailRemetenteCupom");
QString MensagemEmailCupons(const TGeracaoCupons& G, const QStringList& Codigos, const TEmissorEmailCupons& Emissor,
                            TDateTime Agora);
// One address (ValidEmail), no line break, at most the queue's 150 characters; refused otherwise.
void VerificarDestinatarioCupons(const QString& Destinatario);
// The e-mail queued as one row of EnviarEmail, the recipient checked first; its id.
int EnfileirarEmailCupons(SqlConnection& Conexao, const QString& Remetente, const QString& Destinatario,
                          const QString& Mensagem);

// The coupon query's parameters; empty ones do not filter.
struct TParametrosConsultaCupom {
    QString Cupom = {};
    int Emissor = 0;
    QString AgenciaEmitente_Codigo = {};
    QString AgenciaPassagem_Codigo = {};
    int Usuario_Id = 0;
    TDateTime EmissaoInicial = {};
    TDateTime EmissaoFinal = {};
    TDateTime UtilizacaoInicial = {};
    TDateTime UtilizacaoFinal = {};
};
struct TTotaisConsultaCupom {
    int Quantidade = 0;
    Currency TotalPago = {};
    Currency TotalDesconto = {};
};
// The result list's fields, and the confirmed coupons once per use (a coupon without use once)
// copied into it; "Nenhum registro disponível para esta operação." when none.
void PrepararResultadoCupons(TKyClientDataSet& Resultado);
TTotaisConsultaCupom ConsultarCupons(SqlConnection& Conexao, const TParametrosConsultaCupom& P,
                                     TKyClientDataSet& Resultado);

// The used-tickets list of a coupon: its fields, and its rows (the sums shown in the footer);
// "Nenhum registro disponível para esta operação." when no ticket used it.
void PrepararPassagensCupom(TKyClientDataSet& Passagens);
void CarregarPassagensCupom(SqlConnection& Conexao, int CupomDesconto_Id, TKyClientDataSet& Passagens);

inline const QString SMsgNenhumRegistroDisponivel = QStringLiteral("Nenhum registro disponível para esta operação.");
