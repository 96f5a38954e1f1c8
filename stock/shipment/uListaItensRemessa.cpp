#include "uListaItensRemessa.h"

#include "EstoqueComum.h"
#include "KyDBClient.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "uMsgDadosDlg.h"

bool ListarItensFora(const TItensRemessa& Itens)
{
    if (Itens.empty())
        return false;
    TKyClientDataSet lista;
    lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                 {"Descricao", ftString, 100, "Descrição", 40},
                 {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                 {"NumeroFinal", ftLargeint, 0, "Nº final", 8}});
    for (const TItemRemessa& i : Itens) {
        lista.Append();
        lista.FieldByName("Codigo").setAsString(i.Codigo);
        lista.FieldByName("Descricao").setAsString(i.Descricao);
        lista.FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        lista.FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        lista.Post();
    }
    lista.First();
    MsgDadosErro(&lista, 500, 300, estoque::SForaDaEmbalagem);
    return true;
}

bool ListarItensContados(const TItensRemessa& Itens, const QString& Motivo, const char* Campo, const char* Rotulo,
                         bool Impresso)
{
    if (Itens.empty())
        return false;
    TKyClientDataSet lista;
    if (Impresso)
        lista.Criar({{"Codigo", ftString, 20, "Código", 6},
                     {"Descricao", ftString, 100, "Descrição", 25},
                     {"Empresa", ftString, 10, "Empresa", 6},
                     {"Modelo", ftString, 10, "Modelo", 8},
                     {"Serie", ftString, 5, "Série", 5},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8},
                     {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 9},
                     {Campo, ftLargeint, 0, Rotulo, 10}});
    else
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 30},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8},
                     {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 8},
                     {Campo, ftLargeint, 0, Rotulo, 8}});
    Field& outra = lista.FieldByName(Campo);
    for (const TItemRemessa& i : Itens) {
        lista.Append();
        lista.FieldByName("Codigo").setAsString(i.Codigo);
        lista.FieldByName("Descricao").setAsString(i.Descricao);
        if (Impresso) {
            lista.FieldByName("Empresa").setAsString(i.Empresa);
            lista.FieldByName("Modelo").setAsString(i.Modelo);
            lista.FieldByName("Serie").setAsString(i.Serie);
        }
        lista.FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        lista.FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        lista.FieldByName("QtdRemessa").setAsInt64(i.QtdRemessa);
        outra.setAsInt64(i.QtdOutra);
        lista.Post();
    }
    lista.FieldByName("QtdRemessa").setDisplayFormat(QStringLiteral("#,##0"));
    outra.setDisplayFormat(QStringLiteral("#,##0"));
    lista.First();
    MsgDadosErro(&lista, Impresso ? 700 : 550, 300, Motivo);
    return true;
}

bool ListarItensIndisponiveis(const TItensRemessa& Itens)
{
    return ListarItensContados(Itens, estoque::SIntervaloIndisponivel, "QtdDisponivel", "Qtd. disponível", false);
}
