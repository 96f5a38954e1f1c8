/*
 * Lists the movements of one product number in a two-page wizard and opens the document behind the
 * chosen row. Entering the second page checks the parameters and runs the query, and Predefinir
 * relies on that same page change after filling the edits. The rows arrive as a vector and go into
 * a client dataset through one column table; Detalhes then reads the kind and the id back from the
 * current row and looks the kind up in a static table of dialogs. The field names and the kinds'
 * texts therefore have to agree across those steps.
 */
#include "uConsProdutoIndividualMov.h"

#include "DataModule.h"
#include "EstoqueComum.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyListaColunas.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "MovimentacaoIndividual.h"
#include "uBaseBaixaEstoque.h"
#include "uBaseRemessaEstoqueAgente.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uEntradaEstoque.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uRegistros.h"
#include "uRemessaEstoque.h"
#include "uRemessaEstoqueCob.h"
#include "uRemessaMalote.h"

#include <functional>

namespace consProdutoIndividualMov {

const QString SComandoIndisponivel = QStringLiteral("Comando não disponível.");

// Each kind of movement and the details of its document.
struct TDetalhe {
    // Compared with the row's TipoMov as whole texts, ignoring case. The accented ones are decoded
    // as UTF-8, so the source must stay in that encoding.
    std::vector<const char*> Tipos;
    const char* SubTitulo;
    // Takes the document's id, the title and the subtitle. The targets are static methods of one
    // signature, so no screen object is needed to open the details.
    void (*Abrir)(int, const QString&, const QString&);
};

// Built on the first call and shared afterwards. A kind of movement without an entry here is still
// listed in the grid, but its details are refused. The four write-offs and their four reversals
// share one dialog, and each receipt ("Rec. ...") shares the dialog of its shipment.
const std::vector<TDetalhe>& detalhes()
{
    static const std::vector<TDetalhe> d = {
        {{"Entrada"}, "Detalhes da entrada de estoque", &TFEntradaEstoque::ClassDetalhesEntradaEstoque},
        {{"Cancelamento", "Extravio", "Destruição", "Consumo", "Estorno cancelamento", "Estorno extravio",
          "Estorno destruição", "Estorno consumo"},
         "Detalhes da baixa de estoque.",
         &TFBaseBaixaEstoque::ClassDetalhesBaixaEstoque},
        {{"Remessa", "Rec. remessa"},
         "Detalhes da remessa de estoque.",
         &TFRemessaEstoque::ClassDetalhesRemessaEstoque},
        {{"Remessa agente", "Rec. remessa agente"},
         "Detalhes da remessa de estoque.",
         &TFBaseRemessaEstoqueAgente::ClassDetalhesRemessaEstoqueAgente},
        {{"Remessa cobrador", "Rec. remessa cobrador"},
         "Detalhes da remessa para cobrador.",
         &TFRemessaEstoqueCob::ClassDetalhesRemessaEstoqueCob},
        {{"Remessa de malote", "Rec. remessa de malote"},
         "Detalhes da remessa de malote.",
         &TFRemessaMalote::ClassDetalhesRemessaMalote},
    };
    return d;
}

// Serves both to create the dataset's fields and to fill them, so the two cannot drift apart. Id
// is hidden from the grid but must stay, since Detalhes opens the document by it. A zero DataMov
// is stored as null instead of being shown as a date.
const TKyColunasLista<TMovimentoIndividual> colunasMovimentacao{
    {"Id", ftInteger, 0, nullptr, 0, &TMovimentoIndividual::Id, coOculto},
    {"TipoMov", ftString, 25, "Tipo", 25, &TMovimentoIndividual::TipoMov},
    {"DataMov", ftDate, 0, "Data", 10,
     [](const TMovimentoIndividual& m) { return m.DataMov.isZero() ? Variant::null() : Variant(m.DataMov); }},
    {"HoraMov", ftTime, 0, "Hora", 8, [](const TMovimentoIndividual& m) { return m.HoraMov.timePart(); }},
    {"Seccionamento", ftString, 40, "Seccionamento", 30, &TMovimentoIndividual::Seccionamento},
    {"Funcionario", ftString, 60, "Funcionário", 40, &TMovimentoIndividual::Funcionario},
    {"Usuario", ftString, 30, "Usuário", 30, &TMovimentoIndividual::Usuario},
    {"NumeroInicial", ftLargeint, 0, "Nº inicial", 8, &TMovimentoIndividual::NumeroInicial},
    {"NumeroFinal", ftLargeint, 0, "Nº final", 8, &TMovimentoIndividual::NumeroFinal},
};

} // namespace consProdutoIndividualMov

using namespace consProdutoIndividualMov;

TFConsProdutoIndividualMov::TFConsProdutoIndividualMov(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FConsProdutoIndividualMov"));
    setWindowTitle(QStringLiteral("Movimentação de produto individual"));
    resize(900, 540);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar.",
        .VisibleButtons = {K::Back, K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtProduto_Codigo", .Caption = "Produto", .Width = 10,
                              .CharCase = ecUpperCase, .Into = &edtProduto_Codigo},
                             "edtProduto_Descricao", &edtProduto_Descricao),
            {{.Name = "edtNumero", .Caption = "Número", .Width = 12, .DataType = dtInteger, .Into = &edtNumero}},
        })});
    // clang-format on
    LigarCodigo(edtProduto_Codigo, {edtProduto_Descricao}, ligacaoCodigo::Produto());

    // cdsMovimentacao is null until this call sets it, so the columns can only be created on it
    // afterwards.
    dtsMovimentacao = FontePagina(this, "Movimentacao", cdsMovimentacao, false);
    colunasMovimentacao.Criar(*cdsMovimentacao);
    TKywwDBNavigator* nav = nullptr;
    pagMovimentacao = MontarPagina(
        this, {.Name = "pagMovimentacao",
               .Title = "Movimentação",
               .Subtitle = "Por questões técnicas, a movimentação relativa a venda ainda não está disponível nesta "
                           "consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsMovimentacao,
               .Rows = {{.Kind = ckNavigator, .Name = "navMovimentacao", .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdMovimentacao", .Into = &grdMovimentacao}}});
    // Runs before the two buttons below are added, so it hides just the ones the navigator came
    // with; moved after them it could hide those as well.
    for (int i = 0; i < nav->ButtonCount(); ++i)
        nav->Buttons(i)->setVisible(false);
    // Repeats the query without ValidarParametros, as the edits were already checked on the way
    // into this page.
    navMovimentacaoAtualizar = BotaoNavegador(nav, {.Name = "navMovimentacaoAtualizar",
                                                    .Caption = "Atualizar",
                                                    .Icon = QStyle::SP_BrowserReload,
                                                    .OnClick = [this] { Consultar(); }});
    navMovimentacaoDetalhes = BotaoNavegador(nav, {.Name = "navMovimentacaoDetalhes",
                                                   .Caption = "Detalhes",
                                                   .Icon = QStyle::SP_FileDialogContentsView,
                                                   .OnClick = [this] { Detalhes(); }});
    grdMovimentacao->setReadOnly(true);
}

void TFConsProdutoIndividualMov::ValidarParametros()
{
    edtProduto_Codigo->Validate();
    if (edtProduto_Codigo->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Produto")});
    // The description doubles as the sign that the lookup found the product: a code that is filled
    // while its description is empty is refused as not registered. The code must be validated
    // first, or the description could still belong to an earlier text.
    if (edtProduto_Descricao->Text().isEmpty())
        RaiseControlErrorFmt(edtProduto_Codigo->Editor(), estoque::SProdutoNaoCadastrado,
                             {edtProduto_Codigo->Text().trimmed()});
    edtNumero->Validate();
    if (edtNumero->IsNull())
        RaiseControlErrorFmt(edtNumero->Editor(), estoque::SCampoEmBranco, {QStringLiteral("Número")});
}

void TFConsProdutoIndividualMov::Consultar()
{
    // Declared outside the callback, which fills it by reference, because the rows are needed
    // after the wait dialog has ended. The query comes before the grid is detached, so an
    // exception leaving it keeps the previous rows on screen.
    std::vector<TMovimentoIndividual> movimentos;
    AguardarDemonstrativo({.Cancelar = false}, [&](TKyWaitDlg&) {
        movimentos =
            MovimentacaoIndividual(DM->Connection, edtProduto_Codigo->Text().trimmed(), edtNumero->AsInteger());
    });
    // The grid is detached while the rows are loaded, so it does not follow each insertion, and is
    // attached again once the dataset is complete.
    dtsMovimentacao->setDataSet(nullptr);
    colunasMovimentacao.Preencher(*cdsMovimentacao, movimentos);
    dtsMovimentacao->setDataSet(cdsMovimentacao);
}

void TFConsProdutoIndividualMov::Detalhes()
{
    // With no rows there is no current record to read, so the kind stays empty; an empty kind
    // matches no entry and ends in the error below.
    const QString tipo = cdsMovimentacao->IsEmpty() ? QString() : cdsMovimentacao->FieldByName("TipoMov").AsString();
    for (const TDetalhe& d : detalhes())
        for (const char* t : d.Tipos)
            if (!tipo.isEmpty() && tipo.compare(QString::fromUtf8(t), Qt::CaseInsensitive) == 0) {
                // A row of kind "Rec. remessa" opens the shipment's dialog titled "Detalhes - Rec.
                // remessa". As whole texts are compared, "Remessa" does not catch "Remessa
                // agente", and the order of the table does not matter.
                d.Abrir(cdsMovimentacao->FieldByName("Id").AsInteger(), QStringLiteral("Detalhes - ") + tipo,
                        QString::fromUtf8(d.SubTitulo));
                return;
            }
    RaiseError(SComandoIndisponivel);
}

void TFConsProdutoIndividualMov::Predefinir(const QString& Produto_Codigo, const QString& Produto_Descricao,
                                            long long Numero)
{
    // Going back to the first page makes the later move to the second a real page change, even
    // when the list was already showing; that change is what runs the query.
    Assistente->setActivePage(pagMestre);
    edtProduto_Codigo->setText(Produto_Codigo);
    edtProduto_Descricao->setText(Produto_Descricao);
    // Set after the texts, because the caller supplies a product it has already looked up. The
    // description must be given too: ValidarParametros refuses an empty one.
    edtProduto_Codigo->setValidated(true);
    edtNumero->setAsInteger(int(Numero));
    Assistente->setActivePage(pagMovimentacao);
}

void TFConsProdutoIndividualMov::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The base handler runs first and receives the page by reference, so the test below sees the
    // page it settled on. Errors raised from here occur while the change is still pending. Going
    // back to the parameters runs no query.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagMovimentacao) {
        ValidarParametros();
        Consultar();
    }
}

TFConsProdutoIndividualMov* ExibirConsProdutoIndividualMov()
{
    return ShowForm<TFConsProdutoIndividualMov>(nullptr);
}
