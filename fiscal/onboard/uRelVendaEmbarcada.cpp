/*
 * Runs the on-board sales report as a two-page wizard: parameters first, then a grid with the
 * result. Moving to the result page calls Executar, which validates the fields, loads the data
 * through CarregarVendaEmbarcada and attaches it to dtsResultado. The grid, its footer, the export
 * and the ticket detail all work on that dataset, which the form owns through FResultado. Each new
 * search replaces it, so nothing else should hold on to the previous one.
 */
#include "uRelVendaEmbarcada.h"

#include "DataModule.h"
#include "KyConnect.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "VendaEmbarcada.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>
#include <QLayout>
#include <QMenu>

// Builds both pages without querying for results; both dates start as today. The result controls
// are bound to a data source that stays empty until Executar succeeds.
TFRelVendaEmbarcada::TFRelVendaEmbarcada(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelVendaEmbarcada"));
    setWindowTitle(QStringLiteral("Relatório de venda embarcada"));
    resize(760, 480);
    // Turns an action without arguments into the callback type the layout expects. The action is
    // captured by copy because the controls keep the callback after the constructor has returned.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o resultado.",
        .VisibleButtons = {K::Next, K::Cancel}, .EnabledButtons = {K::Next, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "  Período  ", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
                 .Default = TDateTime::today(), .Into = &edtDataInicial},
                {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
                 .Default = TDateTime::today(), .Into = &edtDataFinal},
            }}},
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6,
                              .OnButtonClick = evento([this] {
                                  TSeccionamento s;
                                  if (!GetBusca().Seccionamento(s, false))
                                      return;
                                  edtAgencia_Codigo->setText(s.Codigo);
                                  edtAgencia_Nome->setText(s.Nome);
                                  // Code and name both come from the search, so the field is
                                  // marked as validated and needs no second lookup.
                                  edtAgencia_Codigo->setValidated(true);
                              }),
                              .StrZero = 4,
                              .OnValidate = evento([this] {
                                  // The name is cleared before the lookup, so a code that fails
                                  // does not keep the name of the previous agency. An empty code
                                  // is valid and means no agency filter.
                                  const QString c = edtAgencia_Codigo->Text().trimmed();
                                  edtAgencia_Nome->setText(QString());
                                  if (c.isEmpty())
                                      return;
                                  const Variant n = KyScalar(DM->Connection,
                                      QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                                      {{"Codigo", c}});
                                  // An unknown agency stops the user here, with the error tied to
                                  // the code's editor, and Executar triggers the same check before
                                  // querying.
                                  if (n.isNullOrUnassigned())
                                      RaiseControlError(edtAgencia_Codigo->Editor(),
                                                        QStringLiteral("Nenhum registro disponível para esta operação."));
                                  edtAgencia_Nome->setText(n.toString());
                              }),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtAgente_Codigo", .Caption = "Agente", .Width = 8,
                              .OnButtonClick = evento([this] {
                                  TFuncionario f;
                                  if (!GetBusca().Funcionario(f, false, QString()))
                                      return;
                                  // The agent field holds the agent code the sales record.
                                  edtAgente_Codigo->setText(f.CodigoZVD);
                                  edtAgente_Nome->setText(f.Nome);
                                  edtAgente_Codigo->setValidated(true);
                              }),
                              .StrZero = 6,
                              .OnValidate = evento([this] {
                                  // Unlike the agency, an agent code that is not found raises
                                  // nothing: the null result becomes an empty name and the code
                                  // remains as the filter.
                                  const QString c = edtAgente_Codigo->Text().trimmed();
                                  edtAgente_Nome->setText(c.isEmpty() ? QString() : KyScalar(DM->Connection,
                                      QStringLiteral("SELECT Pessoa.Nome FROM PessoaFuncionario JOIN Pessoa"
                                                     " ON Pessoa.Id = PessoaFuncionario.Pessoa_Id"
                                                     " WHERE PessoaFuncionario.CodigoZVD = :Codigo LIMIT 1"),
                                      {{"Codigo", c}}).toString());
                              }),
                              .Into = &edtAgente_Codigo},
                             "edtAgente_Nome", &edtAgente_Nome),
        })});
    // clang-format on
    dtsResultado = new TKyDataSource(nullptr, this);
    // Created without a dataset so that the grid and navigator can be bound now; Executar supplies
    // the data. Automatic editing is off because the result is only for reading.
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    TKywwDBNavigator* nav = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Finish, K::Cancel},
               .EnabledButtons = {K::Back, K::Finish, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    navResultadoDetalhes =
        nav->AddButton(QStringLiteral("navResultadoDetalhes"), QStringLiteral("Detalhes da passagem"),
                       style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navResultadoDetalhes->OnClick = [this](QObject*) { Detalhes(); };
    VincularServico<IDetalhePassagem>(navResultadoDetalhes);
    grdResultado->setReadOnly(true);
    // The footer joins the layout that already holds the grid, which places it after the grid on
    // the same page.
    grdResultadoRodape = new TKyDBGridFooter(grdResultado, grdResultado->parentWidget());
    grdResultado->parentWidget()->layout()->addWidget(grdResultadoRodape);
    // The field names must match the columns made by CarregarVendaEmbarcada. Two vouchers of 98.00
    // and 50.50 show a total of 148.50 and a count of 2.
    grdResultadoRodape->SetSum(QStringLiteral("Valor"), QStringLiteral("#,##0.00"));
    grdResultadoRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("Qtd #,##0"), Qt::AlignLeft);
    // The export entry is appended to the menu the grid prepares for itself, after a separator, so
    // the grid's own entries stay.
    popResultado = grdResultado->PrepareContextMenu();
    popResultado->setObjectName(QStringLiteral("popResultado"));
    popResultado->addSeparator();
    QAction* exportar = popResultado->addAction(QStringLiteral("Exportar"));
    exportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(exportar, &QAction::triggered, this, [this] { Exportar(); });
    // The wizard's finish button is relabelled and given the export as its action, so it and the
    // menu entry both end in Exportar.
    Assistente->button(K::Finish)->setText(QStringLiteral("&Exportar"));
    Assistente->onFinishButtonClick = [this] { Exportar(); };
}

// Defined here because the header only forward-declares TKyClientDataSet, and unique_ptr needs the
// complete type to delete it.
TFRelVendaEmbarcada::~TFRelVendaEmbarcada() = default;

// Checks run from the cheapest to the dearest: blank dates, the order of the dates, the codes,
// then the query. Each failure raises, so later steps can rely on the earlier ones.
void TFRelVendaEmbarcada::Executar()
{
    const QString branco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    if (edtDataInicial->Date().isZero())
        RaiseControlErrorFmt(edtDataInicial, branco, {Variant(QStringLiteral("Data inicial"))});
    if (edtDataFinal->Date().isZero())
        RaiseControlErrorFmt(edtDataFinal, branco, {Variant(QStringLiteral("Data final"))});
    // Only the days are compared, so a period that starts and ends on the same day passes whatever
    // times the pickers hold.
    if (edtDataInicial->Date().datePart() > edtDataFinal->Date().datePart())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // Run explicitly so that codes typed but not yet checked are looked up before they are used as
    // filters.
    edtAgencia_Codigo->Validate();
    edtAgente_Codigo->Validate();
    // Declared outside the callback, which fills it by reference. The wait dialog offers no
    // cancelling, and the code below reads the pointer straight away, so the load must have
    // finished by then.
    std::unique_ptr<TKyClientDataSet> r;
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) {
            r = CarregarVendaEmbarcada(DM->Connection, {.DataInicial = edtDataInicial->Date(),
                                                        .DataFinal = edtDataFinal->Date(),
                                                        .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
                                                        .Agente_Codigo = edtAgente_Codigo->Text().trimmed()});
        });
    // Raised before the form's state changes, so an empty search leaves the previous result
    // attached and owned.
    if (r->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro disponível para esta operação."));
    // The data source must switch to the new dataset before the move, because assigning FResultado
    // destroys the old one. The move does not change the object's address, so the pointer given
    // here stays valid.
    dtsResultado->setDataSet(r.get());
    FResultado = std::move(r);
    FResultado->First();
}

void TFRelVendaEmbarcada::Exportar()
{
    // FResultado is null until a search has succeeded, so calling this earlier does nothing.
    if (!FResultado || FResultado->IsEmpty())
        return;
    TKyExportOptions opcoes;
    opcoes.Aguardar = true;
    KyExportarGrade(*grdResultado, opcoes);
}

void TFRelVendaEmbarcada::Detalhes()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    const DataSet& d = *FResultado;
    // The result keeps the ticket's Codigo column under the name Empresa, so the call is told
    // where to find it in the current row.
    AbrirDetalhePassagemDaLinha(d, {.Codigo = "Empresa"});
}

void TFRelVendaEmbarcada::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The page being left is read before the base class runs. The target is tested afterwards,
    // since it is passed by reference and the base class may change it.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Going back and forward again repeats the search with the current parameters. An error raised
    // by Executar leaves this handler as an exception.
    if (ToPage == pagResultado && daPagina != pagResultado)
        Executar();
}

TFRelVendaEmbarcada* ExibirRelVendaEmbarcada()
{
    return ShowForm<TFRelVendaEmbarcada>(nullptr);
}
