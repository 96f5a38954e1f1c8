#pragma once

// The ticket sales statement, widget-free: the legacy tickets sold in a period read once, split
// into municipal, state and federal journeys per issuing agency or per day of sale, with the rows
// of the sales the accounting wants apart, and their TOTAL. Both versions share it: version 1
// (sales up to 07/09/2021) differs only by the options below.
//   TParametrosDemoVenda p = ...;                       // the parameter page and the lists
//   const TConsultaDemoVenda c = ConsultaDemoVendaPas(p);
//   TDemoVendaPas demo(p);
//   CarregarDemonstrativo(DM->ConnectionLeitura, c.Sql, c.Binds, {}, [&](const DataSet& q) {
//       demo.Classificar(LinhaPassagem(q));
//   });
//   demo.Gravar(*cdsDemo, agenciasDaLista);             // the rows, in their order
// Every value of the query is bound; the classification sums money exactly (Currency).

#include "Currency.h"
#include "DateTime.h"
#include "Params.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class DataSet;
class Field;
class TKyClientDataSet;

enum class TVersaoDemoVenda { V1, V2 };

struct TParametrosDemoVenda {
    TVersaoDemoVenda Versao = TVersaoDemoVenda::V2;
    // Selling company (Passagem.Codigo) and, in version 2, the transport company (Passagem.Empresa).
    QString Empresa_Codigo, EmpresaTransportadora_Codigo;
    // One agency, or else the listed ones (ids).
    QString Agencia_Codigo;
    QList<int> Agencias;
    QString UF_Sigla;
    QString TipoBilhete_Codigo;
    // The agents' sales codes (version 2).
    QStringList Agentes;
    TDateTime DataInicial, DataFinal;
    // "Totalizar por dia" instead of per agency.
    bool PorDia = false;
    bool ConsiderarTaxaEmbarque = true, ConsiderarPedagio = true, ConsiderarDevolucoes = true,
         ConsiderarDescontos = true, ConsiderarTaxaServico = true;
    bool TotalizarRequisitada = false, TotalizarCobrador = false, TotalizarECF = false, TotalizarALPs = false,
         TotalizarOutros = true, TotalizarDevolvidas = false, TotalizarInternacional = false,
         TotalizarPorAgencia = false;
    // The right to see the intermediation rows (actDemoVendaPas_MostrarValoresIntermediacao).
    bool MostrarIntermediacao = false;
    // The parameters "CodigoPaisVenezuela" and "CodigoPaisBrasil".
    int CodigoPaisVenezuela = 0, CodigoPaisBrasil = 0;

    // Mode A: one row per agency, also for listed agencies without sales.
    bool ModoA() const { return TotalizarPorAgencia && !PorDia; }
};

struct TConsultaDemoVenda {
    QString Sql;
    SqlBinds Binds;
};
// The conditions of the page and the lists, in their order, joined (" AND ..."), values in Binds.
QString MontarFiltro(const TParametrosDemoVenda& P, SqlBinds& Binds);
// Version 1's tickets: "WHERE" its ticket types, models and replaced-link test, shared by its
// statement, listing and summary.
QString CondicoesPassagemV1();
// The one statement query of the period, on the read connection.
TConsultaDemoVenda ConsultaDemoVendaPas(const TParametrosDemoVenda& P);

// One ticket row of the query.
struct TLinhaPassagem {
    int Id = 0;
    TDateTime Venda;
    QString CodOAg, CodAgExt, TipoBilh, Modelo, SitBilh, TipoVenda, Agencia_Nome;
    Currency Tarifa, Seguro, Pedagio, Balsa, TaxaEmb, ExcBag, ValorDev, Descontos, IntermediacaoValor, TaxaServicoValor,
        ValorAcrescimo;
    int Seccionamento_Id = 0;
    int LocalidadeEmbarque_Id = 0, LocalidadeDesembarque_Id = 0, UFEmbarque_Id = 0, UFDesembarque_Id = 0,
        UFEmbarquePais_Id = 0, UFDesembarquePais_Id = 0;
    bool VendaParceiros = false, PagtoLink_Aprovado = false, VendaAplicativo = false;
};
TLinhaPassagem LinhaPassagem(const DataSet& Consulta);
// The same for every row of one query, its columns found once.
class TLeitorPassagem {
public:
    explicit TLeitorPassagem(const DataSet& Consulta);
    TLinhaPassagem operator()() const;

private:
    std::vector<const Field*> FCampos;
};

struct TTotal {
    QString Nome;
    int Agencia_Id = 0;
    Currency MunValor;
    int MunQtd = 0;
    Currency EstValor;
    int EstQtd = 0;
    Currency FedValor;
    int FedQtd = 0;
    Currency TotValor;
    int TotQtd = 0;
    Currency TotIntermediacao, TotTaxaServico, TotAcrescimoParcelado;
};
// Field by field, from zero.
void SomarTotais(const std::vector<const TTotal*>& Totais, TTotal& Soma);

// cdsDemo of the version: its fields, labels, widths and formats, in the order "Quebra;Tipo";
// the value columns hidden (quantities relabelled) without MostrarValores, the intermediation,
// service-fee and surcharge columns only with their rights.
struct TColunasDemoVenda {
    bool MostrarValores = false, Intermediacao = false, TaxaServico = false, Acrescimos = false;
};
void CriarCamposDemoVenda(TKyClientDataSet& Demo, TVersaoDemoVenda Versao, const TColunasDemoVenda& Colunas);

// An agency of the list, for the rows of the agencies without sales.
struct TAgenciaDemo {
    int Id = 0;
    QString Codigo, Nome;
};

class TDemoVendaPas {
public:
    explicit TDemoVendaPas(const TParametrosDemoVenda& P);

    // The row's place in the statement (step by step: international, not sold, the break, the
    // category, intermediation, detail rows).
    void Classificar(const TLinhaPassagem& L);
    // Adds the ticket to the accumulator: its journey class's value and quantity and the three
    // side sums; with Intermediacao its intermediation value alone.
    void Acumular(TTotal& Total, const TLinhaPassagem& L, bool Intermediacao) const;
    // The rows, in their order, after cdsDemo was emptied; then, in mode A, the listed agencies
    // without sales.
    void Gravar(TKyClientDataSet& Demo, const std::vector<TAgenciaDemo>& Agencias);
    // Appends one row.
    void GravarLinha(TKyClientDataSet& Demo, const QString& Tipo, const TTotal& Total, int Quebra,
                     int Agencia_Id) const;

private:
    bool vendida(const TLinhaPassagem& L) const;
    void quebra(const TLinhaPassagem& L);
    void categoria(const TLinhaPassagem& L);
    void detalhes(const TLinhaPassagem& L);

    TParametrosDemoVenda P;
    TTotal FAtual, FNormal;
    TTotal FCobrador, FRequisitada, FAlp, FEcf, FMulta, FVoucherEmitidos, FVoucherSubstituidos, FPassagemSubstituidas,
        FCanceladas, FInternacional, FIntermediacaoSite, FIntermediacaoAgencia, FParceiros, FPagtoLink, FAplicativo,
        FSeguro;
    // The agency or day rows, written after the walk.
    struct TLinhaQuebra {
        QString Tipo;
        TTotal Total;
        int Agencia_Id = 0;
    };
    std::vector<TLinhaQuebra> FLinhas;
    QString FNomeAtual;
    int FAgenciaAtual = 0;
    TDateTime FDiaAtual;
};

// The tickets behind a statement row ("Listagem por passagem"): the row's label and
// section as cdsDemo holds them.
struct TLinhaSelecionada {
    QString Tipo;
    int Quebra = 0;
};
// The conditions that select the row's tickets, bound: its own condition, or the situations
// counted with, for the listing, the exclusions of what is totalled apart. Resumo and SemSituacao
// as the payment summary asks.
QString MontarFiltroTipo(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool Resumo, bool SemSituacao,
                         SqlBinds& Binds);
// An agency row of the break per agency: the listing asks "%s\rDeseja listar apenas as passagens
// desta agência?" and, on Yes, keeps that agency (its code, the label's first four characters,
// bound as text).
bool PerguntarAgencia(const TParametrosDemoVenda& P, const TLinhaSelecionada& L);
QString CondicaoAgenciaLinha(const TLinhaSelecionada& L, SqlBinds& Binds);
// " HAVING ..." of the rows "PARCEIROS", "PAGAMENTO POR LINK" and "APLICATIVO"; empty otherwise.
QString MontarFiltroHaving(const QString& Tipo);
// The listing's query: one row per ticket with its values, its sale's payments and its share of
// them (Total). SoAgencia: the answer Yes to the agency question.
TConsultaDemoVenda ConsultaListagemDemoVenda(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia);
// "Resumo por forma de pagamento": the period's sales per CEEM, issuing agency, payment method and
// gateway, the cancelled and refunded amounts taken off; the row's tickets (Resumo) as the listing
// selects them.
TConsultaDemoVenda ConsultaResumoDemoVenda(const TParametrosDemoVenda& P, const TLinhaSelecionada& L, bool SoAgencia);
// The summary's columns for the details dialog.
void ExibirCamposResumo(DataSet& Resumo);

// The listing's columns shown, labelled and formatted for the details dialog (version 1's
// narrower).
void ExibirCamposListagem(DataSet& Listagem, bool MostrarAcrescimos, TVersaoDemoVenda Versao = TVersaoDemoVenda::V2);

// The row's colours: TOTAL white on black; the detail rows black on light green (RGB 192, 220,
// 192); red text on an agency row whose sub-total is zero.
struct TCorLinhaDemoVenda {
    bool Total = false;
    bool Verde = false;
    bool Vermelho = false;
};
TCorLinhaDemoVenda CorLinhaDemoVenda(TVersaoDemoVenda Versao, const QString& Tipo, int Agencia_Id, Currency TotValor);
