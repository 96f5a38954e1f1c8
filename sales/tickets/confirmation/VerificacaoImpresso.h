#pragma once

// The checks of the ticket confirmation that need no widget: the parameters page's refusals, the
// printed-form checks, the out-of-sequence log, the ticket types a form offers, the ticket stored
// under the typed key with its refusals, and the seat limit of the form's number range. The
// screen fills the inputs from its controls, runs these and shows what they raise.
//
//     TVerificacaoImpresso::VerificarImpresso(empresa, modelo, numero, serie, agencia, conexao, impresso);
//     TVerificacaoImpresso::RegistrarForaSequencia(empresa, modelo, serie, numeroDigitado, agencia, semSequencia);

#include "DateTime.h"
#include "Exception.h"
#include "uRegistros.h"

#include <QString>
#include <QStringList>

#include <memory>

// The controls of the parameters page a refusal points at.
enum class TCampoParametro { Nenhum, Empresa, Modelo, Serie, Bilhete, Agencia, DataVenda, Agente, TipoBilhete };

// A refusal of the parameters page, with the control the user must fix.
class EParametroConfirmacao : public Exception {
public:
    EParametroConfirmacao(TCampoParametro Campo, const QString& Mensagem) : Exception(Mensagem), m_campo(Campo) {}
    TCampoParametro Campo() const { return m_campo; }

private:
    TCampoParametro m_campo;
};

// What the parameters page holds when the user leaves it (codes as typed and zero-filled).
struct TParametrosConfirmacao {
    QString Empresa_Codigo;
    QString Modelo;
    QString Serie;
    QString Bilhete;
    QString Agencia_Codigo;
    // False when the sale date edit is empty.
    bool DataVendaInformada = false;
    QString Agente_CodigoZVD;
    // The captions the blank-field message names.
    QString RotuloEmpresa = QStringLiteral("Empresa");
    QString RotuloModelo = QStringLiteral("Modelo");
    QString RotuloSerie = QStringLiteral("Série");
    QString RotuloBilhete = QStringLiteral("Bilhete");
    QString RotuloAgencia = QStringLiteral("Agência");
    QString RotuloDataVenda = QStringLiteral("Data da venda");
};

// The ticket-type list a printed form offers; Fixa: the one item only, the list disabled.
struct TListaTiposBilhete {
    QStringList Itens;
    bool Fixa = false;
};

// The ticket row stored under a key, as the confirmation reads it.
struct TPassagemDigitada {
    bool Existe = false;
    int Id = 0;
    TDateTime Venda;
    QString CodLin;
    // Set: the column holds a value.
    bool ViagemInformada = false;
    TDateTime Viagem;
    bool HorPartInformada = false;
    TDateTime HorPart;
    QString TipoBilh;
    Currency Tarifa;
    int Poltrona = 0;
    QString Operador;
    QString Origem_Codigo, Origem_Nome;
    QString Destino_Codigo, Destino_Nome;
    QString Embarque_Codigo, Embarque_Nome;
    QString Desembarque_Codigo, Desembarque_Nome;
    // The sale of its sale item (0 when none) and whether it is confirmed.
    int Venda_Id = 0;
    bool VendaConfirmada = false;
    // The first ticket linked to it (0 when none).
    int PassagemVinculada_Id = 0;
    // A whole year or more between the sale and the server's today.
    bool Vencida = false;
};

// The condition on CortesiaAutorizacao of the authorisations a courtesy ticket may be issued
// against: confirmed, never cancelled, still valid on the server's date and with no ticket yet.
inline constexpr const char* SFiltroCortesiaDisponivel =
    "CortesiaAutorizacao.Confirmada = 1"
    " AND NOT EXISTS(SELECT * FROM CortesiaAutorizacaoCancelada"
    " WHERE CortesiaAutorizacaoCancelada.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id)"
    " AND NOT EXISTS(SELECT * FROM CortesiaAutorizacaoPassagem"
    " WHERE CortesiaAutorizacaoPassagem.CortesiaAutorizacao_Id = CortesiaAutorizacao.Id)"
    " AND CortesiaAutorizacao.DataValidade >= CURRENT_DATE";

// What the stored ticket makes of the seat choice.
struct TDecisaoPassagem {
    // The new-ticket path: no row, or its printed form not yet used.
    bool Nova = true;
    // A courtesy form without the right to skip its authorisation: the user must pick one.
    bool PedirCortesia = false;
    // A requisitioned ticket ("02" stored).
    bool Requisitada = false;
    // The stored stops go into the dialog; boarding and alighting are locked when stored.
    bool UsarParadasRegistradas = false;
};

class TVerificacaoImpresso {
public:
    // The model as the page keeps it once validated: "CONEXÃO" is the connection model "CONEXAO".
    static QString ModeloValidado(const QString& Modelo);
    static bool ModeloConexao(const QString& Modelo);
    // The parameters page, in order, up to the preset from a stored ticket: blank and unknown
    // company, model, series, number, agency, sale date and agent; the sections that may not
    // confirm; the electronic, voucher and contingency models. Returns the ticket type a partial
    // stored ticket fixes (empty: none). Each refusal is an EParametroConfirmacao.
    static QString ValidarParametros(const TParametrosConfirmacao& P);
    // The last step: a manual form of a product blocked for sale where BP-e is issued.
    static void VerificarBloqueioBPe(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                     const QString& Agencia_Codigo);
    // The promotional ticket types the agency may sell today (Id, TipoBilhete_Codigo,
    // TipoBilhete_Descricao), by code and description.
    static std::unique_ptr<class TKyZReadOnlyQuery> AcoesPromocionais(const QString& Agencia_Codigo);

    // The form's product of another type than Tipo: "não é passagem", whatever the type asked.
    static void VerificarTipoImpresso(const TImpresso& Impresso, const QString& Tipo,
                                      Qt::CaseSensitivity Caixa = Qt::CaseSensitive);
    // The stock checks every form passes where its stock is controlled or held: in stock, not
    // cancelled, not lost or destroyed and, while not yet used, neither in transit nor held by
    // another section than Agencia_Codigo. False, with nothing checked, for a form outside stock.
    static bool VerificarEstoqueImpresso(const TImpresso& Impresso, const QString& Agencia_Codigo);
    // The printed-form checks in order; Impresso takes the form found. Agencia_Codigo is the
    // screen's agency, LinhaConexao whether the dialog's row is a connection.
    static void VerificarImpresso(const QString& Empresa, const QString& Modelo, int Numero, const QString& Serie,
                                  const QString& Agencia_Codigo, bool LinhaConexao, TImpresso& Impresso);
    // The log row of a form confirmed while the one before it is still free at the agency; true
    // when written. Numero is the number as typed. Never refuses.
    static bool RegistrarForaSequencia(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                       const QString& Numero, const QString& Agencia_Codigo, bool SemSequencia);

    // The subtype of the product of a company, model and series (empty when there is none).
    static QString SubTipoImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie);
    // The list for a subtype; PodeIdosoGratuito: the user may confirm free elderly on any form.
    static TListaTiposBilhete TiposBilhete(const QString& SubTipo, bool PodeIdosoGratuito);
    // Both: the subtype read only when the three codes are filled, the right from the catalogue.
    static TListaTiposBilhete CarregarTiposBilhete(const QString& Empresa, const QString& Modelo, const QString& Serie);

    // The stored ticket under the key (padded as every writer stores it), in one statement.
    static TPassagemDigitada LerPassagemDigitada(const QString& Empresa, const QString& Modelo, const QString& Serie,
                                                 int Numero);
    // The refusals of the stored ticket before the seats are chosen. Impresso.Utilizado is set
    // for a model "ECF..." (used exactly when the row exists). AgenteVazio: the agent field is
    // editable and empty.
    static TDecisaoPassagem VerificarPassagemDigitada(const TPassagemDigitada& Passagem, TImpresso& Impresso,
                                                      const QString& Modelo, int Numero, bool AgenteVazio);

    // The forms left in the product's range from the typed number on, at most 10, at least 1.
    static int MaxMarcacaoPoltrona(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero);
    static int MaxMarcacaoPoltrona(int NumeroFinal, int Numero);
};
