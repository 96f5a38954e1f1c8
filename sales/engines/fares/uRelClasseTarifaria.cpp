/*
 * Drives a wizard that lists tickets by fare class: parameters first, then issuing agencies, then
 * the result grid. Three datasets hold its state: cdsParametros a single row of criteria,
 * cdsAgenciaEmitente the chosen agencies and cdsDados the tickets found.
 * AssistenteActivePageChanging controls the flow, checking the criteria when the first page is
 * left forwards and starting the search when the last page is entered. The search builds its
 * filter from the first two datasets and fills the third while the grid is detached. Preparar has
 * to create all three structures before any page is used.
 */
#include "uRelClasseTarifaria.h"

#include "DataModule.h"
#include "FerramentasComum.h"
#include "KyConnect.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyDBGridFooter.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "RelClasseTarifaria.h"
#include "uBusca.h"
#include "uDetalhePassagem.h"
#include "uLayoutPagina.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace relClasseTarifaria {

const QString SAgenciaNaoCadastrada = QStringLiteral("Agência não cadastrada ou indisponível: %s");

// The agency's name takes the room the other columns leave, never less than its own width.
void AlargarNome(TKyDBGrid& Grade)
{
    // Without a name column, or with one not yet bound to a field, there is no display width to
    // measure and the grid is left alone.
    TColumn* nome = Grade.FindColumn(QStringLiteral("Nome"));
    const Field* campo = nome ? nome->Field() : nullptr;
    if (!campo)
        return;
    int outras = 0;
    // Hidden columns take no room on screen and are left out of the sum.
    for (TColumn* c : Grade.Columns())
        if (c != nome && c->Visible())
            outras += c->Width();
    // With 7-pixel characters and a display width of 30 the name needs 210 pixels. A 600-pixel
    // viewport with 350 taken by the others gives it 250; a 500-pixel one would leave 150, so it
    // gets 210 and the columns run past the edge.
    const int propria = QFontMetrics(Grade.font()).averageCharWidth() * campo->DisplayWidth();
    const int largura = std::max(propria, Grade.viewport()->width() - outras);
    // This also runs from the grid's own layout event, so the width is written only when it
    // differs; a repeated call then settles instead of changing the layout again.
    if (largura != nome->Width())
        nome->setWidth(largura);
}

// The same whenever the grid's client area is resized (not while the grid is being freed).
class TAlargarNome : public QObject {
public:
    // The grid is the parent and so owns this object, which is why it can be created without
    // keeping a pointer. The filter sits on the viewport because that is the width AlargarNome
    // measures, and it can change without the grid itself being resized, as when a scroll bar
    // appears.
    explicit TAlargarNome(TKyDBGrid* Grade) : QObject(Grade), m_area(Grade->viewport())
    {
        m_area->installEventFilter(this);
    }
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        // While the grid is being destroyed its derived part is already gone, so the cast gives
        // null and nothing is resized.
        if (Objeto == m_area && Evento->type() == QEvent::Resize)
            if (auto* grade = qobject_cast<TKyDBGrid*>(parent()))
                AlargarNome(*grade);
        // The event is only observed: returning false lets the viewport handle its resize as
        // usual.
        return false;
    }

private:
    QObject* m_area;
};

} // namespace relClasseTarifaria

// Creates the datasets and their sources first, since the pages bind to them, then the pages,
// whose Into pointers supply the navigators and grids that the buttons, footer and menu are
// attached to. The datasets have no fields yet at this point; Preparar adds them.
TFRelClasseTarifaria::TFRelClasseTarifaria(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelClasseTarifaria"));
    setWindowTitle(QStringLiteral("Relatório de classes tarifárias"));
    resize(635, 441);
    cdsParametros = new TKyClientDataSet(this);
    cdsParametros->setObjectName(QStringLiteral("cdsParametros"));
    dtsParametros = new TKyDataSource(cdsParametros, this);
    dtsParametros->setObjectName(QStringLiteral("dtsParametros"));
    cdsAgenciaEmitente = new TKyClientDataSet(this);
    cdsAgenciaEmitente->setObjectName(QStringLiteral("cdsAgenciaEmitente"));
    dtsAgenciaEmitente = new TKyDataSource(cdsAgenciaEmitente, this);
    dtsAgenciaEmitente->setObjectName(QStringLiteral("dtsAgenciaEmitente"));
    cdsDados = new TKyClientDataSet(this);
    cdsDados->setObjectName(QStringLiteral("cdsDados"));
    dtsDados = new TKyDataSource(cdsDados, this);
    dtsDados->setObjectName(QStringLiteral("dtsDados"));
    // Editing does not start by itself from a control bound to the results, in keeping with the
    // read-only grid.
    dtsDados->setAutoEdit(false);

    std::vector<TKyLayoutRow> tipos;
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetro", .Subtitle = "Informe os parâmetros e clique em avançar.",
        .Source = dtsParametros,
        .Rows = {
            {.Kind = ckGroup, .Name = "grpPeriodo", .Caption = "Período", .Rows = {
                {.Kind = ckDatePicker, .Name = "edtDataVendaInicial", .Field = "DataVendaInicial",
                 .Caption = "Data inicial", .Width = 12, .Into = &edtDataVendaInicial},
                {.Kind = ckDatePicker, .Name = "edtDataVendaFinal", .Field = "DataVendaFinal", .Caption = "Data final",
                 .Width = 12, .Beside = true},
            }},
            {.Kind = ckRadioGroup, .Name = "rgpTipo", .Field = "Tipo", .Caption = "Tipo de classe tarifária",
             .Items = {"Todos", "Light", "Standard", "Premium"}},
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtAgencia_CodigoButtonClick(); },
             .CharCase = ecUpperCase, .StrZero = 4, .Into = &edtAgencia_Codigo},
            {.Kind = ckEdit, .Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
        }});
    pagAgencia = MontarPagina(this, {.Name = "pagAgencia", .Title = "Agência",
        .Subtitle = "Informe os grupos de agências e clique em Avançar.", .Source = dtsAgenciaEmitente,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navAgenciaEmitente", .Buttons = {nbsDelete, nbsEdit, nbsPost, nbsCancel},
             .Into = &navAgenciaEmitente},
            {.Kind = ckGrid, .Name = "grdAgenciaEmitente", .Into = &grdAgenciaEmitente},
        }});
    pagPassagem = MontarPagina(this, {.Name = "pagPassagem", .Title = "Passagens",
        .Subtitle = "Relatório de passagens com classes tarifárias.", .VisibleButtons = {K::Back, K::Cancel},
        .EnabledButtons = {K::Back, K::Cancel}, .Source = dtsDados,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navPassagem", .Buttons = {nbsCustom}, .Into = &navPassagem},
            {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem},
        }});
    // clang-format on

    navAgenciaEmitenteNovo = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteNovo",
                                                                 .Caption = "Nova",
                                                                 .Icon = QStyle::SP_FileIcon,
                                                                 .Hint = "Nova agência",
                                                                 .First = true,
                                                                 .OnClick = [this] { navAgenciaEmitenteNovoClick(); }});
    navAgenciaEmitenteUF = BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteUF",
                                                               .Caption = "UF",
                                                               .Icon = QStyle::SP_DirIcon,
                                                               .Hint = "Adicionar agências\npor unidade federativa",
                                                               .OnClick = [this] { navAgenciaEmitenteUFClick(); }});
    navAgenciaEmitenteGrupo =
        BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteGrupo",
                                            .Caption = "Grupo",
                                            .Icon = QStyle::SP_DirOpenIcon,
                                            .Hint = "Adicionar grupo\nde agências",
                                            .OnClick = [this] { navAgenciaEmitenteGrupoClick(); }});
    navAgenciaEmitenteLimpar =
        BotaoNavegador(navAgenciaEmitente, {.Name = "navAgenciaEmitenteLimpar",
                                            .Caption = "Limpar",
                                            .Icon = QStyle::SP_TrashIcon,
                                            .Hint = "Excluir todos registros",
                                            .OnClick = [this] { navAgenciaEmitenteLimparClick(); }});
    grdAgenciaEmitente->setExOptions(grdAgenciaEmitente->ExOptions() << dgAllowInsert << dgAllowDelete);
    grdAgenciaEmitente->OnLayoutChanged = [](TKyDBGrid& g) { relClasseTarifaria::AlargarNome(g); };
    // The second trigger for the name's width: the layout event above covers changes to the
    // columns, this one changes to the room available.
    new relClasseTarifaria::TAlargarNome(grdAgenciaEmitente);

    navPassagemAtualizar = BotaoNavegador(navPassagem, {.Name = "navPassagemAtualizar",
                                                        .Caption = "Atualizar",
                                                        .Icon = QStyle::SP_BrowserReload,
                                                        .Hint = "Atualizar",
                                                        .OnClick = [this] { navPassagemAtualizarClick(); }});
    navPassagemDetalhes = BotaoNavegador(navPassagem, {.Name = "navPassagemDetalhes",
                                                       .Caption = "Detalhes",
                                                       .Icon = QStyle::SP_FileDialogContentsView,
                                                       .Hint = "Detalhes da passagem",
                                                       .OnClick = [this] { navPassagemDetalhesClick(); }});
    navPassagemExportar = BotaoNavegador(navPassagem, {.Name = "navPassagemExportar",
                                                       .Caption = "Exportar",
                                                       .Icon = QStyle::SP_DialogSaveButton,
                                                       .Hint = "Exportar",
                                                       .OnClick = [this] { navPassagemExportarClick(); }});
    // The ticket's detail belongs to ticket management: offered while it is in the program.
    VincularServico<IDetalhePassagem>(navPassagemDetalhes);

    grdPassagem->setReadOnly(true);
    // The footer right under the grid, in the page's own column.
    grdPassagemRodape = new TKyDBGridFooter(grdPassagem, grdPassagem->parentWidget());
    grdPassagem->parentWidget()->layout()->addWidget(grdPassagemRodape);
    // Both totals are bound by field name, so the names must match those in cdsDados;
    // buscarPassagens recalculates them after each load.
    grdPassagemRodape->SetCount(QStringLiteral("Bilhete"), QStringLiteral("QTD #,##0"), Qt::AlignLeft);
    grdPassagemRodape->SetSum(QStringLiteral("ValorAcrescimo"), QStringLiteral("#,##0.00"));
    // The grid's copy and count entries, then the export.
    popPassagem = grdPassagem->PrepareContextMenu();
    popPassagem->setObjectName(QStringLiteral("popPassagem"));
    popPassagem->addSeparator();
    mniExportar = popPassagem->addAction(QStringLiteral("Exportar"));
    mniExportar->setObjectName(QStringLiteral("mniExportar"));
    // The menu entry and the navigator's button run the same export.
    KyConnect(mniExportar, &QAction::triggered, this, [this] { navPassagemExportarClick(); });
}

TFRelClasseTarifaria::~TFRelClasseTarifaria() = default;

void TFRelClasseTarifaria::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    FPageLinks->Add(pagAgencia, {cdsAgenciaEmitente}, {paPost});
    Preparar();
}

void TFRelClasseTarifaria::Preparar()
{
    cdsParametros->Criar({{"DataVendaInicial", ftDate},
                          {"DataVendaFinal", ftDate},
                          {"Tipo", ftString, 10},
                          {"Agencia_Codigo", ftString, 10},
                          {"Agencia_Nome", ftString, 100}});
    // The name of an agency within the user's sectors, or none for a code that is not one.
    cdsParametros->FieldByName("Agencia_Codigo").OnSetText = [](Field& f, const QString& texto) {
        const QString codigo = CodigoSeccionamento(texto);
        f.setAsString(codigo);
        f.dataSet()->FieldByName("Agencia_Nome").setAsString(DM->SeccionamentoAgencia_Nome(codigo, true));
    };
    // The single criteria row is left in insert state so that the defaults below and the first
    // page's controls can write to it; verificarParametros posts it.
    cdsParametros->Append();
    // Both ends of the period start at yesterday: opened on the 10th, the form proposes the 9th to
    // the 9th, one day.
    const TDateTime ontem = TDateTime::today().addDays(-1);
    cdsParametros->FieldByName("DataVendaInicial").setAsDateTime(ontem);
    cdsParametros->FieldByName("DataVendaFinal").setAsDateTime(ontem);
    // The first type in the list is preselected, so it has to be one of the values the radio group
    // offers.
    cdsParametros->FieldByName("Tipo").setAsString(TiposClasseTarifariaRelatorio().constFirst());

    PrepararListaAgencias(*cdsAgenciaEmitente, false);
    cdsAgenciaEmitente->AddIndex(QStringLiteral("IX_Id"), QStringLiteral("Id"), true);
    // The field passed in is ignored: the lookup receives the whole dataset with the typed text,
    // and accepts only the types in TiposAgencia().
    cdsAgenciaEmitente->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        AgenciaPorCodigo(*cdsAgenciaEmitente, DM->ConnectionLeitura, texto, TiposAgencia());
    };

    PrepararPassagensClasse(*cdsDados);
}

void TFRelClasseTarifaria::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    // The row may already be posted, as happens when the user comes back from a later page, so it
    // is put into edit before the two fields are written. A cancelled search never gets here and
    // changes nothing.
    cdsParametros->EnsureEditing();
    // The pick stands as it is: its name is what the code is checked by.
    cdsParametros->FieldByName("Agencia_Codigo").setAsString(s.Codigo);
    cdsParametros->FieldByName("Agencia_Nome").setAsString(s.Nome);
}

// Stops the wizard by throwing; returning normally means that the criteria can be used.
void TFRelClasseTarifaria::verificarParametros()
{
    using namespace relClasseTarifaria;
    // This check runs ahead of the base class's page change, so the row can still be in edit;
    // posting it first makes the last entries count.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    const QString codigo = p.FieldByName("Agencia_Codigo").AsString().trimmed();
    // An empty code is accepted, as the agency is optional. A filled code without a name is one
    // the lookup did not find.
    if (!codigo.isEmpty() && p.FieldByName("Agencia_Nome").AsString().isEmpty())
        RaiseControlErrorFmt(edtAgencia_Codigo, SAgenciaNaoCadastrada, {codigo});
    switch (VerificarPeriodoPassagensClasse(DataDoCampo(p.FieldByName("DataVendaInicial")),
                                            DataDoCampo(p.FieldByName("DataVendaFinal")))) {
    // Both error cases leave by an exception, so neither runs on into the next. The first points
    // at the start date; the second has no single control to blame.
    case TPeriodoPassagensClasse::Invalido: RaiseControlError(edtDataVendaInicial, QStringLiteral("Período inválido."));
    case TPeriodoPassagensClasse::Insuficiente:
        RaiseError(QStringLiteral("Parâmetros insuficientes para esta operação."));
    case TPeriodoPassagensClasse::Valido: break;
    }
}

void TFRelClasseTarifaria::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Pages are compared by position, so going back does not trigger the check and criteria that
    // are still wrong do not hold the user on a page.
    const bool avancando = Assistente->indexOf(ToPage) > Assistente->indexOf(daPagina);
    if (avancando && daPagina == pagMestre)
        verificarParametros();
    // An exception from the check above skips this call and the search. ToPage is a reference the
    // base class may change, so the search tests it only afterwards.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Each arrival from another page searches again, so changes made after going back are picked
    // up; staying on the page does not repeat it.
    if (ToPage == pagPassagem && daPagina != pagPassagem)
        buscarPassagens();
}

// Turns the criteria row and the agency list into one filter. The single agency code of the first
// page and the ids of the second are separate members, and combining them is left to
// CarregarPassagensClasse.
void TFRelClasseTarifaria::CarregarPassagens()
{
    const DataSet& p = *cdsParametros;
    TFiltroPassagensClasse f;
    f.DataInicial = DataDoCampo(p.FieldByName("DataVendaInicial"));
    f.DataFinal = DataDoCampo(p.FieldByName("DataVendaFinal"));
    f.Tipo = p.FieldByName("Tipo").AsString();
    f.Agencia_Codigo = p.FieldByName("Agencia_Codigo").AsString().trimmed();
    f.Agencias = IdsAgencias(*cdsAgenciaEmitente);
    CarregarPassagensClasse(DM->ConnectionLeitura, f, *cdsDados);
}

void TFRelClasseTarifaria::buscarPassagens()
{
    {
        // The inner block closes this wait window before the second one opens with its own
        // message.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
        cdsDados->EmptyDataSet();
        // Detached while loading, the grid does not follow each row as it is added.
        grdPassagem->setDataSource(nullptr);
        CarregarPassagens();
    }
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // Attached again, the grid takes its columns from the result's fields.
    grdPassagem->setDataSource(dtsDados);
    grdPassagemRodape->Recalculate();
    cdsDados->First();
}

void TFRelClasseTarifaria::navAgenciaEmitenteNovoClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, FiltroBuscaAgencias(), QStringLiteral("Localizar agência"), false))
        return;
    // Settles a row still being edited before a new one is added. It comes after the search, so
    // cancelling the search leaves that edit as it was.
    cdsAgenciaEmitente->CheckBrowseMode();
    cdsAgenciaEmitente->Append();
    TKyClientDataSet& l = *cdsAgenciaEmitente;
    l.ForceValue(QStringLiteral("Id"), s.Id);
    l.ForceValue(QStringLiteral("Codigo"), s.Codigo);
    // Texts are cut to the size of their field: a field of 30 keeps the first 30 characters of a
    // 45-character name.
    l.ForceValue(QStringLiteral("Nome"), s.Nome.left(l.FieldByName("Nome").Size()));
    l.ForceValue(QStringLiteral("Localidade"), s.Localidade_Nome.left(l.FieldByName("Localidade").Size()));
    l.ForceValue(QStringLiteral("UF"), s.UF.left(l.FieldByName("UF").Size()));
    // The row is not posted here: it stays open, and the navigator's buttons can still post or
    // cancel it.
    l.ForceValue(QStringLiteral("Pais"), s.Pais.left(l.FieldByName("Pais").Size()));
}

void TFRelClasseTarifaria::navAgenciaEmitenteUFClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    cdsAgenciaEmitente->CheckBrowseMode();
    // Both conditions apply: the section must lie in the chosen state and be of an agency type.
    AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura,
                      TFiltroSeccionamentos::DaUF(uf.Id).DosTipos(TiposAgencia()));
}

void TFRelClasseTarifaria::navAgenciaEmitenteGrupoClick()
{
    // Unlike the search by state, this settles a pending edit before anything is chosen, so it is
    // settled even if the user then picks nothing.
    cdsAgenciaEmitente->CheckBrowseMode();
    // The configured kind of group decides what is asked for: 0 a set of poles, 1 a section group
    // limited to agency types; any other value adds nothing.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        // A CEEM's poles hold sections of any type.
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        // An empty list means no pole was chosen, and the load is skipped rather than run with a
        // filter that names none.
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsAgenciaEmitente, DM->ConnectionLeitura,
                              TFiltroSeccionamentos::DoGrupo(grupo.Id).DosTipos(TiposAgencia()));
        break;
    }
    default: break;
    }
}

void TFRelClasseTarifaria::navAgenciaEmitenteLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // An open edit is dropped rather than posted, since its row is about to go with the rest.
    cdsAgenciaEmitente->Cancel();
    cdsAgenciaEmitente->EmptyDataSet();
}

void TFRelClasseTarifaria::navPassagemAtualizarClick()
{
    // Runs the search again with the same criteria. They were checked on the way to this page and
    // cannot be edited on it, so the check is not repeated.
    buscarPassagens();
}

void TFRelClasseTarifaria::navPassagemDetalhesClick()
{
    // Before a search, or after one that found nothing, there is no current ticket to open.
    if (!cdsDados->Active() || cdsDados->IsEmpty())
        return;
    const DataSet& d = *cdsDados;
    AbrirDetalhePassagemDaLinha(d);
}

void TFRelClasseTarifaria::navPassagemExportarClick()
{
    TKyExportOptions opcoes;
    opcoes.Filter = KyExportFilterXlsx();
    opcoes.DefaultExt = QStringLiteral("xlsx");
    opcoes.Aguardar = true;
    // Works from the grid rather than the dataset, so it is the grid's columns that are handed
    // over for export.
    KyExportarGrade(*grdPassagem, opcoes);
}

TFRelClasseTarifaria* ExibirRelClasseTarifaria()
{
    return ShowForm<TFRelClasseTarifaria>(nullptr);
}
