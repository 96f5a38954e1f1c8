/*
 * Turns the ranges refused by a shipment check into an error list: the items are loaded through a
 * column table into an in-memory dataset, which the message dialog shows under the reason. The
 * result tells the caller whether there was anything to refuse.
 */
#include "uListaItensRemessa.h"

#include "EstoqueComum.h"
#include "KyDBClient.h"
#include "KyListaColunas.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uMsgDadosDlg.h"

bool ListarItensFora(const TItensRemessa& Itens)
{
    if (Itens.empty())
        return false;
    // Static because these columns are the same on each call; the list with counts cannot do this,
    // since its last column changes with the caller.
    static const TKyColunasLista<TItemRemessa> colunas{
        {"Codigo", ftString, 20, "Código", 8, &TItemRemessa::Codigo},
        {"Descricao", ftString, 100, "Descrição", 40, &TItemRemessa::Descricao},
        {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &TItemRemessa::NumeroInicial},
        {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &TItemRemessa::NumeroFinal},
    };
    TKyClientDataSet lista;
    colunas.Carregar(lista, Itens);
    MsgDadosErro(&lista, 500, 300, estoque::SForaDaEmbalagem);
    return true;
}

bool ListarItensContados(const TItensRemessa& Itens, const QString& Motivo, const char* Campo, const char* Rotulo,
                         bool Impresso)
{
    if (Itens.empty())
        return false;
    using I = TItemRemessa;
    // The last column reads QtdOutra whatever Campo and Rotulo say, so the caller must fill that
    // member with the count its caption announces. Both variants need the same change when a
    // shared column changes. The format groups thousands and shows zero as 0.
    const TKyColunasLista<I> colunas =
        Impresso ? TKyColunasLista<I>{{"Codigo", ftString, 20, "Código", 6, &I::Codigo},
                                      {"Descricao", ftString, 100, "Descrição", 25, &I::Descricao},
                                      {"Empresa", ftString, 10, "Empresa", 6, &I::Empresa},
                                      {"Modelo", ftString, 10, "Modelo", 8, &I::Modelo},
                                      {"Serie", ftString, 5, "Série", 5, &I::Serie},
                                      {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &I::NumeroInicial},
                                      {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &I::NumeroFinal},
                                      {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 9, &I::QtdRemessa, {}, "#,##0"},
                                      {Campo, ftLargeint, 0, Rotulo, 10, &I::QtdOutra, {}, "#,##0"}}
                 : TKyColunasLista<I>{{"Codigo", ftString, 20, "Código", 8, &I::Codigo},
                                      {"Descricao", ftString, 100, "Descrição", 30, &I::Descricao},
                                      {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &I::NumeroInicial},
                                      {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &I::NumeroFinal},
                                      {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 8, &I::QtdRemessa, {}, "#,##0"},
                                      {Campo, ftLargeint, 0, Rotulo, 8, &I::QtdOutra, {}, "#,##0"}};
    TKyClientDataSet lista;
    colunas.Carregar(lista, Itens);
    // The printed form variant has nine columns with widths adding up to 85, against six adding up
    // to 70, hence the wider box.
    MsgDadosErro(&lista, Impresso ? 700 : 550, 300, Motivo);
    return true;
}

bool ListarItensIndisponiveis(const TItensRemessa& Itens)
{
    return ListarItensContados(Itens, estoque::SIntervaloIndisponivel, "QtdDisponivel", "Qtd. disponível", false);
}
