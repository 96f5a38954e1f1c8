#include "uListaItensRemessa.h"

#include "KyDBClient.h"
#include "uMsgDadosDlg.h"

namespace {

bool listar(const TItensRemessa& Itens, bool Contagens)
{
    if (Itens.empty())
        return false;
    TKyClientDataSet lista;
    if (!Contagens)
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 40},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8}});
    else
        lista.Criar({{"Codigo", ftString, 20, "Código", 8},
                     {"Descricao", ftString, 100, "Descrição", 30},
                     {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8},
                     {"NumeroFinal", ftLargeint, 0, "Nº final", 8},
                     {"QtdRemessa", ftLargeint, 0, "Qtd. remessa", 8},
                     {"QtdDisponivel", ftLargeint, 0, "Qtd. disponível", 8}});
    for (const TItemRemessa& i : Itens) {
        lista.Append();
        lista.FieldByName("Codigo").setAsString(i.Codigo);
        lista.FieldByName("Descricao").setAsString(i.Descricao);
        lista.FieldByName("NumeroInicial").setAsInt64(i.NumeroInicial);
        lista.FieldByName("NumeroFinal").setAsInt64(i.NumeroFinal);
        if (Contagens) {
            lista.FieldByName("QtdRemessa").setAsInt64(i.QtdRemessa);
            lista.FieldByName("QtdDisponivel").setAsInt64(i.QtdOutra);
        }
        lista.Post();
    }
    if (Contagens) {
        lista.FieldByName("QtdRemessa").setDisplayFormat(QStringLiteral("#,##0"));
        lista.FieldByName("QtdDisponivel").setDisplayFormat(QStringLiteral("#,##0"));
    }
    lista.First();
    MsgDadosErro(&lista, Contagens ? 550 : 500, 300,
                 Contagens ? estoque::SIntervaloIndisponivel : estoque::SForaDaEmbalagem);
    return true;
}

} // namespace

bool ListarItensFora(const TItensRemessa& Itens)
{
    return listar(Itens, false);
}

bool ListarItensIndisponiveis(const TItensRemessa& Itens)
{
    return listar(Itens, true);
}
