/*
 * Runs a wizard that gathers filters, an optional list of agencies and a period, then loads the
 * matching tickets into a grid with totals, details and export. The constructor builds the pages
 * and wires the code fields, the agency buttons and the result menu. Moving onto the result page
 * calls Executar, which reads the fields and the agency list into one parameter set and loads
 * through the reading connection. The loaded set belongs to FResultado, while dtsResultado merely
 * points at it; Exportar and Detalhes depend on that set being present and filled.
 */
#include "uDemoBPeAntecipado.h"

#include "AntecipadoBPe.h"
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
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>

// Each Into hands a built control to a member, so code that uses navAgencia, grdResultado or the
// edits has to come after the MontarPagina call that fills it. The field handlers capture this and
// read the members when they run, which is why they can be written before the controls exist.
TFDemoBPeAntecipado::TFDemoBPeAntecipado(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FDemoBPeAntecipado"));
    setWindowTitle(QStringLiteral("Demonstrativo de BP-e emitido antecipado"));
    resize(760, 520);
    // Adapts an action without parameters to the handler signature, which passes a sender these
    // fields have no use for.
    const auto evento = [](auto acao) { return [acao](QObject*) { acao(); }; };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para gerar o demonstrativo.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 7,
                              .OnButtonClick = evento([this] {
                                  TEmpresa e;
                                  if (!GetBusca().Empresa(e, false))
                                      return;
                                  edtEmpresa_Codigo->setText(e.Codigo);
                                  edtEmpresa_Nome->setText(e.NomeUsual);
                                  // Code and name were taken from the same search record, so the
                                  // code is marked as validated once both are set. The agency and
                                  // UF searches follow the same order.
                                  edtEmpresa_Codigo->setValidated(true);
                              }),
                              .StrZero = 5,
                              .OnValidate = evento([this] {
                                  // An emptied code clears the name without a lookup; otherwise
                                  // the name of the previous company would stay beside a blank
                                  // filter.
                                  const QString c = edtEmpresa_Codigo->Text().trimmed();
                                  edtEmpresa_Nome->setText(c.isEmpty() ? QString() : DM->Empresa_NomeUsual(c));
                              }),
                              .Into = &edtEmpresa_Codigo},
                             "edtEmpresa_Nome", &edtEmpresa_Nome),
            LinhasCodigoNome({.Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 6,
                              .OnButtonClick = evento([this] {
                                  TSeccionamento s;
                                  if (!GetBusca().Seccionamento(s, true))
                                      return;
                                  edtAgencia_Codigo->setText(s.Codigo);
                                  edtAgencia_Nome->setText(s.Nome);
                                  edtAgencia_Codigo->setValidated(true);
                              }),
                              .StrZero = 4,
                              .OnValidate = evento([this] {
                                  const QString c = edtAgencia_Codigo->Text().trimmed();
                                  edtAgencia_Nome->setText(c.isEmpty() ? QString() : DM->Seccionamento_Nome(c, true));
                              }),
                              .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Name = "edtUF", .Caption = "UF", .Width = 4,
                              .OnButtonClick = evento([this] {
                                  TUF uf;
                                  if (!GetBusca().UF(uf))
                                      return;
                                  edtUF->setText(uf.Sigla);
                                  edtUF_Nome->setText(uf.Nome);
                                  edtUF->setValidated(true);
                              }),
                              .CharCase = ecUpperCase,
                              .OnValidate = evento([this] {
                                  // The typed abbreviation is bound as a parameter, not joined
                                  // into the SQL text. A blank one clears the name without a
                                  // query.
                                  const QString c = edtUF->Text().trimmed();
                                  edtUF_Nome->setText(c.isEmpty() ? QString() : KyScalar(DM->ConnectionLeitura,
                                      QStringLiteral("SELECT Nome FROM UF WHERE Sigla = :Sigla LIMIT 1"),
                                      {{"Sigla", c}}).toString());
                              }),
                              .Into = &edtUF},
                             "edtUF_Nome", &edtUF_Nome),
            {{.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Default = TDateTime::today(), .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Default = TDateTime::today(), .Into = &edtDataFinal}},
        })});
    // clang-format on

    dtsAgencia = FontePagina(this, "Agencia", cdsAgencia);
    // The list has to be prepared before its Codigo field is looked up and given a handler below.
    PrepararListaAgencias(*cdsAgencia);
    // A code typed in the grid takes the same AgenciaPorCodigo path as one picked with "Nova", so
    // both ways of entry resolve the agency alike.
    cdsAgencia->FieldByName(QStringLiteral("Codigo")).OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgencia, DM->ConnectionLeitura, texto);
    };
    pagAgencias = MontarPagina(this, {.Name = "pagAgencias",
                                      .Title = "Agências",
                                      .Subtitle = "Informe os grupos de agências e clique em Avançar.",
                                      .Source = dtsAgencia,
                                      .Rows = {{.Kind = ckNavigator,
                                                .Name = "navAgencia",
                                                .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
                                                .Into = &navAgencia},
                                               {.Kind = ckGrid, .Name = "grdAgencia", .Into = &grdAgencia}}});
    // The navigator is built without an insert button; rows are added through this one, placed
    // first, which starts from a search.
    BotaoNavegador(
        navAgencia,
        {.Name = "navAgenciaNova", .Caption = "Nova", .Icon = QStyle::SP_FileIcon, .First = true, .OnClick = [this] {
             navAgenciaNovaClick();
         }});
    BotaoNavegador(navAgencia, {.Name = "navAgenciaUF",
                                .Caption = "UF",
                                .Icon = QStyle::SP_DirIcon,
                                .Hint = "Adicionar agências \r\npor unidade federativa",
                                .OnClick = [this] { navAgenciaUFClick(); }});
    BotaoNavegador(navAgencia, {.Name = "navAgenciaGrupo",
                                .Caption = "Grupo",
                                .Icon = QStyle::SP_DirOpenIcon,
                                .Hint = "Adicionar grupo \r\nde agências",
                                .OnClick = [this] { navAgenciaGrupoClick(); }});
    BotaoNavegador(navAgencia,
                   {.Name = "navAgenciaLimpar", .Caption = "Limpar", .Icon = QStyle::SP_TrashIcon, .OnClick = [this] {
                        navAgenciaLimparClick();
                    }});

    // The source starts with no data set and gets one from Executar. Automatic editing is off
    // because the result is there to be read.
    dtsResultado = new TKyDataSource(nullptr, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    dtsResultado->setAutoEdit(false);
    TKywwDBNavigator* nav = nullptr;
    pagResultado = MontarPagina(
        this, {.Name = "pagResultado",
               .Title = "Resultado",
               .Subtitle = "Resultado encontrado pela consulta.",
               .VisibleButtons = {K::Back, K::Cancel},
               .EnabledButtons = {K::Back, K::Cancel},
               .Source = dtsResultado,
               .Rows = {{.Kind = ckNavigator, .Name = "navResultado", .Buttons = {nbsCustom}, .Into = &nav},
                        {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    navResultadoDetalhes = nav->AddButton(QStringLiteral("navResultadoDetalhes"), QStringLiteral("Detalhes"),
                                          style()->standardIcon(QStyle::SP_FileDialogContentsView));
    navResultadoDetalhes->OnClick = [this](QObject*) { Detalhes(); };
    VincularServico<IDetalhePassagem>(navResultadoDetalhes);
    grdResultado->setReadOnly(true);
    grdResultado->setExOptions(grdResultado->ExOptions() << dgZebraColor);
    grdResultadoRodape = new TKyDBGridFooter(grdResultado, grdResultado->parentWidget());
    // The footer is a sibling of the grid, so it has to be added to the layout of the grid's
    // parent to be placed with it.
    grdResultado->parentWidget()->layout()->addWidget(grdResultadoRodape);
    // The sum and the count name fields of the loaded result, so renaming ValorPago or Bilhete in
    // the query means changing them here too.
    grdResultadoRodape->SetSum(QStringLiteral("ValorPago"), QStringLiteral("#,##0.00"));
    grdResultadoRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    // The export entry is appended after a separator to the menu the grid itself prepares, which
    // keeps the grid's own entries.
    popResultado = grdResultado->PrepareContextMenu();
    popResultado->setObjectName(QStringLiteral("popResultado"));
    popResultado->addSeparator();
    QAction* exportar = popResultado->addAction(QStringLiteral("Exportar"));
    exportar->setObjectName(QStringLiteral("mniExportar"));
    KyConnect(exportar, &QAction::triggered, this, [this] { Exportar(); });
}

// Defined here because the header only forward-declares TKyClientDataSet, and the unique_ptr needs
// the complete type to delete it.
TFDemoBPeAntecipado::~TFDemoBPeAntecipado() = default;

// The search comes first, so giving it up leaves the list and any row being edited untouched. Once
// an agency is chosen, the pending row is settled, and the new one is filled between Append and
// Post.
void TFDemoBPeAntecipado::navAgenciaNovaClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    cdsAgencia->CheckBrowseMode();
    cdsAgencia->Append();
    AgenciaPorCodigo(*cdsAgencia, DM->ConnectionLeitura, s.Codigo);
    cdsAgencia->Post();
}

void TFDemoBPeAntecipado::navAgenciaUFClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // A row still being edited is settled before the state's agencies are added in bulk. The
    // filter takes the state's Id, not the abbreviation shown on the parameters page.
    cdsAgencia->CheckBrowseMode();
    AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(uf.Id));
}

// Which kind of group is offered depends on the configured type: 0 adds the agencies of a list of
// polos, 1 those of one searched group, and other values add nothing. Here the pending row is
// settled before the choice, so that happens even when the user then gives up.
void TFDemoBPeAntecipado::navAgenciaGrupoClick()
{
    cdsAgencia->CheckBrowseMode();
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        // The call returns the polo ids and also fills ceem, whose Id goes along with the agencies
        // added. An empty list adds nothing.
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos), ceem.Id);
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsAgencia, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id), grupo.Id);
        break;
    }
    default: break;
    }
}

void TFDemoBPeAntecipado::navAgenciaLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // Cancel discards a half-typed row instead of posting it, so emptying the list does not first
    // have to accept an incomplete agency.
    cdsAgencia->Cancel();
    cdsAgencia->EmptyDataSet();
}

// Validates the codes, takes a snapshot of the filters, loads a new result and swaps it in. The
// previous set stays owned by FResultado until the new one is attached.
void TFDemoBPeAntecipado::Executar()
{
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtEmpresa_Codigo), static_cast<TKyEdit*>(edtAgencia_Codigo),
                       static_cast<TKyEdit*>(edtUF)})
        e->Validate();
    // A row still being edited in the agency list has to be settled first, so that the ids read
    // below include it.
    cdsAgencia->CheckBrowseMode();
    const TParametrosAntecipadoBPe p{.Empresa_Codigo = edtEmpresa_Codigo->Text().trimmed(),
                                     .Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
                                     .Agencias = IdsAgencias(*cdsAgencia),
                                     .UF = edtUF->Text().trimmed(),
                                     .DataInicial = edtDataInicial->Date(),
                                     .DataFinal = edtDataFinal->Date()};
    // The grid is detached before the load, so rows of the previous filters are not on display
    // while the new search runs.
    dtsResultado->setDataSet(nullptr);
    std::unique_ptr<TKyClientDataSet> r;
    AguardarDemonstrativo({.Texto = QStringLiteral("Aguarde enquanto o sistema busca os dados de BPe emitidos...")},
                          [&](TKyWaitDlg& espera) {
                              // The loader calls back during its work: each call refreshes the
                              // wait dialog and returns false once the user has cancelled, which
                              // tells the loader to stop.
                              r = CarregarAntecipadoBPe(DM->ConnectionLeitura, p, [&espera] {
                                  espera.Update(false);
                                  return !espera.Canceled();
                              });
                          });
    // An empty result is reported before it is attached to the grid.
    if (r->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    // The source is pointed at the new set before the move, because the move deletes the old one.
    // The other order would free a set without the source having its replacement. Detaching alone
    // would not show the new rows.
    dtsResultado->setDataSet(r.get());
    FResultado = std::move(r);
    FResultado->First();
}

void TFDemoBPeAntecipado::Exportar()
{
    // Covers both the time before the first search, when there is no set yet, and a set without
    // rows.
    if (!FResultado || FResultado->IsEmpty())
        return;
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx2007();
    KyExportarGrade(*grdResultado, opcoes);
}

void TFDemoBPeAntecipado::Detalhes()
{
    if (!FResultado || FResultado->IsEmpty())
        return;
    // The detail is opened from the row the result is positioned on, which is the one selected in
    // the grid.
    const DataSet& d = *FResultado;
    AbrirDetalhePassagemDaLinha(d);
}

void TFDemoBPeAntecipado::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // The current page is read before the base handler runs, and ToPage is tested after it, since
    // the base receives it by reference and may redirect the move.
    WizardPage* daPagina = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // The search runs on each entry from another page. Going back, changing a date and advancing
    // again therefore loads anew, while a change that starts on the result page itself does not.
    if (ToPage == pagResultado && daPagina != pagResultado)
        Executar();
}

TFDemoBPeAntecipado* ExibirDemoBPeAntecipado()
{
    return ShowForm<TFDemoBPeAntecipado>(nullptr);
}
