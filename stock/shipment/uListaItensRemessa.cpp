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

void ProdutoRemessaSetText(TKyZDataSet& Item, const QString& Texto, const QString& Modelo, const QString& Serie)
{
    const QString campos[] = {QStringLiteral("Produto_Id"),
                              QStringLiteral("Produto_Codigo"),
                              QStringLiteral("Produto_Descricao"),
                              QStringLiteral("Empresa_Codigo"),
                              Modelo,
                              Serie};
    const QString codigo = Texto.trimmed();
    if (codigo.isEmpty()) {
        for (const QString& c : campos)
            Item.ForceValue(c, Variant::null());
        return;
    }
    const auto q = KyOpenQuery(*Item.Connection(), QStringLiteral(R"(
        SELECT Produto.Id AS Produto_Id, Produto.Codigo AS Produto_Codigo, Produto.Descricao AS Produto_Descricao,
               PessoaEmpresa.Codigo AS Empresa_Codigo, ModeloImpresso.Codigo AS Modelo_Codigo,
               SerieImpresso.Codigo AS Serie_Codigo
          FROM Produto
          JOIN Embalagem ON Embalagem.Id = Produto.Embalagem_Id
          LEFT JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Produto.Pessoa_Id_Empresa
          LEFT JOIN ProdutoImpresso ON ProdutoImpresso.Produto_Id = Produto.Id
          LEFT JOIN ModeloImpresso ON ModeloImpresso.Id = ProdutoImpresso.ModeloImpresso_Id
          LEFT JOIN SerieImpresso ON SerieImpresso.Id = ProdutoImpresso.SerieImpresso_Id
         WHERE Produto.Codigo = :Codigo
         ORDER BY Produto.Id
         LIMIT 1)"),
                               {{"Codigo", codigo}});
    if (q->IsEmpty())
        RaiseErrorFmt(estoque::SProdutoNaoCadastrado, {codigo});
    const char* const colunas[] = {"Produto_Id",     "Produto_Codigo", "Produto_Descricao",
                                   "Empresa_Codigo", "Modelo_Codigo",  "Serie_Codigo"};
    for (int i = 0; i < 6; ++i)
        Item.ForceValue(campos[i], q->FieldByName(colunas[i]).Value());
}
