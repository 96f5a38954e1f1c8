/*
 * Stops an agency job while it still has pending ticket forms. Each public function asks its own
 * query for the ranges and returns normally when there are none, so the caller may go on.
 * Otherwise it hands the ranges to Mostrar, which copies them into a dataset in memory, shows that
 * in the error dialog and throws. Reaching the line after a call therefore means nothing was
 * pending.
 */
#include "uVerificarItens.h"

#include "DataModule.h"
#include "Exception.h"
#include "ItensPendentes.h"
#include "KyDBClient.h"
#include "uMsgDadosDlg.h"

namespace verificarItens {

// The ranges in the dialog's grid: the code and the company as wide as the check gives them.
void Mostrar(const std::vector<TFaixaImpresso>& Faixas, int LarguraCodigo, int LarguraDescricao, int LarguraEmpresa,
             int Largura, int Altura, const QString& Mensagem)
{
    // LarguraCodigo sets both the stored size and the column width of the code. LarguraDescricao
    // sets only the stored size: with 50, the text keeps up to 50 characters in a column still 40
    // wide.
    TKyClientDataSet faixas;
    faixas.Criar(
        {{.Nome = "Produto_Codigo",
          .Tipo = ftString,
          .Tamanho = LarguraCodigo,
          .Rotulo = "Código",
          .Largura = LarguraCodigo},
         {.Nome = "Produto_Descricao",
          .Tipo = ftString,
          .Tamanho = LarguraDescricao,
          .Rotulo = "Descrição",
          .Largura = 40},
         {.Nome = "Empresa_Codigo", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Empresa", .Largura = LarguraEmpresa},
         {.Nome = "Modelo_Codigo", .Tipo = ftString, .Tamanho = 10, .Rotulo = "Modelo", .Largura = 10},
         {.Nome = "Serie_Codigo", .Tipo = ftString, .Tamanho = 5, .Rotulo = "Série", .Largura = 5},
         {.Nome = "NumeroInicial", .Tipo = ftInteger, .Rotulo = "Nº inicial", .Largura = 8},
         {.Nome = "NumeroFinal", .Tipo = ftInteger, .Rotulo = "Nº final", .Largura = 8}});
    for (const TFaixaImpresso& f : Faixas) {
        faixas.Append();
        // Code and description are cut to the sizes declared above, so with a width of 8 the code
        // "1234567890" is stored as "12345678".
        faixas.FieldByName(QStringLiteral("Produto_Codigo")).setAsString(f.Produto_Codigo.left(LarguraCodigo));
        faixas.FieldByName(QStringLiteral("Produto_Descricao")).setAsString(f.Produto_Descricao.left(LarguraDescricao));
        faixas.FieldByName(QStringLiteral("Empresa_Codigo")).setAsString(f.Empresa_Codigo);
        faixas.FieldByName(QStringLiteral("Modelo_Codigo")).setAsString(f.Modelo_Codigo);
        faixas.FieldByName(QStringLiteral("Serie_Codigo")).setAsString(f.Serie_Codigo);
        faixas.FieldByName(QStringLiteral("NumeroInicial")).setValue(Variant(f.NumeroInicial));
        faixas.FieldByName(QStringLiteral("NumeroFinal")).setValue(Variant(f.NumeroFinal));
        faixas.Post();
    }
    // The appends leave the cursor on the last range; the grid should open on the first.
    faixas.First();
    // The dataset is a local passed by address, and the throw below destroys it, so the dialog may
    // not keep the pointer.
    MsgDadosErro(&faixas, Largura, Altura, Mensagem);
    // Mostrar has no normal return: both callers end here by exception once a range was found.
    throw EAbort();
}

} // namespace verificarItens

void VerificarItensEmPoderDoAgente(const QString& Agencia, const QString& CodigoZVD, TDateTime DataInicial,
                                   TDateTime DataFinal)
{
    const std::vector<TFaixaImpresso> faixas =
        ItensEmPoderDoAgente(DM->ConnectionLeitura, Agencia, CodigoZVD, DataInicial, DataFinal);
    if (faixas.empty())
        return;
    // After the ranges come the code, description and company widths, then the dialog's width and
    // height.
    verificarItens::Mostrar(
        faixas, 8, 40, 8, 620, 250,
        QStringLiteral("Os itens relacionados abaixo estão em poder do agente e ainda não existe remessa confirmada do"
                       " agente para o caixa da agência. O fechamento de caixa do agente somente será emitido após"
                       " resolver este problema."));
}

void VerificarItensNaoConferidos(const QString& Empresa, const QString& Agencia, TDateTime DataLimite)
{
    const std::vector<TFaixaImpresso> faixas = ItensNaoConferidos(DM->ConnectionLeitura, Empresa, Agencia, DataLimite);
    if (faixas.empty())
        return;
    verificarItens::Mostrar(faixas, 6, 50, 5, 600, 350,
                            QStringLiteral("Os itens abaixo estão utilizados ou cancelados e não foram enviados para a"
                                           " conferência.\nO relatório solicitado não poderá ser emitido até que o"
                                           " problema seja resolvido."));
}
